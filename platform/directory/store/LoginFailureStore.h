#pragma once
// The wrong passwords given for each login name since its last good one,
// counted in the directory database so every workstation and program sees
// the same count. Names compare whatever their letter case and are cut to
// the stored size. Each call answers nothing, or false, when the database
// could not be read or written; lastError() says why.

#include <QDateTime>
#include <QString>
#include <memory>
#include <optional>

namespace database {
class Connection;
}

namespace directory {

class LoginFailureStore {
public:
    explicit LoginFailureStore(std::shared_ptr<database::Connection> connection);

    // What a check of a password may do now.
    struct Attempt {
        bool counted = false; // it may go on, counted as a failure until a good password resets the run
        int failures = 0;     // the run's count, this attempt included when counted
        int waitSeconds = 0;  // when not counted: how long until the next check may be made
    };
    // Counts the attempt before its password is checked, unless the run's
    // wait since its last attempt has not passed; one compare-and-set step,
    // so processes guessing at once share the count and the wait.
    std::optional<Attempt> claimAttempt(const QString &loginName, const QDateTime &nowUtc);
    // The seconds until the name's next check may be made; 0 when it may now.
    std::optional<int> waitSeconds(const QString &loginName, const QDateTime &nowUtc);
    // Forgets the name's failures.
    bool reset(const QString &loginName);

    QString lastError() const;

private:
    struct Run {
        bool exists = false;
        int failures = 0;
        int waitSeconds = 0;
    };
    std::optional<Run> readRun(const QString &key, const QDateTime &nowUtc);

    std::shared_ptr<database::Connection> m_connection;
};

} // namespace directory
