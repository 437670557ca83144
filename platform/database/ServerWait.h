#pragma once
// Waiting for a PostgreSQL server with a limit that holds whatever the server
// does: a server that stops answering (a stopped or hung process, a cable
// pulled) leaves the socket silent while the kernel still keeps the
// connection, so neither libpq's blocking calls nor TCP notice. Every wait
// here watches the socket against a deadline; while it lasts the program's
// hook runs now and then, so that a window goes on painting and taking keys.

#include <QDeadlineTimer>
#include <functional>

struct pg_conn;

namespace database {

// What runs while a wait for the server has lasted a moment (the desk
// programs process their events); none unless set. It must not start
// another statement on the connection that waits (Connection refuses it).
void SetServerWaitHook(std::function<void()> hook);

// Whether the calling thread is inside the hook, started by a wait.
bool InServerWaitHook();

enum class SocketWait { Ready, TimedOut, Failed };

// Waits until the socket can be read (or written), the deadline passes or
// the socket fails.
SocketWait WaitForSocket(int socket, bool forWriting, const QDeadlineTimer &deadline);

// Waits until libpq has the session's next result whole (PQgetResult will
// not block): Ready, or TimedOut when the server said nothing in time, or
// Failed when the session broke (PQgetResult then tells why).
SocketWait WaitForResult(pg_conn *session, const QDeadlineTimer &deadline);

// Asks the server to stop the session's statement without waiting for it to
// take the request (a silent server would hold the asking for ever).
void CancelWithoutWaiting(pg_conn *session);

} // namespace database
