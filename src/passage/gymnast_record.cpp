/*
 * Reads and stores the gymnasts of a competition and derives from the order of passage what is
 * needed to place one. Personal data lives in gim, while Rot repeats name, category, club and
 * institution on each performance, so a save updates both in one transaction. The shape of a
 * subdivision is worked out from its Rot rows, and a shape's values can be turned into the
 * sequence of its lists. Other look-ups refuse a name already taken, list the positions within a
 * list, find a federation's flag and fetch a gymnast from the master table.
 */
#include "passage/gymnast_record.h"

#include "common/database.h"
#include "common/paths.h"
#include "common/row_table.h"
#include "common/table_changes.h"
#include "common/texts.h"
#include "passage/passage_texts.h"

#include <QFileInfo>
#include <QSet>

namespace kta {

namespace {

// readGymnast and saveGymnast address these columns by index, 0 to 9, so a change of order here
// has to be made there too. Total is read but not set by a save.
const QStringList gimColumns = {"Dorsal", "cognoms", "Licencia", "Dataneix", "Categoria", "Club", "Institucio", "Fed",
                                "NoEquip", "Total"};

// Blank text is stored as NULL, so a field left empty and one holding only spaces end up the same.
QVariant textOrNull(const QString& s)
{
    const QString t = s.trimmed();
    return t.isEmpty() ? QVariant() : QVariant(t);
}

// "The gymnast <name> already in the competition."
QString nameInUse(const QString& name)
{
    return Texts::get(ptx::TheGymnast) + QLatin1Char(' ') + name + QLatin1Char(' ') + Texts::get(ptx::AlreadyIn);
}

// The rows of a subdivision's first rotation as it stands in the order (Num, Nom, Club, Aparell):
// the first run of rotation 1, not the performances with results kept after the order under its
// number.
std::vector<Row> firstRotationRows(Database& db, int subdivision)
{
    std::vector<Row> rows;
    for (Row& r : db.select(QStringLiteral("SELECT Num, Nom, Club, Aparell, Rotacio FROM Rot WHERE Subdivisio = ? "
                                           "ORDER BY OrdrePas"),
                            {subdivision})) {
        // Rows ahead of the first run are skipped, and the first other rotation after it ends the
        // reading: rotations 1, 1, 2, 1 give two rows.
        const bool first = r[4].toString().trimmed() == QLatin1String("1");
        if (!first && !rows.empty())
            break;
        if (first)
            rows.push_back(std::move(r));
    }
    return rows;
}

} // namespace

std::optional<StoredGymnast> readGymnast(Database& db, qint64 key)
{
    const RowTable rows = RowTable::read(db, QStringLiteral("gim"), gimColumns);
    const int r = rows.rowOfKey(key);
    if (r < 0)
        return std::nullopt;
    StoredGymnast g;
    g.key = key;
    // A NULL number becomes empty text; converting it directly would show 0, as if she had that
    // number.
    g.number = rows.isNull(r, 0) ? QString() : QString::number(rows.value(r, 0).toLongLong());
    g.fields.name = rows.text(r, 1);
    g.fields.licence = rows.isNull(r, 2) ? QString() : QString::number(rows.value(r, 2).toLongLong());
    g.fields.birth = rows.text(r, 3);
    g.fields.category = rows.text(r, 4);
    g.fields.club = rows.text(r, 5);
    g.fields.institution = rows.text(r, 6);
    g.fields.fed = rows.text(r, 7);
    g.fields.noEquip = rows.value(r, 8).toInt() != 0;
    g.total = rows.text(r, 9);
    return g;
}

// The name and licence checks run inside the same transaction as the write, and before a row is
// changed. On refusal or a database error ok is not set and the message and title say why.
GymnastSave saveGymnast(Database& db, qint64 key, const GymnastFields& f, int firstNumber)
{
    GymnastSave out;
    const QString name = f.name.trimmed();
    bool licenceNumber = false;
    const qint64 licence = f.licence.trimmed().toLongLong(&licenceNumber);
    try {
        Transaction tx(db);
        RowTable rows = RowTable::read(db, QStringLiteral("gim"), gimColumns);
        // Key 0 means a new gymnast. A key whose row is no longer found also gives -1, and she is
        // then appended as a new row.
        int r = key ? rows.rowOfKey(key) : -1;
        // Another gymnast of the competition with this name (letter case aside), or this licence.
        for (int i = 0; i < rows.size(); ++i) {
            if (i == r)
                continue;
            if (rows.text(i, 1).compare(name, Qt::CaseInsensitive) == 0) {
                out.message = nameInUse(name);
                out.titleText = ptx::NameControlTitle;
                return out;
            }
            if (licenceNumber && licence > 0 && !rows.isNull(i, 2) && rows.value(i, 2).toLongLong() == licence) {
                out.message = Texts::get(ptx::LicenceInUse);
                out.titleText = ptx::CodesControlTitle;
                return out;
            }
        }
        if (r < 0)
            r = rows.append();
        // Her performances in Rot carry her number: a row that had none has none there.
        const bool numbered = !rows.isNull(r, 0);
        if (!numbered) {
            // A new gymnast, or one stored without a number, takes the next free one.
            QSet<qint64> used;
            for (int i = 0; i < rows.size(); ++i)
                if (!rows.isNull(i, 0))
                    used.insert(rows.value(i, 0).toLongLong());
            // Numbers start at 10 or at firstNumber if higher, and gaps are filled: with
            // firstNumber 5 and 10, 11 and 13 in use, she gets 12.
            qint64 n = std::max(firstNumber, 10);
            while (used.contains(n))
                ++n;
            rows.set(r, 0, n);
        }
        const QString number = QString::number(rows.value(r, 0).toLongLong());
        // Read before the row is overwritten: these old values decide below which copies in Rot
        // need an update.
        const QString oldName = rows.text(r, 1), oldCategory = rows.text(r, 4), oldClub = rows.text(r, 5),
                      oldInstitution = rows.text(r, 6);
        rows.set(r, 1, name);
        // A licence that is not a positive whole number is stored as NULL, and the duplicate check
        // above ignores it as well.
        rows.set(r, 2, licenceNumber && licence > 0 ? QVariant(licence) : QVariant());
        rows.set(r, 3, textOrNull(f.birth));
        rows.set(r, 4, textOrNull(f.category));
        rows.set(r, 5, textOrNull(f.club));
        rows.set(r, 6, textOrNull(f.institution));
        rows.set(r, 7, textOrNull(f.fed));
        rows.set(r, 8, f.noEquip ? 1 : 0);
        rows.saveRow(db, r);
        if (numbered) {
            const QList<QPair<QString, QPair<QString, QString>>> copies = {
                {QStringLiteral("Nom"), {oldName, name}},
                {QStringLiteral("Categoria"), {oldCategory, f.category.trimmed()}},
                {QStringLiteral("Club"), {oldClub, f.club.trimmed()}},
                {QStringLiteral("Institucio"), {oldInstitution, f.institution.trimmed()}}};
            // Only fields that changed are written. A column name cannot be a bound parameter, so
            // it is quoted into the statement, while the values are bound.
            for (const auto& [field, values] : copies)
                if (values.first != values.second)
                    db.exec(QStringLiteral("UPDATE Rot SET %1 = ? WHERE Num = ?").arg(Database::quoted(field)),
                            {values.second, rows.value(r, 0)});
        }
        // ok is set after the commit, so a commit that throws is reported as a failed save.
        tx.commit();
        out.ok = true;
        out.key = rows.key(r);
        out.number = number;
    } catch (const DbError& e) {
        out.message = e.message();
        out.titleText = ptx::NameControlTitle;
        return out;
    }
    // Announced after the commit, so whoever reads the tables again finds the stored data; a
    // failed save has returned before this point.
    TableChanges::notify(db, QStringLiteral("gim"));
    TableChanges::notify(db, QStringLiteral("Rot"));
    return out;
}

// An empty result means the name may stay. An empty name, or the accepted one in another letter
// case, passes without reading the table; her own row is skipped so that she does not clash with
// herself.
std::optional<QString> refusedName(Database& db, qint64 key, const QString& typed, const QString& accepted)
{
    const QString name = typed.trimmed();
    if (name.isEmpty() || name.compare(accepted.trimmed(), Qt::CaseInsensitive) == 0)
        return std::nullopt;
    const RowTable rows = RowTable::read(db, QStringLiteral("gim"), {QStringLiteral("cognoms")});
    const int hers = key ? rows.rowOfKey(key) : -1;
    for (int i = 0; i < rows.size(); ++i)
        if (i != hers && rows.text(i, 0).trimmed().compare(name, Qt::CaseInsensitive) == 0)
            return nameInUse(name);
    return std::nullopt;
}

// Gives nothing when the subdivision has no rows in Rot. Code 2 missing from all its rotations
// means no bars; codes 5 and 6 each count as one rest.
std::optional<SubdivisionShape> storedShape(Database& db, int subdivision)
{
    QSet<int> codes;
    for (const Row& r : db.select(QStringLiteral("SELECT DISTINCT Aparell FROM Rot WHERE Subdivisio = ?"), {subdivision}))
        codes.insert(r[0].toInt());
    if (codes.isEmpty())
        return std::nullopt;
    SubdivisionShape s;
    s.noBars = !codes.contains(2);
    s.rests = (codes.contains(5) ? 1 : 0) + (codes.contains(6) ? 1 : 0);
    if (s.rests == 0) {
        s.interleaved = false;
        return s;
    }
    // The lists of the first rotation, read from its last row up.
    const std::vector<Row> first = firstRotationRows(db, subdivision);
    int blocks = 0, previous = -1;
    bool apparatusSeen = false;
    // Going up from the last row, a rest met after an apparatus stands before that apparatus in
    // the order, so the rests are interleaved. Lists 1, 2, 5, 3, 4 are read as 4, 3, 5 and decided
    // there; in 1, 2, 3, 4, 5 the rest comes first and decides nothing.
    for (auto r = first.rbegin(); r != first.rend(); ++r) {
        const int code = (*r)[3].toInt();
        if (code != previous)
            ++blocks;
        previous = code;
        if (code >= 5 && apparatusSeen) {
            s.interleaved = true;
            return s;
        }
        if (code < 5)
            apparatusSeen = true;
    }
    // Rests at the end are concluded only from a full first rotation: one rest needs five blocks,
    // two need six. Otherwise interleaved keeps the value SubdivisionShape starts with.
    if (blocks == s.rests + 4)
        s.interleaved = false;
    return s;
}

// Two rests with bars give 1, 2, 5, 3, 4, 6 when interleaved and 1, 2, 3, 4, 5, 6 when not: only
// code 5 moves, 6 stays last. The same order is built into GymnastPlacement::listRank, so the two
// must agree.
QList<int> listSequence(bool noBars, int rests, bool interleaved)
{
    QList<int> lists = {1};
    if (!noBars)
        lists << 2;
    if (interleaved && rests > 0)
        lists << 5;
    lists << 3 << 4;
    if (!interleaved && rests > 0)
        lists << 5;
    if (rests > 1)
        lists << 6;
    return lists;
}

Positions positionsOf(Database& db, int subdivision, int list, const QString& her)
{
    Positions p;
    int index = 0;
    bool found = false;
    for (const Row& r : firstRotationRows(db, subdivision)) {
        if (r[3].toInt() != list)
            continue;
        const QString number = r[0].isNull() ? QString() : QString::number(r[0].toLongLong());
        if (!her.isEmpty() && number == her) {
            // She is left out of the entries, so index counts those ahead of her. If she is third
            // of four, selected is 2, the entry she passes before; if she is last, it equals the
            // number of entries.
            p.selected = index;
            found = true;
            continue;
        }
        p.entries.push_back({number, r[1].toString(), r[2].toString()});
        ++index;
    }
    if (!found)
        p.selected = 0;
    return p;
}

QString flagPath(const QString& federation)
{
    const QString fed = federation.trimmed();
    if (fed.isEmpty())
        return {};
    const QString base = Paths::parentFolder() + QStringLiteral("/Flags");
    // The Flags folder wins over its Country subfolder. A folder for which resolveInside gives no
    // path is passed over, and empty text is returned when neither has the file.
    for (const QString& folder : {base, base + QStringLiteral("/Country")}) {
        const std::optional<QString> file = Paths::resolveInside(folder, fed + QStringLiteral(".bmp"));
        if (file && QFileInfo::exists(*file))
            return *file;
    }
    return {};
}

// Finds only rows with fem set, and uses the first if several share the licence. The institution
// is filled from the club column, as the query reads none of its own.
std::optional<GymnastFields> masterGymnast(Database& general, qint64 licence)
{
    const std::vector<Row> rows = general.select(QStringLiteral(
        "SELECT gimnasta, Categoria, Dataneix, Club, Fed FROM gimnasta WHERE Licencia = ? AND fem <> 0"), {licence});
    if (rows.empty())
        return std::nullopt;
    const Row& r = rows.front();
    GymnastFields f;
    f.licence = QString::number(licence);
    f.name = r[0].toString();
    f.category = r[1].toString();
    f.birth = r[2].toString();
    f.club = r[3].toString();
    f.institution = r[3].toString();
    f.fed = r[4].toString();
    return f;
}

} // namespace kta
