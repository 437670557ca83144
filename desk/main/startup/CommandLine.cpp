#include "CommandLine.h"

#include "text/Parameters.h"

namespace desk {

namespace {
QString quotedWhenSpaced(const QString &argument)
{
    if (!argument.contains(QLatin1Char(' ')) || argument.contains(QLatin1Char('"')))
        return argument;
    // /Name=value with a space: quote the value, so the name stays a switch.
    const int equals = argument.indexOf(QLatin1Char('='));
    if (argument.startsWith(QLatin1Char('/')) && equals > 0)
        return argument.left(equals + 1) + QLatin1Char('"') + argument.mid(equals + 1) + QLatin1Char('"');
    return QLatin1Char('"') + argument + QLatin1Char('"');
}

CommandLine &current()
{
    static CommandLine line;
    return line;
}
} // namespace

CommandLine::CommandLine(const QStringList &arguments)
{
    QStringList parts;
    parts.reserve(arguments.size());
    for (const QString &argument : arguments)
        parts.append(quotedWhenSpaced(argument));
    m_typed = parts.join(QLatin1Char(' '));
    m_stored = m_typed.toUpper() + QLatin1Char(' ');
}

bool CommandLine::Has(const QString &switchName) const { return m_stored.contains(switchName, Qt::CaseInsensitive); }

QString CommandLine::Value(const QString &switchName) const
{
    return qlGeneral::ExtractParameter(m_typed, switchName, QStringLiteral("="), false, QStringLiteral(" "));
}

const CommandLine &commandLine() { return current(); }

void setCommandLine(const CommandLine &line) { current() = line; }

} // namespace desk
