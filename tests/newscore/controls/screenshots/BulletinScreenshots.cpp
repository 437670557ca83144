// Shows the bulletin control on a real X server (Xvfb) in editor mode with a
// template of six items (stories with carts, an audio item, an advert break,
// an empty position), its toolbar, title bar, check boxes and length, and
// saves it as <folder>/uBulletin.png, for a person to look at.
//   xvfb-run -a newscore_bulletin_screenshots <folder>

#include "TestEnvironment.h"
#include "ScreenshotNewsDatabase.h"
#include "WindowPicture.h"

#include "newscore/controls/bulletin/uBulletin.h"
#include "newscore/database/DatabaseInfo.h"
#include "newscore/database/NewsDatabaseStructure.h"
#include "newscore/items/cNewsAdvert.h"
#include "newscore/items/cNewsAudio.h"
#include "newscore/items/cNewsBulletin.h"
#include "newscore/items/cNewsStory.h"
#include "newscore/newsdb/cNewsDB.h"

#include "audiostore/HDItem.h"
#include "audiostore/HDItemList.h"
#include "database/Connection.h"
#include "database/DatabaseAddress.h"
#include "services/Clock.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// Builds a template bulletin in a temporary news database, shows it in a bulletin control in
// editor mode and saves the window as a picture. This helper makes and saves one story and then
// hangs its carts on it; main adds the stories, an audio item and an advert break, saves the
// bulletin, and only then appends the empty sixth place. The clock and the locale are fixed first,
// so the picture does not depend on the machine's own time or language. The exit code is 0 only
// when the picture was saved.
std::shared_ptr<newscore::cNewsStory> story(newscore::cNewsDB &newsDB, const QString &title,
                                            const QList<QPair<QString, float>> &carts)
{
    auto item = newsDB.GetNewStory();
    item->setTitle(title);
    item->setBody(QStringLiteral("<p>Text</p>"));
    item->setCategory(100);
    newsDB.SaveStory(item);
    // The carts are added after SaveStory, so that save does not include them.
    for (const auto &[cart, seconds] : carts) {
        auto hd = std::make_shared<audiostore::HDItem>();
        hd->setReference(cart);
        hd->setLength(seconds);
        item->HDItems()->Add(hd);
    }
    return item;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    testsupport::TestEnvironment environment;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    const QString folder = testsupport::screenshotFolder(argc, argv);
    // The zone is 3600 seconds ahead of UTC, so local time reads 08:40.
    services::installClock(std::make_shared<services::FakeClock>(
        QDateTime(QDate(2024, 5, 1), QTime(7, 40), QTimeZone::utc()), QTimeZone(3600)));

    // Declared before the database object, so the folder is removed only after that object is
    // destroyed.
    QTemporaryDir place;
    newscore::cNewsDB newsDB;
    const auto connection = testsupport::openScreenshotNewsDatabase(place.path(), newsDB);
    if (!connection)
        return 1;
    newsDB.UpdateCategoryTree();

    auto bulletin = newsDB.GetNewBulletin();
    bulletin->setTitle(QStringLiteral("Breakfast bulletin 08:00"));
    bulletin->setBulletinType(newscore::btTemplate);
    bulletin->AppendItem(story(newsDB, QStringLiteral("Fire crews called to blaze at the docks"), {{"4021", 38}}));
    bulletin->AppendItem(
        story(newsDB, QStringLiteral("Council approves new cycle lanes"), {{"5120", 21}, {"5121", 17}, {"5122", 25}}));
    auto clip = newsDB.GetNewAudio();
    clip->setTitle(QStringLiteral("Minister on the energy bill"));
    clip->setHDReference(QStringLiteral("7001"));
    clip->setAudioDuration(42);
    newsDB.SaveAudio(clip, false);
    clip->setLocked(true);
    bulletin->AppendItem(clip);
    auto adverts = std::make_shared<newscore::cNewsAdvert>();
    // This comes to 29160, the number of seconds from midnight to 08:06.
    adverts->setReferenceTime(8 * 3600 + 6 * 60);
    adverts->setAudioDuration(30);
    bulletin->AppendItem(adverts);
    bulletin->AppendItem(story(newsDB, QStringLiteral("Weather: heavy rain expected overnight"), {}));
    // Items count from 1, so this locks the first story, before the bulletin is saved.
    bulletin->NewsItem(1)->setLocked(true);
    newsDB.SaveBulletin(bulletin);
    // A place still to be filled, not saved yet: the save buttons are lit.
    bulletin->AppendItem(newsDB.GetNewStory());
    // Five items are in already, so the new story is the sixth; setting it to null empties the
    // place but keeps the position.
    bulletin->setNewsItem(6, nullptr);

    newscore::uBulletin control;
    control.setWindowTitle(QStringLiteral("Bulletin"));
    control.setEditorMode(true);
    control.setShowHeader(true);
    control.setShowButtons(true);
    control.resize(560, 300);
    control.setNewsDatabase(&newsDB);
    control.setBulletin(bulletin);
    control.show();
    // Item 2 is the story with three carts, whose lengths add up to 21 + 17 + 25 = 63 seconds.
    control.SelectItem(2);
    return testsupport::saveWindowPicture(&control, folder, QStringLiteral("uBulletin")) ? 0 : 1;
}
