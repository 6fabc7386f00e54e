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
enum class CondicioBase {
    Cognoms,                  // counting the selected gymnasts
    Total,                    // all-around lists, rankings, printouts, display
    Aparell,                  // apparatus lists and rankings (field given)
    AparellImpressio,         // apparatus ranking printout (field given)
    Equips,                   // team lists and ranks of a competition
    EquipsConsulta,           // team ranking of a query
    EquipsImpressio,          // team printouts of a competition
    EquipsImpressioConsulta,  // team printouts of a query
    CalculEquips,             // team-result computation of a competition
    CalculEquipsConsulta,     // team-result computation of a query
};

struct BaseSeleccio {
    CondicioBase kind = CondicioBase::Cognoms;
    // The score field of the apparatus bases: "Terra", "Barra", "Parale", "TotalSalt",
    // "TotalSalt2" or "ApaAfaT". Any other name is refused (std::invalid_argument).
    QString camp;
};

struct Seleccio {
    enum class Categories { Totes, Una, Grup };
    Categories categories = Categories::Totes;
    QString categoria;        // the chosen category or the group's name
    QStringList membres;      // the member categories of a group, in stored order
    std::optional<QString> club; // none = all clubs
    BaseSeleccio base;

    bool esGrup() const { return categories == Categories::Grup; }
    // The condition over table gim, with bound values; names compared without case.
    SqlCondition sql() const;
    // The same with further terms joined by AND (a fixed SQL fragment with its own values).
    SqlCondition sqlAmb(const QString& terms, const QVariantList& valors = {}) const;
    // The fixed text form of the condition (what other code shows), without "where" and ";".
    QString text() const;
};

// The text forms of the base conditions.
QString textBase(const BaseSeleccio& base);
// The SQL of a base condition.
QString sqlBase(const BaseSeleccio& base);

// Builds the selection from the chosen category entry and club entry. categoria equal to
// text 9 of the language means all categories, club equal to text 10 all clubs (compared
// exactly, in that language only). membresGrup are the member categories when categoria
// names a category group (empty when it names none).
Seleccio CrearFiltreSeleccio(const QString& categoria, const QString& club, const QStringList& membresGrup,
                             const BaseSeleccio& base, int language);

// The same, reading the members of a group from table CategoriaGrup of the open master-lists
// database (rows of the discipline, Fem true). A database error is passed on (kta::DbError).
Seleccio CrearFiltreSeleccio(Database& masterLists, const QString& categoria, const QString& club,
                             const BaseSeleccio& base, int language);

// The selection of the program-wide choice (CategoriaSeleccionada, ClubSeleccionat, language):
// also writes its text form into FiltreSeleccio and SeleccioEsGrup.
Seleccio CrearFiltreSeleccio(ProgramState& state, Database& masterLists, const BaseSeleccio& base);

// The member categories of a group in the master lists; empty when no such group.
QStringList membresGrup(Database& masterLists, const QString& grup);

} // namespace kta
