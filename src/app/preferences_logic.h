#pragma once
// The logic of the preferences: the team defaults of new competitions (kept in the
// empty-competition template) with the rules that keep them consistent, and the switch of
// language that rewrites every stored language-dependent text.

#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace kta {

class Database;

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

struct LanguageSwitchFiles {
    // An empty path leaves that file out (it does not exist).
    QString general;     // "General.mdb"
    QString templ;       // "Gim~¬.mdb"
    QString formats;     // "format.mdb"
    QString competition; // the open competition; empty when none is open or a query is open
    QString password;    // of the program's own files
    QString competitionPassword;
};

// Rewrites every stored language-dependent text from oldLanguage to newLanguage: the print
// formats (through formatTranslation, when given), the template's no-group row, the open
// competition's groups and the master lists. Each file is changed in one transaction, and
// the files are committed together only when every one succeeded; on failure nothing is
// changed and the error (DbError) reaches the caller.
void switchLanguage(const LanguageSwitchFiles& files, int oldLanguage, int newLanguage,
                    const std::function<void(Database& formats, int oldLanguage, int newLanguage)>& formatTranslation);

// The five gymnast categories that the first run adds in its language.
QList<QString> firstRunCategories(int language);
void addFirstRunCategories(Database& general, int language);

} // namespace kta
