/*
 * Compares the rows of Rot with the gymnasts of gim and returns the problems as finished text
 * lines. checkOrder loads Rot in passage order into one vector, and all later steps refer to rows
 * by their index in it. A first pass over that vector marks rows with results that stand out of
 * place. A second pass takes each gymnast of gim, finds their rows by number and fills the lists
 * of the report. The marks must be complete before the second pass, which uses them to choose
 * between two wordings for a row.
 */
#include "passage/order_check.h"

#include "common/database.h"
#include "common/row_table.h"
#include "common/score.h"
#include "common/texts.h"
#include "passage/order_grid.h"
#include "passage/passage_texts.h"

#include <QHash>
#include <QSet>
#include <map>

namespace kta {

namespace {

const QString two = QStringLiteral("  ");

QString listName(int code)
{
    return order_titles::listTitle(code).toUpper();
}

// One row of Rot. The rotation stays text as stored and goes through valWhole where it is compared
// as a number; results means that TOTAL or TOTAL2 holds more than blanks.
struct RotRow {
    int subdivision = 0;
    QString rotation;
    int apparatus = 0;
    qint64 num = 0;
    QString name, club, category;
    bool results = false;
};

QString fields(const RotRow& r)
{
    return QString::number(r.num) + two + r.name.toUpper() + two + r.club.toUpper() + two + r.category.toUpper();
}

} // namespace

QStringList orderCheckAllClearTexts()
{
    return {Texts::get(ptx::NoGymnastMissing), Texts::get(ptx::NoGymnastIncomplete),
            Texts::get(ptx::NoGymnastDuplicated), Texts::get(ptx::NoneTwiceInRotation).toUpper()};
}

OrderCheckReport checkOrder(Database& db)
{
    OrderCheckReport report;
    std::vector<RotRow> order;
    for (const Row& r : db.select(QStringLiteral(
             "SELECT Subdivisio, Rotacio, Aparell, Num, Nom, Club, Categoria, "
             "((TOTAL IS NOT NULL AND TRIM(TOTAL) <> '') OR (TOTAL2 IS NOT NULL AND TRIM(TOTAL2) <> '')) "
             "FROM Rot ORDER BY OrdrePas"))) {
        RotRow x;
        x.subdivision = r[0].toInt();
        x.rotation = r[1].toString();
        x.apparatus = r[2].toInt();
        x.num = r[3].toLongLong();
        x.name = r[4].toString();
        x.club = r[5].toString();
        x.category = r[6].toString();
        x.results = r[7].toInt() != 0;
        order.push_back(x);
    }
    // Indexes are appended in ascending order, so each gymnast's rows stay in passage order. The
    // stable sorts below rely on this: the earliest row counts as the regular one and later ones
    // as repeats.
    QHash<qint64, std::vector<int>> byNumber;
    for (int i = 0; i < static_cast<int>(order.size()); ++i)
        byNumber[order[static_cast<size_t>(i)].num].push_back(i);

    // Results that stand after the running order ended: a list already closed, or an earlier
    // subdivision or rotation, appearing again.
    QSet<int> outOfPlace;
    {
        QSet<QString> closed;
        QString currentKey;
        int topSub = -1, topRot = -1;
        for (int i = 0; i < static_cast<int>(order.size()); ++i) {
            const RotRow& r = order[static_cast<size_t>(i)];
            const int rot = valWhole(r.rotation);
            const QString key = QStringLiteral("%1/%2/%3").arg(r.subdivision).arg(r.rotation).arg(r.apparatus);
            // Behind the furthest point reached: once subdivision 1, rotation 3 has passed, a row
            // of subdivision 1, rotation 2 is back.
            const bool back = r.subdivision < topSub || (r.subdivision == topSub && rot < topRot);
            if (key != currentKey) {
                if (!currentKey.isEmpty())
                    closed.insert(currentKey);
                // A list that reappears without results gets no mark; if it repeats an apparatus
                // for the gymnast, the second pass reports it as a plain duplicate.
                if ((back || closed.contains(key)) && r.results)
                    outOfPlace.insert(i);
                currentKey = key;
            } else if (outOfPlace.contains(i - 1) && r.results) {
                // Within one list the mark passes from row to row, so a row without results ends
                // it for the rest of that list.
                outOfPlace.insert(i);
            }
            // Rows that are back must not move the furthest point, or the rows after them would be
            // measured from the wrong place.
            if (!back) {
                // Rotation numbers start over in a new subdivision. Without this reset, a maximum
                // of 4 from subdivision 1 would make the first rotations of subdivision 2 look
                // like a step back.
                if (r.subdivision > topSub)
                    topRot = -1;
                topSub = r.subdivision;
                topRot = std::max(topRot, rot);
            }
        }
    }

    const RowTable gymnasts = RowTable::read(db, QStringLiteral("gim"),
                                             {"Dorsal", "cognoms", "Club", "Categoria", "Grup"});
    for (int g = 0; g < gymnasts.size(); ++g) {
        const QVariant dorsal = gymnasts.value(g, 0);
        const QString name = gymnasts.text(g, 1);
        if (isNullValue(dorsal) || dorsal.toString().isEmpty() || name.isEmpty())
            continue;
        const qint64 n = dorsal.toLongLong();
        const auto it = byNumber.constFind(n);
        if (it == byNumber.constEnd()) {
            report.missing << Texts::get(ptx::GymnastMissing) + QStringLiteral(" : ") + QString::number(n) + two
                                  + name.toUpper() + two + gymnasts.text(g, 2).toUpper() + two
                                  + gymnasts.text(g, 3).toUpper() + two + gymnasts.text(g, 4).toUpper();
            continue;
        }
        const std::vector<int>& mine = *it;
        // Twice in one rotation.
        if (mine.size() >= 2) {
            std::vector<int> byRotation = mine;
            // Brings equal rotations together, so comparing neighbours is enough. The subdivision
            // takes no part in the comparison.
            std::stable_sort(byRotation.begin(), byRotation.end(), [&](int a, int b) {
                return order[static_cast<size_t>(a)].rotation < order[static_cast<size_t>(b)].rotation;
            });
            int previous = 0;
            bool first = true;
            for (int i : byRotation) {
                const RotRow& r = order[static_cast<size_t>(i)];
                const int rot = valWhole(r.rotation);
                // The first flag stops a leading rotation that reads as 0 from matching the
                // initial value of previous. Three rows in one rotation give two lines, for the
                // second and the third.
                if (!first && rot == previous) {
                    QString line = Texts::get(ptx::DuplicatedInRotation).toUpper() + QStringLiteral(" Nº ") + r.rotation;
                    if (r.subdivision > 0)
                        line += QStringLiteral(" / ") + Texts::get(ptx::Subdivision).toUpper() + QStringLiteral(" Nº ")
                                + QString::number(r.subdivision);
                    report.twiceInRotation << line + QStringLiteral(" : ") + fields(r);
                } else {
                    previous = rot;
                }
                first = false;
            }
        }
        // Apparatus twice, results out of place, apparatus missing.
        std::vector<int> byApparatus = mine;
        std::stable_sort(byApparatus.begin(), byApparatus.end(), [&](int a, int b) {
            return order[static_cast<size_t>(a)].apparatus < order[static_cast<size_t>(b)].apparatus;
        });
        QSet<int> seen;
        std::map<int, int> firstOf;
        for (int i : byApparatus) {
            const RotRow& r = order[static_cast<size_t>(i)];
            if (outOfPlace.contains(i))
                report.duplicated << Texts::get(ptx::ResultsOutsideOrder) + QLatin1Char(' ') + listName(r.apparatus)
                                         + QStringLiteral(" : ") + fields(r);
            // Placed after the report of misplaced results, which therefore covers every code; the
            // duplicate test is limited to the apparatus and rest lists, 1 to 6.
            if (r.apparatus < 1 || r.apparatus > 6)
                continue;
            if (seen.contains(r.apparatus)) {
                // A misplaced row already has its line, so it is not listed a second time as a
                // repeat.
                if (!outOfPlace.contains(i))
                    report.duplicated << Texts::get(ptx::ApparatusDuplicated) + QLatin1Char(' ') + listName(r.apparatus)
                                             + QStringLiteral(" : ") + fields(r);
                continue;
            }
            seen.insert(r.apparatus);
            firstOf.emplace(r.apparatus, i);
        }
        // There is at least one index here, since byNumber holds only numbers met in Rot. This row
        // lends its name, club and category to the lines about apparatus the gymnast lacks.
        const RotRow& firstRow = order[static_cast<size_t>(byApparatus.front())];
        // Lists 5 and 6 are rests, so lacking them is not an error.
        for (int ap = 1; ap <= 4; ++ap) {
            if (seen.contains(ap))
                continue;
            if (Texts::language() == 3)
                report.incomplete << listName(ap) + QLatin1Char(' ') + Texts::get(ptx::ApparatusMissing)
                                         + QStringLiteral(" : ") + fields(firstRow);
            else
                report.incomplete << Texts::get(ptx::ApparatusMissing) + QLatin1Char(' ') + listName(ap)
                                         + QStringLiteral(" : ") + fields(firstRow);
        }
    }
    return report;
}

} // namespace kta
