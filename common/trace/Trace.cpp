/*
 * Appends timestamped, indented lines to a daily log file, with the trace level in the global
 * utility deciding which lines are written. InitialiseDebugMode sets that level from the command
 * line or the machine configuration; while it is 0, WriteTrace returns at once. TraceScope builds
 * on WriteTrace: its constructor writes a line and then indents, its destructor outdents and
 * writes the closing line. Indentation and the folder flags live in one state object behind a
 * mutex, so threads share one indentation depth.
 */
#include "Trace.h"

#include "Deliverable.h"
#include "text/Parameters.h"
#include "utility/UtilityObjects.h"

#include "services/Clock.h"
#include "services/ConfigRoot.h"
#include "config/FileModes.h"
#include "services/Interaction.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <mutex>

namespace qlGeneral {

namespace {

// The writer's state, one per deliverable (this file is compiled hidden into each).
struct TraceState {
    std::mutex mutex;
    int32_t indentation = 0;
    // Set at the first lookup even when nothing is configured, so an absent value is not read
    // again for each line.
    bool folderLookedUp = false;
    bool folderWarningShown = false;
};

TraceState &state()
{
    static TraceState s;
    return s;
}

// A level 10 entry line is dropped at trace level 5 but kept at 10 or -1. A line level of -1 is
// turned into 5 first, so it needs a trace level of at least 5, or -1.
bool shouldWrite(int32_t traceLevel, int32_t lineLevel)
{
    if (traceLevel == 0)
        return false;
    if (lineLevel == -1)
        lineLevel = kTraceStepLevel;
    return traceLevel == -1 || traceLevel >= lineLevel;
}

QString defaultTraceFolder()
{
    return services::userStateFolder() + QStringLiteral("/DebugFiles/");
}

// The folder, looking the configuration up once per run. Called under the lock.
QString traceFolder(TraceState &s)
{
    ql::GlobalUtility &g = ql::globalUtility();
    QString folder = g.TraceFolder();
    if (folder.isEmpty() && !s.folderLookedUp) {
        s.folderLookedUp = true;
        QString configured = ql::registryUtility().ReadString(config::RegistryRoot::LocalMachine, config::kMakerKey,
                                                              QStringLiteral("DebugPath"));
        if (!configured.isEmpty()) {
            if (!configured.endsWith('/'))
                configured += '/';
            // Stored in the global utility, so later calls get it from TraceFolder() without a
            // lookup.
            g.setTraceFolder(configured);
            folder = configured;
        }
    }
    return folder.isEmpty() ? defaultTraceFolder() : folder;
}

QString traceFileIn(const QString &folder, const QDateTime &now)
{
    return folder + QString::fromLatin1(ql::deliverableName()) + '.' + now.toString(QStringLiteral("yyyyMMdd")) +
           QStringLiteral(".log");
}

} // namespace

void WriteTrace(const QString &text, int32_t level, int32_t indent)
{
    const int32_t traceLevel = ql::globalUtility().TraceLevel();
    // This check comes before the indentation change: a line that is filtered out does not indent
    // or outdent either.
    if (!shouldWrite(traceLevel, level))
        return;

    TraceState &s = state();
    QString warning;
    {
        std::lock_guard lock(s.mutex);
        // If the level was raised inside a scope, its closing line is written though its Start
        // line was not; the floor of 0 keeps the depth from going negative.
        if (indent == tiOutdent)
            s.indentation = qMax(0, s.indentation - 1);
        else if (indent == tiReset)
            s.indentation = 0;

        const QString folder = traceFolder(s);
        if (!config::MakeFolder(folder)) {
            // Warn once per run; keep trying silently so tracing resumes once
            // the folder can be made.
            if (!s.folderWarningShown) {
                s.folderWarningShown = true;
                warning = QStringLiteral("The Debug Files folder could not be created in '") + folder + "'!";
            }
        } else {
            const QDateTime now = services::nowLocal();
            QString line = now.toString(QStringLiteral("HH:mm:ss")) + '.' +
                           QString::number(now.time().msec() / 10).rightJustified(2, '0');
            if (traceLevel >= 10) {
                int64_t workingSet = 0, pageFile = 0;
                GetProcessMemoryFigures(workingSet, pageFile);
                line += ' ' + QString::number(workingSet).rightJustified(10) + ' ' +
                        QString::number(pageFile).rightJustified(10);
            }
            line += QString(4 * s.indentation, ' ') + ' ' + text + '\n';
            // A day's file is made with its mode before the first line.
            const QString path = traceFileIn(folder, now);
            if (!QFile::exists(path))
                config::CreateFileIfMissing(path, config::SecretReaders::Group);
            QFile file(path);
            if (file.open(QIODevice::Append | QIODevice::WriteOnly))
                file.write(line.toUtf8()); // a failure loses the line, never the caller's work
        }
        // Done even when the folder could not be made, so the later outdent finds its matching
        // step.
        if (indent == tiIndent)
            ++s.indentation;
    }
    // Shown after the lock is released: the mutex is not recursive, so a trace line written by
    // this thread during the box would otherwise deadlock.
    if (!warning.isEmpty())
        services::msgBox(warning, services::vbExclamation, ql::globalUtility().ApplicationTitle());
}

void InitialiseDebugMode()
{
    // The program name is dropped so that a path containing "/DEBUG" is not taken for the switch.
    const QStringList args = QCoreApplication::instance() ? QCoreApplication::arguments() : QStringList();
    InitialiseDebugMode(args.mid(1).join(' '));
}

void InitialiseDebugMode(const QString &commandLine)
{
    ql::GlobalUtility &g = ql::globalUtility();
    if (g.ApplicationTitle().isEmpty())
        g.RegisterApplication(QString::fromLatin1(ql::deliverableName()));
    // A level already set wins over both the command line and the configuration.
    if (g.TraceLevel() != 0)
        return;
    // NORMAL and MEDIUM give 5; another extracted value, an empty one included, gives 10. NONE and
    // OFF return with 0, so the machine value cannot switch tracing on.
    if (commandLine.contains(QLatin1String("/DEBUG"), Qt::CaseInsensitive)) {
        const QString value = ExtractParameter(commandLine.toUpper().trimmed(), QStringLiteral("/DEBUG"),
                                               QStringLiteral("="), false, QStringLiteral(" "))
                                  .toUpper();
        if (value == QLatin1String("NORMAL") || value == QLatin1String("MEDIUM"))
            g.setTraceLevel(5);
        else if (value == QLatin1String("NONE") || value == QLatin1String("OFF"))
            g.setTraceLevel(0);
        else
            g.setTraceLevel(10);
        return;
    }
    g.setTraceLevel(ql::registryUtility().ReadNumber(config::RegistryRoot::LocalMachine, config::kMakerKey,
                                                     QStringLiteral("DebugMode"), 0));
}

bool GetProcessMemoryFigures(int64_t &workingSet, int64_t &pageFileUse)
{
    workingSet = pageFileUse = 0;
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    bool rss = false, data = false;
    for (const QByteArray &line : status.readAll().split('\n')) {
        // The text after the colon, such as "1234 kB", is cut at the space and scaled: 1234 * 1024
        // = 1263616 bytes. Text without a number gives 0.
        const auto kb = [&line] {
            return line.mid(line.indexOf(':') + 1).trimmed().split(' ').value(0).toLongLong() * 1024;
        };
        if (line.startsWith("VmRSS:")) {
            workingSet = kb();
            rss = true;
        } else if (line.startsWith("VmData:")) {
            pageFileUse = kb();
            data = true;
        }
    }
    return rss && data;
}

// Needs the lock because traceFolder may change the lookup flag; neither the folder nor the file
// is created here.
QString CurrentTraceFile()
{
    TraceState &s = state();
    std::lock_guard lock(s.mutex);
    return traceFileIn(traceFolder(s), services::nowLocal());
}

void ResetTraceState()
{
    TraceState &s = state();
    std::lock_guard lock(s.mutex);
    s.indentation = 0;
    s.folderLookedUp = false;
    s.folderWarningShown = false;
    ql::globalUtility().setTraceFolder(QString());
}

TraceScope::TraceScope(const char *module, const char *routine)
    : TraceScope(QString::fromLatin1(module) + ':' + QString::fromLatin1(routine),
                 QStringLiteral("Start ") + QString::fromLatin1(module) + ':' + QString::fromLatin1(routine))
{
}

TraceScope::TraceScope(const QString &name, const QString &startLine, int32_t level)
    : m_name(name)
    , m_level(level)
{
    WriteTrace(startLine, m_level, tiIndent);
}

// Only stores the line; the destructor writes it, so the last call among exit, finish and
// closeWith decides.
void TraceScope::exit(const QString &reason)
{
    m_closingLine = QStringLiteral("Exit ") + m_name + QStringLiteral(" - ") + reason;
}

void TraceScope::finish(const QString &reason)
{
    m_closingLine =
        QStringLiteral("Finish ") + m_name + (reason.isEmpty() ? QString() : QStringLiteral(" - ") + reason);
}

void TraceScope::closeWith(const QString &line)
{
    m_closingLine = line;
}

TraceScope::~TraceScope()
{
    WriteTrace(m_closingLine.isEmpty() ? QStringLiteral("Finish ") + m_name : m_closingLine, m_level, tiOutdent);
}

} // namespace qlGeneral
