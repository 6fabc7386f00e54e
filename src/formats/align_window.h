#pragma once
// FormatAliniar: the window that moves the ticked elements of a format by millimetres and
// proposes to centre its page part on the printer's page. A thin view over Aligner.

#include "formats/align.h"

#include <QDialog>
#include <functional>

class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace kta::formats {

class FormatAliniar : public QDialog {
    Q_OBJECT
public:
    // moved is called after every move that was written (the sheet reloads, and shows the new
    // body origin when the settings row moved). page gives the printer's page in millimetres
    // for the orientation asked.
    FormatAliniar(FormatStore& store, const QString& table, int number, bool documentTab,
                  std::function<void(const Aligner::Applied&)> moved,
                  std::function<PageMillimetres(bool landscape)> page, QWidget* parent = nullptr);
    ~FormatAliniar() override;
    Aligner& aligner() { return aligner_; }

    void BtSelec_Click();
    void BtAcord_Click();
    void BtCentrar_Click();

    QListWidget* LsImSeleccio = nullptr;
    QPushButton* BtSelec = nullptr;
    QRadioButton* OpFila[2] = {nullptr, nullptr};
    QRadioButton* OpSum[2] = {nullptr, nullptr};
    QLineEdit* TxLinI = nullptr;
    QPushButton* BtAcord = nullptr;
    QPushButton* BtAnular = nullptr;
    QPushButton* BtCentrar = nullptr;

private:
    void showTicks();
    void takeChoices();
    Aligner aligner_;
    std::function<void(const Aligner::Applied&)> moved_;
    std::function<PageMillimetres(bool)> page_;
};

// The printer's page for the align window: the program's printer, in whole millimetres.
PageMillimetres printerPage(bool landscape);

} // namespace kta::formats
