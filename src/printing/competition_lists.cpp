/*
 * Prints the lists of a competition: gymnasts, withdrawals, teams, coaches, judges, groups and
 * penalties. competitionListMember picks the function for a list kind; that function builds the
 * query with its sort order, reads the rows and returns 0 without drawing when there are none.
 * Most lists then go through drawList, which asks the list's own codes first and the record's
 * fields second. Teams use printRecords, and judges run their own loop because their elements may
 * stand at fixed places on the page.
 */
#include "printing/competition_lists.h"

#include "common/failure_guard.h"
#include "common/texts.h"
#include "printing/body_loop.h"
#include "printing/print_selections.h"

#include <QRegularExpression>
#include <algorithm>

namespace kta::print {

namespace {

constexpr int NoTeamText = 737; // "No team"
constexpr int NoGroupText = 8;  // "(None)", the no-group row

QString q(const char* field) { return Database::quoted(QString::fromLatin1(field)); }
// A text field in the order the lists use: without regard to case.
QString byText(const char* field) { return q(field) + QStringLiteral(" COLLATE UNOCASE"); }

// A missing database or a failed query gives no rows, which callers cannot tell from an empty
// table: they print nothing, and a failed query is only logged.
std::vector<Row> readRows(Database* db, const QString& sql, const QVariantList& values = {})
{
    if (!db)
        return {};
    try {
        return db->select(sql, values);
    } catch (const DbError&) {
        reportFailure(QStringLiteral("readRows"), FailureReport::LogOnly);
        return {};
    }
}

bool isTrue(const QVariant& v) { return !v.isNull() && v.toInt() != 0; }

// The condition of the gymnast and withdrawal lists; all people with a name when the job has none.
SqlCondition listCondition(const PrintJob& job)
{
    if (!job.listCondition.sql.trimmed().isEmpty())
        return job.listCondition;
    return {QStringLiteral("\"cognoms\" IS NOT NULL AND \"cognoms\" <> ''"), {}};
}

// The codes the gymnast and withdrawal lists compute: the birth year and the no-team mark.
std::optional<QString> personCode(const Row& r, const FormatElement& e, int language)
{
    if (e.NomCamp == QLatin1String("$Any")) {
        const QString year = birthYear(r.text(QStringLiteral("Dataneix")));
        return year.isEmpty() ? std::nullopt : std::optional<QString>(year);
    }
    if (e.NomCamp == QLatin1String("$NoEquip")) {
        if (isTrue(r.value(QStringLiteral("NoEquip"))))
            return Texts::get(NoTeamText, language);
        return QString();
    }
    return std::nullopt;
}

// The records through the body driver: admitted ones only, each with the member's own codes
// before its fields. Nothing at all when there is no record.
int drawList(PrintJob& job, const std::vector<Row>& records, const std::function<bool(const Row&)>& admitted,
             const std::function<std::optional<QString>(const Row&, const FormatElement&)>& own,
             const BodyAdjust& adjust = {})
{
    // The page part is drawn before the records are looked at, so callers return earlier when
    // their query gave no rows.
    BodyLoop loop(job);
    if (!loop.open())
        return 0;
    loop.firstPage();
    int drawn = 0;
    for (const Row& record : records) {
        // A record that is not admitted takes no row, so it leaves no gap and does not change the
        // band colours.
        if (admitted && !admitted(record))
            continue;
        const BodyValue fields = recordValues(record);
        const BodyValue value = [&](const FormatElement& e) -> std::optional<QString> {
            if (own) {
                // An empty answer ends the search here instead of falling through to the record's
                // field.
                if (auto v = own(record, e))
                    return v->isEmpty() ? std::nullopt : v;
            }
            return fields(e);
        };
        if (!loop.row(value, adjust))
            break;
        ++drawn;
    }
    return drawn;
}

// Licence and bib number sort by their stored values, the other columns as text without regard to
// case. An unknown sort, 0 included, gives the name order.
QString gymnastOrder(int sort)
{
    switch (sort) {
    case 1: return byText("cognoms"); // then by birth date, in the program
    case 2: return byText("Club") + QStringLiteral(", ") + byText("Categoria") + QStringLiteral(", ") + byText("cognoms");
    case 3: return q("Licencia") + QStringLiteral(", ") + byText("cognoms");
    case 4: return byText("Categoria") + QStringLiteral(", ") + byText("Club") + QStringLiteral(", ") + byText("cognoms");
    case 5: return q("Dorsal") + QStringLiteral(", ") + byText("cognoms");
    case 6: return byText("Grup") + QStringLiteral(", ") + byText("cognoms");
    default: return byText("cognoms") + QStringLiteral(", ") + byText("Club");
    }
}

// The numbers are one lower than in gymnastOrder, which has the birth date at 1: club is 1 here
// and 2 there, so a sort index cannot be passed from one to the other.
QString withdrawalOrder(int sort)
{
    switch (sort) {
    case 1: return byText("club") + QStringLiteral(", ") + byText("categoria") + QStringLiteral(", ") + byText("cognoms");
    case 2: return byText("categoria") + QStringLiteral(", ") + byText("club") + QStringLiteral(", ") + byText("cognoms");
    case 3: return q("dorsal") + QStringLiteral(", ") + byText("cognoms");
    case 4: return byText("grup") + QStringLiteral(", ") + byText("cognoms");
    default: return byText("cognoms") + QStringLiteral(", ") + byText("club");
    }
}

// The order is pasted into the statement as it is, so it must come from the fixed orders above;
// the condition's values are bound.
std::vector<Row> people(const PrintJob& job, const char* table, const QString& order)
{
    const SqlCondition c = listCondition(job);
    return readRows(job.sources.data,
                    QStringLiteral("SELECT * FROM ") + q(table) + QStringLiteral(" WHERE (") + c.sql +
                        QStringLiteral(") ORDER BY ") + order,
                    c.values);
}

// Birth dates are stored as day-first text: their order is the dates', not the texts'. Rows
// without a date come first, as the name order leaves them.
void sortByBirthDate(std::vector<Row>& rows)
{
    // A stable sort keeps the name order of the query among equal dates. As texts "14/3/2009"
    // would come before "2/11/2008"; as dates the second comes first.
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
        const auto da = storedBirthDate(a.text(QStringLiteral("Dataneix")));
        const auto db = storedBirthDate(b.text(QStringLiteral("Dataneix")));
        // With both dates missing this is false, so the two rows count as equal, which the sort
        // needs for a consistent order.
        if (!da || !db)
            return !da && db;
        return *da < *db;
    });
}

QString trimmedLicence(const QVariant& v) { return v.isNull() ? QString() : v.toString().trimmed(); }

} // namespace

std::optional<QDate> storedBirthDate(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    // The formats are tried in turn and day comes before month: "3/5/2009" is 3 May. Each must
    // match the whole text.
    for (const char* format : {"d/M/yyyy", "d-M-yyyy", "d.M.yyyy", "yyyy-MM-dd", "yyyy/MM/dd"}) {
        const QDate d = QDate::fromString(t, QString::fromLatin1(format));
        if (d.isValid())
            return d;
    }
    // Catches a date followed by a time, such as "2009-05-03 00:00:00", which the whole-text
    // formats turn down.
    const QDate iso = QDate::fromString(t.left(10), Qt::ISODate);
    return iso.isValid() ? std::optional<QDate>(iso) : std::nullopt;
}

QString birthYear(const QString& text)
{
    if (const auto d = storedBirthDate(text))
        return QStringLiteral("%1").arg(d->year(), 4, 10, QLatin1Char('0'));
    // For text that is no full date, the first four digits in a row are taken: "2009" alone gives
    // 2009. Without such a run the result is empty.
    static const QRegularExpression year(QStringLiteral("(\\d{4})"));
    const auto m = year.match(text);
    return m.hasMatch() ? m.captured(1) : QString();
}

// Drops one leading zero from a six-character value: "00.300" becomes "0.300", while "10.000" and
// "0.300" stay as they are.
QString penaltyValueText(const QString& text)
{
    return text.size() == 6 && text.startsWith(QLatin1Char('0')) ? text.mid(1) : text;
}

// Splits a code by position: "$3TEMNom" gives apparatus 3, position "TEM" and field "Nom". A
// shorter code leaves the later parts empty. "$Flags" is left out so that it still reaches the
// record's federation.
std::optional<PanelCode> panelCode(const QString& code)
{
    if (!code.startsWith(QLatin1Char('$')) || code == QLatin1String("$Flags"))
        return std::nullopt;
    return PanelCode{code.size() > 1 ? code.at(1) : QChar(), code.mid(2, 3), code.mid(5)};
}

int IMPRIMIRCOMPEGIMNASTES(PrintJob& job, int sort, const std::optional<std::vector<PickedGymnast>>& picked)
{
    std::vector<Row> rows = people(job, "gim", gymnastOrder(sort));
    if (rows.empty())
        return 0;
    // The query has ordered by name only; the dates are sorted here because the database holds
    // them as text.
    if (sort == 1)
        sortByBirthDate(rows);
    // Set before drawList so that the job state holds it when the page part is drawn. With a pick
    // it counts the entries picked, not the rows found for them.
    job.state.nBaixes = picked ? static_cast<int>(picked->size()) : static_cast<int>(rows.size());
    std::function<bool(const Row&)> admitted;
    if (picked) {
        admitted = [&](const Row& r) {
            const QString licence = trimmedLicence(r.value(QStringLiteral("Licencia")));
            // A licence that is empty or "0" identifies nobody, so such a gymnast is matched by
            // the exact name. One with a licence is matched by the licence alone, even if the name
            // differs.
            const bool byName = licence.isEmpty() || licence == QLatin1String("0");
            const QString name = r.text(QStringLiteral("cognoms"));
            return std::any_of(picked->begin(), picked->end(), [&](const PickedGymnast& p) {
                return byName ? p.name == name : p.licence.trimmed() == licence;
            });
        };
    }
    const int language = job.sources.language;
    return drawList(job, rows, admitted, [language](const Row& r, const FormatElement& e) {
        return personCode(r, e, language);
    });
}

// Same path as the gymnasts, without a pick: all rows that meet the condition are printed and
// counted.
int IMPRIMIRCOMPEBAIXES(PrintJob& job, int sort)
{
    const std::vector<Row> rows = people(job, "Baixes", withdrawalOrder(sort));
    if (rows.empty())
        return 0;
    job.state.nBaixes = static_cast<int>(rows.size());
    const int language = job.sources.language;
    return drawList(job, rows, {}, [language](const Row& r, const FormatElement& e) {
        return personCode(r, e, language);
    });
}

int IMPRIMIRCOMPEEQUIPS(PrintJob& job, int sort)
{
    // Grouping by both columns lists a club once for each federation it appears under. Club and
    // Fed are the only fields a format can print here; "$Flags" reads Fed.
    const std::vector<Row> teams = readRows(
        job.sources.data,
        sort == 1 ? QStringLiteral("SELECT \"Club\", \"Fed\" FROM \"gim\" GROUP BY \"Club\", \"Fed\" "
                                   "ORDER BY \"Fed\" COLLATE UNOCASE, \"Club\" COLLATE UNOCASE")
                  : QStringLiteral("SELECT \"Club\", \"Fed\" FROM \"gim\" GROUP BY \"Club\", \"Fed\" "
                                   "ORDER BY \"Club\" COLLATE UNOCASE"));
    return printRecords(job, teams);
}

int IMPRIMIRCOMPEENTRENADORS(PrintJob& job, int sort)
{
    QString order;
    switch (sort) {
    case 1: order = byText("Equip") + QStringLiteral(", ") + byText("Entrenador"); break;
    case 2: order = q("Licencia") + QStringLiteral(", ") + byText("Entrenador"); break;
    case 3: order = byText("Federacio") + QStringLiteral(", ") + byText("Entrenador"); break;
    default: order = byText("Entrenador") + QStringLiteral(", ") + byText("Equip"); break;
    }
    const std::vector<Row> rows = readRows(
        job.sources.data,
        QStringLiteral("SELECT * FROM \"Entrenador\" WHERE \"Entrenador\" IS NOT NULL AND \"Entrenador\" <> '' ORDER BY ") +
            order);
    if (rows.empty())
        return 0;
    // No codes of its own: elements are filled from the columns of the record.
    return drawList(job, rows, {}, {});
}

int IMPRIMIRCOMPEJUTGESSES(PrintJob& job, int sort)
{
    QString order;
    switch (sort) {
    case 1: order = q("NumAparell") + QStringLiteral(", ") + byText("NumJut") + QStringLiteral(", ") + byText("Nom"); break;
    case 2: order = byText("NumJut") + QStringLiteral(", ") + q("NumAparell") + QStringLiteral(", ") + byText("Nom"); break;
    case 3: order = byText("Club") + QStringLiteral(", ") + byText("Nom"); break;
    default: order = byText("Nom") + QStringLiteral(", ") + q("NumAparell"); break;
    }
    const std::vector<Row> rows = readRows(
        job.sources.data, QStringLiteral("SELECT * FROM \"Jutges\" WHERE \"Nom\" IS NOT NULL AND \"Nom\" <> '' ORDER BY ") + order);
    if (rows.empty())
        return 0;
    BodyLoop loop(job);
    if (!loop.open())
        return 0;
    loop.firstPage();
    // One panel element in the format is enough to treat the whole printout as a sheet.
    const bool sheet = std::any_of(loop.elements().begin(), loop.elements().end(),
                                   [](const FormatElement& e) { return panelCode(e.NomCamp).has_value(); });
    // The font the printer holds: that of the text drawn last.
    TextStyle current{job.state.LletraCos, job.state.TemanyCos, false, false, false};
    int beamTimeJudges = 0; // "$3TEMNom" elements that printed, over the whole printout
    // Called only for elements that have a text, so a panel element no judge of this record fills
    // neither moves nor counts. With the origin at 40, an element line of 100 and a text 4 high,
    // the text goes to 145; a second beam time judge goes to 140.
    const BodyAdjust adjust = [&](const FormatElement& e, ElementActual& a) {
        const auto panel = panelCode(e.NomCamp);
        if (!panel)
            return;
        if (e.NomCamp == QLatin1String("$3TEMNom"))
            ++beamTimeJudges;
        // A panel element stands on the page: below its place by one line of its text and 1 mm,
        // except the beam time judges after the first, which take the place itself.
        a.top = loop.originLine() + e.LiniaInicial + job.state.DesplacamentY;
        const bool laterBeamTimeJudge = beamTimeJudges > 1 && panel->apparatus == QLatin1Char('3') &&
                                        panel->position == QLatin1String("TEM");
        // Measured in the style of the text drawn before, not in the element's own; the after
        // callback below must therefore run for each text.
        if (!laterBeamTimeJudge)
            a.top += job.canvas.textSize(current, a.value).height() + 1;
    };
    const BodyAfter after = [&](const FormatElement&, const ElementActual& placed) {
        // An empty value means nothing was drawn, so the style held does not change.
        if (!placed.value.isEmpty())
            current = placed.style;
    };
    int drawn = 0;
    for (const Row& record : rows) {
        const BodyValue fields = recordValues(record);
        const QString apparatus = record.text(QStringLiteral("NumAparell")).trimmed();
        const QString position = record.text(QStringLiteral("NumJut"));
        const BodyValue value = [&](const FormatElement& e) -> std::optional<QString> {
            const auto panel = panelCode(e.NomCamp);
            if (!panel)
                return fields(e);
            // Each judge fills only the elements of her own apparatus and position: a record with
            // NumAparell 3 and NumJut "TEM" fills "$3TEMNom" and leaves the other panel elements
            // empty. NumJut is compared exactly, without trimming.
            if (panel->field.isEmpty() || QString(panel->apparatus) != apparatus || panel->position != position)
                return std::nullopt;
            // The copy carries the bare field name, so the ordinary field lookup reads "Nom" and
            // formats it as in other lists.
            FormatElement named = e;
            named.NomCamp = panel->field;
            return fields(named);
        };
        if (!loop.row(value, adjust, after))
            break;
        ++drawn;
        // On a sheet the judges share one page. Without this each record would move the row on,
        // and a long list would break the page in the middle of the panel.
        if (sheet)
            loop.holdRow();
    }
    return drawn;
}

int IMPRIMIRCOMPEGRUPS(PrintJob& job, const QString& noneName)
{
    // The no-group row carries the language of the computer that opened the file last: a shared
    // file printed here in another language still leaves it out.
    QVariantList none{noneName};
    for (const QString& name : Texts::inEveryLanguage(NoGroupText))
        none << name;
    QString sql = QStringLiteral("SELECT * FROM \"Grups\" WHERE \"Grup\" IS NOT NULL AND \"Grup\" <> ''");
    // One condition is added for each name in the list, so the number of placeholders equals the
    // number of bound values. The comparison ignores case.
    for (qsizetype i = 0; i < none.size(); ++i)
        sql += QStringLiteral(" AND \"Grup\" <> ? COLLATE UNOCASE");
    const std::vector<Row> rows = readRows(job.sources.data, sql + QStringLiteral(" ORDER BY ") + byText("Grup"), none);
    if (rows.empty())
        return 0;
    return drawList(job, rows, {}, {});
}

int IMPRIMIRCOMPEPENAL(PrintJob& job, int sort)
{
    // Only sort 0 puts the penalty number first; any other value orders by club.
    const QString order = sort == 0 ? byText("NumPen") + QStringLiteral(", ") + byText("Club")
                                    : byText("Club") + QStringLiteral(", ") + byText("NumPen");
    const std::vector<Row> rows = readRows(
        job.sources.data, QStringLiteral("SELECT * FROM \"PenEquip\" WHERE \"Club\" IS NOT NULL AND \"Club\" <> '' ORDER BY ") + order);
    if (rows.empty())
        return 0;
    // Penalties have no federation: "$Flags" is only a field name here, which they lack.
    const auto own = [](const Row&, const FormatElement& e) -> std::optional<QString> {
        // The empty string stops the lookup before recordValues would turn the code into the Fed
        // field.
        if (e.NomCamp == QLatin1String("$Flags"))
            return QString();
        return std::nullopt;
    };
    // The adjustment runs on each text of the row, not on the value column alone; it changes only
    // six-character texts that begin with 0.
    return drawList(job, rows, {}, own, [](const FormatElement&, ElementActual& a) { a.value = penaltyValueText(a.value); });
}

// The functions returned read the choices when they run, not when they are made, so the job must
// be filled in by then. The count of rows drawn is dropped. An unknown kind gives an empty
// function, which must be tested before it is called.
PrintMember competitionListMember(int listKind)
{
    switch (listKind) {
    case ListGymnasts:
        return [](PrintJob& job, const RunPlan&) {
            IMPRIMIRCOMPEGIMNASTES(job, job.choices.ordreIndex, job.sources.pickedGymnasts);
        };
    case ListTeams: return [](PrintJob& job, const RunPlan&) { IMPRIMIRCOMPEEQUIPS(job, job.choices.ordreIndex); };
    case ListCoaches:
        return [](PrintJob& job, const RunPlan&) { IMPRIMIRCOMPEENTRENADORS(job, job.choices.ordreIndex); };
    case ListJudges: return [](PrintJob& job, const RunPlan&) { IMPRIMIRCOMPEJUTGESSES(job, job.choices.ordreIndex); };
    case ListGroups:
        // Groups have a single order, so the sort choice is not used; the name passed is that of
        // the no-group row in the printout's language.
        return [](PrintJob& job, const RunPlan&) { IMPRIMIRCOMPEGRUPS(job, Texts::get(NoGroupText, job.sources.language)); };
    case ListPenalties: return [](PrintJob& job, const RunPlan&) { IMPRIMIRCOMPEPENAL(job, job.choices.ordreIndex); };
    case ListWithdrawals:
        return [](PrintJob& job, const RunPlan&) { IMPRIMIRCOMPEBAIXES(job, job.choices.ordreIndex); };
    default: return {};
    }
}

} // namespace kta::print
