#pragma once
// The one rule by which a gymnast's vault result (gim TotalSalt, and TotalSalt2 under the
// global contest) and all-around total (gim Total) follow from her stored apparatus results.
// The result check runs it gymnast by gymnast; the ranking options run it over the whole file
// after a change of the contest, the vault rule or the counted scores. A value is written only
// where it differs from the stored one.

#include "ranking/two_vaults.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <map>
#include <optional>

namespace kta {

class Database;
class RowTable;
struct ProgramState;

// A stored text: no value stands for Null.
using StoredText = std::optional<QString>;
StoredText storedText(const QVariant& value);
QVariant storedValue(const StoredText& text);

// The options the recount reads.
struct RecountOptions {
    bool globalConcurs = false;      // the vault result is the first vault, TotalSalt2 the mean
    int modeSalt = 1;                // 1 mean, 2 better vault, 3 two-vault formula, 4 per category
    bool selNotesIndividual = false; // the all-around counts the best N apparatus
    int numNotesIndividual = 3;      // N
    int valorApaAfa = 0;             // 2 or 4: the added apparatus counts in the all-around

    static RecountOptions fromState(const ProgramState& state);
};

// The vault rule of each category that has a named contest (table Concurs of the
// competition); categories are compared without regard to case.
class ContestRules {
public:
    static ContestRules read(Database& db);
    void set(const QString& category, int rule);
    // The rule of the category: 1, 2 or 3; 1 when it has none.
    int ruleOf(const QString& category) const;

private:
    std::map<QString, int> rules_;
};

// The two-vault formula's answer for each gymnast number, from the vault rows of the order of
// passage (no value: the formula answers "NO").
class VaultFormulas {
public:
    static VaultFormulas read(Database& db);
    void set(qint64 number, const DosSalts& values);
    std::optional<QString> of(qint64 number) const;

private:
    std::map<qint64, DosSalts> vaults_;
};

// A gymnast's stored values that the recount reads.
struct RecountInput {
    qint64 dorsal = 0;
    QString categoria;
    StoredText salt1, salt2;
    StoredText totalSalt, totalSalt2;
    StoredText parale, barra, terra, apaAfaT;
    StoredText total;
};

// The vault rule that applies to a gymnast: the mode, or her category's rule under mode 4.
int vaultRuleFor(const RecountInput& gymnast, const RecountOptions& options, const ContestRules& rules);

struct VaultRecount {
    StoredText totalSalt;
    bool writesTotalSalt2 = false; // the global contest rewrites TotalSalt2 too
    StoredText totalSalt2;
};

// The vault result of one gymnast. A vault with no score (Null or empty text) is absent. With
// the global contest: TotalSalt the first vault (else the second), TotalSalt2 the mean of both
// when both are there. Otherwise by the rule: 1 the mean (the one there when only one is),
// 2 the better, 3 the two-vault formula (the mean, or the one there, where it answers "NO").
// A result of zero is "0" when a vault has a score; without any vault score a rule keeps the
// stored vault result (it may have been entered directly), and the global contest leaves none.
VaultRecount recountVault(const RecountInput& gymnast, const RecountOptions& options, int rule,
                          const std::optional<QString>& formula);

// The all-around total: the best N of the four results with the best-N rule, otherwise the sum
// of the results there (with the added apparatus when it counts); " 0" for zero, no value when
// no result counts.
StoredText recountTotal(const RecountInput& gymnast, const RecountOptions& options);

// The stored value must be rewritten: the texts differ (Null reads as the empty text).
bool differs(const StoredText& stored, const StoredText& computed);

// What a recount over the file wrote.
struct RecountCounts {
    int vault = 0; // TotalSalt and TotalSalt2 rewritten
    int total = 0; // Total rewritten
};

// Recounts every gymnast of the file: the vault results when `vault` is set, then the
// all-around totals. A gymnast whose total is Null (no result yet) is not touched. Writes only what differs, in the caller's transaction. Throws DbError.
RecountCounts recountFile(Database& db, const RecountOptions& options, bool vault);
// The same on rows of gim the caller has read (with the fields recountColumns() names, among
// others) and writes: the results change in memory only.
const QStringList& recountColumns();
RecountCounts recountRows(Database& db, RowTable& gim, const RecountOptions& options, bool vault);

} // namespace kta
