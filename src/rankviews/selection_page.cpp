/*
 * Builds the club and category choices and turns a pair of chosen entries into a selection of
 * gymnasts with its count. The first entry of each list is a translated text meaning no
 * restriction, and the warning recognises it by comparing texts. The same language must therefore
 * be used for filling the lists and for the calls that follow.
 */
#include "rankviews/selection_page.h"

#include "app/menu_rules.h"
#include "common/database.h"
#include "common/score.h"
#include "common/texts.h"
#include "rankviews/rankviews_texts.h"
#include "common/failure_guard.h"

namespace kta {

QStringList clubEntries(Database& competition, int language)
{
    QStringList out{Texts::get(rankText::AllClubs, language)};
    // Spellings that differ only in case form one group and MIN keeps one of them. The comparison
    // with '' also drops Null clubs.
    for (const Row& r : competition.select(QStringLiteral(
             "SELECT MIN(Club) FROM gim WHERE Club <> '' GROUP BY Club COLLATE UNOCASE ORDER BY Club COLLATE UNOCASE")))
        out << r[0].toString();
    return out;
}

QStringList categoryEntries(Database& competition, Database* masterLists, int language)
{
    QList<std::pair<QString, QString>> groups;
    // Groups are an extra: without master lists, or when reading them fails, the competition's own
    // categories are still offered.
    if (masterLists) {
        try {
            for (const Row& r : masterLists->select(QStringLiteral(
                     "SELECT Grup, Categoria FROM CategoriaGrup WHERE COALESCE(Fem, 0) <> 0 "
                     "ORDER BY Categoria COLLATE UNOCASE, ") + Database::storedOrder()))
                groups.append({r.text(QStringLiteral("Grup")), r.text(QStringLiteral("Categoria"))});
        } catch (const DbError&) {
            // master lists without groups: none offered
            reportFailure(QStringLiteral("categoryEntries"), FailureReport::LogOnly);
        }
    }
    return QStringList{Texts::get(rankText::AllCategories, language)} +
           chooserEntries(competitionCategories(competition), groups);
}

PageSelection selectGymnasts(Database& competition, Database* masterLists, const QString& category,
                             const QString& club, int language)
{
    PageSelection out;
    const SelectionBase base{BaseCondition::Names, {}};
    out.selection = masterLists ? CrearFiltreSeleccio(*masterLists, category, club, base, language)
                                : CrearFiltreSeleccio(category, club, {}, base, language);
    const SqlCondition c = out.selection.sql();
    // Counts with the very condition kept in the selection, its values bound in the same order, so
    // the count matches what the selection picks.
    out.count = valWhole<int>(
        competition.scalar(QStringLiteral("SELECT COUNT(*) FROM gim WHERE ") + c.sql, c.values).toString());
    return out;
}

QString emptySelectionWarning(const QString& category, const QString& club, int language)
{
    const QString blank = QStringLiteral(" ");
    // The club is tested first, so when both a club and a category were chosen the warning names
    // both.
    if (club != Texts::get(rankText::AllClubs, language))
        return Texts::get(rankText::TheTeam, language) + blank + club + blank +
               Texts::get(rankText::NotInCategory, language) + blank + category;
    if (category != Texts::get(rankText::AllCategories, language))
        return Texts::get(rankText::NoGymnastInCategory, language) + blank + category;
    return Texts::get(rankText::NoGymnastInCompetition, language);
}

} // namespace kta
