/*
 * Works out a gymnast's vault result and all-around total as texts from her stored scores.
 * vaultContest turns the vault mode into a contest number, reading the database only for the mode
 * per category. CopiarNotaAlLlistat puts the validated scores into the results, has
 * CalcularNotaSalt combine the vaults and then CalcularTotalGimnasta add up the apparatus, in that
 * order because the total reads the new vault result. Sums use Milli values and become text at the
 * end, and a missing score is kept apart from a zero.
 */
#include "scoring/gymnast_results.h"

#include "common/database.h"
#include "common/texts.h"
#include "scoring/score_math.h"
#include "scoring/scoring_texts.h"

#include <algorithm>
#include <array>
#include <functional>
#include <vector>

namespace kta {

using scoremath::valueOf;

namespace {

// The stored contest of a category's named row, as the file holds it; no value without a row.
std::optional<QVariant> storedContestOf(Database& db, const QString& categoria)
{
    // With several rows for one category, the first in stored order decides. No row and a row with
    // an empty contest stay distinct, since vaultContest answers them differently.
    const std::vector<Row> rows =
        db.select(QStringLiteral("SELECT \"Opti\" FROM \"Concurs\" WHERE \"NomConcurs\" <> '' "
                                 "AND \"Categoria\" = ? COLLATE UNOCASE ORDER BY %1 LIMIT 1")
                      .arg(Database::storedOrder()),
                  {categoria});
    if (rows.empty())
        return std::nullopt;
    return rows.front().value(QStringLiteral("Opti"));
}

// A stored contest is a whole number; anything else (empty, a word) is no contest.
std::optional<int> readContest(const QVariant& stored)
{
    bool ok = false;
    const int contest = stored.toString().trimmed().toInt(&ok);
    // The whole trimmed text must be a number: " 2 " gives 2, while "2x" and an empty text give no
    // value.
    if (stored.isNull() || !ok)
        return std::nullopt;
    return contest;
}

} // namespace

std::optional<int> contestOfCategory(Database& db, const QString& categoria)
{
    const std::optional<QVariant> stored = storedContestOf(db, categoria);
    if (!stored)
        return std::nullopt;
    // The text goes through valWhole, not through readContest, so the two lookups need not agree
    // on a value that is no whole number.
    return valWhole<int>(stored->toString());
}

ScoreMessage noContestWarning(const QString& categoria)
{
    ScoreMessage m;
    m.number = 240;
    m.text = Texts::get(text::TheCategory) + QLatin1Char(' ') + categoria.toUpper() + Texts::get(text::HasNoContest);
    m.title = text::ControlCompetition;
    m.kind = PromptKind::Warning;
    return m;
}

ContestChoice vaultContest(Database& db, int modeSalt, const QString& categoria)
{
    ContestChoice choice;
    // Other modes pass without a range check; CalcularNotaSalt treats numbers other than 2 and 3
    // as the mean.
    if (modeSalt != 4) {
        choice.contest = modeSalt;
        return choice;
    }
    if (const std::optional<QVariant> stored = storedContestOf(db, categoria)) {
        if (const std::optional<int> contest = readContest(*stored)) {
            choice.contest = *contest;
        } else {
            choice.contest = static_cast<int>(VaultContest::Mean);
            // At most one of unreadable and warning is set: a row with a bad contest fills the
            // first, a missing row the second.
            choice.unreadable = noContestWarning(categoria).text;
        }
    } else {
        choice.contest = static_cast<int>(VaultContest::Mean);
        choice.warning = noContestWarning(categoria);
    }
    return choice;
}

VaultResult CalcularNotaSalt(const QString& salt1, const QString& salt2, int contest, bool globalConcurs,
                             const std::optional<QString>& twoVaultFormula)
{
    // A vault whose stored value is no score (empty, or outside every score) counts as absent.
    const std::optional<Milli> s1 = storedScore(salt1), s2 = storedScore(salt2);
    // A stored zero is a score and a missing vault is not, though both give the value 0; mean is
    // therefore used only where both flags are set.
    const bool has1 = s1.has_value();
    const bool has2 = s2.has_value();
    const Milli v1 = s1.value_or(0);
    const Milli v2 = s2.value_or(0);
    const Milli mean = meanOfTwoVaults(v1, v2);

    VaultResult r;
    // With a vault missing, totalSalt2 is an empty text rather than no value, so
    // CopiarNotaAlLlistat clears the old one. The contest is not read here.
    if (globalConcurs) {
        // Ranked on the first vault; the final counts the mean of both.
        r.totalSalt2 = has1 && has2 ? formatApparatusResult(mean) : QString();
        if (has1)
            r.totalSalt = formatApparatusResult(v1);
        else if (has2)
            r.totalSalt = formatApparatusResult(v2);
        return r;
    }

    std::optional<Milli> value;
    switch (contest) {
    case static_cast<int>(VaultContest::Best):
        value = v2 < v1 ? v1 : v2;
        break;
    case static_cast<int>(VaultContest::Formula):
        // An empty formula result leaves no value and ends as "0" when a vault exists; only a
        // formula not passed at all falls back to the mean or the single vault.
        if (twoVaultFormula) {
            if (!twoVaultFormula->isEmpty())
                value = valueOf(*twoVaultFormula);
        } else if (has1 && has2) {
            value = mean;
        } else if (has2) {
            value = v2;
        } else if (has1) {
            value = v1;
        }
        break;
    // Also takes contest numbers that are not in VaultContest. With neither vault, v2 is 0 and the
    // text below comes out empty.
    default:
        if (!has1)
            value = v2;
        else if (has2)
            value = mean;
        else
            value = v1;
        break;
    }

    if (!value || *value == 0)
        r.totalSalt = has1 || has2 ? QStringLiteral("0") : QString();
    else
        r.totalSalt = formatResult(*value);
    return r;
}

VaultResult CalcularNotaSaltPantalla(const QString& salt1, const QString& salt2, int contest,
                                     bool globalConcurs, const DosSalts& boxes, bool firstDBoxVisible)
{
    std::optional<QString> formula;
    if (!globalConcurs && contest == static_cast<int>(VaultContest::Formula))
        formula = twoVaultScoreFromBoxes(boxes, firstDBoxVisible);
    return CalcularNotaSalt(salt1, salt2, contest, globalConcurs, formula);
}

AllAroundResult CalcularTotalGimnasta(const AllAroundInput& input, const ScoringOptions& options)
{
    const std::array<const QString*, 4> cells{&input.totalSalt, &input.parale, &input.barra, &input.terra};
    int filled = 0;
    Milli sum = 0;
    std::array<Milli, 4> values{};
    // A result whose stored value is no score (empty, or outside every score) is not present:
    // it neither counts nor adds.
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const std::optional<Milli> v = storedScore(*cells[i]);
        if (v)
            ++filled;
        values[i] = v.value_or(0);
        sum += values[i];
    }

    const int n = options.numNotesIndividual;
    // With N 3 and results 12, 13, 11.5 and 12.5, the lowest drops out and the total is 37.5. With
    // N results or fewer, the sum above stands.
    if (options.selNotesIndividual && filled > n) {
        // The best N results count; they are ordered by value, so that a result that is not
        // in the stored form still takes its place (an empty one counts as 0 and comes last).
        std::array<Milli, 4> ordered = values;
        std::sort(ordered.begin(), ordered.end(), std::greater<Milli>());
        sum = 0;
        if (n >= 1 && n <= 3)
            for (int i = 0; i < n; ++i)
                sum += ordered[static_cast<std::size_t>(i)];
    } else if (!options.selNotesIndividual && (options.valorApaAfa == 2 || options.valorApaAfa == 4) &&
               storedScore(input.apaAfaT)) {
        // The added apparatus does not raise filled, so on its own it gives a total only when it
        // is not zero.
        sum += *storedScore(input.apaAfaT);
    }

    AllAroundResult r;
    if (sum == 0)
        r.total = filled > 0 ? formatTotal(0) : QString();
    else
        r.total = formatTotal(sum);
    // The texts are compared, not the values, so the same total stored in another form counts as
    // changed.
    r.changed = r.total != input.currentTotal;
    return r;
}

AllAroundResult CopiarNotaAlLlistat(GymnastResults& results, int aparell, const QString& nota0,
                                    const QString& nota1, int contest, const ScoringOptions& options,
                                    const std::optional<QString>& twoVaultFormula)
{
    switch (aparell) {
    case 1: {
        results.salt1 = nota0;
        results.salt2 = nota1;
        // The contest must already be resolved by vaultContest: mode 4 passed on as it stands
        // would be taken as the mean.
        const VaultResult vault =
            CalcularNotaSalt(results.salt1, results.salt2, contest, options.globalConcurs, twoVaultFormula);
        results.totalSalt = vault.totalSalt;
        if (vault.totalSalt2)
            results.totalSalt2 = *vault.totalSalt2;
        break;
    }
    case 2: results.parale = nota0; break;
    case 3: results.barra = nota0; break;
    case 4: results.terra = nota0; break;
    default: break;
    }
    AllAroundInput in;
    in.totalSalt = results.totalSalt;
    in.parale = results.parale;
    in.barra = results.barra;
    in.terra = results.terra;
    in.apaAfaT = results.apaAfaT;
    in.currentTotal = results.total;
    const AllAroundResult all = CalcularTotalGimnasta(in, options);
    if (all.changed)
        results.total = all.total;
    return all;
}

} // namespace kta
