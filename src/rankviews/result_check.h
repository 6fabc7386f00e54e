#pragma once
// The check of a competition's stored results: the gymnasts' results (gim) repaired from the
// order of passage (Rot), their vault results and totals recounted, and per apparatus the
// gymnasts who have no result there. The check is worked out on rows read into memory first
// (every difference listed, nothing written), so that the removals of results can be confirmed
// before anything is written; then it is written in one transaction.

#include "rankviews/recount.h"

#include <QString>
#include <QStringList>
#include <array>
#include <vector>

namespace kta {

class Database;
struct ProgramState;

// Which comparison the check makes.
enum class CheckPass {
    FromOrderOfPassage,  // order of passage with judges: results copied from Rot
    AlongOrderOfPassage, // order of passage without judges: gim checked along Rot
    ResultsOnly,         // no order of passage: gim checked alone
};

// Who opens the check: the organizer, whose order of passage and judges the program-wide state
// holds, or the main window, where the check works them out from the file.
enum class CheckOpener { Organizer, MainWindow };

struct CheckSettings {
    bool hasOrderOfPassage = false; // HiHaOrdrePas 1
    bool hasJudges = false;         // HiHaJurat 1
    // Apparatus hidden on this computer, by stored number less one (vault, bars, beam, floor).
    std::array<bool, 4> hidden{};
    int language = 1;
    RecountOptions recount;

    // The program-wide state with this computer's hidden apparatus ("LlistatCompe" "OcultarSalt",
    // "OcultarParale", "OcultarBarra", "OcultarTerra" reading exactly "0").
    static CheckSettings fromState(const ProgramState& state);
    // The same, with the order of passage and the judges worked out from the file as the
    // organizer works them out when it opens (a performance to go to, a D-1 judge): for a check
    // opened where the organizer's values stand for nothing (not set yet in this run, or set on
    // another file).
    static CheckSettings fromFile(Database& db, const ProgramState& state);
};

// One value of a gymnast's row that the check rewrites.
struct ResultChange {
    enum class Kind {
        Copied,       // an apparatus result taken from the order of passage
        Removed,      // an apparatus result removed: its performance has no validated score
        VaultRecount, // TotalSalt or TotalSalt2 recounted
        TotalRecount, // Total recounted
    };
    Kind kind = Kind::Copied;
    int dorsal = 0;
    QString field;
    StoredText before;
    StoredText after;
};

// The gymnasts missing on one apparatus, in the order met.
struct MissingList {
    QStringList lines;
    QList<int> numbers;  // the gymnast number of each line
    bool greyed = false; // the apparatus is hidden on this computer
};

struct CheckPlan {
    CheckPass pass = CheckPass::ResultsOnly;
    int rowsWithoutNumberOrName = 0; // gymnast rows deleted
    std::vector<ResultChange> changes;
    std::array<MissingList, 4> missing; // vault, bars, beam, floor

    // Apparatus results copied and totals rewritten.
    int corrections() const;
    // Vault results rewritten.
    int vaultCorrections() const;
    // The changes that remove an apparatus result.
    std::vector<ResultChange> removals() const;
};

// Works the check out on the file as it stands; writes nothing. With removeResults false the
// results whose performance has no validated score are kept. Throws DbError.
CheckPlan planResultCheck(Database& db, const CheckSettings& settings, bool removeResults);

// Runs the check and writes it: the team deductions rewritten, the rows without number or name
// deleted, empty texts of the result fields made Null, then the changes (by row key). One
// transaction; returns what was written. Throws DbError (nothing is then written).
CheckPlan applyResultCheck(Database& db, const CheckSettings& settings, bool removeResults);

// The line of a missing gymnast; apparatus 1 to 4.
QString missingLine(int aparell, const QString& number, const QString& name, const QString& club,
                    const QString& category, int language);
// The information line of a list without any missing gymnast.
QString noneMissingLine(int aparell, bool greyed);
// The caption of an apparatus (texts 0068, 0067, 0066, 0065).
QString apparatusCaption(int aparell);
// A gymnast's result field as the program's lists name it in the user's language: the vaults
// "Vault nº1" and "Vault nº2", the vault result "Vault", the vault final "Vault Final", the other
// apparatus by their caption, the all-around "Total".
QString resultCaption(const QString& field);

// Adds the corrections of one run to the running counters in the settings store
// ("LlistatCompe" "VerificarErrorsTotal" and "VerificarErrorsTotalSalt").
void addToCorrectionCounters(int corrections, int vaultCorrections);

} // namespace kta
