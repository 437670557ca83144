// Shows a story list beside a bulletin control on a real X server (Xvfb).
// The bulletin is assembled by drops from the story list (two stories, an
// audio item) and a cart from the audio store, and a story is held over row 3
// as during a drag, so that row shows the drop highlight. Saved as
// <folder>/uBulletin-drop.png, for a person to look at.
//   xvfb-run -a newscore_bulletin_drop_screenshots <folder>

#include "TestEnvironment.h"
#include "ScreenshotNewsDatabase.h"
#include "WindowPicture.h"

#include "newscore/controls/DragText.h"
#include "newscore/controls/bulletin/uBulletin.h"
#include "newscore/controls/storylist/StoryListModel.h"
#include "newscore/controls/storylist/uStoryList.h"
#include "newscore/database/DatabaseInfo.h"
#include "newscore/database/NewsDatabaseStructure.h"
#include "newscore/items/cNewsAudio.h"
#include "newscore/items/cNewsBulletin.h"
#include "newscore/items/cNewsStory.h"
#include "newscore/newsdb/cNewsDB.h"

#include "audiostore/DuzoRazAudio.h"
#include "audiostore/HDItem.h"
#include "audiostore/StoreFlags.h"
#include "database/Connection.h"
#include "database/DatabaseAddress.h"
#include "services/Clock.h"
#include "services/Interaction.h"

#include <QApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QMimeData>
#include <QTableView>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <cstdio>

namespace {

int g_failures = 0;

void check(bool ok, const char *what)
{
    if (!ok) {
        std::fprintf(stderr, "failed: %s\n", what);
        ++g_failures;
    }
}

// Drags the story list's row holding `reference` and drops it below the
// bulletin's rows.
void dragRow(newscore::uStoryList &list, newscore::uBulletin &bulletin, int32_t reference)
{
    for (int row = 0; row < list.NumberItems(); ++row) {
        list.grdItems->setCurrentIndex(list.model()->index(row, 0));
        if (list.SelectedReference() == reference)
            break;
    }
    QMimeData data;
    check(list.grdItems_OLEStartDrag(data) != newscore::deNone, "drag start");
    const QPoint below(10, bulletin.lvwItems->viewport()->height() - 3);
    bulletin.lvwItems_OLEDragOver(&data, Qt::NoModifier, below, 2);
    check(bulletin.lvwItems_OLEDragDrop(&data, Qt::NoModifier, below) == newscore::deCopy, "drop");
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    testsupport::TestEnvironment environment;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    const QString folder = testsupport::screenshotFolder(argc, argv);
    auto clock = std::make_shared<services::FakeClock>(QDateTime(QDate(2024, 5, 1), QTime(6, 40), QTimeZone::utc()),
                                                       QTimeZone(3600));
    services::installClock(clock);

    QTemporaryDir place;
    newscore::cNewsDB newsDB;
    const auto connection = testsupport::openScreenshotNewsDatabase(place.path(), newsDB);
    if (!connection)
        return 1;
    newsDB.UpdateCategoryTree();

    // The audio store with the weather jingle's cart, which the news database
    // does not know yet.
    auto store = std::make_shared<audiostore::DuzoRazAudio>();
    check(store->Open(place.filePath(QStringLiteral("store"))), "store");
    if (auto cart = store->GetHDItem(QStringLiteral("7002"))) {
        cart->setTitle(QStringLiteral("Weather jingle"));
        cart->setExtro(6);
        check(store->SaveHDItem(QStringLiteral("7002"), *cart, audiostore::kSaveEverything) == audiostore::srOK,
              "cart");
    }
    check(newsDB.setPlayoutSysAudio(store) == 0, "store bound");

    const QDateTime now = clock->nowUtc();
    QList<int32_t> stories;
    const char *titles[] = {"Fire crews called to blaze at the docks", "Council approves new cycle lanes",
                            "Hospital waiting times fall for third month", "Bus strike talks to resume on Monday",
                            "Road closures for marathon weekend"};
    int minutes = 10;
    for (const char *title : titles) {
        clock->setNowUtc(now.addSecs(-60LL * minutes));
        minutes += 25;
        auto story = newsDB.GetNewStory();
        story->setTitle(QString::fromUtf8(title));
        story->setBody(QStringLiteral("<p>Text</p>"));
        story->setCategory(100);
        check(newsDB.SaveStory(story), "story");
        stories << story->Reference();
    }
    clock->setNowUtc(now);
    auto clip = newsDB.GetNewAudio();
    clip->setTitle(QStringLiteral("Minister on the energy bill"));
    clip->setHDReference(QStringLiteral("7001"));
    clip->setAudioDuration(42);
    clip->setCategory(100);
    check(newsDB.SaveAudio(clip, false), "audio item");

    QWidget window;
    window.setWindowTitle(QStringLiteral("Bulletin drop"));
    auto *layout = new QHBoxLayout(&window);
    layout->setContentsMargins(4, 4, 4, 4);
    auto *list = new newscore::uStoryList(&window);
    list->InitProperties();
    auto *bulletin = new newscore::uBulletin(&window);
    bulletin->InitProperties();
    bulletin->setShowButtons(true);
    layout->addWidget(list, 3);
    layout->addWidget(bulletin, 2);
    window.resize(1100, 420);
    window.show();
    list->setNewsDatabase(&newsDB);
    bulletin->setNewsDatabase(&newsDB);

    // Two stories and an audio item from the list, then the cart, added to
    // the news database on the spot.
    check(list->SetCategory(newscore::nitStory, 100, true), "stories shown");
    dragRow(*list, *bulletin, stories[0]);
    dragRow(*list, *bulletin, stories[1]);
    check(list->SetCategory(newscore::nitAudio, 100, true), "audio shown");
    dragRow(*list, *bulletin, clip->Reference());
    testsupport::freshAnswerer().answer(services::vbYes);
    QMimeData cart;
    newscore::setDragText(cart, newscore::CartDragText{QStringLiteral("7002"), 0}.text());
    const QPoint below(10, bulletin->lvwItems->viewport()->height() - 3);
    bulletin->lvwItems_OLEDragOver(&cart, Qt::NoModifier, below, 2);
    check(bulletin->lvwItems_OLEDragDrop(&cart, Qt::NoModifier, below) == newscore::deCopy, "cart drop");
    check(bulletin->Bulletin()->NumberItems() == 4, "four items");
    bulletin->Bulletin()->setTitle(QStringLiteral("Breakfast bulletin 08:00"));
    bulletin->UpdateDisplay();

    // A third story held over row 3, as during a drag.
    check(list->SetCategory(newscore::nitStory, 100, true), "stories again");
    list->grdItems->setCurrentIndex(list->model()->index(2, 0));
    QMimeData held;
    list->grdItems_OLEStartDrag(held);
    const QPoint row3 = bulletin->lvwItems->visualItemRect(bulletin->lvwItems->topLevelItem(2)).center();
    check(bulletin->lvwItems_OLEDragOver(&held, Qt::NoModifier, row3, 2) == newscore::deCopy, "held over row 3");
    check(bulletin->DropHighlight() == 3, "row 3 highlighted");

    if (!testsupport::saveWindowPicture(&window, folder, QStringLiteral("uBulletin-drop")))
        ++g_failures;
    list->setNewsDatabase(nullptr);
    newsDB.setPlayoutSysAudio(nullptr);
    store->Close();
    return g_failures == 0 ? 0 : 1;
}
