/*
 * Defines the competition's gymnast list: its columns, sort order, selection by a criterion and
 * choice of visible columns. An order is a string of key digits that pressOrderKey and
 * releaseOrderKey edit and orderSql turns into SQL. markSelection runs the criterion in
 * ProgramState over the rows in that order and stores the matching keys, their count and the
 * walk's position; updateSelectionRow then keeps these three in step as single rows change. Both
 * the selection and the cell colours test values through criterionHolds. ColumnChoice holds ten
 * tick boxes backed by the LlistatCompe settings.
 */
#include "organizer/gymnast_list.h"

#include "common/dates.h"
#include "common/program_state.h"
#include "common/row_table_model.h"
#include "common/score.h"
#include "common/settings.h"
#include "common/texts.h"
#include "scoring/organizer_settings.h"
#include "scoring/organizer_texts.h"
#include "scoring/score_desk.h"

#include <algorithm>

namespace kta {

namespace {

// The position is the list column, so the order must follow the Col constants. Code here also
// relies on ranges: ColCategory to ColTotal can be criteria and can be hidden by choice, and what
// follows ColTotal is not displayed.
const char* const Fields[ListColumnCount] = {
    "cognoms", "Dorsal", "Categoria", "Dataneix", "Club", "Grup", "Salt1", "Salt2", "Parale",
    "Barra", "Terra", "Total", "TotalSalt", "Licencia", "Fed", "NoEquip", "Institucio", "TotalSalt2"};

// The order terms by key 1 to 6, and the text of each key's word.
const char* const OrderTerms[7] = {nullptr,
                                   "\"cognoms\" COLLATE UNOCASE ASC",
                                   "\"Dorsal\"",
                                   "\"Categoria\" COLLATE UNOCASE",
                                   "\"Club\" COLLATE UNOCASE ASC",
                                   "\"Grup\" COLLATE UNOCASE",
                                   "\"Total\" DESC"};
// Entry 0 is a filler so that the key digit is the index. It must stay parallel to OrderTerms: key
// 5 sorts by Grup and is captioned with the Group word.
const int OrderWords[7] = {0, otext::NameWord, otext::NumberWord, otext::CategoryWord, otext::Team, otext::Group,
                           otext::Total};

// 0 means no order key, which lets orderSql and orderCaption skip other characters.
int keyOf(QChar c) { return (c >= QLatin1Char('1') && c <= QLatin1Char('6')) ? c.digitValue() : 0; }

bool isScoreField(const QString& field)
{
    static const QStringList scores{QStringLiteral("salt1"), QStringLiteral("salt2"), QStringLiteral("Parale"),
                                    QStringLiteral("Barra"), QStringLiteral("Terra"), QStringLiteral("Total")};
    // Case is ignored because the same field appears as "Salt1" in Fields and as "salt1" in the
    // criterion columns.
    return scores.contains(field, Qt::CaseInsensitive);
}

bool isDateField(const QString& field) { return field.compare(QLatin1String("Dataneix"), Qt::CaseInsensitive) == 0; }

// The gim field of a criterion field name, from the fixed list.
QString criterionColumnField(const QString& field)
{
    // Returns the spelling of the table, so the text of the criterion itself does not enter the
    // SQL: "salt1" gives "Salt1". Name and number lie outside the range and give an empty field.
    for (int c = ColCategory; c <= ColTotal; ++c)
        if (field.compare(QString::fromLatin1(Fields[c]), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(Fields[c]);
    return {};
}

} // namespace

QString listField(int column)
{
    // An empty name answers a column outside the table.
    return column >= 0 && column < ListColumnCount ? QString::fromLatin1(Fields[column]) : QString();
}

GymnastRow listGymnast(const RowTableModel& list, int row)
{
    GymnastRow g;
    auto text = [&](int column) { return list.value(row, column).toString(); };
    g.key = list.rowKey(row);
    g.nom = text(ColName);
    g.categoria = text(ColCategory);
    g.salt1 = text(ColVault1);
    g.salt2 = text(ColVault2);
    g.parale = text(ColBars);
    g.barra = text(ColBeam);
    g.terra = text(ColFloor);
    g.total = text(ColTotal);
    g.totalSalt = text(ColTotalSalt);
    g.totalSalt2 = text(ColTotalSalt2);
    return g;
}

QList<GridColumn> gymnastListColumns()
{
    QList<GridColumn> columns;
    for (int c = 0; c < ListColumnCount; ++c) {
        GridColumn g;
        g.field = listField(c);
        // The later fields are still part of the list though not visible: listGymnast reads the
        // vault totals from them.
        g.visible = c < ColTotalSalt;
        if (c == ColNumber || c == ColTotal)
            g.alignment = Qt::AlignRight | Qt::AlignVCenter;
        else if (c >= ColVault1 && c <= ColFloor)
            g.alignment = Qt::AlignCenter;
        // The total is the one column that cannot be typed in.
        g.readOnly = c == ColTotal;
        g.emptyAsNull = c != ColName && c != ColNoEquip;
        columns << g;
    }
    return columns;
}

SqlCondition listedGymnasts()
{
    // Must agree with the condition in renumberGymnasts, or rows in the list would be left without
    // a number.
    return {QStringLiteral("\"cognoms\" IS NOT NULL AND \"cognoms\" <> ''"), {}};
}

bool pressOrderKey(QString& order, int key)
{
    if (key < 1 || key > 6)
        return false;
    // The first key is accepted whichever it is.
    if (order.isEmpty()) {
        order = QString::number(key);
        return true;
    }
    // Name (1), number (2) and total (6) close an order: once one of them is last, no other key
    // may follow. Category, team and group can be chained freely: "34" takes 1 and becomes "341",
    // which then refuses 5.
    const int last = keyOf(order.back());
    bool refused = false;
    switch (key) {
    case 1: refused = last == 2 || last == 6; break;
    case 2: refused = last == 1 || last == 6; break;
    case 6: refused = last == 1 || last == 2; break;
    default: refused = last == 1 || last == 2 || last == 6; break;
    }
    if (refused)
        return false;
    // A key already in the order is accepted without being added twice, so "34" with 3 pressed
    // stays "34".
    if (!order.contains(QChar(u'0' + key)))
        order += QChar(u'0' + key);
    return true;
}

void releaseOrderKey(QString& order, int key)
{
    // The only key left is cleared without checking that it is the one released, so the caller
    // must know that key is in the order, as toggleOrderKey does.
    if (order.size() == 1) {
        order.clear();
        return;
    }
    // The other keys keep their sequence: "341" without 4 is "31".
    order.remove(QChar(u'0' + key));
}

bool toggleOrderKey(QString& order, int key)
{
    // Releasing succeeds in every case; only a press can be refused, and then false comes back
    // with the order unchanged.
    if (order.contains(QChar(u'0' + key))) {
        releaseOrderKey(order, key);
        return true;
    }
    return pressOrderKey(order, key);
}

QString orderSql(const QString& order)
{
    // The sequence of the digits is the sort priority: "43" sorts by team first, then by category.
    QStringList terms;
    for (QChar c : order)
        if (const int k = keyOf(c))
            terms << QString::fromLatin1(OrderTerms[k]);
    // The result has at least one term. SeleccionarFiles and renumberGymnasts depend on that, as
    // they add a comma and further terms after it.
    if (terms.isEmpty())
        return QString::fromLatin1(OrderTerms[1]);
    return terms.join(QStringLiteral(","));
}

QString orderCaption(const QString& order)
{
    QStringList words;
    for (QChar c : order)
        if (const int k = keyOf(c))
            words << Texts::get(OrderWords[k]);
    // An empty order has its own wording, although orderSql sorts it by name.
    if (order.isEmpty())
        return Texts::get(otext::UnspecifiedOrder);
    return Texts::get(otext::OrderOfListing) + QStringLiteral(" : ") + words.join(QStringLiteral("+"));
}

QString cleanedOrder(const QString& order)
{
    if (order.trimmed().isEmpty() || valOf(order) == 0.0)
        return {};
    // Each digit presses its order button in turn, under the buttons' own rules: a stored order
    // edited by hand gives the order those presses give, never one the buttons refuse.
    QString pressed;
    // Reading stops at the first character that is no digit, but a refused digit is merely
    // skipped: "3415" gives "341", and "374" gives "34" because 7 is no order key.
    for (const QChar c : order) {
        if (!c.isDigit())
            break;
        pressOrderKey(pressed, c.digitValue());
    }
    return pressed;
}

Criterion Criterion::fromState(const ProgramState& s)
{
    return {s.SeleccioCamp, s.SeleccioOperador, s.SeleccioValor};
}

bool criterionHolds(const QString& stored, int op, const QString& value, bool asDate)
{
    // An empty cell meets no criterion, not even "differs from".
    if (stored.isEmpty())
        return false;
    int cmp = 0;
    // Compared as dates because day-first text would sort by day: "10/01/2009" would come after
    // "05/03/2010". If either side cannot be read, the answer is no for each operator, including
    // "differs from".
    if (asDate) {
        const auto a = storedDate(stored); // older files keep some as "yyyy-mm-dd"
        const auto b = dateFromText(value);
        if (!a || !b)
            return false;
        cmp = *a < *b ? -1 : (*a == *b ? 0 : 1);
    } else {
        // Scores are compared as text too, which works because of the leading zero: "09.500" sorts
        // below "12.345", while "9.5" would sort above it. That is why normalisedCriterionValue
        // pads what is typed.
        cmp = QString::compare(stored, value, Qt::CaseInsensitive);
    }
    // Operators 2 and 3 include the value itself; an unknown operator selects nothing.
    switch (op) {
    case 0: return cmp == 0;
    case 1: return cmp != 0;
    case 2: return cmp >= 0;
    case 3: return cmp <= 0;
    default: return false;
    }
}

bool cellMeetsCriterion(const QString& cellText, int column, int op, const QString& value)
{
    return criterionHolds(cellText, op, value, column == ColBirth);
}

QList<qint64> SeleccionarFiles(Database& db, const QString& orderBy, const Criterion& criterion)
{
    QList<qint64> keys;
    const QString field = criterionColumnField(criterion.field);
    // Without a value or a known field nothing is selected and the database is not asked.
    if (criterion.value.isEmpty() || field.isEmpty())
        return keys;
    const SqlCondition listed = listedGymnasts();
    // SQL supplies only the listed rows and their order. The criterion is tested row by row in
    // criterionHolds, so the keys found here match the test applied later to single cells. orderBy
    // must not be empty, as a comma follows it.
    const auto rows = db.select(QStringLiteral("SELECT ") + Database::rowKey() + QStringLiteral(", ") + Database::quoted(field) +
                                    QStringLiteral(" FROM gim WHERE ") + listed.sql + QStringLiteral(" ORDER BY ") +
                                    orderBy + QStringLiteral(", ") + Database::storedOrder(),
                                listed.values);
    const bool asDate = isDateField(field);
    for (const Row& r : rows)
        if (!r[1].isNull() && criterionHolds(r[1].toString(), criterion.op, criterion.value, asDate))
            keys << r[0].toLongLong();
    return keys;
}

void markSelection(Database& db, ProgramState& s)
{
    // Without a value the previous selection is left standing, not cleared.
    if (s.SeleccioValor.isEmpty())
        return;
    // A ready SQL order takes precedence; the key digits are translated only when there is none.
    s.SeleccioFiles = SeleccionarFiles(db, s.OrdreLlistatSQL.isEmpty() ? orderSql(s.OrdreLlistat) : s.OrdreLlistatSQL,
                                       Criterion::fromState(s));
    s.SeleccioNombreFiles = static_cast<qint32>(s.SeleccioFiles.size());
    // The keys are new, so the walk begins again at the first one.
    s.SeleccioPosicio = 0;
}

bool updateSelectionRow(ProgramState& s, qint64 key, const QString& cellText, bool deleting,
                        const std::function<int(qint64 key)>& listPosition)
{
    // Column 0 means that no criterion is active.
    if (s.SeleccioColumna == 0)
        return false;
    const qint32 before = s.SeleccioNombreFiles;
    // A row being deleted must leave the selection whatever its cell says.
    const bool holds = !deleting && cellMeetsCriterion(cellText, s.SeleccioColumna, s.SeleccioOperador, s.SeleccioValor);
    const qsizetype at = s.SeleccioFiles.indexOf(key);
    if (!holds && at >= 0) {
        // Keys behind the removed one move up a place. With the walk at 3 and the key at 1
        // removed, the position becomes 2 and still points to the same gymnast.
        s.SeleccioFiles.removeAt(at);
        // The walk by Enter goes on from where it stood.
        if (at < s.SeleccioPosicio)
            --s.SeleccioPosicio;
        // Needed when the last key goes while the walk stands on it: of four keys at position 3,
        // three remain and the position falls to 2. An empty selection gives 0.
        s.SeleccioPosicio = static_cast<qint16>(std::clamp<qsizetype>(s.SeleccioPosicio, 0, std::max<qsizetype>(0, s.SeleccioFiles.size() - 1)));
    } else if (holds && at < 0) {
        // Without a position function the key simply goes last.
        qsizetype place = s.SeleccioFiles.size();
        if (listPosition) {
            const int row = listPosition(key);
            // Inserting before the first selected row that stands lower in the list keeps the keys
            // in list order, as SeleccionarFiles delivers them.
            for (qsizetype i = 0; i < s.SeleccioFiles.size(); ++i)
                if (listPosition(s.SeleccioFiles.at(i)) > row) {
                    place = i;
                    break;
                }
        }
        s.SeleccioFiles.insert(place, key);
        // A key inserted at or before the walk's place pushes it on by one, so it stays on the
        // same gymnast. A first key in an empty selection leaves the position alone.
        if (place <= s.SeleccioPosicio && s.SeleccioFiles.size() > 1)
            s.SeleccioPosicio = static_cast<qint16>(s.SeleccioPosicio + 1);
    }
    s.SeleccioNombreFiles = static_cast<qint32>(s.SeleccioFiles.size());
    // One call adds or removes at most one key, so comparing the counts is enough to report a
    // change.
    return s.SeleccioNombreFiles != before;
}

QList<CriterionColumn> criterionColumns(Database& db, const QString& textCap)
{
    // Looks for one value that is neither empty nor textCap; Null fails both comparisons. A column
    // without such a value would give the user nothing to choose.
    auto has = [&](const char* field) {
        const QString f = Database::quoted(QString::fromLatin1(field));
        return db.scalar(QStringLiteral("SELECT 1 FROM gim WHERE ") + f + QStringLiteral(" <> '' AND ") + f +
                             QStringLiteral(" <> ? LIMIT 1"),
                         {textCap})
            .isValid();
    };
    using namespace otext;
    QList<CriterionColumn> list;
    if (has("Categoria"))
        list << CriterionColumn{ColCategory, QStringLiteral("Categoria"), Texts::get(Category), true, false};
    // Birth date, like the results below, is offered without looking for values.
    list << CriterionColumn{ColBirth, QStringLiteral("Dataneix"), Texts::get(DateOfBirth), false, true};
    if (has("Club"))
        list << CriterionColumn{ColClub, QStringLiteral("Club"), Texts::get(Team), true, false};
    if (has("Grup"))
        list << CriterionColumn{ColGroup, QStringLiteral("Grup"), Texts::get(Group), true, true};
    const QString vault = Texts::get(Vault);
    // The lower-case "salt1" and "salt2" still work as criterion fields, because the lookups by
    // field name ignore case.
    list << CriterionColumn{ColVault1, QStringLiteral("salt1"), vault + QStringLiteral(" nº1"), false, true}
         << CriterionColumn{ColVault2, QStringLiteral("salt2"), vault + QStringLiteral(" nº2"), false, true}
         << CriterionColumn{ColBars, QStringLiteral("Parale"), Texts::get(Bars), false, true}
         << CriterionColumn{ColBeam, QStringLiteral("Barra"), Texts::get(Beam), false, true}
         << CriterionColumn{ColFloor, QStringLiteral("Terra"), Texts::get(Floor), false, true}
         << CriterionColumn{ColTotal, QStringLiteral("Total"), Texts::get(Total), false, true};
    return list;
}

QStringList criterionValues(Database& db, const QString& field, const QString& textCap)
{
    // Category and team values are those in use in gim, while groups come from their own table
    // Grups, so a group without gymnasts is listed too. Another field gives an empty list without
    // a query.
    QString sql;
    if (field.compare(QLatin1String("Categoria"), Qt::CaseInsensitive) == 0)
        sql = QStringLiteral("SELECT \"Categoria\" FROM gim WHERE \"Categoria\" <> '' AND \"Categoria\" <> ? "
                             "GROUP BY \"Categoria\" ORDER BY \"Categoria\"");
    else if (field.compare(QLatin1String("Club"), Qt::CaseInsensitive) == 0)
        sql = QStringLiteral("SELECT \"Club\" FROM gim WHERE \"Club\" <> '' AND \"Club\" <> ? GROUP BY \"Club\" "
                             "ORDER BY \"Club\"");
    else if (field.compare(QLatin1String("Grup"), Qt::CaseInsensitive) == 0)
        sql = QStringLiteral("SELECT \"Grup\" FROM Grups WHERE \"Grup\" <> '' AND \"Grup\" <> ? GROUP BY \"Grup\" "
                             "ORDER BY \"Grup\"");
    else
        return {};
    QStringList values;
    for (const Row& r : db.select(sql, {textCap}))
        values << r[0].toString();
    return values;
}

QString normalisedCriterionValue(const QString& typed, const QString& field)
{
    if (isDateField(field)) {
        // Brought to the list's day-first form; a text that is no date is returned as typed.
        if (const auto d = dateFromText(typed))
            return d->toString(QStringLiteral("dd/MM/yyyy"));
        return typed;
    }
    if (!isScoreField(field))
        return typed;
    const auto v = parseScore(typed);
    // Zero is left as typed, so "0" stays equal to the "0" that normaliseCellScore puts in a cell
    // instead of turning into a padded number.
    if (!v || *v == 0)
        return typed;
    // Values this large in either direction bypass the result and total formats and simply get
    // three decimals.
    if (*v >= 100000 || *v <= -100000)
        return formatFixed(*v, 3);
    if (field.compare(QLatin1String("Total"), Qt::CaseInsensitive) == 0)
        return formatTotal(*v);
    // Typed 9.5 must become "09.500", or the text comparison in criterionHolds would not find the
    // cell.
    return formatResult(*v);
}

bool criterionValueFits(const QString& value, const QString& field)
{
    // Too short to have a third character: acceptable for any field except a date.
    if (value.size() < 3)
        return !isDateField(field);
    // The third character tells the kinds apart: "05/03/2010" has a slash there and "09.500" a
    // point. The ranges refuse ':' to 'z', which covers the plain letters, and '!' to '-', which
    // covers the comma; digits, point and slash get through.
    const ushort c = value.at(2).unicode();
    if ((c >= 58 && c <= 122) || (c >= 33 && c <= 45))
        return false;
    const bool slash = value.at(2) == QLatin1Char('/');
    return isDateField(field) ? slash : !slash;
}

QString highlightStyle(const ProgramState& s, const QString& criterionCellText, int column)
{
    if (s.SeleccioColumna == 0)
        return QStringLiteral("NoNagreta");
    // criterionCellText is the row's cell in the criterion's column, not the cell being drawn, so
    // the whole row is coloured by one answer.
    if (!cellMeetsCriterion(criterionCellText, s.SeleccioIndexCamp, s.SeleccioOperador, s.SeleccioResultat))
        return QStringLiteral("ColNegra");
    // Tested before the criterion's own column, so with a criterion on the total that cell turns
    // bold grey and not red.
    if (column == ColName || column == ColNumber || column == ColTotal)
        return QStringLiteral("ColGrisNegreta");
    if (column == s.SeleccioIndexCamp)
        return QStringLiteral("ColVermell");
    return QStringLiteral("ColGrisNoNegreta");
}

void defineListStyles(GridStyles& styles)
{
    // This grey background is shared by the three styles highlightStyle gives to rows that meet
    // the criterion. The style names must stay equal to the ones it returns.
    const QColor grey(192, 192, 192);
    styles.define(QStringLiteral("Seleccio"), {QColor(0, 0, 255), std::nullopt, false, true});
    styles.define(QStringLiteral("NoSeleccio"), {QColor(0, 0, 0), std::nullopt, false, false});
    styles.define(QStringLiteral("NoNagreta"), {std::nullopt, std::nullopt, false, std::nullopt});
    styles.define(QStringLiteral("ColVermell"), {QColor(255, 0, 0), grey, false, std::nullopt});
    styles.define(QStringLiteral("ColGrisNegreta"), {std::nullopt, grey, true, std::nullopt});
    styles.define(QStringLiteral("ColGrisNoNegreta"), {std::nullopt, grey, false, std::nullopt});
    styles.define(QStringLiteral("ColNegra"), {QColor(0, 0, 0), QColor(255, 255, 255), false, std::nullopt});
}

// In the order of the list columns from ColCategory to ColTotal, because shows() finds a box by
// subtraction. Index 5, the second vault, has rules of its own in load, save and tickSecondVault.
const std::array<const char*, 10> ColumnChoice::keys = {"ColCat", "ColDat", "ColClu", "ColGru", "ColSa1",
                                                        "ColSa2", "ColPar", "ColBar", "ColTer", "ColTot"};
const std::array<bool, 10> ColumnChoice::defaults = {true, false, true, false, true, true, true, true, true, true};

void ColumnChoice::load()
{
    const QString list = QStringLiteral("LlistatCompe");
    for (size_t i = 0; i < boxes.size(); ++i) {
        const QString key = QString::fromLatin1(keys[i]);
        // A box without a stored setting keeps its present value.
        if (!Settings::contains(list, key))
            continue;
        // The second vault depends on a further setting, so its stored value is only a wish that
        // setSecondVault may turn down.
        if (i == 5) {
            setSecondVault(valOf(Settings::get(list, key)) != 0.0);
        } else {
            boxes[i] = valOf(Settings::get(list, key)) != 0.0;
        }
    }
}

void ColumnChoice::loadAfterOptions()
{
    // load() has to run first, as it would overwrite the correction made below. With ColSa2 at 1
    // and OcultarSalt not 1, load() unticks the second vault, and it is ticked again here unless
    // OcultarAparells is 1.
    load();
    const QString list = QStringLiteral("LlistatCompe");
    const bool othersHidden = valOf(Settings::get(list, QStringLiteral("OcultarAparells"))) == 1.0;
    if (!othersHidden && Settings::contains(list, QStringLiteral("ColSa2")))
        boxes[5] = valOf(Settings::get(list, QStringLiteral("ColSa2"))) != 0.0;
}

void ColumnChoice::setSecondVault(bool wanted)
{
    const bool vaultKept = valOf(Settings::get(QStringLiteral("LlistatCompe"), QStringLiteral("OcultarSalt"))) == 1.0;
    // Changes the box only, so the stored ColSa2 survives and can be applied later.
    boxes[5] = vaultKept && wanted;
}

bool ColumnChoice::tickSecondVault(bool on)
{
    // Returning false here avoids writing the setting again and tells the caller that nothing
    // changed.
    if (boxes[5] == on)
        return false;
    boxes[5] = on;
    Settings::set(QStringLiteral("LlistatCompe"), QStringLiteral("ColSa2"), on ? QStringLiteral("1") : QStringLiteral("0"));
    return true;
}

void ColumnChoice::save() const
{
    for (size_t i = 0; i < boxes.size(); ++i)
        if (i != 5)
            Settings::set(QStringLiteral("LlistatCompe"), QString::fromLatin1(keys[i]),
                          boxes[i] ? QStringLiteral("1") : QStringLiteral("0"));
}

bool ColumnChoice::shows(int listColumn) const
{
    if (listColumn == ColName || listColumn == ColNumber)
        return true;
    // The fields after the total have no box and stay hidden; this check also keeps the index
    // below within the ten boxes.
    if (listColumn < ColCategory || listColumn > ColTotal)
        return false;
    return boxes[static_cast<size_t>(listColumn - ColCategory)];
}

int nextFreeNumber(Database& db, int proposal)
{
    // A negative proposal starts the search at 0.
    int n = std::max(proposal, 0);
    Statement st = db.prepare(QStringLiteral("SELECT 1 FROM gim WHERE \"Dorsal\" = ? LIMIT 1"));
    // Ends at the first number not in gim: with 10 and 11 taken, a proposal of 10 gives 12. The
    // number is not reserved, so it has to be stored before the next call or the same one comes
    // back.
    for (;;) {
        st.reset();
        st.bind(n);
        st.exec();
        if (!st.next())
            return n;
        ++n;
    }
}

} // namespace kta
