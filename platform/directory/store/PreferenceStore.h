#pragma once
// The rows behind users' preferences: named values per user and application,
// and each user's list of read stories. Values travel as bound values; a name
// matches whatever its letter case, as the database compares text. Each call
// answers success or failure; lastError() says why.

#include <QList>
#include <QSet>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <memory>
#include <utility>

namespace database {
class Connection;
}

namespace directory {

class PreferenceStore {
public:
    explicit PreferenceStore(std::shared_ptr<database::Connection> connection);

    // The stored names (in their stored case) and values (text, or a null
    // value) of one user's application.
    bool load(int32_t user, int32_t application, QList<std::pair<QString, QVariant>> *values);
    // Stores one value (a null value stores NULL); a second writer of the
    // same name replaces the first.
    bool write(int32_t user, int32_t application, const QString &name, const QVariant &text);
    // Removes every value of the user whose application is in the mask.
    bool reset(int32_t user, int32_t applicationMask);

    bool loadReadStories(int32_t user, QSet<int32_t> *references);
    bool markRead(int32_t user, int32_t reference);
    bool markUnread(int32_t user, int32_t reference);

    QString lastError() const;

private:
    std::shared_ptr<database::Connection> m_connection;
};

} // namespace directory
