#pragma once
// A stand-in for the tablets' web service, for the tests: an HTTP server on 127.0.0.1 (a port
// of the system's choice) in a thread of its own, answering the five operations from a state
// of its own (competitions with their passwords, participants, the judges' values with their
// delivered marks, the tablets disconnected). It records every request and can be told to
// answer badly. It also stands in for the results server ("/api/palmares"): it records each
// request with its query and answers with an empty text unless told otherwise (in the Silent
// mode it does not answer at all).

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QThread>
#include <memory>
#include <vector>

class QHttpServer;
class QHttpServerResponder;

namespace kta::test {

class FakeTabletService {
public:
    // How the next requests are answered.
    enum class Mode {
        Normal,    // as the service would
        One,       // the result element holds "1"
        Fault,     // a SOAP fault with HTTP 500
        Http500,   // HTTP 500 without a body
        NoElement, // a reply without the result element
        EmptyTag,  // the result element written as an empty element tag ("<XResult />")
        Silent,    // nothing, ever
        Cut,       // the connection is closed at once
        Late,      // as the service would, but only after the delay of setLateMs
        Junk,      // HTTP 200 with a body that is no SOAP at all
        Short,     // HTTP 200 with a body shorter than its Content-Length (a whole SOAP answer
                   // for the service, nothing for the results server), then the connection closed
    };

    struct Request {
        QString path;
        QList<QPair<QByteArray, QByteArray>> headers;
        QByteArray body;
        QString operation;                        // the operation element's local name
        QList<QPair<QString, QString>> parameters; // its children in order

        QByteArray header(const QByteArray& name) const;
        QString parameter(const QString& name) const;
    };

    struct Competition {
        QString name, espec, password, participants;
    };

    struct Value {
        QString competition;
        QString record; // six fields without the closing "|"
        bool delivered = false;
    };

    // A request to the results server's "/api/palmares".
    struct Publication {
        QByteArray method;
        QString query; // as received, encoded
        QList<QPair<QByteArray, QByteArray>> headers;
        QByteArray body;
        QString user, token, values; // the query's keys, decoded
        QStringList keys;            // in their order

        QByteArray header(const QByteArray& name) const;
    };

    FakeTabletService();
    ~FakeTabletService();
    FakeTabletService(const FakeTabletService&) = delete;
    FakeTabletService& operator=(const FakeTabletService&) = delete;

    quint16 port() const { return port_; }

    void setMode(Mode mode);
    // How long a Late answer waits (1000 ms unless told).
    void setLateMs(int ms);
    // Late answers written so far (to a client still listening or not).
    int lateAnswers() const;
    // The next GetNotas answers this text as its result, whatever it holds.
    void setGarbage(const QString& result);
    // The text of the faults of the Fault mode.
    void setFaultText(const QString& text);
    // A value a judge typed: appended to the competition's values, not yet delivered.
    void addValue(const QString& competition, const QString& record);

    QList<Request> requests() const;
    QMap<QString, Competition> competitions() const;
    QStringList killed() const; // "competition apparatus functions"

    // The results server answers its requests with an empty text, except request number
    // (from 1) which gets text.
    void setPublicationReply(int number, const QString& text);
    QList<Publication> publications() const;

private:
    // True when the responder is to be held (no answer, or the answer put in late for later).
    bool handle(const QByteArray& path, const QList<QPair<QByteArray, QByteArray>>& headers,
                const QByteArray& body, QHttpServerResponder& responder, QByteArray& late);

    QThread thread_;
    QObject* context_ = nullptr;
    QHttpServer* server_ = nullptr;
    quint16 port_ = 0;
    std::vector<std::unique_ptr<QHttpServerResponder>> held_;

    mutable QMutex mutex_;
    Mode mode_ = Mode::Normal;
    int lateMs_ = 1000;
    int lateAnswers_ = 0;
    QString garbage_;
    QString faultText_ = QStringLiteral("Server was unable to process request.");
    QList<Request> requests_;
    QMap<QString, Competition> competitions_;
    QList<Value> values_;
    QStringList killed_;
    QList<Publication> publications_;
    QMap<int, QString> publicationReplies_;
};

} // namespace kta::test
