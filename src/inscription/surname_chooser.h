#pragma once
// BuscarCog: the question that picks the first or the second surname of a surnames field that
// splits in several ways. Its one button is the only way out.

#include "inscription/name_recipe.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;

namespace kta {

class BuscarCog : public QDialog {
    Q_OBJECT
public:
    BuscarCog(bool firstSurname, const QStringList& candidates, QWidget* parent = nullptr);

    // The candidate chosen (the first one until another is chosen).
    QString choice() const;

    QLabel* Label1 = nullptr;
    QComboBox* CbCognoms = nullptr;
    QPushButton* BtAceptar = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void reject() override; // Escape does not close it

private:
    void build(bool firstSurname, const QStringList& candidates);
};

// A chooser that asks with BuscarCog over parent.
SurnameChooser surnameDialog(QWidget* parent);

} // namespace kta
