/*
 * Creates competition databases, fills their gim and Rot tables, and turns order rows into compact
 * strings and back, so a test can write a whole grid as a literal. The insert helpers need the
 * open Database that makePassageCompetition() returns. shape() and rowsOf() share one notation but
 * not losslessly: shape() drops the club of a numbered gymnast, which rowsOf() accepts after a
 * colon.
 */
#include "passage_fixture.h"

#include "common/databases.h"

namespace kta::test {

std::unique_ptr<Database> makePassageCompetition(const QString& path)
{
    createDatabase(DatabaseKind::Competition, path);
    return Database::open(path);
}

void addPassageGymnast(Database& db, int dorsal, const QString& name, const QString& club, const QString& category,
                       const QString& group, bool noEquip)
{
    // A null club is stored as NULL and an empty, non-null one as empty text, while a null or
    // empty group becomes NULL either way.
    db.exec(QStringLiteral("INSERT INTO gim (Dorsal, cognoms, Club, Categoria, Grup, NoEquip) VALUES (?, ?, ?, ?, ?, ?)"),
            {dorsal, name, club.isNull() ? QVariant() : QVariant(club), category, group.isEmpty() ? QVariant() : QVariant(group),
             noEquip ? 1 : 0});
}

void addRotRow(Database& db, int order, int subdivision, int rotation, int apparatus, const QVariant& num,
               const QVariant& total, const QVariant& control)
{
    // The rotation is stored as text. The name is built from the number, so 11 gives "G11", and a
    // null number leaves the name null too.
    db.exec(QStringLiteral("INSERT INTO Rot (OrdrePas, Subdivisio, Rotacio, Aparell, Num, Nom, TOTAL, Control) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
            {order, subdivision, QString::number(rotation), apparatus, num,
             num.isNull() ? QVariant() : QVariant(QStringLiteral("G") + num.toString()), total, control});
}

QStringList shape(const OrderRows& rows)
{
    QStringList out;
    for (const OrderRow& r : rows) {
        switch (r.kind) {
        case OrderRowKind::Subdivision:
            out << QStringLiteral("S%1").arg(r.number);
            break;
        case OrderRowKind::Rotation:
            out << QStringLiteral("R%1").arg(r.number);
            break;
        case OrderRowKind::List:
            out << QStringLiteral("L%1").arg(r.number);
            break;
        case OrderRowKind::Gymnast:
            out << (r.num.isEmpty() ? QStringLiteral("-") + r.club : r.num);
            break;
        }
    }
    return out;
}

QStringList lists(const OrderRows& rows)
{
    QStringList out;
    QString rotation, line;
    // The empty check keeps adjacent headers, such as S1 then R1, from adding blank entries.
    auto flush = [&] {
        if (!line.isEmpty())
            out << line;
        line.clear();
    };
    for (const OrderRow& r : rows) {
        if (r.kind == OrderRowKind::Subdivision) {
            flush();
            out << QStringLiteral("S%1").arg(r.number);
        } else if (r.kind == OrderRowKind::Rotation) {
            flush();
            // Only remembered as the prefix of the lists that follow, so a rotation without lists
            // leaves no entry.
            rotation = QStringLiteral("R%1").arg(r.number);
        } else if (r.kind == OrderRowKind::List) {
            flush();
            line = rotation + QStringLiteral(" L%1:").arg(r.number);
        } else {
            line += QLatin1Char(' ') + (r.num.isEmpty() ? QStringLiteral("-") : r.num);
        }
    }
    // No header follows the last list, so without this call it would be lost.
    flush();
    return out;
}

OrderRows rowsOf(const QStringList& shape)
{
    OrderRows rows;
    for (const QString& s : shape) {
        // The first character picks the row kind; anything unmatched is a gymnast, and "11"
        // without a colon gets an empty club.
        if (s.startsWith(QLatin1Char('S')))
            rows.push_back(OrderRow::subdivision(s.mid(1).toInt()));
        else if (s.startsWith(QLatin1Char('R')))
            rows.push_back(OrderRow::rotation(s.mid(1).toInt()));
        else if (s.startsWith(QLatin1Char('L')))
            rows.push_back(OrderRow::list(s.mid(1).toInt()));
        else if (s.startsWith(QLatin1Char('-')))
            rows.push_back(OrderRow::gymnast({}, {}, s.mid(1), {}, {}));
        else
            rows.push_back(OrderRow::gymnast(s.section(':', 0, 0), {}, s.section(':', 1), {}, {}));
    }
    return rows;
}

} // namespace kta::test
