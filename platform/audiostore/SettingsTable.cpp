#include "audiostore/SettingsTable.h"

#include "audiostore/StoreSchema.h"

#include "database/Connection.h"

namespace audiostore {

namespace S = schema::StoreSettings;

SettingsTable::SettingsTable(std::shared_ptr<database::Connection> connection, const QString &section)
    : m_connection(std::move(connection))
    , m_section(section.left(schema::kNameSize + 8))
{
}

QVariant SettingsTable::value(const QString &name, const QVariant &fallback) const
{
    if (!m_connection)
        return fallback;
    const QString sql = QStringLiteral("SELECT ") + m_connection->quote(S::Value) + QStringLiteral(" FROM ") +
                        m_connection->quote(S::Table) + QStringLiteral(" WHERE ") + m_connection->quote(S::Section) +
                        QStringLiteral("=? AND ") + m_connection->quote(S::Name) + QStringLiteral("=?");
    database::Query query = m_connection->query(sql, {m_section, name});
    if (!query.isOk()) {
        m_lastError = query.error();
        return fallback;
    }
    if (!query.next() || query.value(0).isNull())
        return fallback;
    return query.value(0);
}

int32_t SettingsTable::integer(const QString &name, int32_t fallback) const
{
    bool ok = false;
    const int32_t number = value(name, fallback).toString().trimmed().toInt(&ok);
    return ok ? number : fallback;
}

bool SettingsTable::boolean(const QString &name, bool fallback) const
{
    const QString stored = value(name, fallback ? QStringLiteral("1") : QStringLiteral("0")).toString().trimmed();
    if (stored == QLatin1String("1") || stored.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (stored == QLatin1String("0") || stored.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    return fallback;
}

QString SettingsTable::text(const QString &name, const QString &fallback) const
{
    return value(name, fallback).toString();
}

bool SettingsTable::setValue(const QString &name, const QVariant &value)
{
    if (!m_connection) {
        m_lastError = QStringLiteral("The store is not open");
        return false;
    }
    QString stored;
    if (value.typeId() == QMetaType::Bool)
        stored = value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    else
        stored = value.toString();
    const QString sql = QStringLiteral("INSERT INTO ") + m_connection->quote(S::Table) + QStringLiteral(" (") +
                        m_connection->quote(S::Section) + QLatin1Char(',') + m_connection->quote(S::Name) +
                        QLatin1Char(',') + m_connection->quote(S::Value) + QStringLiteral(") VALUES (?,?,?) ON CONFLICT (") +
                        m_connection->quote(S::Section) + QLatin1Char(',') + m_connection->quote(S::Name) +
                        QStringLiteral(") DO UPDATE SET ") + m_connection->quote(S::Value) + QStringLiteral("=excluded.") +
                        m_connection->quote(S::Value);
    if (!m_connection->exec(sql, {m_section, name.left(schema::kNameSize), stored})) {
        m_lastError = m_connection->lastError();
        return false;
    }
    return true;
}

} // namespace audiostore
