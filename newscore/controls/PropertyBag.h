#pragma once
// The property bag of a host window: the values a host keeps for the
// engine's controls placed on it, by name. A value written with its default
// is not stored when it equals that default, and a name missing from the bag
// reads as the default the reader gives, so a bag holds only what differs.
//
//   PropertyBag bag;                       // a newly placed control's
//   list.ReadProperties(bag);              // every property at its default
//   list.setWideMode(false);
//   list.WriteProperties(bag);             // bag now holds WideMode=false

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace newscore {

class PropertyBag {
public:
    // The value stored under `name`, or `defaultValue` when none is.
    QVariant ReadProperty(const QString &name, const QVariant &defaultValue = {}) const;
    // Stores `value` under `name`, always.
    void WriteProperty(const QString &name, const QVariant &value);
    // Stores `value`, or removes the name when the value equals its default.
    void WriteProperty(const QString &name, const QVariant &value, const QVariant &defaultValue);

    bool Contains(const QString &name) const { return m_values.contains(name); }
    QStringList Names() const { return m_values.keys(); }
    bool IsEmpty() const { return m_values.isEmpty(); }

private:
    QMap<QString, QVariant> m_values;
};

} // namespace newscore
