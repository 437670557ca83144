#pragma once
// The rows behind the directory's web sites. Values travel as bound values.
// Each call answers success or failure; lastError() says why.

#include "database/Identifier.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <memory>

namespace database {
class Connection;
class Query;
} // namespace database

namespace directory {

struct WebsiteRecord {
    int32_t Reference = 0;
    QString Title;
    QString Address;
    int16_t Category = 0; // 0 for none
};

class WebsiteStore {
public:
    explicit WebsiteStore(std::shared_ptr<database::Connection> connection);

    // Adds the site; its new reference, or 0 on failure.
    int32_t insert(const WebsiteRecord &record, const QString &addressKey);
    // Writes the title, the address and the category of the site with that reference;
    // `found` says whether there was one.
    bool update(const WebsiteRecord &record, const QString &addressKey, bool *found);
    // The first stored site (lowest reference) under the address key;
    // `found` says whether there is one.
    bool findByKey(const QString &addressKey, WebsiteRecord *record, bool *found);
    bool findByReference(int32_t reference, WebsiteRecord *record, bool *found);
    // The stored sites of a category (every one when `category` is 0 or
    // less), by title.
    bool list(int16_t category, QList<WebsiteRecord> *records);

    QString lastError() const;

private:
    bool findWhere(const database::Identifier &column, const QVariant &value, WebsiteRecord *record, bool *found);
    static QString selectedColumns();
    static WebsiteRecord recordOf(const database::Query &q);

    std::shared_ptr<database::Connection> m_connection;
};

} // namespace directory
