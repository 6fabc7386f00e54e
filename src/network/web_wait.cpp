#include "network/web_wait.h"

#include "common/texts.h"
#include "network/network_texts.h"

#include <QEventLoop>
#include <QNetworkReply>
#include <QTimer>

namespace kta {

namespace {

int awaited = 0;

} // namespace

AwaitingReply::AwaitingReply() { ++awaited; }

AwaitingReply::~AwaitingReply() { --awaited; }

int repliesAwaited() { return awaited; }

std::optional<TransportFailure> transportFailure(const QNetworkReply& reply, qint64 bodySize)
{
    const QNetworkReply::NetworkError error = reply.error();
    const int code = static_cast<int>(error);
    // Content (2xx codes) and server (4xx codes) errors are answers with an HTTP status: the
    // peer said something whole. Network, proxy and protocol errors are not.
    const bool answered = error == QNetworkReply::NoError || (code >= 201 && code <= 299) || (code >= 401 && code <= 499);
    if (!answered)
        return TransportFailure{code, reply.errorString()};
    // A body the client decoded no longer has the length the peer announced.
    const QByteArray encoding = reply.rawHeader("Content-Encoding").trimmed().toLower();
    if (!encoding.isEmpty() && encoding != "identity")
        return std::nullopt;
    const QVariant length = reply.header(QNetworkRequest::ContentLengthHeader);
    bool known = false;
    const qint64 expected = length.toLongLong(&known);
    if (known && bodySize < expected)
        return TransportFailure{static_cast<int>(QNetworkReply::RemoteHostClosedError),
                                Texts::get(netText::ShortReply).arg(bodySize).arg(expected)};
    return std::nullopt;
}

WaitEnd waitForReply(QNetworkReply& reply, int timeoutMs, qint64 cap)
{
    if (reply.isFinished())
        return WaitEnd::Finished;
    AwaitingReply counted;
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    WaitEnd end = WaitEnd::Finished;
    const auto stop = [&](WaitEnd why) {
        if (end != WaitEnd::Finished || reply.isFinished())
            return;
        end = why;
        reply.abort();
    };
    QObject::connect(&reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QObject::connect(&timer, &QTimer::timeout, &loop, [&] { stop(WaitEnd::TimedOut); });
    if (cap > 0)
        QObject::connect(&reply, &QNetworkReply::downloadProgress, &loop, [&](qint64 received, qint64 total) {
            if (received > cap || total > cap)
                stop(WaitEnd::TooLarge);
        });
    timer.start(timeoutMs);
    // Every event goes through, the user's input included.
    loop.exec();
    timer.stop();
    if (!reply.isFinished()) {
        // The loop was ended from outside (the program quits).
        end = WaitEnd::Abandoned;
        QObject::disconnect(&reply, nullptr, &loop, nullptr);
        reply.abort();
    }
    return end;
}

} // namespace kta
