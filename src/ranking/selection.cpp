/*
 * Turns a choice of category, club and base condition into a filter over table gim. The
 * CrearFiltreSeleccio overloads feed one another: the program-wide one passes the chosen entries
 * on, the next looks up the group's members, and the last decides between all, one or a group of
 * categories. The resulting Selection is rendered twice from the same fields, by sql() with bound
 * values for running and by text() as a plain string for showing. A new kind of base condition
 * therefore needs a case in both baseText and baseSql.
 */
#include "ranking/selection.h"

#include "common/database.h"
#include "common/program_state.h"
#include "common/texts.h"
#include "ranking/ranking_texts.h"

#include <stdexcept>

namespace kta {

const QString SenseCategoria = QStringLiteral("&+`[-?");

namespace {

const QStringList& apparatusFields()
{
    static const QStringList fields{QStringLiteral("Terra"), QStringLiteral("Barra"), QStringLiteral("Parale"),
                                    QStringLiteral("TotalSalt"), QStringLiteral("TotalSalt2"),
                                    QStringLiteral("ApaAfaT"), QStringLiteral("PuntSal"), QStringLiteral("PuntPar"),
                                    QStringLiteral("PuntBar"), QStringLiteral("PuntTer")};
    return fields;
}

// Column names cannot be bound as values and are joined into the condition itself, so only names
// from the fixed list get through. The match is exact, case included: "Terra" passes, "terra"
// throws.
QString checkedField(const SelectionBase& base)
{
    if (!apparatusFields().contains(base.field))
        throw std::invalid_argument("not a score or points field of an apparatus");
    return base.field;
}

// A team value other than zero; either decimal separator is read.
// A team listed: a value other than zero, and a club that has competed (a club none of whose
// gymnasts has a result holds no team total, whatever its penalty).
QString listedTeam()
{
    // A null EquipTotal passes, while an empty or blank one does not, since TRIM leaves ''. The OR
    // keeps its own parentheses so that callers can join the whole with AND.
    return Database::storedNumber(QStringLiteral("ClasMillor")) +
           QStringLiteral(" <> 0 AND (EquipTotal IS NULL OR TRIM(EquipTotal) <> '')");
}

} // namespace

QString baseText(const SelectionBase& base)
{
    switch (base.kind) {
    case BaseCondition::Names:
        return QStringLiteral("Isnull(Cognoms) = false");
    case BaseCondition::Total:
        return QStringLiteral("Isnull(Total) = false");
    case BaseCondition::Apparatus:
        return QStringLiteral("Isnull(") + checkedField(base) + QStringLiteral(") = false");
    case BaseCondition::ApparatusPrint:
        return QStringLiteral("Isnull(Total) = false and isnull(") + checkedField(base) + QStringLiteral(") = false ");
    case BaseCondition::Teams:
        return QStringLiteral("isnull(ClasMillor)=false and NoEquip=false and ClasMillor<>'000,000'");
    case BaseCondition::QueryTeams:
        return QStringLiteral("isnull(ClasMillor)=false and ClasMillor<>'000,000'");
    case BaseCondition::TeamsPrint:
        return QStringLiteral("isnull(ClasMillor)=false and NoEquip=false and ClasMillor<>'000,000' and ClasMillor<>''");
    case BaseCondition::QueryTeamsPrint:
        return QStringLiteral("isnull(ClasMillor)=false and ClasMillor<>'000,000' and ClasMillor<>''");
    case BaseCondition::TeamComputation:
        return QStringLiteral("Cognoms<>'' and NoEquip=false");
    case BaseCondition::QueryTeamComputation:
        return QStringLiteral("Cognoms<>''");
    }
    // Reached only by a value outside the enumeration. Without a default label, compilers can warn
    // when a new kind has no case here.
    return {};
}

QString baseSql(const SelectionBase& base)
{
    // A null NoEquip counts as 0, so such a row stays among the teams.
    const QString notTeamless = QStringLiteral("COALESCE(NoEquip, 0) = 0");
    switch (base.kind) {
    case BaseCondition::Names:
        return QStringLiteral("cognoms IS NOT NULL");
    case BaseCondition::Total:
        return QStringLiteral("Total IS NOT NULL");
    case BaseCondition::Apparatus:
        return Database::quoted(checkedField(base)) + QStringLiteral(" IS NOT NULL");
    case BaseCondition::ApparatusPrint:
        return QStringLiteral("Total IS NOT NULL AND ") + Database::quoted(checkedField(base)) +
               QStringLiteral(" IS NOT NULL");
    case BaseCondition::Teams:
    // The print kinds differ from the plain ones only in the text form; here both give the same
    // condition.
    case BaseCondition::TeamsPrint:
        return QStringLiteral("ClasMillor IS NOT NULL AND ") + notTeamless + QStringLiteral(" AND ") +
               listedTeam();
    case BaseCondition::QueryTeams:
    case BaseCondition::QueryTeamsPrint:
        return QStringLiteral("ClasMillor IS NOT NULL AND ") + listedTeam();
    case BaseCondition::TeamComputation:
        // Drops null names as well as empty ones, because NULL <> '' is not true; the IS NOT NULL
        // of Names lets an empty name through.
        return QStringLiteral("cognoms <> '' AND ") + notTeamless;
    case BaseCondition::QueryTeamComputation:
        return QStringLiteral("cognoms <> ''");
    }
    return {};
}

// Values are appended in the order of their question marks: categories first, then the club; the
// base condition has none. Members A and B with club C give "Categoria COLLATE UNOCASE IN (?, ?)
// AND Club = ? COLLATE UNOCASE AND (...)" with the values A, B, C.
SqlCondition Selection::sql() const
{
    QStringList terms;
    QVariantList values;
    switch (categories) {
    case Categories::All:
        // With a club chosen, the club term takes the place of this name test.
        if (!club)
            terms << QStringLiteral("cognoms <> ''");
        break;
    case Categories::One:
        terms << QStringLiteral("Categoria = ? COLLATE UNOCASE");
        values << category;
        break;
    case Categories::Group: {
        QStringList marks;
        for (const QString& m : members) {
            marks << QStringLiteral("?");
            values << m;
        }
        terms << QStringLiteral("Categoria COLLATE UNOCASE IN (") + marks.join(QStringLiteral(", ")) +
                     QStringLiteral(")");
        break;
    }
    }
    if (club) {
        terms << QStringLiteral("Club = ? COLLATE UNOCASE");
        values << *club;
    }
    terms << QStringLiteral("(") + baseSql(base) + QStringLiteral(")");
    return {QStringLiteral("(") + terms.join(QStringLiteral(" AND ")) + QStringLiteral(")"), values};
}

SqlCondition Selection::sqlWith(const QString& terms, const QVariantList& values) const
{
    SqlCondition c = sql();
    if (!terms.isEmpty()) {
        // The parentheses around the added terms keep an OR inside them from escaping the
        // selection. Their values go last, as their marks do; with empty terms the values are
        // ignored too.
        c.sql = QStringLiteral("(") + c.sql + QStringLiteral(" AND (") + terms + QStringLiteral("))");
        c.values += values;
    }
    return c;
}

QString Selection::text() const
{
    const QString b = baseText(base);
    switch (categories) {
    case Categories::All:
        if (!club)
            return QStringLiteral("Cognoms <> '' and ") + b;
        return QStringLiteral("Club= '") + *club + QStringLiteral("' and ") + b;
    case Categories::One:
        if (!club)
            return QStringLiteral("Categoria='") + category + QStringLiteral("' and ") + b;
        return QStringLiteral("Categoria='") + category + QStringLiteral("' and Club= '") + *club +
               QStringLiteral("' and ") + b;
    case Categories::Group: {
        QString out;
        // The club and base are repeated for each member because "and" binds tighter than "or".
        // Each piece leaves its quote open for the next one to close.
        for (const QString& m : members) {
            out += QStringLiteral(" or Categoria = '") + m;
            if (club)
                out += QStringLiteral("' and Club = '") + *club;
            out += QStringLiteral("' and ") + b;
        }
        // Cuts the leading " or " of four characters, so " or Categoria = 'A' and ..." starts at
        // "Categoria"; no members give an empty text.
        return out.mid(4);
    }
    }
    return {};
}

Selection CrearFiltreSeleccio(const QString& category, const QString& club, const QStringList& groupMembers,
                              const SelectionBase& base, int language)
{
    baseText(base); // refuses an apparatus base without a known field
    Selection s;
    s.base = base;
    s.category = category;
    // Anything but the all-clubs text, even an empty entry, becomes a club to match.
    if (club != Texts::get(rankingText::AllClubs, language))
        s.club = club;
    // Members are tested first, so a group wins over both the all-categories text and a single
    // category of the same name. This also means a Group made here has at least one member.
    if (!groupMembers.isEmpty()) {
        s.categories = Selection::Categories::Group;
        s.members = groupMembers;
    } else if (category == Texts::get(rankingText::AllCategories, language)) {
        s.categories = Selection::Categories::All;
    } else {
        s.categories = Selection::Categories::One;
    }
    return s;
}

// A null Fem counts as 0 and leaves the row out. An empty list makes the caller treat the name as
// a plain category or the all-categories entry.
QStringList groupMembers(Database& masterLists, const QString& group)
{
    QStringList members;
    const auto rows = masterLists.select(
        QStringLiteral("SELECT Categoria FROM CategoriaGrup WHERE Grup = ? COLLATE UNOCASE AND COALESCE(Fem, 0) <> 0 "
                       "ORDER BY ") + Database::storedOrder(),
        {group});
    for (const Row& r : rows)
        members << r[0].toString();
    return members;
}

Selection CrearFiltreSeleccio(Database& masterLists, const QString& category, const QString& club,
                              const SelectionBase& base, int language)
{
    return CrearFiltreSeleccio(category, club, groupMembers(masterLists, category), base, language);
}

} // namespace kta

namespace kta {

Selection CrearFiltreSeleccio(ProgramState& state, Database& masterLists, const SelectionBase& base)
{
    const Selection s = CrearFiltreSeleccio(masterLists, state.CategoriaSeleccionada, state.ClubSeleccionat, base,
                                            state.IdiomaActual);
    // Written only once the selection is built, so an exception from the lookup or the field check
    // leaves both state values as they were.
    state.FiltreSeleccio = s.text();
    state.SeleccioEsGrup = s.isGroup();
    return s;
}

} // namespace kta
