#pragma once
// The support file program without a window, for a machine without a
// display: "pelvaro --output FILE" makes the same support file as the window
// (its choices as options, the window's defaults otherwise) and writes it to
// FILE. Messages go to the error stream in the program's own words.

#include "supportfile/SupportFileContents.h"

#include <QString>
#include <QStringList>

class QTextStream;

namespace pelvaro {

struct CommandLine {
    bool Help = false;
    QString Usage;
    QString Error;      // why the command line was refused; "" when it was taken
    QString OutputFile; // "" : the window
    QString Profile;
    QString SupportID;
    QString Reason;
    QDate FirstDay;
    QDate LastDay;
    bool PlayLog = true;
    bool AudioStore = true;
    bool Directory = true;
    bool NewsDatabase = true;
    QStringList Carts;
    QString SenderName;
    QString SenderEmail;
};

// The program's arguments (the first being the program).
CommandLine ParseCommandLine(const QStringList &arguments);

// Makes the support file of `line` and writes it to its output file; the
// exit status: 0 written, 1 not.
int RunWithoutWindow(const CommandLine &line, QTextStream &out, QTextStream &err);

} // namespace pelvaro
