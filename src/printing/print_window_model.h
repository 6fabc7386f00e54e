#pragma once
// The print window's state without widgets: the tab that fits the window it was opened from,
// the kinds with their tables and options, the format drop-downs with the default-format rule,
// the copies and Top boxes, the qualification, per-category and apparatus choices, the
// selections and summary labels, the printer choice and the settings it keeps. Form19 is a
// thin view over it; the print button asks it for a plan.

#include "common/database.h"
#include "common/print_request.h"
#include "printing/format_editing.h"
#include "printing/print_job.h"
#include "printing/print_plan.h"
#include "printing/print_selections.h"

#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

namespace kta {
struct ProgramState;
}

namespace kta::print {

// One format drop-down: its table, its rows (Id and name) and the Id shown.
struct FormatChoice {
    QString table;
    bool byQueryFlag = false;        // the default is kept apart for competition and query formats
    std::vector<std::pair<int, QString>> rows;
    QString value;
};

// The value shown in a drop-down when a kind is chosen: the first default row; without one,
// the lowest existing Id (of the query flag where the table keeps one default per flag);
// empty when the table has no format at all.
QString shownFormat(Database& formats, const QString& table, std::optional<int> queryFlag);
// The rows of a drop-down.
std::vector<std::pair<int, QString>> formatRows(Database& formats, const QString& table, std::optional<int> queryFlag);
// The default-format rule: makes value the only default of the table (within the query flag
// where given). Does nothing when it already is, or when value is no format of the table.
void keepAsDefault(Database& formats, const QString& table, std::optional<int> queryFlag, const QString& value);

// The copies box: only digits, at most two; "0" typed becomes "1"; on leaving, 0 or empty "1".
QString copiesTyped(const QString& text);
QString copiesLeft(const QString& text);
// The Top box: only digits, at most three; "0" becomes "10"; on leaving, 0 or empty "10", and
// the number without leading zeros.
QString topTyped(const QString& text);
QString topLeft(const QString& text);

// The printer choice: the saved printer when installed, else the platform's current one (which
// is then saved). index -1 when no printer is installed.
struct PrinterChoice {
    int index = -1;
    QString name;
    bool store = false; // the name is to be saved as the program's printer
};
PrinterChoice choosePrinter(const QStringList& installed, const QString& saved, const QString& current);

// The apparatus buttons of the apparatus ranking: 1 vault, 2 vault final, 3 bars, 4 beam,
// 5 floor, 6 the added apparatus.
struct ApparatusButtons {
    std::array<bool, 6> down{true, false, true, true, true, true};
    std::array<bool, 6> enabled{true, false, true, true, true, true};
    std::array<bool, 6> visible{true, true, true, true, true, false};
    // Presses or raises button i (1 to 6); with the vault final enabled, the two vault buttons
    // exclude each other.
    void toggle(int i);
};

class PrintWindowModel {
public:
    struct Opening {
        PrintRequest request;
        ProgramState* state = nullptr;
        Database* formats = nullptr;      // "format.mdb", open
        Database* competition = nullptr;  // the open file, when there is one
        Database* general = nullptr;      // "General.mdb", when it could be opened
        QStringList printers;             // the installed printers
        QString currentPrinter;           // the platform's current printer
    };
    explicit PrintWindowModel(const Opening& opening);

    PrintTab tab() const { return tab_; }
    bool query() const { return query_; }
    int language() const { return language_; }

    // Kinds.
    int rankingKind() const { return rankingKind_; }
    int listKind() const { return listKind_; }
    void setRankingKind(int kind);
    void setListKind(int kind);
    const QString& TipusFormat() const { return TipusFormat_; }
    const QString& TipusCos() const { return TipusCos_; }
    int TipusLlistatImprimir() const { return kindCode_; }
    QString rankingKindCaption(int kind) const;
    QString listKindCaption(int kind) const;

    // Ranking options.
    QStringList CbOrdre, CbValor, CbDif, CbOrdreCom;
    int ordre = 0, valor = 0, dif = 0, ordreCom = 0;
    bool valorEnabled = true, difEnabled = true, subRotEnabled = true, topEnabled = true;
    bool ChQ = true, ChQVisible = true, ChQEnabled = true;
    bool ChCate = false, ChCateEnabled = true;
    bool ChTop = false;
    QString TxTop = QStringLiteral("10");
    ApparatusButtons TbGim;
    bool TbGimEnabled = false;
    SubRotBoxes subRot;
    int sub = 0, rot = 0;
    void setSubdivision(int index);
    void setRotation(int index);
    std::vector<CategoryEntry> categories;
    void setCategorySelected(int index, bool selected);
    void setChCate(bool ticked);
    SummaryLabels labels;

    // Competition lists.
    std::vector<RotationEntry> rotations;
    bool ChGrupEnabled = false, ChGrup = false;
    QStringList picker;                  // the group picker's values
    QStringList pickerSelected;
    bool allGymnasts = true;             // OpSelec1 "Tots"
    // The gymnast list's two options (the organizer's selection, all) and their counts "(n)";
    // an empty count label is hidden.
    std::array<bool, 2> OpSelec1Enabled{false, false};
    QString LbSelec1, LbSelec2;
    // The user picks an option: the count line follows it.
    void setAllGymnasts(bool all);
    // A new sort rebuilds the picker of the ticked page break for its values, all of them
    // chosen, and takes them as the picker's OK does.
    void setSortEntry(int entry);
    void setChGrup(bool ticked);
    // The picker's OK with the values chosen in it: none clears the page break.
    void acceptPicker(const QStringList& chosen);

    // Master lists.
    bool selectedOnly = false;           // OpSelec 0
    bool selectionOffered = false;       // OpSelec 0 enabled: the list had selected rows at opening
    QString masterTotalLabel() const;
    // The summary lines of the list's order and filter: the sort and filter boxes of the lists
    // that have them (gymnasts, clubs, judges, coaches); the others are listed alphabetically.
    QString masterOrderLabel() const;
    QString masterSelectionLabel() const;

    // Formats of the current tab.
    FormatChoice body, header, footer;
    // The user picked a format (or the window became active): the default-format rule.
    void keepDefaults();
    // What the format editor is handed for a part of the current printout.
    FormatEditing formatEditing(FormatPart part) const;
    // The format editor closed: the drop-downs are read again; each keeps its format while it
    // still exists and otherwise shows the default; choice, when given and existing, becomes
    // the edited part's format.
    void formatsEdited(FormatPart part, std::optional<int> choice);

    // Copies, centring, preview, printer.
    QString TxCopia = QStringLiteral("1");
    bool ChCentrar = true;
    bool preview = false;
    QStringList printers;                // installed printers; the PDF file entry follows them
    int printer = -1;                    // index in printers; printers.size() is the PDF file
    QString LbPrede;
    void choosePrinterAt(int index);
    void storeDefaultPrinter();          // BtPrede
    bool pdfChosen() const { return printer < 0 || printer >= printers.size(); }

    // What Print needs.
    PrintChoices printChoices() const;
    PlanChoices planChoices() const;
    PrintSources sources() const;
    // The file every printout reads (the sample's while a format test prints).
    Database* competition() const { return o_.competition; }
    // The rotation list belongs to the printout chosen (order of passage, score sheets and
    // timetable on the competition-lists tab).
    bool usesRotations() const;

    // Stores what the window keeps on closing (nothing while the printer tab is the current one).
    void closing(bool printerTabCurrent);
    // The window's caption.
    QString caption() const;

private:
    friend class TestPrintScope;
    void fillFormats();
    void showGymnastScope();
    int listedGymnasts_ = 0;
    Opening o_;
    PrintTab tab_ = PrintTab::Rankings;
    bool query_ = false;
    int language_ = 1;
    int rankingKind_ = 0;
    int listKind_ = 0;
    int masterList_ = 0;
    QString TipusFormat_;
    QString TipusCos_;
    int kindCode_ = 1;
};

// The sample file of the format test print: "Samples/Sample2.mdb" in the program folder, or
// "Samples/Query.mdb" while a query is open.
QString testSamplePath(bool query);

// What a format test print swaps on the print window: the sample file (when there is one)
// becomes the file of every printout with every gymnast selected and no run per category, the
// rotation list is read from it, and the edited format becomes the choice of its part. The
// scope puts everything back when it ends, also when the print fails, and writes nothing (the
// choice is set without the default-format rule).
class TestPrintScope {
public:
    // sample: the sample file, open, and its path; none to print from the open file as it is.
    TestPrintScope(PrintWindowModel& model, FormatPart part, int number, Database* sample, const QString& samplePath);
    ~TestPrintScope();
    TestPrintScope(const TestPrintScope&) = delete;
    TestPrintScope& operator=(const TestPrintScope&) = delete;

private:
    PrintWindowModel& m_;
    FormatChoice& choice_;
    QString choiceKept_;
    bool swapped_ = false;
    Database* competitionKept_ = nullptr;
    QString fileKept_, filterKept_;
    bool ChCateKept_ = false;
    bool rotations_ = false;
    std::vector<RotationEntry> rotationsKept_;
};

} // namespace kta::print
