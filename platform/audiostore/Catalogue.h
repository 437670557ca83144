#pragma once
// The catalogue of carts in the store database: one Carts row per cart that
// holds anything, with its actions and log in their own tables. Cart numbers
// come here already normalised. Writes of more than one row run in one
// transaction; nothing here calls back into the program.

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>

namespace database {
class Connection;
}

namespace audiostore {

class HDItem;

class Catalogue {
public:
    explicit Catalogue(std::shared_ptr<database::Connection> connection);

    QString lastError() const { return m_lastError; }
    database::Connection &connection() { return *m_connection; }

    // Reads the cart into `item` (whole); `found` false, item untouched, when
    // the catalogue has no such cart. False only when the database failed.
    bool read(const QString &cart, HDItem &item, bool *found);
    bool exists(const QString &cart, bool *found);

    // Writes the fields of `groups` (CartFieldGroup bits), the last-modified
    // time and, for a new row, the creation time. A cart without a row gets
    // one only when `allowCreate`; `created` says whether it did.
    enum class WriteResult { Written, NotFound, Failed };
    WriteResult write(const QString &cart, const HDItem &item, int32_t groups, const QDateTime &nowUtc,
                      bool allowCreate, bool *created);

    bool remove(const QString &cart);
    // Renumbers the cart (the new number must be free) and, when given,
    // points its audio file name at the moved file.
    bool move(const QString &from, const QString &to, const QString &newFileName = {});

    // The carts of the catalogue between two numbers, as text, in order
    // (both given in the same width, so text order is number order).
    bool cartsBetween(const QString &first, const QString &last, QStringList *carts);

private:
    bool readActions(const QString &cart, HDItem &item);
    bool readLog(const QString &cart, HDItem &item);
    bool writeActions(const QString &cart, const HDItem &item);
    bool writeLog(const QString &cart, const HDItem &item);
    bool fail();

    std::shared_ptr<database::Connection> m_connection;
    QString m_lastError;
};

} // namespace audiostore
