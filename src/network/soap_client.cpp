/*
 * Posts a SOAP envelope and turns whatever comes back into one text: the contents of the requested
 * elements joined by commas, or an "Error: " text. Two routes share the request builder, the
 * endpoint check and the reply evaluation: PostWebservice waits in waitForReply, while SoapCall
 * reacts to the reply's signals and its own timer. soapResult tests how the wait ended, then
 * broken transport, SOAP fault, network error and HTTP status, in that order, before it reads an
 * element. In SoapCall the reply pointer and the done flag decide whether an answer, a stop or a
 * cancel comes first, so that at most one result is emitted.
 */
#include "network/soap_client.h"

#include "common/texts.h"
#include "network/network_texts.h"
#include "network/web_wait.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStringList>
#include <QTimer>
#include <QUrl>
#include <QXmlStreamReader>
#include <optional>
#include <utility>

namespace kta {

namespace {

// "soap:Fault" gives "Fault"; a name without a colon comes back whole. The view points into the
// argument's text and must not outlive it.
QStringView localName(QStringView qualified)
{
    const qsizetype colon = qualified.lastIndexOf(QLatin1Char(':'));
    return colon < 0 ? qualified : qualified.mid(colon + 1);
}

// The SOAP fault's faultstring, or nothing when the reply carries no fault.
std::optional<QString> faultText(const QString& reply)
{
    QXmlStreamReader xml(reply);
    // With namespace processing off, a prefix the reply never declares is not a parse error.
    xml.setNamespaceProcessing(false);
    bool inFault = false;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QStringView name = localName(xml.name());
        if (name.compare(QLatin1String("Fault"), Qt::CaseInsensitive) == 0)
            inFault = true;
        else if (inFault && name.compare(QLatin1String("faultstring"), Qt::CaseInsensitive) == 0)
            return xml.readElementText(QXmlStreamReader::IncludeChildElements);
    }
    // A Fault without a faultstring is still a failure, with an empty description; nullopt is kept
    // for replies in which no Fault element was read, text that is not XML included.
    if (inFault)
        return QString();
    return std::nullopt;
}

// True when the element read last carries an attribute other than a namespace declaration.
bool hasAttributes(const QXmlStreamReader& xml)
{
    // Since the readers here run without namespace processing, "xmlns" declarations arrive as
    // ordinary attributes and have to be told apart by name.
    for (const QXmlStreamAttribute& a : xml.attributes()) {
        const QStringView qualified = a.qualifiedName();
        if (qualified != QLatin1String("xmlns") && !qualified.startsWith(QLatin1String("xmlns:")))
            return true;
    }
    return false;
}

} // namespace

QString XMLRequestVesk::failure(int number, const QString& description)
{
    return QStringLiteral("Error: ") + QString::number(number) + QStringLiteral(" - ") + description;
}

QString XMLRequestVesk::buscarXML(const QString& name, const QString& reply)
{
    QXmlStreamReader xml(reply);
    xml.setNamespaceProcessing(false);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (localName(xml.name()).compare(name, Qt::CaseInsensitive) != 0)
            continue;
        // Only a plain opening tag is the element's: one written with attributes (namespace
        // declarations aside) is not, and neither is an empty element tag ("<X/>"), whose end
        // comes at the very place of its start.
        if (hasAttributes(xml))
            continue;
        // Remembered to tell "<X/>" from "<X></X>": both end without content, but the end tag of
        // the second moves the offset on by its four characters.
        const qint64 start = xml.characterOffset();
        QString text;
        // Counts the open child elements, so that only the element's own end tag at depth 0 ends
        // the loop. Child texts are joined in: "<a>x<b>y</b>z</a>" gives "xyz" for "a".
        int depth = 0;
        bool empty = true;
        while (!xml.atEnd()) {
            const QXmlStreamReader::TokenType token = xml.readNext();
            if (token == QXmlStreamReader::EndElement) {
                if (depth == 0)
                    break;
                --depth;
            } else if (token == QXmlStreamReader::StartElement) {
                ++depth;
            } else if (token == QXmlStreamReader::Characters || token == QXmlStreamReader::EntityReference) {
                text += xml.text();
            }
            empty = false;
        }
        // A reply that breaks off inside the element gives "N/A", not half a value. Damage after
        // the element's end goes unnoticed, because reading stops there.
        if (xml.hasError())
            return notFound();
        if (empty && xml.characterOffset() == start)
            continue;
        return text;
    }
    return notFound();
}

namespace {

// The request as every call sends it.
QNetworkRequest soapRequest(const QUrl& endpoint, const QString& soapAction)
{
    QNetworkRequest request(endpoint);
    request.setRawHeader("Content-Type", "text/xml; charset=utf-8");
    request.setRawHeader("SOAPAction", soapAction.toUtf8());
    // A redirect is not followed: a 302 reaches soapResult as it is, where its status outside 200
    // to 299 makes it a failure.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    return request;
}

// What a finished (or stopped) reply gives the caller.
QString soapResult(QNetworkReply& reply, WaitEnd end, const QString& resultNames)
{
    // For these ends the body is not read, and the number in the text is Qt's own error code, so a
    // time-out begins "Error: 4 - ".
    switch (end) {
    case WaitEnd::TimedOut:
        return XMLRequestVesk::failure(static_cast<int>(QNetworkReply::TimeoutError),
                                       Texts::get(netText::NoAnswerInTime));
    case WaitEnd::TooLarge:
        return XMLRequestVesk::failure(static_cast<int>(QNetworkReply::UnknownContentError),
                                       Texts::get(netText::ReplyTooLarge));
    case WaitEnd::Abandoned:
        return XMLRequestVesk::failure(static_cast<int>(QNetworkReply::OperationCanceledError), reply.errorString());
    case WaitEnd::Finished:
        break;
    }
    const QByteArray raw = reply.readAll();
    // A reply cut short, or broken off, is no answer whatever status it began with.
    if (const auto cut = transportFailure(reply, raw.size()))
        return XMLRequestVesk::failure(cut->number, cut->description);
    const QString body = QString::fromUtf8(raw);
    const int status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Looked for before the HTTP status, because SOAP 1.1 sends faults with status 500 and the
    // faultstring says more than the reason phrase: "Error: 500 - " and that text. A fault under
    // status 200 is a failure too.
    if (const auto fault = faultText(body))
        return XMLRequestVesk::failure(status != 0 ? status : static_cast<int>(reply.error()), *fault);
    if (reply.error() != QNetworkReply::NoError) {
        QString description = reply.attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
        if (status == 0 || description.isEmpty())
            description = reply.errorString();
        return XMLRequestVesk::failure(status != 0 ? status : static_cast<int>(reply.error()), description);
    }
    if (status < 200 || status > 299)
        return XMLRequestVesk::failure(status, reply.attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString());
    // A caller that asks for no element recognises success by the empty text.
    if (resultNames.isEmpty())
        return {};
    QStringList parts;
    // The parts follow the order of the names asked for, not that of the reply, since each name
    // searches the body from its start.
    for (const QString& name : resultNames.split(QLatin1Char(',')))
        parts << XMLRequestVesk::buscarXML(name.trimmed(), body);
    return parts.join(QLatin1Char(','));
}

// A text such as "tablets/service" is a valid relative URL, hence the separate test for a host.
std::optional<QString> badEndpoint(const QUrl& endpoint)
{
    if (!endpoint.isValid() || endpoint.host().isEmpty())
        return XMLRequestVesk::failure(static_cast<int>(QNetworkReply::HostNotFoundError), Texts::get(netText::NoHost));
    return std::nullopt;
}

} // namespace

QString XMLRequestVesk::PostWebservice(const QString& resultNames, const QString& url, const QString& soapAction,
                                       const QByteArray& envelope) const
{
    const QUrl endpoint(url);
    if (const auto bad = badEndpoint(endpoint))
        return *bad;
    // The reply is a child of this local manager and is destroyed with it on return, so its result
    // is taken before that.
    QNetworkAccessManager manager;
    QNetworkReply* reply = manager.post(soapRequest(endpoint, soapAction), envelope);
    const WaitEnd end = waitForReply(*reply, timeoutMs_, replyCap_);
    return soapResult(*reply, end, resultNames);
}

// --- One call in flight ---

SoapCall::SoapCall(int timeoutMs, qint64 replyCap, QObject* parent)
    : QObject(parent), timeoutMs_(timeoutMs), replyCap_(replyCap)
{
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, [this] { stop(WaitEnd::TimedOut); });
}

SoapCall::~SoapCall() { cancel(); }

void SoapCall::start(const QString& resultNames, const QString& url, const QString& soapAction,
                     const QByteArray& envelope)
{
    // One object serves one call: a second start() is ignored, even after the first has finished.
    if (started_)
        return;
    started_ = true;
    resultNames_ = resultNames;
    const QUrl endpoint(url);
    if (const auto bad = badEndpoint(endpoint)) {
        // Said like any other answer: after the caller has returned to the event loop.
        QTimer::singleShot(0, this, [this, text = *bad] { finish(text); });
        return;
    }
    manager_ = new QNetworkAccessManager(this);
    reply_ = manager_->post(soapRequest(endpoint, soapAction), envelope);
    connect(reply_, &QNetworkReply::finished, this, [this] {
        if (reply_)
            finish(soapResult(*reply_, WaitEnd::Finished, resultNames_));
    });
    // The total is -1 while the length is unknown, so the received count is checked as well; an
    // announced length over the cap stops the call before the body has arrived.
    connect(reply_, &QNetworkReply::downloadProgress, this, [this](qint64 received, qint64 total) {
        if (received > replyCap_ || total > replyCap_)
            stop(WaitEnd::TooLarge);
    });
    // The time-out covers the whole exchange; progress does not restart it.
    timer_.start(timeoutMs_);
}

QNetworkReply* SoapCall::release()
{
    QNetworkReply* reply = std::exchange(reply_, nullptr);
    if (reply)
        disconnect(reply, nullptr, this, nullptr);
    return reply;
}

void SoapCall::stop(WaitEnd why)
{
    if (!reply_ || done_)
        return;
    // Released before the abort, because abort() emits finished() at once and the connected
    // handler would report the reply as Finished instead of with this reason. The reply itself
    // lives on as a child of the manager.
    QNetworkReply* reply = release();
    reply->abort();
    finish(soapResult(*reply, why, resultNames_));
}

void SoapCall::cancel()
{
    timer_.stop();
    if (QNetworkReply* reply = release())
        reply->abort();
    // Set without emitting, so finished() becomes true and a deferred endpoint failure is dropped
    // by finish().
    done_ = true;
}

void SoapCall::finish(const QString& result)
{
    if (done_)
        return;
    // The state is settled before the signal goes out: a slot that asks finished() or calls
    // cancel() finds the call closed.
    done_ = true;
    timer_.stop();
    release();
    result_ = result;
    emit done(result_);
}

} // namespace kta
