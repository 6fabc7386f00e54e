#include "ranking/selection.h"

#include "common/database.h"
#include "common/program_state.h"
#include "common/texts.h"

#include <stdexcept>

namespace kta {

const QString SenseCategoria = QStringLiteral("&+`[-?");

namespace {

const QStringList& apparatusFields()
{
    static const QStringList fields{QStringLiteral("Terra"), QStringLiteral("Barra"), QStringLiteral("Parale"),
                                    QStringLiteral("TotalSalt"), QStringLiteral("TotalSalt2"),
                                    QStringLiteral("ApaAfaT")};
    return fields;
}

QString checkedField(const BaseSeleccio& base)
{
    if (!apparatusFields().contains(base.camp))
        throw std::invalid_argument("not a score field of an apparatus");
    return base.camp;
}

// A team value other than zero; either decimal separator is read.
const char* const teamValueNotZero = "val(replace(ClasMillor, ',', '.')) <> 0";

} // namespace

QString textBase(const BaseSeleccio& base)
{
    switch (base.kind) {
    case CondicioBase::Cognoms:
        return QStringLiteral("Isnull(Cognoms) = false");
    case CondicioBase::Total:
        return QStringLiteral("Isnull(Total) = false");
    case CondicioBase::Aparell:
        return QStringLiteral("Isnull(") + checkedField(base) + QStringLiteral(") = false");
    case CondicioBase::AparellImpressio:
        return QStringLiteral("Isnull(Total) = false and isnull(") + checkedField(base) + QStringLiteral(") = false ");
    case CondicioBase::Equips:
        return QStringLiteral("isnull(ClasMillor)=false and NoEquip=false and ClasMillor<>'000,000'");
    case CondicioBase::EquipsConsulta:
        return QStringLiteral("isnull(ClasMillor)=false and ClasMillor<>'000,000'");
    case CondicioBase::EquipsImpressio:
        return QStringLiteral("isnull(ClasMillor)=false and NoEquip=false and ClasMillor<>'000,000' and ClasMillor<>''");
    case CondicioBase::EquipsImpressioConsulta:
        return QStringLiteral("isnull(ClasMillor)=false and ClasMillor<>'000,000' and ClasMillor<>''");
    case CondicioBase::CalculEquips:
        return QStringLiteral("Cognoms<>'' and NoEquip=false");
    case CondicioBase::CalculEquipsConsulta:
        return QStringLiteral("Cognoms<>''");
    }
    return {};
}

QString sqlBase(const BaseSeleccio& base)
{
    const QString notTeamless = QStringLiteral("COALESCE(NoEquip, 0) = 0");
    switch (base.kind) {
    case CondicioBase::Cognoms:
        return QStringLiteral("cognoms IS NOT NULL");
    case CondicioBase::Total:
        return QStringLiteral("Total IS NOT NULL");
    case CondicioBase::Aparell:
        return Database::quoted(checkedField(base)) + QStringLiteral(" IS NOT NULL");
    case CondicioBase::AparellImpressio:
        return QStringLiteral("Total IS NOT NULL AND ") + Database::quoted(checkedField(base)) +
               QStringLiteral(" IS NOT NULL");
    case CondicioBase::Equips:
    case CondicioBase::EquipsImpressio:
        return QStringLiteral("ClasMillor IS NOT NULL AND ") + notTeamless + QStringLiteral(" AND ") +
               QLatin1String(teamValueNotZero);
    case CondicioBase::EquipsConsulta:
    case CondicioBase::EquipsImpressioConsulta:
        return QStringLiteral("ClasMillor IS NOT NULL AND ") + QLatin1String(teamValueNotZero);
    case CondicioBase::CalculEquips:
        return QStringLiteral("cognoms <> '' AND ") + notTeamless;
    case CondicioBase::CalculEquipsConsulta:
        return QStringLiteral("cognoms <> ''");
    }
    return {};
}

SqlCondition Seleccio::sql() const
{
    QStringList terms;
    QVariantList values;
    switch (categories) {
    case Categories::Totes:
        if (!club)
            terms << QStringLiteral("cognoms <> ''");
        break;
    case Categories::Una:
        terms << QStringLiteral("Categoria = ? COLLATE UNOCASE");
        values << categoria;
        break;
    case Categories::Grup: {
        QStringList marks;
        for (const QString& m : membres) {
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
    terms << QStringLiteral("(") + sqlBase(base) + QStringLiteral(")");
    return {QStringLiteral("(") + terms.join(QStringLiteral(" AND ")) + QStringLiteral(")"), values};
}

SqlCondition Seleccio::sqlAmb(const QString& terms, const QVariantList& valors) const
{
    SqlCondition c = sql();
    if (!terms.isEmpty()) {
        c.sql = QStringLiteral("(") + c.sql + QStringLiteral(" AND (") + terms + QStringLiteral("))");
        c.values += valors;
    }
    return c;
}

QString Seleccio::text() const
{
    const QString b = textBase(base);
    switch (categories) {
    case Categories::Totes:
        if (!club)
            return QStringLiteral("Cognoms <> '' and ") + b;
        return QStringLiteral("Club= '") + *club + QStringLiteral("' and ") + b;
    case Categories::Una:
        if (!club)
            return QStringLiteral("Categoria='") + categoria + QStringLiteral("' and ") + b;
        return QStringLiteral("Categoria='") + categoria + QStringLiteral("' and Club= '") + *club +
               QStringLiteral("' and ") + b;
    case Categories::Grup: {
        QString out;
        for (const QString& m : membres) {
            out += QStringLiteral(" or Categoria = '") + m;
            if (club)
                out += QStringLiteral("' and Club = '") + *club;
            out += QStringLiteral("' and ") + b;
        }
        return out.mid(4);
    }
    }
    return {};
}

Seleccio CrearFiltreSeleccio(const QString& categoria, const QString& club, const QStringList& membresGrup,
                             const BaseSeleccio& base, int language)
{
    textBase(base); // refuses an apparatus base without a known field
    Seleccio s;
    s.base = base;
    s.categoria = categoria;
    if (club != Texts::get(10, language))
        s.club = club;
    if (!membresGrup.isEmpty()) {
        s.categories = Seleccio::Categories::Grup;
        s.membres = membresGrup;
    } else if (categoria == Texts::get(9, language)) {
        s.categories = Seleccio::Categories::Totes;
    } else {
        s.categories = Seleccio::Categories::Una;
    }
    return s;
}

QStringList membresGrup(Database& masterLists, const QString& grup)
{
    QStringList members;
    const auto rows = masterLists.select(
        QStringLiteral("SELECT Categoria FROM CategoriaGrup WHERE Grup = ? COLLATE UNOCASE AND COALESCE(Fem, 0) <> 0 "
                       "ORDER BY rowid"),
        {grup});
    for (const Row& r : rows)
        members << r[0].toString();
    return members;
}

Seleccio CrearFiltreSeleccio(Database& masterLists, const QString& categoria, const QString& club,
                             const BaseSeleccio& base, int language)
{
    return CrearFiltreSeleccio(categoria, club, membresGrup(masterLists, categoria), base, language);
}

} // namespace kta

namespace kta {

Seleccio CrearFiltreSeleccio(ProgramState& state, Database& masterLists, const BaseSeleccio& base)
{
    const Seleccio s = CrearFiltreSeleccio(masterLists, state.CategoriaSeleccionada, state.ClubSeleccionat, base,
                                           state.IdiomaActual);
    state.FiltreSeleccio = s.text();
    state.SeleccioEsGrup = s.esGrup();
    return s;
}

} // namespace kta
