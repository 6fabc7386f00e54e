#pragma once
// What the print button does, as a plan: orientation, centring, copies and, for each copy, the
// runs of the printout (once, per selected category or group, or per chosen team, category or
// group of a list), each with what it replaces while it prints. The plan is run on documents
// given by a target (a printer, a PDF file, or recordings in tests).

#include "common/database.h"
#include "printing/print_job.h"
#include "printing/print_selections.h"
#include "ranking/selection.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace kta {
struct ProgramState;
}

namespace kta::print {

// The ranking kinds of the rankings tab.
enum RankingKind { RankIndividual = 0, RankApparatus = 1, RankTeams = 2, RankJudges = 3 };

// The choices of the print window that decide the plan.
struct PlanChoices {
    PrintTab tab = PrintTab::Rankings;
    int rankingKind = RankIndividual;   // OpClas
    int listKind = ListGymnasts;        // OpCom
    bool query = false;                 // the open file is a query
    QString copies = QStringLiteral("1"); // TxCopia
    bool centring = true;               // ChCentrar
    int ModeSalt = 1;
    bool ChCate = false;
    std::vector<CategoryEntry> categories; // LsImSeleccio
    QString club;                       // the main window's club entry
    bool ChGrupEnabled = false;
    bool ChGrup = false;
    bool allGymnasts = true;            // OpSelec1 1 ("Tots")
    int sortEntry = 0;                  // CbOrdreCom
    QStringList pickerSelected;         // the values chosen in the group picker
    int language = 1;
};

// One run of the printout within a copy.
struct RunPlan {
    QString category;            // rankings: the category selection of the run
    bool isGroup = false;
    QString LbCate;              // the category line while the run prints; empty: as it is
    int ModeSaltImprimir = 1;
    SqlCondition CondicioLlistat; // gymnast and withdrawal lists: the condition on their rows
    bool newPageBefore = false;  // a list value after the first begins on a new page
    bool restartPages = false;   // page numbers start again after the run
};

struct PrintPlan {
    bool landscape = false;
    bool centring = true;
    int copies = 1;
    std::vector<RunPlan> runs;    // the runs of each copy
    bool rankings = false;        // a job that began no page says text 1032
    bool clearChCate = false;     // ticked with nothing selected: cleared by the print
    bool clearChGrup = false;     // ticked with no value chosen: cleared by the print
    bool timetableCheck = false;  // a rotation of the timetable has no competition time
};

// The copies box read as a number: 0, empty or no number gives 1.
int copiesOf(const QString& text);

// The plan of a print of the window's choices. competition may be null.
PrintPlan planPrint(const PlanChoices& choices, FormatBook& formats, const PrintChoices& print, Database* competition);

// Where the documents of a job go: one document per copy.
class DocumentTarget {
public:
    virtual ~DocumentTarget() = default;
    // Begins a document of the orientation; null when the device cannot be opened.
    virtual Canvas* begin(bool landscape) = 0;
    // Ends it; false when the device failed.
    virtual bool end() = 0;
    // The file that a document could not be written to; empty when the device is no file (or
    // nothing failed).
    virtual QString unwrittenFile() const { return {}; }
};

// Documents kept in memory (tests).
class RecordingTarget : public DocumentTarget {
public:
    Canvas* begin(bool landscape) override;
    bool end() override { return true; }
    std::vector<std::unique_ptr<RecordingCanvas>> documents;
    double width = 200;
    double height = 287;
};

// A printout member: prints one run of the chosen kind on the job.
using PrintMember = std::function<void(PrintJob& job, const RunPlan& run)>;

struct PrintOutcome {
    int documents = 0;
    int pages = 0;
    bool HiHaPagines = false;   // a page part was drawn
    bool failed = false;        // a document could not be opened or failed
    // A run could not work out the results it prints (PrintJobState::notComputed): why; nothing was
    // printed from that run on.
    std::optional<QString> notComputed;
};

// What a run's selection is built from: the master lists for category groups (may be null).
struct RunContext {
    ProgramState* state = nullptr;   // the program-wide choice, replaced while a run prints
    Database* general = nullptr;
    SelectionBase base;              // the base condition of the kind's rankings
};

// Runs the plan: per copy one document, per run the member with the run's selection, category
// line and vault mode; whatever a run replaces is put back afterwards, also when it fails.
// job holds the choices and sources; its canvas is replaced by each document's.
PrintOutcome executePlan(const PrintPlan& plan, const PrintChoices& choices, const PrintSources& sources,
                         FormatBook& formats, DocumentTarget& target, const PrintMember& member,
                         const RunContext& context, const std::function<void(int pages)>& onPage = {});

// The base condition of a ranking kind's runs.
SelectionBase rankingBase(int rankingKind, bool query);

} // namespace kta::print
