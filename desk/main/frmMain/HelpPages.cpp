#include "HelpPages.h"

#include "dispatch/Desk4_FN.h"

#include "widgets/help/HelpKey.h"
#include "widgets/help/HelpManual.h"

#include <QApplication>
#include <QDesktopServices>

namespace desk {

void InstallHelp()
{
    ql::helpShower() = [](const QUrl &address) {
        if (QApplication::activeModalWidget() || !Desk4_FN::OpenHelpAddress(address.toString()))
            QDesktopServices::openUrl(address);
    };
    if (auto *app = qobject_cast<QApplication *>(QCoreApplication::instance()))
        // In the windows whose keys drive the players F1 is the first
        // player's key: there the Help menu or the help button opens the
        // manual.
        ql::InstallHelpKey(*app, {QStringLiteral("frmBulletinDisplay"), QStringLiteral("frmPlayers"),
                                  QStringLiteral("frmListPlayerList"), QStringLiteral("frmPad"),
                                  QStringLiteral("frmInstantCarts"), QStringLiteral("frmAudioBrowser"),
                                  QStringLiteral("frmMoveCopyCart"), QStringLiteral("frmVelourEdit"),
                                  QStringLiteral("frmImportAudio"), QStringLiteral("frmAudioReport"),
                                  QStringLiteral("frmContact"), QStringLiteral("frmWebBrowser")});
}

} // namespace desk
