/*
 * Turns the open competition's Rot and gim tables into the values a scoreboard shows, and finds a
 * flag picture on disk. Each method queries the database reference afresh and keeps no result
 * between calls, so a caller sees the tables as they stand at that moment. Ranks come either as
 * stored in gim or recomputed on an in-memory copy, and both ways fill the same GymnastRanks. The
 * vault questions are passed on to the ranking and scoring code.
 */
#include "display/performance_source.h"

#include "common/database.h"
#include "common/paths.h"
#include "common/row_table.h"
#include "ranking/two_vaults.h"
#include "scoring/gymnast_results.h"

#include <QDir>
#include <QFileInfo>

namespace kta {

std::vector<PerformanceRow> PerformanceSource::rowsOf(int number)
{
    std::vector<PerformanceRow> out;
    // The loop below reads the columns by position, so a change to this list must be matched in
    // the indexes 0 to 15. Rows with equal OrdrePas fall back on the stored order.
    const auto rows = db_.select(
        QStringLiteral("SELECT Num, Nom, Club, Categoria, Aparell, Control, OrdrePas, Subdivisio, Rotacio, TOTAL, EXPEXE, "
                       "PANAL, TOTAL2, EXPEXE2, PANAL2, EXEELE FROM Rot WHERE Num = ? AND Aparell < 5 "
                       "ORDER BY OrdrePas, ") +
            Database::storedOrder(),
        {number});
    out.reserve(rows.size());
    for (const Row& r : rows) {
        PerformanceRow p;
        p.num = r[0].toInt();
        p.nom = r[1].toString();
        p.club = r[2];
        p.categoria = r[3].toString();
        p.aparell = r[4].toInt();
        p.control = r[5].toInt();
        p.ordrepas = r[6].toInt();
        p.subdivisio = r[7].toInt();
        p.rotacio = r[8].toString();
        p.total = r[9];
        p.expexe = r[10];
        p.panal = r[11];
        p.total2 = r[12];
        p.expexe2 = r[13];
        p.panal2 = r[14];
        p.exeele = r[15];
        out.push_back(p);
    }
    return out;
}

std::optional<GymnastRanks> PerformanceSource::gymnast(int number)
{
    // Should a Dorsal occur twice, the first row in stored order is taken. The six columns stand
    // in the order in which GymnastRanks is filled.
    const auto rows = db_.select(QStringLiteral("SELECT Fed, RanSal, RanSal2, RanPar, RanBar, RanTer FROM gim "
                                                "WHERE Dorsal = ? ORDER BY ") +
                                     Database::storedOrder() + QStringLiteral(" LIMIT 1"),
                                 {number});
    if (rows.empty())
        return std::nullopt;
    const Row& r = rows.front();
    return GymnastRanks{r[0], r[1], r[2], r[3], r[4], r[5]};
}

std::optional<GymnastRanks> PerformanceSource::gymnastRankedNow(int number, const RankingOptions& options)
{
    const auto her = db_.select(QStringLiteral("SELECT Fed, Categoria FROM gim WHERE Dorsal = ? ORDER BY ") +
                                    Database::storedOrder() + QStringLiteral(" LIMIT 1"),
                                {number});
    if (her.empty())
        return std::nullopt;
    const QString category = her.front()[1].toString();
    // Per category her own category is enough; a gymnast without one is ranked with the
    // others without one, among every row.
    const SqlCondition which = options.perCategory && !category.trimmed().isEmpty()
                                   ? SqlCondition{QStringLiteral("\"Categoria\" = ? COLLATE UNOCASE"), {category}}
                                   : SqlCondition{};
    // The ranks depend on the other rows too, so the whole group is read, not just her row.
    // rankIndividuals must run before the loop picks out her ranks.
    RowTable gim = RowTable::read(db_, QStringLiteral("gim"), individualRankColumns(), which);
    rankIndividuals(db_, gim, options);
    const int dorsal = gim.column(QStringLiteral("Dorsal"));
    for (int r = 0; r < gim.size(); ++r) {
        if (gim.value(r, dorsal).toInt() != number)
            continue;
        auto rank = [&](const char* field) { return gim.value(r, gim.column(QString::fromLatin1(field))); };
        // Fed comes from the first query; the five ranks come from the recomputed table.
        return GymnastRanks{her.front()[0], rank("RanSal"), rank("RanSal2"), rank("RanPar"), rank("RanBar"), rank("RanTer")};
    }
    return std::nullopt;
}

bool PerformanceSource::anyPending()
{
    // Selecting the constant 1 makes the answer depend only on whether a row matches. A null
    // Control does not match.
    return db_.scalar(QStringLiteral("SELECT 1 FROM Rot WHERE Control = 0 LIMIT 1")).isValid();
}

int PerformanceSource::vaultContest(int modeSalt, const QString& categoria)
{
    // The kta:: prefix is needed: without it the name would find this method, not the free
    // function.
    return kta::vaultContest(db_, modeSalt, categoria).contest;
}

std::optional<QString> PerformanceSource::twoVaultFormula(int number)
{
    return twoVaultScoreOfGymnast(db_, QString::number(number));
}

std::optional<PerformanceSource::Step> PerformanceSource::neighbour(int ordrepas, bool forward,
                                                                    const std::array<bool, 5>& hidden)
{
    // Placeholders and values grow together: with only apparatus 2 hidden, the query gets IN
    // (?,?,?) with 1, 3, 4. Entry 0 of hidden is not consulted.
    QStringList shown;
    QVariantList values;
    for (int a = 1; a <= 4; ++a)
        if (!hidden[static_cast<std::size_t>(a)]) {
            shown << QStringLiteral("?");
            values << a;
        }
    // With all four hidden there is nothing to step to, and the IN list would be empty.
    if (shown.isEmpty())
        return std::nullopt;
    const auto rows = db_.select(QStringLiteral("SELECT Num, OrdrePas FROM Rot WHERE Aparell IN (") +
                                     shown.join(QLatin1Char(',')) + QStringLiteral(") ORDER BY OrdrePas, ") +
                                     Database::storedOrder(),
                                 values);
    // With OrdrePas 3, 5, 9 in the rows, 5 leads forward to 9 and back to 3, while 9 forward gives
    // no value. A position on a hidden apparatus is not among the rows, so it gives none either.
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i][1].toInt() != ordrepas)
            continue;
        if (forward && i + 1 < rows.size())
            return Step{rows[i + 1][0].toInt(), rows[i + 1][1].toInt()};
        if (!forward && i > 0)
            return Step{rows[i - 1][0].toInt(), rows[i - 1][1].toInt()};
        return std::nullopt;
    }
    return std::nullopt;
}

QString flagFile(const QString& fed)
{
    const QString code = fed.trimmed();
    if (code.isEmpty())
        return {};
    const QString name = Paths::safeFileName(code) + QStringLiteral(".bmp");
    for (const char* folder : {"Flags", "Flags/Country"}) {
        const QString dir = QDir(Paths::parentFolder()).filePath(QString::fromLatin1(folder));
        // The existence test runs only if resolveInside gave a path; otherwise the next folder is
        // tried. The first file found wins.
        if (const auto path = Paths::resolveInside(dir, name); path && QFileInfo::exists(*path))
            return *path;
    }
    return {};
}

} // namespace kta
