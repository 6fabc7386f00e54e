#include "menu_rules.h"

#include "app/app_texts.h"
#include "common/database.h"

#include <QSet>
#include <algorithm>

namespace kta {

const char* rankingFieldName(int field)
{
    static const char* const names[RankingFieldCount] = {"TotalSalt", "Parale", "Barra", "Terra", "Total"};
    return field >= 0 && field < RankingFieldCount ? names[field] : "";
}

bool GymnastCount::hasResults() const
{
    return count != 0 && std::any_of(fieldHasValue.begin(), fieldHasValue.end(), [](bool b) { return b; });
}

namespace {

// The commands a file needs, switched off; the organizer button and the print and export
// buttons follow the result flag and the count.
void disableFileCommands(MenuState& s, bool isQuery, qint32 count)
{
    s.MnuFitxerImprimir = false;
    s.MnuFitxerExportar = false;
    s.MnuEditarDades = false;
    s.MnuEditarTitol = false;
    s.MnuClassificacioRanquin = false;
    s.button5 = s.resultFlag ? false : !isQuery;
    s.button18 = count != 0;
    s.button19 = count != 0;
    s.button12 = false;
}

void enableForResults(MenuState& s, bool isQuery)
{
    s.MnuFitxerImprimir = true;
    s.MnuFitxerExportar = true;
    s.MnuEditarTitol = true;
    s.MnuClassificacioRanquin = true;
    s.MnuEditarDades = !isQuery;
    s.button5 = !isQuery;
    s.button17 = true;
    s.button18 = true;
    s.button19 = true;
}

} // namespace

MenuState menuStateFor(const MenuInputs& in)
{
    MenuState s;
    s.titolText = in.fileOpen && in.isQuery ? appText::QueryData : appText::CompetitionData;
    if (!in.fileOpen) {
        s.resultFlag = true;
        disableFileCommands(s, in.isQuery, 0);
        return s; // every ranking command, the ranking options and the chooser are off
    }

    s.MnuOpcionsClassi = true;
    s.button17 = true;
    s.chooserEnabled = true;

    // The count of the selected gymnasts (the chooser's click).
    const GymnastCount& c = in.selection;
    if (c.count != 0) {
        for (int f = 0; f < RankingFieldCount; ++f) {
            const bool on = c.fieldHasValue[f];
            if (f == FieldTotal) {
                s.MnuClassificacioRanquin = on;
                s.button12 = on;
            } else {
                s.apparatusItems[f] = on;
                s.apparatusButtons[f] = on;
            }
            s.release[f] = !on;
            s.resultFlag = s.resultFlag || on;
        }
    }
    s.MnuClassificacioClubs = c.teamHasValue;
    s.button13 = c.teamHasValue;
    s.release[RankingFieldCount] = !c.teamHasValue;

    if (c.count != 0) {
        if (s.resultFlag) {
            enableForResults(s, in.isQuery);
        } else {
            disableFileCommands(s, in.isQuery, c.count);
            s.MnuEditarTitol = true;
            s.MnuEditarDades = !in.isQuery;
            s.MnuFitxerImprimir = true;
            s.MnuFitxerExportar = true;
        }
    } else {
        disableFileCommands(s, in.isQuery, c.count);
        s.MnuEditarTitol = true;
        s.MnuEditarDades = !in.isQuery;
        for (int f = FieldVault; f <= FieldFloor; ++f) {
            s.apparatusItems[f] = false;
            s.apparatusButtons[f] = false;
            s.release[f] = true;
        }
    }
    return s;
}

QString mainCaption(bool fileOpen, const QString& title)
{
    const QString base = QStringLiteral("Quorix KTA");
    return fileOpen ? base + QStringLiteral(" - [") + title + QStringLiteral("]") : base;
}

QStringList chooserEntries(const QStringList& categories, const QList<std::pair<QString, QString>>& groupMembers)
{
    QSet<QString> noted;
    QStringList offered;
    for (const QString& category : categories) {
        for (const auto& [group, member] : groupMembers) {
            if (member.compare(category, Qt::CaseInsensitive) != 0)
                continue;
            if (!noted.contains(group)) {
                noted.insert(group);
            } else if (!offered.contains(group)) {
                offered << group;
            }
        }
    }
    QStringList groups;
    for (const QString& g : offered)
        groups << g.toUpper();
    std::sort(groups.begin(), groups.end(), [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseSensitive) < 0;
    });
    return groups + categories;
}

QStringList competitionCategories(Database& competition)
{
    QStringList out;
    for (const Row& r : competition.select(QStringLiteral(
             "SELECT MIN(Categoria) AS Categoria FROM gim WHERE Categoria <> '' GROUP BY Categoria COLLATE UNOCASE "
             "ORDER BY MIN(Categoria) COLLATE UNOCASE")))
        out << r.text(QStringLiteral("Categoria"));
    return out;
}

QList<std::pair<QString, QString>> categoryGroupMembers(Database& general)
{
    QList<std::pair<QString, QString>> out;
    for (const Row& r : general.select(
             QStringLiteral("SELECT Grup, Categoria FROM CategoriaGrup ORDER BY Categoria COLLATE UNOCASE, ") +
             Database::storedOrder()))
        out.append({r.text(QStringLiteral("Grup")), r.text(QStringLiteral("Categoria"))});
    return out;
}

ChooserChoice chooserSelection(const QStringList& entries, bool ranksPerCategory, bool keepSelection,
                               const QString& currentSelection)
{
    ChooserChoice choice;
    if (entries.isEmpty())
        return choice;
    if (!ranksPerCategory && !keepSelection) {
        choice.index = 0;
        choice.newSelection = entries[0];
        return choice;
    }
    const int found = static_cast<int>(entries.indexOf(currentSelection));
    if (found >= 0) {
        choice.index = found;
        return choice;
    }
    if (entries.size() == 1) {
        choice.index = 0;
        return choice;
    }
    choice.index = 1;
    choice.newSelection = entries[1];
    return choice;
}

namespace {

GymnastCount countWith(Database& db, const SelectionCondition& cond)
{
    GymnastCount out;
    out.count = static_cast<qint32>(
        db.scalar(QStringLiteral("SELECT COUNT(*) FROM gim WHERE ") + cond.sql, cond.values).toLongLong());
    if (out.count != 0) {
        for (int f = 0; f < RankingFieldCount; ++f) {
            const QString field = Database::quoted(QString::fromLatin1(rankingFieldName(f)));
            const QVariant v = db.scalar(QStringLiteral("SELECT SUM(length(trim(") + field +
                                             QStringLiteral(")) <> 0) FROM gim WHERE ") + cond.sql,
                                         cond.values);
            out.fieldHasValue[f] = !v.isNull() && v.toLongLong() != 0;
        }
    }
    const QVariant team =
        db.scalar(QStringLiteral("SELECT SUM(\"Total\" IS NOT NULL) FROM gim WHERE ") + cond.sql, cond.values);
    out.teamHasValue = !team.isNull() && team.toLongLong() != 0;
    return out;
}

} // namespace

GymnastCount countSelectedGymnasts(Database& competition, const std::function<SelectionCondition(const QString&)>& condition,
                                   const QString& category, const QString& club, const QString& fallbackClub,
                                   QString* usedClub)
{
    QString clubUsed = club;
    SelectionCondition cond = condition(club);
    qint32 n = static_cast<qint32>(
        competition.scalar(QStringLiteral("SELECT COUNT(*) FROM gim WHERE ") + cond.sql, cond.values).toLongLong());
    if (n == 0 && !category.isEmpty()) {
        clubUsed = fallbackClub;
        cond = condition(fallbackClub);
    }
    if (usedClub)
        *usedClub = clubUsed;
    return countWith(competition, cond);
}

SelectionCondition wholeCompetitionCondition()
{
    SelectionCondition out;
    out.sql = QStringLiteral("(Cognoms IS NOT NULL)");
    out.text = QStringLiteral("Isnull(Cognoms) = false");
    return out;
}

} // namespace kta
