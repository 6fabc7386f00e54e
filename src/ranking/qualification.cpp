#include "ranking/qualification.h"

#include "common/database.h"
#include "ranking/rot_snapshot.h"
#include "ranking/run.h"
#include "ranking/table.h"
#include "ranking/values.h"

#include <algorithm>
#include <map>
#include <set>

namespace kta {

namespace {

struct Llista {
    const char* marca;
    const char* nota;
    const char* ranquin;
};
constexpr Llista kLlistes[6] = {{"QSal", "TotalSalt", "RanSal"}, {"QSal2", "TotalSalt2", "RanSal2"},
                                {"QPar", "Parale", "RanPar"},    {"QBar", "Barra", "RanBar"},
                                {"QTer", "Terra", "RanTer"},     {"QAfa", "ApaAfaT", "RanApaAfa"}};
constexpr Llista kGeneral{"QTot", "Total", "RanTot"};

std::vector<std::vector<int>> unitsOf(const TaulaFiles& t, int categoryCol, bool perCategory,
                                      const std::vector<int>& rows)
{
    std::vector<std::vector<int>> out;
    if (perCategory) {
        std::map<ClauCategoria, std::vector<int>> byCategory;
        for (int r : rows)
            byCategory[clauCategoria(t.valor(r, categoryCol))].push_back(r);
        for (auto& [key, members] : byCategory)
            out.push_back(std::move(members));
    }
    if (out.empty())
        out.push_back(rows);
    return out;
}

} // namespace

OpcionsQualificacio OpcionsQualificacio::llegir(Database& db)
{
    OpcionsQualificacio o;
    const auto rows = db.select(QStringLiteral("SELECT * FROM Dades ORDER BY rowid LIMIT 1"));
    if (rows.empty())
        return o;
    const Row& r = rows.front();
    auto number = [&](const char* name, int& target) {
        if (r.has(QLatin1String(name)) && !r[QLatin1String(name)].isNull())
            target = r[QLatin1String(name)].toInt();
    };
    number("QInd", o.qInd);
    number("QIndMax", o.qIndMax);
    number("QIndRes", o.qIndRes);
    number("QApa", o.qApa);
    number("QApaMax", o.qApaMax);
    number("QApaRes", o.qApaRes);
    number("QEquip", o.qEquip);
    if (r.has(QStringLiteral("QAgrupar")) && !r[QStringLiteral("QAgrupar")].isNull())
        o.perClub = r[QStringLiteral("QAgrupar")].toInt() != 0;
    if (r.has(QStringLiteral("RanquinCat")) && !r[QStringLiteral("RanquinCat")].isNull())
        o.ranquinCat = r[QStringLiteral("RanquinCat")].toInt() != 0;
    return o;
}

std::vector<int> designar(const QStringList& ranks, const QStringList& groups, int places, int reserves,
                          int maxPerGroup)
{
    std::vector<int> marks(static_cast<size_t>(ranks.size()), 0);
    if (ranks.isEmpty())
        return marks;
    int finalists = 0, reserved = 0, added = 0;
    QString last = ranks.front();
    std::map<QString, int> perGroup;
    for (int i = 0; i < ranks.size(); ++i) {
        const QString& rank = ranks[i];
        if (!(rank == last || finalists + reserved < places + reserves + added))
            break;
        const QString group = groups.value(i).toCaseFolded();
        if (maxPerGroup > 0 && !group.isEmpty() && perGroup[group] >= maxPerGroup)
            continue;
        if (finalists < places) {
            marks[static_cast<size_t>(i)] = 1;
            ++finalists;
            last = rank;
        } else if (reserved == 0 && rank == last) {
            marks[static_cast<size_t>(i)] = 1;
            ++finalists;
            ++added;
            last = rank;
        } else {
            marks[static_cast<size_t>(i)] = 2;
            ++reserved;
        }
        ++perGroup[group];
    }
    return marks;
}

ResultatRanquin QualificarGimnastes(Database& db, qint16 valorApaAfa)
{
    return enTransaccio(db, [&]() {
        const OpcionsQualificacio o = OpcionsQualificacio::llegir(db);
        QStringList cols{QStringLiteral("cognoms"), QStringLiteral("Categoria"), QStringLiteral("Club"),
                         QStringLiteral("Fed")};
        for (const Llista& l : kLlistes)
            cols << QLatin1String(l.marca) << QLatin1String(l.nota) << QLatin1String(l.ranquin);
        cols << QLatin1String(kGeneral.marca) << QLatin1String(kGeneral.nota) << QLatin1String(kGeneral.ranquin);
        TaulaFiles t = TaulaFiles::llegir(db, QStringLiteral("gim"), cols);
        const int cCognoms = t.col(QStringLiteral("cognoms")), cCategoria = t.col(QStringLiteral("Categoria"));
        const int cGroup = t.col(o.perClub ? QStringLiteral("Club") : QStringLiteral("Fed"));
        const int cTotal = t.col(QStringLiteral("Total"));
        std::vector<int> rows(static_cast<size_t>(t.size()));
        for (int r = 0; r < t.size(); ++r) {
            rows[static_cast<size_t>(r)] = r;
            for (const Llista& l : kLlistes)
                t.posar(r, t.col(QLatin1String(l.marca)), 0);
            t.posar(r, t.col(QLatin1String(kGeneral.marca)), 0);
        }

        auto designate = [&](const std::vector<int>& unit, const Llista& l, int places, int reserves, int max) {
            const int cMark = t.col(QLatin1String(l.marca)), cScore = t.col(QLatin1String(l.nota)),
                      cRank = t.col(QLatin1String(l.ranquin));
            if (cMark < 0 || cScore < 0 || cRank < 0)
                return;
            std::vector<int> candidates;
            for (int r : unit)
                if (valorDe(t.valor(r, cScore)) && !t.text(r, cRank).trimmed().isEmpty())
                    candidates.push_back(r);
            const bool allAround = cScore == cTotal;
            std::stable_sort(candidates.begin(), candidates.end(), [&](int x, int y) {
                if (int s = compararDescendent(t.valor(x, cScore), t.valor(y, cScore)))
                    return s < 0;
                const int rx = rankOf(t.text(x, cRank)), ry = rankOf(t.text(y, cRank));
                if (rx != ry)
                    return rx < ry;
                if (!allAround)
                    if (int s = compararDescendent(t.valor(x, cTotal), t.valor(y, cTotal)))
                        return s < 0;
                return t.text(x, cCognoms) < t.text(y, cCognoms);
            });
            QStringList ranks, groups;
            for (int r : candidates) {
                ranks << t.text(r, cRank).trimmed();
                groups << t.text(r, cGroup);
            }
            const std::vector<int> marks = designar(ranks, groups, places, reserves, max);
            for (size_t i = 0; i < candidates.size(); ++i)
                t.posar(candidates[i], cMark, marks[i]);
        };

        for (const std::vector<int>& unit : unitsOf(t, cCategoria, o.ranquinCat, rows)) {
            for (int i = 0; i < 6; ++i) {
                if (i == 5 && valorApaAfa < 1)
                    continue;
                designate(unit, kLlistes[i], o.qApa, o.qApaRes, o.qApaMax);
            }
            designate(unit, kGeneral, o.qInd, o.qIndRes, o.qIndMax);
        }
        return t.desar(db);
    });
}

namespace {

const QStringList& teamQualificationColumns()
{
    static const QStringList cols{QStringLiteral("cognoms"),  QStringLiteral("Categoria"),  QStringLiteral("Club"),
                                  QStringLiteral("NoEquip"),  QStringLiteral("ClasMillor"), QStringLiteral("RanEquip"),
                                  QStringLiteral("EquipTot"), QStringLiteral("QEquip")};
    return cols;
}

// Marks the first qEquip teams of the unit and every team tied with the last of them.
void qualifyTeams(TaulaFiles& t, const std::vector<int>& unit, int qEquip)
{
    const int cClub = t.col(QStringLiteral("Club")), cClas = t.col(QStringLiteral("ClasMillor")),
              cRank = t.col(QStringLiteral("RanEquip")), cTot = t.col(QStringLiteral("EquipTot")),
              cCognoms = t.col(QStringLiteral("cognoms")), cMark = t.col(QStringLiteral("QEquip"));
    std::vector<int> candidates;
    for (int r : unit) {
        const auto v = valorDe(t.valor(r, cClas));
        if (v && *v != 0 && !t.text(r, cRank).trimmed().isEmpty())
            candidates.push_back(r);
    }
    std::stable_sort(candidates.begin(), candidates.end(), [&](int x, int y) {
        const Milli vx = *valorDe(t.valor(x, cClas)), vy = *valorDe(t.valor(y, cClas));
        if (vx != vy)
            return vx > vy;
        const int rx = rankOf(t.text(x, cRank)), ry = rankOf(t.text(y, cRank));
        if (rx != ry)
            return rx < ry;
        const QString kx = clauClub(t.valor(x, cClub)), ky = clauClub(t.valor(y, cClub));
        if (kx != ky)
            return kx < ky;
        if (int s = compararDescendent(t.valor(x, cTot), t.valor(y, cTot)))
            return s < 0;
        return t.text(x, cCognoms) < t.text(y, cCognoms);
    });
    std::map<QString, std::vector<int>> clubRows;
    for (int r : candidates)
        clubRows[clauClub(t.valor(r, cClub))].push_back(r);
    std::set<QString> seen;
    int k = 1;
    QString last;
    bool first = true;
    for (int r : candidates) {
        const QString club = clauClub(t.valor(r, cClub));
        if (!seen.insert(club).second)
            continue;
        const QString rank = t.text(r, cRank).trimmed();
        if (first)
            last = rank;
        first = false;
        if (!(rank == last || k <= qEquip))
            break;
        for (int m : clubRows[club])
            t.posar(m, cMark, 1);
        ++k;
        last = rank;
    }
}

} // namespace

ResultatRanquin QualificarEquipsSeleccio(Database& db, const Seleccio& seleccio)
{
    return enTransaccio(db, [&]() {
        const OpcionsQualificacio o = OpcionsQualificacio::llegir(db);
        Seleccio rows = seleccio;
        rows.base = BaseSeleccio{CondicioBase::CalculEquips, {}};
        TaulaFiles t = TaulaFiles::llegir(db, QStringLiteral("gim"), teamQualificationColumns(),
                                          rows.sqlAmb(QStringLiteral("COALESCE(NoEquip, 0) = 0")));
        std::vector<int> all(static_cast<size_t>(t.size()));
        for (int r = 0; r < t.size(); ++r) {
            all[static_cast<size_t>(r)] = r;
            t.posar(r, t.col(QStringLiteral("QEquip")), 0);
        }
        qualifyTeams(t, all, o.qEquip);
        return t.desar(db);
    });
}

ResultatRanquin QualificarEquips(Database& db)
{
    return enTransaccio(db, [&]() {
        const OpcionsQualificacio o = OpcionsQualificacio::llegir(db);
        TaulaFiles t = TaulaFiles::llegir(db, QStringLiteral("gim"), teamQualificationColumns());
        const int cMark = t.col(QStringLiteral("QEquip"));
        const int cNoEquip = t.col(QStringLiteral("NoEquip"));
        std::vector<int> candidates;
        for (int r = 0; r < t.size(); ++r) {
            t.posar(r, cMark, 0);
            if (!t.text(r, t.col(QStringLiteral("cognoms"))).isEmpty() && t.valor(r, cNoEquip).toInt() == 0)
                candidates.push_back(r);
        }
        for (const std::vector<int>& unit : unitsOf(t, t.col(QStringLiteral("Categoria")), o.ranquinCat, candidates))
            qualifyTeams(t, unit, o.qEquip);
        return t.desar(db);
    });
}

} // namespace kta
