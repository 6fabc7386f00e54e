/*
 * Turns the choice of what is being edited (page body, header or footer, and the print tab) into
 * table names and query flags, and runs the SQL that lists, creates, copies, changes and deletes
 * the formats in those tables. A format is not one record but all the rows that share an "Id",
 * with its name, paper position and default mark repeated on them, while "IdAuto" tells single
 * rows apart. The public store methods that take a table name pass it through checkTable before it
 * is joined into SQL. Writes that take several statements commit only after the last one.
 */
#include "formats/format_store.h"

#include "common/texts.h"
#include "formats/formats_texts.h"

#include <QStringList>

namespace kta::formats {

namespace {

QString t(int n, int l) { return Texts::get(n, l); }
// Table and column names cannot be bound as parameters, so they are quoted here before being
// joined into a statement. Values go through "?" instead.
QString q(const QString& identifier) { return Database::quoted(identifier); }

const QString Header = QStringLiteral("FormatCap");
const QString Footer = QStringLiteral("FormatPeu");

} // namespace

FormatContext::FormatContext(FormatEditing editing) : e_(std::move(editing)) {}

// Headers and footers have one fixed table each, whatever the kind of printout; only a body takes
// its table from the editing data.
QString FormatContext::table() const
{
    switch (e_.part) {
    case FormatPart::Header: return Header;
    case FormatPart::Footer: return Footer;
    case FormatPart::Body: break;
    }
    return e_.TipusFormat;
}

QString FormatContext::bodyTable() const { return isBody() ? e_.TipusCos : QString(); }

// An empty result means "do not filter", which is different from 0, which asks for the rows whose
// flag is 0. For example, a header edited outside the rankings tab gives 0 even when the open file
// is a query.
std::optional<int> FormatContext::listFlag() const
{
    switch (e_.part) {
    case FormatPart::Footer: return std::nullopt;
    case FormatPart::Header: return e_.tab == PrintTab::Rankings ? e_.EsFitxerConsulta : 0;
    case FormatPart::Body: break;
    }
    if (e_.tab == PrintTab::Rankings)
        return e_.EsFitxerConsulta;
    return std::nullopt;
}

// The footer and master-lists test has to come first: a header edited from the master-lists tab
// would otherwise meet the second condition and get a flag.
std::optional<int> FormatContext::copySourceFlag() const
{
    if (e_.part == FormatPart::Footer || e_.tab == PrintTab::MasterLists)
        return std::nullopt;
    if (e_.tab == PrintTab::Rankings || e_.part == FormatPart::Header)
        return e_.EsFitxerConsulta;
    return std::nullopt;
}

// Follows the filter of the list, so that a new format shows up in the list it was created from.
// With an open file flag of 1, a header outside the rankings tab gets 0, while a footer, which has
// no list flag, falls back to 1.
int FormatContext::newFlag() const { return listFlag().value_or(e_.EsFitxerConsulta); }

// Builds the caption from single translated words, so word order matters. With the English words
// of kind 1, language 3 gives "Individual Classification" when englishOrder is set and
// "Classification Individual" when it is not. Kind 2 gives "Classification for apparatuses", its
// last word put in lower case because it stands inside the phrase.
QString FormatContext::classificationName(int l, bool englishOrder) const
{
    const QString w = t(e_.EsFitxerConsulta == 1 ? formatText::Query : formatText::Classification, l);
    const QString sp = QStringLiteral(" ");
    switch (e_.kind) {
    case 1: return englishOrder && l == 3 ? t(formatText::Individual, l) + sp + w : w + sp + t(formatText::Individual, l);
    case 2: return w + sp + t(formatText::Per, l) + sp + t(formatText::Apparatuses, l).toLower();
    case 3: return w + sp + t(formatText::Per, l) + sp + t(formatText::Teams, l).toLower();
    case 4: return t(formatText::JudgesScores, l);
    case 22: return QStringLiteral("Timing");
    default: break;
    }
    // These kinds bring their own caption, used as it is whatever language is asked for. A kind
    // outside 1 to 22 ends in an empty string.
    if (e_.kind >= 5 && e_.kind <= 21)
        return e_.printoutCaption;
    return {};
}

QString FormatContext::catalogueName(int l) const
{
    if (e_.part == FormatPart::Header)
        return t(formatText::Header, l);
    if (e_.part == FormatPart::Footer)
        return t(formatText::Footer, l);
    return classificationName(l, true);
}

QString FormatContext::kindName(int l) const { return classificationName(l, false); }

// The gate for table names: it throws before any SQL is built, so callers need no result to test.
// The private copyRows does not call it and relies on copy having done so.
void FormatStore::checkTable(const QString& table) const
{
    if (!print::isFormatTable(table))
        throw DbError(DbErrorKind::Other, QStringLiteral("Not a format table: ") + table);
}

std::vector<CatalogueLine> FormatStore::catalogue(const QString& table, std::optional<int> flag)
{
    checkTable(table);
    // The condition that is always true lets each later filter be added with a plain AND, whether
    // or not another came before it.
    QString where = QStringLiteral(" WHERE 1 = 1");
    QVariantList values;
    if (table == Header || table == Footer)
        where += QStringLiteral(" AND \"Id\" <> 0");
    // Not every format table has this column. Without it the flag is ignored and all the formats
    // are listed, instead of the query failing.
    if (flag && db_.hasColumn(table, QStringLiteral("EsConsulta"))) {
        where += QStringLiteral(" AND \"EsConsulta\" = ?");
        values << *flag;
    }
    std::vector<CatalogueLine> out;
    // Grouping folds the rows of a format into one line. This holds as long as its rows agree on
    // name, paper position and default mark; a format whose rows differ in one of them appears
    // once per combination. The CASE reduces any non-zero mark to 1, so that different non-zero
    // values do not split a format.
    for (const Row& r : db_.select(QStringLiteral("SELECT \"Id\", \"Nom\", \"PosicioPaper\", "
                                                  "CASE WHEN \"Predeterminat\" <> 0 THEN 1 ELSE 0 END AS d FROM ") +
                                       q(table) + where +
                                       QStringLiteral(" GROUP BY \"Id\", \"Nom\", \"PosicioPaper\", d ORDER BY d DESC, \"Id\""),
                                   values)) {
        // A null number would turn into 0 in toInt, so such rows are left out.
        if (r[0].isNull())
            continue;
        out.push_back({r[0].toInt(), r[1].toString(), r[2].toString(), r[3].toInt() != 0});
    }
    return out;
}

// MAX gives null on an empty table, which counts as 0. A highest number of 0, 7 or 9 offers 10, 10
// offers 11 and 14 offers 15, so the offer never falls among the system formats. Gaps left by
// deleted formats below the highest are not offered again.
int FormatStore::proposedNumber(const QString& table)
{
    checkTable(table);
    const QVariant highest = db_.scalar(QStringLiteral("SELECT MAX(\"Id\") FROM ") + q(table));
    const int h = highest.isNull() ? 0 : highest.toInt();
    return h < 10 ? 10 : h + 1;
}

// Counts rows of either query flag, because copying, renaming and deleting go by "Id" alone and
// two formats with one number would be treated as one.
bool FormatStore::numberRefused(const QString& table, int number)
{
    checkTable(table);
    if (number == 0)
        return true;
    return db_.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + q(table) + QStringLiteral(" WHERE \"Id\" = ?"), {number})
               .toInt() > 0;
}

// The one row written has the type that settingsRow looks for, so the new format can be found and
// edited at once. The number is not tested here; numberRefused answers that beforehand.
void FormatStore::createEmpty(const QString& table, int number, const QString& name, const QString& orientation, int flag)
{
    checkTable(table);
    QString fields = QStringLiteral("\"Id\", \"Nom\", \"PosicioPaper\", \"Tipus\", \"LiniaInicial\", \"ColumnaInicial\", "
                                    "\"Temany\", \"TipusLletre\"");
    QString marks = QStringLiteral("?, ?, ?, ?, ?, ?, ?, ?");
    QVariantList values{number, name, orientation, print::SettingsTipus, 0.0, 0.0, 10, QStringLiteral("Arial")};
    // Field, mark and value are added together, since the three lists must keep the same length
    // and order.
    if (db_.hasColumn(table, QStringLiteral("EsConsulta"))) {
        fields += QStringLiteral(", \"EsConsulta\"");
        marks += QStringLiteral(", ?");
        values << flag;
    }
    db_.exec(QStringLiteral("INSERT INTO ") + q(table) + QStringLiteral(" (") + fields + QStringLiteral(") VALUES (") + marks +
                 QStringLiteral(")"),
             values);
}

// Reads the source rows in full before inserting, and takes the column list from the table itself,
// so columns unknown to this code are copied too. It opens no transaction of its own: copy holds
// one around the page and body calls. A name marks the page table; without one, "Nom" and
// "Predeterminat" are copied as they stand.
int FormatStore::copyRows(const QString& table, int source, int number, const std::optional<QString>& name)
{
    const QStringList columns = db_.columns(table);
    const std::vector<Row> rows = db_.select(QStringLiteral("SELECT * FROM ") + q(table) +
                                                 QStringLiteral(" WHERE \"Id\" = ? ORDER BY \"IdAuto\""),
                                             {source});
    if (rows.empty())
        return 0;
    // New row numbers continue from the highest in the whole table, not in the format: with a top
    // of 40, three copied rows become 41, 42 and 43. Ordering the source by "IdAuto" keeps the
    // rows in their old sequence.
    const QVariant top = db_.scalar(QStringLiteral("SELECT MAX(\"IdAuto\") FROM ") + q(table));
    qint64 next = top.isNull() ? 0 : top.toLongLong();
    QStringList quotedColumns, marks;
    for (const QString& c : columns) {
        quotedColumns << q(c);
        marks << QStringLiteral("?");
    }
    Statement insert = db_.prepare(QStringLiteral("INSERT INTO ") + q(table) + QStringLiteral(" (") +
                                   quotedColumns.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") +
                                   marks.join(QStringLiteral(", ")) + QStringLiteral(")"));
    for (const Row& r : rows) {
        insert.reset();
        // Binding goes by position, so this loop must run through the columns in the same order as
        // the one that built the statement.
        for (const QString& c : columns) {
            QVariant v = r.value(c);
            if (c.compare(QLatin1String("IdAuto"), Qt::CaseInsensitive) == 0)
                v = ++next;
            else if (c.compare(QLatin1String("Id"), Qt::CaseInsensitive) == 0)
                v = number;
            else if (name && c.compare(QLatin1String("Nom"), Qt::CaseInsensitive) == 0)
                v = *name;
            else if (name && c.compare(QLatin1String("Predeterminat"), Qt::CaseInsensitive) == 0)
                v = 0;
            insert.bind(v);
        }
        insert.exec();
    }
    return static_cast<int>(rows.size());
}

// Only the page rows decide success. A source without body rows is still copied, as the second
// count is not looked at.
bool FormatStore::copy(const QString& table, const QString& bodyTable, int source, int number, const QString& name)
{
    checkTable(table);
    if (!bodyTable.isEmpty())
        checkTable(bodyTable);
    Transaction tr(db_);
    if (copyRows(table, source, number, name) == 0)
        return false;
    // The body rows keep every field of their source but the row number and the format number.
    if (!bodyTable.isEmpty())
        copyRows(bodyTable, source, number, std::nullopt);
    tr.commit();
    return true;
}

// The name and orientation are stored on every row, so the updates go by format number and not by
// row. A value not given leaves its field untouched.
void FormatStore::modify(const QString& table, int number, const std::optional<QString>& name,
                         const std::optional<QString>& orientation)
{
    checkTable(table);
    Transaction tr(db_);
    if (name)
        db_.exec(QStringLiteral("UPDATE ") + q(table) + QStringLiteral(" SET \"Nom\" = ? WHERE \"Id\" = ?"), {*name, number});
    if (orientation)
        db_.exec(QStringLiteral("UPDATE ") + q(table) + QStringLiteral(" SET \"PosicioPaper\" = ? WHERE \"Id\" = ?"),
                 {*orientation, number});
    tr.commit();
}

// A number that has no rows is not an error: the deletes then match nothing and the commit goes
// through.
void FormatStore::remove(const QString& table, const QString& bodyTable, int number)
{
    checkTable(table);
    if (!bodyTable.isEmpty())
        checkTable(bodyTable);
    Transaction tr(db_);
    if (!bodyTable.isEmpty())
        db_.exec(QStringLiteral("DELETE FROM ") + q(bodyTable) + QStringLiteral(" WHERE \"Id\" = ?"), {number});
    db_.exec(QStringLiteral("DELETE FROM ") + q(table) + QStringLiteral(" WHERE \"Id\" = ?"), {number});
    tr.commit();
}

// The title condition drops null titles as well as empty ones, since in SQL a comparison with null
// is not true. A settings row made by createEmpty is given no title there.
std::vector<ElementLine> FormatStore::pageElements(const QString& table, int number)
{
    checkTable(table);
    std::vector<ElementLine> out;
    for (const Row& r : db_.select(QStringLiteral("SELECT \"Titol\", \"LiniaInicial\", \"ColumnaInicial\", \"Tipus\", "
                                                  "\"TipusLletre\", \"Temany\", \"IdAuto\" FROM ") +
                                       q(table) +
                                       QStringLiteral(" WHERE \"Id\" = ? AND \"Titol\" <> '' "
                                                      "ORDER BY \"LiniaInicial\", \"ColumnaInicial\", \"IdAuto\""),
                                   {number}))
        out.push_back({r[0].toString(), r[1].toDouble(), r[2].toDouble(), r[3].toString(), r[4].toString(), r[5],
                       r[6].toLongLong()});
    return out;
}

// Unlike pageElements, this lists rows without a title too, and leaves TipusLletre and Temany
// empty because the query does not read them.
std::vector<ElementLine> FormatStore::bodyElements(const QString& bodyTable, int number)
{
    checkTable(bodyTable);
    std::vector<ElementLine> out;
    for (const Row& r : db_.select(QStringLiteral("SELECT \"Titol\", \"LiniaInicial\", \"ColumnaInicial\", \"Tipus\", "
                                                  "\"IdAuto\" FROM ") +
                                       q(bodyTable) +
                                       QStringLiteral(" WHERE \"Id\" = ? ORDER BY \"LiniaInicial\", \"ColumnaInicial\", \"IdAuto\""),
                                   {number}))
        out.push_back({r[0].toString(), r[1].toDouble(), r[2].toDouble(), r[3].toString(), {}, {}, r[4].toLongLong()});
    return out;
}

// Should a format have several settings rows, the one with the lowest "IdAuto" is used. That
// number comes first in the row because writeSetting needs it to address the same row again.
std::optional<Row> FormatStore::settingsRow(const QString& table, int number)
{
    checkTable(table);
    const auto rows = db_.select(QStringLiteral("SELECT \"IdAuto\", \"LiniaInicial\", \"ColumnaInicial\", \"TotalLinies\", "
                                                "\"TipusLletre\", \"Temany\", \"Multilinia\", \"CFont1\", \"CFons1\", "
                                                "\"CFont2\", \"CFons2\" FROM ") +
                                     q(table) +
                                     QStringLiteral(" WHERE \"Id\" = ? AND \"Tipus\" = ? ORDER BY \"IdAuto\" LIMIT 1"),
                                 {number, print::SettingsTipus});
    if (rows.empty())
        return std::nullopt;
    return rows.front();
}

void FormatStore::writeSetting(const QString& table, qint64 idAuto, SettingField field, const QVariant& value)
{
    checkTable(table);
    // The position in this array is the value of SettingField, so both lists must keep the same
    // order: CFont1 is value 6 and picks the seventh name. A field added to one has to be added to
    // the other at the same place.
    static const char* const names[] = {"LiniaInicial", "ColumnaInicial", "TotalLinies", "TipusLletre", "Temany",
                                        "Multilinia",   "CFont1",         "CFons1",      "CFont2",      "CFons2"};
    db_.exec(QStringLiteral("UPDATE ") + q(table) + QStringLiteral(" SET ") +
                 q(QString::fromLatin1(names[static_cast<int>(field)])) + QStringLiteral(" = ? WHERE \"IdAuto\" = ?"),
             {value, idAuto});
}

// Goes by row number alone, so the number must have been read from this same table; in another
// table it could belong to an unrelated row.
void FormatStore::deleteElement(const QString& table, qint64 idAuto)
{
    checkTable(table);
    db_.exec(QStringLiteral("DELETE FROM ") + q(table) + QStringLiteral(" WHERE \"IdAuto\" = ?"), {idAuto});
}

// No row is filtered out here: untitled rows and the settings row come along with the visible
// elements.
std::vector<Row> FormatStore::formatRows(const QString& table, int number)
{
    checkTable(table);
    return db_.select(QStringLiteral("SELECT * FROM ") + q(table) +
                          QStringLiteral(" WHERE \"Id\" = ? ORDER BY \"LiniaInicial\", \"ColumnaInicial\", \"IdAuto\""),
                      {number});
}

void FormatStore::writePositions(const QString& table, bool row, const std::vector<std::pair<qint64, QVariant>>& values)
{
    checkTable(table);
    Transaction tr(db_);
    Statement update = db_.prepare(QStringLiteral("UPDATE ") + q(table) + QStringLiteral(" SET ") +
                                   (row ? QStringLiteral("\"LiniaInicial\"") : QStringLiteral("\"ColumnaInicial\"")) +
                                   QStringLiteral(" = ? WHERE \"IdAuto\" = ?"));
    // The statement is prepared once and reset for each pair. The value is bound before the row
    // number, as the marks stand in that order in the SQL.
    for (const auto& [idAuto, value] : values) {
        update.reset();
        update.bind(value);
        update.bind(idAuto);
        update.exec();
    }
    tr.commit();
}

// Compares without regard to case, as copyRows does, so a column spelt "ID" or "nom" is still
// recognised.
bool isTargetField(const QString& column)
{
    for (const char* name : {"IdAuto", "Id", "Nom", "PosicioPaper", "Predeterminat", "EsConsulta"})
        if (column.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Format 0 of the headers and footers is included here, unlike in catalogue. A format whose rows
// carry two names gives two entries.
std::vector<std::pair<int, QString>> FormatStore::formatNames(const QString& table)
{
    checkTable(table);
    std::vector<std::pair<int, QString>> out;
    for (const Row& r : db_.select(QStringLiteral("SELECT \"Id\", \"Nom\" FROM ") + q(table) +
                                   QStringLiteral(" WHERE \"Id\" IS NOT NULL GROUP BY \"Id\", \"Nom\" ORDER BY \"Id\", \"Nom\"")))
        out.emplace_back(r[0].toInt(), r[1].toString());
    return out;
}

int FormatStore::appendElements(const QString& source, int sourceNumber, const std::vector<qint64>& rows,
                                const QString& target, int number, const QString& name)
{
    checkTable(source);
    checkTable(target);
    const QStringList targetColumns = db_.columns(target);
    const QStringList sourceColumns = db_.columns(source);
    auto has = [](const QStringList& list, const QString& c) { return list.contains(c, Qt::CaseInsensitive); };
    // This row stands for the whole target format and supplies the fields that its rows share.
    // When the target has no rows yet, the paper position is null and the default mark and query
    // flag are 0.
    const std::vector<Row> first =
        db_.select(QStringLiteral("SELECT * FROM ") + q(target) +
                   QStringLiteral(" WHERE \"Id\" = ? ORDER BY \"LiniaInicial\", \"ColumnaInicial\", \"IdAuto\" LIMIT 1"),
                   {number});
    // The entries of fields and own must match one to one, because own is later bound in this
    // order.
    QStringList fields{QStringLiteral("Id"), QStringLiteral("Nom"), QStringLiteral("PosicioPaper"), QStringLiteral("Predeterminat")};
    QVariantList own{number, name, first.empty() ? QVariant() : first.front().value(QStringLiteral("PosicioPaper")),
                     first.empty() ? 0 : first.front().value(QStringLiteral("Predeterminat")).toInt()};
    if (has(targetColumns, QStringLiteral("EsConsulta"))) {
        fields << QStringLiteral("EsConsulta");
        own << (first.empty() ? 0 : first.front().value(QStringLiteral("EsConsulta")).toInt());
    }
    QStringList elementFields;
    // Source and target may have different columns: only those found in both are copied, and a
    // target column missing from the source is not named in the insert. "IdAuto" is kept out by
    // isTargetField and is not among fields either, so as in createEmpty the database is left to
    // fill it.
    for (const QString& c : targetColumns)
        if (!isTargetField(c) && has(sourceColumns, c))
            elementFields << c;
    QStringList quoted, marks;
    for (const QString& c : fields + elementFields) {
        quoted << q(c);
        marks << QStringLiteral("?");
    }
    Statement insert = db_.prepare(QStringLiteral("INSERT INTO ") + q(target) + QStringLiteral(" (") +
                                   quoted.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") +
                                   marks.join(QStringLiteral(", ")) + QStringLiteral(")"));
    Transaction tr(db_);
    int added = 0;
    for (const qint64 idAuto : rows) {
        // Asking for the format number as well keeps out a row that belongs to another format. A
        // row number given twice is added twice.
        const std::vector<Row> found = db_.select(QStringLiteral("SELECT * FROM ") + q(source) +
                                                      QStringLiteral(" WHERE \"IdAuto\" = ? AND \"Id\" = ?"),
                                                  {idAuto, sourceNumber});
        // Rows that are gone and settings rows are passed over without an error, so the count
        // returned can be smaller than the list given: five numbers with one settings row among
        // them give 4.
        if (found.empty() || found.front().text(QStringLiteral("Tipus")) == print::SettingsTipus)
            continue;
        insert.reset();
        // The shared values go in first and the element values after them, matching fields +
        // elementFields in the statement.
        insert.bindAll(own);
        for (const QString& c : elementFields)
            insert.bind(found.front().value(c));
        insert.exec();
        ++added;
    }
    tr.commit();
    return added;
}

} // namespace kta::formats
