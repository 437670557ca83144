#pragma once
// Named values of one section of the store's settings table. Each read goes
// to the database; each write replaces the one value at once.

#include <QString>
#include <QVariant>
#include <memory>

namespace database {
class Connection;
}

namespace audiostore {

inline constexpr char kStoreSection[] = "Store";
inline constexpr char kProfileSectionPrefix[] = "Profile:";

class SettingsTable {
public:
    SettingsTable(std::shared_ptr<database::Connection> connection, const QString &section);

    // The stored value, or `fallback` when none is stored or it cannot be read.
    QVariant value(const QString &name, const QVariant &fallback) const;
    int32_t integer(const QString &name, int32_t fallback) const;
    bool boolean(const QString &name, bool fallback) const;
    QString text(const QString &name, const QString &fallback) const;
    // False, with lastError(), when the database refused.
    bool setValue(const QString &name, const QVariant &value);
    QString lastError() const { return m_lastError; }
    const QString &section() const { return m_section; }

private:
    std::shared_ptr<database::Connection> m_connection;
    QString m_section;
    mutable QString m_lastError;
};

} // namespace audiostore
