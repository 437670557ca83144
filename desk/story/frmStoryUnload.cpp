// Closing the story window: a save in progress refuses, unsaved changes are
// asked about; unloading frees the window's slot and lets go of the store,
// the players and the story.
#include "frmStory.h"

#include "dispatch/Desk4_FN.h"
#include "frmMain/frmMain.h"
#include "startup/NewsProgram.h"

#include "trace/Trace.h"
#include "widgets/windows/MainWindowServices.h"

#include "audiostore/DuzoRazAudio.h"
#include "audiostore/Players.h"
#include "newscore/items/cNewsStory.h"
#include "pad/uPad.h"
#include "services/Interaction.h"

#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>

namespace desk {

void frmStory::Form_QueryUnload(bool &Cancel, int)
{
    const QString product = QString::fromLatin1(kProductName);
    if (bSaving) {
        services::msgBox(QStringLiteral("You cannot close this window while the Story is being saved"),
                         services::vbOKOnly | services::vbExclamation, product);
        Cancel = true;
        return;
    }
    if (!mclsStory || !mclsStory->IsEdited())
        return;
    const QString title =
        txtItemTitle->text().trimmed().isEmpty() ? QStringLiteral("<Untitled>") : txtItemTitle->text();
    const int answer = services::msgBox(
        QStringLiteral("Do you want to save the changes you made to the story titled '") + title + QStringLiteral("'?"),
        services::vbYesNoCancel | services::vbExclamation | services::vbDefaultButton1, product);
    if (answer == services::vbYes) {
        if (!SaveDetails())
            Cancel = true;
    } else if (answer == services::vbCancel) {
        if (frmMain *main = MainWindow())
            main->bUnloadCancelled = true;
        Cancel = true;
    }
}

void frmStory::Form_Unload(bool &)
{
    qlGeneral::TraceScope scope("frmStory", "Form_Unload");
    m_bLoading = true;
    imgAttachment->clear();
    ctlPad->Clear(true);
    bool ok = false;
    if (const int slot = Tag.toInt(&ok); ok && slot >= 0)
        Desk4_FN::StoryWindowUnloaded(Tag);
    if (m_noticesFrom) {
        m_noticesFrom->UnregisterCallback(this);
        m_noticesFrom.reset();
    }
    ctlPad->setDuzoRazAudio(nullptr);
    // The cart comes out of the player this window loaded it into, and only
    // that one.
    if (mclsPlayers && miPlayerNumber > 0) {
        const int16_t holding = mclsPlayers->FindPlayerNumber(txtHDRef->text(), 0);
        if (holding == miPlayerNumber)
            if (audiostore::Player *player = mclsPlayers->Item(holding))
                player->Eject();
    }
    setPlayers(nullptr);
    if (m_openItemsBar) {
        m_openItemsBar = false;
        if (ql::MainWindowServices *services = ql::mainWindowServices())
            services->WindowClosed(this);
    }
    if (m_storyEdited)
        disconnect(m_storyEdited);
    mclsStory.reset();
    m_bLoading = false;
}

bool frmStory::deleteOnUnload() const
{
    return !qobject_cast<QMdiSubWindow *>(parentWidget());
}

} // namespace desk
