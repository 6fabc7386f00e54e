#include "organizer/passage_filters.h"

#include "common/database.h"
#include "common/score.h"
#include "common/texts.h"
#include "organizer/organizer_texts.h"

namespace kta {

SubdivisionChoice subdivisionEntries(Database& db)
{
    SubdivisionChoice c;
    const auto rows = db.select(QStringLiteral(
        "SELECT \"Subdivisio\" FROM Rot GROUP BY \"Subdivisio\" ORDER BY \"Subdivisio\""));
    if (rows.empty())
        return c;
    c.hasRows = true;
    const int first = rows.front()[0].toInt();
    for (const Row& r : rows)
        if (const int s = r[0].toInt(); s != 0)
            c.entries << QString::number(s) + QLatin1Char(' ') + Texts::get(otext::Subdivision);
    c.enabled = first != 0;
    return c;
}

QStringList rotationEntries(Database& db, std::optional<int> subdivision)
{
    std::vector<Row> rows;
    if (subdivision)
        rows = db.select(QStringLiteral("SELECT \"Rotacio\" FROM Rot WHERE \"Subdivisio\" = ? GROUP BY \"Rotacio\" "
                                        "ORDER BY \"Rotacio\""),
                         {*subdivision});
    else
        rows = db.select(QStringLiteral("SELECT \"Rotacio\" FROM Rot GROUP BY \"Rotacio\" ORDER BY \"Rotacio\""));
    QStringList entries;
    for (const Row& r : rows)
        entries << r[0].toString() + QLatin1Char(' ') + Texts::get(otext::Rotation);
    return entries;
}

int entryNumber(const QString& entry)
{
    return valWhole<int>(entry.section(QLatin1Char(' '), 0, 0).trimmed());
}

} // namespace kta
