#include "ranking/two_vaults.h"

#include "common/database.h"
#include "common/failure_guard.h"
#include "common/score.h"

#include <algorithm>

namespace kta {

QString numberText(double value)
{
    if (value == 0.0)
        value = 0.0; // never "-0"
    return QString::number(value, 'g', 15);
}

namespace {

// A stored or typed value in thousandths, read like every score.
Milli milli(const QString& text) { return ReadNumber::read(text).rounded(); }

// A value in thousandths as the formula writes it.
QString milliText(Milli value) { return numberText(fromMilli(value)); }

// A final score read as a number and written back; the empty text stays empty.
QString rewritten(const QString& f) { return f.isEmpty() ? QString() : milliText(milli(f)); }

} // namespace

std::optional<QString> NotaFinalDosSalts(const DosSalts& v)
{
    // In thousandths: X is the execution deduction of a vault, 10 - (T - D).
    constexpr Milli Ten = 10000, Five = 5000;
    const Milli d1 = milli(v.d1), d2 = milli(v.d2);
    const Milli x1 = Ten - (milli(v.t1) - d1);
    const Milli x2 = Ten - (milli(v.t2) - d2);
    const Milli p1 = milli(v.p1), p2 = milli(v.p2);
    const QString zero = QStringLiteral("0");
    const bool given1 = !v.d1.isEmpty(), given2 = !v.d2.isEmpty();

    // The D part is a mean (of the two D, or of one D and nothing), the rest whole
    // thousandths never below zero; the mean is cut like every mean of two vaults, which
    // cuts the whole score: mean(a + r, b + r) = mean(a, b) + r.
    if (given1 && given2 && v.d1 != zero && v.d2 != zero) {
        const Milli rest = std::max<Milli>(Ten - (x1 + x2) - (p1 + p2), 0);
        return milliText(meanOfTwoVaults(d1 + rest, d2 + rest));
    }
    if (given1 && v.d1 != zero && v.d2 == zero) {
        const Milli rest = std::max<Milli>(Five - x1 - p1, 0);
        return milliText(meanOfTwoVaults(d1 + rest, rest));
    }
    if (v.d1 == zero && given2) {
        const Milli rest = std::max<Milli>(Five - x2 - p2, 0);
        return milliText(meanOfTwoVaults(d2 + rest, rest));
    }
    if (given1 && !given2)
        return rewritten(v.f1);
    if (!given1 && given2)
        return rewritten(v.f2);
    return std::nullopt;
}

std::optional<QString> twoVaultScoreFromBoxes(const DosSalts& boxes, bool firstDBoxVisible)
{
    if (!firstDBoxVisible)
        return std::nullopt;
    DosSalts v = boxes;
    v.f1 = milliText(milli(boxes.f1));
    v.f2 = milliText(milli(boxes.f2));
    return NotaFinalDosSalts(v);
}

QString vaultRowColumns()
{
    return QStringLiteral("Num, EXPEXE, EXPEXE2, TOTALEXE, TOTALEXE2, PANAL, PANAL2, TOTAL, TOTAL2");
}

DosSalts vaultRowTexts(const Row& r)
{
    DosSalts v;
    v.d1 = r.text(QStringLiteral("EXPEXE"));
    v.d2 = r.text(QStringLiteral("EXPEXE2"));
    v.t1 = r.text(QStringLiteral("TOTALEXE"));
    v.t2 = r.text(QStringLiteral("TOTALEXE2"));
    v.p1 = r.text(QStringLiteral("PANAL"));
    v.p2 = r.text(QStringLiteral("PANAL2"));
    v.f1 = r.text(QStringLiteral("TOTAL"));
    v.f2 = r.text(QStringLiteral("TOTAL2"));
    return v;
}

std::optional<QString> twoVaultScoreOfGymnast(Database& db, const QString& num)
{
    try {
        const auto rows = db.select(QStringLiteral("SELECT ") + vaultRowColumns() +
                                    QStringLiteral(" FROM Rot WHERE Aparell = 1 ORDER BY ") + Database::storedOrder());
        bool isNumber = false;
        const double wanted = num.trimmed().toDouble(&isNumber);
        if (!isNumber)
            return std::nullopt;
        for (const Row& r : rows) {
            const QVariant n = r[QStringLiteral("Num")];
            if (n.isNull() || n.toDouble() != wanted)
                continue;
            return NotaFinalDosSalts(vaultRowTexts(r));
        }
    } catch (const DbError&) {
        // no score of two vaults to show
        reportFailure(QStringLiteral("NotaFinalDosSalts"), FailureReport::LogOnly, num);
    }
    return std::nullopt;
}

} // namespace kta
