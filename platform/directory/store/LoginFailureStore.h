#pragma once
// The wrong passwords given for each login name since its last good one,
// counted in the directory database so every workstation and program sees
// the same count. Names compare whatever their letter case and are cut to
// the stored size. Each call answers nothing, or false, when the database
// could not be read or written; lastError() says why.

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

    // The failures counted for the name (0 for none).
    std::optional<int> failures(const QString &loginName);
    // Counts one more failure, in one statement, so two workstations
    // failing at once both count; the count it makes.
    std::optional<int> recordFailure(const QString &loginName);
    // Forgets the name's failures.
    bool reset(const QString &loginName);

    QString lastError() const;

private:
    std::shared_ptr<database::Connection> m_connection;
};

} // namespace directory
