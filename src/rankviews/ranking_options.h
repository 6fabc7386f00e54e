#pragma once
// The ranking options of a competition or query file as the options windows edit and apply
// them: the values, the check that something differs from the options in force, the plan of an
// apply (which writes and which recomputations run, in which order) as a pure function of the
// options in force and the options chosen, and the apply itself, one transaction per file.

#include "ranking/individual_ranks.h"
#include "ranking/rot_snapshot.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>
#include <stdexcept>

namespace kta {

class Database;
struct ProgramState;

// The full options window, or the organizer's reduced one (contest, counted scores, maxima and
// team sizes only).
enum class OptionsWindow { Full, Reduced };

struct RankingOptionValues {
    int contest = 1;                 // Dades Concurs, 1 to 7 (7: a contest per category)
    bool globalConcurs = false;      // ranks on the first vault, the vault final on the mean
    bool ranquinCat = true;
    bool desempat = false;
    bool ageFig = false;
    bool notaEDeduccio = false;
    double notaMaximaD = 0;          // 0: no maximum
    double notaMaximaE = 10;
    bool selNotesIndividual = false;
    int numNotesIndividual = 3;
    bool selNotesEquips = false;
    int numNotesEquips = 10;
    int numGm = 5, numPar = 4, numNt = 3;
    bool qualificacio = false;
    int qInd = 24, qIndMax = 2, qIndRes = 3;
    int qApa = 8, qApaMax = 2, qApaRes = 3;
    int qEquip = 8;
    bool qAgrupar = true;            // maxima per club (true) or per federation
    int valorApaAfa = 0;             // the added apparatus 0 to 4
    QString nomApaAfa;

    bool operator==(const RankingOptionValues&) const = default;
};

// The vault mode of a contest: 1 mean (contests 1 to 4), 2 better vault (5), 3 two-vault
// formula (6), 4 per category (7).
int vaultModeOf(int contest);

// The options of the open file: the program-wide copies, and from its Dades row the contest,
// the global contest, the qualification counts and the added apparatus's name. A best-N count
// of 0 reads 3. Throws DbError.
RankingOptionValues readRankingOptions(Database& db, const ProgramState& state);

// What besides the values tells that the options changed.
struct ChangeMarks {
    bool contestChosen = false;     // a contest was chosen since the options were loaded
    bool contestTableChanged = false; // the contest of a category changed (ModificacioMultiConcurs)
    bool leftOutChanged = false;    // a gymnast was left out of or put back into her team
    bool pictureChanged = false;    // the added apparatus's picture was chosen or cleared
};

// ControlCanvi: the chosen options differ from those in force (a count whose best-N box is not
// ticked is not compared). The reduced window compares only the options it holds.
bool ControlCanvi(const RankingOptionValues& inForce, const RankingOptionValues& chosen, const ChangeMarks& marks,
                  OptionsWindow window = OptionsWindow::Full);

// The qualification options differ (RecalcularQualificacio).
bool qualificationDiffers(const RankingOptionValues& a, const RankingOptionValues& b);

// What an apply does, in this order: the E judge values turned into deductions or back, the
// Dades fields written, the vault results (by the first vault, or by the rule of the contest)
// and all-around totals recounted, the ranks, the finalists.
struct ApplyPlan {
    enum class Vault { None, FirstVault, Rule };

    bool convertEScores = false;
    QStringList dadesFields;            // the Dades fields written, in order
    bool writePicture = false;          // LogoApaAfa
    bool writeQualificationDefaults = false; // the settings store's defaults for new files
    Vault vault = Vault::None;
    bool totals = false;                // the all-around totals (also after a vault recount)
    bool ranks = false;
    bool qualify = false;
    int modeSalt = 1;                   // the vault mode once applied

    // The steps that run, by name: "E", "Dades", "vault first", "vault rule", "totals",
    // "ranks", "finalists".
    QStringList steps() const;
};

struct ApplyContext {
    OptionsWindow window = OptionsWindow::Full;
    int appliedVaultMode = 1;        // the mode the stored vault results follow
    bool contestTableChanged = false; // categories' contests changed: a contest 7 recounts vaults
    bool pictureChanged = false;
    bool isQuery = false;
};

ApplyPlan planApply(const RankingOptionValues& inForce, const RankingOptionValues& chosen, const ApplyContext& context);

// An apply refused before anything was written (a converted judge value out of range): the
// message to show.
class ApplyRefused : public std::runtime_error {
public:
    ApplyRefused(int title, QString text) : std::runtime_error("refused"), title(title), text(std::move(text)) {}
    int title;
    QString text;
};

// Runs a plan on the open file in one transaction: everything is written or nothing. The
// ranking engine's runs use the chosen options. Throws DbError or ApplyRefused.
void executeApply(Database& db, const ApplyPlan& plan, const RankingOptionValues& inForce,
                  const RankingOptionValues& chosen, bool codi2005, const QByteArray& picture = {},
                  const Progress& progress = {});

// The program-wide copies of the options once applied (the reduced window's subset only).
void copyToState(const RankingOptionValues& chosen, const ApplyPlan& plan, OptionsWindow window, ProgramState& state);

// The settings store's defaults of the qualification counts for new competitions.
void writeQualificationDefaults(const RankingOptionValues& chosen);

// DeduccioONota: every E judge value of the order of passage becomes the maximum E less its
// value (both vaults on vault rows), when some performance has a total. Every new value is
// checked first; a refused one refuses the whole conversion (ApplyRefused) and nothing is
// written. In the caller's transaction. Returns how many values changed.
// With turnedRows, a conversion that passes over the whole table in the file also leaves there
// the order of passage as the tie-breaks read it once turned (RotSnapshot::read, or only what
// `holds` asks for), gathered on the same pass; it is left empty otherwise.
int DeduccioONota(Database& db, double maximumE, bool codi2005, std::optional<RotSnapshot>* turnedRows = nullptr,
                  RotSnapshot::Gatherer::Holds holds = RotSnapshot::Gatherer::Holds::Everything);

} // namespace kta
