#include "Parameters.h"

#include "utility/UtilityObjects.h"

namespace qlGeneral {

namespace {

QString extract(QString source, QString name, const QString &separator, const QString &terminator,
                bool applyTokenStart)
{
    if (applyTokenStart) {
        if (!source.startsWith(terminator, Qt::CaseInsensitive))
            source.prepend(terminator);
        if (!name.startsWith(terminator, Qt::CaseInsensitive))
            name.prepend(terminator);
    }
    const int at = source.indexOf(name + separator, 0, Qt::CaseInsensitive);
    if (at < 0)
        return {};
    int position = at + name.size() + separator.size() + 1; // 1-based, just after the separator
    int found = 0;
    ql::GlobalUtility &g = ql::globalUtility();
    if (source.mid(position - 1, 1) == QLatin1String("\"")) {
        ++position;
        return g.TextUpTo(source, position, QStringLiteral("\""), found);
    }
    return terminator.isEmpty() ? source.mid(position - 1) : g.TextUpTo(source, position, terminator, found);
}

} // namespace

QString ExtractParameter(const QString &source, const QString &name, const QString &separator, bool cleanUp,
                         const QString &terminator)
{
    const bool tokenStart = !terminator.isEmpty() && !name.startsWith('<') && separator != QLatin1String(">");
    const QString value = extract(source, name, separator, terminator, tokenStart);
    return cleanUp ? ql::globalUtility().CleanUpValue(value) : value;
}

QString ExtractParameterEx(const QString &source, const QString &name, const QString &separator, bool cleanUp,
                           const QString &terminator, bool tokenStart)
{
    const QString value = extract(source, name, separator, terminator, tokenStart && !terminator.isEmpty());
    return cleanUp ? ql::globalUtility().CleanUpFieldValue(value) : value;
}

} // namespace qlGeneral
