#pragma once
// The diagnostic trace of this deliverable: timestamped, indented lines in one
// file per deliverable per day, "<trace folder>/<Deliverable>.yyyymmdd.log".
//
// A line is written when the trace level is not 0 and is -1 or at least the
// line's level (-1 counting as 5). Entry and exit lines use level 10, steps 5.
// Any thread may trace: the writer takes a lock.

#include <QString>
#include <cstdint>

namespace qlGeneral {

// Indent controls.
enum TraceIndent : int32_t {
    tiNone = 0,    // leave the indentation
    tiIndent = 1,  // indent one step after the line
    tiOutdent = 2, // outdent one step before the line
    tiReset = 3,   // back to no indentation before the line
};

constexpr int32_t kTraceEntryLevel = 10;
constexpr int32_t kTraceStepLevel = 5;

void WriteTrace(const QString &text, int32_t level = kTraceStepLevel, int32_t indent = tiNone);

// Sets the trace level once per run: from "/DEBUG[=MAX|NORMAL|MEDIUM|NONE|OFF]"
// on the command line, else the machine value "DebugMode". The first form
// reads the process's own command line.
void InitialiseDebugMode();
void InitialiseDebugMode(const QString &commandLine);

// The working-set size and the private (committed) memory of this process in
// bytes, from /proc/self/status; false when they cannot be read.
bool GetProcessMemoryFigures(int64_t &workingSet, int64_t &pageFileUse);

// The file the next line of today goes to ("" until a folder is known).
QString CurrentTraceFile();

// Forgets the folder found in the configuration and the folder warning, so a
// test can point the trace elsewhere.
void ResetTraceState();

// "Start module:routine" on construction (indenting after it), and on leaving
// "Finish module:routine", or "Exit module:routine - reason" after exit().
// The second form writes `startLine` as it is (a routine that names its
// arguments on the Start line) at `level`, and closes at the same level.
class TraceScope {
public:
    TraceScope(const char *module, const char *routine);
    TraceScope(const QString &name, const QString &startLine, int32_t level = kTraceEntryLevel);
    ~TraceScope();
    // Closes with "Exit <name> - reason".
    void exit(const QString &reason);
    // Closes with "Finish <name> - reason" (no reason: the plain Finish line).
    void finish(const QString &reason);
    // Closes with `line` as it is.
    void closeWith(const QString &line);
    TraceScope(const TraceScope &) = delete;
    TraceScope &operator=(const TraceScope &) = delete;

private:
    QString m_name;
    QString m_closingLine;
    int32_t m_level = kTraceEntryLevel;
};

} // namespace qlGeneral
