#pragma once
// Exportar: the export window, which writes the open competition or query as a workbook.

#include "export/database_copy.h"
#include "export/workbook.h"

#include <QDialog>
#include <array>
#include <functional>

class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;

namespace kta {

struct ProgramState;

class Exportar : public QDialog {
    Q_OBJECT
public:
    // closeRankingWindows closes the main window's ranking windows as the window loads.
    Exportar(ProgramState& state, QWidget* parent = nullptr, const std::function<void()>& closeRankingWindows = {});

    QCheckBox* ChExel(int index) const { return ChExel_[static_cast<size_t>(index)]; }
    QCheckBox* ChDosSalts() const { return ChDosSalts_; }
    QCheckBox* ChCat() const { return ChCat_; }
    QCheckBox* ChOrdre() const { return ChOrdre_; }
    QPushButton* BtExel() const { return BtExel_; }
    QPushButton* BtAcces() const { return BtAcces_; }

    // What an export of the boxes as they stand asks for.
    ExportRequest request() const;
    // The workbook export: the sheets, the save dialog (chooseFile gives the chosen name, or
    // empty when cancelled; the real dialog when not given), the save.
    void BtExel_Click(const std::function<QString()>& chooseFile = {});
    // The choice of the workbook's name when the button is pressed (the real dialog when empty).
    std::function<QString()> chooseWorkbook;
    // What a database copy of the boxes as they stand asks for.
    CopyRequest copyRequest() const;
    // The database copy, with the same choice of the file name.
    CopyResult BtAcces_Click(const std::function<QString()>& chooseFile = {});
    // The choice of the copy's name when the button is pressed (the real dialog when empty).
    std::function<QString()> chooseCopy;

private:
    void updateButtons();
    void setWriting(bool writing);

    ProgramState& state_;
    std::array<QCheckBox*, ExportListCount> ChExel_{};
    std::array<QLabel*, 2> Label1_{};
    QCheckBox* ChDosSalts_ = nullptr;
    QCheckBox* ChCat_ = nullptr;
    QCheckBox* ChOrdre_ = nullptr;
    QPushButton* BtExel_ = nullptr;
    QPushButton* BtAcces_ = nullptr;
    QPushButton* BtSortir_ = nullptr;
    QProgressBar* PbExcel_ = nullptr;
};

// Shows the export window modally over parent for the open file.
void showExportWindow(QWidget* parent, const std::function<void()>& closeRankingWindows = {});

} // namespace kta
