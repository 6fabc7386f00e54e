#pragma once
// The one place where the program talks to the tablets' web service: a SOAP 1.1 envelope
// posted over HTTP, and the texts of the result elements the caller names read back from the
// reply. It knows nothing of the operations (the web service client builds the envelopes).
//
// The call waits for the reply in a local event loop (windows keep painting, user input
// waits) and never longer than its time-out. Every failure comes back as one text,
// "Error: " number " - " description, which never begins with "0".

#include <QByteArray>
#include <QString>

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

    // The text of the first element of that local name (case and prefix ignored) in the
    // reply; "" for an empty element; "N/A" when there is none or the reply is no XML.
    static QString buscarXML(const QString& name, const QString& reply);

    // "Error: " number " - " description.
    static QString failure(int number, const QString& description);

private:
    int timeoutMs_;
    qint64 replyCap_;
};

} // namespace kta
