// Shows the pad as the pad window shows it, with three carts of a real
// audio store and a pause, its button rows and play buttons, on a real X
// server, and saves it as <folder>/uPad.png for a person to look at.
//   xvfb-run -a platform_pad_screenshots <folder>
#include "pad/uPad.h"

#include "PadStore.h"
#include "TestEnvironment.h"
#include "WindowPicture.h"

#include <QApplication>
#include <QTableWidget>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QString folder = testsupport::screenshotFolder(argc, argv);
    testsupport::TestEnvironment environment;

    PadStore store({{"01001", "Flood warning: river authority clip", 31.5f},
                    {"01002", "Council leader on the bridge closure", 12.4f},
                    {"01003", "Traffic and travel update", 65}});
    if (!store.ok)
        return 1;
    controls::uPad pad;
    pad.setWindowTitle(QStringLiteral("Pad"));
    pad.setDuzoRazAudio(store.store);
    for (const char *entry : {"01001", "01002", "<PAUSE>", "01003"})
        pad.AddEntry(QString::fromLatin1(entry), false);
    pad.setLoopMode(4, true);
    pad.Redraw();
    pad.table()->selectRow(1);
    pad.resize(480, 260);
    pad.show();
    return testsupport::saveWindowPicture(&pad, folder, QStringLiteral("uPad")) ? 0 : 1;
}
