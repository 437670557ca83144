#pragma once
// The main program's command line. "As typed" joins the arguments with single
// spaces and puts one that holds a space back between double quotes, so that
// /User="Ann Smith" (which the shell hands over as /User=Ann Smith) is read
// back whole by qlGeneral::ExtractParameter. The stored form is its upper case
// followed by one space; switches that stand alone are plain case-insensitive
// substring tests on it.
#include <QString>
#include <QStringList>

namespace desk {

class CommandLine {
public:
    CommandLine() = default;
    // The arguments after the program's name.
    explicit CommandLine(const QStringList &arguments);

    const QString &AsTyped() const { return m_typed; }
    const QString &Stored() const { return m_stored; }
    // A switch that stands alone ("/SILENT").
    bool Has(const QString &switchName) const;
    // A valued switch ("/User", "/Profile", "/PLAYERS"), read from the
    // command line as typed; empty when absent.
    QString Value(const QString &switchName) const;

private:
    QString m_typed;
    QString m_stored = QStringLiteral(" ");
};

// The command line of this run (set once by main()).
const CommandLine &commandLine();
void setCommandLine(const CommandLine &line);

} // namespace desk
