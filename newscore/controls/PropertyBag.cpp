#include "PropertyBag.h"

namespace newscore {

QVariant PropertyBag::ReadProperty(const QString &name, const QVariant &defaultValue) const
{
    const auto found = m_values.constFind(name);
    return found == m_values.constEnd() ? defaultValue : *found;
}

void PropertyBag::WriteProperty(const QString &name, const QVariant &value)
{
    m_values.insert(name, value);
}

void PropertyBag::WriteProperty(const QString &name, const QVariant &value, const QVariant &defaultValue)
{
    // Compared as the value's own type, so a stored 60.0 equals a default of 60.
    QVariant asDefault = defaultValue;
    if (defaultValue.isValid() && value.isValid() && asDefault.convert(value.metaType()) && asDefault == value) {
        m_values.remove(name);
        return;
    }
    m_values.insert(name, value);
}

} // namespace newscore
