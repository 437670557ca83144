// The bulletin editor's running-order items: the preview of the selected
// item and the buttons that follow it, opening an item for editing, story
// amendments (a body replaced inside this bulletin only) and the placeholder
// toolbar that builds fixed bulletins from empty items.
#include "frmBulletinEditor.h"

#include "frmHTMLEdit.h"
#include "RunningOrderItemEditing.h"


#include "directory/Directory.h"
#include "directory/DirectoryUser.h"
#include "directory/uWebSitesList.h"
#include "frmMain/frmMain.h"
#include "hoverbutton/uHoverButton.h"
#include "newscore/controls/bulletin/uBulletin.h"
#include "newscore/items/cNewsAdvert.h"
#include "newscore/items/cNewsAudio.h"
#include "newscore/items/cNewsBulletin.h"
#include "newscore/items/cNewsStory.h"
#include "newscore/newsdb/cNewsDB.h"
#include "newscore/settings/cNewsDBSettings.h"
#include "newscore/storage/StoryTextFilter.h"
#include "services/Interaction.h"
#include "trace/Trace.h"
#include "webbrowser/uWebBrowser.h"
#include "website/ctlWebsite.h"
#include "widgets/windows/MainWindowServices.h"

#include <QAction>
#include <QToolBar>

namespace desk {

namespace {
constexpr float kAdvertSpacingSeconds = 60.0f;

std::shared_ptr<newscore::cNewsStory> asStory(const std::shared_ptr<newscore::iNewsItem> &item)
{
    if (!item || item->ItemType() != newscore::nitStory)
        return nullptr;
    return std::dynamic_pointer_cast<newscore::cNewsStory>(item);
}
} // namespace

void frmBulletinEditor::hookItemHandlers()
{
    connect(ctlBulletin, &newscore::uBulletin::ItemDoubleClicked, this,
            &frmBulletinEditor::ctlBulletin_ItemDoubleClicked);
    connect(ctlBulletin, &newscore::uBulletin::EditItem, this, &frmBulletinEditor::ctlBulletin_EditItem);
    connect(hovAmendment, &QAbstractButton::clicked, this, &frmBulletinEditor::hovAmendment_Click);
    connect(hovRemoveAmend, &QAbstractButton::clicked, this, &frmBulletinEditor::hovRemoveAmend_Click);
    connect(toolFixed, &QToolBar::actionTriggered, this, [this](QAction *action) {
        toolFixed_ButtonClick(m_fixedButtons.key(action));
    });
    connect(ctlWebsite1, &controls::ctlWebsite::AddWebsiteRequested, this, &frmBulletinEditor::ctlWebsite1_AddWebsite);
    // The preview's page is offered for the web sites only to those who may
    // add one.
    ql::MainWindowServices *services = ql::mainWindowServices();
    const std::shared_ptr<directory::Directory> dir = services ? services->Directory() : nullptr;
    ctlWebsite1->setAllowAddWebsite(dir && dir->CurrentUser() && dir->CurrentUser()->Rights().CreateWebSites());
}

void frmBulletinEditor::ctlWebsite1_AddWebsite(const QString &address, const QString &title)
{
    ql::MainWindowServices *services = ql::mainWindowServices();
    const std::shared_ptr<directory::Directory> dir = services ? services->Directory() : nullptr;
    if (!dir)
        return;
    directory::Website site(address, title);
    // Into the category the web-site list of the main window has selected.
    if (frmMain *main = MainWindow(); main && main->ctlWebSitesList)
        site.setCategory(main->ctlWebSitesList->SelectedCategory());
    dir->SaveWebsite(site);
}

void frmBulletinEditor::showPreview(const QString &html)
{
    if (newscore::cNewsDB *db = newsDB(); db && db->Settings())
        db->Settings()->SetupHTMLDoc(wbBody->Document());
    if (html.isEmpty())
        wbBody->NewBlankDocument();
    else
        wbBody->setDocumentHTML(html);
    wbBody->ScrollToStart();
}

void frmBulletinEditor::ctlBulletin_ItemSelected(int16_t Index)
{
    const auto item = NewsBulletin()->NewsItem(Index);
    QAction *reset = fixedButton(QStringLiteral("reset"));
    QAction *remove = fixedButton(QStringLiteral("remove"));
    if (!item) {
        // The preview and the removal button stay as they were.
        reset->setEnabled(false);
        remove->setEnabled(false);
        hovAmendment->setEnabled(false);
    } else {
        reset->setEnabled(!item->Locked());
        remove->setEnabled(true);
        const auto story = asStory(item);
        hovAmendment->setEnabled(story && story->Reference() != 0);
        hovRemoveAmend->setEnabled(false);
        if (story) {
            if (story->BulletinAmends().isEmpty()) {
                showPreview(story->Body());
            } else {
                showPreview(story->BulletinAmends());
                hovRemoveAmend->setEnabled(true);
            }
        } else {
            wbBody->NewBlankDocument();
        }
    }
    // The selected item's wedge is highlighted.
    UpdateRunningOrderClock();
}

void frmBulletinEditor::ctlBulletin_ItemDoubleClicked(int16_t Index)
{
    auto item = NewsBulletin()->NewsItem(Index);
    ctlBulletin_EditItem(item);
}

void frmBulletinEditor::ctlBulletin_EditItem(std::shared_ptr<newscore::iNewsItem> &Item)
{
    EditRunningOrderItem(*ctlBulletin, Item);
}

void frmBulletinEditor::hovAmendment_Click()
{
    const auto story = asStory(ctlBulletin->SelectedItem());
    if (!story)
        return;
    QString edited = wbBody->DocumentHTML();
    if (!frmHTMLEdit::EditHTML(edited))
        return;
    // Two editors write one document in different HTML: the texts are
    // compared, and the amendment kept, in the stored form of a story body,
    // so an unchanged text makes no amendment and the amendment holds the
    // same simple tags a body does.
    const QString amended = newscore::StoryTextFilter::StoredText(edited);
    if (amended == newscore::StoryTextFilter::StoredText(wbBody->DocumentHTML()))
        return;
    showPreview(amended);
    story->setBulletinAmends(amended);
    NewsBulletin()->setEdited(true);
    hovRemoveAmend->setEnabled(true);
}

void frmBulletinEditor::hovRemoveAmend_Click()
{
    const auto story = asStory(ctlBulletin->SelectedItem());
    if (!story)
        return;
    story->setBulletinAmends(QString());
    showPreview(story->Body());
    NewsBulletin()->setEdited(true);
    hovRemoveAmend->setEnabled(false);
}

float frmBulletinEditor::NextAdvertReferenceTime() const
{
    // Each break at or after the time found so far moves it to a minute
    // after that break; breaks without a time never count.
    const auto bulletin = NewsBulletin();
    float next = 0;
    for (int16_t index = 1; index <= bulletin->NumberItems(); ++index) {
        const auto advert = std::dynamic_pointer_cast<newscore::cNewsAdvert>(bulletin->NewsItem(index));
        if (advert && advert->ReferenceTime() >= next)
            next = advert->ReferenceTime() + kAdvertSpacingSeconds;
    }
    return next;
}

void frmBulletinEditor::toolFixed_ButtonClick(const QString &key)
{
    qlGeneral::TraceScope trace("frmBulletinEditor", "toolFixed_ButtonClick");
    const auto bulletin = NewsBulletin();
    newscore::cNewsDB *db = newsDB();
    std::shared_ptr<newscore::iNewsItem> added;
    if (key == QLatin1String("addstory")) {
        if (db)
            added = db->GetNewStory();
    } else if (key == QLatin1String("addaudio")) {
        if (db)
            added = db->GetNewAudio();
    } else if (key == QLatin1String("addadvert")) {
        auto advert = std::make_shared<newscore::cNewsAdvert>();
        advert->setReferenceTime(NextAdvertReferenceTime());
        added = advert;
    } else if (key == QLatin1String("remove")) {
        // Locked items are removed like any other.
        bulletin->RemoveItem(int16_t(ctlBulletin->SelectedIndex()));
        ctlBulletin->UpdateDisplay();
    } else if (key == QLatin1String("reset")) {
        const auto index = int16_t(ctlBulletin->SelectedIndex());
        const auto item = bulletin->NewsItem(index);
        if (!item || item->Locked())
            return;
        ResetItemToPlaceholder(index);
        ctlBulletin->RefreshDisplay();
    } else if (key == QLatin1String("resetall")) {
        if (services::msgBox(QStringLiteral("Are you sure you want to reset ALL items to be Place holders?"),
                             services::vbQuestion | services::vbYesNo | services::vbDefaultButton2) != services::vbYes)
            return;
        for (int16_t index = 1; index <= bulletin->NumberItems(); ++index)
            if (const auto item = bulletin->NewsItem(index); item && !item->Locked())
                ResetItemToPlaceholder(index);
        // Every row is drawn again, not the first one only.
        ctlBulletin->RefreshDisplay();
    }
    if (!added)
        return;
    if (const int16_t position = bulletin->AppendItem(added); position != 0) {
        ctlBulletin->UpdateDisplay();
        ctlBulletin->SelectItem(position);
    }
}

} // namespace desk
