/*
 * Runs an HTTP server in a worker thread, where one route parses SOAP calls and answers them from
 * in-memory state, and another records query-string publications and returns a plain text. A SOAP
 * request is recorded first, then the current mode either dictates the answer or lets the
 * operation read and change the stored state. The test's thread sets modes and takes snapshots
 * while the server's thread handles requests, so the state they share is guarded by one mutex. The
 * server, its timers and the responders kept open belong to the worker thread, and they must be
 * created, used and destroyed there.
 */
#include "fake_tablet_service.h"

#include <QHostAddress>
#include <QHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrlQuery>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <memory>
#include <utility>

namespace kta::test {

namespace {

const QString Soap = QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/");

// Keeps what follows the last colon, so "soap:Body" gives "Body"; a name without a colon comes
// back whole.
QString localName(QStringView qualified)
{
    const qsizetype colon = qualified.lastIndexOf(QLatin1Char(':'));
    return (colon < 0 ? qualified : qualified.mid(colon + 1)).toString();
}

// The operation element (the first child of Body) and its children in order.
void readOperation(const QByteArray& body, QString& operation, QList<QPair<QString, QString>>& parameters)
{
    QXmlStreamReader xml(body);
    // Depth counts the open elements, the root being 1. In an ordinary envelope Body is at 2, the
    // operation at 3 and its parameters at 4. Until Body is met bodyDepth stays -1, so header
    // elements are never taken for an operation.
    int depth = 0;
    int bodyDepth = -1;
    // A parse error also makes atEnd() true, so malformed input ends the loop and leaves whatever
    // was read before it.
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            ++depth;
            const QString name = localName(xml.name());
            if (name == QLatin1String("Body")) {
                bodyDepth = depth;
            } else if (bodyDepth > 0 && depth == bodyDepth + 1) {
                operation = name;
            } else if (bodyDepth > 0 && depth == bodyDepth + 2) {
                parameters.append({name, xml.readElementText()});
                // readElementText() has already consumed the parameter's end tag, so the
                // EndElement branch will not see it. Without this step the next parameter would be
                // counted one level too deep and missed.
                --depth;
            }
        } else if (token == QXmlStreamReader::EndElement) {
            --depth;
        }
    }
}

// The text is ignored when withElement is false or emptyTag is true; emptyTag has no effect
// without withElement.
QByteArray resultEnvelope(const QString& ns, const QString& operation, const QString& element, const QString& text,
                          bool withElement, bool emptyTag = false)
{
    QByteArray out;
    QXmlStreamWriter xml(&out);
    xml.writeStartDocument();
    xml.writeNamespace(Soap, QStringLiteral("soap"));
    xml.writeStartElement(Soap, QStringLiteral("Envelope"));
    xml.writeStartElement(Soap, QStringLiteral("Body"));
    // Body's start tag is still open here, so the default namespace is declared on Body, and the
    // response and result elements inherit it without a prefix.
    xml.writeDefaultNamespace(ns);
    xml.writeStartElement(ns, operation + QStringLiteral("Response"));
    if (withElement && emptyTag)
        xml.writeEmptyElement(ns, element);
    else if (withElement)
        xml.writeTextElement(ns, element, text);
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();
    return out;
}

// The writer escapes the text, so it may hold markup characters. The two inner elements carry no
// namespace, as SOAP 1.1 expects of them.
QByteArray faultEnvelope(const QString& text)
{
    QByteArray out;
    QXmlStreamWriter xml(&out);
    xml.writeStartDocument();
    xml.writeNamespace(Soap, QStringLiteral("soap"));
    xml.writeStartElement(Soap, QStringLiteral("Envelope"));
    xml.writeStartElement(Soap, QStringLiteral("Body"));
    xml.writeStartElement(Soap, QStringLiteral("Fault"));
    xml.writeTextElement(QStringLiteral("faultcode"), QStringLiteral("soap:Server"));
    xml.writeTextElement(QStringLiteral("faultstring"), text);
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();
    return out;
}

// An answer of status 200 that announces more than it sends, the connection then closed: the
// client gets a reply cut short.
void writeShort(QHttpServerResponder& responder, const QByteArray& body)
{
    QTcpSocket* socket = responder.socket();
    if (!socket)
        return;
    // Written straight to the socket, since the responder would send a correct length. An empty
    // body announces 100 bytes and sends none.
    socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/xml; charset=utf-8\r\nContent-Length: " +
                  QByteArray::number(body.size() + 100) + "\r\n\r\n" + body);
    // Unlike abort(), this sends the bytes still pending before closing, so the client does get
    // the headers and the partial body.
    socket->disconnectFromHost();
}

} // namespace

// HTTP header names ignore case, so the comparison does too. The first match wins, and a missing
// header gives an empty array.
QByteArray FakeTabletService::Request::header(const QByteArray& name) const
{
    for (const auto& [key, value] : headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    return {};
}

// Names are matched with their case, and the first match wins. A missing parameter gives a null
// string, which compares equal to one sent empty.
QString FakeTabletService::Request::parameter(const QString& name) const
{
    for (const auto& [key, value] : parameters)
        if (key == name)
            return value;
    return {};
}

FakeTabletService::FakeTabletService()
{
    thread_.start();
    context_ = new QObject;
    context_->moveToThread(&thread_);
    // The blocking call makes the constructor return only once the server is listening and port_
    // is set, which is why port() can read it without the mutex. Creating the server inside the
    // call ties it to the worker thread.
    QMetaObject::invokeMethod(
        context_,
        [this] {
            server_ = new QHttpServer;
            server_->route(QStringLiteral("/ws/swquorix/swquorix.asmx"),
                           [this](const QHttpServerRequest& request, QHttpServerResponder&& responder) {
                               QByteArray late;
                               if (!handle(request.url().path().toUtf8(), request.headers(), request.body(),
                                           responder, late))
                                   return;
                               // A built envelope is never empty, so an empty one here means the
                               // Silent mode. Keeping the responder leaves the request unanswered.
                               // held_ is touched only on this thread and needs no lock.
                               if (late.isEmpty()) {
                                   held_.push_back(std::make_unique<QHttpServerResponder>(std::move(responder)));
                                   return;
                               }
                               // Answered later, on a connection the client may have dropped by then.
                               QPointer<QTcpSocket> socket = responder.socket();
                               // The responder can only be moved, so a shared pointer carries it
                               // in the timer's callback and keeps it alive until then.
                               auto kept = std::make_shared<QHttpServerResponder>(std::move(responder));
                               int ms = 0;
                               {
                                   // handle() has released the mutex by now, so it can be locked
                                   // again. The delay is fixed here: a later setLateMs does not
                                   // move an answer already waiting.
                                   QMutexLocker lock(&mutex_);
                                   ms = lateMs_;
                               }
                               QTimer::singleShot(ms, context_, [this, socket, kept, late] {
                                   {
                                       // Counted before the write, so a test may see the new count
                                       // slightly before the client has the answer.
                                       QMutexLocker lock(&mutex_);
                                       ++lateAnswers_;
                                   }
                                   if (socket && socket->state() == QAbstractSocket::ConnectedState)
                                       kept->write(late, "text/xml; charset=utf-8");
                               });
                           });
            server_->route(QStringLiteral("/api/palmares"),
                           [this](const QHttpServerRequest& request, QHttpServerResponder&& responder) {
                               Publication p;
                               switch (request.method()) {
                               case QHttpServerRequest::Method::Post: p.method = "POST"; break;
                               case QHttpServerRequest::Method::Get: p.method = "GET"; break;
                               default: p.method = "OTHER"; break;
                               }
                               p.query = request.url().query(QUrl::FullyEncoded);
                               p.headers = request.headers();
                               p.body = request.body();
                               const QUrlQuery query(request.url());
                               // A key given twice is listed twice here, while the lookups below
                               // return its first value.
                               for (const auto& [key, value] : query.queryItems(QUrl::FullyDecoded))
                                   p.keys << key;
                               p.user = query.queryItemValue(QStringLiteral("user"), QUrl::FullyDecoded);
                               p.token = query.queryItemValue(QStringLiteral("token"), QUrl::FullyDecoded);
                               p.values = query.queryItemValue(QStringLiteral("values"), QUrl::FullyDecoded);
                               QString reply;
                               bool silent = false;
                               bool shortReply = false;
                               {
                                   QMutexLocker lock(&mutex_);
                                   publications_.append(p);
                                   // The request was appended just above, so the first one looks
                                   // up number 1. A number without a prepared reply gives a null
                                   // string, sent as an empty body.
                                   reply = publicationReplies_.value(static_cast<int>(publications_.size()));
                                   // Only Silent and Short change this route; in the other modes
                                   // the reply goes out normally. The flags are copied so that the
                                   // answer is written without holding the mutex.
                                   silent = mode_ == Mode::Silent;
                                   shortReply = mode_ == Mode::Short;
                               }
                               if (silent) {
                                   held_.push_back(std::make_unique<QHttpServerResponder>(std::move(responder)));
                                   return;
                               }
                               if (shortReply) {
                                   writeShort(responder, QByteArray());
                                   return;
                               }
                               responder.write(reply.toUtf8(), "text/plain; charset=utf-8");
                           });
            // Port 0 lets the system choose; the value returned is the port actually bound.
            port_ = server_->listen(QHostAddress::LocalHost, 0);
        },
        Qt::BlockingQueuedConnection);
}

// The responders go before the server whose connections they use, both on the thread they live in.
// The context object is deleted last, once the thread has ended, because until then its events
// could still be running there.
FakeTabletService::~FakeTabletService()
{
    QMetaObject::invokeMethod(
        context_,
        [this] {
            held_.clear();
            delete server_;
            server_ = nullptr;
        },
        Qt::BlockingQueuedConnection);
    thread_.quit();
    thread_.wait();
    delete context_;
}

// handle() holds the mutex for a whole SOAP request, so a change applies to the next one and never
// to one half answered.
void FakeTabletService::setMode(Mode mode)
{
    QMutexLocker lock(&mutex_);
    mode_ = mode;
}

void FakeTabletService::setFaultText(const QString& text)
{
    QMutexLocker lock(&mutex_);
    faultText_ = text;
}

// A null string withdraws a pending text, whereas an empty but non-null one still counts and gives
// an empty result.
void FakeTabletService::setGarbage(const QString& result)
{
    QMutexLocker lock(&mutex_);
    garbage_ = result;
}

void FakeTabletService::setLateMs(int ms)
{
    QMutexLocker lock(&mutex_);
    lateMs_ = ms;
}

int FakeTabletService::lateAnswers() const
{
    QMutexLocker lock(&mutex_);
    return lateAnswers_;
}

// The competition need not have been registered: GetNotas only compares the identifier, and
// returns the records in the order they were added.
void FakeTabletService::addValue(const QString& competition, const QString& record)
{
    QMutexLocker lock(&mutex_);
    values_.append({competition, record, false});
}

// Returns a copy taken under the lock, so requests arriving later do not alter it.
QList<FakeTabletService::Request> FakeTabletService::requests() const
{
    QMutexLocker lock(&mutex_);
    return requests_;
}

QMap<QString, FakeTabletService::Competition> FakeTabletService::competitions() const
{
    QMutexLocker lock(&mutex_);
    return competitions_;
}

// Numbers count every publication since construction, the unanswered ones included. The reply must
// be set before that request arrives.
void FakeTabletService::setPublicationReply(int number, const QString& text)
{
    QMutexLocker lock(&mutex_);
    publicationReplies_.insert(number, text);
}

QList<FakeTabletService::Publication> FakeTabletService::publications() const
{
    QMutexLocker lock(&mutex_);
    return publications_;
}

QByteArray FakeTabletService::Publication::header(const QByteArray& name) const
{
    for (const auto& [key, value] : headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    return {};
}

QStringList FakeTabletService::killed() const
{
    QMutexLocker lock(&mutex_);
    return killed_;
}

// Holds the mutex throughout, so the helpers called here must not lock it again. The request is
// recorded before the mode is looked at, so even a cut or silent call appears in requests().
bool FakeTabletService::handle(const QByteArray& path, const QList<QPair<QByteArray, QByteArray>>& headers,
                               const QByteArray& body, QHttpServerResponder& responder, QByteArray& late)
{
    QMutexLocker lock(&mutex_);
    Request r;
    r.path = QString::fromUtf8(path);
    r.headers = headers;
    r.body = body;
    readOperation(body, r.operation, r.parameters);
    requests_.append(r);

    const QString element = r.operation + QStringLiteral("Result");
    const QString ns = QString::fromUtf8(r.header("SOAPAction"));
    // Relies on SOAPAction being the namespace directly followed by the operation name:
    // "urn:x/KillSession" without its last 11 characters leaves "urn:x/".
    const QString serviceNs = ns.left(ns.size() - r.operation.size());
    const bool answerLate = mode_ == Mode::Late;
    // In the Late mode the envelope goes into late instead of to the client, and the returns below
    // then report true so that the route schedules it.
    auto answer = [&](const QString& text, bool withElement = true) {
        const QByteArray envelope = resultEnvelope(serviceNs, r.operation, element, text, withElement);
        if (answerLate)
            late = envelope;
        else
            responder.write(envelope, "text/xml; charset=utf-8");
    };
    // Modes that return from this switch never reach the operations, so a SetCompeticion answered
    // in the One mode registers nothing.
    switch (mode_) {
    case Mode::Silent:
        return true; // the responder is kept by the caller
    case Mode::Cut:
        if (QTcpSocket* socket = responder.socket())
            socket->abort();
        return false;
    case Mode::Http500:
        responder.write(QHttpServerResponder::StatusCode::InternalServerError);
        return false;
    case Mode::Fault:
        responder.write(faultEnvelope(faultText_),
                        "text/xml; charset=utf-8", QHttpServerResponder::StatusCode::InternalServerError);
        return false;
    case Mode::One:
        answer(QStringLiteral("1"));
        return false;
    case Mode::NoElement:
        answer({}, false);
        return false;
    case Mode::EmptyTag:
        responder.write(resultEnvelope(serviceNs, r.operation, element, {}, true, true), "text/xml; charset=utf-8");
        return false;
    case Mode::Junk:
        responder.write(QByteArray("<html><body>Service Unavailable {\"x\":1}</body>"), "text/html");
        return false;
    case Mode::Short:
        writeShort(responder, resultEnvelope(serviceNs, r.operation, element, QStringLiteral("0"), true));
        return false;
    case Mode::Normal:
    case Mode::Late:
        break;
    }

    const QString id = r.parameter(QStringLiteral("compId"));
    if (r.operation == QLatin1String("SetCompeticion")) {
        // Creates the entry or updates an existing one; a repeated call keeps the participants
        // already stored.
        Competition& c = competitions_[id];
        c.name = r.parameter(QStringLiteral("compNom"));
        c.espec = r.parameter(QStringLiteral("compEspec"));
        c.password = r.parameter(QStringLiteral("compPass"));
        answer(QStringLiteral("0"));
    } else if (r.operation == QLatin1String("SetParticipantes")) {
        // Checked first because the indexing below would otherwise create the unknown competition.
        if (!competitions_.contains(id)) {
            answer(QStringLiteral("2"));
            return !late.isEmpty();
        }
        competitions_[id].participants = r.parameter(QStringLiteral("Participantes"));
        answer(QStringLiteral("0"));
    } else if (r.operation == QLatin1String("GetNotas")) {
        if (!garbage_.isNull()) {
            // The exchange leaves a null string, so the text serves one call only. The stored
            // values keep their delivered marks.
            answer(std::exchange(garbage_, QString()));
            return !late.isEmpty();
        }
        const bool all = r.parameter(QStringLiteral("IncluirEnviadas")) == QLatin1String("true");
        QString out;
        // With A already delivered and B new, "true" gives "A|B|" and anything else gives "B|"; a
        // second call without "true" then gives an empty result. The mark is set when the answer
        // is built, even if it is sent late.
        for (Value& v : values_) {
            if (v.competition != id || (v.delivered && !all))
                continue;
            out += v.record + QLatin1Char('|');
            v.delivered = true;
        }
        answer(out);
    } else if (r.operation == QLatin1String("KillSession")) {
        killed_ << id + QLatin1Char(' ') + r.parameter(QStringLiteral("compApar")) + QLatin1Char(' ') +
                       r.parameter(QStringLiteral("compFuncions"));
        answer(QStringLiteral("0"));
    } else if (r.operation == QLatin1String("DeleteCompeticion")) {
        const auto it = competitions_.find(id);
        // An unknown competition and a wrong password get the same "3", and nothing is removed.
        if (it == competitions_.end() || it->password != r.parameter(QStringLiteral("compPass"))) {
            answer(QStringLiteral("3"));
            return !late.isEmpty();
        }
        competitions_.erase(it);
        answer(QStringLiteral("0"));
    } else {
        // Written at once even in the Late mode, so late stays empty and the responder is not
        // held.
        responder.write(faultEnvelope(QStringLiteral("Unknown operation")), "text/xml; charset=utf-8",
                        QHttpServerResponder::StatusCode::InternalServerError);
    }
    return !late.isEmpty();
}

} // namespace kta::test
