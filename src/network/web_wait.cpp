#include "network/web_wait.h"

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
