// Shows, on a real X server, the bulletin manager beside the main window
// with four panes, each holding a stored bulletin of stories, audio and
// advert breaks, and saves it as <folder>/frmBulletinManager.png for a person
// to look at.
//   xvfb-run -a desk_bulletins_manager_screenshots <folder>
#include "../main/KelvaneRun.h"
#include "BulletinEditorRun.h"
#include "WindowPicture.h"

#include "bulletins/frmBulletinManager.h"
#include "run/ProgramObjects.h"

#include "directory/DirectoryUser.h"
#include "newscore/controls/bulletin/uBulletin.h"

#include <QAction>
#include <QApplication>
#include <QTest>
#include <algorithm>

namespace {

// A story whose body reads for about that many seconds.
std::shared_ptr<newscore::cNewsStory> story(newscore::cNewsDB &db, const QString &title, float seconds)
{
    auto item = db.GetNewStory();
    item->setTitle(title);
    item->setAuthor(kelvanetest::kAdmin);
    // Repeats the title once for every three seconds asked: 42 seconds give 14 repeats, and 31
    // give 10 because the fraction is dropped. The lower limit of 1 keeps the body from being
    // empty below three seconds.
    item->setBody(QStringLiteral("<p>") + (title + QStringLiteral(". ")).repeated(std::max(1, int(seconds / 3))) +
                  QStringLiteral("</p>"));
    db.SaveStory(item);
    return item;
}

// Makes an audio item of the given length and stores it, so that it can go into a bulletin just
// like the result of story.
std::shared_ptr<newscore::cNewsAudio> clip(newscore::cNewsDB &db, const QString &title, float seconds)
{
    auto item = bulletintest::audio(title, seconds);
    db.SaveAudio(item, false);
    return item;
}

} // namespace

// Stores the bulletins, writes their references into the logged-on user's preferences and only
// then opens the manager, which finds through them what to show in each pane. It returns 1 if the
// desk does not start, a bulletin or the picture cannot be saved, or the manager does not open.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QString folder = testsupport::screenshotFolder(argc, argv);
    testsupport::TestEnvironment environment;
    kelvanetest::KelvaneRun run;
    bulletintest::BulletinWindows windows;
    if (!run.startedShown(1280, 960))
        return 1;
    desk::frmMain &main = *run.window;
    // Matches the four bulletins below and is set before the manager opens.
    desk::newsProgram().ProgramSettings->BulletinManagerNumberBulletins = 4;
    QTest::qWait(200);

    auto &db = *desk::newsProgram().NewsDB;
    using Items = QList<std::shared_ptr<newscore::iNewsItem>>;
    // Filling this list already writes to the database, since story and clip save what they make.
    // The advert breaks are only created here.
    const QList<QPair<QString, Items>> bulletins = {
        {QStringLiteral("Seven o'clock news"),
         {story(db, QStringLiteral("Harbour fire: crews at the grain store"), 42),
          clip(db, QStringLiteral("Fire chief: 'the roof went up in minutes'"), 24),
          story(db, QStringLiteral("Night buses kept for another year"), 31), bulletintest::advert(60, 7 * 3600 + 180),
          story(db, QStringLiteral("Weather: dry start, rain by evening"), 18)}},
        {QStringLiteral("Eight o'clock news"),
         {story(db, QStringLiteral("Harbour road closed until noon"), 27),
          story(db, QStringLiteral("School meals price rise delayed"), 35),
          clip(db, QStringLiteral("Head teacher on the delay"), 19), bulletintest::advert(90, 8 * 3600 + 240)}},
        {QStringLiteral("Travel and weather, 08:15"),
         {story(db, QStringLiteral("Ring road: queues at the quay junction"), 22),
          story(db, QStringLiteral("Ferries running to time"), 12),
          story(db, QStringLiteral("Weather: highs of 14 degrees"), 15)}},
        {QStringLiteral("Nine o'clock headlines"),
         {story(db, QStringLiteral("Grain store to be pulled down"), 29),
          clip(db, QStringLiteral("Council leader on the petition"), 26), bulletintest::advert(45, 9 * 3600 + 120),
          story(db, QStringLiteral("United sign a new goalkeeper"), 24)}},
    };
    const auto user = desk::loggedOnUser();
    // Panes count from 1, so the loop writes the preferences for panes 1 to 4.
    int16_t pane = 1;
    for (const auto &[title, items] : bulletins) {
        auto bulletin = bulletintest::bulletinOf(title, items);
        bulletin->setCategory(1);
        if (!db.SaveBulletin(bulletin))
            return 1;
        // The reference is kept as text, and is read only after the save above has succeeded.
        user->Preferences().SetPreference(desk::frmBulletinManager::ReferencePreference(pane++),
                                          QString::number(bulletin->Reference()));
    }

    // Opens the manager through its menu action, so the window has to be looked up afterwards.
    main.mnu(QStringLiteral("mnuBulletinManager"))->trigger();
    // The cast gives null if no such window is open, which ends the program with 1.
    auto *manager =
        dynamic_cast<desk::frmBulletinManager *>(desk::Forms::Find(desk::WindowKinds::frmBulletinManager));
    if (!manager)
        return 1;
    manager->move(40, 60);
    QTest::qWait(300);
    // Pane 2 holds the eight o'clock news, whose second item is the story on school meals.
    manager->ctlBulletin(2)->SelectItem(2);
    QTest::qWait(300);
    const bool saved = testsupport::saveWindowPicture(manager, folder, QStringLiteral("frmBulletinManager"));
    manager->Unload(desk::vbFormCode);
    return saved ? 0 : 1;
}
