/*
 * Numbers and ticks the validated rows of Rot and supplies the query and captions that show them
 * as a log. Numbering and ticking each read and save their rows inside one transaction and
 * announce the change to Rot only after the commit, so whoever reacts to it reads stored data. The
 * numbering picks rows by the same Control and Aparell conditions as the log's query, so the two
 * must change together.
 */
#include "scoring/score_log.h"

#include "common/database.h"
#include "common/row_table.h"
#include "common/table_changes.h"
#include "common/texts.h"
#include "scoring/scoring_texts.h"

namespace kta {

QString scoreLogQuery()
{
    // NumCon IS NULL yields 0 for numbered rows and 1 for the others, which is what keeps
    // unnumbered rows last.
    return QStringLiteral("SELECT * FROM Rot WHERE Control = 1 AND Aparell < 5 "
                          "ORDER BY NumCon IS NULL, NumCon DESC, OrdrePas");
}

qint64 nextNumCon(Database& db)
{
    // MAX gives NULL when no row has a number.
    const QVariant top = db.scalar(QStringLiteral("SELECT MAX(NumCon) FROM Rot"));
    return isNullValue(top) ? 1 : top.toLongLong() + 1;
}

int ActualitzarRegistreNotes(Database& db)
{
    Transaction tx(db);
    // Starts one lower because the loop increments before writing: with 7 as the highest number,
    // the first row gets 8.
    qint64 n = nextNumCon(db) - 1;
    RowTable t = RowTable::read(db, QStringLiteral("Rot"), {QStringLiteral("NumCon")},
                                {QStringLiteral("Control = 1 AND Aparell < 5 AND NumCon IS NULL"), {}},
                                QStringLiteral("\"OrdrePas\""));
    for (int r = 0; r < t.size(); ++r)
        t.set(r, 0, ++n);
    const int written = t.save(db);
    tx.commit();
    if (written > 0)
        TableChanges::notify(db, QStringLiteral("Rot"));
    return written;
}

QString toggledVeri(const QString& shown)
{
    return shown == QLatin1String("0") ? QStringLiteral("1") : QStringLiteral("0");
}

bool toggleVeri(Database& db, qint64 num, int aparell, qint64 ordrepas)
{
    Transaction tx(db);
    RowTable t = RowTable::read(db, QStringLiteral("Rot"), {QStringLiteral("Veri")},
                                {QStringLiteral("Num = ? AND Aparell = ? AND OrdrePas = ?"), {num, aparell, ordrepas}});
    // Stays false when no row matches.
    bool ticked = false;
    for (int r = 0; r < t.size(); ++r) {
        ticked = toggledVeri(t.text(r, 0)) == QLatin1String("1");
        t.set(r, 0, ticked ? 1 : 0);
    }
    t.save(db);
    tx.commit();
    TableChanges::notify(db, QStringLiteral("Rot"));
    return ticked;
}

std::pair<QString, QString> scoreLogCaptions(const QString& aparell)
{
    const QString a = aparell.trimmed();
    if (a == QLatin1String("1"))
        return {Texts::get(text::Vault) + QStringLiteral(" nº1"), Texts::get(text::Vault) + QStringLiteral(" nº2")};
    if (a == QLatin1String("2"))
        return {Texts::get(text::Bars), QString()};
    if (a == QLatin1String("3"))
        return {Texts::get(text::Beam), QString()};
    if (a == QLatin1String("4"))
        return {Texts::get(text::Floor), QString()};
    return {};
}

QString scoreLogApparatusCaption(int language)
{
    const QString t = Texts::get(text::ApparatusCaption, language);
    if (language == 3)
        return t.left(5) + QStringLiteral(". :");
    return t + QLatin1Char(':');
}

} // namespace kta
