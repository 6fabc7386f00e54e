#pragma once
// FormatCopiar: the window that copies page elements from any format of any kind into the
// format of the sheet. A thin view over ElementCopier.

#include "formats/copy_elements.h"

#include <QDialog>

class QComboBox;
class QListWidget;
class QPushButton;

namespace kta::formats {

class FormatCopiar : public QDialog {
    Q_OBJECT
public:
    FormatCopiar(FormatStore& store, const QString& targetTable, int targetNumber, const QString& targetName,
                 QWidget* parent = nullptr);
    ElementCopier& copier() { return copier_; }
    // The copy ran (even when it added nothing): the sheet reads its elements again.
    bool copied() const { return copied_; }

    void BtSelec_Click();
    void BtAcord_Click();

    QComboBox* CbLlistat = nullptr;
    QComboBox* CbFormat = nullptr;
    QListWidget* LsImSeleccio = nullptr;
    QPushButton* BtSelec = nullptr;
    QPushButton* BtAcord = nullptr;
    QPushButton* BtAnular = nullptr;

private:
    void showItems();
    ElementCopier copier_;
    bool copied_ = false;
};

} // namespace kta::formats
