#pragma once
// The import run: every row of the mapped source table becomes a gymnast of the open
// competition, under a competition name built by the recipe. Gymnasts already in the
// competition are refused (by code) or confirmed (by name); every gymnast is matched against
// the master list of gymnasts and resolved by one of eight options (the imported data, the
// master list's, the master list's code, a correction of the master record, a new master
// record through the gymnast card, or not at all). The new rows are written in one transaction
// at the end; the counts reported are the rows stored.

#include "inscription/import_source.h"
#include "inscription/name_recipe.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <array>
#include <optional>

namespace kta {

class Database;

// The options of the resolution.
enum ResolutionOption {
    TakeMasterCode = 0,          // imported values, the master record's code
    TakeMasterCodeAndCorrect = 1, // the same, and the master record corrected
    TakeImported = 2,            // imported values with the imported code
    TakeImportedAndCorrect = 3,  // the same, and the master record corrected
    AddToMasterList = 4,         // through the gymnast card
    MasterFirstCategory = 5,     // the master record's values, its first category
    MasterSecondCategory = 6,    // the master record's values, its second category
    DoNotInscribe = 7,
};
constexpr int ResolutionOptionCount = 8;

// A gymnast of the master list offered for a source row.
struct MasterCandidate {
    qint64 key = 0;
    QVariant licencia, nom, cognom1, club, fed, categoria, categoria2, dataneix;
    // The line shown for her: the values in upper case joined by " / ".
    QString line() const;
};

// What the resolution keeps from one gymnast to the next in a run: the option, which options
// are allowed, and the box that repeats the option without asking.
struct ResolutionChoice {
    std::array<bool, ResolutionOptionCount> enabled{true, true, true, true, true, true, true, true};
    int option = TakeMasterCode;
    bool repeat = false;
};

// What the resolution dialog shows and the user changes.
struct ResolutionView {
    QString imported;                  // the imported values
    QList<MasterCandidate> candidates; // the master gymnasts found
    int candidate = 0;                 // the one selected
    ResolutionChoice choice;
};

// Options 5 and 6 follow the candidate selected: each needs its category. A selection that
// loses its option moves to the other master option when allowed, else to the imported data,
// and the repeat box is cleared so that the change is seen.
void applyCandidateRule(ResolutionChoice& choice, const MasterCandidate& candidate);

// The gymnast card of the master lists in new-record mode, filled from the source row.
struct GymnastCardRequest {
    qint32 code = 0;      // the code proposed
    QString given, surnames, category, club, fedAbbr;
    QString birthDate;    // "yyyy-mm-dd", as the master list keeps it, when it is a date
};
// What the card stored.
struct GymnastCardResult {
    qint32 code = 0;
    QString given, surnames, club, fedAbbr, category, birthDate;
};

// The questions of a run that need a window.
class ImportInteraction {
public:
    virtual ~ImportInteraction() = default;
    // ImportarBus, modal.
    virtual void resolve(ResolutionView& view) = 0;
    // The gymnast card can be shown.
    virtual bool hasGymnastCard() const { return false; }
    // The card, modal; nothing when it was closed without saving.
    virtual std::optional<GymnastCardResult> gymnastCard(const GymnastCardRequest&) { return std::nullopt; }
    // The surname question.
    virtual QString chooseSurname(bool, const QStringList& candidates) { return candidates.value(0); }
};

struct ImportRunRequest {
    QString competition;     // the open competition
    QString password;        // its database password
    int order = 0;           // the order option 0 to 3
};

struct ImportRunResult {
    bool ran = false;        // the source had rows
    bool ok = true;          // the new rows were stored (or there were none)
    int inscribed = 0;
    int refused = 0;         // already in the competition
    int withoutName = 0;     // rows whose name is Null or no text, not inscribed
    int withoutNameColumn = 0; // rows not inscribed because no source column is taken as the name
    int impossibleDates = 0; // rows whose birth date is no date, not inscribed
    int namesCut = 0;        // inscribed with their name cut at the longest a competition keeps
    QString error;
    // The organizer's order key of the order option ("Dorsal", "Nom", "Equip", "Categoria").
    QString orderKey;
};

// The order key of an order option.
QString importOrderKey(int order);

// The lines the summary adds about the rows left out and the names cut (none for a count of 0),
// each worded for one row or name, or for several.
QStringList importNotes(const ImportRunResult& result);

// Runs the import of the source's mapped table into the competition. The settings remember the
// table and the mapping first. The summary is shown when the source had rows.
ImportRunResult runImport(const ImportSource& source, Database& general, const ImportRunRequest& request,
                          ImportInteraction& interaction);

// The split of a whole name for the gymnast card: at its first ",", else its first ";"
// (surnames before), else at its first blank (given name before), else all surnames.
std::pair<QString, QString> splitWholeName(const QString& name); // {given, surnames}

// An apostrophe becomes "´", as the names already stored have it.
QString SubstituirApostrof(const QString& text);

} // namespace kta
