#pragma once
// Test failures show Qt texts as text, not as bytes. Included in every test
// program, so a QString, a QStringList or a QVariant in an expectation prints
// readably.

#include <QString>
#include <QVariant>
#include <ostream>

inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QVariant &value, std::ostream *out)
{
    if (!value.isValid()) {
        *out << "QVariant()";
        return;
    }
    *out << value.typeName() << '(' << value.toString().toStdString() << ')';
}
