/*
 * Sends a competition's results to a web server in batches of ten gymnasts and words the outcome
 * for the user. publishResults checks the settings, has the ranks computed, and only then reads
 * the gymnasts, because each record carries rank columns of gim. Each gymnast becomes one record
 * per performance plus an all-around one; a batch turns into JSON, travels in the query of the
 * address and is posted with an empty body. A batch enters the report's counts only after the
 * server accepts it, and the first refusal ends the run, so the report then tells how far it got.
 */
#include "network/results_publication.h"

#include "common/database.h"
#include "common/failure_guard.h"
#include "common/settings.h"
#include "common/texts.h"
#include "network/network_texts.h"
#include "network/web_wait.h"
#include "ranking/individual_ranks.h"

#include <QDebug>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <algorithm>

namespace kta {

namespace {

const QString Section = QStringLiteral("ResultsServer");
const QString ApiPath = QStringLiteral("/api/palmares");
constexpr int BatchGymnasts = 10;

// A NULL column becomes an empty text, so the emptiness tests below treat NULL and '' alike.
QString textOf(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

// Ties an apparatus to its columns in gim; the row is found as Aparell - 1, so the order of the
// table matters.
struct Published {
    const char* name;  // as the server knows the apparatus
    const char* score; // gim field of the result
    const char* rank;  // gim field of its rank
};
// Apparatus 1 vault ... 4 floor; the names are the same in every language.
const Published Apparatus[] = {
    {"Salt", "TotalSalt", "RanSal"},
    {"Paral\u00b7leles", "Parale", "RanPar"},
    {"Barra", "Barra", "RanBar"},
    {"Terra", "Terra", "RanTer"},
};

} // namespace

// --- Settings ---

ResultsServerSettings ResultsServerSettings::read()
{
    ResultsServerSettings s;
    // Only "http", in any letter case, replaces the scheme; any other text keeps the struct's
    // default.
    if (Settings::get(Section, QStringLiteral("Scheme")).trimmed().toLower() == QLatin1String("http"))
        s.scheme = QStringLiteral("http");
    s.host = Settings::get(Section, QStringLiteral("Host")).trimmed();
    // Out-of-range ports are pulled in: 70000 becomes 65535 and -1 becomes 0, which url() takes as
    // "no port given".
    s.port = std::clamp(Settings::getInt(Section, QStringLiteral("Port")), 0, 65535);
    s.user = Settings::get(Section, QStringLiteral("User")).trimmed();
    s.token = Settings::get(Section, QStringLiteral("Token")).trimmed();
    s.tokenInHeader = Settings::getBool(Section, QStringLiteral("TokenInHeader"));
    // Stored in seconds, held in milliseconds: 900 is capped to 600 and gives 600000. Zero or less
    // keeps the struct's default.
    const int seconds = Settings::getInt(Section, QStringLiteral("Timeout"));
    if (seconds > 0)
        s.timeoutMs = std::min(seconds, 600) * 1000;
    return s;
}

void ResultsServerSettings::write() const
{
    Settings::set(Section, QStringLiteral("Scheme"), scheme);
    Settings::set(Section, QStringLiteral("Host"), host);
    // Port 0 is stored as an empty text rather than as a number.
    Settings::set(Section, QStringLiteral("Port"), port > 0 ? QString::number(port) : QString());
    Settings::set(Section, QStringLiteral("User"), user);
    Settings::set(Section, QStringLiteral("Token"), token);
    Settings::set(Section, QStringLiteral("TokenInHeader"), tokenInHeader ? QStringLiteral("1") : QStringLiteral("0"));
    // Whole seconds are stored, rounded down: 1500 ms gives 1. The floor of 1 keeps a timeout
    // below a second from being stored as 0, which read() would ignore.
    Settings::set(Section, QStringLiteral("Timeout"), QString::number(std::max(1, timeoutMs / 1000)));
}

// The port may be missing, since 0 leaves the scheme's own port; the token is needed whichever way
// it is sent.
bool ResultsServerSettings::complete() const { return !host.isEmpty() && !user.isEmpty() && !token.isEmpty(); }

QUrl ResultsServerSettings::url(const QString& valuesJson) const
{
    QUrl u;
    u.setScheme(scheme);
    u.setHost(host);
    if (port > 0)
        u.setPort(port);
    u.setPath(ApiPath);
    QList<QPair<QString, QString>> keys{{QStringLiteral("user"), user}};
    if (!tokenInHeader)
        keys << QPair<QString, QString>{QStringLiteral("token"), token};
    keys << QPair<QString, QString>{QStringLiteral("values"), valuesJson};
    QStringList parts;
    // Each value is percent-encoded by itself, so an "&" or "=" inside it cannot split the query:
    // "a&b" travels as "a%26b".
    for (const auto& [key, value] : keys)
        parts << key + QLatin1Char('=') + QString::fromLatin1(QUrl::toPercentEncoding(value));
    // The parts are already encoded; strict mode takes them as they are, so an encoded "%" is not
    // read a second time.
    u.setQuery(parts.join(QLatin1Char('&')), QUrl::StrictMode);
    return u;
}

// --- JSON ---

QString jsonString(const QString& text)
{
    QString out = QStringLiteral("\"");
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '"': out += QStringLiteral("\\\""); break;
        case '\\': out += QStringLiteral("\\\\"); break;
        case '\b': out += QStringLiteral("\\b"); break;
        case '\f': out += QStringLiteral("\\f"); break;
        case '\n': out += QStringLiteral("\\n"); break;
        case '\r': out += QStringLiteral("\\r"); break;
        case '\t': out += QStringLiteral("\\t"); break;
        default:
            if (c.unicode() < 0x20)
                out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            else
                out += c;
        }
    }
    return out + QLatin1Char('"');
}

// Builds one object whose keys are the record's position from "1" on, not an array; no records
// give "{}".
QString publishedJson(const QList<PublishedRecord>& records)
{
    QString out = QStringLiteral("{");
    for (int i = 0; i < records.size(); ++i) {
        const PublishedRecord& r = records.at(i);
        if (i > 0)
            out += QLatin1Char(',');
        // Pairs each JSON name with a pointer into the record, which the list keeps alive during
        // the loop. Every value is written as a string, ranks and scores too.
        const QPair<const char*, const QString*> members[] = {
            {"InscripcioId", &r.inscripcioId},  {"LlicenciaId", &r.llicenciaId},
            {"Aparell", &r.aparell},            {"PalmaresRanquin", &r.ranquin},
            {"PalmaresOrdrePas", &r.ordrePas},  {"PalmaresPuntuacio", &r.puntuacio},
        };
        out += jsonString(QString::number(i + 1)) + QStringLiteral(":{");
        bool first = true;
        for (const auto& [name, value] : members) {
            if (!first)
                out += QLatin1Char(',');
            first = false;
            out += jsonString(QString::fromLatin1(name)) + QLatin1Char(':') + jsonString(*value);
        }
        out += QLatin1Char('}');
    }
    return out + QLatin1Char('}');
}

// Drops a single zero, and only before another digit: "09.500" gives "9.500", while "10.000" and
// an empty text stay as they are.
QString publishedApparatusScore(const QString& stored)
{
    // The padding "0" of "09.500" goes; the "0" of a zero score ("0", "0.000") is the score.
    return stored.size() > 1 && stored.front() == QLatin1Char('0') && stored.at(1).isDigit() ? stored.mid(1) : stored;
}

// A total may carry one leading space, which must go first or it would hide the padding zero: "
// 09.500" gives "9.500".
QString publishedTotal(const QString& stored)
{
    return publishedApparatusScore(stored.startsWith(QLatin1Char(' ')) ? stored.mid(1) : stored);
}

// --- Request ---

WebReply EnviarPeticioWeb(const QUrl& url, const ResultsServerSettings& settings)
{
    WebReply out;
    if (!url.isValid() || url.host().isEmpty()) {
        out.text = Texts::get(netText::NoResultsServer);
        return out;
    }
    // The manager owns the reply and both end with this function, so all that is needed is copied
    // into out.
    QNetworkAccessManager manager;
    QNetworkRequest request(url);
    // Redirects are not followed: a 3xx answer comes back as such and counts as a failure below.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/x-www-form-urlencoded"));
    if (settings.tokenInHeader)
        request.setRawHeader("Authorization", "Bearer " + settings.token.toUtf8());
    QNetworkReply* reply = manager.post(request, QByteArray());
    const WaitEnd end = waitForReply(*reply, settings.timeoutMs);
    // Taken before the read, which lowers bytesAvailable(); the check for a cut reply needs the
    // full size. After a timeout nothing is read.
    const qint64 bodySize = end == WaitEnd::Finished ? reply->bytesAvailable() : 0;
    const QString body = end == WaitEnd::Finished ? QString::fromUtf8(reply->read(1024 * 1024)) : QString();
    // Stays 0 when no HTTP answer arrived, which separates a connection error from a server's
    // refusal.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // A reply cut short is no answer, even an empty one: the batch is not counted as sent.
    const std::optional<TransportFailure> cut =
        end == WaitEnd::Finished ? transportFailure(*reply, bodySize) : std::nullopt;
    // The order matters. Qt also reports an error for statuses such as 404, so its error text is
    // used only when the status is 0; otherwise the server's own body explains the refusal, or
    // "HTTP 503 Service Unavailable" when the body is blank.
    if (end == WaitEnd::TimedOut) {
        out.text = Texts::get(netText::ResultsServerSilent);
    } else if (cut) {
        out.text = cut->description;
    } else if (reply->error() != QNetworkReply::NoError && status == 0) {
        out.text = reply->errorString();
    } else if (status < 200 || status > 299) {
        out.text = body.trimmed().isEmpty()
                       ? QStringLiteral("HTTP %1 %2")
                             .arg(status)
                             .arg(reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString())
                             .trimmed()
                       : body;
    } else {
        // Delivered means only a 2xx status; the body is passed on because the caller still judges
        // it.
        out.delivered = true;
        out.text = body;
    }
    return out;
}

// --- The run ---

PublicationReport publishResults(Database& competition, const RankingOptions& ranking,
                                 const ResultsServerSettings& settings,
                                 const std::function<void(int, int)>& progress)
{
    PublicationReport report;
    if (!settings.complete()) {
        report.failed = true;
        report.failure = Texts::get(netText::NoResultsServer);
        return report;
    }
    // A failed ranking is logged and does not stop the publication.
    const RankingResult ranked = CrearRanquinIndividual(competition, ranking);
    if (!ranked.ok)
        qWarning() << "ranks before the publication:" << ranked.error;

    std::vector<Row> gymnasts;
    try {
        // The condition also leaves out gymnasts whose Total is NULL, since SQL does not count
        // that comparison as true.
        gymnasts = competition.select(
            QStringLiteral("SELECT Dorsal, free1, free2, TotalSalt, Parale, Barra, Terra, Total, RanSal, RanPar, "
                           "RanBar, RanTer, RanTot FROM gim WHERE Total <> '' ORDER BY categoria, ") +
            Database::storedOrder());
    } catch (const DbError&) {
        reportFailure(QStringLiteral("publishResults"), FailureReport::LogOnly);
        return report;
    }
    report.listed = static_cast<int>(gymnasts.size());
    if (gymnasts.empty())
        return report;

    QList<PublishedRecord> batch;
    int batchGymnasts = 0;
    int handed = 0;
    auto send = [&]() {
        const WebReply reply = EnviarPeticioWeb(settings.url(publishedJson(batch)), settings);
        // Success is a 2xx status with an empty body; any text is taken as the server's complaint
        // and becomes the failure message. The counts are then left untouched.
        if (!reply.delivered || !reply.text.isEmpty()) {
            report.failed = true;
            report.failure = reply.text;
            return false;
        }
        report.gymnastsSent += batchGymnasts;
        report.recordsSent += static_cast<int>(batch.size());
        ++report.requests;
        batch.clear();
        batchGymnasts = 0;
        return true;
    };

    for (const Row& g : gymnasts) {
        const QString inscripcio = textOf(g.value(QStringLiteral("free1"))).trimmed();
        // Without this identifier no record can be made. Skipped gymnasts stay in listed but do
        // not advance the progress: with 20 listed and 2 skipped it ends at 18 of 20.
        if (inscripcio.isEmpty()) {
            ++report.skipped;
            continue;
        }
        ++handed;
        if (progress)
            progress(handed, report.listed);
        const QString licence = textOf(g.value(QStringLiteral("free2"))).trimmed();
        std::vector<Row> performances;
        try {
            performances = competition.select(
                QStringLiteral("SELECT Aparell, OrdrePas FROM Rot WHERE Num = ? AND TOTAL <> '' ORDER BY OrdrePas, ") +
                    Database::storedOrder(),
                {g.value(QStringLiteral("Dorsal"))});
        } catch (const DbError&) {
            reportFailure(QStringLiteral("publishResults"), FailureReport::LogOnly);
        }
        for (const Row& p : performances) {
            const int aparell = p[0].toInt();
            // Keeps the index inside the four-row table; other apparatus numbers give no record.
            if (aparell < 1 || aparell > 4)
                continue;
            const Published& a = Apparatus[aparell - 1];
            // Score and rank come from gim and only the order from Rot, so two performances on one
            // apparatus repeat the same score and rank.
            batch << PublishedRecord{inscripcio,
                                     licence,
                                     QString::fromUtf8(a.name),
                                     textOf(g.value(QString::fromLatin1(a.rank))).trimmed(),
                                     textOf(p[1]).trimmed(),
                                     publishedApparatusScore(textOf(g.value(QString::fromLatin1(a.score))))};
        }
        // The all-around record follows the gymnast's apparatus records, with "0" as its order,
        // and is left out when no scored performance was found.
        if (!performances.empty())
            batch << PublishedRecord{inscripcio,
                                     licence,
                                     QStringLiteral("All Around"),
                                     textOf(g.value(QStringLiteral("RanTot"))).trimmed(),
                                     QStringLiteral("0"),
                                     publishedTotal(textOf(g.value(QStringLiteral("Total"))))};
        ++batchGymnasts;
        // The batch is measured in gymnasts, not records, so one gymnast's records never spread
        // over two requests. With 23 gymnasts, two requests leave here and the last three wait for
        // the send after the loop.
        if (batchGymnasts == BatchGymnasts && !send())
            return report;
    }
    // The result can be ignored here: send() has already put any failure in the report.
    if (!batch.isEmpty())
        send();
    return report;
}

QString publicationSummary(const PublicationReport& report)
{
    QString text = QStringLiteral("S'han desat %1 participants\t\t\nS'han desat %2 registres")
                       .arg(report.gymnastsSent)
                       .arg(report.recordsSent);
    // The sentence about gymnasts without an identifier appears only when there were some.
    if (report.skipped > 0)
        text += QStringLiteral("\t\t\n\nNo s'han pugut enviar resultats de %1 participants per falta de Id_Podium (Free1)")
                    .arg(report.skipped);
    return text;
}

QString publicationFailure(const PublicationReport& report)
{
    return QStringLiteral("ERROR ENVIAR RESULTATS:\t\t\n\n") + report.failure;
}

} // namespace kta
