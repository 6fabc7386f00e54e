// The element labels that a change of language writes into the stored formats are the labels
// the element editor builds in the new language: an element relabelled by the translation keeps
// mapping to its own code when the editor saves it again.

#include "common/texts.h"
#include "formats/element_catalogue.h"
#include "formats/system_formats.h"
#include "translation/format_members.h"

#include <gtest/gtest.h>

#include <optional>

using namespace kta;
using namespace kta::formats;

namespace {

// The editing contexts in which a table's elements can be saved: a competition or a query, and
// the sheet's body with one or more rows.
std::vector<ElementContext> contextsOf(const QString& table)
{
    const bool body = table.startsWith(QLatin1String("Cos"));
    const QString page = body ? QStringLiteral("Format") + table.mid(3) : table;
    std::vector<ElementContext> out;
    for (bool query : {false, true})
        for (int rows : {0, 1, 3})
            out.push_back(systemFormatContext(page, body, query, rows));
    return out;
}

// The code the label of a row maps to in every language alike, in one of the table's contexts.
std::optional<QString> sharedCode(const TranslationRow& row)
{
    const QString table = formatTableNames()[row.table];
    for (const ElementContext& ctx : contextsOf(table)) {
        std::optional<QString> code;
        bool same = true;
        for (int language = 1; language <= Texts::Languages && same; ++language) {
            const auto c = AssignarCampsALesVariables(ctx, language, row.recipe.evaluate(language));
            same = c.has_value() && (!code || *code == *c);
            code = c;
        }
        if (same && code)
            return code;
    }
    return std::nullopt;
}

// The timetable's member rewrites the rest lists' labels of the order of passage as well,
// though a timetable body has no rest columns: they are the order of passage's rest labels.
bool restLabelOfTheOrderOfPassage(const TranslationRow& row)
{
    if (formatTableNames()[row.table] != QLatin1String("CosLlistatTiming"))
        return false;
    TranslationRow passage = row;
    passage.table = static_cast<int>(formatTableNames().indexOf(QStringLiteral("CosLlistatPas")));
    const auto code = sharedCode(passage);
    return code && (code->startsWith(QLatin1String("#D")) || code->startsWith(QLatin1String("#H")));
}

// The judge card's member also carries the federation's initials as the judges' listings head
// them ("Sigles Federació"), a label of no element of the card: a text typed with that heading,
// or a format brought from elsewhere, follows the language too.
bool federationInitialsOfTheJudgeCard(const TranslationRow& row)
{
    return formatTableNames()[row.table] == QLatin1String("CosGeneralJutges") &&
           row.recipe.evaluate(1) == Texts::get(269, 1) + QLatin1Char(' ') + Texts::get(268, 1);
}

} // namespace

TEST(TranslatedLabels, EveryLabelWrittenMapsToOneCodeInEveryLanguage)
{
    for (const TranslationMember& member : translationMembers())
        for (const TranslationRow& row : member.rows) {
            if (!row.columns.contains(FormatColumn::Tipus))
                continue;
            QStringList labels;
            for (int language = 1; language <= Texts::Languages; ++language)
                labels << row.recipe.evaluate(language);
            EXPECT_TRUE(sharedCode(row).has_value() || restLabelOfTheOrderOfPassage(row) ||
                        federationInitialsOfTheJudgeCard(row))
                << member.name.toStdString() << " " << formatTableNames()[row.table].toStdString() << ": "
                << labels.join(QStringLiteral(" | ")).toStdString();
        }
}

// The other way round: every body whose element editor offers the flags carries their label
// into the new language, so no flags element is left with the old language's label.
TEST(TranslatedLabels, EveryBodyOfferingTheFlagsRelabelsThem)
{
    const QString flags = QStringLiteral("$Flags");
    for (int table = 0; table < formatTableNames().size(); ++table) {
        const QString name = formatTableNames()[table];
        if (!name.startsWith(QLatin1String("Cos")))
            continue;
        bool offered = false;
        for (const ElementContext& ctx : contextsOf(name))
            offered = offered || offeredCodes(ctx).contains(flags);
        if (!offered)
            continue;
        for (int language = 1; language <= Texts::Languages; ++language) {
            bool carried = false;
            for (const TranslationMember& member : translationMembers())
                for (const TranslationRow& row : member.rows)
                    carried = carried || (row.table == table && row.columns.contains(FormatColumn::Tipus) &&
                                          row.recipe.evaluate(language) == Texts::get(1007, language));
            EXPECT_TRUE(carried) << name.toStdString() << " in language " << language;
        }
    }
}

// Every label the element editor offers for a table (in a competition, and for the headers, the
// footers and the rankings that query printouts share, in a query too) is carried into the new
// language by a statement on that table's labels, unless it reads the same in every language: an
// element added from the offered list never keeps the old language's label.
TEST(TranslatedLabels, EveryLabelOfferedIsRelabelled)
{
    for (int table = 0; table < formatTableNames().size(); ++table) {
        const QString name = formatTableNames()[table];
        const bool body = name.startsWith(QLatin1String("Cos"));
        const QString page = body ? QStringLiteral("Format") + name.mid(3) : name;
        static const QStringList printedForQueries = {"FormatCap",      "FormatPeu",    "FormatIndividual",
                                                      "FormatAparells", "FormatEquips", "FormatJutgesses"};
        for (bool query : {false, true}) {
            if (query && !printedForQueries.contains(page))
                continue;
            for (int rows : {0, 1, 3}) {
                const ElementContext ctx = systemFormatContext(page, body, query, rows);
                const QStringList offered = OmplirCbTipus(ctx, 1);
                for (int i = 0; i < offered.size(); ++i) {
                    QStringList labels;
                    for (int language = 1; language <= Texts::Languages; ++language)
                        labels << OmplirCbTipus(ctx, language).value(i);
                    if (labels.first().isEmpty() || labels.count(labels.first()) == labels.size())
                        continue;
                    bool carried = false;
                    for (const TranslationMember& member : translationMembers())
                        for (const TranslationRow& row : member.rows)
                            carried = carried || (row.table == table && row.columns.contains(FormatColumn::Tipus) &&
                                                  row.recipe.evaluate(1) == labels[0] &&
                                                  row.recipe.evaluate(3) == labels[2]);
                    EXPECT_TRUE(carried) << name.toStdString() << (query ? " (query): " : ": ")
                                         << labels.join(QStringLiteral(" | ")).toStdString();
                }
            }
        }
    }
}
