#pragma once
// Form20: the copy options of a new competition made from a previous one: what the copy takes
// over besides the gymnasts, and whether it becomes a finals competition.

#include "app/create_competition.h"

#include <QDialog>
#include <array>

class QCheckBox;
class QPushButton;
class QRadioButton;

namespace kta {

class Form20 : public QDialog {
    Q_OBJECT
public:
    explicit Form20(QWidget* parent = nullptr);

    // Sets the classify box for a chosen source: usable only for a source above structure
    // version 21, ticked exactly when the source marks its finalists.
    void prepareClassify(int sourceVersion, bool sourceQualifies);
    // The choices as the creation reads them (classify only when enabled and ticked).
    CopyOptions options() const;

    QCheckBox* ChClas;
    std::array<QRadioButton*, 4> OpClas{};
    QCheckBox* ChReser;
    QCheckBox* ChResul;
    QCheckBox* ChJutges;
    QCheckBox* ChEntrena;
    QCheckBox* ChRotacio;
    QCheckBox* ChGrup;
    QPushButton* BtAceptar;

private:
    void classifyToggled();
};

} // namespace kta
