/*
 * Prints one row per gymnast with the marks the judges gave on each apparatus. The gymnasts are
 * read by total and, if asked, again by name; the order-of-passage rows are read once and looked
 * up by bib number and apparatus. For each gymnast a value function answers the body loop element
 * by element, passing judges' codes to the cell formatter, and a finishing step trims the text.
 * The ranking is needed in both orders, because the difference column is measured from its first
 * row.
 */
#include "printing/result_sheets.h"

#include "common/failure_guard.h"
#include "common/program_state.h"
#include "common/score.h"
#include "printing/body_loop.h"
#include "printing/print_selections.h"

namespace kta::print {

JudgesPrintOptions JudgesPrintOptions::from(const ProgramState& s)
{
    JudgesPrintOptions o;
    o.tieBreaks = s.OpcioDesempat;
    o.codi2005 = s.OpcioCodi2005;
    return o;
}

// Gives the text of one judges' cell, or nothing when the column is missing, null, empty or not a
// number. The first letter of the column name picks the format: T keeps the full result, P drops
// the most zeros, and the others stand between. For example 8.7 becomes "08.700", then "8.700",
// then "8.70", and in a P column "8.7".
std::optional<QString> judgesCell(const QString& column, const Row& passage, bool codi2005)
{
    if (column.isEmpty() || !passage.has(column))
        return std::nullopt;
    const QVariant stored = passage.value(column);
    if (stored.isNull())
        return std::nullopt;
    const QString text = stored.toString();
    if (text.isEmpty())
        return std::nullopt;
    if (text.size() == 1)
        return QStringLiteral("0");
    const QChar kind = column.at(0).toUpper();
    const bool penalty = column.left(5).compare(QLatin1String("Panal"), Qt::CaseInsensitive) == 0;
    // Every value is read as a number and written "00.000" before it is shortened, whatever
    // form the score road stored it in ("8.7", "8.700").
    const auto value = parseScore(text);
    if (!value)
        return std::nullopt;
    Milli m = *value;
    // With a deduction of 1.300 and a D of 10.000 the cell shows 8.70. A column ending in 2 takes
    // its D from EXPEXE2, any other from EXPEXE, and without a readable D the cell stays empty.
    if (kind == QLatin1Char('J') && codi2005) {
        // The older code of points stored deductions: the mark is D less the deduction.
        const auto d = parseScore(
            passage.text(column.endsWith(QLatin1Char('2')) ? QStringLiteral("EXPEXE2") : QStringLiteral("EXPEXE")));
        if (!d)
            return std::nullopt;
        m = *d - m;
    }
    QString out = formatResult(m);
    if (kind != QLatin1Char('T')) {
        // Values are in thousandths, so this is exactly ten; the short text passes the cuts below
        // unchanged.
        if (codi2005 && m == 10000)
            out = QStringLiteral("10");
        if (out.size() > 1 && out.at(0) == QLatin1Char('0')) {
            out = out.mid(1, 5);
            if (out.size() >= 5 && out.at(4) == QLatin1Char('0'))
                out.truncate(4);
            if (kind == QLatin1Char('P') && out.size() >= 4 && out.at(3) == QLatin1Char('0'))
                out.truncate(3);
        } else {
            // From ten up there is no leading zero to drop, so the last decimal is cut off without
            // rounding: 12.345 prints 12.34.
            out.truncate(5);
        }
    }
    // Added after the shortening, whose tests count characters: a penalty of 0.5 goes from
    // "00.500" to "0.5" and ends as "0.5-".
    if (penalty)
        out += QLatin1Char('-');
    const auto comma = out.indexOf(QLatin1Char(','));
    if (comma >= 0)
        out[comma] = QLatin1Char('.');
    return out;
}

namespace {

// A value as the judges' sheet prints it: a total's leading blank and a column's leading "0"
// go.
QString finishJudgesText(QString v)
{
    // The blank has to go first, since only then does the text have the six characters the next
    // test looks for: " 08.700" becomes "08.700" and then "8.700".
    if (v.size() == 7 && v.at(0) == QLatin1Char(' '))
        v.remove(0, 1);
    if (v.size() == 6 && v.at(0) == QLatin1Char('0'))
        v.remove(0, 1);
    return v;
}

// A failed query is logged and gives an empty list, which the caller handles like a selection
// without gymnasts.
std::vector<Row> readGymnasts(Database& db, const SqlCondition& where, const QString& order)
{
    try {
        return db.select(QStringLiteral("SELECT * FROM \"gim\" WHERE ") + where.sql + QStringLiteral(" ORDER BY ") + order,
                         where.values);
    } catch (const DbError&) {
        reportFailure(QStringLiteral("readGymnasts"), FailureReport::LogOnly);
        return {};
    }
}

// The apparatus digit of a judges' code "$a/Column" (1 to 4); 0 for any other code.
int judgesApparatus(const QString& code)
{
    if (code.size() < 4 || code.at(0) != QLatin1Char('$') || code.at(2) != QLatin1Char('/'))
        return 0;
    const int a = code.at(1).digitValue();
    return a >= 1 && a <= 4 ? a : 0;
}

} // namespace

// Returns the number of rows drawn. The list is alphabetical for any order index other than 0.
int IMPRIMIRNOTESJUTGESSES(PrintJob& job, const JudgesPrintOptions& o)
{
    if (!job.sources.data)
        return 0;
    Database& db = *job.sources.data;
    PrintJobState& st = job.state;
    const PrintChoices& c = job.choices;
    const QString name = QStringLiteral("\"cognoms\" COLLATE UNOCASE, ") + Database::storedOrder();
    const SqlCondition where = job.selection.sql();
    const std::vector<Row> ranking =
        readGymnasts(db, where,
                     QStringLiteral("\"Total\" DESC, ") + Database::storedNumber(QStringLiteral("RanTot")) +
                         QStringLiteral(", ") + name);
    const bool alphabetical = c.ordreIndex != 0;
    const std::vector<Row> rows = alphabetical ? readGymnasts(db, where, name) : ranking;
    job.choices.labels[2] = countLabel(static_cast<int>(rows.size()), job.sources.language);
    BodyLoop loop(job);
    if (!loop.open())
        return 0;
    // The difference column always refers to the leader.
    const QString reference =
        ranking.empty() ? QStringLiteral("0")
                        : normalisedValue(storedField(ranking.front(), QStringLiteral("Total")).value_or(QStringLiteral("0")));
    if (rows.empty())
        return 0;
    // The loop gets the flag as it stood before this printout; setting it afterwards tells a later
    // printout on the same state that the document has begun.
    loop.firstPage(st.DocumentComencat);
    st.DocumentComencat = true;

    std::vector<QString> labels;
    // Only the ranking needs these labels, which are worked out from the totals of neighbouring
    // places; the alphabetical list prints the stored place.
    if (!alphabetical) {
        std::vector<RankedValue> values;
        for (const Row& r : rows)
            values.push_back({r.text(QStringLiteral("Total")), r.text(QStringLiteral("RanTot"))});
        labels = sharedPlaceLabels(values, o.tieBreaks);
    }
    const PassageRows passage = readPassage(db);
    const std::map<int, Row> none;
    int printed = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        const Row& r = rows[i];
        // A gymnast without a total is passed over but keeps her index, so labels[i] still belongs
        // to rows[i].
        if (r.value(QStringLiteral("Total")).isNull())
            continue;
        // A gymnast without any order-of-passage row prints her row with empty judges' cells.
        const auto found = passage.find(r.value(QStringLiteral("Dorsal")).toLongLong());
        const std::map<int, Row>& own = found == passage.end() ? none : found->second;
        // The function refers to this turn's row, passage rows and index, so it must not be kept
        // beyond the call of loop.row.
        BodyValue value = [&](const FormatElement& e) -> std::optional<QString> {
            const QString& code = e.NomCamp;
            if (code == QLatin1String("$Flags"))
                return storedField(r, QStringLiteral("Fed"));
            if (code == QLatin1String("$Any"))
                return birthYear(r);
            if (code == QLatin1String("$Diferencial")) {
                const auto total = storedField(r, QStringLiteral("Total"));
                const QString v = normalisedValue(total.value_or(QStringLiteral("0")));
                return trailingSignDifference(reference, v, false);
            }
            if (code == QLatin1String("RanTot")) {
                if (alphabetical)
                    return storedField(r, code);
                return i < labels.size() ? std::optional<QString>(labels[i]) : std::nullopt;
            }
            if (const int a = judgesApparatus(code)) {
                const auto row = own.find(a);
                if (row == own.end())
                    return std::nullopt;
                // The column name starts after the slash: "$3/J1" asks for column J1 of the
                // apparatus 3 row.
                return judgesCell(code.mid(3), row->second, o.codi2005);
            }
            return storedField(r, code);
        };
        BodyAdjust finish = [](const FormatElement&, ElementActual& a) { a.value = finishJudgesText(a.value); };
        // When the loop refuses a row the printout ends, and that row is not counted.
        if (!loop.row(value, finish))
            break;
        ++printed;
    }
    return printed;
}

} // namespace kta::print
