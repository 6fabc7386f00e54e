#include "ranking/teams.h"

#include "common/database.h"
#include "common/program_state.h"
#include "common/row_table.h"
#include "common/score.h"
#include "ranking/qualification.h"
#include "ranking/rot_snapshot.h"
#include "ranking/run.h"
#include "ranking/sorts.h"
#include "ranking/tiebreak.h"
#include "ranking/two_vaults.h"
#include "ranking/values.h"

#include <algorithm>
#include <map>

namespace kta {

OpcionsEquips OpcionsEquips::de(const ProgramState& s)
{
    OpcionsEquips o;
    o.numNt = s.OpcioNumNt;
    o.valorApaAfa = s.OpcioValorApaAfa;
    o.selNotesEquips = s.OpcioSelNotesEquips;
    o.numNotesEquips = s.OpcioNumNotesEquips;
    o.qualificacio = s.OpcioQualificacio;
    o.desempat = s.OpcioDesempat;
    o.esConsulta = s.EsFitxerConsulta == 1;
    return o;
}

namespace {

struct AparellEquip {
    const char* nota;
    const char* equip;
    int numero;
};
// Vault, bars, beam, floor and the added apparatus, in this order.
constexpr AparellEquip kAparells[5] = {{"TotalSalt", "EquipSal", 1},
                                       {"Parale", "EquipPar", 2},
                                       {"Barra", "EquipBar", 3},
                                       {"Terra", "EquipTer", 4},
                                       {"ApaAfaT", "EquipApaAfa", 5}};

const QStringList& teamColumns()
{
    static const QStringList cols{
        QStringLiteral("Dorsal"),     QStringLiteral("cognoms"),    QStringLiteral("Categoria"),
        QStringLiteral("Club"),       QStringLiteral("NoEquip"),    QStringLiteral("Total"),
        QStringLiteral("TotalSalt"),  QStringLiteral("Parale"),     QStringLiteral("Barra"),
        QStringLiteral("Terra"),      QStringLiteral("ApaAfaT"),    QStringLiteral("EquipSal"),
        QStringLiteral("EquipPar"),   QStringLiteral("EquipBar"),   QStringLiteral("EquipTer"),
        QStringLiteral("EquipApaAfa"), QStringLiteral("EquipTot"),  QStringLiteral("EquipTotal"),
        QStringLiteral("PenEquip"),   QStringLiteral("ClasMillor"), QStringLiteral("RanEquip"),
        QStringLiteral("Desempat")};
    return cols;
}

// Column positions of the team table.
struct Cols {
    int dorsal, cognoms, categoria, club, total, equipTot, equipTotal, penEquip, clasMillor, ranEquip, desempat;
    int nota[5], equip[5];
    explicit Cols(const RowTable& t)
    {
        dorsal = t.column(QStringLiteral("Dorsal"));
        cognoms = t.column(QStringLiteral("cognoms"));
        categoria = t.column(QStringLiteral("Categoria"));
        club = t.column(QStringLiteral("Club"));
        total = t.column(QStringLiteral("Total"));
        equipTot = t.column(QStringLiteral("EquipTot"));
        equipTotal = t.column(QStringLiteral("EquipTotal"));
        penEquip = t.column(QStringLiteral("PenEquip"));
        clasMillor = t.column(QStringLiteral("ClasMillor"));
        ranEquip = t.column(QStringLiteral("RanEquip"));
        desempat = t.column(QStringLiteral("Desempat"));
        for (int a = 0; a < 5; ++a) {
            nota[a] = t.column(QLatin1String(kAparells[a].nota));
            equip[a] = t.column(QLatin1String(kAparells[a].equip));
        }
    }
};

bool filled(const QVariant& v) { return !v.isNull() && !v.toString().isEmpty(); }

// The rows grouped by club, clubs in the order of their keys, rows as given; rows without a
// club belong to no team and are left out.
std::map<QString, std::vector<int>> perClub(const RowTable& t, int clubCol, const std::vector<int>& rows)
{
    std::map<QString, std::vector<int>> out;
    for (int r : rows)
        if (!isTeamless(t.value(r, clubCol)))
            out[clauClub(t.value(r, clubCol))].push_back(r);
    return out;
}

std::vector<int> allRows(const RowTable& t)
{
    std::vector<int> rows(static_cast<size_t>(t.size()));
    for (int r = 0; r < t.size(); ++r)
        rows[static_cast<size_t>(r)] = r;
    return rows;
}

Seleccio withBase(Seleccio s, CondicioBase base)
{
    s.base = BaseSeleccio{base, {}};
    return s;
}

// Whether a text rotation comes no later than the limit: as numbers when both are numbers.
bool rotationUpTo(const QString& rotacio, const QString& limit)
{
    bool okA = false, okB = false;
    const int a = rotacio.trimmed().toInt(&okA), b = limit.trimmed().toInt(&okB);
    if (okA && okB)
        return a <= b;
    return rotacio.compare(limit) <= 0;
}

bool performed(const InstantaniaRot& rot, const LimitRotacions& limit, qint64 num, int aparell)
{
    for (const FilaRot* f : rot.files(num, FiltreCategoria{})) {
        if (f->aparell != aparell)
            continue;
        if (limit.subdivisio && (f->subdivisioNull || f->subdivisio.toInt() != *limit.subdivisio))
            continue;
        if (limit.rotacio && !rotationUpTo(f->rotacio, *limit.rotacio))
            continue;
        return true;
    }
    return false;
}

// --- Team values -------------------------------------------------------------------------

void teamValues(Database& db, RowTable& t, const OpcionsEquips& o, const std::optional<LimitRotacions>& limit)
{
    if (t.size() == 0)
        return;
    const Cols c(t);
    const int passes = (o.valorApaAfa == 3 || o.valorApaAfa == 4) ? 5 : 4;
    const bool limited = limit && (limit->subdivisio || limit->rotacio);
    const InstantaniaRot rot = limited ? InstantaniaRot::llegir(db) : InstantaniaRot();

    for (int a = 0; a < passes; ++a) {
        std::vector<int> order = allRows(t);
        std::stable_sort(order.begin(), order.end(), [&](int x, int y) {
            const QString kx = clauClub(t.value(x, c.club)), ky = clauClub(t.value(y, c.club));
            if (kx != ky)
                return kx < ky;
            if (int s = compararDescendent(t.value(x, c.nota[a]), t.value(y, c.nota[a])))
                return s < 0;
            if (int s = compararDescendent(t.value(x, c.total), t.value(y, c.total)))
                return s < 0;
            return t.text(x, c.cognoms) < t.text(y, c.cognoms);
        });
        QString club;
        int counter = 0;
        for (size_t i = 0; i < order.size(); ++i) {
            const int r = order[i];
            if (isTeamless(t.value(r, c.club)))
                continue;
            const QString key = clauClub(t.value(r, c.club));
            if (i == 0 || key != club) {
                club = key;
                counter = 0;
            }
            // A performance outside the rotations asked for takes no place: the club's places
            // go to the scores that existed at that point of the competition.
            const bool inLimit = !limited || kAparells[a].numero > 4 ||
                                 (!t.isNull(r, c.dorsal) &&
                                  performed(rot, *limit, t.value(r, c.dorsal).toLongLong(), kAparells[a].numero));
            if (inLimit)
                ++counter;
            const QVariant score = t.value(r, c.nota[a]);
            const QVariant team = t.value(r, c.equip[a]);
            const bool counts = inLimit && counter <= o.numNt;
            if (counts) {
                if (!sameValue(score, team))
                    t.set(r, c.equip[a], score.isNull() ? QVariant() : textValue(score.toString()));
            } else if (filled(team)) {
                t.setEmpty(r, c.equip[a]);
            }
        }
    }

    // A gymnast without a club keeps no team value from an earlier computation.
    for (int r = 0; r < t.size(); ++r) {
        if (!isTeamless(t.value(r, c.club)))
            continue;
        for (int a = 0; a < passes; ++a)
            t.set(r, c.equip[a], QVariant());
        for (int col : {c.equipTot, c.equipTotal, c.clasMillor, c.ranEquip})
            t.set(r, col, QVariant());
    }

    // Each gymnast's team total and her club's values.
    for (const auto& [club, rows] : perClub(t, c.club, allRows(t))) {
        std::optional<Milli> clubSum;
        QVariant penalty;
        for (int r : rows) {
            Milli sum = 0;
            int missing = 0;
            for (int a = 0; a < passes; ++a) {
                const QVariant team = t.value(r, c.equip[a]);
                sum += valorOZero(team);
                if (team.isNull() && t.isNull(r, c.nota[a]))
                    ++missing;
            }
            if (sum == 0) {
                if (missing < passes) {
                    t.set(r, c.equipTot, QStringLiteral("0"));
                    if (!clubSum)
                        clubSum = 0;
                } else if (!t.isNull(r, c.equipTot)) {
                    t.setEmpty(r, c.equipTot);
                }
            } else {
                t.set(r, c.equipTot, formatResult(sum));
                clubSum = clubSum.value_or(0) + sum;
            }
            penalty = t.value(r, c.penEquip);
        }
        const QVariant clubTotal = clubSum ? QVariant(formatValue(*clubSum)) : emptyText();
        const QString classification = formatValue(clubSum.value_or(0) - valorOZero(penalty));
        for (int r : rows) {
            t.set(r, c.equipTotal, clubTotal);
            t.set(r, c.clasMillor, classification);
        }
    }
}

// --- Best-N pass ---------------------------------------------------------------------------

void bestScores(RowTable& t, const OpcionsEquips& o)
{
    const Cols c(t);
    for (const auto& [club, rows] : perClub(t, c.club, allRows(t))) {
        std::vector<ParellaOrdenable> pairs(4 * rows.size() + 1);
        int count = 0;
        for (int r : rows) {
            for (int a = 0; a < 4; ++a) {
                const QVariant team = t.value(r, c.equip[a]);
                if (!filled(team))
                    continue;
                pairs[static_cast<size_t>(count++)] = {ValorOrdenable(team.toString()),
                                                       QStringLiteral("%1-%2").arg(a + 1).arg(t.text(r, c.dorsal))};
                OrdenarParelles(pairs);
            }
        }
        Milli sum = 0;
        for (int i = 0; i < count; ++i) {
            const ParellaOrdenable& p = pairs[static_cast<size_t>(i)];
            if (i < o.numNotesEquips) {
                sum += parseScore(p.first.text()).value_or(0);
                continue;
            }
            const int dash = static_cast<int>(p.second.indexOf(QLatin1Char('-')));
            const int a = p.second.left(dash).toInt() - 1;
            const QString dorsal = p.second.mid(dash + 1);
            for (int r : rows) {
                if (t.isNull(r, c.dorsal) || t.text(r, c.dorsal) != dorsal)
                    continue;
                t.set(r, c.equip[a], QVariant());
                Milli own = 0;
                int missing = 0;
                for (int b = 0; b < 4; ++b) {
                    const QVariant team = t.value(r, c.equip[b]);
                    if (!filled(team))
                        ++missing;
                    else
                        own += valorOZero(team);
                }
                if (own != 0)
                    t.set(r, c.equipTot, formatValue(own));
                else if (missing < 4)
                    t.set(r, c.equipTot, QStringLiteral("0"));
                else
                    t.set(r, c.equipTot, QVariant());
                break;
            }
        }
        if (count > o.numNotesEquips) {
            const QVariant penalty = t.value(rows.back(), c.penEquip);
            for (int r : rows) {
                t.set(r, c.equipTotal, formatValue(sum));
                t.set(r, c.clasMillor, formatValue(sum - valorOZero(penalty)));
            }
        }
    }
}

// --- Team ranks ----------------------------------------------------------------------------

// The tie-break over the clubs of one group; clubRows holds the group's rows of each club.
void teamTieBreak(Database& db, RowTable& t, const Cols& c, const std::map<QString, std::vector<int>>& clubRows,
                  int first, bool esConsulta)
{
    std::vector<const std::vector<int>*> clubs;
    std::vector<qint64> nums;
    for (const auto& [key, rows] : clubRows) {
        clubs.push_back(&rows);
        for (int r : rows)
            if (!t.isNull(r, c.dorsal))
                nums.push_back(t.value(r, c.dorsal).toLongLong());
    }
    // The performances of the group's gymnasts (a query has none).
    const InstantaniaRot rot = esConsulta ? InstantaniaRot() : InstantaniaRot::llegir(db, nums);
    std::vector<std::array<Milli, 4>> results(clubs.size()), eScores(clubs.size()), dScores(clubs.size());
    std::vector<Milli> bestMember(clubs.size(), 0);
    for (size_t k = 0; k < clubs.size(); ++k) {
        bool firstMember = true;
        for (int r : *clubs[k]) {
            for (int a = 0; a < 4; ++a) {
                const QVariant team = t.value(r, c.equip[a]);
                results[k][static_cast<size_t>(a)] += valorOZero(team);
                if (!filled(team) || t.isNull(r, c.dorsal))
                    continue;
                const FilaRot* perf = rot.actuacio(t.value(r, c.dorsal).toLongLong(), a + 1, FiltreCategoria{});
                if (!perf)
                    continue;
                if (!perf->t.isEmpty() && !perf->d.isEmpty())
                    eScores[k][static_cast<size_t>(a)] += partE(perf->t, perf->d);
                if (!perf->d.isEmpty())
                    dScores[k][static_cast<size_t>(a)] += oZero(perf->d);
            }
            const Milli own = valorOZero(t.value(r, c.equipTot));
            if (firstMember || own > bestMember[k])
                bestMember[k] = own;
            firstMember = false;
        }
    }
    auto best = [](std::array<Milli, 4> v, int n) {
        std::sort(v.begin(), v.end(), std::greater<Milli>());
        Milli sum = 0;
        for (int i = 0; i < n; ++i)
            sum += v[static_cast<size_t>(i)];
        return sum;
    };
    PassadesDesempat passes;
    passes.passades = esConsulta ? 4 : 12;
    passes.valor = [&](int pass, int k) -> Milli {
        const size_t i = static_cast<size_t>(k);
        if (esConsulta && pass == 4)
            pass = 12;
        if (pass <= 3)
            return best(results[i], 4 - pass);
        if (pass <= 11) {
            const auto& v = pass <= 7 ? eScores[i] : dScores[i];
            const int step = pass <= 7 ? pass - 4 : pass - 8;
            return best(v, 4 - step);
        }
        return bestMember[i];
    };
    std::vector<int> members(clubs.size());
    for (size_t k = 0; k < clubs.size(); ++k)
        members[k] = static_cast<int>(k);
    const ResultatDesempat r = desferEmpat(members, first, passes);
    for (size_t k = 0; k < clubs.size(); ++k) {
        for (int row : *clubs[k]) {
            t.set(row, c.ranEquip, QString::number(r.ranks.at(static_cast<int>(k))));
            t.set(row, c.desempat, formatValue(r.valors.at(static_cast<int>(k))));
        }
    }
}

// Ranks the teams of one unit of rows. Rows without a team value, or with a value of zero,
// take no part.
void rankTeams(Database& db, RowTable& t, const std::vector<int>& unit, bool desempat, bool esConsulta)
{
    const Cols c(t);
    std::vector<int> rows;
    for (int r : unit) {
        const auto v = valorDe(t.value(r, c.clasMillor));
        if (v && *v != 0 && !isTeamless(t.value(r, c.club)))
            rows.push_back(r);
    }
    std::stable_sort(rows.begin(), rows.end(), [&](int x, int y) {
        const Milli vx = *valorDe(t.value(x, c.clasMillor)), vy = *valorDe(t.value(y, c.clasMillor));
        if (vx != vy)
            return vx > vy;
        const QString kx = clauClub(t.value(x, c.club)), ky = clauClub(t.value(y, c.club));
        if (kx != ky)
            return kx < ky;
        if (int s = compararDescendent(t.value(x, c.equipTot), t.value(y, c.equipTot)))
            return s < 0;
        return t.text(x, c.cognoms) < t.text(y, c.cognoms);
    });
    const std::map<QString, std::vector<int>> clubRows = perClub(t, c.club, rows);
    int position = 0;
    QString previousClub;
    std::optional<Milli> previousValue;
    int rank = 0;
    bool handled = false;
    for (size_t i = 0; i < rows.size(); ++i) {
        const int r = rows[i];
        const QString club = clauClub(t.value(r, c.club));
        if (i > 0 && club == previousClub)
            continue;
        ++position;
        previousClub = club;
        const Milli value = *valorDe(t.value(r, c.clasMillor));
        if (!previousValue || value != *previousValue) {
            rank = position;
            handled = false;
        } else if (desempat && value > 0 && !handled) {
            std::map<QString, std::vector<int>> group;
            for (const auto& [key, members] : clubRows)
                for (int m : members)
                    if (*valorDe(t.value(m, c.clasMillor)) == value)
                        group[key].push_back(m);
            teamTieBreak(db, t, c, group, rank, esConsulta);
            handled = true;
        }
        previousValue = value;
        if (!handled)
            for (int m : clubRows.at(club))
                t.set(m, c.ranEquip, QString::number(rank));
    }
}

Seleccio teamListSelection(const Seleccio& s, bool esConsulta)
{
    switch (s.base.kind) {
    case CondicioBase::Equips:
    case CondicioBase::EquipsConsulta:
    case CondicioBase::EquipsImpressio:
    case CondicioBase::EquipsImpressioConsulta:
        return s;
    default:
        return withBase(s, esConsulta ? CondicioBase::EquipsConsulta : CondicioBase::Equips);
    }
}

int rankSelection(Database& db, const OpcionsEquips& o, const Seleccio& s)
{
    RowTable t = RowTable::read(db, QStringLiteral("gim"), teamColumns(), teamListSelection(s, o.esConsulta).sql());
    rankTeams(db, t, allRows(t), o.desempat, o.esConsulta);
    return t.save(db);
}

bool dadesFlag(Database& db, const char* field)
{
    try {
        const QVariant v = db.scalar(QStringLiteral("SELECT ") + Database::quoted(QLatin1String(field)) +
                                     QStringLiteral(" FROM Dades ORDER BY rowid LIMIT 1"));
        return !v.isNull() && v.toInt() != 0;
    } catch (const DbError&) {
        return false; // a field that cannot be read counts as false
    }
}

} // namespace

ResultatRanquin CreraMillorEquipResultats(Database& db, const OpcionsEquips& o, const Seleccio& seleccio,
                                          DespresEquips after, const std::optional<LimitRotacions>& limit)
{
    return enTransaccio(db, [&]() {
        const Seleccio rows =
            withBase(seleccio, o.esConsulta ? CondicioBase::CalculEquipsConsulta : CondicioBase::CalculEquips);
        // Both passes work on the same rows in memory, so that a run over unchanged results
        // writes nothing.
        RowTable t = RowTable::read(db, QStringLiteral("gim"), teamColumns(), rows.sql());
        if (t.size() == 0)
            return 0;
        teamValues(db, t, o, limit);
        if (o.selNotesEquips)
            bestScores(t, o);
        int written = t.save(db);
        if (o.esConsulta || after == DespresEquips::Res)
            return written;
        written += rankSelection(db, o, seleccio);
        if (after == DespresEquips::RanquinIQualificacio && o.qualificacio) {
            const ResultatRanquin q = QualificarEquipsSeleccio(db, seleccio);
            if (!q.ok)
                throw DbError(DbErrorKind::Other, q.error);
            written += q.escrits;
        }
        return written;
    });
}

ResultatRanquin CreraMillorEquipResultatsFitxer(Database& db, const OpcionsEquips& o, bool perCategoria)
{
    return enTransaccio(db, [&]() {
        QList<Seleccio> runs;
        Seleccio whole;
        whole.categories = Seleccio::Categories::Totes;
        if (perCategoria) {
            for (const QString& category : categoriesDe(db)) {
                Seleccio one;
                one.categories = Seleccio::Categories::Una;
                one.categoria = category;
                runs << one;
            }
        }
        if (runs.isEmpty())
            runs << whole;
        int written = 0;
        for (const Seleccio& s : runs) {
            const ResultatRanquin r = CreraMillorEquipResultats(db, o, s, DespresEquips::Ranquin);
            if (!r.ok)
                throw DbError(DbErrorKind::Other, r.error);
            written += r.escrits;
        }
        return written;
    });
}

ResultatRanquin CalcularMillorsNotesEquip(Database& db, const OpcionsEquips& o, const Seleccio& seleccio)
{
    return enTransaccio(db, [&]() {
        const Seleccio rows =
            withBase(seleccio, o.esConsulta ? CondicioBase::CalculEquipsConsulta : CondicioBase::CalculEquips);
        RowTable t = RowTable::read(db, QStringLiteral("gim"), teamColumns(), rows.sql());
        bestScores(t, o);
        return t.save(db);
    });
}

QStringList categoriesDe(Database& db)
{
    QStringList out;
    QStringList keys;
    for (const Row& r : db.select(QStringLiteral(
             "SELECT Categoria FROM gim WHERE Categoria IS NOT NULL GROUP BY Categoria ORDER BY Categoria COLLATE UNOCASE"))) {
        const QString cat = r.text(QStringLiteral("Categoria"));
        const QString key = cat.toCaseFolded();
        if (!keys.contains(key)) {
            keys << key;
            out << cat;
        }
    }
    return out;
}

ResultatRanquin CalcularNotesEquips(Database& db)
{
    return enTransaccio(db, [&]() {
        OpcionsEquips o;
        o.numNt = valWhole<qint16>(
            db.scalar(QStringLiteral("SELECT NumNt FROM Dades ORDER BY rowid LIMIT 1")).toString());
        const bool perCategory = dadesFlag(db, "RanquinCat");
        const QStringList categories = perCategory ? categoriesDe(db) : QStringList();
        int written = 0;
        const QString base = QStringLiteral("cognoms <> '' AND COALESCE(NoEquip, 0) = 0");
        QList<SqlCondition> units;
        if (categories.isEmpty())
            units << SqlCondition{base, {}};
        for (const QString& cat : categories)
            units << SqlCondition{base + QStringLiteral(" AND Categoria = ? COLLATE UNOCASE"), {cat}};
        for (const SqlCondition& unit : units) {
            RowTable t = RowTable::read(db, QStringLiteral("gim"), teamColumns(), unit);
            teamValues(db, t, o, std::nullopt);
            written += t.save(db);
        }
        return written;
    });
}

ResultatRanquin CrearRanquinEquipsSeleccio(Database& db, const OpcionsEquips& o, const Seleccio& seleccio)
{
    return enTransaccio(db, [&]() { return rankSelection(db, o, seleccio); });
}

ResultatRanquin CrearRanquinEquips(Database& db)
{
    return enTransaccio(db, [&]() {
        const bool perCategory = dadesFlag(db, "RanquinCat");
        const bool desempat = dadesFlag(db, "Desempat");
        RowTable t = RowTable::read(db, QStringLiteral("gim"), teamColumns(),
                                          SqlCondition{QStringLiteral("cognoms <> '' AND COALESCE(NoEquip, 0) = 0"), {}});
        const Cols c(t);
        if (perCategory && t.size() > 0) {
            std::map<ClauCategoria, std::vector<int>> units;
            for (int r = 0; r < t.size(); ++r)
                units[clauCategoria(t.value(r, c.categoria))].push_back(r);
            for (const auto& [key, rows] : units)
                rankTeams(db, t, rows, desempat, false);
        } else {
            rankTeams(db, t, allRows(t), desempat, false);
        }
        return t.save(db);
    });
}

ResultatRanquin DesferEmpatEquips(Database& db, const Seleccio& seleccio, const QString& valor, int primerRanquin,
                                  bool esConsulta)
{
    return enTransaccio(db, [&]() {
        const auto tied = parseScore(valor);
        if (!tied)
            return 0;
        RowTable t = RowTable::read(db, QStringLiteral("gim"), teamColumns(),
                                          teamListSelection(seleccio, esConsulta).sql());
        const Cols c(t);
        std::map<QString, std::vector<int>> group;
        for (int r = 0; r < t.size(); ++r)
            if (valorDe(t.value(r, c.clasMillor)) == tied && !isTeamless(t.value(r, c.club)))
                group[clauClub(t.value(r, c.club))].push_back(r);
        if (group.empty())
            return 0;
        teamTieBreak(db, t, c, group, primerRanquin, esConsulta);
        return t.save(db);
    });
}

// --- Team points of a query ----------------------------------------------------------------

ResultatRanquin CreraMillorEquipPunts(Database& db, qint16 numNt, const Seleccio& seleccio)
{
    static const char* const points[4] = {"PuntSal", "PuntPar", "PuntBar", "PuntTer"};
    static const char* const teamPoints[4] = {"PuntEquipSal", "PuntEquipPar", "PuntEquipBar", "PuntEquipTer"};
    return enTransaccio(db, [&]() {
        QStringList cols{QStringLiteral("Club"), QStringLiteral("Total"), QStringLiteral("cognoms"),
                         QStringLiteral("PuntTot"), QStringLiteral("PuntEquipTot"), QStringLiteral("PuntEquipTotal")};
        for (int a = 0; a < 4; ++a)
            cols << QLatin1String(points[a]) << QLatin1String(teamPoints[a]);
        RowTable t = RowTable::read(db, QStringLiteral("gim"), cols, seleccio.sql());
        if (t.size() == 0)
            return 0;
        const int cClub = t.column(QStringLiteral("Club")), cTotal = t.column(QStringLiteral("Total")),
                  cCognoms = t.column(QStringLiteral("cognoms")), cPuntTot = t.column(QStringLiteral("PuntTot")),
                  cTeamTot = t.column(QStringLiteral("PuntEquipTot")),
                  cTeamTotal = t.column(QStringLiteral("PuntEquipTotal"));
        int cPoints[4], cTeam[4];
        for (int a = 0; a < 4; ++a) {
            cPoints[a] = t.column(QLatin1String(points[a]));
            cTeam[a] = t.column(QLatin1String(teamPoints[a]));
        }
        auto number = [&](int r, int col) -> std::optional<double> {
            const QVariant v = t.value(r, col);
            if (v.isNull() || v.toString().trimmed().isEmpty())
                return std::nullopt;
            return v.toString().replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
        };
        for (int a = 0; a < 4; ++a) {
            std::vector<int> order = allRows(t);
            std::stable_sort(order.begin(), order.end(), [&](int x, int y) {
                const QString kx = clauClub(t.value(x, cClub)), ky = clauClub(t.value(y, cClub));
                if (kx != ky)
                    return kx < ky;
                const auto px = number(x, cPoints[a]), py = number(y, cPoints[a]);
                if (px.has_value() != py.has_value())
                    return px.has_value();
                if (px && *px != *py)
                    return *px > *py;
                if (int s = compararDescendent(t.value(x, cTotal), t.value(y, cTotal)))
                    return s < 0;
                return t.text(x, cCognoms) < t.text(y, cCognoms);
            });
            QString club;
            int counter = 0;
            for (size_t i = 0; i < order.size(); ++i) {
                const int r = order[i];
                if (isTeamless(t.value(r, cClub))) {
                    t.set(r, cTeam[a], QVariant());
                    continue;
                }
                const QString key = clauClub(t.value(r, cClub));
                if (i == 0 || key != club) {
                    club = key;
                    counter = 0;
                }
                ++counter;
                const auto p = number(r, cPoints[a]);
                if (counter <= numNt) {
                    const auto current = number(r, cTeam[a]);
                    if (p.has_value() != current.has_value() || (p && *p != *current))
                        t.set(r, cTeam[a], p ? QVariant(numberText(*p)) : QVariant());
                } else if (!t.isNull(r, cTeam[a])) {
                    t.set(r, cTeam[a], QVariant());
                }
            }
        }
        for (int r = 0; r < t.size(); ++r) {
            if (isTeamless(t.value(r, cClub))) {
                t.set(r, cTeamTot, QVariant());
                t.set(r, cTeamTotal, QVariant());
            }
        }
        for (const auto& [club, rows] : perClub(t, cClub, allRows(t))) {
            std::optional<double> clubSum;
            for (int r : rows) {
                double sum = 0;
                int missing = 0;
                for (int a = 0; a < 4; ++a) {
                    const auto v = number(r, cTeam[a]);
                    sum += v.value_or(0);
                    if (!v && !number(r, cPoints[a]))
                        ++missing;
                }
                double own = sum;
                if (sum == 0 && missing == 4)
                    own = number(r, cPuntTot).value_or(0);
                const auto stored = number(r, cTeamTot);
                if (!stored || *stored != own)
                    t.set(r, cTeamTot, numberText(own));
                if (own != 0 || missing == 4)
                    clubSum = clubSum.value_or(0) + own;
                else if (!clubSum)
                    clubSum = 0;
            }
            const double total = clubSum.value_or(0);
            for (int r : rows) {
                const auto stored = number(r, cTeamTotal);
                if (!stored || *stored != total)
                    t.set(r, cTeamTotal, numberText(total));
            }
        }
        return t.save(db);
    });
}

} // namespace kta
