// The login's effect on the main window: rights to menus and toolbar, the
// recorder preference, the cart menu's send-to entries, and a directory
// whose users cannot be read.
#include "KelvaneRun.h"

#include "database/Connection.h"
#include "services/Clock.h"
#include "newscore/items/cSendTo.h"
#include "services/Interaction.h"
#include "newscore/newsdb/cNewsDB.h"

#include <QAction>
#include <QTimeZone>

using namespace kelvanetest;

// One row of the rights table: what is granted to a new user, then the enabled state expected of
// each control. The rows fill the six flags by position, so a flag added or moved here has to be
// added or moved in every row too.
struct RightsCase {
    const char *name;
    std::function<void(directory::UserRights &)> grant;
    bool newButton, newStory, newAudio, newContact, settings, directorySettings;
};

class frmMainLoginRights : public ::testing::TestWithParam<RightsCase> {};

TEST_P(frmMainLoginRights, ReachMenusAndToolbar)
{
    const RightsCase &c = GetParam();
    KelvaneRun run;
    ASSERT_TRUE(run.firstRun());
    // The program is stopped so that the user can be created in a directory opened by hand. The
    // next start then logs in as that user, with the rights already stored.
    run.stop();
    {
        auto directory = run.openDirectory();
        auto user = directory->CreateUser(QStringLiteral("tester"));
        c.grant(user->Rights());
        // The password is set only after the user has been saved, since && stops at the first
        // failure.
        ASSERT_TRUE(directory->SaveUser(*user) && directory->SetPassword(*user, QStringLiteral("pw")));
    }
    run.answerer().clear();
    // Queued before start(), because the login window asks for its name and password while start()
    // is still running.
    run.answerer().answer(QStringList{QStringLiteral("tester"), QStringLiteral("pw")});
    ASSERT_TRUE(run.start()) << run.trace().toStdString();
    const auto &menus = run.window->Menus();
    EXPECT_EQ(menus.toolbarButtons.value(QStringLiteral("new"))->isEnabled(), c.newButton);
    EXPECT_EQ(menus.toolbarItems.value(QStringLiteral("newstory"))->isEnabled(), c.newStory);
    EXPECT_EQ(menus.toolbarItems.value(QStringLiteral("newaudio"))->isEnabled(), c.newAudio);
    EXPECT_EQ(menus.toolbarItems.value(QStringLiteral("newcontact"))->isEnabled(), c.newContact);
    // One flag covers both settings entries and another covers both directory entries, so each
    // pair has to be enabled or disabled together.
    EXPECT_EQ(run.window->mnu(QStringLiteral("mnuSettings"))->isEnabled(), c.settings);
    EXPECT_EQ(run.window->mnu(QStringLiteral("mnuDatabaseTools"))->isEnabled(), c.settings);
    EXPECT_EQ(run.window->mnu(QStringLiteral("mnuDirectorySettings"))->isEnabled(), c.directorySettings);
    EXPECT_EQ(run.window->mnu(QStringLiteral("mnuDirectoryLog"))->isEnabled(), c.directorySettings);
}

// Each row grants a single right, so it shows what that right opens by itself. Audio rights of 1,
// for example, enable the newaudio item but leave the new button disabled, and news administration
// opens the settings but not the directory settings. The last lambda turns the row's name into the
// test's name, so names must be unique and hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Table, frmMainLoginRights,
    ::testing::Values(
        RightsCase{"AudioOnly", [](directory::UserRights &r) { r.setAudioRights(1); }, false, false, true, false, false, false},
        RightsCase{"Stories", [](directory::UserRights &r) { r.setCreateStories(true); }, true, true, false, false, false, false},
        RightsCase{"Contacts", [](directory::UserRights &r) { r.setCreateContacts(true); }, true, false, false, true, false, false},
        RightsCase{"NewsAdministrator", [](directory::UserRights &r) { r.setNewsAdministration(true); }, false, false, false,
                   false, true, false},
        RightsCase{"DirectoryAdministrator", [](directory::UserRights &r) { r.setDirectoryAdministration(true); }, false,
                   false, false, false, false, true}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(frmMainLogin, ARecorderPreferenceChangeCountsOnlyForThisProgram)
{
    KelvaneRun run;
    ASSERT_TRUE(run.firstRun());
    EXPECT_TRUE(run.window->picRecorder->isVisibleTo(run.window.get())); // absent preference: shown
    auto user = desk::programObjects().Directory->CurrentUser();
    user->setUpdateInProgress(true); // the change is announced below, by hand
    // The stored value is already false before the first announcement. A handler that ignored the
    // program number or the key would therefore hide the recorder in the first two checks and fail
    // them.
    ASSERT_TRUE(user->Preferences().SetValue(QStringLiteral("AudioRecorderDisplay"), false, true));
    user->setUpdateInProgress(false);

    run.window->PreferencesChanged(15, QStringLiteral("audiorecorderdisplay"));
    EXPECT_TRUE(run.window->picRecorder->isVisibleTo(run.window.get()));
    run.window->PreferencesChanged(16, QStringLiteral("WidePanes"));
    EXPECT_TRUE(run.window->picRecorder->isVisibleTo(run.window.get()));
    // Number and key both match only now, so the stored false takes effect. The key is in lower
    // case while the value was stored as AudioRecorderDisplay, so case must not matter.
    run.window->PreferencesChanged(16, QStringLiteral("audiorecorderdisplay"));
    EXPECT_FALSE(run.window->picRecorder->isVisibleTo(run.window.get()));
    EXPECT_EQ(run.window->picAudioBar->height(), run.window->picPlayers->height());
}

TEST(frmMainLogin, ADirectoryWhoseUsersCannotBeReadLetsNobodyInAndOffersNoFirstAdministrator)
{
    KelvaneRun run;
    ASSERT_TRUE(run.firstRun());
    run.answerer().clear();
    const auto connection = desk::programObjects().Directory->DatabaseConnection();
    // Renaming the table leaves the connection open and makes only the reading of users fail. That
    // differs from a table with no users in it, which is the case for offering a first
    // administrator.
    ASSERT_TRUE(connection->exec(QStringLiteral(R"(ALTER TABLE "Users" RENAME TO "UsersGone")")));

    run.window->mnuLogin_Click();

    const auto boxes = run.answerer().shown(QStringLiteral("msgbox"));
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].prompt.startsWith(QStringLiteral("The directory of users could not be read: ")))
        << boxes[0].prompt.toStdString();
    EXPECT_TRUE(run.answerer().shown(QStringLiteral("credentials")).isEmpty()) << "no administrator window";
    EXPECT_FALSE(run.window->Loaded()) << "nobody logged in: the program ends";
    // The pointer is tested first because the directory may already be gone once the program has
    // ended.
    EXPECT_FALSE(desk::programObjects().Directory && desk::programObjects().Directory->IsLoggedIn());
}

TEST(frmMainLogin, SendToEntriesFollowTheAudioLocations)
{
    KelvaneRun run;
    ASSERT_TRUE(run.firstRun());
    auto &db = *desk::newsProgram().NewsDB;
    // Saves the given number of locations. The count is part of every description, so a caption
    // left from an earlier round stands out: entry four reads "Location 4 of 5" after store(5) and
    // can never read that after store(3).
    const auto store = [&db](int count) {
        newscore::cNewsDB::SendToLocations locations;
        for (int i = 0; i < count; ++i) {
            auto location = std::make_shared<newscore::cSendTo>();
            location->setDescription(QStringLiteral("Location %1 of %2").arg(i + 1).arg(count));
            location->setItemType(newscore::nitAudio);
            location->setFilepath(QStringLiteral("/srv/out%1").arg(i));
            locations.append(location);
        }
        return db.SaveSendToLocations(locations);
    };
    // Visible entries give their caption. Hidden ones give "hidden:" plus their data and text, so
    // "hidden:0" means an entry whose data is 0 and whose text is empty.
    const auto visibleCaptions = [&run] {
        QStringList captions;
        for (QAction *item : run.window->mnuCartSendTo)
            captions << (item->isVisible() ? item->text() : QStringLiteral("hidden:") + item->data().toString() + item->text());
        return captions;
    };
    ASSERT_TRUE(store(5));
    ASSERT_TRUE(run.window->LoadSettings());
    EXPECT_EQ(visibleCaptions().size(), 5);
    EXPECT_EQ(visibleCaptions().at(4), QStringLiteral("Location 5 of 5"));

    ASSERT_TRUE(store(3));
    ASSERT_TRUE(run.window->LoadSettings());
    // Going from five locations to three keeps five actions in the list. The last two are hidden
    // and lose their data and text, so nothing of locations four and five remains in them.
    EXPECT_EQ(visibleCaptions(), (QStringList{QStringLiteral("Location 1 of 3"), QStringLiteral("Location 2 of 3"),
                                              QStringLiteral("Location 3 of 3"), QStringLiteral("hidden:0"),
                                              QStringLiteral("hidden:0")}));

    ASSERT_TRUE(store(5));
    ASSERT_TRUE(run.window->LoadSettings());
    // Index 3 was one of the hidden entries, so this shows that it comes back with a new caption
    // when the list grows again.
    EXPECT_EQ(visibleCaptions().at(3), QStringLiteral("Location 4 of 5"));
    EXPECT_TRUE(run.window->mnu(QStringLiteral("mnuCartSendToMenu"))->isVisible());

    ASSERT_TRUE(store(0));
    ASSERT_TRUE(run.window->LoadSettings());
    // With no locations the whole submenu goes, and its separator with it, so no empty menu or
    // stray line is left in the cart menu.
    EXPECT_FALSE(run.window->mnu(QStringLiteral("mnuCartSendToMenu"))->isVisible());
    EXPECT_FALSE(run.window->mnu(QStringLiteral("mnuCartSendToMenuSep"))->isVisible());
}

// The login window after a run of wrong passwords: from the fifth on it says
// how long the next try is held back and counts the wait down; a try made
// sooner is not checked at all, not even a good password. The clock stands
// still here, so the wait never passes.
TEST(FailedLoginsAtTheLoginWindow, TheWindowSaysHowLongTheNextTryIsHeldBack)
{
    KelvaneRun run;
    ASSERT_TRUE(run.firstRun());
    run.stop();
    const auto clock = std::make_shared<services::FakeClock>(QDateTime::currentDateTimeUtc(), QTimeZone::utc());
    // Installed before start(), so that the wrong tries and the wait after them are measured by
    // the clock that stands still.
    const auto previous = services::installClock(clock);
    run.answerer().clear();
    // Each wrong try uses two answers in this order: the credentials, then the OK for the message
    // box that follows. A missing or extra answer would shift all later ones.
    for (int i = 0; i < 5; ++i) {
        run.answerer().answer(QStringList{kAdmin, QStringLiteral("wrong")});
        run.answerer().answer(int(services::vbOK));
    }
    run.answerer().answer(QStringList{kAdmin, kPassword}); // too soon
    const bool started = run.start();
    // The earlier clock goes back as soon as the run is over, so that nothing after this point
    // works with the stopped one.
    services::installClock(previous);
    EXPECT_FALSE(started) << "the script ran out: the window was cancelled";

    QStringList told;
    // Only boxes with the login's title count, so a message from another part of the start does
    // not disturb the list.
    for (const auto &shown : run.answerer().shown(QStringLiteral("msgbox")))
        if (shown.title == QStringLiteral("Orvella News Login"))
            told << shown.prompt;
    const QString plain = QStringLiteral("The name or the password is not correct. Please try again.");
    // Five messages for six tries: the good password given too soon brings no message of its own,
    // since it is not checked.
    EXPECT_EQ(told, QStringList({plain, plain, plain, plain,
                                 plain + QStringLiteral("\n\nThere have been too many wrong passwords for this "
                                                        "name: you can try again in 1 second.")}));
    QList<int> waits;
    for (const auto &shown : run.answerer().shown(QStringLiteral("credentials")))
        waits << shown.wait;
    // Seven windows were shown. The five wrong tries met a window without a wait, the sixth, with
    // the good password, met a wait of 1 second, and the seventh still had that wait when it found
    // no answer left and was cancelled.
    EXPECT_EQ(waits, QList<int>({0, 0, 0, 0, 0, 1, 1}));
    EXPECT_FALSE(desk::programObjects().Directory && desk::programObjects().Directory->IsLoggedIn());
}
