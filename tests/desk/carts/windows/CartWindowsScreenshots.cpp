// Shows the cart browser window (the list with the chosen cart's details)
// and the pad window holding three carts and a pause, over a real audio
// store, on a real X server, and saves them as <folder>/frmAudioBrowser.png
// and <folder>/frmPad.png for a person to look at.
//   xvfb-run -a desk_cart_windows_screenshots <folder>
#include "CartWindowsRun.h"

#include "TestEnvironment.h"
#include "WindowPicture.h"

#include "audiobrowser/uAudioBrowser.h"
#include "pad/uPad.h"

#include <QApplication>
#include <QTableWidget>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QString folder = testsupport::screenshotFolder(argc, argv);
    testsupport::TestEnvironment environment;
    bool saved = false;
    {
        cartwindowstest::CartWindowsRun run;
        if (!run.ok)
            return 1;
        auto item = run.store->GetHDItem("9002");
        item->setPerformer("Cllr Maria Okafor");
        item->setCategoryName("News actuality");
        item->setContentTypeName("Speech");
        item->setExtro(3.5f);
        item->setNotes("Ends: ...before the work starts in March.");
        run.store->SaveHDItem("9002", *item, audiostore::kSaveEverything);

        desk::frmAudioBrowser &browser = run.browser();
        browser.setDisplayMode(1);
        browser.Show();
        browser.setHDReference("9002");
        saved = testsupport::saveWindowPicture(&browser, folder, QStringLiteral("frmAudioBrowser"));
        browser.hide();

        controls::uPad *pad = desk::ShowPadWindow();
        if (!pad)
            return 1;
        for (const char *entry : {"9001", "9002", "<PAUSE>", "9003"})
            pad->AddEntry(QString::fromLatin1(entry), false);
        pad->setHookMode(2, true);
        pad->Redraw();
        pad->table()->selectRow(0);
        run.pad()->resize(run.pad()->maximumWidth(), 360);
        saved = testsupport::saveWindowPicture(run.pad(), folder, QStringLiteral("frmPad")) && saved;
    }
    return saved ? 0 : 1;
}
