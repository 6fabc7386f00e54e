/*
 * Fills the print window's choice lists from the competition tables and words its summary labels.
 * Lists of CategoryEntry, as BUSCARCATEGORIA builds them, are what countGymnasts and categoryLabel
 * work on. pageBreakField ties the group picker to the plan: pickerValues lists the values of the
 * column it names, and planPrint filters on the same column. Database errors in these reads are
 * logged and become empty, zero or unselected results, so a list comes out shorter instead of the
 * call failing. Nothing is kept between calls.
 */
#include "printing/print_selections.h"

#include "common/failure_guard.h"
#include "common/program_state.h"
#include "common/texts.h"
#include "printing/printing_texts.h"

#include <QSet>
#include <algorithm>

namespace kta::print {

namespace {

QString t(int n, int language) { return Texts::get(n, language); }

// A failed read looks the same to the callers as a table without rows.
std::vector<Row> rowsOf(Database& db, const QString& sql, const QVariantList& values = {})
{
    try {
        return db.select(sql, values);
    } catch (const DbError&) {
        reportFailure(QStringLiteral("rowsOf"), FailureReport::LogOnly);
        return {};
    }
}

} // namespace

// Groups come first in the result, then the single categories. A group is preselected by its name
// without regard to case, whatever presetFromRankingWindow says; the flag governs only the single
// categories.
std::vector<CategoryEntry> BUSCARCATEGORIA(Database& competition, Database* general,
                                           const QString& CategoriaSeleccionada, bool presetFromRankingWindow)
{
    std::vector<CategoryEntry> out;
    QStringList categories;
    // The comparison with '' also drops null categories, since SQL does not count a null
    // comparison as true.
    for (const Row& r : rowsOf(competition, QStringLiteral("SELECT \"Categoria\" FROM \"gim\" WHERE \"Categoria\" <> '' "
                                                           "GROUP BY \"Categoria\" ORDER BY \"Categoria\" COLLATE UNOCASE")))
        categories << r[0].toString();
    QStringList offered;
    if (general) {
        const auto groups = rowsOf(*general, QStringLiteral("SELECT * FROM \"CategoriaGrup\" ORDER BY \"categoria\" COLLATE UNOCASE"));
        // A group is offered from its second matching row on. If A and B both occur in the
        // competition and belong to G, A puts G in seen and B then moves it to offered; a group
        // matched by A alone stays out, as it would print the same as A.
        QSet<QString> seen;
        for (const QString& c : categories)
            for (const Row& g : groups) {
                if (g.text(QStringLiteral("categoria")) != c)
                    continue;
                const QString group = g.text(QStringLiteral("Grup"));
                if (!seen.contains(group))
                    seen.insert(group);
                else if (!offered.contains(group))
                    offered << group;
            }
    }
    // Sorted by the upper-case form, which is also the form the entries show.
    std::sort(offered.begin(), offered.end(),
              [](const QString& a, const QString& b) { return a.toUpper() < b.toUpper(); });
    const QString chosen = CategoriaSeleccionada.toUpper();
    for (const QString& g : offered)
        out.push_back({g.toUpper(), true, g.toUpper() == chosen});
    for (const QString& c : categories) {
        bool selected = false;
        // With the preset, just the category chosen in the ranking window is ticked, by exact
        // match. Otherwise a category is ticked when its totals add up to something other than 0,
        // so one without results starts unticked.
        if (presetFromRankingWindow) {
            selected = c == CategoriaSeleccionada;
        } else {
            try {
                const QVariant sum = competition.scalar(
                    QStringLiteral("SELECT SUM(") + Database::storedNumber(QStringLiteral("Total")) +
                        QStringLiteral(") FROM \"gim\" WHERE \"Categoria\" = ? AND \"Total\" IS NOT NULL"),
                    {c});
                // SUM over no rows is null, which covers a category where no total has been stored
                // yet. A failed read leaves the category unticked.
                selected = !sum.isNull() && sum.toDouble() != 0;
            } catch (const DbError&) {
                reportFailure(QStringLiteral("BUSCARCATEGORIA"), FailureReport::LogOnly);
            }
        }
        out.push_back({c, false, selected});
    }
    return out;
}

// Adds up the gymnasts of the selected entries, resolving a group through its member categories in
// the master database.
int countGymnasts(Database& competition, Database* general, const std::vector<CategoryEntry>& entries)
{
    int total = 0;
    auto countOf = [&](const QString& category) {
        try {
            return competition.scalar(QStringLiteral("SELECT COUNT(*) FROM \"gim\" WHERE \"Categoria\" = ?"), {category})
                .toInt();
        } catch (const DbError&) {
            reportFailure(QStringLiteral("countGymnasts"), FailureReport::LogOnly);
            return 0;
        }
    };
    for (const CategoryEntry& e : entries) {
        if (!e.selected)
            continue;
        const int own = countOf(e.text);
        // The name is tried as a category first and isGroup is not consulted. Only a name with no
        // gymnasts of its own is looked up as a group; without the master database it adds 0.
        if (own > 0 || !general) {
            total += own;
            continue;
        }
        // BUSCARCATEGORIA gives group names in upper case, so the match on Grup has to ignore
        // case.
        for (const Row& r : rowsOf(*general, QStringLiteral("SELECT \"categoria\" FROM \"CategoriaGrup\" WHERE \"Grup\" = ? "
                                                            "COLLATE UNOCASE ORDER BY \"categoria\""),
                                   {e.text}))
            total += countOf(r[0].toString());
    }
    return total;
}

// For a query or without a database each box gets a single entry in parentheses. Otherwise "Final"
// comes first in the rotation box, and in the subdivision box wherever subdivisions exist,
// followed by those with at least one stored total.
SubRotBoxes BUSCARSUBROT(Database* competition, bool query, int language)
{
    const QString none = QStringLiteral("(") + t(printText::NoSubdivisions, language) + QStringLiteral(")");
    const QString final = t(printText::Final, language);
    SubRotBoxes out;
    if (query || !competition) {
        out.CbSub << none;
        out.CbRot << QStringLiteral("(") + t(printText::NoRotations, language) + QStringLiteral(")");
        return out;
    }
    // U+00AA is the feminine ordinal sign, so subdivision 2 reads "2ª " followed by the translated
    // word.
    const QString ordinal = QString(QChar(0x00AA)) + QLatin1Char(' ');
    const auto subs = rowsOf(*competition, QStringLiteral("SELECT \"Subdivisio\" FROM \"Rot\" WHERE \"Subdivisio\" <> 0 AND "
                                                          "\"Total\" IS NOT NULL GROUP BY \"Subdivisio\" ORDER BY "
                                                          "\"Subdivisio\""));
    // "There are no subdivisions" only where the order of passage has none: an order with
    // subdivisions none of which has a result yet offers "Final" alone.
    const bool subdivided =
        !subs.empty() ||
        !rowsOf(*competition, QStringLiteral("SELECT 1 FROM \"Rot\" WHERE \"Subdivisio\" <> 0 LIMIT 1")).empty();
    if (!subdivided) {
        out.CbSub << none;
    } else {
        out.CbSub << final;
        for (const Row& r : subs)
            out.CbSub << r[0].toString() + ordinal + t(printText::Subdivision, language);
    }
    // Added whether or not the competition has subdivisions, unlike the entry in the subdivision
    // box.
    out.CbRot << final;
    // Rotations are texts: "10" comes before "2".
    for (const Row& r : rowsOf(*competition, QStringLiteral("SELECT \"Rotacio\" FROM \"Rot\" WHERE \"Rotacio\" <> '0' AND "
                                                            "\"Total\" IS NOT NULL GROUP BY \"Rotacio\" ORDER BY "
                                                            "CAST(\"Rotacio\" AS TEXT)")))
        out.CbRot << r[0].toString() + ordinal + t(printText::Rotation, language);
    return out;
}

// The listKind decides how fine the entries are: one per subdivision and rotation for the order of
// passage, one per subdivision for the timing, and one per subdivision, rotation and apparatus for
// every other kind. Each entry carries its numbers beside its text, so nobody has to parse the
// text again.
std::vector<RotationEntry> OMPLIRLLISTATROTACIONS(Database& competition, int listKind, int language)
{
    std::vector<RotationEntry> out;
    // The first stored row alone decides whether the competition counts as subdivided: a
    // Subdivisio of 0 there means it does not. An empty table, or a failed read, gives an empty
    // list.
    const auto first = rowsOf(competition, QStringLiteral("SELECT \"Subdivisio\" FROM \"Rot\" ORDER BY ") +
                                               Database::storedOrder() + QStringLiteral(" LIMIT 1"));
    if (first.empty())
        return out;
    const bool subdivisions = first.front()[0].toInt() != 0;
    const QString a = QString(QChar(0x00AA)) + QLatin1Char(' ');
    const QString sep = QStringLiteral("  -  ");
    const QString SUB = t(printText::Subdivision, language).toUpper();
    const QString ROT = t(printText::Rotation, language).toUpper();
    auto apparatusName = [&](int n) {
        static const int names[] = {printText::Vault, printText::Bars, printText::Beam, printText::Floor};
        // Numbers outside 1 to 4 give an empty name, which also keeps the index within the array.
        return n >= 1 && n <= 4 ? t(names[n - 1], language).toUpper() : QString();
    };
    // The same expression is used to select, group and order, so the groups and their sequence
    // agree with the text shown.
    const QString rotationText = QStringLiteral("CAST(\"Rotacio\" AS TEXT)");
    if (listKind == ListOrder) {
        // Without subdivisions the query selects a constant 0 as its first column, so the loop
        // below can read subdivision and rotation from the same positions in both cases.
        const auto rows = subdivisions
                              ? rowsOf(competition, QStringLiteral("SELECT \"Subdivisio\", ") + rotationText +
                                                        QStringLiteral(" FROM \"Rot\" GROUP BY \"Subdivisio\", ") + rotationText +
                                                        QStringLiteral(" ORDER BY \"Subdivisio\", ") + rotationText)
                              : rowsOf(competition, QStringLiteral("SELECT 0, ") + rotationText + QStringLiteral(" FROM \"Rot\" GROUP BY ") +
                                                        rotationText + QStringLiteral(" ORDER BY ") + rotationText);
        for (const Row& r : rows) {
            RotationEntry e;
            e.subdivision = r[0].toInt();
            e.rotation = r[1].toString();
            // Subdivision 1 and rotation 2 give "1ª ", the subdivision word, the dash, then "2ª "
            // and the rotation word; without subdivisions the text starts at the rotation.
            e.text = (subdivisions ? r[0].toString() + a + SUB + sep : QString()) + e.rotation + a + ROT;
            out.push_back(e);
        }
        return out;
    }
    if (listKind == ListTiming) {
        // The timing is chosen by subdivision, so an undivided competition has nothing to offer
        // here.
        if (!subdivisions)
            return out;
        for (const Row& r : rowsOf(competition, QStringLiteral("SELECT \"Subdivisio\" FROM \"Rot\" GROUP BY \"Subdivisio\" "
                                                               "ORDER BY \"Subdivisio\""))) {
            RotationEntry e;
            e.subdivision = r[0].toInt();
            e.text = r[0].toString() + a + SUB;
            out.push_back(e);
        }
        return out;
    }
    // As above, a constant 0 stands in for the missing subdivision, which keeps the apparatus in
    // the third column. Rows with an Aparell of 5 or more are left out.
    const auto rows =
        subdivisions
            ? rowsOf(competition, QStringLiteral("SELECT \"Subdivisio\", ") + rotationText +
                                      QStringLiteral(", \"Aparell\" FROM \"Rot\" WHERE \"Aparell\" < 5 GROUP BY \"Subdivisio\", ") +
                                      rotationText + QStringLiteral(", \"Aparell\" ORDER BY \"Subdivisio\", ") + rotationText +
                                      QStringLiteral(", \"Aparell\""))
            : rowsOf(competition, QStringLiteral("SELECT 0, ") + rotationText +
                                      QStringLiteral(", \"Aparell\" FROM \"Rot\" WHERE \"Aparell\" < 5 GROUP BY ") + rotationText +
                                      QStringLiteral(", \"Aparell\" ORDER BY ") + rotationText + QStringLiteral(", \"Aparell\""));
    for (const Row& r : rows) {
        RotationEntry e;
        e.subdivision = r[0].toInt();
        e.rotation = r[1].toString();
        e.apparatus = r[2].toInt();
        // Apparatus 3 ends the text with "3ª " and names[2], the beam, in upper case.
        e.text = (subdivisions ? r[0].toString() + a + SUB + sep : QString()) + e.rotation + a + ROT + sep +
                 QString::number(e.apparatus) + a + apparatusName(e.apparatus);
        out.push_back(e);
    }
    return out;
}

// only points at the last selected entry, so it is read just when exactly one is selected. None or
// several selected give the general heading instead.
QString categoryLabel(const std::vector<CategoryEntry>& entries, int language)
{
    const CategoryEntry* only = nullptr;
    int selected = 0;
    for (const CategoryEntry& e : entries)
        if (e.selected) {
            ++selected;
            only = &e;
        }
    if (selected == 1)
        return t(printText::CategoryColon, language) + QStringLiteral(" : ") + only->text;
    return t(printText::Classification, language) + QLatin1Char(' ') + t(printText::Per, language) + QLatin1Char(' ') +
           t(printText::Category, language);
}

// No space is put between the text and the number, so the translated text has to bring its own
// separator.
QString countLabel(int count, int language) { return t(printText::TotalGymnasts, language) + QString::number(count); }

// The order of the six labels is that of PrintChoices::labels; executePlan relies on 0 being the
// category line and 2 the count. The flag is both read and written: it is cleared when all
// categories are chosen, so it has to be passed on to BUSCARCATEGORIA after this call, not before.
SummaryLabels PRESENTAROPCIONSALFORMULARI(const ProgramState& state, bool& presetFromRankingWindow)
{
    const int l = state.IdiomaActual > 0 ? state.IdiomaActual : Texts::language();
    SummaryLabels out;
    // The choice is compared with the translated entry text, so it is recognised only if it was
    // stored in the language used here.
    if (state.CategoriaSeleccionada == t(printText::AllCategoriesEntry, l)) {
        out[0] = t(printText::AllCategories, l);
        presetFromRankingWindow = false;
    } else if (presetFromRankingWindow) {
        out[0] = t(printText::CategoryColon, l) + QStringLiteral(" : ") + state.CategoriaSeleccionada;
    } else {
        out[0] = t(printText::Classification, l) + QLatin1Char(' ') + t(printText::Per, l) + QLatin1Char(' ') +
                 t(printText::Category, l);
    }
    // An empty club and the translated "all clubs" entry mean the same.
    out[1] = state.ClubSeleccionat.isEmpty() || state.ClubSeleccionat == t(printText::AllClubsEntry, l)
                 ? t(printText::AllTeams, l)
                 : t(printText::TeamColon, l) + QStringLiteral(" : ") + state.ClubSeleccionat;
    out[2] = countLabel(state.NombreRanquin, l);
    out[3] = t(printText::TeamsAreOf, l) + QLatin1Char(' ') + QString::number(state.OpcioNumGm) + QLatin1Char(' ') +
             t(printText::Gymnasts, l).toLower();
    out[4] = t(printText::Competing, l) + QLatin1Char(' ') + QString::number(state.OpcioNumPar);
    out[5] = t(printText::Counting, l) + QLatin1Char(' ') + QString::number(state.OpcioNumNt) + QLatin1Char(' ') +
             t(printText::BestScores, l);
    return out;
}

// Names the column whose values can each start a new page under the given sort. The same column
// sits at different positions in the two lists: Club is entry 2 for gymnasts but 1 for
// withdrawals. A change to the window's sort entries must be repeated here, or the picker and the
// print would use another column. An empty result means the sort has no such column.
QString pageBreakField(int listKind, int sortEntry)
{
    if (listKind == ListGymnasts) {
        switch (sortEntry) {
        case 2: return QStringLiteral("Club");
        case 4: return QStringLiteral("Categoria");
        case 6: return QStringLiteral("Grup");
        default: return {};
        }
    }
    if (listKind == ListWithdrawals) {
        switch (sortEntry) {
        case 1: return QStringLiteral("Club");
        case 2: return QStringLiteral("Categoria");
        case 4: return QStringLiteral("Grup");
        default: return {};
        }
    }
    return {};
}

// Lists each distinct value of the page-break column once, leaving out nulls; the chosen ones
// become the runs of planPrint. A sort without such a column gives an empty list without reading
// the database.
QStringList pickerValues(Database& competition, int listKind, int sortEntry)
{
    const QString field = pageBreakField(listKind, sortEntry);
    if (field.isEmpty())
        return {};
    // Withdrawals are kept in a table of their own, so their values must come from there and not
    // from the gymnasts still entered.
    const QString table = listKind == ListWithdrawals ? QStringLiteral("Baixes") : QStringLiteral("gim");
    const QString f = Database::quoted(field);
    QStringList out;
    for (const Row& r : rowsOf(competition, QStringLiteral("SELECT ") + f + QStringLiteral(" FROM ") + Database::quoted(table) +
                                                QStringLiteral(" WHERE ") + f + QStringLiteral(" IS NOT NULL GROUP BY ") + f +
                                                QStringLiteral(" ORDER BY ") + f + QStringLiteral(" COLLATE UNOCASE")))
        out << r[0].toString();
    return out;
}

} // namespace kta::print
