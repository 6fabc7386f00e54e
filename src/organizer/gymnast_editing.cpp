/*
 * Keeps a gymnast's rows in gim, Rot and Baixes in step, and carries corrections over to the
 * master table Gimnasta. gim and Rot are tied only by number (Dorsal and Num), so a function that
 * changes or removes a Dorsal also moves or deletes the Rot rows. Statements address gim rows by
 * the stored key, and checks such as numberTaken run before the writes they guard. moveRotRows,
 * followNewNumber and copyIdentityToPassage open no transaction of their own, so a caller
 * combining them with other writes must hold one.
 */
#include "organizer/gymnast_editing.h"

#include "common/database.h"
#include "common/dates.h"
#include "common/row_table.h"
#include "common/row_table_model.h"
#include "common/score.h"
#include "organizer/gymnast_list.h"

#include <QDate>

namespace kta {

namespace {

// The identity fields of Rot that follow the gymnast, from a fixed list.
const QStringList PassageFields{QStringLiteral("Nom"), QStringLiteral("Categoria"), QStringLiteral("Club"),
                                QStringLiteral("Grup")};

// An empty text is bound as Null, so that clearing a field in gim leaves no '' behind in Rot.
QVariant textOrNull(const QString& v) { return v.isEmpty() ? QVariant() : QVariant(v); }

// A statement with the key of a stored row in place of every "%K".
QString keyed(const char* sql) { return QString::fromUtf8(sql).replace(QStringLiteral("%K"), Database::rowKey()); }

// Moves Rot rows by a map of old number -> new number, each row addressed by its key as read
// before any is written, so that new numbers never meet old ones halfway.
int moveRotRows(Database& db, const QHash<qint64, int>& map)
{
    // With nothing to move, Rot is not even read.
    if (map.isEmpty())
        return 0;
    int written = 0;
    // The whole of Rot is read first because maps can swap numbers. With {10 -> 11, 11 -> 10},
    // updating by Num would turn 10 into 11 and then turn those same rows back into 10; by row key
    // each row is written once.
    const auto rows = db.select(keyed("SELECT %K, \"Num\" FROM Rot WHERE \"Num\" IS NOT NULL"));
    Statement st = db.prepare(keyed("UPDATE Rot SET \"Num\" = ? WHERE %K = ?"));
    for (const Row& r : rows) {
        // A Rot row whose number is not in the map keeps that number.
        const auto it = map.constFind(r[1].toLongLong());
        if (it == map.constEnd())
            continue;
        st.reset();
        st.bind(*it).bind(r[0]);
        st.exec();
        ++written;
    }
    return written;
}

// Null and empty text count as the same value here, so a gymnast without a team in one table still
// matches her copy in the other.
bool sameField(const QVariant& stored, const QVariant& other)
{
    const QString a = stored.isNull() ? QString() : stored.toString();
    const QString b = other.isNull() ? QString() : other.toString();
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

QHash<qint64, int> renumberGymnasts(Database& db, const QString& orderBy)
{
    Transaction tx(db);
    // Read before the numbers are cleared below: the old Dorsal is needed for the map, and orderBy
    // may itself sort by Dorsal. orderBy is spliced in before a comma, so it must hold at least
    // one term; orderSql ensures that by falling back to the name. The stored order settles ties.
    const auto listed = db.select(keyed("SELECT %K, \"Dorsal\", \"cognoms\" FROM gim WHERE \"cognoms\" IS NOT NULL "
                                                 "AND \"cognoms\" <> '' ORDER BY ") +
                                  orderBy + QStringLiteral(", ") + Database::storedOrder());
    QHash<qint64, int> map;
    QList<std::pair<QString, int>> unnumbered; // name -> new number, for Rot rows without a number
    // Clearing everything first keeps a new number from standing beside an equal old one. It is
    // also what takes the number from rows without a name, as they are missing from the list read
    // above.
    db.exec(QStringLiteral("UPDATE gim SET \"Dorsal\" = NULL"));
    Statement st = db.prepare(keyed("UPDATE gim SET \"Dorsal\" = ? WHERE %K = ?"));
    // Raised before use, so the first gymnast gets 10, the second 11.
    int n = 9;
    for (const Row& r : listed) {
        ++n;
        st.reset();
        st.bind(n).bind(r[0]);
        st.exec();
        // With an old number her Rot rows can be found by it; without one, only her name is left
        // to find them.
        if (!r[1].isNull())
            map.insert(r[1].toLongLong(), n);
        else
            unnumbered.append({r[2].toString(), n});
    }
    // This must come before the loop by name. moveRotRows takes each Num it finds for an old
    // number: if a gymnast without a number got 12 first, her rows would be moved again whenever
    // another gymnast's old number was 12.
    moveRotRows(db, map);
    for (const auto& [name, number] : unnumbered)
        db.exec(QStringLiteral("UPDATE Rot SET \"Num\" = ? WHERE \"Num\" IS NULL AND \"Nom\" = ? COLLATE UNOCASE"), {number, name});
    tx.commit();
    // Gymnasts who had no number before are not in the map.
    return map;
}

EditOutcome changeNumber(Database& db, qint64 key, int newNumber)
{
    const auto row = db.select(keyed("SELECT \"Dorsal\", \"cognoms\" FROM gim WHERE %K = ?"), {key});
    if (row.empty())
        return EditOutcome::NotFound;
    // Her own present number is accepted without a write.
    if (!row[0][0].isNull() && row[0][0].toLongLong() == newNumber)
        return EditOutcome::Done;
    if (numberTaken(db, newNumber, key))
        return EditOutcome::Duplicate;
    // Opened only after the checks, so the early returns above have nothing to undo.
    Transaction tx(db);
    db.exec(keyed("UPDATE gim SET \"Dorsal\" = ? WHERE %K = ?"), {newNumber, key});
    // Works on the old number read before the update; gim no longer has it at this point.
    followNewNumber(db, row[0][0], row[0][1].toString(), newNumber);
    tx.commit();
    return EditOutcome::Done;
}

int followNewNumber(Database& db, const QVariant& oldNumber, const QString& name, int newNumber)
{
    // Null and empty text both mean that she had no number; only then does the search fall back to
    // her name, limited to rows still without a number.
    if (!isNullValue(oldNumber) && !oldNumber.toString().isEmpty())
        return moveRotRows(db, {{oldNumber.toLongLong(), newNumber}});
    return db.exec(QStringLiteral("UPDATE Rot SET \"Num\" = ? WHERE \"Num\" IS NULL AND \"Nom\" = ? COLLATE UNOCASE"), {newNumber, name});
}

int RecalcularOrdredePas(Database& db)
{
    Transaction tx(db);
    // The key as second term gives rows with equal places a fixed order.
    const auto rows = db.select(keyed("SELECT %K, \"OrdrePas\" FROM Rot ORDER BY \"OrdrePas\", %K"));
    Statement st = db.prepare(keyed("UPDATE Rot SET \"OrdrePas\" = ? WHERE %K = ?"));
    int k = 1, written = 0;
    for (const Row& r : rows) {
        // Places 1, 2, 2, 5 become 1, 2, 3, 4: the first two rows already fit and are skipped, the
        // last two are written. A Null place is written whatever k is.
        if (r[1].isNull() || r[1].toLongLong() != k) {
            st.reset();
            st.bind(k).bind(r[0]);
            st.exec();
            ++written;
        }
        // Counts rows left alone as well, since k is the place in the sequence and not the number
        // of writes.
        ++k;
    }
    tx.commit();
    return written;
}

int copyIdentityToPassage(Database& db, int number, const QString& field, const QString& value)
{
    // The column name put into the SQL comes from the fixed list, not from the argument. The
    // search respects case, so "nom" is not found and writes nothing.
    const qsizetype at = PassageFields.indexOf(field);
    if (at < 0)
        return 0;
    return db.exec(QStringLiteral("UPDATE Rot SET ") + Database::quoted(PassageFields.at(at)) +
                       QStringLiteral(" = ? WHERE \"Num\" = ?"),
                   {textOrNull(value), number});
}

bool nameTaken(Database& db, const QString& name, qint64 key)
{
    // scalar gives an invalid value when no row answers, so isValid means that another row was
    // found. The key leaves out the gymnast being edited; putBackGymnasts passes -1 because she
    // has no gim row yet.
    return db.scalar(keyed("SELECT 1 FROM gim WHERE \"cognoms\" = ? COLLATE UNOCASE AND %K <> ? LIMIT 1"),
                     {name, key})
        .isValid();
}

bool numberTaken(Database& db, int number, qint64 key)
{
    // A Null Dorsal equals no number in SQL, so gymnasts without a number cause no clash.
    return db.scalar(keyed("SELECT 1 FROM gim WHERE \"Dorsal\" = ? AND %K <> ? LIMIT 1"), {number, key})
        .isValid();
}

bool licenceTaken(Database& db, qint64 licence, qint64 key)
{
    // Licence 0 gets no exemption here, unlike in lookUpLicence: a stored 0 in another row counts
    // as taken.
    return db.scalar(keyed("SELECT 1 FROM gim WHERE \"Licencia\" = ? AND %K <> ? LIMIT 1"), {licence, key}).isValid();
}

bool deleteGymnasts(Database& db, const QList<qint64>& keys)
{
    bool passage = false;
    Transaction tx(db);
    for (qint64 id : keys) {
        // Her number has to be read before her gim row goes, as it is the only link to her Rot
        // rows.
        const QVariant number = db.scalar(keyed("SELECT \"Dorsal\" FROM gim WHERE %K = ?"), {id});
        // The delete stands on the left of the "or" on purpose: on the right it would be skipped
        // once passage is true, leaving the later gymnasts' Rot rows in place. Without a number no
        // Rot row is touched.
        if (number.isValid() && !number.isNull())
            passage = db.exec(QStringLiteral("DELETE FROM Rot WHERE \"Num\" = ?"), {number}) > 0 || passage;
        db.exec(keyed("DELETE FROM gim WHERE %K = ?"), {id});
    }
    tx.commit();
    return passage;
}

WithdrawOutcome withdrawGymnasts(Database& db, const QList<qint64>& keys)
{
    WithdrawOutcome out;
    for (qint64 id : keys) {
        const auto rows = db.select(keyed("SELECT \"cognoms\", \"Categoria\", \"Dataneix\", \"Club\", \"Grup\", \"Dorsal\", "
                                                   "\"Licencia\", \"Fed\", \"NoEquip\", \"Institucio\", \"Total\" FROM gim "
                                                   "WHERE %K = ?"),
                                    {id});
        // A key that no longer exists is passed over and appears in neither result list.
        if (rows.empty())
            continue;
        const Row& g = rows.front();
        // Only emptiness is tested, so a total of "0" also keeps her in the list.
        if (!g[10].toString().isEmpty()) {
            out.refused << id;
            continue;
        }
        // Lives for one turn of the loop, so a failure undoes this gymnast only and leaves the
        // earlier ones withdrawn.
        Transaction tx(db);
        bool there = false;
        // A licence identifies her alone. Null and 0 mean no licence, and then name, category,
        // birth date and team must all agree, because names can repeat.
        if (!g[6].isNull() && g[6].toLongLong() != 0) {
            there = db.scalar(QStringLiteral("SELECT 1 FROM Baixes WHERE \"licencia\" = ? LIMIT 1"), {g[6]}).isValid();
        } else {
            for (const Row& b : db.select(QStringLiteral("SELECT \"categoria\", \"dataneix\", \"club\" FROM Baixes "
                                                         "WHERE \"cognoms\" = ? COLLATE UNOCASE"),
                                          {g[0]}))
                if (sameField(b[0], g[1]) && sameField(b[1], g[2]) && sameField(b[2], g[3]))
                    there = true;
        }
        // An existing Baixes row is left as it is, not refreshed from gim. In a new one a Null
        // NoEquip becomes 0.
        if (!there)
            db.exec(QStringLiteral("INSERT INTO Baixes (\"cognoms\", \"categoria\", \"dataneix\", \"club\", \"grup\", \"dorsal\", "
                                   "\"licencia\", \"Fed\", \"NoEquip\", \"Institucio\") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                    {g[0], g[1], g[2], g[3], g[4], g[5], g[6], g[7], g[8].isNull() ? QVariant(0) : g[8], g[9]});
        // As in deleteGymnasts, the delete comes first so that it runs even when passageChanged is
        // already true.
        if (!g[5].isNull())
            out.passageChanged = db.exec(QStringLiteral("DELETE FROM Rot WHERE \"Num\" = ?"), {g[5]}) > 0 || out.passageChanged;
        db.exec(keyed("DELETE FROM gim WHERE %K = ?"), {id});
        tx.commit();
        out.withdrawn << id;
    }
    return out;
}

PutBackOutcome putBackGymnasts(Database& db, const QList<qint64>& baixesRowids)
{
    PutBackOutcome out;
    for (qint64 id : baixesRowids) {
        const auto rows = db.select(keyed("SELECT \"cognoms\", \"categoria\", \"dataneix\", \"club\", \"grup\", \"dorsal\", "
                                                   "\"licencia\", \"Fed\", \"NoEquip\", \"Institucio\" FROM Baixes WHERE %K = ?"),
                                    {id});
        // A row without a name is skipped and stays in Baixes: put back, it would not count as a
        // listed gymnast.
        if (rows.empty() || rows.front()[0].toString().isEmpty())
            continue;
        const Row& b = rows.front();
        Transaction tx(db);
        bool present = false;
        // The same identity rule as in withdrawGymnasts, read the other way: licence when there is
        // one, otherwise name with the three fields.
        if (!b[6].isNull() && b[6].toLongLong() != 0) {
            present = db.scalar(QStringLiteral("SELECT 1 FROM gim WHERE \"Licencia\" = ? LIMIT 1"), {b[6]}).isValid();
        } else {
            for (const Row& g : db.select(QStringLiteral("SELECT \"Categoria\", \"Dataneix\", \"Club\" FROM gim "
                                                         "WHERE \"cognoms\" = ? COLLATE UNOCASE"),
                                          {b[0]}))
                if (sameField(g[0], b[1]) && sameField(g[1], b[2]) && sameField(g[2], b[3]))
                    present = true;
        }
        // Reached only when she was not recognised as present, so an equal name here belongs to
        // somebody else.
        if (!present && nameTaken(db, b[0].toString(), -1)) {
            out.refused << b[0].toString();
            continue; // the transaction is rolled back: nothing was written
        }
        if (!present) {
            QVariant number = b[5];
            // The former number may have been given away since. Then the highest plus one is used,
            // 58 after 57, or 10 when no gymnast has a number, the same start as in
            // renumberGymnasts.
            if (number.isNull() || db.scalar(QStringLiteral("SELECT 1 FROM gim WHERE \"Dorsal\" = ? LIMIT 1"), {number}).isValid()) {
                const QVariant highest = db.scalar(QStringLiteral("SELECT MAX(\"Dorsal\") FROM gim"));
                number = highest.isNull() ? 10 : highest.toLongLong() + 1;
            }
            Statement insert = db.prepare(QStringLiteral("INSERT INTO gim (\"cognoms\", \"Dorsal\", \"Categoria\", \"Dataneix\", "
                                                         "\"Club\", \"Grup\", \"Licencia\", \"Fed\", \"NoEquip\", \"Institucio\") "
                                                         "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
            // gim takes the number second, so the values do not run in the order they were read:
            // b[5] is replaced by number and moves forward.
            insert.bindAll({b[0], number, b[1], b[2], b[3], b[4], b[6], b[7], b[8].isNull() ? QVariant(0) : b[8], b[9]});
            insert.exec();
            out.added << insert.lastInsertId().toLongLong();
        } else {
            out.present << id;
        }
        // Runs for a gymnast already present too: her Baixes row is then only a leftover.
        db.exec(keyed("DELETE FROM Baixes WHERE %K = ?"), {id});
        tx.commit();
    }
    return out;
}

CellScore normaliseCellScore(const QString& typed)
{
    CellScore c;
    const QString v = typed.trimmed();
    const ReadNumber n = ReadNumber::read(v);
    // Tested first, so that cut() below works only on numbers in range. The value stays empty,
    // which empties the cell.
    if (n.isNumber() && (!n.inRange() || n.compare(99999) > 0)) {
        c.dropped = true;
        return c;
    }
    // Refused even where a number could be read from it: ".5" and ",5" both end here.
    if (v.startsWith(QLatin1Char('.')) || v.startsWith(QLatin1Char(','))) {
        c.wrongFormat = true;
        return c;
    }
    // Text that is no number, such as "abc", also becomes "0", and so does a number with nothing
    // left after the cut, such as 0.0004.
    if (!n.isNumber() || n.isZero() || n.cut() == 0) {
        c.value = v.isEmpty() ? QString() : QStringLiteral("0");
        return c;
    }
    // Negative results are raised to zero: -3 gives "0".
    if (n.isNegative()) {
        c.value = QStringLiteral("0");
        return c;
    }
    c.value = formatResult(n.cut());
    return c;
}

LicenceLookup lookUpLicence(Database& general, Database& competition, qint64 licence, qint64 rowLicence,
                            MasterGymnast* found)
{
    // A code of 0 (or below) is no licence: a master gymnast without one is not the one sought.
    if (licence <= 0)
        return LicenceLookup::NotInMasterLists;
    const auto rows = general.select(QStringLiteral("SELECT \"Gimnasta\", \"categoria\", \"Dataneix\", \"club\", \"fed\", "
                                                    "\"licencia\" FROM Gimnasta WHERE \"licencia\" = ? AND \"fem\" <> 0"),
                                     {licence});
    if (rows.empty())
        return LicenceLookup::NotInMasterLists;
    // Must precede the search in the competition, which would find the row's own stored licence
    // and answer AlreadyHere.
    if (rowLicence != 0 && rowLicence == licence)
        return LicenceLookup::SameLicence;
    if (competition.scalar(QStringLiteral("SELECT 1 FROM gim WHERE \"Licencia\" = ? LIMIT 1"), {licence}).isValid())
        return LicenceLookup::AlreadyHere;
    // May be null when only the verdict matters. It is filled for Found alone; the other outcomes
    // leave it untouched.
    if (found) {
        const Row& r = rows.front();
        found->name = r[0].toString();
        found->category = r[1].toString();
        found->birthDate = listDateOfMaster(r[2].toString());
        found->club = r[3].toString();
        found->fed = r[4].toString();
        found->licence = r[5].toLongLong();
    }
    return LicenceLookup::Found;
}

void giveUpLookedUpRow(RowTableModel& model, int row)
{
    if (row < 0 || row >= model.rowCount())
        return;
    // Only a stored row has values of its own to return to; a new one is handled cell by cell
    // below.
    if (!model.isNewRow(row)) {
        model.revertRow(row);
        return;
    }
    // Emptied in place: taken away, the row would leave the cursor on the gymnast above it.
    for (int c = 0; c < model.columnCount(); ++c)
        if (model.isDirty(row, c))
            model.setValue(row, c, model.originalValue(row, c));
}

// The master lists keep dates as "yyyy-MM-dd", the competition's list as "dd/MM/yyyy".
QString listDateOfMaster(const QString& stored) { return dayFirstDate(stored); }

QString masterField(int listColumn)
{
    // Fixed names only, so the result can be placed in SQL. The empty answer is how masterDiffers
    // and writeMasterField recognise a column that has no counterpart in the master lists.
    switch (listColumn) {
    case ColCategory:
        return QStringLiteral("categoria");
    case ColBirth:
        return QStringLiteral("Dataneix");
    case ColClub:
        return QStringLiteral("club");
    default:
        return {};
    }
}

std::optional<bool> masterDiffers(Database& general, qint64 licence, int listColumn, const QString& value)
{
    const QString field = masterField(listColumn);
    if (field.isEmpty())
        return std::nullopt;
    const auto rows = general.select(QStringLiteral("SELECT ") + Database::quoted(field) +
                                         QStringLiteral(" FROM Gimnasta WHERE \"licencia\" = ? AND \"fem\" <> 0 LIMIT 1"),
                                     {licence});
    if (rows.empty())
        return std::nullopt;
    const QVariant stored = rows.front()[0];
    // Counts as different even when the value compared is empty.
    if (stored.isNull())
        return true;
    // The two lists write dates differently, so "2010-03-05" and "05/03/2010" must be compared as
    // dates to be equal. If either cannot be read, the plain text comparison below decides.
    if (listColumn == ColBirth) {
        const std::optional<QDate> a = storedDate(stored.toString());
        const std::optional<QDate> b = dateFromText(value);
        if (a && b)
            return *a != *b;
    }
    // Exact, including case: a team that differs only in capitals counts as different.
    return stored.toString() != value;
}

void writeMasterField(Database& general, qint64 licence, int listColumn, const QString& value)
{
    const QString field = masterField(listColumn);
    if (field.isEmpty())
        return;
    QString stored = value;
    // A readable date goes back to the master form, "05/03/2010" as "2010-03-05"; an unreadable
    // one is stored as typed.
    if (listColumn == ColBirth)
        if (const std::optional<QDate> d = dateFromText(value))
            stored = d->toString(QStringLiteral("yyyy-MM-dd"));
    general.exec(QStringLiteral("UPDATE Gimnasta SET ") + Database::quoted(field) +
                     QStringLiteral(" = ? WHERE \"licencia\" = ? AND \"fem\" <> 0"),
                 {stored, licence});
}

} // namespace kta
