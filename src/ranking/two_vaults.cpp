#include "ranking/two_vaults.h"

#include "common/database.h"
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

// A final score read as a number and written back; the empty text stays empty.
QString rewritten(const QString& f)
{
    return f.isEmpty() ? QString() : numberText(valOf(f));
}

} // namespace

std::optional<QString> NotaFinalDosSalts(const DosSalts& v)
{
    const double d1 = valOf(v.d1), d2 = valOf(v.d2);
    const double x1 = 10.0 - (valOf(v.t1) - d1);
    const double x2 = 10.0 - (valOf(v.t2) - d2);
    const double p1 = valOf(v.p1), p2 = valOf(v.p2);
    const QString zero = QStringLiteral("0");
    const bool given1 = !v.d1.isEmpty(), given2 = !v.d2.isEmpty();

    if (given1 && given2 && v.d1 != zero && v.d2 != zero) {
        const double meanD = (d1 + d2) / 2.0;
        const double s = meanD + 10.0 - (x1 + x2) - (p1 + p2);
        return numberText(std::max(s, meanD));
    }
    if (given1 && v.d1 != zero && v.d2 == zero) {
        const double s = d1 / 2.0 + 5.0 - x1 - p1;
        return numberText(std::max(s, d1 / 2.0));
    }
    if (v.d1 == zero && given2) {
        const double s = d2 / 2.0 + 5.0 - x2 - p2;
        return numberText(std::max(s, d2 / 2.0));
    }
    if (given1 && !given2)
        return rewritten(v.f1);
    if (!given1 && given2)
        return rewritten(v.f2);
    return std::nullopt;
}

std::optional<QString> NotaFinalDosSaltsPantalla(const DosSalts& boxes, bool firstDBoxVisible)
{
    if (!firstDBoxVisible)
        return std::nullopt;
    DosSalts v = boxes;
    v.f1 = numberText(valOf(boxes.f1));
    v.f2 = numberText(valOf(boxes.f2));
    return NotaFinalDosSalts(v);
}

std::optional<QString> NotaFinalDosSaltsGimnasta(Database& db, const QString& num)
{
    try {
        const auto rows = db.select(QStringLiteral(
            "SELECT Num, EXPEXE, EXPEXE2, TOTALEXE, TOTALEXE2, PANAL, PANAL2, TOTAL, TOTAL2 "
            "FROM Rot WHERE Aparell = 1 ORDER BY rowid"));
        bool isNumber = false;
        const double wanted = num.trimmed().toDouble(&isNumber);
        if (!isNumber)
            return std::nullopt;
        for (const Row& r : rows) {
            const QVariant n = r[QStringLiteral("Num")];
            if (n.isNull() || n.toDouble() != wanted)
                continue;
            DosSalts v;
            v.d1 = r.text(QStringLiteral("EXPEXE"));
            v.d2 = r.text(QStringLiteral("EXPEXE2"));
            v.t1 = r.text(QStringLiteral("TOTALEXE"));
            v.t2 = r.text(QStringLiteral("TOTALEXE2"));
            v.p1 = r.text(QStringLiteral("PANAL"));
            v.p2 = r.text(QStringLiteral("PANAL2"));
            const QVariant f1 = r[QStringLiteral("TOTAL")], f2 = r[QStringLiteral("TOTAL2")];
            v.f1 = f1.isNull() ? QString() : numberText(valOf(f1.toString()));
            v.f2 = f2.isNull() ? QString() : numberText(valOf(f2.toString()));
            return NotaFinalDosSalts(v);
        }
    } catch (const DbError&) {
    }
    return std::nullopt;
}

} // namespace kta
