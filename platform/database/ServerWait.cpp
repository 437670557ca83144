#include "ServerWait.h"

#include <QElapsedTimer>

#include <libpq-fe.h>

#include <algorithm>
#include <cerrno>
#include <poll.h>
#include <thread>

namespace database {

namespace {

// A wait shorter than this is a server at work, not one to wait on.
constexpr qint64 kHookAfterMs = 300;
constexpr qint64 kSliceMs = 50;

std::function<void()> &hook()
{
    static std::function<void()> installed;
    return installed;
}

thread_local bool inHook = false;

} // namespace

bool InServerWaitHook()
{
    return inHook;
}

void SetServerWaitHook(std::function<void()> installed)
{
    hook() = std::move(installed);
}

SocketWait WaitForSocket(int socket, bool forWriting, const QDeadlineTimer &deadline)
{
    if (socket < 0)
        return SocketWait::Failed;
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        const qint64 left = deadline.remainingTime();
        if (left == 0)
            return SocketWait::TimedOut;
        pollfd watched{socket, short(forWriting ? POLLOUT : POLLIN), 0};
        const int slice = int(left < 0 ? kSliceMs : std::min(left, kSliceMs));
        const int ready = ::poll(&watched, 1, slice);
        if (ready > 0)
            return (watched.revents & (POLLERR | POLLNVAL)) && !(watched.revents & (POLLIN | POLLOUT))
                       ? SocketWait::Failed
                       : SocketWait::Ready;
        if (ready < 0 && errno != EINTR)
            return SocketWait::Failed;
        if (waited.elapsed() >= kHookAfterMs && hook() && !inHook) {
            inHook = true;
            hook()();
            inHook = false;
        }
    }
}

SocketWait WaitForResult(pg_conn *session, const QDeadlineTimer &deadline)
{
    // What was sent may still sit in libpq's buffer (a long statement).
    while (const int flushed = PQflush(session)) {
        if (flushed < 0)
            return SocketWait::Failed;
        const SocketWait wait = WaitForSocket(PQsocket(session), true, deadline);
        if (wait != SocketWait::Ready)
            return wait;
    }
    while (PQisBusy(session)) {
        const SocketWait wait = WaitForSocket(PQsocket(session), false, deadline);
        if (wait != SocketWait::Ready)
            return wait;
        if (!PQconsumeInput(session))
            return SocketWait::Failed;
    }
    return SocketWait::Ready;
}

void CancelWithoutWaiting(pg_conn *session)
{
    PGcancel *cancel = session ? PQgetCancel(session) : nullptr;
    if (!cancel)
        return;
    // The request is a connection of its own to the server; it ends when
    // the server takes it, or with the program.
    std::thread([cancel] {
        char error[256];
        PQcancel(cancel, error, int(sizeof error));
        PQfreeCancel(cancel);
    }).detach();
}

} // namespace database
