#pragma once
// Inscription of people of the master lists into a competition: gymnasts become `gim` rows
// with new numbers, judges `Jutges` rows and coaches `Entrenador` rows, each under the name
// the name-format recipe builds. Names are built first (a surname question may be asked and
// its answer stored on the master row); then the competition is written in one transaction,
// so that the counts reported are the rows that were stored.

#include "inscription/name_recipe.h"
#include "masterlists/masterlists_hooks.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace kta {

class Database;

// The master lists whose people can be inscribed: gymnasts, judges and coaches.
bool canInscribe(int list);
// The master table of the list ("Gimnasta", "Jutges", "Entrenador"), whose key field of the
// same name holds the list name.
QString masterTable(MasterList list);

// One selected row of a master list.
struct MasterPerson {
    qint64 key = 0;       // the master row's key; 0 when unknown (found by list name and code)
    QString code;         // `Licencia` as shown
    QString listName;     // surnames, a comma and the given name
    QString birthDate;    // gymnasts
    QString category1;    // gymnasts: first category
    QString category2;    // gymnasts: second category
    QString club;         // gymnasts and coaches
    QString federation;   // judges: the federation's name
    QString fedAbbr;      // the federation's abbreviation
};

// The master rows of the list with these keys, in the order of the keys; keys not found are
// left out. Throws DbError.
QList<MasterPerson> readMasterPeople(Database& general, MasterList list, const QList<qint64>& keys);
// The people of the rows the master-lists window hands over, in their order.
QList<MasterPerson> peopleOf(const InscriptionRequest& request);

// The club common to the selected gymnasts: every one has the same club, an empty club
// counting as a club of its own, so the order of the selection never matters. Nothing when
// mixed; an empty text when no gymnast has a club.
std::optional<QString> commonClub(const QList<MasterPerson>& people);

// The team list offered for a common club: the club itself, then, when the club has
// sub-teams, a separator and the sub-teams in name order; the entry proposed is the last
// preferred sub-team, else the club.
struct TeamChoices {
    QStringList entries;
    int selected = 0;
    qint32 clubCode = 0; // the club's `Licencia` (VarCodi); 0 when the club is not found
    bool clubFound = false;
};
TeamChoices teamChoices(Database& general, const QString& club);
// The separator line between the club and its sub-teams.
QString teamSeparator();

// The number the next gymnast inscribed into the competition follows: the highest `Dorsal`
// of its gymnasts, or 9 when it has none (the first gets 10). Gaps are never filled. Throws
// DbError.
int lastStartNumber(Database& competition);

struct InscriptionOrder {
    MasterList list = ListGymnasts;
    QList<MasterPerson> people;  // in selection order
    QString target;              // the competition file
    QString password;            // its database password
    bool secondCategory = false; // gymnasts: the second category becomes the competition's
    QString team;                // gymnasts: the team of all of them; empty: each one's club
    bool excludeFromTeam = false;
    bool upgradeTarget = true;   // bring the target to the current structure before writing
    QString masterPassword;      // for the structure upgrade
    int language = 1;
};

struct InscriptionResult {
    bool ok = false;       // the rows were stored
    int inscribed = 0;     // rows stored
    int notInscribed = 0;  // found in the competition already (or twice in the selection)
    QString error;         // why nothing was stored
};

// Builds the names (asking `choose` where a surname is ambiguous and storing the choice on the
// master row), then writes the competition. Nothing is written into the competition when the
// file cannot be opened, brought to the current structure or written; the error says why.
InscriptionResult inscribe(Database& general, const InscriptionOrder& request, const SurnameChooser& choose);

// The competition name of one master person by the recipe (the master row is found by key, else
// by list name; a person not found keeps the list name). A new surname choice is stored on the
// master row at once.
QString competitionNameOf(Database& general, MasterList list, const MasterPerson& person, const NameRecipe& recipe,
                          const SurnameChooser& choose);

// The result message: the inscribed count and, when some were not inscribed, a second line
// with their count; or the failure.
QString inscriptionTitle();
QString inscriptionMessage(const InscriptionResult& result, MasterList list);
// "Has seleccionat 5 gimnastes."
QString selectionCountText(int count, MasterList list);

} // namespace kta
