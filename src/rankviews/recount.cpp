/*
 * Derives a gymnast's vault result and all-around total from her stored result texts and puts the
 * new texts into the rows of gim. vaultRuleFor picks the rule, recountVault and recountTotal work
 * out one gymnast from a RecountInput without touching the database, and recountRows drives them
 * row by row. The vault must come before the total, because the total is built on TotalSalt.
 * ContestRules and VaultFormulas hold what the vault rules need from the tables Concurs and Rot,
 * and are loaded just when a rule calls for them. recountFile wraps the loop with the read and the
 * save.
 */
#include "rankviews/recount.h"

#include "common/database.h"
#include "common/program_state.h"
#include "common/row_table.h"
#include "common/score.h"
#include "scoring/gymnast_results.h"
#include "scoring/scoring_options.h"

namespace kta {

StoredText storedText(const QVariant& value) { return storedTextOf(value); }

// The way back from storedText: no value becomes an invalid QVariant, so a cleared result is
// stored as Null and not as an empty text.
QVariant storedValue(const StoredText& text)
{
    return text ? textValue(*text) : QVariant();
}

RecountOptions RecountOptions::fromState(const ProgramState& state)
{
    RecountOptions o;
    // Any nonzero state value switches the global contest on, not just 1.
    o.globalConcurs = state.OpcioGlobalConcurs != 0;
    o.modeSalt = state.ModeSalt;
    o.selNotesIndividual = state.OpcioSelNotesIndividual;
    o.numNotesIndividual = state.OpcioNumNotesIndividual;
    o.valorApaAfa = state.OpcioValorApaAfa;
    return o;
}

// --- Rules per category ---

ContestRules ContestRules::read(Database& db)
{
    ContestRules rules;
    // A contest whose NomConcurs is Null is left out as well, since comparing Null with '' is not
    // true in SQL. The ordering matters because the loop keeps the first row it meets for a
    // category.
    const std::vector<Row> rows = db.select(
        QStringLiteral("SELECT Categoria, Opti FROM Concurs WHERE NomConcurs <> '' ORDER BY ") + Database::storedOrder());
    for (const Row& r : rows) {
        // Case folding here must match the folding in set and ruleOf, or a lookup would miss:
        // "Junior" and "JUNIOR" share one entry. The rule is stored as read, and ruleOf does the
        // range check.
        const QString key = r.text(QStringLiteral("Categoria")).toCaseFolded();
        if (!rules.rules_.count(key)) // the first row of a category decides
            rules.rules_[key] = valWhole<int>(r.text(QStringLiteral("Opti")));
    }
    return rules;
}

void ContestRules::set(const QString& category, int rule)
{
    rules_[category.toCaseFolded()] = rule;
}

int ContestRules::ruleOf(const QString& category) const
{
    const auto it = rules_.find(category.toCaseFolded());
    // A number outside 1 to 3 is treated like a category with no entry: a stored 0 or 5 gives rule
    // 1, the mean.
    if (it == rules_.end() || it->second < 1 || it->second > 3)
        return 1;
    return it->second;
}

// --- The two-vault formula of every gymnast ---

VaultFormulas VaultFormulas::read(Database& db)
{
    VaultFormulas f;
    // Without the table the map stays empty, so of() gives no value for any gymnast and
    // recountVault falls back as for "NO".
    if (!db.hasTable(QStringLiteral("Rot")))
        return f;
    const std::vector<Row> rows =
        db.select(QStringLiteral("SELECT ") + vaultRowColumns() +
                  QStringLiteral(" FROM Rot WHERE Aparell = 1 AND Num IS NOT NULL ORDER BY ") + Database::storedOrder());
    for (const Row& r : rows) {
        const qint64 num = valWhole<qint64>(r.text(QStringLiteral("Num")));
        if (f.vaults_.count(num))
            continue; // her first vault row counts
        f.vaults_[num] = vaultRowTexts(r);
    }
    return f;
}

void VaultFormulas::set(qint64 number, const DosSalts& values)
{
    vaults_[number] = values;
}

// The formula is worked out again on each call from the texts kept in the map. A gymnast with no
// vault row gets the same empty answer as one whose formula gives no value.
std::optional<QString> VaultFormulas::of(qint64 number) const
{
    const auto it = vaults_.find(number);
    if (it == vaults_.end())
        return std::nullopt;
    return NotaFinalDosSalts(it->second);
}

// --- One gymnast ---

namespace {

QString textOf(const StoredText& t) { return t.value_or(QString()); }

// CalcularNotaSalt and CalcularTotalGimnasta hand back texts, where empty means no result. Turning
// that into no value lets storedValue write Null.
StoredText nullWhenEmpty(const QString& text)
{
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

} // namespace

// Mode 4 asks the category, modes 1 to 3 are the rule themselves, and any other mode, such as 0 or
// 7, falls back to 1. The result is therefore within 1 to 3, since ruleOf keeps to that range too.
int vaultRuleFor(const RecountInput& gymnast, const RecountOptions& options, const ContestRules& rules)
{
    if (options.modeSalt == 4)
        return rules.ruleOf(gymnast.categoria);
    if (options.modeSalt >= 1 && options.modeSalt <= 3)
        return options.modeSalt;
    return 1;
}

VaultRecount recountVault(const RecountInput& gymnast, const RecountOptions& options, int rule,
                          const std::optional<QString>& formula)
{
    // The score arithmetic's own rule, with an absent formula answer taken as "NO".
    const VaultResult v = CalcularNotaSalt(textOf(gymnast.salt1), textOf(gymnast.salt2), rule,
                                           options.globalConcurs,
                                           rule == static_cast<int>(VaultContest::Formula) ? formula : std::nullopt);
    VaultRecount r;
    r.totalSalt = nullWhenEmpty(v.totalSalt);
    // Without any vault score a rule has nothing to recount from: a vault result entered
    // directly stays as it is (a stored vault outside every score is no score). Ranking on the
    // first vault makes the vault result that vault: without one there is no vault result.
    if (!options.globalConcurs && !storedScore(textOf(gymnast.salt1)) && !storedScore(textOf(gymnast.salt2)))
        r.totalSalt = gymnast.totalSalt;
    // The flag is raised even when no mean came out, so that an old TotalSalt2 is cleared instead
    // of surviving a change of the vaults. Outside the global contest it stays false and callers
    // leave TotalSalt2 alone.
    if (options.globalConcurs) {
        r.writesTotalSalt2 = true;
        r.totalSalt2 = nullWhenEmpty(v.totalSalt2.value_or(QString()));
    }
    return r;
}

// The vault enters through totalSalt alone; salt1, salt2 and totalSalt2 play no part. A caller
// that has just recounted the vault must put the new value into the input first.
StoredText recountTotal(const RecountInput& gymnast, const RecountOptions& options)
{
    AllAroundInput in;
    in.totalSalt = textOf(gymnast.totalSalt);
    in.parale = textOf(gymnast.parale);
    in.barra = textOf(gymnast.barra);
    in.terra = textOf(gymnast.terra);
    in.apaAfaT = textOf(gymnast.apaAfaT);
    in.currentTotal = textOf(gymnast.total);
    ScoringOptions o;
    o.selNotesIndividual = options.selNotesIndividual;
    o.numNotesIndividual = options.numNotesIndividual;
    o.valorApaAfa = options.valorApaAfa;
    return nullWhenEmpty(CalcularTotalGimnasta(in, o).total);
}

// Texts are compared, not numbers: "9.5" and "9.50" differ and lead to a rewrite, while Null and
// an empty text count as equal.
bool differs(const StoredText& stored, const StoredText& computed)
{
    return textOf(stored) != textOf(computed);
}

// --- The whole file ---

const QStringList& recountColumns()
{
    // recountRows finds its fields by name, so the order here is free, but each name it looks up
    // has to be in this list.
    static const QStringList cols{QStringLiteral("Dorsal"),    QStringLiteral("Categoria"), QStringLiteral("Salt1"),
                                  QStringLiteral("Salt2"),     QStringLiteral("TotalSalt"), QStringLiteral("TotalSalt2"),
                                  QStringLiteral("Parale"),    QStringLiteral("Barra"),     QStringLiteral("Terra"),
                                  QStringLiteral("ApaAfaT"),   QStringLiteral("Total")};
    return cols;
}

RecountCounts recountFile(Database& db, const RecountOptions& options, bool vault)
{
    RowTable rows = RowTable::read(db, QStringLiteral("gim"), recountColumns());
    // The loop changes rows in memory, so an exception before the save leaves gim unwritten by
    // this recount.
    const RecountCounts counts = recountRows(db, rows, options, vault);
    rows.save(db);
    return counts;
}

RecountCounts recountRows(Database& db, RowTable& rows, const RecountOptions& options, bool vault)
{
    const int cDorsal = rows.column(QStringLiteral("Dorsal")), cCat = rows.column(QStringLiteral("Categoria"));
    const int cS1 = rows.column(QStringLiteral("Salt1")), cS2 = rows.column(QStringLiteral("Salt2"));
    const int cTs = rows.column(QStringLiteral("TotalSalt")), cTs2 = rows.column(QStringLiteral("TotalSalt2"));
    const int cPar = rows.column(QStringLiteral("Parale")), cBar = rows.column(QStringLiteral("Barra"));
    const int cTer = rows.column(QStringLiteral("Terra")), cAfa = rows.column(QStringLiteral("ApaAfaT"));
    const int cTot = rows.column(QStringLiteral("Total"));

    ContestRules rules;
    // Category rules matter just for mode 4 outside the global contest. Otherwise the map stays
    // empty, and under the global contest mode 4 then resolves to rule 1.
    if (vault && !options.globalConcurs && options.modeSalt == 4)
        rules = ContestRules::read(db);
    // The vault rows are read when a gymnast is first under the two-vault formula.
    std::optional<VaultFormulas> formulas;
    const auto formulaOf = [&](qint64 dorsal) {
        // Filled once and reused for later gymnasts. The global contest gets an empty set without
        // reading Rot, as its vault result does not come from the formula.
        if (!formulas)
            formulas = options.globalConcurs ? VaultFormulas() : VaultFormulas::read(db);
        return formulas->of(dorsal);
    };

    RecountCounts counts;
    for (int i = 0; i < rows.size(); ++i) {
        // A gymnast without any result yet (no total) is left as she is: nothing recounted for
        // her, so nothing ranks her either.
        if (rows.isNull(i, cTot))
            continue;
        RecountInput g;
        g.dorsal = valWhole<qint64>(rows.text(i, cDorsal));
        g.categoria = rows.text(i, cCat);
        const auto stored = [&](int c) -> StoredText { return storedTextOf(rows.at(i, c)); };
        g.salt1 = stored(cS1);
        g.salt2 = stored(cS2);
        g.totalSalt = stored(cTs);
        g.totalSalt2 = stored(cTs2);
        g.parale = stored(cPar);
        g.barra = stored(cBar);
        g.terra = stored(cTer);
        g.apaAfaT = stored(cAfa);
        g.total = stored(cTot);
        if (vault) {
            const int rule = vaultRuleFor(g, options, rules);
            const VaultRecount v =
                recountVault(g, options, rule, rule == 3 ? formulaOf(g.dorsal) : std::nullopt);
            if (differs(g.totalSalt, v.totalSalt)) {
                rows.set(i, cTs, storedValue(v.totalSalt));
                // recountTotal below reads this field. If TotalSalt goes from 9 to 9.5 and bars is
                // 8, the plain sum must start from 9.5 and give 17.5, not 17.
                g.totalSalt = v.totalSalt;
                // Counts rewritten fields, not gymnasts: under the global contest one gymnast can
                // add 2.
                ++counts.vault;
            }
            if (v.writesTotalSalt2 && differs(g.totalSalt2, v.totalSalt2)) {
                rows.set(i, cTs2, storedValue(v.totalSalt2));
                ++counts.vault;
            }
        }
        // Done even when `vault` is false; the total then rests on the stored TotalSalt.
        const StoredText total = recountTotal(g, options);
        if (differs(g.total, total)) {
            rows.set(i, cTot, storedValue(total));
            ++counts.total;
        }
    }
    return counts;
}

} // namespace kta
