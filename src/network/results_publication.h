#pragma once
// The publication of a competition's results to the outside results server: for every gymnast
// with a total and an inscription identifier, one record per scored apparatus and one for the
// all-around, sent in batches of ten gymnasts, one HTTP request per batch with the batch as JSON
// in its query ("/api/palmares", keys "user", "token", "values"). An empty reply is success.
//
// The server, the account and its token are settings (section "ResultsServer": "Scheme",
// "Host", "Port", "User", "Token", "TokenInHeader", "Timeout" in seconds), never in the program;
// https unless http is chosen. With "TokenInHeader" set the token travels as
// "Authorization: Bearer ..." and not in the query.

#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>
#include <functional>

namespace kta {

class Database;
struct RankingOptions;

struct ResultsServerSettings {
    QString scheme = QStringLiteral("https");
    QString host;
    int port = 0; // 0: the scheme's own
    QString user;
    QString token;
    bool tokenInHeader = false;
    int timeoutMs = 30000;

    static ResultsServerSettings read();
    void write() const;
    // Host, account and token are all set.
    bool complete() const;
    // The request's URL for one batch: the keys in their order, each value percent-encoded so
    // that the server reads back exactly the JSON text.
    QUrl url(const QString& valuesJson) const;
};

// One published record, its six members in the order they are written.
struct PublishedRecord {
    QString inscripcioId, llicenciaId, aparell, ranquin, ordrePas, puntuacio;
};

// The batch as one JSON object: members "1", "2", ... in the order of the records, each an
// object with InscripcioId, LlicenciaId, Aparell, PalmaresRanquin, PalmaresOrdrePas,
// PalmaresPuntuacio in that order; strings escaped; no blanks between the parts.
QString publishedJson(const QList<PublishedRecord>& records);
// A JSON string literal (quotes included) of a text.
QString jsonString(const QString& text);

// An apparatus score as published: "09.500" is "9.500"; a leading "0" goes only before
// another digit, so that "0" and "0.000" stay as they are.
QString publishedApparatusScore(const QString& stored);
// A total as published: " 52.300" is "52.300", " 0" is "0".
QString publishedTotal(const QString& stored);

// What one request brought back.
struct WebReply {
    bool delivered = false; // the server answered with a success status
    QString text;           // the reply's text, or what went wrong when not delivered
};

// EnviarPeticioWeb: one "POST" with an empty body, waited for in a local event loop that lets
// the user's input through (web_wait.h), never longer than the time-out.
WebReply EnviarPeticioWeb(const QUrl& url, const ResultsServerSettings& settings);

struct PublicationReport {
    int gymnastsSent = 0;
    int recordsSent = 0;
    int skipped = 0;       // no inscription identifier
    int listed = 0;        // gymnasts with a total
    int requests = 0;      // batches sent successfully
    bool failed = false;   // the run stopped: failure holds the server's reply or the failure
    QString failure;
};

// The whole run: the ranks recomputed, the gymnasts with a total read in category order, the
// batches sent; a reply that is not empty, or no reply, stops the run (batches sent before stay
// sent). progress(done, listed) after each gymnast handed over.
PublicationReport publishResults(Database& competition, const RankingOptions& ranking,
                                 const ResultsServerSettings& settings,
                                 const std::function<void(int done, int listed)>& progress = {});

// The message after a run that went to its end (the same in every language).
QString publicationSummary(const PublicationReport& report);
// The message of a run that stopped.
QString publicationFailure(const PublicationReport& report);

} // namespace kta
