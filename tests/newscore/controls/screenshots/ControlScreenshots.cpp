// Shows the story list filled from a small SQLite news database on a real X
// server (Xvfb) and saves it as <folder>/uStoryList-grid.png and, the whole
// control with its category tree, <folder>/uStoryList.png, and the control
// with its preview pane under the grid, <folder>/uStoryList-preview.png, for
// a person to look at.
//   xvfb-run -a newscore_control_screenshots <folder>

#include "TestEnvironment.h"
#include "SystemDirectory.h"
#include "ScreenshotNewsDatabase.h"
#include "WindowPicture.h"

#include "newscore/categories/DefaultCategories.h"
#include "newscore/controls/storylist/StoryListModel.h"
#include "newscore/controls/storylist/uStoryList.h"
#include "newscore/database/DatabaseInfo.h"
#include "newscore/database/NewsDatabaseStructure.h"
#include "newscore/items/cNewsAudio.h"
#include "newscore/items/cNewsStory.h"
#include "newscore/newsdb/cNewsDB.h"
#include "newscore/settings/cNewsDBSettings.h"

#include "database/Connection.h"
#include "database/DatabaseAddress.h"
#include "directory/Directory.h"
#include "directory/DirectoryUser.h"
#include "services/Clock.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>

namespace {

// Fills a temporary news database with sample stories and saves four pictures of the story list:
// the grid, double-height rows, the control on the local stories, and the preview pane. Categories
// are set up before the stories that use them, and the read marks are made before the user is
// handed to the database. The clock is moved back for each story and returned to the present
// before a list is shown. Most failures are only counted here, so the later pictures are still
// taken, and a count above zero gives exit code 1; a missing database or directory user ends the
// run at once.
int g_failures = 0;

// A picture that cannot be saved counts as a failure but does not stop the run.
void save(QWidget *window, const QString &folder, const QString &name)
{
    if (!testsupport::saveWindowPicture(window, folder, name))
        ++g_failures;
}

// One sample story. The age is a fraction of hours, so stories can be minutes old; locked becomes
// flag 1 on the story, and read becomes a mark in the user's preferences, not in the story.
struct Item {
    const char *title;
    int16_t category;
    int16_t priority;
    double hoursAgo;
    bool locked;
    bool read;
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    testsupport::TestEnvironment environment;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    const QString folder = testsupport::screenshotFolder(argc, argv);
    // Kept in a variable because the clock is moved for each story below. The zone is one hour
    // ahead of UTC, so 14:30 UTC reads as 15:30.
    auto clock = std::make_shared<services::FakeClock>(QDateTime(QDate(2024, 5, 1), QTime(14, 30), QTimeZone::utc()),
                                                       QTimeZone(3600));
    services::installClock(clock);

    QTemporaryDir place;
    newscore::cNewsDB newsDB;
    const auto connection = testsupport::openScreenshotNewsDatabase(place.path(), newsDB);
    if (!connection)
        return 1;
    // The fonts of story texts and of highlighted words.
    if (!newsDB.Settings() || !newsDB.Settings()->LoadSettings())
        ++g_failures;
    newsDB.UpdateCategoryTree();
    // Categories with colours of their own for the tree's captions.
    namespace C = newscore::schema::CategoryTables;
    // Category 100 is listed before 101 to 103, which name it as their parent. Category 204 hangs
    // under 200, which this table does not add.
    const struct {
        int32_t number, parent;
        const char *caption;
        int32_t back, fore;
    } coloured[] = {{100, 0, "Local Stories", 0xE8F4E8, 0x006000},
                    {101, 100, "Courts", 0xE8E8F8, 0x0000B0},
                    {102, 100, "Council", 0xE8F4E8, 0x007000},
                    {103, 100, "Health", 0xF8ECE4, 0xB00000},
                    {204, 200, "Sport", 0xE4F0FC, 0x0060C0}};
    for (const auto &c : coloured)
        if (!newscore::AddDefaultCategory(connection.get(), C::StoryCategories, c.number, c.parent,
                                          QString::fromUtf8(c.caption), 0, c.back, c.fore, 0, QString()))
            ++g_failures;
    // The tree was read before these categories were added, so it is updated again to take them
    // in.
    newsDB.UpdateCategoryTree();
    newsDB.UpdatePriorityTree();

    QString error;
    auto directory = testsupport::openDirectoryAsSystem({place.path(), QString(), QStringLiteral("Directory")}, &error);
    auto user = directory ? directory->CreateUser(QStringLiteral("jsmith"), QStringLiteral("Jo Smith")) : nullptr;
    // The user is null when the directory could not be opened, so the first test also keeps the
    // null directory from being used in the second.
    if (!user || !directory->SaveUser(*user)) {
        std::fprintf(stderr, "no directory user: %s\n", qPrintable(error));
        return 1;
    }
    // The user is read back after the save, and this object is the one that gets the preferences
    // and read marks below and is given to the database.
    user = directory->User(user->UserNumber());
    user->Preferences().setStoriesListCategoryColours(true);

    // About thirty items of the day: fresh unread ones bold, priorities and
    // category colours, locked stories, stories with carts.
    const Item items[] = {
        {"Fire crews called to blaze at the docks", 101, 3, 0.1, false, false},
        {"Council approves new cycle lanes", 102, 1, 0.2, false, false},
        {"Hospital waiting times fall for third month", 103, 2, 0.4, false, true},
        {"Weather: heavy rain expected overnight", 100, 1, 0.9, false, true},
        {"Police appeal after town centre break-ins", 101, 1, 1.5, true, true},
        {"Local school wins national science prize", 102, 1, 2, false, true},
        {"Bus strike talks to resume on Monday", 201, 1, 2.5, false, true},
        {"Sport: United sign striker on loan", 204, 1, 3, false, true},
        {"Parliament debates energy bill", 206, 2, 3.5, false, true},
        {"Road closures for marathon weekend", 100, 1, 4, false, true},
        {"Flood defences to be strengthened", 103, 1, 5, true, true},
        {"Charity shop celebrates fifty years", 102, 1, 6, false, true},
        {"City markets close higher", 203, 1, 7, false, true},
        {"Festival line-up announced", 205, 1, 8, false, true},
        {"Headlines at nine", 210, 1, 9, false, true},
        {"Advisory: embargoed until midnight", 208, 3, 10, false, true},
        {"New owners for the old mill", 101, 1, 11, false, true},
        {"Ferry timetable changes", 100, 1, 20, false, true},
        {"Library extends opening hours", 102, 1, 26, false, true},
        {"Prospects for Thursday", 209, 1, 30, false, true},
        {"Bridge repairs finished early", 103, 1, 40, false, true},
        {"Cricket: county side top of the table", 204, 1, 50, false, true},
        {"Theatre reopens after refit", 205, 1, 70, false, true},
        {"Power cut hits two villages", 101, 2, 100, false, true},
        {"Harbour dredging begins", 100, 1, 170, false, true},
        {"Planning inquiry adjourned", 102, 1, 200, false, true},
        {"Packages: election special", 202, 1, 230, false, true},
        {"Highlights of the week", 207, 1, 260, false, true},
    };
    const QDateTime now = clock->nowUtc();
    QList<int32_t> references;
    for (const Item &item : items) {
        // The clock is set before the story is made, so times taken from it during creation and
        // saving match the story's age. An age of 0.1 hours is 360 seconds, which gives 14:24 UTC.
        clock->setNowUtc(now.addSecs(static_cast<qint64>(-item.hoursAgo * 3600)));
        auto story = newsDB.GetNewStory();
        story->setTitle(QString::fromUtf8(item.title));
        story->setBody(QStringLiteral("<p>Text</p>"));
        story->setCategory(item.category);
        story->setPriority(item.priority);
        story->setflags(item.locked ? 1 : 0);
        if (!newsDB.SaveStory(story))
            ++g_failures;
        if (item.read)
            user->Preferences().MarkStoryRead(story->Reference());
        // Added even when the save failed, so positions here keep matching the items table:
        // references[1] is the cycle lanes story.
        references << story->Reference();
    }
    // More local stories of the last days, so the local category fills the list.
    const char *local[] = {"Residents meet over parking plans", "Village hall roof repaired",
                           "Coastguard rescues two walkers", "New bakery opens on the high street",
                           "Primary school extension approved", "Allotment waiting list grows",
                           "Lifeboat crew honoured", "Museum gets lottery grant", "Ring road speed limit cut",
                           "Care home rated outstanding", "Footpath reopens after landslip",
                           "Record crowd at the county show", "Scout hut destroyed by fire",
                           "Town twinning visit postponed", "Street lights switched to LED",
                           "Reservoir levels back to normal", "Market square to be pedestrianised"};
    // Ages start at 12 hours and grow by 7 for each title, so the last of the 17 is 124 hours old.
    int hour = 12;
    for (const char *title : local) {
        clock->setNowUtc(now.addSecs(-3600LL * hour));
        hour += 7;
        auto story = newsDB.GetNewStory();
        story->setTitle(QString::fromUtf8(title));
        story->setBody(QStringLiteral("<p>Text</p>"));
        // The hour has already moved on at this point: the first title uses 19, and 19 % 3 = 1
        // gives category 102. The next ones give 103 and 101, and so on in turn.
        story->setCategory(static_cast<int16_t>(101 + hour % 3));
        if (!newsDB.SaveStory(story))
            ++g_failures;
        user->Preferences().MarkStoryRead(story->Reference());
    }
    // Without this the clock would stay at the age of the last story, and the lists would be shown
    // as of that past moment.
    clock->setNowUtc(now);
    // Carts joined to a few stories: one, one quoted, three.
    const QList<QPair<int, QStringList>> carts = {{1, {"4021"}}, {3, {"\"5120\""}}, {6, {"6001", "6002", "6003"}}};
    for (const auto &[index, numbers] : carts) {
        // Positions start again at 1 for each story, so the three carts of references[6] get 1, 2
        // and 3.
        int position = 1;
        for (const QString &number : numbers)
            connection->exec(QStringLiteral(R"(INSERT INTO "StoriesAudio" ("StoryReference", "Position", "HDReference")
                                               VALUES (?, ?, ?))"),
                             {references[index], position++, number});
    }
    newsDB.setCurrentUser(user);

    newscore::uStoryList list;
    list.InitProperties();
    list.setWindowTitle(QStringLiteral("Story list"));
    list.resize(720, 640);
    list.comboDateRange->setCurrentIndex(2);
    list.show();
    list.setNewsDatabase(&newsDB);
    // The user's date ranges came with the binding: all items.
    list.comboDateRange->setCurrentIndex(2);
    list.UpdateDisplay();
    save(&list, folder, QStringLiteral("uStoryList-grid"));

    // The same control is pictured again, so only the row height differs from the picture before.
    list.setDoubleHeightRows(true);
    save(&list, folder, QStringLiteral("uStoryList-double-height"));

    // The whole control in wide mode: the open category tree beside the
    // local stories.
    newscore::uStoryList whole;
    whole.InitProperties();
    whole.setWindowTitle(QStringLiteral("Story list"));
    whole.resize(900, 600);
    whole.comboDateRange->setCurrentIndex(2);
    whole.show();
    whole.setNewsDatabase(&newsDB);
    // Chosen again because the binding brings the user's own date ranges, as with the first list.
    whole.comboDateRange->setCurrentIndex(2);
    if (!whole.SetCategory(newscore::nitStory, 100, true))
        ++g_failures;
    save(&whole, folder, QStringLiteral("uStoryList"));

    // The preview pane under the grid, showing a story with one of the
    // newsroom's highlight words.
    newsDB.Settings()->setHighlightWords(QStringLiteral("council"));
    auto previewed = newsDB.GetStory(references[1]);
    previewed->setBody(QStringLiteral(
        "<p>Members of the council voted by twelve to four on Tuesday night to "
        "approve three new cycle lanes linking the station with the town centre.</p>"
        "<p>The first lane, along Quay Street, is due to open in September. Work on the other two begins "
        "next spring.</p><p>Cllr Mary Hale said the scheme would make the centre safer for everyone.</p>"));
    // The new text is saved because the preview list is bound to the database afterwards and
    // selects the story by its reference.
    if (!newsDB.SaveStory(previewed))
        ++g_failures;
    // Switched on only after the earlier pictures are taken and before the preview list is bound,
    // so just the last picture is meant to have the pane.
    user->Preferences().setDisplayItemPreview(true);
    newscore::uStoryList preview;
    preview.InitProperties();
    preview.setWindowTitle(QStringLiteral("Story list"));
    preview.resize(900, 640);
    preview.show();
    preview.setNewsDatabase(&newsDB);
    preview.comboDateRange->setCurrentIndex(2);
    // The previewed story is in category 102, a child of 100, so it can be found below only if the
    // list takes in the subcategories.
    if (!preview.SetCategory(newscore::nitStory, 100, true))
        ++g_failures;
    // The row depends on how the list is sorted, so the story is looked up by its reference and
    // not by a fixed row number.
    for (int row = 0; row < preview.grdItems->model()->rowCount(); ++row)
        if (preview.grdItems->model()->index(row, 0).data(newscore::StoryListModel::ReferenceRole).toInt() == references[1])
            preview.grdItems->setCurrentIndex(preview.grdItems->model()->index(row, newscore::colTitle));
    // If no row matched, the selection is on something else or on nothing; that counts as a
    // failure, though the picture is still saved.
    if (preview.SelectedReference() != references[1])
        ++g_failures;
    save(&preview, folder, QStringLiteral("uStoryList-preview"));
    return g_failures == 0 ? 0 : 1;
}
