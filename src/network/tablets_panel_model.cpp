/*
 * Holds the rules behind the panel's password, export and disconnection uses, as free functions
 * that keep no state between calls. An export turns the pending rows of Rot into records per jury
 * function, fills the client's buffer with them and sends it in one call; the client's
 * ErrorServeiWeb is tested beforehand and gives the outcome afterwards. A disconnection runs from
 * disconnectionItems through spreadTick to disconnectionEntries, which rely on the same leading
 * tabs and pair ticks with items by position. The export handles its database errors here, while
 * exportChoices and writePassword let theirs reach the caller.
 */
#include "network/tablets_panel_model.h"

#include "common/database.h"
#include "common/failure_guard.h"
#include "common/texts.h"
#include "network/network_texts.h"
#include "network/soap_client.h"

#include <QDebug>

namespace kta {

namespace {

// A whole number of a field, 0 when empty.
qint64 wholeOr0(const QVariant& v)
{
    if (v.isNull())
        return 0;
    bool ok = false;
    const qint64 n = v.toString().trimmed().toLongLong(&ok);
    // Text that is no whole number also counts as 0: " 12 " gives 12 and "12a" gives 0, so callers
    // cannot tell such a field from an empty one.
    return ok ? n : 0;
}

QString textOf(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

} // namespace

// --- Password ---

PasswordCheck checkPassword(const QString& current, const QString& typed, const QString& repeated)
{
    // Equality is tested before the length, so a password already set with fewer than 4 characters
    // can be confirmed as it is. The repetition plays no part here: with "abcd" set, typing "abcd"
    // gives Unchanged whatever the second box holds.
    if (typed == current)
        return typed.isEmpty() ? PasswordCheck::Empty : PasswordCheck::Unchanged;
    if (typed.size() < 4)
        return PasswordCheck::TooShort;
    if (repeated != typed)
        return PasswordCheck::Mismatch;
    return PasswordCheck::Accepted;
}

bool writePassword(Database& competition, const QString& password)
{
    Transaction tx(competition);
    // The count of written rows tells whether Dades had a row to take the password. With none the
    // commit still runs and the caller gets false; an exception leaves before the commit.
    const int written = competition.updateFirstRow(QStringLiteral("Dades"), {QStringLiteral("Clau")}, {password});
    tx.commit();
    return written > 0;
}

// --- Export ---

ExportChoices exportChoices(Database& competition)
{
    ExportChoices out;
    // Grouping gives each subdivision once and keeps pending rows without one as a group, so an
    // empty result means that no row has Control = 0.
    const auto rows = competition.select(QStringLiteral(
        "SELECT Subdivisio FROM Rot WHERE Control = 0 GROUP BY Subdivisio ORDER BY Subdivisio"));
    if (rows.empty()) {
        // This entry has no subdivision, just like the whole-competition entry below; pending is
        // what tells the two cases apart.
        out.items << ExportChoice{Texts::get(netText::NoneThere).toUpper() + QLatin1Char(' ') +
                                      Texts::get(netText::Gymnast).toUpper(),
                                  std::nullopt};
        return out;
    }
    // Set before the subdivisions are looked at: when the pending rows all lack one, the whole
    // competition can still be exported.
    out.pending = true;
    out.items << ExportChoice{Texts::get(netText::Export).toUpper() + QLatin1Char(' ') +
                                  Texts::get(netText::Competition).toUpper(),
                              std::nullopt};
    for (const Row& r : rows) {
        // Performances without a subdivision go with the whole competition only.
        if (r[0].isNull() || r[0].toString().trimmed().isEmpty())
            continue;
        const int n = static_cast<int>(wholeOr0(r[0]));
        // A one-digit number gets two more blanks in place of the missing digit: 9 follows four
        // blanks, 10 follows two.
        const QString blanks = n >= 10 ? QStringLiteral("  ") : QStringLiteral("    ");
        out.items << ExportChoice{blanks + QString::number(n) + QStringLiteral("ª ") + Texts::get(netText::Subdivision), n};
    }
    return out;
}

bool ComprovarSiHiHaAparellDoblat(Database& competition, qint64 num, int aparell, qint64 ordrepas)
{
    try {
        // The rows are read whatever their Control, so a first pass that is no longer pending
        // still counts as the first. With passes 3 and 17, the answer is false for 3 and true for
        // 17, even when only 17 is pending.
        const auto rows = competition.select(
            QStringLiteral("SELECT OrdrePas FROM Rot WHERE Aparell = ? AND Num = ? ORDER BY OrdrePas, ") +
                Database::storedOrder(),
            {aparell, num});
        if (rows.size() <= 1)
            return false;
        return wholeOr0(rows.front()[0]) != ordrepas;
    } catch (const DbError&) {
        // The row is sent when the check cannot be made.
        reportFailure(QStringLiteral("ComprovarSiHiHaAparellDoblat"), FailureReport::LogOnly);
        return false;
    }
}

QList<ParticipantRecord> participantRecords(Database& competition, const std::optional<int>& subdivision,
                                            const JudgeCensus& census, const QString& compId,
                                            const std::function<void(int)>& progress)
{
    QString sql = QStringLiteral("SELECT Num, Nom, Aparell, OrdrePas, Categoria, Club, DosSalts, Subdivisio, Rotacio "
                                 "FROM Rot WHERE Control = 0 AND Aparell < 5");
    QVariantList values;
    if (subdivision) {
        sql += QStringLiteral(" AND Subdivisio = ?");
        values << *subdivision;
    }
    sql += QStringLiteral(" ORDER BY OrdrePas, ") + Database::storedOrder();
    const auto rows = competition.select(sql, values);

    QList<ParticipantRecord> out;
    const int count = static_cast<int>(rows.size());
    for (int i = 0; i < count; ++i) {
        // The share is that of the rows already handled: 8 rows report 0, 12, 25 and so on up to
        // 87, and 100 is not reported from here.
        if (progress)
            progress(i * 100 / count);
        const Row& r = rows[static_cast<size_t>(i)];
        const qint64 num = wholeOr0(r[0]);
        const int aparell = static_cast<int>(wholeOr0(r[2]));
        const qint64 ordrepas = wholeOr0(r[3]);
        // The query sets the upper limit only; this check also keeps the index into census within
        // 1 to 4.
        if (aparell < 1 || aparell > 4)
            continue; // no tablet scores it
        std::optional<int> sub;
        if (!r[7].isNull() && wholeOr0(r[7]) != 0)
            sub = static_cast<int>(wholeOr0(r[7]));
        const QString rotacio = textOf(r[8]);
        const bool twoVaults = wholeOr0(r[6]) != 0;

        // A repeated pass is dropped before its functions are built, so none of its records goes
        // out. The check costs one more query per row.
        if (ComprovarSiHiHaAparellDoblat(competition, num, aparell, ordrepas))
            continue;

        const auto& judges = census[static_cast<size_t>(aparell)];
        QStringList functions;
        // Entry 0 is the D-1 judge and entry 2 the number of execution judges; entry 1, D-2,
        // yields no function. A D-1 judge and four execution judges give D1, E1, E2, E3, E4 and P.
        if (judges[0] > 0)
            functions << QStringLiteral("D1");
        for (int e = 1; e <= judges[2]; ++e)
            functions << QStringLiteral("E%1").arg(e);
        functions << QStringLiteral("P");

        ParticipantRecord base;
        base.num = QString::number(num);
        base.nom = textOf(r[1]);
        base.compId = compId;
        base.aparell = QString::number(aparell);
        base.ordrepas = QString::number(ordrepas);
        base.categoria = textOf(r[4]);
        base.club = textOf(r[5]);
        base.nomAparell = apparatusName(aparell);
        // The subdivision label must be ready before the rotation label, whose wording depends on
        // it: subdivision 2 with rotation "3" gives "2ª Sub" and "3ª Rot".
        base.sub = subdivisionLabel(sub, rotacio);
        base.rot = rotationLabel(rotacio, base.sub);
        for (const QString& f : functions) {
            ParticipantRecord rec = base;
            rec.funcio = f;
            // Salt is "0" for a single vault and "1" when a second record follows. Six functions
            // and two vaults make 12 records from one row, in pairs: D1 with 1, D1 with 2, E1 with
            // 1, and so on.
            rec.salt = twoVaults ? QStringLiteral("1") : QStringLiteral("0");
            out << rec;
            if (twoVaults) {
                rec.salt = QStringLiteral("2");
                out << rec;
            }
        }
    }
    return out;
}

ExportOutcome exportParticipants(Database& competition, WebServiceClient& client,
                                 const std::optional<int>& subdivision, const JudgeCensus& census,
                                 const std::function<void(int)>& progress, const std::function<void()>& beforeSending)
{
    // Emptied ahead of the early returns, so that none of them leaves the records of a previous
    // export in the buffer.
    client.BufferParticipants.setTheString(QString());
    // The flag is not cleared here: after a failure, another service call such as
    // OBRIRBBDDSERVIDORWEB has to succeed before an export can go ahead.
    if (client.ErrorServeiWeb != 0)
        return ExportOutcome::Failed;
    QList<ParticipantRecord> records;
    try {
        records = participantRecords(competition, subdivision, census, client.IdCompeticio, progress);
    } catch (const DbError&) {
        reportFailure(QStringLiteral("exportParticipants"), FailureReport::LogOnly);
        // A failed read is recorded like a failed call, so the next export also stops at the check
        // above until the flag is cleared.
        client.ErrorServeiWeb = -1;
        return ExportOutcome::Failed;
    }
    if (records.isEmpty())
        return ExportOutcome::NothingSent;
    // Taken by reference because the client cleans each record in place before appending it.
    for (ParticipantRecord& r : records)
        client.CARREGARDADESAPERSERVICEWEB(r);
    // Runs once the buffer is complete, just before the request; it is skipped when nothing is
    // pending or the read failed.
    if (beforeSending)
        beforeSending();
    client.EXPORTARDADESASERVICEWEB();
    return client.ErrorServeiWeb == 0 ? ExportOutcome::Sent : ExportOutcome::Failed;
}

// --- Disconnection ---

QStringList disconnectionItems(const JudgeCensus& census)
{
    QStringList items{Texts::get(netText::All).toUpper()};
    for (int a = 1; a <= 4; ++a) {
        // The tabs are data as well as layout, since the functions below read an item's kind from
        // them. The header is added even for an apparatus without judges.
        items << QLatin1Char('\t') + apparatusName(a).toUpper();
        const auto& judges = census[static_cast<size_t>(a)];
        if (judges[0] > 0)
            items << QStringLiteral("\t\tD1");
        for (int e = 1; e <= judges[2]; ++e)
            items << QStringLiteral("\t\tE%1").arg(e);
    }
    return items;
}

// The size test keeps at(1) within the text. A header has its tab at position 0 and a letter of
// its name at position 1.
bool isFunctionItem(const QString& item) { return item.size() > 1 && item.at(1) == QLatin1Char('\t'); }

QList<bool> spreadTick(const QStringList& items, QList<bool> ticks, int index, bool ticked)
{
    // Missing ticks count as unticked, and from here on an index valid for items is valid for
    // ticks too.
    while (ticks.size() < items.size())
        ticks << false;
    if (index < 0 || index >= items.size())
        return ticks;
    if (index == 0) {
        for (bool& t : ticks)
            t = ticked;
        return ticks;
    }
    ticks[index] = ticked;
    // With ALL, a header, D1, E1 and a second header at 0 to 4, ticking 1 also sets 2 and 3 and
    // stops at 4. Changing a function leaves the ticks of its header and of "all" as they were.
    if (!isFunctionItem(items.at(index)))
        for (int i = index + 1; i < items.size() && isFunctionItem(items.at(i)); ++i)
            ticks[i] = ticked;
    return ticks;
}

QList<Disconnection> disconnectionEntries(const QStringList& items, const QList<bool>& ticks)
{
    QList<Disconnection> out;
    int aparell = 0;
    // Starts after "all". The ticks of "all" and of the headers produce no entry themselves; they
    // count through the functions to which spreadTick carried them.
    for (int i = 1; i < items.size(); ++i) {
        const QString& item = items.at(i);
        if (!isFunctionItem(item)) {
            // The header is recognised by building its text again as disconnectionItems does, so
            // the two must change together.
            for (int a = 1; a <= 4; ++a)
                if (item == QLatin1Char('\t') + apparatusName(a).toUpper())
                    aparell = a;
            continue;
        }
        if (i < ticks.size() && ticks.at(i))
            out << Disconnection{aparell, item.mid(2)};
    }
    return out;
}

DisconnectionOutcome disconnectTablets(WebServiceClient& client, const QList<Disconnection>& entries)
{
    DisconnectionOutcome out;
    for (const Disconnection& d : entries) {
        const QString result = client.TancarSessioServeiWeb(d.aparell, d.funcio);
        if (WebServiceClient::succeeded(result))
            continue;
        // A later refusal does not replace the first one, which is the result the caller gets.
        if (out.failure.isEmpty())
            out.failure = result;
        if (XMLRequestVesk::isFailure(result))
            break;
    }
    return out;
}

} // namespace kta
