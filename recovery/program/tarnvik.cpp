// The recovery utility: loading its window is its start, closing it the end.
#include "Deliverable.h"
#include "frmMain.h"
#include "services/GuiInteraction.h"
#include "services/Interaction.h"
#include "widgets/help/HelpKey.h"
#include "widgets/help/HelpManual.h"

#include <QApplication>
#include <cstdio>
#include <cstdlib>

QL_DEFINE_DELIVERABLE("Tarnvik")

int main(int argc, char **argv)
{
    bool display = false;
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        const char *value = std::getenv(name);
        display = display || (value && *value);
    }
    if (!display) {
        std::fprintf(stderr, "tarnvik needs a display, and none is set (neither DISPLAY nor QT_QPA_PLATFORM).\n"
                             "Start it in a desktop session, or from another computer over \"ssh -X\".\n");
        return 2;
    }
    QApplication app(argc, argv);
    services::setApplicationTitle(QStringLiteral("Orvella News Emergency Recovery Utility"));
    services::installInteraction(std::make_shared<services::GuiInteraction>());
    // The manual opens at this utility's page, in the person's web browser.
    ql::setDefaultHelpPage(QStringLiteral("recovery.html"));
    ql::InstallHelpKey(app);
    tarnvik::frmMain window;
    if (!window.Form_Load())
        return 0;
    window.show();
    return app.exec();
}
