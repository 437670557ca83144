// Saving the editor's bulletin through the one bulletin save; the editor's
// own parts are its copy of a locked bulletin (the header follows it) and
// showing the title and caption of what it saved.
#include "frmBulletinEditor.h"

#include "BulletinSaving.h"

#include "trace/Trace.h"
#include "widgets/windows/MainWindowServices.h"

#include "newscore/controls/bulletin/uBulletin.h"
#include "newscore/items/cNewsBulletin.h"

#include <QLineEdit>

namespace desk {

bool frmBulletinEditor::SaveBulletin(bool SaveCopy)
{
    qlGeneral::TraceScope trace("frmBulletinEditor", "SaveBulletin");
    BulletinSaveSteps steps;
    steps.makeUnlockedCopy = [this] { return MakeUnlockedCopy(); };
    steps.redraw = [this] { ctlBulletin->UpdateDisplay(); };
    steps.copySaved = [this](const QString &title) {
        const bool wasLoading = bLoading;
        bLoading = true;
        txtItemTitle->setText(title);
        bLoading = wasLoading;
        if (ql::MainWindowServices *services = ql::mainWindowServices(); services && m_registered)
            services->UpdateWindowCaption(title, this);
    };
    const bool saved = SaveNewsBulletin(newsDB(), NewsBulletin(), SaveCopy, steps);
    // The open-items bar names the bulletin as it was stored, not as it was
    // loaded (a new one's proposed title).
    if (saved && !SaveCopy)
        if (ql::MainWindowServices *services = ql::mainWindowServices(); services && m_registered) {
            const QString title = NewsBulletin()->Title();
            services->UpdateWindowCaption(title.isEmpty() ? QStringLiteral("(Bulletin)") : title, this);
        }
    return saved;
}

} // namespace desk
