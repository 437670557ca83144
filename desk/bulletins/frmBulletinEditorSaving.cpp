// Saving the editor's bulletin. As far as saving goes a stored bulletin is
// known by its title within its category: a renamed bulletin is stored as a
// new one beside the old, and a title another bulletin of the category has
// writes over that bulletin only after the person says so.
#include "frmBulletinEditor.h"

#include "dispatch/DispatcherState.h"

#include "trace/Trace.h"
#include "widgets/windows/GoodInputBox.h"
#include "widgets/windows/MainWindowServices.h"

#include "directory/DirectoryUser.h"
#include "newscore/controls/bulletin/uBulletin.h"
#include "newscore/items/cNewsBulletin.h"
#include "newscore/newsdb/cNewsDB.h"
#include "services/Interaction.h"

#include <QLineEdit>

namespace desk {

namespace {

constexpr int kTitleLength = 250;

// True when the person lets the other bulletin of that title go.
bool overwriteAllowed(const QString &title)
{
    return services::msgBox(QStringLiteral("There is already a bulletin with the Title '") + title +
                                QStringLiteral("'\n\nDo you want to Overwrite it?"),
                            services::vbYesNo | services::vbQuestion) == services::vbYes;
}

} // namespace

bool frmBulletinEditor::SaveBulletin(bool SaveCopy)
{
    qlGeneral::TraceScope trace("frmBulletinEditor", "SaveBulletin");
    newscore::cNewsDB *db = newsDB();
    if (!db) {
        trace.exit(QStringLiteral("No News Database"));
        return false;
    }
    // Without a logged-on user there is no right to check.
    if (const auto user = Desk4_FN::currentUser(); user && !user->Rights().EditStories()) {
        services::msgBox(
            QStringLiteral("You have not been given the correct security permissions to edit/save Stories"),
            services::vbExclamation);
        trace.exit(QStringLiteral("No rights"));
        return false;
    }
    const auto bulletin = NewsBulletin();
    if (!SaveCopy && bulletin->Locked()) {
        if (services::msgBox(QStringLiteral("This Bulletin is Locked so cannot be overwritten - do you want to save a "
                                            "copy of it instead?"),
                             services::vbYesNo | services::vbQuestion) != services::vbYes)
            return false;
        if (!MakeUnlockedCopy())
            return false;
    }
    const QString title = bulletin->Title();
    int32_t target = 0;

    if (SaveCopy) {
        QString name;
        const QString proposed = (QStringLiteral("Copy of ") + title).left(kTitleLength);
        if (ql::GoodInputBox(QStringLiteral("What do you want to call this copy of the current Bulletin?"),
                             QStringLiteral("Save As"), proposed, kTitleLength, name, ql::mainForm()))
            return false;
        if (name.isEmpty()) {
            services::msgBox(QStringLiteral("You must enter a title for this Bulletin"), services::vbExclamation);
            return false;
        }
        int32_t found = 0;
        if (db->BulletinTitleExistsInCategory(name, bulletin->Category(), found)) {
            if (!overwriteAllowed(name))
                return false;
            target = found;
        }
        bulletin->setTitle(name);
        ctlBulletin->UpdateDisplay();
        bulletin->setReference(target);
        const bool saved = db->SaveBulletin(bulletin);
        if (saved) {
            // The window edits the copy from now on, and says so.
            const bool wasLoading = bLoading;
            bLoading = true;
            txtItemTitle->setText(name);
            bLoading = wasLoading;
            if (ql::MainWindowServices *services = ql::mainWindowServices(); services && m_registered)
                services->UpdateWindowCaption(name, this);
            services::msgBox(QStringLiteral("A copy of this bulletin has been saved as\n\n'") + name +
                                 QLatin1Char('\''),
                             services::vbInformation);
        }
        return saved;
    }

    int32_t found = 0;
    if (db->BulletinTitleExistsInCategory(title, bulletin->Category(), found)) {
        if (found != bulletin->Reference() && !overwriteAllowed(title))
            return false;
        target = found;
    }
    bulletin->setReference(target);
    return db->SaveBulletin(bulletin);
}

} // namespace desk
