#pragma once
// Waiting for an answer from a web peer (the tablets' service, the results server) without
// holding the user's input: the window keeps working meanwhile, so the score entry stays in use
// while a request is out. The code that waits must therefore expect the user to act in the
// meantime: each caller refuses a second request of its own while one is out, and the organizer
// does not close while any wait is on the stack (repliesAwaited()).

#include <QString>
#include <QtGlobal>
#include <optional>

class QNetworkReply;

namespace kta {

enum class WaitEnd {
    Finished,  // the reply finished (an answer or a transport failure)
    TimedOut,  // no answer within the time-out: the reply was aborted
    TooLarge,  // the reply grew past its cap: the reply was aborted
    Abandoned, // the program is quitting: the reply was aborted
};

// Waits for the reply at most timeoutMs (and, with a cap above 0, for at most cap bytes). An
// aborted reply brings nothing later: what the peer says after a time-out is never read.
WaitEnd waitForReply(QNetworkReply& reply, int timeoutMs, qint64 cap = 0);

// A finished reply that did not come whole, whatever status it began with: the connection cut
// or broken (a network or protocol failure) or a body shorter than its Content-Length. Such a
// reply is a transport failure, never an answer. bodySize: the bytes of the body read.
struct TransportFailure {
    int number = 0; // the failure's number (QNetworkReply's error code)
    QString description;
};
std::optional<TransportFailure> transportFailure(const QNetworkReply& reply, qint64 bodySize);

// The waits for a web answer that are on the stack right now, program-wide.
int repliesAwaited();

// Counts one wait while it lasts (for waits built on something other than waitForReply).
class AwaitingReply {
public:
    AwaitingReply();
    ~AwaitingReply();
    AwaitingReply(const AwaitingReply&) = delete;
    AwaitingReply& operator=(const AwaitingReply&) = delete;
};

} // namespace kta
