#include "printing/result_sheets.h"

#include "common/failure_guard.h"
#include "common/score.h"
#include "printing/body_loop.h"
#include "printing/print_selections.h"

namespace kta::print {

namespace {

bool isPercentage(const QString& code)
{
    return code == QLatin1String("PerSalt") || code == QLatin1String("PerParale") || code == QLatin1String("PerBarra") ||
           code == QLatin1String("PerTerra") || code == QLatin1String("PerTotal");
}

// A value as the query results print it.
QString finishQueryText(QString v, bool header)
{
    if (v.size() <= 7) {
        const auto comma = v.indexOf(QLatin1Char(','));
        if (comma >= 0)
            v[comma] = QLatin1Char('.');
    }
    if (header && v.size() == 7 && v.at(0) == QLatin1Char('0'))
        v.remove(0, 1);
    if (v.size() == 6 && v.at(0) == QLatin1Char('0'))
        v.remove(0, 1);
    return v;
}

// The order of the rows for each sort entry of a query.
QString queryOrder(int entry)
{
    // By value: a query of sums writes its totals with as many integer digits as they need
    // ("1100.000" beside "416.000"), and a zero total as "0", so their texts do not sort as
    // their values.
    const QString total = Database::storedNumber(QStringLiteral("Total")) + QStringLiteral(" DESC");
    const QString name = QStringLiteral("\"cognoms\" COLLATE UNOCASE, ") + Database::storedOrder();
    const QString category = QStringLiteral("\"Categoria\" COLLATE UNOCASE");
    const QString club = QStringLiteral("\"Club\" COLLATE UNOCASE");
    switch (entry) {
    case 1: return name;
    case 2: return category + QStringLiteral(", ") + total + QStringLiteral(", ") + name;
    case 3: return category + QStringLiteral(", ") + name;
    case 4: return club + QStringLiteral(", ") + total + QStringLiteral(", ") + name;
    case 5: return club + QStringLiteral(", ") + name;
    default: return total + QStringLiteral(", ") + name;
    }
}

std::vector<Row> readRows(Database& db, const QString& sql, const QVariantList& values)
{
    try {
        return db.select(sql, values);
    } catch (const DbError&) {
        reportFailure(QStringLiteral("readRows"), FailureReport::LogOnly);
        return {};
    }
}

// The results of one gymnast of the result in the competitions of the query: her name and
// licence bound, a missing licence matching the results that have none.
std::vector<Row> resultsOf(Database& db, const Row& gymnast)
{
    const QVariant name = gymnast.value(QStringLiteral("cognoms"));
    const QVariant licence = gymnast.value(QStringLiteral("Licencia"));
    if (name.isNull())
        return {};
    const QString head = QStringLiteral("SELECT * FROM \"Notes\" WHERE \"cognoms\" = ? COLLATE UNOCASE AND ");
    const QString tail = QStringLiteral(" ORDER BY ") + Database::storedOrder();
    if (licence.isNull())
        return readRows(db, head + QStringLiteral("\"Licencia\" IS NULL") + tail, {name});
    return readRows(db, head + QStringLiteral("\"Licencia\" = ?") + tail, {name, licence});
}

} // namespace

int IMPRIMIRCOMPETICIONSCONSULTES(PrintJob& job)
{
    if (!job.sources.data)
        return 0;
    Database& db = *job.sources.data;
    PrintJobState& st = job.state;
    const PrintChoices& c = job.choices;
    // The bands of the printed D percentages.
    int perMin = 0, perMax = 0;
    if (job.sources.dades) {
        perMin = job.sources.dades->value(QStringLiteral("PerMin")).toInt();
        perMax = job.sources.dades->value(QStringLiteral("PerMax")).toInt();
    }
    BodyLoop loop(job);
    if (!loop.open())
        return 0;
    std::vector<FormatElement> headerElements, detailElements;
    for (const FormatElement& e : loop.elements()) {
        if (!e.readable)
            continue;
        if (!e.EsAgrupat)
            headerElements.push_back(e);
        else if (e.NomCamp != QLatin1String("REQUADRE") && e.NomCamp != QLatin1String("$Flags"))
            detailElements.push_back(e);
    }

    const SqlCondition where = job.selection.sql();
    const QString select = QStringLiteral("SELECT * FROM \"gim\" WHERE ") + where.sql + QStringLiteral(" ORDER BY ");
    const std::vector<Row> leaderFirst = readRows(db, select + queryOrder(0), where.values);
    const int entry = c.ordreIndex >= 0 && c.ordreIndex <= 5 ? c.ordreIndex : 0;
    const std::vector<Row> rows = entry == 0 ? leaderFirst : readRows(db, select + queryOrder(entry), where.values);
    job.choices.labels[2] = countLabel(static_cast<int>(rows.size()), job.sources.language);
    const QString reference =
        leaderFirst.empty()
            ? QStringLiteral("0")
            : normalisedValue(storedField(leaderFirst.front(), QStringLiteral("Total")).value_or(QStringLiteral("0")));
    if (rows.empty())
        return 0;
    loop.firstPage(st.DocumentComencat);
    st.DocumentComencat = true;

    // The running number in the printed order, repeated over equal totals.
    std::vector<RankedValue> totals;
    for (const Row& r : rows)
        totals.push_back({r.text(QStringLiteral("Total")), QString()});
    const std::vector<QString> labels = sharedPlaceLabels(totals, false);

    BodyAdjust headerFinish = [&](const FormatElement& e, ElementActual& a) {
        a.value = finishQueryText(a.value, true);
        if (isPercentage(e.NomCamp)) {
            const PercentStyle s = percentageStyle(a.value, perMin, perMax);
            a.style.bold = s.bold;
            a.style.underline = s.underline;
            a.style.italic = false;
        }
    };
    BodyAdjust detailFinish = [&](const FormatElement& e, ElementActual& a) {
        a.value = finishQueryText(a.value, false);
        if (isPercentage(e.NomCamp)) {
            const PercentStyle s = percentageStyle(a.value, perMin, perMax);
            a.style.bold = s.bold;
            a.style.underline = s.underline;
            a.style.italic = false;
        }
    };
    auto percentOf = [](const Row& r, const QString& code) -> std::optional<QString> {
        const auto p = storedField(r, code);
        return p ? std::optional<QString>(*p + QLatin1Char('%')) : std::nullopt;
    };

    int pair = 0;
    int printed = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        const Row& r = rows[i];
        // Every row of the result opens its own block, a namesake's too.
        ++st.FilesPagina;
        if (!loop.fits(st.AlcadaFila) || st.FilesPagina > loop.rowsPerPage()) {
            loop.breakPage();
            pair = 1;
        } else {
            pair = pair == 1 ? 2 : 1;
        }
        loop.fillBand(pair, st.AlcadaFila);
        BodyValue header = [&](const FormatElement& e) -> std::optional<QString> {
            const QString& code = e.NomCamp;
            if (code == QLatin1String("$Flags"))
                return storedField(r, QStringLiteral("Fed"));
            if (code == QLatin1String("$Any"))
                return birthYear(r);
            if (code == QLatin1String("$Classificacio"))
                return i < labels.size() ? std::optional<QString>(labels[i]) : std::nullopt;
            if (code == QLatin1String("$Diferencial")) {
                const QString v = normalisedValue(storedField(r, QStringLiteral("Total")).value_or(QStringLiteral("0")));
                return trailingSignDifference(reference, v, false);
            }
            if (code == QLatin1String("PenEquip")) {
                const auto p = parseScore(r.text(code));
                return p ? std::optional<QString>(formatDecimals(*p, 1, 1)) : std::nullopt;
            }
            if (code == QLatin1String("Licencia")) {
                const auto l = storedField(r, code);
                return l ? std::optional<QString>(licenceText(*l)) : std::nullopt;
            }
            if (isPercentage(code))
                return percentOf(r, code);
            // The vault entry is named as in the competitions' rows ("Salt"); the result of
            // the query keeps her vault as "TotalSalt".
            if (code.compare(QLatin1String("Salt"), Qt::CaseInsensitive) == 0 && !r.has(code))
                return storedField(r, QStringLiteral("TotalSalt"));
            return storedField(r, code);
        };
        loop.drawAtOffset(headerElements, header, headerFinish, {}, loop.textColour(pair));
        loop.setRowOffset(st.FilesPagina * st.AlcadaFila);
        ++printed;
        // Her results, in the block's colour also past a page break.
        for (const Row& d : resultsOf(db, r)) {
            ++st.FilesPagina;
            if (!loop.fits(st.AlcadaFila) || st.FilesPagina > loop.rowsPerPage())
                loop.breakPage();
            loop.fillBand(pair, st.AlcadaFila);
            BodyValue detail = [&](const FormatElement& e) -> std::optional<QString> {
                if (isPercentage(e.NomCamp))
                    return percentOf(d, e.NomCamp);
                return storedField(d, e.NomCamp);
            };
            loop.drawAtOffset(detailElements, detail, detailFinish, {}, loop.textColour(pair));
            loop.setRowOffset(st.FilesPagina * st.AlcadaFila);
        }
    }
    return printed;
}

} // namespace kta::print
