// The audio report window over a store of tone carts and the news database
// on both engines: saving the report's settings under a name, Escape during
// a run, importing the report's carts as audio items, the browser's
// requests, and the catalogue.
#include "CartStoreFixture.h"
#include "SystemDirectory.h"
#include "WindowDriver.h"

#include "reports/ReportWindows.h"
#include "reports/frmAudioReport.h"

#include "audiobrowser/uAudioBrowser.h"
#include "audiostore/DuzoRazGeneral.h"
#include "config/ProfileLocations.h"
#include "directory/Applications.h"
#include "directory/Directory.h"
#include "forms/Forms.h"
#include "forms/WindowCatalogue.h"
#include "interfaces/IfrmImportAudio.h"
#include "interfaces/IfrmVelourEdit.h"
#include "players/AudioPlayer_FN.h"
#include "playout/AudioDevice.h"
#include "playout/PlayoutPlayers.h"
#include "audiostore/Players.h"
#include "audiostore/RunAudioSettings.h"
#include "interfaces/WindowKinds.h"
#include "run/ProgramObjects.h"
#include "services/Clock.h"
#include "services/ScriptedInteraction.h"
#include "startup/NewsProgram.h"
#include "widgets/windows/frmGoodInputBox.h"
#include "widgets/controls/uComboImageBox.h"
#include "widgets/windows/frmSelectCategory.h"
#include "TestEnvironment.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimeZone>
#include <QTimer>
#include <QTreeWidget>
#include <optional>

namespace {

// An audio editor window that keeps the carts it was asked to open.
class TestEditor : public QWidget, public desk::Form, public desk::IfrmVelourEdit {
public:
    // QWidget is the first base, so it is already constructed when Form is handed a reference to
    // it.
    TestEditor() : Form(static_cast<QWidget &>(*this)) { setObjectName("frmVelourEdit"); }
    void SetContentType(int16_t, int16_t) override {}
    void ClearEdits() override {}
    QVariant SetTempLocationOverride(const QString &) override { return {}; }
    void SetDisplayScaleMode(int32_t) override {}
    void setDisplayDescriptions(bool) override {}
    void setDisplayTimings(bool) override {}
    audiostore::IAudioCallback *CallbackForm() const override { return nullptr; }
    void setCallbackForm(audiostore::IAudioCallback *) override {}
    void HideMe() override { hide(); }
    // Any reference is accepted and reported as opened, so a cart that does not exist has to be
    // stopped before it reaches the editor; otherwise it would show up in the list.
    bool OpenHDItem(const QString &HDRef, int32_t, bool) override
    {
        opened << HDRef;
        return true;
    }
    void ClearDetails() override {}
    QString ShownHDRef() const override { return opened.isEmpty() ? QString() : opened.last(); }
    QStringList opened;
};

// An import wizard that keeps each source and first cart it was shown with.
class TestWizard : public QWidget, public desk::Form, public desk::IfrmImportAudio {
public:
    TestWizard() : Form(static_cast<QWidget &>(*this)) { setObjectName("frmImportAudio"); }
    // A call is kept as source and cart, for example "1 9010", so one string comparison checks
    // both values.
    int32_t DisplayWizard(QWidget *, int32_t source, const QString &cart, const QStringList &, const QString &,
                          int32_t) override
    {
        shown << QStringLiteral("%1 %2").arg(source).arg(cart);
        return 0;
    }
    bool Active() const override { return false; }
    // Static, so the record can be read without finding the wizard window and outlasts it. It also
    // carries over between tests, so a test that reads it has to clear it first.
    static inline QStringList shown;
};

// Gives each test a store with carts 9001 to 9004, a news database and a directory with the user
// ann logged in, all shared through the program-wide objects that the window uses. The answer
// helpers have to be called before the click that opens their box, and what the box offered is
// left in m_offered or m_preselected for the test to check.
class AudioReportWindow : public CartStoreFixture {
protected:
    void SetUp() override
    {
        CartStoreFixture::SetUp();
        // A skip or fatal failure in the base only returns from its own SetUp, so it has to be
        // checked here before the store and database are used.
        if (IsSkipped() || HasFatalFailure())
            return;
        openStore({"9001", "9002", "9003", "9004"});
        ASSERT_TRUE(m_store->setMaxCartNumber(QStringLiteral("10000")));
        auto general = std::make_shared<audiostore::DuzoRazGeneral>();
        // The saved report list ends up below this folder, where the saving test reads
        // Settings/AudioReports.ls3.
        general->SetLocation(config::plDataFolder, m_folder.path());
        desk::programObjects().DuzoRazGeneral = general;
        desk::programObjects().DuzoRazAudio = m_store;
        // The category trees, as opening the database loads them.
        newsDB().UpdateCategoryTree();
        // The deleter does nothing because the fixture's database is only lent to the program;
        // resetting newsProgram in TearDown must not destroy it.
        desk::newsProgram().NewsDB = std::shared_ptr<newscore::cNewsDB>(&newsDB(), [](newscore::cNewsDB *) {});
        QString error;
        m_directory = testsupport::openDirectoryAsSystem({m_folder.path(), {}, "Directory"}, &error);
        ASSERT_TRUE(m_directory) << error.toStdString();
        auto user = m_directory->CreateUser("ann");
        // Without the exemption ann is held to her cart rights. Her area runs from 9001 to 9003,
        // which leaves 9004 as the cart she may not edit.
        user->setCartRightsExempt(false);
        user->CartRights().setPersonalArea(9001, 9003);
        ASSERT_TRUE(user && m_directory->SaveUser(*user) && m_directory->SetPassword(*user, "pw"));
        ASSERT_EQ(m_directory->LoginWithPassword("ann", "pw", directory::kNewsApplication, "Kelvane"),
                  directory::LoginResult::LoggedIn);
        desk::programObjects().Directory = m_directory;
        // Forgets whatever was shown during the set-up, so that messages() holds only what the
        // test itself causes.
        m_answerer->clear();
    }
    void TearDown() override
    {
        // The windows are unloaded first, while the store, directory and database they may still
        // use are in place. The program-wide objects are emptied next, so nothing carries over
        // into the following test, and the base fixture goes last.
        for (desk::Form *form : desk::Forms::All())
            form->Unload(desk::vbFormCode);
        desk::programObjects() = desk::ProgramObjects();
        desk::newsProgram() = desk::NewsProgram();
        CartStoreFixture::TearDown();
    }

    services::ScriptedInteraction &answers() { return *m_answerer; }
    QStringList messages()
    {
        // Only message boxes are collected, in the order shown; a choice from a list is recorded
        // under another kind and has to be asked for separately.
        QStringList out;
        for (const auto &shown : answers().shown(QStringLiteral("msgbox")))
            out << shown.prompt;
        return out;
    }
    // Types into the name box once it shows (nullopt cancels), keeping the
    // name it offered.
    void answerNameBox(std::optional<QString> typed)
    {
        testwindows::whenShown<ql::frmGoodInputBox>([this, typed](ql::frmGoodInputBox *box) {
            // Read before the new text is typed, since setText would overwrite the name the window
            // offered.
            m_offered = box->Text1->text();
            if (!typed) {
                box->close();
                return;
            }
            box->Text1->setText(*typed);
            box->cmdOK->click();
        });
    }
    // Picks the category numbered `category` in the chooser once it shows
    // (0 cancels), keeping the category it preselected. A category the
    // chooser does not offer fails the test and cancels, so the chooser
    // never stays open.
    void answerCategory(int category)
    {
        testwindows::whenShown<ql::frmSelectCategory>([this, category](ql::frmSelectCategory *box) {
            // Taken before anything is selected, so it holds the chooser's own preselection and
            // not the test's choice.
            m_preselected = box->comboCategory->SelectedItemNumber();
            if (category != 0) {
                box->comboCategory->SelectItemNumber(category);
                // The selection is read back because asking for a number does not prove the list
                // contains it. OK must be enabled as well, or the click would do nothing and leave
                // the chooser open.
                if (box->comboCategory->SelectedItemNumber() == category && box->cmdOK->isEnabled()) {
                    box->cmdOK->click();
                    return;
                }
                ADD_FAILURE() << "the chooser does not offer category " << category;
            }
            box->cmdCancel->click();
        });
    }
    // The report's rows, as a finished run leaves them.
    void listCarts(desk::frmAudioReport &window, const QStringList &carts)
    {
        QTreeWidget *table = window.ctlBrowser->reportTable();
        // Replaces the rows of an earlier call, so one window can serve several cases.
        table->clear();
        for (const QString &cart : carts)
            table->addTopLevelItem(new QTreeWidgetItem(QStringList{cart, QStringLiteral("Tone ") + cart}));
    }
    desk::frmAudioReport *open()
    {
        // No test deletes this window: it goes when it is closed or when TearDown unloads the open
        // forms.
        auto *window = new desk::frmAudioReport;
        window->show();
        return window;
    }
    void click(desk::frmAudioReport &window, const char *key)
    {
        bool handled = false;
        // The signal is emitted directly instead of pressing the button, which lets a test send a
        // key in any letter case, such as "SAVE". The handled flag is not looked at.
        emit window.ctlBrowser->ToolbarClick(QString::fromLatin1(key), handled);
    }

    QTemporaryDir m_folder;
    std::shared_ptr<directory::Directory> m_directory;
    QString m_offered;
    // -1 means that no category chooser has been shown; a test that reuses the fixture for several
    // cases sets it back itself.
    int m_preselected = -1;
};

// Saves once under a new name, once with the name box cancelled and once from a second window. The
// name offered is empty the first time and "Wavs" the second, which shows that the window
// remembers what it was saved as.
TEST_P(AudioReportWindow, SavingNamesTheWindowAndOffersItsName)
{
    desk::frmAudioReport *window = open();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Audio Report"));
    EXPECT_TRUE(window->ctlBrowser->Button(QStringLiteral("save"))->isVisible());
    EXPECT_EQ(window->ctlBrowser->Button(QStringLiteral("save"))->toolTip(), QStringLiteral("Save this Report's Settings"));
    window->ctlBrowser->setCurrentSettings(QStringLiteral(R"(AudFmtMode="1")"));

    answerNameBox(QStringLiteral("Wavs"));
    click(*window, "save");
    EXPECT_EQ(m_offered, QString());
    EXPECT_EQ(window->ReportName(), QStringLiteral("Wavs"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Audio Report - 'Wavs'"));
    QFile list(m_folder.filePath(QStringLiteral("Settings/AudioReports.ls3")));
    ASSERT_TRUE(list.open(QIODevice::ReadOnly));
    // Only the end of the file is compared, so entries before the new one do not matter. The line
    // holds the name, a kind and the settings, parted by bars and ended by CR LF.
    EXPECT_TRUE(list.readAll().endsWith("Wavs|hditems|AudFmtMode=\"1\"\r\n"));

    // A cancelled save keeps the name; the key in capitals saves too.
    answerNameBox(std::nullopt);
    click(*window, "SAVE");
    EXPECT_EQ(m_offered, QStringLiteral("Wavs"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Audio Report - 'Wavs'"));

    // A second window keeps its own name.
    desk::frmAudioReport *other = open();
    answers().answer(services::vbYes);
    answerNameBox(QStringLiteral("Other"));
    click(*other, "Save");
    EXPECT_EQ(other->ReportName(), QStringLiteral("Other"));
    EXPECT_EQ(window->ReportName(), QStringLiteral("Wavs"));
}

TEST_P(AudioReportWindow, EscapeStopsARunThenCloses)
{
    desk::frmAudioReport *window = open();
    // QPointer turns null when the window is destroyed, so the test can ask whether it still
    // exists without touching a deleted object.
    QPointer<desk::frmAudioReport> alive(window);
    window->ctlBrowser->setCurrentSettings(QStringLiteral(R"(AudFmtMode="0")"));
    bool sent = false;
    // The timer is queued before the run starts and fires when the run lets events through.
    // Recording OperationInProgress just before the key press proves that Escape arrived during
    // the run and not after it.
    QTimer::singleShot(0, [&] {
        sent = window->ctlBrowser->OperationInProgress();
        QTest::keyClick(window->ctlBrowser->reportTable(), Qt::Key_Escape);
    });
    window->BrowserRun();
    EXPECT_TRUE(sent);
    EXPECT_TRUE(window->ctlBrowser->reportStatus()->text().startsWith(QStringLiteral("Stopped")));
    ASSERT_TRUE(alive);
    EXPECT_TRUE(window->isVisible());
    // With no run left to stop, the same key now closes the window.
    QTest::keyClick(window->ctlBrowser->reportTable(), Qt::Key_Escape);
    // Deletion after a close is only posted as an event, and this sends it at once so that the
    // pointer can be checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(alive);
}

// The four carts take different paths: 9001 is passed over without a message, 9002 and 9003 are
// added, and 9004 is refused by name. That is why the final message counts 2.
TEST_P(AudioReportWindow, ImportAddsTheCartsNotYetInTheDatabase)
{
    // 9001 already has an audio item, 9002 was stored without a creation
    // date, 9004 lies outside the user's carts. The carts' dates lie apart
    // from each other and from now, so each stored date shows where it came
    // from.
    auto present = std::make_shared<newscore::cNewsAudio>();
    present->setCategory(100);
    present->setHDReference(QStringLiteral("9001"));
    present->setTitle(QStringLiteral("Already here"));
    ASSERT_TRUE(newsDB().SaveAudio(present, false));
    const QDateTime modified(QDate(2023, 6, 1), QTime(9, 30), QTimeZone::utc());
    const QDateTime created(QDate(2022, 11, 20), QTime(23, 15, 40), QTimeZone::utc());
    const auto catalogue = m_store->CatalogueConnection();
    // The dates are written straight into the catalogue table, with the cart number normalised to
    // match the form stored there.
    ASSERT_TRUE(catalogue->exec(QStringLiteral("UPDATE Carts SET Created = NULL, LastModified = ? WHERE Cart = ?"),
                                {modified, m_store->NormaliseCart(QStringLiteral("9002"))}));
    ASSERT_TRUE(catalogue->exec(QStringLiteral("UPDATE Carts SET Created = ? WHERE Cart = ?"),
                                {created, m_store->NormaliseCart(QStringLiteral("9003"))}));
    // The preferred category, 102, differs from the 101 chosen below, so the test can tell the
    // preselection from the category that was actually stored.
    m_directory->CurrentUser()->Preferences().SetValue(QStringLiteral("AudioDefaultCategory"), 102);

    desk::frmAudioReport *window = open();
    listCarts(*window, {"9001", "9002", "9003", "9004"});
    answers().answer(services::vbYes);
    answerCategory(101);
    click(*window, "dbimport");
    EXPECT_EQ(m_preselected, 102);
    EXPECT_EQ(messages(), (QStringList{QStringLiteral("Are you sure you want to import these Carts into the Database"),
                                       QStringLiteral("You are not allowed to edit cart 9004"),
                                       QStringLiteral("2 cart(s) were added to the Database")}));
    EXPECT_EQ(answers().shown(QStringLiteral("msgbox")).last().style, services::vbInformation);
    // The added items carry the chosen category and the carts' titles; the
    // stored creation moment is the cart's, or its last change when it has
    // none.
    const auto dateOf = [](const QDateTime &utc) { return utc.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")); };
    const auto row = [&](const char *cart, const QString &rest) {
        return m_store->NormaliseCart(QString::fromLatin1(cart)) + QLatin1Char('|') + rest;
    };
    // Item 9001 was saved without a creation date of its own, so its row is expected to carry the
    // current time. The 101 on the other two shows that the choice won over the preference.
    EXPECT_EQ(rowsOf(R"(SELECT "HDReference", "Title", "Category", "Created" FROM "Audio" ORDER BY "HDReference")"),
              (QStringList{row("9001", "Already here|100|" + dateOf(services::nowUtc())),
                           row("9002", "Tone 9002|101|" + dateOf(modified)),
                           row("9003", "Tone 9003|101|" + dateOf(created))}));

    // Everything is there now.
    answers().clear();
    // Cart 9004 is left out, so no refusal is mixed in. Both listed carts already have items,
    // nothing is added, and the row count stays at the 3 left by the first import.
    listCarts(*window, {"9001", "9003"});
    answers().answer(services::vbYes);
    answerCategory(100);
    click(*window, "dbimport");
    EXPECT_EQ(messages().last(), QStringLiteral("No carts were added to the database!"));
    EXPECT_EQ(answers().shown(QStringLiteral("msgbox")).last().style, services::vbExclamation);
    EXPECT_EQ(audioRows().size(), 3);
}

TEST_P(AudioReportWindow, ACancelledImportShowsNothing)
{
    desk::frmAudioReport *window = open();
    const QString question = QStringLiteral("Are you sure you want to import these Carts into the Database");
    // The three cases stop at different points: before the chooser, in the chooser, and after it
    // with nothing to import. No preferred category is set in this test, so the chooser is
    // expected to preselect 100, not the 102 of the import test.
    const struct {
        const char *name;
        QStringList carts;
        int answer;
        int category; // -1: no chooser expected; 0: cancel it
    } cases[] = {
        {"No to the question", {"9003"}, services::vbNo, -1},
        {"cancelled category", {"9003"}, services::vbYes, 0},
        {"no carts listed", {}, services::vbYes, 100},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        answers().clear();
        m_preselected = -1;
        listCarts(*window, c.carts);
        answers().answer(c.answer);
        // A chooser answer is prepared only where a chooser is due, so that none is left waiting
        // for a later case.
        if (c.category >= 0)
            answerCategory(c.category);
        click(*window, "dbimport");
        // The question must be the only message. Even the empty list, which gets past the chooser,
        // must not bring up the "No carts were added" message.
        EXPECT_EQ(messages(), QStringList{question});
        // The chooser showed exactly when expected, offering the default.
        EXPECT_EQ(m_preselected, c.category >= 0 ? 100 : -1);
        EXPECT_TRUE(audioRows().isEmpty());
    }
}

TEST_P(AudioReportWindow, EditImportAndPlayRequestsReachTheirWindows)
{
    desk::windowCatalogue().Clear();
    desk::windowCatalogue().Register(desk::WindowKinds::frmVelourEdit,
                                     [](QWidget *) -> desk::Form * { return new TestEditor; });
    desk::windowCatalogue().Register(desk::WindowKinds::frmImportAudio,
                                     [](QWidget *) -> desk::Form * { return new TestWizard; });
    // The list is static and the test runs once per engine, so entries from the first run would
    // otherwise still be there in the second.
    TestWizard::shown.clear();
    playout::AudioDevice::setNullOnly(true, true);
    desk::programObjects().AudioSettings = std::make_shared<audiostore::RunAudioSettings>();
    // The maker has to be in place before InitialiseAudio is called. Two players are asked for
    // because carts 9002 and 9004 must both still be held when they are looked up below.
    AudioPlayer_FN::setPlayersMaker([] {
        playout::PlayoutPlayers::Options options;
        options.count = 2;
        return std::make_shared<playout::PlayoutPlayers>(options);
    });
    int16_t value = -1;
    ASSERT_TRUE(AudioPlayer_FN::InitialiseAudio(value));

    desk::frmAudioReport *window = open();
    emit window->ctlBrowser->EditCart(QStringLiteral("9003"));
    emit window->ctlBrowser->EditCart(QStringLiteral("9050")); // no such cart: nothing opens
    emit window->ctlBrowser->ImportCD(QStringLiteral("9010"));
    emit window->ctlBrowser->ImportFiles(QStringLiteral("9011"));
    emit window->ctlBrowser->PlayCart(QStringLiteral("9002"));
    emit window->ctlBrowser->CartChosen(QStringLiteral("9004"));

    // The cast gives null both when no editor was opened and when the form found is not the test's
    // own, so the next line covers both.
    auto *editor = dynamic_cast<TestEditor *>(desk::Forms::Find("frmVelourEdit"));
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->opened, QStringList{QStringLiteral("9003")});
    // The number in front is the source passed to the wizard: 1 for the CD request and 2 for the
    // files request.
    EXPECT_EQ(TestWizard::shown, (QStringList{QStringLiteral("1 9010"), QStringLiteral("2 9011")}));
    const auto players = AudioPlayer_FN::Players();
    ASSERT_TRUE(players);
    for (const char *cart : {"9002", "9004"})
        EXPECT_GT(players->PlayerHoldingCart(m_store->NormaliseCart(QString::fromLatin1(cart))), 0) << cart;
    EXPECT_TRUE(messages().isEmpty());

    // The audio, the maker, the device setting and the catalogue are shared by the whole program,
    // so they are put back here for the tests that follow.
    AudioPlayer_FN::TerminateAudio();
    AudioPlayer_FN::setPlayersMaker({});
    playout::AudioDevice::setNullOnly(false);
    desk::windowCatalogue().Clear();
}

TEST_P(AudioReportWindow, TheCatalogueMakesIt)
{
    desk::windowCatalogue().Clear();
    // The catalogue was just emptied, so the window can only come from what RegisterReportWindows
    // adds.
    desk::RegisterReportWindows();
    desk::Form *form = desk::windowCatalogue().Create(QString::fromLatin1(desk::WindowKinds::frmAudioReport), nullptr);
    auto *window = dynamic_cast<desk::frmAudioReport *>(form);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->ctlBrowser->DisplayMode(), 3);
    EXPECT_TRUE(window->ctlBrowser->Button(QStringLiteral("dbimport")));
    // The choice offers the saved audio reports, the defaults first.
    answers().answer(2);
    // The queued answer picks from the list that BrowserReady shows. The settings compared below
    // prove that the picked report was loaded into the browser.
    ASSERT_TRUE(window->BrowserReady());
    // The folder is new for each test, so a report saved by another test cannot add to these three
    // entries.
    EXPECT_EQ(answers().shown(QStringLiteral("list")).first().offered.toStringList().size(), 3);
    EXPECT_EQ(window->ctlBrowser->CurrentSettings(), QStringLiteral(R"(AudFmtMode="0" OvSizeExtro=20)"));
    desk::windowCatalogue().Clear();
}

} // namespace

NEWSROOM_ON_BOTH_ENGINES(AudioReportWindow);
