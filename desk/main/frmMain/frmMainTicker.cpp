// The story ticker: the latest stories the person has not read yet, newest
// first, as links scrolling past in the toolbar (or in the floating ticker
// while the main window is minimised). A story link opens the story; any
// other address opens in a web-site window.
#include "frmMain.h"

#include "StoryTickerFeed.h"

#include "dispatch/Desk4_FN.h"
#include "dispatch/ItemWindows.h"
#include "forms/Form.h"
#include "forms/Forms.h"
#include "forms/WindowCatalogue.h"
#include "interfaces/IfrmStoryTicker.h"
#include "interfaces/WindowKinds.h"
#include "startup/NewsProgram.h"

#include "trace/Trace.h"

#include "directory/DirectoryUser.h"
#include "directory/UserPreferences.h"
#include "newscore/controls/storylist/uStoryList.h"
#include "newscore/database/DatabaseInfo.h"
#include "newscore/items/cNewsStory.h"
#include "newscore/newsdb/cNewsDB.h"
#include "scroller/uHTMLScroller.h"
#include "services/Clock.h"

#include <QPushButton>

namespace desk {

namespace {

const QString kShowTickerPreference = QStringLiteral("DisplayStoryTicker");

// The floating ticker while it is the one to fill: the loaded one, or a new
// one from the catalogue; null while this build has none.
IfrmStoryTicker *FloatingTickerWindow(QWidget *owner)
{
    for (Form *form : Forms::All())
        if (auto *ticker = dynamic_cast<IfrmStoryTicker *>(form))
            return ticker;
    if (!windowCatalogue().Has(QString::fromLatin1(WindowKinds::frmStoryTicker)))
        return nullptr;
    return dynamic_cast<IfrmStoryTicker *>(
        windowCatalogue().Create(QString::fromLatin1(WindowKinds::frmStoryTicker), owner));
}

} // namespace

void frmMain::connectStoryTicker()
{
    StoryTicker->setScrollamount(1);
    StoryTicker->setScrolldelay(20);
    connect(StoryTicker, &controls::uHTMLScroller::BeforeNavigate, this, &frmMain::StoryTicker_BeforeNavigate);
    connect(cmdTickerCaption, &QPushButton::clicked, this, &frmMain::cmdTickerCaption_Click);
}

void frmMain::cmdTickerCaption_Click()
{
    mbDisplayStoryTicker = !mbDisplayStoryTicker;
    DisplayStoryTicker();
}

void frmMain::DisplayStoryTicker()
{
    if (mclsCurrentUser && !mclsCurrentUser->Preferences().SetValue(kShowTickerPreference, mbDisplayStoryTicker, true))
        qlGeneral::WriteTrace(QStringLiteral("DisplayStoryTicker not stored - ") +
                              mclsCurrentUser->Preferences().LastError());
    if (mbDisplayStoryTicker) {
        StoryTicker->show();
        cmdTickerCaption->setText(QStringLiteral("Latest Stories:"));
        UpdateStoryTicker();
    } else {
        StoryTicker->hide();
        cmdTickerCaption->setText(QStringLiteral("Show Latest"));
    }
}

void frmMain::UpdateStoryTicker()
{
    if (!mbDisplayStoryTicker)
        return;
    QString html;
    const auto &db = newsProgram().NewsDB;
    if (db && db->DatabaseInfo() && mclsCurrentUser) {
        auto &preferences = mclsCurrentUser->Preferences();
        const StoryTickerFeed::Query query = StoryTickerFeed::QueryFor(
            preferences.StoryListSortOrder(), preferences.RecentUnreadItemsDuration(), services::nowUtc(),
            preferences.GetValue(QStringLiteral("StoryTickerCategories"), QString()).toString());
        // A failed reading leaves the ticker empty.
        if (std::optional<database::Query> rows = db->GetStoriesDisplayRS(query.where, query.order, {}, query.values)) {
            for (int read = 0; read < StoryTickerFeed::kMostStories && rows->next(); ++read) {
                const int32_t reference = rows->value(QStringLiteral("Reference")).toInt();
                if (!preferences.StoryIsRead(reference))
                    html += StoryTickerFeed::Entry(reference, rows->value(QStringLiteral("Title")));
            }
        }
    }
    if (FloatingTicker) {
        if (IfrmStoryTicker *floating = FloatingTickerWindow(this)) {
            floating->setStoryTickerHTML(html);
            return;
        }
        // Without a floating ticker in this build the toolbar's keeps the text.
        FloatingTicker = false;
    }
    StoryTicker->setHTML(html);
}

void frmMain::StoryTicker_BeforeNavigate(const QString &URL, bool &Cancel)
{
    qlGeneral::TraceScope trace("frmMain", "StoryTicker_BeforeNavigate");
    const int32_t reference = StoryTickerFeed::StoryReferenceOf(URL);
    if (reference <= 0) {
        Desk4_FN::OpenURL(URL, Cancel);
        return;
    }
    const auto &db = newsProgram().NewsDB;
    std::shared_ptr<newscore::cNewsStory> story;
    try {
        story = db ? db->GetStory(reference) : nullptr;
    } catch (const std::exception &error) {
        trace.exit(QStringLiteral("Error: ") + QString::fromUtf8(error.what()));
        return;
    }
    // A story that has gone opens nothing.
    if (!story)
        return;
    Desk4_FN::OpenStory(story);
    if (auto *list = qobject_cast<newscore::uStoryList *>(StoryList))
        list->UpdateStoriesReadDisplay();
    UpdateStoryTicker();
}

} // namespace desk
