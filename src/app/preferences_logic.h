#pragma once
// The logic of the preferences: the team defaults of new competitions (kept in the
// empty-competition template) with the rules that keep them consistent, and the switch of
// language that rewrites every stored language-dependent text.

#include "common/database.h"

#include <QList>
#include <QString>
#include <chrono>
#include <functional>
#include <optional>
#include <utility>

namespace kta {

struct ProgramState;

// The team values of the template's Dades row.
struct TeamValues {
    int NumGm = 0;          // gymnasts per team
    int NumPar = 0;         // gymnasts who compete
    int NumNt = 0;          // scores that count
    bool SelNotesEquips = false;
    int NumNotesEquips = 0; // how many best scores count

    bool operator==(const TeamValues&) const = default;
};

TeamValues readTeamValues(Database& templ);
void writeTeamValues(Database& templ, const TeamValues& values);

// The three team lists and the best-scores list with what each offers:
// gymnasts per team NumPar..10, gymnasts who compete NumNt..NumGm, scores that count
// 1..NumPar, best scores 1..4*NumNt. A choice in one list refills the others, each keeping
// its previous value.
class TeamOptionsModel {
public:
    explicit TeamOptionsModel(const TeamValues& stored = {});

    struct List {
        int first = 1;
        int last = 1;
        int value = 1;
        QList<int> entries() const;
    };

    const List& gymnasts() const { return gm_; }   // CbEquip 0
    const List& competing() const { return par_; } // CbEquip 1
    const List& counting() const { return nt_; }   // CbEquip 2
    const List& best() const { return notes_; }    // CbNotesEquip
    bool selectBest() const { return selectBest_; }

    void chooseGymnasts(int value);
    void chooseCompeting(int value);
    void chooseCounting(int value);
    void chooseBest(int value);
    void setSelectBest(bool on) { selectBest_ = on; }

    TeamValues values() const;
    const TeamValues& stored() const { return stored_; }
    // The three lists differ from the stored values (Apply becomes available).
    bool teamListsChanged() const;
    // After Apply the shown values become the stored ones.
    void markStored() { stored_ = values(); }

private:
    static void refill(List& list, int first, int last);
    TeamValues stored_;
    List gm_, par_, nt_, notes_;
    bool selectBest_ = false;
};

// The no-value text (text 8) of a language.
QString noValueText(int language);
// A name-format recipe entry relabelled into a language: the code right-aligned in two
// characters, " - " and its label; nothing for an entry that is no code 1 to 11.
std::optional<QString> relabelNameFormat(const QString& format, int language);
// The six contest names of a language.
QList<QString> contestNames(int language);

// TraduirGrupsCompeticio on an open competition: its no-group row renamed into language
// (from every other language) and added when missing.
void translateCompetitionGroups(Database& competition, int language);
// The master lists rewritten into language: the name-format labels, the no-value rows of
// the five master tables (added where missing) and the six contest names.
void translateMasterLists(Database& general, int language);
// The template's no-group row renamed from one language into another.
void translateTemplateGroups(Database& templ, int oldLanguage, int newLanguage);

// The points of a change of language that a test may stop the program at.
enum class LanguageChangeStep {
    Prepared,       // every file held, a copy of each program file beside it, the marker written
    Committed,      // one file (named) holds the new language
    SettingWritten, // the setting "Idioma" names the new language
    Done,           // the marker removed: the change stands
};

struct LanguageSwitchFiles {
    // An empty path leaves that file out (it does not exist).
    QString general;     // "General.mdb"
    QString templ;       // "Gim~¬.mdb"
    QString formats;     // "format.mdb", named even when it is missing: the change needs it
    QString competition; // the open competition; empty when none is open or a query is open
    QString password;    // of the program's own files
    QString competitionPassword;
    // How long a file held by another connection (a reader too) is waited for.
    std::chrono::milliseconds lockWait{10000};
    // Told after each step (tests stop the program there).
    std::function<void(LanguageChangeStep step, const QString& file)> atStep;
};

// The files of the program folder ("General.mdb", the template, "format.mdb", those that exist)
// and the open competition (not a query) of the state.
LanguageSwitchFiles programLanguageFiles(const ProgramState& state);

// The name of a language as the language options show it in every language.
QString languageName(int language);

// The change failed and some files are still in the new language: the marker stays, and the next
// start (or the next change) puts them back.
class LanguageNotPutBack : public DbError {
public:
    using DbError::DbError;
};

// A file that stopped the change before anything changed, named for the user.
class LanguageFileError : public DbError {
public:
    LanguageFileError(const DbError& cause, QString file) : DbError(cause), file_(std::move(file)) {}
    const QString& file() const { return file_; }

private:
    QString file_;
};

// A file of the change that cannot be opened (missing, no database, unreadable) or whose tables the
// change cannot read or write.
class LanguageFileUnusable : public LanguageFileError {
public:
    using LanguageFileError::LanguageFileError;
};

// A file of the change that another connection holds (reading or writing it) longer than the change
// waits.
class LanguageFileBusy : public LanguageFileError {
public:
    using LanguageFileError::LanguageFileError;
};

// Rewrites every stored language-dependent text from oldLanguage to newLanguage, and the setting
// "Preferencies" "Idioma", as one unit: the print formats (through formatTranslation, when given:
// then "format.mdb" is part of the change, and a missing one stops it), the template's no-group
// row, the open competition's groups and the master lists. Every file is first taken for this
// change alone (waiting lockWait for another connection's reader or writer), with a copy of each
// file of the program folder beside it and a marker that names the change; then each file is
// changed and committed in its own transaction, the setting written and the marker removed. On a
// failure before the first commit nothing is changed; after it, the files already committed are
// put back from their copies (the competition's groups renamed back) and the setting with them.
// Throws DbError when the language stays as it was everywhere: LanguageFileBusy naming the file that
// another connection held, LanguageFileUnusable naming the file that could not be opened or whose
// tables the change could not read or write; and LanguageNotPutBack when some file could not be put back
// yet. A stop at any point leaves the marker, and undoInterruptedLanguageChange puts everything
// back at the next start.
void switchLanguage(const LanguageSwitchFiles& files, int oldLanguage, int newLanguage,
                    const std::function<void(Database& formats, int oldLanguage, int newLanguage)>& formatTranslation);

// A change of language that a stop cut short, found at start-up.
struct InterruptedLanguageChange {
    int from = 0; // the language everything was put back in (0: the marker named none)
    int to = 0;
    bool putBack = false; // every file and the setting were put back
    QString error;        // why not
};
// Puts back the files of the program folder and the setting of a change of language that a stop
// cut short (the competition's groups follow the language when it is next opened); none when no
// change was cut short. Copies left by a change stopped before its marker was written are removed.
std::optional<InterruptedLanguageChange> undoInterruptedLanguageChange(const LanguageSwitchFiles& files);
// What the user is told of it, in the current language.
QString interruptedLanguageChangeMessage(const InterruptedLanguageChange& change);

// The five gymnast categories that the first run adds in its language.
QList<QString> firstRunCategories(int language);
void addFirstRunCategories(Database& general, int language);

} // namespace kta
