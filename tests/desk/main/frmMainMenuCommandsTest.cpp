// The toolbar keys, the Settings and Help menus of the main window: which
// dispatcher call each key makes by pane and selected category, the toolbar
// held while its command runs, the audio settings question, the help
// warning and the update document.
#include "../players/TestPlayers.h"
#include "DispatchTestWindows.h"
#include "KelvaneRun.h"
#include "../../common/widgets/WindowDriver.h"

#include "forms/ModalShow.h"
#include "frmMain/HTMLPrinter.h"
#include "frmMain/HelpPages.h"
#include "interfaces/IfrmWebBrowser.h"
#include "widgets/help/HelpManual.h"
#include "interfaces/IfrmAudioBrowser.h"
#include "interfaces/IfrmInstantCarts.h"
#include "interfaces/IfrmPad.h"
#include "players/AudioPlayer_FN.h"
#include "setup/frmSettings.h"

#include "audiostore/RunAudioSettings.h"
#include "controls/directory/uContactsList.h"
#include "directory/EventLog.h"
#include "files/ShippedFiles.h"
#include "newscore/controls/storylist/uStoryList.h"
#include "newscore/items/cNewsStory.h"
#include "newscore/newsdb/cNewsDB.h"
#include "widgets/settings/frmAudioSettings.h"
#include "widgets/windows/frmPrintPreview.h"

#include <QAction>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QToolBar>
#include <QTest>
#include <QTreeWidget>

using namespace kelvanetest;

namespace {

// Finds the first loaded form that is of the given class, derives from it or also implements it,
// and gives null if there is none. The cast goes by the object's real type, so a subclass of the
// test windows is found as well.
template <class Window> Window *loaded()
{
    for (desk::Form *form : desk::Forms::All())
        if (auto *window = dynamic_cast<Window *>(form))
            return window;
    return nullptr;
}

class PadWindow : public TestWindowBase, public desk::IfrmPad {
public:
    PadWindow()
        : TestWindowBase(desk::WindowKinds::frmPad)
    {
    }
};

// A story window and an instant-cart window that keep the actions asked of them.
class ActionStoryWindow : public TestStoryWindow {
public:
    void ProcessAction(int action) override { actions << action; }
    QList<int> actions;
};

class InstantCartsWindow : public TestWindowBase, public desk::IfrmInstantCarts {
public:
    InstantCartsWindow()
        : TestWindowBase(desk::WindowKinds::frmInstantCarts)
    {
    }
    // Keeps the arguments as one triple, with wait as 1 or 0, and reports success each time so
    // that the caller takes the action as done.
    bool ProcessAction(int32_t action, int32_t index, bool wait) override
    {
        actions << QList<int>{action, index, wait ? 1 : 0};
        return true;
    }
    QList<QList<int>> actions;
};

} // namespace

// Windows of the classes the manual names, with a field to type in.
namespace helptest {
// Q_OBJECT gives this class its own name in Qt's meta-object system; without it className() would
// give the name of the base class. It is also why the .moc file is included at the end.
class frmStory : public TestStoryWindow {
    Q_OBJECT
public:
    frmStory()
        : field(new QLineEdit(this))
    {
    }
    QLineEdit *field;
};

class frmPad : public QWidget {
    Q_OBJECT
public:
    frmPad()
        : field(new QLineEdit(this))
    {
        // The filter sees the field's events before the field does, so F1 is counted even though
        // the field has the focus.
        field->installEventFilter(this);
    }
    bool eventFilter(QObject *, QEvent *event) override
    {
        // Only a real key press counts. If F1 were taken as a shortcut for help, no KeyPress would
        // reach the field and the count would stay at 0.
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F1)
            ++f1Presses;
        // False lets the event go on to the field, so watching it changes nothing.
        return false;
    }
    QLineEdit *field;
    int f1Presses = 0;
};
} // namespace helptest

namespace {

class ReportWindow : public TestWindowBase {
public:
    ReportWindow()
        : TestWindowBase(desk::WindowKinds::frmAudioReport)
    {
    }
};

} // namespace

// Gives each test a running program with its own players and test windows, plus a story list built
// on demand. The test changes the player states directly through the shared object.
class MenuCommands : public KelvaneRunTest {
protected:
    void SetUp() override
    {
        // Set before the base class starts its work, so that players made during it are already
        // the test's own. The lambda holds this, so TearDown has to clear it before the fixture
        // goes.
        AudioPlayer_FN::setPlayersMaker([this] { return players; });
        KelvaneRunTest::SetUp();
    }
    void TearDown() override
    {
        // The shower goes first because it may refer to local variables of the test that has just
        // ended. The players' maker stays until the base class has finished.
        desk::setModalShower({});
        KelvaneRunTest::TearDown();
        AudioPlayer_FN::setPlayersMaker({});
    }
    // The story list of the stories pane, on the run's news database.
    newscore::uStoryList &storyList()
    {
        // Built at the first call and then kept, so that later calls in the same test get the list
        // with its selection. The database has to be set before UpdateCategories, which needs it
        // for the categories. Resetting m_list makes the next call build a list with nothing
        // selected.
        if (!m_list) {
            m_list = std::make_unique<newscore::uStoryList>();
            run.window->ConnectStoryList(m_list.get());
            m_list->setNewsDatabase(desk::newsProgram().NewsDB.get());
            m_list->InitProperties();
            m_list->UpdateCategories();
        }
        return *m_list;
    }
    // Unloads every form except the main window and the audio browser, then resets the dispatcher,
    // so that the next case neither finds nor reuses a window of the last one.
    void closeItemWindows()
    {
        for (desk::Form *form : desk::Forms::All())
            if (form != run.window.get() && !dynamic_cast<desk::IfrmAudioBrowser *>(form))
                form->Unload(desk::vbFormCode);
        desk::Desk4_FN::ResetDispatcher();
    }
    QAction *button(const char *key) { return run.window->Menus().toolbarButtons.value(QString::fromLatin1(key)); }

    // Three players, numbered from 1. The maker hands out this same object, so a state set here is
    // the state the program reads.
    std::shared_ptr<playerstest::TestPlayers> players = std::make_shared<playerstest::TestPlayers>(3);
    TestWindowCatalogue catalogue;
    std::unique_ptr<newscore::uStoryList> m_list;
};

TEST_F(MenuCommands, EachKeyMakesTheDispatcherCallOfItsPaneAndSelectedCategory)
{
    auto &db = *desk::newsProgram().NewsDB;
    ASSERT_GT(db.StoryCategories()->Count(), 0);
    ASSERT_GT(db.BulletinCategories()->Count(), 0);
    const int16_t storyCategory = db.StoryCategories()->Item(1)->ItemNumber();
    // These collections count from 1, so Item(Count()) is the last one. Stories use their first
    // category and bulletins their last.
    const int16_t bulletinCategory = db.BulletinCategories()->Item(db.BulletinCategories()->Count())->ItemNumber();
    // Contacts: News (1) and Sport (2); Sport chosen in the list.
    auto contactCategories = directory::DirectoryTree::create();
    contactCategories->AddChild(directory::DirectoryTree::create(1, QStringLiteral("News")));
    contactCategories->AddChild(directory::DirectoryTree::create(2, QStringLiteral("Sport")));
    ASSERT_TRUE(desk::programObjects().Directory->SaveContactCategories(*contactCategories));
    // The list gets the directory only after the two categories are saved, so that Sport is there
    // to be selected.
    run.window->ctlContactsList->setDirectory(desk::programObjects().Directory);
    const int16_t contactCategory = 2;
    // The person's default bulletin category, as a new bulletin without one gets it.
    ASSERT_TRUE(desk::Desk4_FN::NewBulletin(0));
    // Category 0 names none, so the new bulletin shows which default it was given. This is the
    // value expected when "newbulletin" is pressed while a story category is selected.
    const int16_t defaultBulletinCategory = loaded<TestBulletinEditor>()->bulletin->Category();
    closeItemWindows();

    enum Opened { Nothing, Story, Bulletin, Contact, Website };
    struct Case {
        int32_t pane;
        newscore::enNewsItemType type;
        const char *key;
        Opened opened;
        int16_t category; // of the bulletin; -1 not checked
    };
    // In pane 1 "new" follows the type of the selected category: a bulletin category opens a
    // bulletin in it, a story category a story, and no selection opens nothing. "newbulletin"
    // takes the selected category only if it is one for bulletins and otherwise falls back to the
    // default. "NEW" shows that case does not matter, and keys that mean nothing here open no
    // window.
    const Case cases[] = {
        {1, newscore::nitBulletin, "new", Bulletin, bulletinCategory},
        {1, newscore::nitStory, "NEW", Story, -1},
        {1, newscore::nitUnknown, "new", Nothing, -1},
        {1, newscore::nitStory, "newbulletin", Bulletin, defaultBulletinCategory},
        {1, newscore::nitBulletin, "newbulletin", Bulletin, bulletinCategory},
        {1, newscore::nitStory, "newstory", Story, -1},
        {4, newscore::nitStory, "new", Contact, 1},
        {4, newscore::nitStory, "newcontact", Contact, 1},
        {8, newscore::nitStory, "new", Website, -1},
        {1, newscore::nitStory, "newwebsite", Website, -1},
        {1, newscore::nitStory, "flash", Nothing, -1},
        {1, newscore::nitStory, "no-such-key", Nothing, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.key) + " in pane " + std::to_string(c.pane) + " type " + std::to_string(c.type));
        if (c.type == newscore::nitUnknown) {
            // No category of the three chosen: a fresh list selects none.
            m_list.reset();
            storyList();
        } else {
            ASSERT_TRUE(storyList().SetCategory(
                c.type, c.type == newscore::nitBulletin ? bulletinCategory : storyCategory, false));
        }
        run.window->SetActivePane(c.pane);
        run.window->ctlContactsList->setSelectedCategory(contactCategory);
        // Checked in each round, so that a contact row really tests category 2 and does not pass
        // or fail on a selection that never took.
        ASSERT_EQ(run.window->ctlContactsList->SelectedCategory(), contactCategory);
        run.answerer().clear();
        run.window->ProcessButton(QString::fromLatin1(c.key));

        // All four kinds are checked in every round, so an extra window of the wrong kind fails
        // just as a missing one does. For Nothing all four must be absent.
        EXPECT_EQ(loaded<TestStoryWindow>() != nullptr, c.opened == Story);
        EXPECT_EQ(loaded<TestBulletinEditor>() != nullptr, c.opened == Bulletin);
        EXPECT_EQ(loaded<TestContactWindow>() != nullptr, c.opened == Contact);
        EXPECT_EQ(loaded<TestWebWindow>() != nullptr, c.opened == Website);
        if (c.opened == Bulletin && c.category >= 0)
            EXPECT_EQ(loaded<TestBulletinEditor>()->bulletin->Category(), c.category);
        if (c.opened == Contact)
            EXPECT_EQ(loaded<TestContactWindow>()->Contact()->Category(), contactCategory);
        // A key that leads nowhere is passed over in silence, so no row may bring up a message.
        EXPECT_TRUE(run.answerer().shown(QStringLiteral("msgbox")).isEmpty());
        closeItemWindows();
    }
}

TEST_F(MenuCommands, TheToolbarIsHeldWhileAButtonsCommandRunsButNotForADropDownItem)
{
    QList<bool> toolbarEnabled;
    // The factory runs in the middle of the command, which is the only moment at which the held
    // toolbar can be seen. By the time trigger() returns it is enabled again.
    desk::windowCatalogue().Register(desk::WindowKinds::frmPad, [&](QWidget *) -> desk::Form * {
        toolbarEnabled << run.window->Menus().toolbar->isEnabled();
        return new PadWindow;
    });
    desk::windowCatalogue().Register(desk::WindowKinds::frmStory, [&](QWidget *) -> desk::Form * {
        toolbarEnabled << run.window->Menus().toolbar->isEnabled();
        return new TestStoryWindow;
    });
    button("pad")->trigger();
    run.window->Menus().toolbarItems.value(QStringLiteral("newstory"))->trigger();
    // The first value comes from the pad button, with the toolbar held, and the second from the
    // newstory item of a drop-down, with the toolbar left enabled.
    EXPECT_EQ(toolbarEnabled, (QList<bool>{false, true}));
    EXPECT_TRUE(run.window->Menus().toolbar->isEnabled());
}

TEST_F(MenuCommands, DisplayPadTwiceShowsThePadBothTimesAndLeavesTheButtonAsItWas)
{
    desk::windowCatalogue().Register(desk::WindowKinds::frmPad,
                                     [](QWidget *) -> desk::Form * { return new PadWindow; });
    const bool pressed = button("pad")->isChecked();
    QAction *entry = run.window->mnu(QStringLiteral("mnuPad"));
    for (int time = 0; time < 2; ++time) {
        entry->trigger();
        auto *pad = loaded<PadWindow>();
        ASSERT_TRUE(pad);
        EXPECT_TRUE(pad->isVisible());
        // Hiding the pad makes the second round meaningful: the command has to show a pad again
        // and cannot pass on one that was still visible.
        pad->hide();
    }
    // The state is compared with the one found at the start, so the test does not depend on
    // whether the button begins pressed.
    EXPECT_EQ(button("pad")->isChecked(), pressed);
}

TEST_F(MenuCommands, AudioSettingsAskOnceWhilePlayersHoldCartsAndLogAChange)
{
    int shownDialogs = 0;
    int playersWanted = 0;
    // Takes the place of running a modal dialog, so nothing waits for a person. While
    // playersWanted is 0 every dialog is cancelled; any other value is entered in the audio
    // settings and confirmed. The variable is held by reference, so the test can switch between
    // the two later.
    desk::setModalShower([&](QDialog &dialog) {
        ++shownDialogs;
        if (auto *settings = dynamic_cast<settings::frmAudioSettings *>(&dialog); settings && playersWanted) {
            settings->spnNumberPlayers->setValue(playersWanted);
            settings->cmdOK_Click();
            return int(QDialog::Accepted);
        }
        dialog.reject();
        return int(QDialog::Rejected);
    });
    QAction *entry = run.window->mnu(QStringLiteral("mnuAudioSettings"));
    const QString question = QStringLiteral(
        "You should avoid changing any Audio Settings while a cart is playing\n\nAre you sure you want to continue?");

    // Two players hold carts: one question; No ends the command.
    players->player(1).state = audiostore::kPlayerPlaying;
    // One player playing and one merely cued: both hold a cart, yet the question must come once
    // and not once for each player.
    players->player(3).state = audiostore::kPlayerCued;
    run.answerer().answer(int(services::vbNo));
    entry->trigger();
    auto asked = run.answerer().shown(QStringLiteral("msgbox"));
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked.first().prompt, question);
    // The second button, No, is the default, so pressing Enter without reading does not go on to
    // the settings.
    EXPECT_TRUE(asked.first().style & services::vbDefaultButton2);
    EXPECT_EQ(shownDialogs, 0);

    // Yes goes on to the dialog; unchanged, nothing more is said.
    run.answerer().clear();
    run.answerer().answer(int(services::vbYes));
    entry->trigger();
    // The one box is the question itself. A cancelled dialog must not be followed by the notice
    // about changes.
    EXPECT_EQ(run.answerer().shown(QStringLiteral("msgbox")).size(), 1);
    EXPECT_EQ(shownDialogs, 1);

    // All players closed: no question; a change is logged and told.
    players->player(1).state = audiostore::kPlayerClosed;
    players->player(3).state = audiostore::kPlayerClosed;
    run.answerer().clear();
    // Picks a number that differs from the present one, 5 if it is 6 and otherwise 6, so that
    // confirming the dialog is always a real change.
    playersWanted = desk::programObjects().AudioSettings->NumberPlayers() == 6 ? 5 : 6;
    // The range reaches five seconds to either side of the command, so the event is still found if
    // its stored time is rounded to whole seconds.
    const QDateTime from = QDateTime::currentDateTimeUtc().addSecs(-5);
    entry->trigger();
    asked = run.answerer().shown(QStringLiteral("msgbox"));
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked.first().prompt, QStringLiteral("Any changes made to your Player Sound Cart Assignments will take "
                                                   "effect the next time you start Orvella"));
    QList<directory::DirectoryEvent> events;
    ASSERT_TRUE(desk::programObjects().Directory->EventLog().ReadEvents(
        from, QDateTime::currentDateTimeUtc().addSecs(5), 2, &events));
    ASSERT_EQ(events.size(), 1);
    EXPECT_EQ(events.first().ActionNumber, 15);
    EXPECT_EQ(events.first().ActionText, QStringLiteral("Audio Settings Changed"));
    EXPECT_EQ(events.first().Notes, QStringLiteral("Main Audio Settings"));
    EXPECT_EQ(events.first().Result, 1);
}

TEST_F(MenuCommands, HelpOpensTheManualAtThePageOfTheWindowInUse)
{
    // The manual is built beside the programs: its menu items show.
    desk::InstallHelp();
    ASSERT_TRUE(ql::HelpInstalled());
    for (const char *name : {"mnuHelpContents", "mnuHelpSearch", "mnuHelpBarSearchSep"})
        EXPECT_TRUE(run.window->mnu(QString::fromLatin1(name))->isVisible()) << name;
    // Collects the address of every open web window. Comparing the result with a list of one item
    // checks the page and also that no second window was opened.
    const auto shown = [] {
        QStringList addresses;
        for (desk::Form *form : desk::Forms::All())
            if (auto *web = dynamic_cast<desk::IfrmWebBrowser *>(form))
                addresses << web->CurrentURL();
        return addresses;
    };
    const auto page = [](const char *name) { return ql::HelpAddress(QString::fromLatin1(name)).toString(); };

    // Contents and search: one web-site window for the manual, found again.
    run.window->mnu(QStringLiteral("mnuHelpContents"))->trigger();
    EXPECT_EQ(shown(), QStringList{page("index.html")});
    run.window->mnu(QStringLiteral("mnuHelpSearch"))->trigger();
    EXPECT_EQ(shown(), QStringList{page("search.html")});

    // The toolbar's button and F1 with the focus in a story window: its page.
    auto *story = new helptest::frmStory;
    run.window->activateWindow();
    // A widget can hold the application's focus only in an active window, so the focus checks
    // below would fail without this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(run.window.get()));
    // Brings the window to the front and waits until its field really has the focus. It gives
    // false if that does not happen in time, so a help check never runs with the focus elsewhere.
    const auto workIn = [&](QWidget *window, QLineEdit *field) {
        // On the first call the window is not yet in an MDI sub-window, so the cast gives null and
        // one is made. Later calls find that one and use it again.
        auto *sub = qobject_cast<QMdiSubWindow *>(window->parentWidget());
        if (!sub)
            sub = run.window->MdiArea()->addSubWindow(window);
        sub->show();
        run.window->MdiArea()->setActiveSubWindow(sub);
        field->setFocus();
        return QTest::qWaitFor([&] {
            QCoreApplication::processEvents();
            return QApplication::focusWidget() == field;
        });
    };
    ASSERT_TRUE(workIn(story, story->field));
    button("help")->trigger();
    EXPECT_EQ(shown(), QStringList{page("stories.html")});
    // Moves the manual away from the stories page first. Otherwise the F1 check below would pass
    // on the address left by the button.
    run.window->mnu(QStringLiteral("mnuHelpContents"))->trigger();
    ASSERT_TRUE(workIn(story, story->field));
    QTest::keyClick(story->field, Qt::Key_F1);
    EXPECT_EQ(shown(), QStringList{page("stories.html")});
    // F1 must be used up as a command and leave no text in the field.
    EXPECT_TRUE(story->field->text().isEmpty());

    // In a studio window F1 is the first player's key, not help.
    auto *pad = new helptest::frmPad;
    ASSERT_TRUE(workIn(pad, pad->field));
    QTest::keyClick(pad->field, Qt::Key_F1);
    // The press reached the pad's field once, and the address checked next is still that of the
    // story page, so F1 opened no help here.
    EXPECT_EQ(pad->f1Presses, 1);
    EXPECT_EQ(shown(), QStringList{page("stories.html")});
    // The button still helps there.
    button("help")->trigger();
    // The pad has no page of its own: its help is a section of the main window's page, reached by
    // the part after the #.
    EXPECT_EQ(shown(), QStringList{page("main-window.html#pad")});
    EXPECT_TRUE(run.answerer().shown(QStringLiteral("msgbox")).isEmpty());

    // A page the manual lacks: a warning naming the folder, nothing opened.
    ql::ShowHelp(QStringLiteral("no-such-page.html"));
    const auto warned = run.answerer().shown(QStringLiteral("msgbox"));
    ASSERT_EQ(warned.size(), 1);
    EXPECT_TRUE(warned.first().prompt.contains(ql::HelpFolder()));
    EXPECT_TRUE(warned.first().style & services::vbExclamation);
    // The open page stays as it was, so a missing page does not replace it with an empty one.
    EXPECT_EQ(shown(), QStringList{page("main-window.html#pad")});
}

TEST_F(MenuCommands, PrintCommandsReachThePrinterSetUpTheSelectionAndTheStoryListsStory)
{
    int pageSetUps = 0;
    // The seams stand in for the system's printers and dialogs, so the commands run to their end
    // on a machine that has no printer.
    desk::printerSeams().printerCount = [] { return 1; };
    desk::printerSeams().pageSetupDialog = [&](QPageSetupDialog &) {
        ++pageSetUps;
        return int(QDialog::Rejected);
    };
    run.window->mnu(QStringLiteral("mnuPrintSetup"))->trigger();
    EXPECT_EQ(pageSetUps, 1);

    // The toolbar's print in the stories pane with nothing selected.
    storyList();
    run.window->SetActivePane(1);
    button("print")->trigger();
    auto shown = run.answerer().shown(QStringLiteral("msgbox"));
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown.first().prompt, QStringLiteral("You need to highligh a Story to print!"));

    // The list's print request prints the story through the print
    // template the program ships, copied into the database's templates.
    run.answerer().clear();
    QTemporaryDir output;
    const QString pdf = output.filePath(QStringLiteral("story.pdf"));
    // The lambda refers to pdf, a local variable, so the seams have to be reset before the test
    // ends. Output goes to a file in the temporary folder, which is removed with it.
    desk::printerSeams().preparePrinter = [&pdf](QPrinter &printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
    };
    desk::printerSeams().printDialog = [](QPrintDialog &) { return int(QDialog::Accepted); };
    std::shared_ptr<newscore::iNewsItem> story = desk::newsProgram().NewsDB->GetNewStory();
    story->setTitle(QStringLiteral("Harbour fire"));
    // Sends the list's own signal, as a print request from the list would. It reaches the main
    // window through the connection made in storyList().
    emit storyList().PrintItem(story);
    shown = run.answerer().shown(QStringLiteral("msgbox"));
    // Reset before the checks, since a failing ASSERT leaves the test at once and would leave
    // lambdas behind that refer to its local variables.
    desk::resetPrinterSeams();
    EXPECT_TRUE(shown.isEmpty()) << shown.value(0).prompt.toStdString();
    QFile printed(pdf);
    ASSERT_TRUE(printed.open(QIODevice::ReadOnly));
    // Every PDF file begins with these five characters, so this shows that a document was written
    // and not just an empty file.
    EXPECT_EQ(printed.read(5), QByteArray("%PDF-"));

    // The toolbar's print in the contacts pane: the selected contact prints
    // through its own window, which goes again; with none selected nothing
    // prints and no window opens.
    auto &directory = *desk::programObjects().Directory;
    auto contact = directory.NewEntry(0);
    contact->setFullName(QStringLiteral("Ann Price"));
    ASSERT_TRUE(directory.SaveContact(*contact)) << directory.LastError().toStdString();
    // This list belongs to the class and not to one window, so it may hold entries from earlier
    // and has to be emptied first.
    TestContactWindow::printed.clear();
    run.answerer().clear();
    run.window->SetActivePane(4);
    controls::uContactsList *contacts = run.window->ctlContactsList;
    ASSERT_TRUE(contacts);
    contacts->entryList()->setCurrentItem(nullptr);
    button("print")->trigger();
    EXPECT_TRUE(TestContactWindow::printed.isEmpty());
    EXPECT_FALSE(loaded<TestContactWindow>());
    ASSERT_TRUE(contacts->setSelectedReference(contact->Reference()));
    button("print")->trigger();
    EXPECT_EQ(TestContactWindow::printed, QStringList{QStringLiteral("Ann Price")});
    // Pending events run before the check, because the window need not be gone at the moment the
    // print command returns.
    QCoreApplication::processEvents();
    EXPECT_FALSE(loaded<TestContactWindow>());
    // Without a name shown() covers every kind of window, so neither print attempt may have asked
    // or told anything.
    EXPECT_TRUE(run.answerer().shown().isEmpty());
}

TEST_F(MenuCommands, ProgramSettingsReapplyWithADatabaseAndOfferOneWithout)
{
    // Has to be called before each command: the settings window is modal, so trigger() does not
    // return until something has pressed Cancel.
    const auto cancelSettings = [] {
        testwindows::whenShown<setup::frmSettings>([](setup::frmSettings *d) { d->cmdCancel->click(); });
    };
    cancelSettings();
    run.window->mnu(QStringLiteral("mnuNewsSettings"))->trigger();
    // The settings window was cancelled; the database stays open.
    EXPECT_TRUE(desk::newsProgram().NewsDB->DatabaseInfo());

    // The controls that show the database are hidden before it is closed. DatabaseInfo() giving
    // null is the sign that none is open.
    run.window->HideDatabaseControls();
    desk::newsProgram().NewsDB->CloseNewsDatabase();
    ASSERT_FALSE(desk::newsProgram().NewsDB->DatabaseInfo());
    run.answerer().clear();
    // An empty answer is queued for the choice of a database, so that the command can finish
    // without one being opened.
    run.answerer().answer(QVariant());
    cancelSettings();
    run.window->mnu(QStringLiteral("mnuNewsSettings"))->trigger();
    // With none open the choice of a database is offered.
    EXPECT_FALSE(run.answerer().shown().isEmpty());
}

TEST_F(MenuCommands, EditAndSetCommandsActOnlyOnTheirKindOfWindowInFront)
{
    // The order of both lists matters, because the numbers expected below follow it: cut, copy,
    // delete, paste, undo and select all give 0, 1, 2, 3, 4 and 6; add, rename and delete set give
    // 5, 7 and 6.
    const char *edits[] = {"mnuStoryCut",   "mnuStoryCopy", "mnuStoryDelete",
                           "mnuStoryPaste", "mnuStoryUndo", "mnuStorySelectAll"};
    const char *sets[] = {"mnuICAddSet", "mnuICRenameSet", "mnuICDeleteSet"};
    auto *story = new ActionStoryWindow;
    auto *carts = new InstantCartsWindow;
    for (QWidget *window : {static_cast<QWidget *>(story), static_cast<QWidget *>(carts)})
        run.window->MdiArea()->addSubWindow(window)->show();
    // Adding a window to the MDI area makes the sub-window its parent, and it is the sub-window
    // that has to be activated.
    auto activate = [&](QWidget *window) {
        run.window->MdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(window->parentWidget()));
    };

    // The instant-cart window in front: the edits do nothing, the sets reach it.
    activate(carts);
    for (const char *name : edits)
        run.window->mnu(QString::fromLatin1(name))->trigger();
    for (const char *name : sets)
        run.window->mnu(QString::fromLatin1(name))->trigger();
    EXPECT_TRUE(story->actions.isEmpty());
    // Each triple is action, index and wait. Nothing but the set commands may appear, so the six
    // edits before them must not have reached this window.
    EXPECT_EQ(carts->actions, (QList<QList<int>>{{5, 0, 0}, {7, 0, 0}, {6, 0, 0}}));

    // The story window in front: the other way round.
    activate(story);
    // Only the carts' list needs emptying, as the story's was just found empty. The number 6 is
    // select all for a story but delete set for the carts, so a command sent to the wrong window
    // would do something quite different.
    carts->actions.clear();
    for (const char *name : edits)
        run.window->mnu(QString::fromLatin1(name))->trigger();
    for (const char *name : sets)
        run.window->mnu(QString::fromLatin1(name))->trigger();
    EXPECT_EQ(story->actions, (QList<int>{0, 1, 2, 3, 4, 6}));
    EXPECT_TRUE(carts->actions.isEmpty());
}

TEST_F(MenuCommands, WindowsOfOtherAreasOpenFromTheCatalogueOrAreNotAvailable)
{
    // Makes a new window at each call, so two commands can give two reports if the program does
    // not go back to the first.
    desk::windowCatalogue().Register(desk::WindowKinds::frmAudioReport,
                                     [](QWidget *) -> desk::Form * { return new ReportWindow; });
    // Each report is a window of its own.
    run.window->mnu(QStringLiteral("mnuAudioReport"))->trigger();
    run.window->mnu(QStringLiteral("mnuAudioReport"))->trigger();
    int reports = 0;
    // Only visible reports count, so a window that was made but never shown does not pass.
    for (desk::Form *form : desk::Forms::All())
        reports += dynamic_cast<ReportWindow *>(form) && form->window().isVisible() ? 1 : 0;
    EXPECT_EQ(reports, 2);
    EXPECT_TRUE(run.answerer().shown(QStringLiteral("msgbox")).isEmpty());

    run.window->mnu(QStringLiteral("mnuBulletinManager"))->trigger();
    const auto shown = run.answerer().shown(QStringLiteral("msgbox"));
    ASSERT_EQ(shown.size(), 1);
    // A window kind that cannot be opened brings one message naming it, so the menu entry does not
    // seem dead.
    EXPECT_EQ(shown.first().prompt, QStringLiteral("The bulletin manager is not available in this version yet."));
    // Without the maker's web site named, its pages are not offered.
    EXPECT_FALSE(run.window->mnu(QStringLiteral("mnuQuenlow"))->isVisible());
}

#include "frmMainMenuCommandsTest.moc"
