/*
 * Fills the worksheets of an export from the open database, one SheetModel per function. The
 * functions set up columns, write the title block, run ordered queries through rowsOf and walk the
 * rows, opening a new block or heading where the grouping value changes, so the sort has to keep
 * the rows of a group together. ClasIndividual and ClasAparells pass their rows through a
 * RankColumn, restarted at each block, while ClasEquips sets ranks on team rows of its own. Column
 * numbers count the full layout, because columns that are not wanted are deleted only at the end.
 * A failed read is logged and leaves its part of the sheet empty.
 */
#include "export/sheets.h"

#include "common/database.h"
#include "common/failure_guard.h"
#include "common/score.h"
#include "common/texts.h"
#include "export/export_texts.h"

#include <QStringList>
#include <vector>

namespace kta {

using namespace exportText;

// Works on the length and first character alone, without parsing a number. "104.000" also has
// seven characters but starts with a digit, so it passes unchanged, and so does "1100.000".
QString TreuZeros(const QString& text)
{
    QString t = text;
    // The blank has to go first: only then does " 05.300" become the six characters "05.300" that
    // the zero test below looks for.
    if (t.size() == 7 && t.at(0) == QLatin1Char(' '))
        t = t.mid(1);
    const bool digitFirst = !t.isEmpty() && t.at(0) >= QLatin1Char('0') && t.at(0) <= QLatin1Char('9');
    // The length test protects "0.000", whose zero is the only integer digit: with five characters
    // it stays whole. A text that does not start with a digit loses its first character and keeps
    // at most five of the rest, so " 0" gives "0"; an empty text stays empty.
    if ((t.size() == 6 && t.at(0) == QLatin1Char('0')) || !digitFirst)
        t = t.mid(1, 5);
    return t;
}

QString ordinalCaps(int n, int language)
{
    if (n <= 0)
        return {};
    // The nine ordinals are looked up by offset, 3 reading FirstOrdinal + 2, so their text numbers
    // must stay consecutive and in order.
    if (n <= 9)
        return Texts::get(FirstOrdinal + n - 1, language).toUpper();
    if (language != 3)
        return QString::number(n) + QChar(0x00AA);
    const int lastTwo = n % 100, last = n % 10;
    const char* mark = "TH";
    // Numbers ending in 11, 12 or 13 keep TH whatever their last digit: 21 gives "21ST" and 102
    // gives "102ND", but 11 and 111 give "11TH" and "111TH".
    if (lastTwo < 11 || lastTwo > 13)
        mark = last == 1 ? "ST" : last == 2 ? "ND" : last == 3 ? "RD" : "TH";
    return QString::number(n) + QString::fromLatin1(mark);
}

// Compares the row only with what the last shown position left in score_ and stored_, so rows must
// arrive sorted and n must count them from 1 within the block. The position is n itself, not a
// count of distinct scores: 50, 50, 49 give 1, none, 3.
std::optional<int> RankColumn::next(int n, const QString& score, const QString& storedRank, const QString& points)
{
    // In points order score_ holds points instead of a score, and neither the stored rank nor the
    // tie-break setting has a say.
    if (pointsOrder_) {
        if (score_ && *score_ == points)
            return std::nullopt;
        score_ = points;
        return n;
    }
    if (!score_ || *score_ != score) {
        score_ = score;
        stored_ = storedRank;
        return n;
    }
    // With tie-breaks on, equal scores can still be parted by their stored ranks: "1", "2", "2" on
    // one score give 1, 2, none. A blank stored rank parts nothing and counts as a tie. stored_ is
    // renewed with each position shown, so that the next row is compared with this one.
    if (tieBreak_) {
        if (storedRank.trimmed().isEmpty() || storedRank == stored_)
            return std::nullopt;
        stored_ = storedRank;
        return n;
    }
    return std::nullopt;
}

namespace {

QString T(int number, const SheetOptions& o) { return Texts::get(number, o.language); }
QString caps(int number, const SheetOptions& o) { return T(number, o).toUpper(); }

QString dateFormat(const SheetOptions& o)
{
    return o.language == 3 ? QStringLiteral("mm/dd/yyyy") : QStringLiteral("dd/mm/yyyy");
}

// Rows of a statement; a statement that fails gives none (the sheet then stays as it is).
std::vector<Row> rowsOf(Database& db, const QString& sql, const QVariantList& values = {})
{
    try {
        return db.select(sql, values);
    } catch (const DbError&) {
        reportFailure(QStringLiteral("Exportar"), FailureReport::LogOnly);
        // Callers get the same empty result for a failed statement as for a query without rows, so
        // headings written inside their loops are left out in both cases.
        return {};
    }
}

QString textOf(const Row& r, const char* field) { return r.value(QLatin1String(field)).toString(); }

// Titol, Lloc and Data in rows 1 to 3 of a column (Titol alone when titleOnly).
void titleBlock(SheetModel& s, Database& db, int column, const SheetOptions& o, bool titleOnly = false)
{
    std::optional<Row> dades;
    try {
        dades = db.firstRow(QStringLiteral("Dades"));
    } catch (const DbError&) {
        reportFailure(QStringLiteral("Exportar"), FailureReport::LogOnly);
        return;
    }
    // The titles are optional: after a failed read or with no row in Dades the caller still goes
    // on to write its records.
    if (!dades)
        return;
    s.setValue(1, column, dades->value(QStringLiteral("Titol")));
    if (titleOnly)
        return;
    s.setValue(2, column, dades->value(QStringLiteral("Lloc")));
    const QVariant data = dades->value(QStringLiteral("Data"));
    if (!data.isNull())
        s.setDateText(3, column, data.toString(), dateFormat(o));
}

void headers(SheetModel& s, int row, std::initializer_list<std::pair<int, int>> columnTexts, const SheetOptions& o)
{
    for (const auto& [column, number] : columnTexts)
        s.setText(row, column, T(number, o));
}

void freeFields(SheetModel& s, int row, int firstColumn, const Row& r)
{
    int column = firstColumn;
    // The column advances for empty fields too, so each free field keeps its own column from row
    // to row.
    for (const char* f : {"free1", "free2", "free3"}) {
        s.setValue(row, column, r.value(QLatin1String(f)));
        ++column;
    }
}

// Decides where the rankings start a new team or category. The ORDER BY must bring together the
// rows this treats as equal, or the same category would open a second block further down.
bool sameText(const QString& a, const QString& b) { return compareWithoutCase(a, b) == 0; }

// Appended directly after a field name in ORDER BY, GROUP BY and comparisons, hence the leading
// blank.
const QString kUno = QStringLiteral(" COLLATE UNOCASE");
// The stored order, last key of every ORDER BY.
const QString kStored = QStringLiteral(", ") + Database::storedOrder();

// A score field in an order, best first, by its value: a query's sums are written with as
// many integer digits as they need ("104.000" beside "78.000", "1100.000"), so their texts
// do not sort as their values.
QString byValueDescending(const QString& field) { return Database::storedNumber(field) + QStringLiteral(" DESC, "); }

// --- Gymnasts and withdrawals ------------------------------------------------------------

SheetModel personList(Database& db, const SheetOptions& o, const QString& name, const QString& table, bool withFree)
{
    SheetModel s(name);
    s.setColumn(1, 7, Align::Right);
    s.setColumn(2, 10, Align::Right);
    s.setColumn(3, 30);
    s.setColumn(4, 30);
    s.setColumn(5, 15);
    s.setColumn(6, 15, Align::Centre, dateFormat(o));
    titleBlock(s, db, 3, o);
    // A table name cannot be a bound parameter in SQL, so it is quoted into the text.
    const auto rows = rowsOf(db, QStringLiteral("SELECT * FROM ") + Database::quoted(table) +
                                     QStringLiteral(" ORDER BY Club") + kUno + QStringLiteral(", Categoria") + kUno +
                                     QStringLiteral(", cognoms") + kUno + kStored);
    // row is the last row used. The headings wait for the first record, which then goes to row 6,
    // so an empty table leaves a sheet with its title block alone.
    int row = 5;
    o.progress.begin(rows.size());
    for (const Row& r : rows) {
        o.progress.advance();
        if (row == 5)
            headers(s, 5, {{1, BibNumber}, {2, Code}, {3, GymnastName}, {4, Team}, {5, Category}, {6, BirthDate}}, o);
        ++row;
        s.setValue(row, 1, r.value(QStringLiteral("Dorsal")));
        s.setValue(row, 2, r.value(QStringLiteral("Licencia")));
        s.setValue(row, 3, r.value(QStringLiteral("cognoms")));
        s.setValue(row, 4, r.value(QStringLiteral("Club")));
        s.setValue(row, 5, r.value(QStringLiteral("Categoria")));
        const QVariant born = r.value(QStringLiteral("Dataneix"));
        if (!born.isNull())
            s.setDateText(row, 6, born.toString());
        if (withFree)
            freeFields(s, row, 8, r);
    }
    return s;
}

} // namespace

SheetModel LlistatGimnastes(Database& db, const SheetOptions& o)
{
    return personList(db, o, caps(Gymnasts, o), QStringLiteral("gim"), true);
}

SheetModel LlistatBaixes(Database& db, const SheetOptions& o)
{
    // The text carries an access key mark, which is taken out before the name is put in capitals.
    return personList(db, o, Texts::withoutAccessKey(T(Withdrawals, o)).toUpper(), QStringLiteral("Baixes"), false);
}

// Uses the same row scheme as personList: headings in row 5 once there is a record, then the
// coaches from row 6, sorted by team and by name within it.
SheetModel LlistatEntrenadors(Database& db, const SheetOptions& o)
{
    SheetModel s(caps(Coaches, o));
    s.setColumn(1, 10, Align::Right);
    s.setColumn(2, 30);
    s.setColumn(3, 30);
    s.setColumn(4, 15);
    s.setColumn(5, 10, Align::Centre);
    titleBlock(s, db, 2, o);
    const auto rows = rowsOf(db, QStringLiteral("SELECT * FROM Entrenador ORDER BY Equip") + kUno +
                                     QStringLiteral(", Entrenador") + kUno + kStored);
    int row = 5;
    o.progress.begin(rows.size());
    for (const Row& r : rows) {
        o.progress.advance();
        if (row == 5)
            headers(s, 5, {{1, Code}, {2, CoachName}, {3, Team}, {4, Federation}, {5, Initials}}, o);
        ++row;
        s.setValue(row, 1, r.value(QStringLiteral("Licencia")));
        s.setValue(row, 2, r.value(QStringLiteral("Entrenador")));
        s.setValue(row, 3, r.value(QStringLiteral("Equip")));
        s.setValue(row, 4, r.value(QStringLiteral("Federacio")));
        s.setValue(row, 5, r.value(QStringLiteral("Fed")));
    }
    return s;
}

SheetModel LlistatJutgesses(Database& db, const SheetOptions& o)
{
    SheetModel s(caps(Judges, o));
    s.setColumn(2, 30);
    s.setColumn(3, 10);
    s.setColumn(4, 15);
    s.setColumn(5, 20);
    s.setColumn(6, 10, Align::Centre);
    titleBlock(s, db, 2, o);
    const auto rows = rowsOf(db, QStringLiteral("SELECT * FROM Jutges ORDER BY NumAparell, NumJut") + kStored);
    // base is the row above the current group's heading and count the rows the group has used,
    // heading included. The first group has its heading in row 6 and its judges from row 7.
    int base = 5, count = 0;
    std::optional<QString> remembered;
    o.progress.begin(rows.size());
    for (const Row& r : rows) {
        o.progress.advance();
        const QVariant apparatus = r.value(QStringLiteral("Aparell"));
        // A judge who opens a group goes round twice: the first pass writes the heading as row 1
        // of the group, the second finds the apparatus remembered, raises count to 2 and writes
        // the judge.
        for (;;) {
            // A judge without an apparatus joins the group that is open. If such a judge comes
            // first, count rises from 0 to 1 and the group opens under an empty heading.
            if (apparatus.isNull() || (remembered && apparatus.toString() == *remembered)) {
                ++count;
            } else {
                // Two rows stay blank between groups: a heading and two judges in rows 6 to 8 make
                // count 3, so base goes from 5 to 10 and the next heading stands in row 11.
                if (count != 0)
                    base += count + 2;
                count = 1;
                remembered = apparatus.toString();
            }
            if (count == 1) {
                s.setText(base + 1, 2, apparatus.toString().toUpper(), true);
                continue; // the same judge again, now the group's second row
            }
            const int row = base + count;
            s.setValue(row, 2, r.value(QStringLiteral("Nom")));
            s.setValue(row, 3, r.value(QStringLiteral("NumJut")));
            s.setValue(row, 4, apparatus);
            s.setValue(row, 5, r.value(QStringLiteral("Club")));
            s.setValue(row, 6, r.value(QStringLiteral("Fed")));
            break;
        }
    }
    return s;
}

namespace {

QString subdivisionPart(int subdivision, const SheetOptions& o)
{
    if (subdivision <= 0)
        return {};
    // The two trailing blanks separate this part from the rotation that follows; rotationLabel
    // trims them when there is none.
    return ordinalCaps(subdivision, o.language) + QLatin1Char(' ') + caps(Subdivision, o) + QStringLiteral("  ");
}

// The subdivision part followed by the rotation; a row of a whole subdivision (the timetable
// keeps one row per subdivision, its rotation empty) is named by its subdivision alone.
QString rotationLabel(const QString& subdivisionPart, int rotation, const SheetOptions& o)
{
    if (rotation <= 0)
        return subdivisionPart.trimmed();
    return subdivisionPart + ordinalCaps(rotation, o.language) + QLatin1Char(' ') + caps(Rotation, o);
}

// Numbers 1 to 4 are the apparatuses and 5 and 6 the two rests. Other numbers give an empty
// heading, for which LlistatOrdreDePas still uses up a row.
QString apparatusHeading(int apparatus, const SheetOptions& o)
{
    switch (apparatus) {
    case 1: return caps(Vault, o);
    case 2: return caps(Bars, o);
    case 3: return caps(Beam, o);
    case 4: return caps(Floor, o);
    case 5: return (T(FirstRest, o) + QLatin1Char(' ') + T(Rest, o)).toUpper();
    case 6: return (T(SecondRest, o) + QLatin1Char(' ') + T(Rest, o)).toUpper();
    default: return {};
    }
}

} // namespace

SheetModel LlistatOrdreDePas(Database& db, const SheetOptions& o)
{
    SheetModel s(caps(WorkingOrder, o));
    s.setColumn(3, 7, Align::Right);
    s.setColumn(4, 20);
    s.setColumn(5, 20);
    s.setColumn(6, 15);
    s.setColumn(7, 10);
    titleBlock(s, db, 2, o);
    const auto rows = rowsOf(db, QStringLiteral("SELECT * FROM Rot ORDER BY OrdrePas") + kStored);
    // Prepared once and run again for each record with its number. If preparing it fails, the
    // optional stays empty and the loop skips the lookup.
    std::optional<Statement> freeOf;
    try {
        freeOf.emplace(db, QStringLiteral("SELECT free1, free2, free3 FROM gim WHERE Dorsal = ? ORDER BY ") +
                               Database::storedOrder() + QStringLiteral(" LIMIT 1"));
    } catch (const DbError&) {
        // the free fields stay empty
        reportFailure(QStringLiteral("Exportar"), FailureReport::LogOnly);
    }
    // cursor is the last row used. With a first record in subdivision 1, rotation 1, apparatus 1,
    // the rotation title goes to row 7, the apparatus heading to row 8 and the record to row 9.
    int cursor = 5;
    int subdivision = 0;
    QString rotation = QStringLiteral("0");
    // Lies outside the numbers of apparatusHeading and also differs from 0, so the first record of
    // a rotation gets its heading even when its apparatus number is 0.
    constexpr int NoApparatus = -1000;
    int apparatus = NoApparatus;
    QString part;
    o.progress.begin(rows.size());
    for (const Row& r : rows) {
        o.progress.advance();
        const int sub = valWhole(textOf(r, "Subdivisio"));
        const QString rot = textOf(r, "Rotacio").trimmed();
        const int app = valWhole(textOf(r, "Aparell"));
        // One record can take up to three passes: rotation title, apparatus heading, then the
        // record itself. Each pass takes a new row and remembers what it wrote, so the next one
        // falls through to the following test and the loop ends.
        for (;;) {
            ++cursor;
            if (sub != subdivision) {
                subdivision = sub;
                // Without this reset, rotation 1 of the next subdivision would look like the
                // rotation 1 before it and get no title.
                rotation = QStringLiteral("0");
                part = subdivisionPart(sub, o);
            }
            if (rot != rotation) {
                // A second step on top of the one at the head of the loop leaves a blank row above
                // the title: after a record in row 9, the next rotation is named in row 11.
                ++cursor;
                rotation = rot;
                apparatus = NoApparatus; // every rotation names its apparatus again
                s.setText(cursor, 1, rotationLabel(part, valWhole(rot), o), true);
                continue;
            }
            if (app != apparatus) {
                apparatus = app;
                s.setText(cursor, 2, apparatusHeading(app, o), true);
                continue;
            }
            s.setValue(cursor, 3, r.value(QStringLiteral("Num")));
            s.setValue(cursor, 4, r.value(QStringLiteral("Nom")));
            s.setValue(cursor, 5, r.value(QStringLiteral("Club")));
            s.setValue(cursor, 6, r.value(QStringLiteral("Categoria")));
            s.setValue(cursor, 7, r.value(QStringLiteral("Grup")));
            const QVariant num = r.value(QStringLiteral("Num"));
            if (freeOf && !num.isNull()) {
                try {
                    // The statement still holds the previous record's result, so it is reset
                    // before the new number is bound and run.
                    freeOf->reset();
                    freeOf->bind(num);
                    freeOf->exec();
                    if (freeOf->next()) {
                        bool any = false;
                        for (int i = 0; i < 3; ++i) {
                            const QString v = freeOf->value(i).toString();
                            if (!v.isEmpty()) {
                                s.setText(cursor, 10 + i, v);
                                any = true;
                            }
                        }
                        // The apparatus number in column 9 accompanies the free fields in columns
                        // 10 to 12 and is left out when all three are empty.
                        if (any)
                            s.setNumber(cursor, 9, app);
                    }
                } catch (const DbError&) {
                    // A failed lookup costs this record its free fields only; the record is
                    // already written and the loop goes on.
                    reportFailure(QStringLiteral("Exportar"), FailureReport::LogOnly);
                }
            }
            break;
        }
    }
    return s;
}

SheetModel LlistatHorari(Database& db, const SheetOptions& o)
{
    SheetModel s(caps(Timetable, o));
    s.setColumn(1, 40);
    s.setColumn(2, 20, Align::Centre);
    s.setColumn(3, 20, Align::Centre);
    titleBlock(s, db, 1, o);
    const auto rows = rowsOf(db, QStringLiteral("SELECT * FROM Horari ORDER BY Subdivisio, Rotacio") + kStored);
    int row = 5;
    o.progress.begin(rows.size());
    for (const Row& r : rows) {
        o.progress.advance();
        if (row == 5)
            headers(s, 5, {{2, WarmUpTime}, {3, CompetitionTime}}, o);
        ++row;
        // The label comes from the same helpers as the titles of LlistatOrdreDePas, so both sheets
        // name a rotation alike.
        const QString part = subdivisionPart(valWhole(textOf(r, "Subdivisio")), o);
        s.setText(row, 1, rotationLabel(part, valWhole(textOf(r, "Rotacio")), o));
        s.setValue(row, 2, r.value(QStringLiteral("HE")));
        s.setValue(row, 3, r.value(QStringLiteral("HC")));
    }
    return s;
}

// --- Rankings ----------------------------------------------------------------------------

namespace {

// A query gets its title in row 1 only, without place and date.
void rankingTitle(SheetModel& s, Database& db, const SheetOptions& o) { titleBlock(s, db, 2, o, o.isQuery); }

// A null score leaves the cell empty instead of showing a zero, so a gymnast without a mark
// differs from one who scored nothing.
void scoreCell(SheetModel& s, int row, int column, const Row& r, const QString& field, bool bold = false)
{
    const QVariant v = r.value(field);
    if (v.isNull() || !v.isValid())
        return;
    s.setNumberText(row, column, TreuZeros(v.toString()), bold);
}

} // namespace

SheetModel ClasIndividual(Database& db, const SheetOptions& o)
{
    SheetModel s(caps(Individual, o));
    // In points order columns 6 to 9 hold apparatus points instead of scores, so they get no
    // three-decimal format. The total in column 10 stays a score in both orders.
    const QString fmt = o.pointsOrder ? QString() : QStringLiteral("0.000");
    s.setColumn(1, 7, Align::Right);
    s.setColumn(2, 30);
    s.setColumn(3, 5, Align::Right);
    s.setColumn(5, 25);
    for (int c = 6; c <= 9; ++c)
        s.setColumn(c, 8, Align::Centre, fmt);
    s.setColumn(10, 10, Align::Centre, QStringLiteral("0.000"));
    s.setColumn(11, 10, Align::Right);
    rankingTitle(s, db, o);

    QString sql = QStringLiteral("SELECT * FROM gim WHERE Total IS NOT NULL");
    // Outside points order a gymnast without a stored overall rank is left out, even with a total.
    if (!o.pointsOrder)
        sql += QStringLiteral(" AND RanTot IS NOT NULL");
    sql += QStringLiteral(" ORDER BY ");
    // The category must be the first key, because the loop opens a block whenever it changes from
    // one row to the next.
    if (o.perCategory)
        sql += QStringLiteral("Categoria") + kUno + QStringLiteral(", ");
    if (o.pointsOrder)
        sql += QStringLiteral("PuntTot DESC, ");
    sql += byValueDescending(QStringLiteral("Total")) + Database::leadingNumber(QStringLiteral("RanTot")) +
           QStringLiteral(", cognoms") + kUno + kStored;
    const auto rows = rowsOf(db, sql);

    const QStringList scores = o.pointsOrder ? QStringList{QStringLiteral("PuntSal"), QStringLiteral("PuntPar"),
                                                           QStringLiteral("PuntBar"), QStringLiteral("PuntTer")}
                                             : QStringList{QStringLiteral("TotalSalt"), QStringLiteral("Parale"),
                                                           QStringLiteral("Barra"), QStringLiteral("Terra")};
    // Must be given the same order as the query: it recognises a tie only between neighbouring
    // rows.
    RankColumn rank(o.tieBreak, o.pointsOrder);
    int header = 5, n = 0;
    bool started = false;
    QString category;
    o.progress.begin(rows.size());
    for (const Row& r : rows) {
        o.progress.advance();
        const QString cat = textOf(r, "Categoria");
        if (!started || (o.perCategory && !sameText(cat, category))) {
            // Moves past the block just written and leaves two blank rows: a header in row 5 with
            // four gymnasts fills rows 6 to 9, and the next header stands in row 12.
            if (started)
                header += n + 3;
            started = true;
            category = cat;
            n = 0;
            rank.restart();
            headers(s, header,
                    {{1, Ranking}, {2, Gymnast}, {3, Number}, {4, Category}, {5, Team}, {6, Vault}, {7, Bars},
                     {8, Beam}, {9, Floor}, {10, Total}},
                    o);
            if (o.isQuery && o.rankedByPoints)
                s.setText(header, 11, T(Points, o));
        }
        ++n;
        const int row = header + n;
        if (const auto position = rank.next(n, textOf(r, "Total"), textOf(r, "RanTot"), textOf(r, "PuntTot")))
            s.setNumber(row, 1, *position);
        s.setValue(row, 2, r.value(QStringLiteral("cognoms")));
        if (!o.isQuery)
            s.setValue(row, 3, r.value(QStringLiteral("Dorsal")));
        s.setValue(row, 4, r.value(QStringLiteral("Categoria")));
        s.setValue(row, 5, r.value(QStringLiteral("Club")));
        for (int i = 0; i < 4; ++i)
            scoreCell(s, row, 6 + i, r, scores[i]);
        scoreCell(s, row, 10, r, QStringLiteral("Total"));
        if (o.isQuery)
            scoreCell(s, row, 11, r, QStringLiteral("PuntTot"));
        else
            freeFields(s, row, 15, r);
    }
    // Comes after all the writing, since the loop addresses columns by their numbers in the full
    // layout. In a query the total written to column 10 ends up in column 9.
    if (o.isQuery)
        s.deleteColumn(3);
    return s;
}

namespace {

// The team rank stored in a member's row (RanEquip), when it is one.
std::optional<int> storedTeamRank(const Row& r)
{
    // The whole text must be a positive integer to count as a rank: an empty text, "0" or "2.5"
    // gives none.
    bool ok = false;
    const int rank = textOf(r, "RanEquip").trimmed().toInt(&ok);
    return ok && rank > 0 ? std::optional<int>(rank) : std::nullopt;
}

} // namespace

SheetModel ClasEquips(Database& db, const SheetOptions& o)
{
    SheetModel s(caps(Teams, o));
    const bool points = o.isQuery && o.pointsOrder;
    s.setColumn(1, 7, Align::Right);
    s.setColumn(2, 30);
    s.setColumn(3, 5, Align::Right);
    for (int c = 5; c <= 8; ++c)
        s.setColumn(c, 8, Align::Centre, points ? QString() : QStringLiteral("0.000"));
    s.setColumn(9, 4, Align::Centre, QStringLiteral("0.0"));
    // The totals with three decimals, as every total of the program shows.
    s.setColumn(10, 10, Align::Right, QStringLiteral("0.000"));
    s.setColumn(11, 10, Align::Right);
    rankingTitle(s, db, o);

    // Gymnasts without a club belong to no team.
    QString sql = QStringLiteral("SELECT * FROM gim WHERE Total IS NOT NULL AND Club IS NOT NULL AND Club <> ''");
    // In a competition, gymnasts whose NoEquip is set to something other than 0 are left out of
    // their club's team.
    if (!o.isQuery)
        sql += QStringLiteral(" AND (NoEquip IS NULL OR NoEquip = 0)");
    sql += QStringLiteral(" ORDER BY ");
    if (o.perCategory)
        sql += QStringLiteral("Categoria") + kUno + QStringLiteral(", ");
    // The team's score and the gymnast's share of it by value, as the individual orders: a
    // query's sums need more integer digits than a competition's.
    const QString teamScore = byValueDescending(QStringLiteral("ClasMillor"));
    const QString ownShare = byValueDescending(QStringLiteral("EquipTot"));
    // Team values are sorted before Club, so the members of a team stay together only if their
    // rows carry the same team values. A member with a different ClasMillor could land among
    // another team's rows, and the club would then open a second time.
    if (points)
        sql += Database::leadingNumber(QStringLiteral("PuntEquipTotal")) + QStringLiteral(" DESC, ") + teamScore +
               QStringLiteral("Club") + kUno + QStringLiteral(", ") + Database::leadingNumber(QStringLiteral("PuntEquipTot")) +
               QStringLiteral(" DESC, ") + ownShare;
    else if (o.isQuery)
        sql += teamScore + QStringLiteral("Club") + kUno + QStringLiteral(", ") + ownShare;
    else
        sql += teamScore + Database::leadingNumber(QStringLiteral("RanEquip")) + QStringLiteral(", Club") + kUno +
               QStringLiteral(", ") + ownShare;
    sql += QStringLiteral("cognoms") + kUno + kStored;
    const auto rows = rowsOf(db, sql);

    const QStringList values = points ? QStringList{QStringLiteral("PuntEquipSal"), QStringLiteral("PuntEquipPar"),
                                                    QStringLiteral("PuntEquipBar"), QStringLiteral("PuntEquipTer")}
                                      : QStringList{QStringLiteral("EquipSal"), QStringLiteral("EquipPar"),
                                                    QStringLiteral("EquipBar"), QStringLiteral("EquipTer")};
    // next is the next free row, for teams and members alike. blockRows counts the rows used below
    // the current header and position the teams in the block.
    int header = 5, blockRows = 0, position = 0, next = 0;
    bool started = false, penaltyWritten = false;
    QString blockCategory, teamClub, teamCategory;
    int teamRow = 0, lastMember = 0;
    // The sums can be written only when the team's last member is known, so this runs when the
    // next team begins and once more after the loop. For a team in row 6 with members in rows 7 to
    // 9, E6 gets =SUM(E7:E9). Setting teamRow to 0 marks that no team is open.
    auto closeTeam = [&]() {
        if (teamRow == 0 || lastMember <= teamRow)
            return;
        for (int c = 5; c <= 8; ++c) {
            const QString letter = columnLetters(c);
            s.setFormula(teamRow, c,
                         QStringLiteral("=SUM(%1%2:%1%3)").arg(letter).arg(teamRow + 1).arg(lastMember), true);
        }
        // The range runs through column I, the penalty, which is stored there as a negative number
        // and so lowers the total. In points order the total comes from the file instead.
        if (!points)
            s.setFormula(teamRow, 10, QStringLiteral("=SUM(E%1:I%1)").arg(teamRow), true);
        teamRow = 0;
    };
    o.progress.begin(rows.size());
    for (const Row& r : rows) {
        o.progress.advance();
        const QString club = textOf(r, "Club"), cat = textOf(r, "Categoria");
        const bool newTeam =
            teamRow == 0 || !sameText(club, teamClub) || (o.perCategory && !sameText(cat, teamCategory));
        if (newTeam) {
            // Has to come before teamRow is given to the new team, while it still points at the
            // row the sums belong to.
            closeTeam();
            if (!started || (o.perCategory && !sameText(cat, blockCategory))) {
                // Leaves two blank rows between blocks: a team with three members fills rows 6 to
                // 9, blockRows is 4, and the next header goes to row 12.
                if (started)
                    header += blockRows + 3;
                started = true;
                blockCategory = cat;
                blockRows = 0;
                position = 0;
                // The second column holds the teams (their gymnasts below each), as the team
                // printout heads it.
                headers(s, header,
                        {{1, Ranking}, {2, Team}, {3, Number}, {4, Category}, {5, Vault}, {6, Bars}, {7, Beam},
                         {8, Floor}, {10, Total}},
                        o);
                if (o.isQuery && o.rankedByPoints)
                    s.setText(header, 11, T(Points, o));
                next = header + 1;
            }
            teamClub = club;
            teamCategory = cat;
            teamRow = next++;
            ++blockRows;
            ++position;
            if (o.isQuery) {
                // A query's teams are numbered in sorted order, so tied teams get successive
                // numbers here.
                s.setNumber(teamRow, 1, position, true);
            } else if (const std::optional<int> rank = storedTeamRank(r)) {
                // A competition's teams stand at the ranks the program stores: tied teams share
                // theirs, as in the ranking window and the printout; a team the program does not
                // rank has none.
                s.setNumber(teamRow, 1, *rank, true);
            }
            s.setText(teamRow, 2, club.toUpper(), true);
            if (!o.isQuery) {
                // Team values are read from the row that opens the team, its first member in the
                // sort. The penalty changes sign on the way to the sheet, so 0.5 is written as
                // -0.5.
                const auto penalty = parseScore(textOf(r, "PenEquip"));
                if (penalty && *penalty != 0) {
                    s.setNumber(teamRow, 9, -fromMilli(*penalty), true);
                    penaltyWritten = true;
                }
            } else {
                if (points)
                    scoreCell(s, teamRow, 10, r, QStringLiteral("ClasMillor"), true);
                // The team's points stand under "Punts" in either order.
                const QVariant total = r.value(QStringLiteral("PuntEquipTotal"));
                if (o.rankedByPoints && !total.isNull())
                    s.setNumberText(teamRow, 11, total.toString(), true);
            }
        }
        const int row = next++;
        ++blockRows;
        lastMember = row;
        s.setValue(row, 2, r.value(QStringLiteral("cognoms")));
        if (!o.isQuery)
            s.setValue(row, 3, r.value(QStringLiteral("Dorsal")));
        s.setValue(row, 4, r.value(QStringLiteral("Categoria")));
        for (int i = 0; i < 4; ++i)
            scoreCell(s, row, 5 + i, r, values[i]);
        if (points)
            scoreCell(s, row, 10, r, QStringLiteral("EquipTot"));
        else
            s.setFormula(row, 10, QStringLiteral("=SUM(E%1:H%1)").arg(row));
        if (o.isQuery && o.rankedByPoints) {
            const QVariant p = r.value(QStringLiteral("PuntEquipTot"));
            if (!p.isNull())
                s.setNumberText(row, 11, p.toString());
        }
        if (!o.isQuery)
            freeFields(s, row, 15, r);
    }
    closeTeam();
    // The penalty column goes when no team has one; a sheet without teams keeps its columns.
    if (!penaltyWritten && !rows.empty())
        s.deleteColumn(9);
    // Follows the removal of column 9, because taking out column 3 first would move the penalty to
    // column 8.
    if (o.isQuery)
        s.deleteColumn(3);
    return s;
}

SheetModel ClasAparells(Database& db, const SheetOptions& o)
{
    SheetModel s(caps(Apparatuses, o));
    // pointsLayout chooses the columns: it has one for points and none for the bib number. points
    // chooses the order and what RankColumn compares, and applies only within that layout.
    const bool pointsLayout = o.isQuery && o.rankedByPoints;
    const bool points = o.isQuery && o.pointsOrder && o.rankedByPoints;
    s.setColumn(1, 7, Align::Right);
    s.setColumn(2, 30);
    if (pointsLayout) {
        s.setColumn(4, 20);
        s.setColumn(5, 8, Align::Centre, QStringLiteral("0.000"));
        s.setColumn(6, 8, Align::Right);
    } else {
        s.setColumn(3, 5, Align::Right);
        s.setColumn(5, 20);
        s.setColumn(6, 8, Align::Centre, QStringLiteral("0.000"));
    }
    rankingTitle(s, db, o);

    QStringList categories;
    if (o.perCategory) {
        // Spellings of a category that are equal under the collation form one group, with MIN
        // picking one of them to stand for it. The section queries compare with the same collation
        // and so find all the spellings.
        for (const Row& r : rowsOf(db, QStringLiteral("SELECT MIN(Categoria) FROM gim GROUP BY Categoria") + kUno +
                                           QStringLiteral(" ORDER BY MIN(Categoria)") + kUno))
            categories << r[0].toString();
    }
    const auto withTotal = rowsOf(db, QStringLiteral("SELECT COUNT(*) FROM gim WHERE Total IS NOT NULL"));
    // With no totals there are no sections to write, but the unused number column still goes, so
    // an empty sheet has the same columns as a filled one.
    if (withTotal.empty() || withTotal.front()[0].toInt() == 0) {
        if (o.isQuery && !pointsLayout)
            s.deleteColumn(3);
        return s;
    }
    // Every gymnast with a total comes once in each of the four sections.
    o.progress.begin(4 * static_cast<std::size_t>(withTotal.front()[0].toInt()));

    struct Fields {
        QString score, rank, points;
        int heading;
    };
    // Only a competition can rank the second vault; in that case both the score and the rank come
    // from its fields, so that they belong together.
    const bool final = o.secondVault && !o.isQuery;
    const Fields apparatus[4] = {
        {final ? QStringLiteral("TotalSalt2") : QStringLiteral("TotalSalt"),
         final ? QStringLiteral("RanSal2") : QStringLiteral("RanSal"), QStringLiteral("PuntSal"), Vault},
        {QStringLiteral("Parale"), QStringLiteral("RanPar"), QStringLiteral("PuntPar"), Bars},
        {QStringLiteral("Barra"), QStringLiteral("RanBar"), QStringLiteral("PuntBar"), Beam},
        {QStringLiteral("Terra"), QStringLiteral("RanTer"), QStringLiteral("PuntTer"), Floor},
    };
    // An empty entry stands for a single pass over all the categories, for which the section query
    // gets no category condition.
    const QList<std::optional<QString>> passes = [&] {
        QList<std::optional<QString>> out;
        if (o.perCategory)
            for (const QString& c : categories)
                out << c;
        else
            out << std::nullopt;
        return out;
    }();

    RankColumn rank(o.tieBreak, points);
    int header = 0, lastCount = 0;
    for (const auto& category : passes) {
        for (int a = 0; a < 4; ++a) {
            const Fields& f = apparatus[a];
            QString sql = QStringLiteral("SELECT * FROM gim WHERE ");
            QVariantList values;
            if (category) {
                // The category comes from the data and is bound as a value. Field names cannot be
                // bound, so they are quoted into the text from the fixed table above.
                sql += QStringLiteral("Categoria = ?") + kUno + QStringLiteral(" AND ");
                values << *category;
            }
            sql += Database::quoted(f.score) + QStringLiteral(" IS NOT NULL");
            if (!points)
                sql += QStringLiteral(" AND ") + Database::quoted(f.rank) + QStringLiteral(" IS NOT NULL");
            sql += QStringLiteral(" ORDER BY ");
            const QString score = byValueDescending(f.score);
            const QString pts = Database::quoted(f.points) + QStringLiteral(" DESC, ");
            // In points order the first key depends on the blocks: with one block per category the
            // score leads and points settle equal scores; in a single block points lead and the
            // score follows.
            if (!points)
                sql += score;
            else if (o.perCategory)
                sql += score + pts;
            else
                sql += pts + score;
            sql += Database::leadingNumber(f.rank) + QStringLiteral(", ") + byValueDescending(QStringLiteral("Total")) +
                   QStringLiteral("cognoms") + kUno + kStored;
            const auto rows = rowsOf(db, sql, values);
            // An apparatus without ranked rows gets no header. header and lastCount keep their
            // values, so the next section follows the last one written without a gap.
            if (rows.empty())
                continue;
            // 0 means that no section is written yet, and the first goes to row 5. Later ones
            // leave one blank row: with three gymnasts in rows 6 to 8, the next header is in row
            // 10.
            header = header == 0 ? 5 : header + lastCount + 2;
            lastCount = 0;
            // Without this, a first row whose score equals the last one shown in the section
            // before could be taken for a tie and lose its position.
            rank.restart();
            if (pointsLayout)
                headers(s, header, {{1, Ranking}, {2, Gymnast}, {3, Category}, {4, Team}, {5, f.heading}, {6, Points}},
                        o);
            else
                headers(s, header, {{1, Ranking}, {2, Gymnast}, {3, Number}, {4, Category}, {5, Team}, {6, f.heading}},
                        o);
            for (const Row& r : rows) {
                o.progress.advance();
                ++lastCount;
                const int row = header + lastCount;
                if (const auto position =
                        rank.next(lastCount, r.value(f.score).toString(), r.value(f.rank).toString(),
                                  r.value(f.points).toString()))
                    s.setNumber(row, 1, *position);
                s.setValue(row, 2, r.value(QStringLiteral("cognoms")));
                if (pointsLayout) {
                    s.setValue(row, 3, r.value(QStringLiteral("Categoria")));
                    s.setValue(row, 4, r.value(QStringLiteral("Club")));
                    scoreCell(s, row, 5, r, f.score);
                    const QVariant p = r.value(f.points);
                    if (!p.isNull() && p.isValid())
                        s.setNumberText(row, 6, p.toString());
                    // The points layout ends here; the columns below belong to the layout with a
                    // bib number.
                    continue;
                }
                if (!o.isQuery)
                    s.setValue(row, 3, r.value(QStringLiteral("Dorsal")));
                s.setValue(row, 4, r.value(QStringLiteral("Categoria")));
                s.setValue(row, 5, r.value(QStringLiteral("Club")));
                scoreCell(s, row, 6, r, f.score);
                if (!o.isQuery) {
                    bool any = false;
                    for (int i = 0; i < 3; ++i) {
                        const QString v = r.value(QStringLiteral("free%1").arg(i + 1)).toString();
                        if (!v.isEmpty()) {
                            s.setText(row, 10 + i, v);
                            any = true;
                        }
                    }
                    // a counts from 0, so 1 is added to give the apparatus numbers 1 to 4 that
                    // LlistatOrdreDePas also writes beside its free fields.
                    if (any)
                        s.setNumber(row, 9, a + 1);
                }
            }
        }
    }
    // The points layout has the category in column 3, so that column goes only in the other query
    // layout, where no bib number was written to it.
    if (o.isQuery && !pointsLayout)
        s.deleteColumn(3);
    return s;
}

} // namespace kta
