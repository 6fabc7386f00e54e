#pragma once
// The one place where the program talks to the tablets' web service: a SOAP 1.1 envelope
// posted over HTTP, and the texts of the result elements the caller names read back from the
// reply. It knows nothing of the operations (the web service client builds the envelopes).
//
// PostWebservice waits for the reply in a local event loop that lets the user's input through
// (see web_wait.h), never longer than its time-out; SoapCall does not wait at all and says the
// result when it comes. Every failure comes back as one text, "Error: " number " - "
// description, which never begins with "0".

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>

#include "network/web_wait.h"

class QNetworkAccessManager;
class QNetworkReply;

namespace kta {

class XMLRequestVesk {
public:
    // A reply longer than this is refused.
    static constexpr qint64 DefaultReplyCap = 16 * 1024 * 1024;
    // The element the reply does not hold.
    static QString notFound() { return QStringLiteral("N/A"); }

    explicit XMLRequestVesk(int timeoutMs, qint64 replyCap = DefaultReplyCap)
        : timeoutMs_(timeoutMs), replyCap_(replyCap)
    {
    }

    // Posts the envelope with "Content-Type: text/xml; charset=utf-8" and "SOAPAction", and
    // returns the contents of the ","-separated result elements joined by "," ("N/A" for an
    // element the reply lacks), or the failure text for a transport error, a time-out, a SOAP
    // fault (its faultstring), an HTTP error status or a reply over the cap.
    QString PostWebservice(const QString& resultNames, const QString& url, const QString& soapAction,
                           const QByteArray& envelope) const;

    // The text of the first element of that local name (case and prefix ignored) in the reply
    // written with a plain opening tag; "" for nothing between its tags; "N/A" when there is none
    // (an element with attributes, or written as an empty element tag, counts as none) or the
    // reply is no XML.
    static QString buscarXML(const QString& name, const QString& reply);

    // "Error: " number " - " description.
    static QString failure(int number, const QString& description);
    // A result that is such a failure text.
    static bool isFailure(const QString& result) { return result.startsWith(QStringLiteral("Error: ")); }

private:
    int timeoutMs_;
    qint64 replyCap_;
};

// One request in flight: posted by start(), its result (as PostWebservice gives it) said once by
// done(), after start() has returned. After a time-out the reply is aborted: whatever the peer
// says later is never read. A call cancelled, or destroyed before its answer, says nothing.
class SoapCall : public QObject {
    Q_OBJECT
public:
    explicit SoapCall(int timeoutMs, qint64 replyCap = XMLRequestVesk::DefaultReplyCap, QObject* parent = nullptr);
    ~SoapCall() override;

    void start(const QString& resultNames, const QString& url, const QString& soapAction, const QByteArray& envelope);
    // Drops the request: done() will not come.
    void cancel();
    // The result has been said (or the call was cancelled).
    bool finished() const { return done_; }
    const QString& result() const { return result_; }

signals:
    void done(const QString& result);

private:
    // The reply, taken from the call and no longer heard from (null when there is none).
    QNetworkReply* release();
    void stop(WaitEnd why);
    void finish(const QString& result);

    int timeoutMs_;
    qint64 replyCap_;
    QString resultNames_;
    QTimer timer_;
    QNetworkAccessManager* manager_ = nullptr;
    QNetworkReply* reply_ = nullptr;
    bool started_ = false;
    bool done_ = false;
    QString result_;
};

} // namespace kta
