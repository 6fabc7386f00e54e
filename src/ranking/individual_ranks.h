#pragma once
// Individual and apparatus ranks of a competition or query file, with the apparatus and
// all-around tie-breaks. Every rank of table gim is derived here and stored as the decimal
// text of a whole number ("1", "12"), the empty text for a gymnast without the score.

#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>
#include <optional>

namespace kta {

class Database;
class RowTable;
class RotSnapshot;
struct ProgramState;

// The options a ranking run reads (mirrors of the file's Dades row).
struct RankingOptions {
    bool perCategory = false;  // ranks per category
    bool tieBreak = false;     // tie-breaks on
    qint16 vaultFinal = 0;     // 1: the vault final (TotalSalt2) is ranked too
    qint16 addedApparatus = 0; // the added apparatus; 1 or more ranks ApaAfaT
    bool isQuery = false;      // the file is a query

    static RankingOptions from(const ProgramState& state);
};

// What a run did. ok is false when it failed; nothing of that run is then kept.
struct RankingResult {
    bool ok = true;
    QString error;
    int written = 0; // cells written
};

// Progress of a run, 0 to 100.
using Progress = std::function<void(int percent)>;

// Recomputes every individual and apparatus rank of the open file: per category (perCategory)
// or over the whole file; floor, beam, bars, vault, all-around, then the vault final
// (vaultFinal, competitions only) and the added apparatus (addedApparatus >= 1). Groups of
// equal scores above zero go to the tie-breaks when tieBreak is on (apparatus ties only in
// a competition). Only ranks that changed are written; one transaction.
RankingResult CrearRanquinIndividual(Database& db, const RankingOptions& options, const Progress& progress = {});

// The same run on rows of gim the caller has read (with the fields individualRankColumns() names,
// among others) and writes: the ranks change in memory only. It reads the order of passage for
// the tie-breaks, unless the caller gives it as RotSnapshot::read would read it now. Throws DbError.
const QStringList& individualRankColumns();
void rankIndividuals(Database& db, RowTable& gim, const RankingOptions& options, const Progress& progress = {},
                     const RotSnapshot* orderOfPassage = nullptr);

// The organizer's variant while scores are validated on a network: one category (none or
// perCategory off: the whole file), apparatus hidden on this computer are not ranked
// (index 0 floor, 1 beam, 2 bars, 3 vault: the vault flag covers both vault fields), never the
// added apparatus, the vault final whenever vaultFinal is on; with tieBreak on every tie is
// handed to the tie-breaks, ties at zero included.
class LiveRankMemory;
struct LiveRankingScope {
    std::optional<QString> category;
    std::array<bool, 4> hidden{}; // floor, beam, bars, vault
    // What the re-ranks of one computer keep between validations (none: nothing is kept), and
    // the gymnast whose performance the validation has written since it last kept.
    LiveRankMemory* memory = nullptr;
    std::optional<qint64> written;
};
RankingResult CrearRanquiMantenRed(Database& db, const RankingOptions& options, const LiveRankingScope& which);

// The judges' values a computer validating scores read for the re-rank of a category, kept
// for the next validation of that category, which then reads again only the performances of
// the gymnast it wrote. What is kept serves only while the file has had no other change, from
// this connection or from any other, since the transaction that read it committed.
// Around the validation's transaction: check() once it has begun, keep() once it has
// committed, forget() when it fails.
class LiveRankMemory {
public:
    LiveRankMemory();
    ~LiveRankMemory();
    LiveRankMemory(LiveRankMemory&&) noexcept;
    LiveRankMemory& operator=(LiveRankMemory&&) noexcept;

    void check(Database& db);
    void keep(Database& db);
    void forget();
    // Before the validation's transaction: the file gets the index by which the re-ranks find
    // their category, and with the tie-breaks on the index from which they read the judges'
    // values, once each (while the file is being written elsewhere, at a later validation).
    // Whatever stops it, the re-ranks read the same rows from the tables instead.
    void prepare(Database& db, bool tieBreaks);
    // What was kept is still usable (after check()).
    bool holds() const;

private:
    friend RankingResult CrearRanquiMantenRed(Database& db, const RankingOptions& options,
                                              const LiveRankingScope& which);
    struct Kept;
    std::unique_ptr<Kept> kept_;
    // What was kept before the file changed elsewhere: the next re-rank of the category, once it
    // has read it again, keeps the tie-break outcomes of the groups whose members' values are
    // what they were.
    std::unique_ptr<Kept> stale_;
    bool indexSettled_ = false;
    bool valuesIndexSettled_ = false;
};

// The tie-break context: a group of gymnasts with equal scores on one field.
struct TieContext {
    QString value;      // the tied score exactly as stored
    QString scoreField; // "Terra", "Barra", "Parale", "TotalSalt", "TotalSalt2", "ApaAfaT" or "Total"
    QString rankField;  // its rank field
    int firstRank = 1;  // the rank of the group's first row
    QString category;   // the category, or SenseCategoria for the whole file
};

// Separates a group of equal apparatus scores by the E part, then the D part; the vault
// final by the better vault, then the better E part, then the better D part. Writes the
// group's ranks and Desempat. One transaction.
RankingResult DesferEmpatAparell(Database& db, const TieContext& context);
// Separates a group of equal all-around totals by up to eleven passes (best 3, 2, 1
// apparatus results; E scores: all four, best 3, 2, 1; D scores likewise). A query file
// stops after the third pass. Writes the group's RanTot and Desempat. One transaction.
RankingResult DesferEmpatGeneral(Database& db, const TieContext& context, bool isQuery);

// Runs CrearRanquinIndividual on the file of the program-wide state with its options and
// puts CanviResultats back to 0 when the run succeeded; a failed run leaves it as it was.
RankingResult CrearRanquinIndividual(ProgramState& state, const Progress& progress = {});

} // namespace kta
