// The support file program: its window, or "pelvaro --output FILE" on a
// machine without a display. The recovery utility starts it without
// arguments.
#include "CommandLineRun.h"
#include "Deliverable.h"
#include "SupportFileProfile.h"
#include "frmCreateSupportFile.h"

#include "config/ProfileLibrary.h"
#include "services/GuiInteraction.h"
#include "services/Interaction.h"
#include "trace/Trace.h"

#include <QApplication>
#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>
#include <cstdlib>

QL_DEFINE_DELIVERABLE("Pelvaro")

namespace {

const QString kTitle = QStringLiteral("Create Quenlow Support File");

// Decodes the arguments by the local encoding itself, because they are parsed before an
// application object exists that could supply them.
QStringList argumentsOf(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

// A variable set to nothing counts as unset. The test comes before QApplication is made, since Qt
// ends the process when it finds no usable platform. QT_QPA_PLATFORM alone is enough, as with
// "offscreen".
bool hasDisplay()
{
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        const char *value = std::getenv(name);
        if (value && *value)
            return true;
    }
    return false;
}

int runWindow(int argc, char **argv, const pelvaro::CommandLine &line)
{
    QApplication app(argc, argv);
    services::setApplicationTitle(kTitle);
    // Installed ahead of the first msgBox below, so that the messages about the profile already go
    // through it.
    services::installInteraction(std::make_shared<services::GuiInteraction>());
    qlGeneral::InitialiseDebugMode();
    QString name = pelvaro::SupportFileProfile::Find(line.Profile);
    // Several profiles and none used last: the person picks one.
    if (name.isEmpty() && line.Profile.isEmpty() && pelvaro::SupportFileProfile::Listed().size() > 1) {
        config::ProfileLibrary library;
        name = library.ChooseProfile(QStringLiteral("Software\\Quenlow\\Orvella v3\\Profiles"));
        // Leaving the choice empty is the person's decision, not a failure, hence status 0.
        if (name.isEmpty())
            return 0;
    } else if (name.isEmpty() && !line.Profile.isEmpty()) {
        services::msgBox(QStringLiteral("There is no profile '%1' on this computer.").arg(line.Profile),
                         services::vbExclamation);
        return 1;
    }
    // With no profile listed and none named, the name is still empty: Open() is skipped and the
    // window works from an empty profile.
    pelvaro::SupportFileProfile profile;
    if (!name.isEmpty() && !profile.Open(name)) {
        services::msgBox(QStringLiteral("The profile '%1' could not be opened: %2").arg(name, profile.LastError()),
                         services::vbExclamation);
        return 1;
    }
    pelvaro::frmCreateSupportFile window(profile);
    window.show();
    // exec() runs the event loop until the dialog closes, so the application's own loop is not
    // needed. The status is 0 whether or not a file was made.
    window.exec();
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    const pelvaro::CommandLine line = pelvaro::ParseCommandLine(argumentsOf(argc, argv));
    // Answered before an application object is made, so help and refusals work without a display.
    // Help goes to standard output with status 0, a refusal to the error stream with 2.
    if (!line.Error.isEmpty() || line.Help) {
        QTextStream stream(line.Help ? stdout : stderr);
        if (!line.Error.isEmpty())
            stream << "pelvaro: " << line.Error << "\n\n";
        stream << line.Usage;
        return line.Help ? 0 : 2;
    }
    if (!line.OutputFile.isEmpty()) {
        // QCoreApplication needs no display, unlike the QApplication of runWindow().
        QCoreApplication app(argc, argv);
        qlGeneral::InitialiseDebugMode();
        QTextStream out(stdout);
        QTextStream err(stderr);
        return pelvaro::RunWithoutWindow(line, out, err);
    }
    if (!hasDisplay()) {
        std::fprintf(stderr, "pelvaro needs a display for its window, and none is set (neither DISPLAY nor "
                             "QT_QPA_PLATFORM).\nWithout one, write the support file with \"pelvaro --output FILE "
                             "--reason TEXT\" (\"pelvaro --help\" lists the choices).\n");
        return 2;
    }
    return runWindow(argc, argv, line);
}
