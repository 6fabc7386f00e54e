/*
 * Computes the scores of the two panel rows and of the added apparatus from box texts. For a panel
 * row, meanE reduces the E values to one mean, calcularExercici combines it with D and takes off
 * the penalty, and calcularFila writes the three results back into the row. Amounts are whole
 * thousandths, so sums are exact and rounding happens only in the division for the mean.
 */
#include "scoring/exercise_score.h"

#include "scoring/score_math.h"

#include <algorithm>
#include <vector>

namespace kta {

namespace {

constexpr Milli Ten = 10000;

using scoremath::divideRounded;
Milli boxValue(const QString& text) { return scoremath::valueOf(text); }

// A computed score as the panel writes it: "0" for zero or less, "10.000" when capped under
// the older code of points, otherwise the "00.000" form.
QString scoreText(Milli x, bool codi2005)
{
    if (x <= 0)
        return QStringLiteral("0");
    if (codi2005 && x >= Ten)
        return QStringLiteral("10.000");
    return formatResult(x);
}

} // namespace

std::optional<Milli> meanE(const std::array<QString, 6>& e)
{
    std::vector<Milli> values;
    for (const QString& t : e)
        if (!t.isEmpty())
            values.push_back(boxValue(t));
    if (values.empty())
        return std::nullopt;
    auto count = static_cast<qint64>(values.size());
    Milli sum = 0;
    for (Milli v : values)
        sum += v;
    // Values of 0.8, 1.0, 1.1 and 1.5 sum to 4.4; less 0.8 and 1.5 that is 2.1, and divided by 2
    // the mean is 1.050. Three values or fewer are averaged whole.
    if (count > 3) {
        const auto [lo, hi] = std::minmax_element(values.begin(), values.end());
        sum -= *lo + *hi;
        count -= 2;
    }
    return divideRounded(sum, count);
}

ExerciseScore calcularExercici(const QString& d, const std::array<QString, 6>& e, const QString& penalty,
                               const ScoringOptions& options)
{
    ExerciseScore out;
    const std::optional<Milli> mean = meanE(e);
    if (d.isEmpty() && !mean)
        return out; // nothing to compute: all three texts empty

    const Milli m = mean.value_or(0);
    const Milli dValue = boxValue(d);
    Milli x = 0;
    if (options.codi2005 || options.ageFig) {
        x = dValue - m;
    } else {
        // With a maximum E of 10.0, a mean deduction of 1.4 gives an E score of 8.6, and a D of
        // 5.2 makes 13.8.
        const Milli eScore = options.notaEDeduccio ? options.notaMaximaE - m : m;
        x = eScore + dValue;
    }
    out.totalExe = scoreText(x, options.codi2005);

    // Read back from the text so that the label and the total start from the score as written,
    // after the floor at 0 and any cap. A computed 10.2 capped to 10.000 with a penalty of 0.3
    // gives 9.7, not 9.9.
    const Milli written = boxValue(out.totalExe);
    if (mean)
        out.eLabel = formatEntry(options.ageFig ? dValue - written : written - dValue);

    out.total = scoreText(written - boxValue(penalty), options.codi2005);
    return out;
}

namespace {

// All three computed texts are overwritten, also with empty ones, so clearing D and the E boxes
// clears the old results too.
void calcularFila(ScoreRow& row, const ScoringOptions& options)
{
    const ExerciseScore s = calcularExercici(row.d, row.e, row.penalty, options);
    row.totalExe = s.totalExe;
    row.eLabel = s.eLabel;
    row.total = s.total;
}

} // namespace

void CalcularNotaE(ScorePanel& panel, const ScoringOptions& options) { calcularFila(panel[0], options); }

void CalcularNotaE2(ScorePanel& panel, const ScoringOptions& options) { calcularFila(panel[1], options); }

CheckedScore CalcularNotaApaAfa(const QString& d, const QString& e, const QString& penalty,
                                const ScoringOptions& options)
{
    if (d.isEmpty() && e.isEmpty())
        return {};
    Milli eValue = boxValue(e);
    if (options.notaEDeduccio)
        eValue = options.notaMaximaE - eValue;
    Milli x = options.ageFig ? boxValue(d) - eValue : boxValue(d) + eValue;
    // The floor and the cap come before the penalty, as in calcularExercici, so a penalty is taken
    // from the limited score.
    if (x < 0)
        x = 0;
    if (options.codi2005 && x > Ten)
        x = Ten;
    Milli y = x - boxValue(penalty);
    if (y < 0)
        y = 0;
    return ValidarValorNota(formatEntry(y), options.codi2005);
}

// The result goes back unchanged, with refocus as checkScoreBox set it; the E and penalty checks
// below clear that flag.
BoxCheck checkApaAfaD(const QString& text, bool codi2005) { return checkScoreBox(text, codi2005); }

BoxCheck checkApaAfaE(const QString& text, const ScoringOptions& options, bool canviE)
{
    // The same conversion and normalisation as an E box of the entry panel; an emptied box
    // keeps the focus where it is.
    BoxCheck r = checkEBox(text, options, canviE);
    r.refocus = false;
    return r;
}

BoxCheck checkApaAfaP(const QString& text, bool codi2005)
{
    BoxCheck r = checkScoreBox(text, codi2005);
    r.refocus = false;
    return r;
}

} // namespace kta
