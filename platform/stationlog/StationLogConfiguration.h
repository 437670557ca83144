#pragma once
// The configuration of a station database's log: named whole numbers, read
// when the database opens.

#include <QMap>
#include <QString>
#include <cstdint>

namespace stationlog {

class StationLogConfiguration {
public:
    // The most adverts the importer takes for one break; 0 takes them all.
    static constexpr const char *kMaximumAdvertsPerBreak = "MaximumAdvertsPerBreak";

    int32_t Value(const QString &name, int32_t fallback = 0) const { return m_values.value(name, fallback); }
    void SetValue(const QString &name, int32_t value) { m_values.insert(name, value); }
    int32_t MaximumAdvertsPerBreak() const { return Value(QString::fromLatin1(kMaximumAdvertsPerBreak)); }

private:
    QMap<QString, int32_t> m_values;
};

} // namespace stationlog
