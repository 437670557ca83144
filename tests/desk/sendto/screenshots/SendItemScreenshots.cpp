// Shows the send window on a real X server (Xvfb), prepared for a real cart
// of an audio store made from a tone, and saves a picture of it as
// <folder>/frmSendItem.png, for a person to look at.
//   xvfb-run -a desk_sendto_screenshots <folder>

#include "SendToTestHost.h"
#include "TestEnvironment.h"
#include "WindowPicture.h"

#include "sendto/frmSendItem.h"

#include "newscore/items/cSendTo.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QString folder = testsupport::screenshotFolder(argc, argv);
    testsupport::TestEnvironment environment;

    QTemporaryDir storeFolder;
    auto host = std::make_shared<SendToTestHost>();
    host->store = std::make_shared<audiostore::DuzoRazAudio>();
    const QString error = openToneStore(*host->store, storeFolder.path(), 83.4);
    if (!error.isEmpty()) {
        std::fprintf(stderr, "no store: %s\n", qPrintable(error));
        return 1;
    }
    ql::installMainWindowServices(host);

    auto sendTo = std::make_shared<newscore::cSendTo>();
    sendTo->setDescription(QStringLiteral("Network News Exchange"));
    sendTo->setFilepath(QStringLiteral("/srv/exchange/outgoing"));
    int failures = 0;
    {
        desk::frmSendItem window;
        window.setAttribute(Qt::WA_DeleteOnClose, false);
        window.SendHDItem(host->store->GetHDItem(QStringLiteral("42")), sendTo);
        window.show();
        if (!testsupport::saveWindowPicture(&window, folder, QStringLiteral("frmSendItem")))
            ++failures;
    }
    ql::installMainWindowServices(nullptr);
    host->store->Close();
    return failures == 0 ? 0 : 1;
}
