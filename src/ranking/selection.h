#pragma once
// The selection filter: which gymnasts of table gim a ranking, list, printout or display
// page shows, chosen by a category (or a category group) and a club, joined to the caller's
// base condition. Built as a structured value that renders a condition with bound values;
// its fixed text form is kept for the places that show the condition.

#include "common/database.h"

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <optional>

namespace kta {

class Database;
struct ProgramState;

// The category value with which the individual ranking and its tie-breaks mean the whole
// competition. No category bears it.
extern const QString SenseCategoria;

// The base condition a caller joins to the category and club terms.
enum class BaseCondition {
    Names,                // counting the selected gymnasts
    Total,                // all-around lists, rankings, printouts, display
    Apparatus,            // apparatus lists and rankings (field given)
    ApparatusPrint,       // apparatus ranking printout (field given)
    Teams,                // team lists and ranks of a competition
    QueryTeams,           // team ranking of a query
    TeamsPrint,           // team printouts of a competition
    QueryTeamsPrint,      // team printouts of a query
    TeamComputation,      // team-result computation of a competition
    QueryTeamComputation, // team-result computation of a query
};

struct SelectionBase {
    BaseCondition kind = BaseCondition::Names;
    // The score field of the apparatus bases: "Terra", "Barra", "Parale", "TotalSalt",
    // "TotalSalt2" or "ApaAfaT". Any other name is refused (std::invalid_argument).
    QString field;
};

struct Selection {
    enum class Categories { All, One, Group };
    Categories categories = Categories::All;
    QString category;            // the chosen category or the group's name
    QStringList members;         // the member categories of a group, in stored order
    std::optional<QString> club; // none = all clubs
    SelectionBase base;

    bool isGroup() const { return categories == Categories::Group; }
    // The condition over table gim, with bound values; names compared without case.
    SqlCondition sql() const;
    // The same with further terms joined by AND (a fixed SQL fragment with its own values).
    SqlCondition sqlWith(const QString& terms, const QVariantList& values = {}) const;
    // The fixed text form of the condition (what other code shows), without "where" and ";".
    QString text() const;
};

// The text forms of the base conditions.
QString baseText(const SelectionBase& base);
// The SQL of a base condition.
QString baseSql(const SelectionBase& base);

// Builds the selection from the chosen category entry and club entry. category equal to
// text 9 of the language means all categories, club equal to text 10 all clubs (compared
// exactly, in that language only). groupMembers are the member categories when category
// names a category group (empty when it names none).
Selection CrearFiltreSeleccio(const QString& category, const QString& club, const QStringList& groupMembers,
                              const SelectionBase& base, int language);

// The same, reading the members of a group from table CategoriaGrup of the open master-lists
// database (rows of the discipline, Fem true). A database error is passed on (kta::DbError).
Selection CrearFiltreSeleccio(Database& masterLists, const QString& category, const QString& club,
                              const SelectionBase& base, int language);

// The selection of the program-wide choice (CategoriaSeleccionada, ClubSeleccionat, language):
// also writes its text form into FiltreSeleccio and SeleccioEsGrup.
Selection CrearFiltreSeleccio(ProgramState& state, Database& masterLists, const SelectionBase& base);

// The member categories of a group in the master lists; empty when no such group.
QStringList groupMembers(Database& masterLists, const QString& group);

} // namespace kta
