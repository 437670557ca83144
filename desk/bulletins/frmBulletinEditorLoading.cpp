// Putting a bulletin into the editor: the running order, the header, the
// lock and the offer of an unlocked copy, the focus; and turning an item
// back into a placeholder.
#include "frmBulletinEditor.h"

#include "BulletinSaving.h"

#include "dispatch/DispatcherState.h"
#include "startup/NewsProgram.h"

#include "trace/Trace.h"
#include "widgets/controls/uComboImageBox.h"
#include "widgets/windows/MainWindowServices.h"

#include "newscore/controls/bulletin/uBulletin.h"
#include "newscore/items/cNewsAdvert.h"
#include "newscore/items/cNewsAudio.h"
#include "newscore/items/cNewsBulletin.h"
#include "newscore/items/cNewsStory.h"
#include "newscore/newsdb/cNewsDB.h"
#include "newscore/publisher/cNewsWKX.h"
#include "services/Interaction.h"
#include "webbrowser/uWebBrowser.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScopeGuard>
#include <QScrollBar>

namespace desk {

std::shared_ptr<newscore::cNewsBulletin> frmBulletinEditor::NewsBulletin() const
{
    return ctlBulletin->Bulletin();
}

void frmBulletinEditor::setNewsBulletin(const std::shared_ptr<newscore::cNewsBulletin> &bulletin)
{
    qlGeneral::TraceScope trace("frmBulletinEditor", "NewsBulletin");
    std::shared_ptr<newscore::cNewsBulletin> shown = bulletin;
    if (!shown && newsDB())
        shown = newsDB()->GetNewBulletin();
    {
        // Cleared on every way out, an error included.
        bLoading = true;
        const auto loaded = qScopeGuard([this] { bLoading = false; });
        wbBody->NewBlankDocument();
        ctlBulletin->setBulletin(shown);
        shown = ctlBulletin->Bulletin();
        picLocked->setVisible(shown->Locked());
        applySendButtons();
        applyPublishButtons();
        Form_Resize();
        picHeader_Resize();
        picBulletin_Resize();
        txtItemTitle->setText(shown->Title());
        comboCategory->SelectItemNumber(shown->Category());
        toolbarButton(QStringLiteral("save"))->setEnabled(false);
        toolbarButton(QStringLiteral("saveas"))->setEnabled(true);
        UpdateRunningOrderClock();
        if (ql::MainWindowServices *services = ql::mainWindowServices(); services && m_registered)
            services->UpdateWindowCaption(shown->Title().isEmpty() ? QStringLiteral("(Bulletin)") : shown->Title(),
                                          this);
        if (shown->Locked())
            OfferUnlockedCopy();
        ParkFocus();
    }
    ctlBulletin_BulletinEdited(shown->IsEdited());
}

void frmBulletinEditor::applySendButtons()
{
    const auto bulletin = NewsBulletin();
    const bool fixed = bulletin->BulletinType() == newscore::btTemplate;
    toolbarButton(QStringLiteral("sendtolog"))->setVisible(fixed && !bulletin->StationDatabase().isEmpty());
    toolbarButton(QStringLiteral("sendtopad"))->setVisible(fixed && !bulletin->PadList().isEmpty());
}

void frmBulletinEditor::applyPublishButtons()
{
    // Reading live and publishing need a place to publish to, as the settings
    // say now: they may have changed since the window was made.
    newscore::cNewsDB *db = newsDB();
    const bool publishing = db && db->WKX() && !db->WKX()->DestinationLocation().isEmpty();
    for (const char *key : {"displaysep", "displayread", "displaypublish"})
        m_mainButtons.value(QLatin1String(key))->setVisible(publishing);
    if (!publishing && !tbsWKXPreview->isHidden()) {
        tbsStories->show();
        tbsStories->raise();
        tbsWKXPreview->hide();
    }
}

void frmBulletinEditor::OfferUnlockedCopy()
{
    if (services::msgBox(
            QStringLiteral("This Bulletin is Locked so cannot be overwritten - do you open a new copy of it instead?"),
            services::vbYesNo | services::vbQuestion) != services::vbYes)
        return;
    MakeUnlockedCopy();
}

bool frmBulletinEditor::MakeUnlockedCopy()
{
    newscore::cNewsDB *db = newsDB();
    if (!db)
        return false;
    QString title = txtItemTitle->text();
    int16_t category = 0;
    if (!ChooseCopyTitleAndCategory(*db, title, category))
        return false;
    const auto bulletin = NewsBulletin();
    comboCategory->SelectItemNumber(category);
    txtItemTitle->setText(title);
    bulletin->setTitle(txtItemTitle->text());
    bulletin->setCategory(category);
    bulletin->setReference(0);
    bulletin->setLocked(false);
    picLocked->hide();
    picHeader_Resize();
    return true;
}

bool frmBulletinEditor::isFrontWindow() const
{
    // In the main window's client area the front window is the active
    // sub-window of the active main window.
    if (auto *frame = qobject_cast<QMdiSubWindow *>(parentWidget()))
        return frame->isActiveWindow() && frame->mdiArea() && frame->mdiArea()->activeSubWindow() == frame;
    return isActiveWindow();
}

bool frmBulletinEditor::IsUntouchedNewBulletin() const
{
    const auto bulletin = NewsBulletin();
    return bulletin->Reference() == 0 && bulletin->NumberItems() == 0 && !bulletin->IsEdited();
}

void frmBulletinEditor::ParkFocus()
{
    // Only the window in front takes the focus; nothing here may fail a
    // command that ends with it.
    if (!isFrontWindow())
        return;
    // A new bulletin starts with its title: what the person types names it
    // (the proposed title selected, so typing replaces it).
    if (IsUntouchedNewBulletin() && txtItemTitle->isVisible() && txtItemTitle->isEnabled()) {
        txtItemTitle->setFocus(Qt::OtherFocusReason);
        txtItemTitle->selectAll();
        return;
    }
    if (!HScroll1->isVisible() || !HScroll1->isEnabled())
        return;
    HScroll1->setFocus(Qt::OtherFocusReason);
}

void frmBulletinEditor::ResetItemToPlaceholder(int16_t Index)
{
    const auto bulletin = NewsBulletin();
    const auto item = bulletin->NewsItem(Index);
    if (!item)
        return;
    std::shared_ptr<newscore::iNewsItem> placeholder;
    switch (item->ItemType()) {
    case newscore::nitAdvert:
        placeholder = std::make_shared<newscore::cNewsAdvert>();
        break;
    case newscore::nitStory:
        if (newsDB())
            placeholder = newsDB()->GetNewStory();
        break;
    case newscore::nitAudio:
        if (newsDB())
            placeholder = newsDB()->GetNewAudio();
        break;
    default:
        return;
    }
    if (placeholder)
        bulletin->ReplaceItem(Index, placeholder);
}

} // namespace desk
