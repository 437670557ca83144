// The on-air display on air, inside a main window, headless: carts made from
// tones played by the display's streaming players on stepped null devices;
// a test players engine with a recorder whose reports the test raises; the
// fake clock for the clock button. The space bar, cell clicks and links, the
// progress bars, the keys, Reset, recording and its arc, the recording's
// task list after the display has closed, and closing.
#include "BulletinEditorRun.h"

#include "../main/KelvaneRun.h"
#include "../players/TestPlayers.h"
#include "AudioFixtures.h"

#include "bulletins/ReaderPlayerCell.h"
#include "bulletins/cNewsBulletinDisplay.h"
#include "bulletins/frmBulletinDisplay.h"
#include "dispatch/ItemWindows.h"
#include "frmMain/RecordingTasks.h"
#include "interfaces/IfrmInstantCarts.h"
#include "interfaces/IfrmWebBrowser.h"
#include "players/AudioPlayer_FN.h"
#include "run/ProgramObjects.h"

#include "audiostore/DuzoRazAudio.h"
#include "audiostore/HDItem.h"
#include "audiostore/HDItemList.h"
#include "hoverbutton/uHoverButton.h"
#include "playout/NullAudioDevice.h"
#include "playout/uVelourPlayer4.h"
#include "recorder/uRecorder.h"
#include "services/Clock.h"

#include <QDesktopServices>
#include <QFile>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QToolBar>
#include <QToolButton>

using desk::frmBulletinDisplay;
using newscore::cNewsBulletin;
using playout::uVelourPlayer4;

namespace {

// A recorder whose recorded time the test sets.
class TimedRecorder : public playerstest::TestRecorder {
public:
    float RecordedLength() const override { return recorded; }
    float recorded = 0;
};

// The desktop's mail program: keeps the addresses it was handed.
class MailProgram : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void open(const QUrl &url) { opened << url; }
};

// A web-site window that keeps the addresses it was asked to show.
class TestWebBrowser : public QWidget, public desk::Form, public desk::IfrmWebBrowser {
public:
    TestWebBrowser() : Form(static_cast<QWidget &>(*this)) {}
    QString CurrentURL() const override { return addresses.isEmpty() ? QString() : addresses.last(); }
    void ShowWebsite(const directory::Website &) override {}
    void Navigate(const QString &address) override { addresses << address; }
    inline static QStringList addresses;
};

// The instant-cart window: keeps the actions it was asked and notes its unload.
class TestInstantCarts : public QWidget, public desk::Form, public desk::IfrmInstantCarts {
public:
    explicit TestInstantCarts(QWidget *owner) : QWidget(owner, Qt::Window), Form(static_cast<QWidget &>(*this)) {}
    bool ProcessAction(int32_t action, int32_t index, bool) override
    {
        actions << QStringLiteral("%1,%2").arg(action).arg(index);
        return true;
    }
    inline static QStringList actions;
    inline static int unloads = 0;

protected:
    void Form_Unload(bool &) override { ++unloads; }
};

class frmBulletinDisplayPlayingTest : public kelvanetest::KelvaneRunTest {
protected:
    void SetUp() override
    {
        playout::AudioDevice::setNullOnly(true, true);
        engine = std::make_shared<playerstest::TestPlayers>(2, false);
        engine->recorder = std::make_unique<TimedRecorder>();
        AudioPlayer_FN::setPlayersMaker([this] { return engine; });
        AudioPlayer_FN::setQuickRecordHandler([this](QString &cart, QString &title, float &maxLength, bool &) {
            quickRecords << QStringLiteral("%1|%2|%3").arg(cart, title).arg(maxLength);
            return true;
        });
        KelvaneRunTest::SetUp();
        windows = std::make_unique<bulletintest::BulletinWindows>();
        desk::windowCatalogue().Register(desk::WindowKinds::frmBulletinDisplay,
                                         [](QWidget *) -> desk::Form * { return new frmBulletinDisplay; });
        desk::windowCatalogue().Register(desk::WindowKinds::frmWebBrowser,
                                         [](QWidget *) -> desk::Form * { return new TestWebBrowser; });
        TestWebBrowser::addresses.clear();
    }
    void TearDown() override
    {
        for (desk::Form *form : desk::Forms::All())
            if (dynamic_cast<frmBulletinDisplay *>(form))
                form->Unload(desk::vbFormCode);
        QCoreApplication::processEvents();
        KelvaneRunTest::TearDown();
        windows.reset();
        desk::ClearRecordingTasks();
        AudioPlayer_FN::setQuickRecordHandler({});
        AudioPlayer_FN::setPlayersMaker({});
        playout::AudioDevice::setNullOnly(false);
    }

    newscore::cNewsDB &db() { return *desk::newsProgram().NewsDB; }
    TimedRecorder &recorder() { return static_cast<TimedRecorder &>(*engine->recorder); }

    // A cart of the run's store holding a tone of that length.
    QString toneCart(const QString &cart, double seconds)
    {
        const auto &store = desk::programObjects().DuzoRazAudio;
        if (store && !store->AudioFileOf(cart).isEmpty())
            return cart; // made for an earlier display of the test
        const QString wav = files.filePath(cart + ".wav");
        audiotest::Tone tone;
        tone.frames = int64_t(seconds * tone.sampleRate);
        EXPECT_TRUE(audiotest::writeWav(wav, tone));
        EXPECT_TRUE(store && store->ImportAudioFile(cart, wav, audiostore::kImportNewAudio));
        return cart;
    }
    std::shared_ptr<newscore::cNewsStory> story(const QString &title, const QStringList &carts)
    {
        auto item = db().GetNewStory();
        item->setTitle(title);
        item->setBody(QStringLiteral("<p>Words for the air.</p>"));
        for (const QString &cart : carts)
            item->HDItems()->Add(desk::programObjects().DuzoRazAudio->GetHDItem(cart));
        EXPECT_TRUE(db().SaveStory(item));
        return item;
    }
    std::shared_ptr<newscore::cNewsAudio> clip(const QString &cart, float seconds)
    {
        // One audio item a cart: a later display of the test takes it again.
        if (const int32_t reference = db().GetAudioReferenceByHDRef(cart))
            return db().GetAudio(reference);
        auto item = bulletintest::audio(QStringLiteral("Clip ") + cart, seconds);
        item->setHDReference(cart);
        EXPECT_TRUE(db().SaveAudio(item, false));
        return item;
    }
    frmBulletinDisplay *show(const std::shared_ptr<cNewsBulletin> &bulletin)
    {
        EXPECT_TRUE(db().SaveBulletin(bulletin));
        auto *display = dynamic_cast<frmBulletinDisplay *>(desk::Desk4_FN::OpenBulletinDisplay(bulletin));
        QCoreApplication::processEvents();
        return display;
    }
    // Item 1 a story with two long carts, item 2 a story without, item 3 an
    // audio item with a 2-second cart.
    frmBulletinDisplay *showThreeItems(float maxRecording = 0)
    {
        auto bulletin = bulletintest::bulletinOf(
            QStringLiteral("Nine o'clock news"),
            {story(QStringLiteral("Two voices"), {toneCart("00201", 30), toneCart("00202", 30)}),
             story(QStringLiteral("Just words"), {}), clip(toneCart("00203", 2), 2)});
        bulletin->setRecordHDReference(QStringLiteral("00250"));
        bulletin->setMaxRecordingLength(maxRecording);
        bulletin->setPostRecordingTasks(QStringLiteral("Nonsense"));
        return show(bulletin);
    }

    // Runs every playing player's device by `seconds` of audio.
    static void play(frmBulletinDisplay &display, double seconds)
    {
        const int64_t chunk = playout::kEngineRate / 20;
        for (int64_t left = int64_t(seconds * playout::kEngineRate); left > 0; left -= chunk) {
            for (int p = 1; p < display.ctlVLPlayer.size(); ++p) {
                uVelourPlayer4 *player = display.ctlVLPlayer.at(p);
                if (!player->OutputDevice() || player->State() != uVelourPlayer4::vsPlaying)
                    continue;
                player->WaitBuffered(chunk + playout::kPeriodFrames, 5000);
                static_cast<playout::NullAudioDevice *>(player->OutputDevice())->step(int(std::min(left, chunk)));
                player->ProcessNotifications();
            }
        }
    }
    static uVelourPlayer4 *playerOf(const frmBulletinDisplay &display, const QString &tag)
    {
        for (int p = 1; p < display.ctlVLPlayer.size(); ++p)
            if (display.ctlVLPlayer.at(p)->Tag == tag)
                return display.ctlVLPlayer.at(p);
        return nullptr;
    }
    static QStringList playing(const frmBulletinDisplay &display)
    {
        QStringList tags;
        for (int p = 1; p < display.ctlVLPlayer.size(); ++p)
            if (display.ctlVLPlayer.at(p)->State() == uVelourPlayer4::vsPlaying)
                tags << display.ctlVLPlayer.at(p)->Tag;
        return tags;
    }
    static QString picture(const frmBulletinDisplay &display, const QString &suffix)
    {
        const auto *cell = qobject_cast<desk::ReaderPlayerCell *>(
            display.reader()->Element(QStringLiteral("playerImage_") + suffix));
        return cell ? cell->Picture() : QStringLiteral("(none)");
    }
    static void press(frmBulletinDisplay &display, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(&display, Qt::Key(key), modifiers);
    }
    void recorderReports(int32_t code, float seconds)
    {
        emit engine->RecorderEvent(code, QStringLiteral("00250"), seconds, 0, QString(), QString());
    }
    int taskPrompts()
    {
        int count = 0;
        for (const auto &shown : run.answerer().shown(QStringLiteral("msgbox")))
            count += shown.prompt.contains(QStringLiteral("'Nonsense' is not a valid Task")) ? 1 : 0;
        return count;
    }

    QTemporaryDir files;
    std::shared_ptr<playerstest::TestPlayers> engine;
    QStringList quickRecords;
    std::unique_ptr<bulletintest::BulletinWindows> windows;
};

TEST_F(frmBulletinDisplayPlayingTest, TheSpaceBarPlaysTheItemsCartsInTurnThenStopsThem)
{
    frmBulletinDisplay *display = showThreeItems();
    ASSERT_TRUE(display);
    ASSERT_EQ(display->CurrentItem(), 1);

    press(*display, Qt::Key_Space);
    EXPECT_EQ(playing(*display), QStringList{"1_a"});
    EXPECT_EQ(picture(*display, "1_a"), "PlayerNowPlaying.gif");
    EXPECT_EQ(picture(*display, "1_b"), "PlayerNext.gif");

    press(*display, Qt::Key_Space);
    EXPECT_EQ(playing(*display), (QStringList{"1_a", "1_b"}));
    EXPECT_EQ(display->NextPlayerIndex(), 9999);

    press(*display, Qt::Key_Space);
    EXPECT_TRUE(playing(*display).isEmpty());
    EXPECT_EQ(display->PlayerTags().value(display->NextPlayerIndex()), "playerImage_1_a");
    EXPECT_EQ(picture(*display, "1_a"), "PlayerNext.gif");
    EXPECT_EQ(picture(*display, "1_b"), "Player.gif");

    // An item without carts plays nothing.
    display->mclsBulletinDisplay_StoryActive(2);
    const int players = int(display->ctlVLPlayer.size());
    press(*display, Qt::Key_Space);
    EXPECT_TRUE(playing(*display).isEmpty());
    EXPECT_EQ(display->ctlVLPlayer.size(), players);
}

TEST_F(frmBulletinDisplayPlayingTest, ClicksOnCellsAndLinksPlayAndStopCartsAndTheReaderNeverLeaves)
{
    frmBulletinDisplay *display = showThreeItems();
    ASSERT_TRUE(display);
    auto click = [display](const char *suffix) {
        QWidget *cell = display->reader()->Element(QStringLiteral("playerImage_") + suffix);
        ASSERT_TRUE(cell) << suffix;
        QTest::mouseClick(cell, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    };
    click("1_a");
    EXPECT_EQ(playing(*display), QStringList{"1_a"});
    click("1_b");
    EXPECT_EQ(playing(*display), (QStringList{"1_a", "1_b"}));
    click("1_a");
    EXPECT_EQ(playing(*display), QStringList{"1_b"});
    EXPECT_EQ(playerOf(*display, "1_a")->State(), uVelourPlayer4::vsReady);

    bool cancel = false;
    display->webReader_BeforeNavigate2("audioclick:ItemReference=3&AudioIndex=a", cancel);
    EXPECT_TRUE(cancel);
    EXPECT_TRUE(playing(*display).contains("3_a"));
    // Carts that are not there play nothing.
    for (const char *link : {"audioclick:ItemReference=2&AudioIndex=a", "audioclick:ItemReference=3&AudioIndex=b",
                             "audioclick:ItemReference=9&AudioIndex=a"}) {
        display->webReader_BeforeNavigate2(link, cancel);
        EXPECT_EQ(playing(*display).size(), 2) << link;
    }

    QWidget *page = display->webReader->widget();
    const int32_t row = display->reader()->ActiveStory();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString notes = folder.filePath(QStringLiteral("notes.txt"));
    {
        QFile file(notes);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("Flood levels at noon\n");
    }
    const QString there = QUrl::fromLocalFile(notes).toString();
    const QString missing = QUrl::fromLocalFile(folder.filePath(QStringLiteral("gone.txt"))).toString();
    const QString folderLink = QUrl::fromLocalFile(folder.path()).toString();
    // What each address does: the web window shows web, FTP and existing
    // files; everything else is refused in words and opens nothing.
    struct Case {
        QString address;
        bool webWindow;
        const char *told; // part of the sentence of a refusal
    };
    run.answerer().clear();
    MailProgram mail;
    QDesktopServices::setUrlHandler(QStringLiteral("mailto"), &mail, "open");
    for (const Case &c : {Case{QStringLiteral("https://example.org/story"), true, nullptr},
                          Case{QStringLiteral("ftp://ftp.example.org/pub/floods.txt"), true, nullptr},
                          Case{there, true, nullptr},
                          Case{missing, false, "gone.txt"},
                          Case{folderLink, false, "is not there"},
                          Case{QStringLiteral("javascript:alert(1)"), false, "javascript:alert(1)"},
                          Case{QStringLiteral("x-run:/usr/bin/xterm"), false, "only web, FTP, file and e-mail"}}) {
        TestWebBrowser::addresses.clear();
        run.answerer().clear();
        cancel = false;
        display->webReader_BeforeNavigate2(c.address, cancel);
        EXPECT_TRUE(cancel) << c.address.toStdString();
        EXPECT_EQ(TestWebBrowser::addresses, c.webWindow ? QStringList{c.address} : QStringList{})
            << c.address.toStdString();
        const auto told = run.answerer().shown(QStringLiteral("msgbox"));
        if (c.told) {
            ASSERT_EQ(told.size(), 1) << c.address.toStdString();
            EXPECT_TRUE(told.first().prompt.contains(QString::fromLatin1(c.told))) << told.first().prompt.toStdString();
        } else {
            EXPECT_TRUE(told.isEmpty()) << c.address.toStdString();
        }
    }
    QDesktopServices::unsetUrlHandler(QStringLiteral("mailto"));
    EXPECT_TRUE(mail.opened.isEmpty()) << "no desktop program for anything but e-mail";
    EXPECT_EQ(display->webReader->widget(), page);
    EXPECT_EQ(display->reader()->ActiveStory(), row);
}

TEST_F(frmBulletinDisplayPlayingTest, ALinkInAStoryOpensTheWebWindowAndTheReaderStays)
{
    auto linked = db().GetNewStory();
    linked->setTitle(QStringLiteral("Flood warning"));
    linked->setBody(QStringLiteral("<p>See the <a href=\"https://flood.example/map\">flood map</a> or "
                                   "<a href=\"mailto:desk@radio.example\">write to us</a>.</p>"));
    ASSERT_TRUE(db().SaveStory(linked));
    frmBulletinDisplay *display = show(bulletintest::bulletinOf(QStringLiteral("Floods"), {linked}));
    ASSERT_TRUE(display);
    QWidget *row = display->reader()->Element(QStringLiteral("storycontainer_1"));
    ASSERT_TRUE(row);
    auto *text = row->findChild<QTextBrowser *>(QStringLiteral("storyText"));
    ASSERT_TRUE(text);
    // Where the person sees the words of a link, and clicks.
    const auto clickOn = [text](const QString &words) {
        const QTextCursor found = text->document()->find(words);
        EXPECT_FALSE(found.isNull()) << words.toStdString();
        QTextCursor middle(text->document());
        middle.setPosition((found.selectionStart() + found.selectionEnd()) / 2);
        const QPoint at = text->cursorRect(middle).center();
        EXPECT_FALSE(text->anchorAt(at).isEmpty()) << words.toStdString() << " is shown as a link";
        QTest::mouseClick(text->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    };
    const int32_t active = display->reader()->ActiveStory();
    QWidget *page = display->webReader->widget();

    MailProgram mail;
    QDesktopServices::setUrlHandler(QStringLiteral("mailto"), &mail, "open");
    clickOn(QStringLiteral("flood map"));
    EXPECT_EQ(TestWebBrowser::addresses, QStringList{"https://flood.example/map"});
    EXPECT_TRUE(mail.opened.isEmpty());
    // An e-mail address goes to the desktop's mail program, and the reader
    // stays where it was.
    clickOn(QStringLiteral("write to us"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("mailto"));
    EXPECT_EQ(mail.opened, QList<QUrl>{QUrl(QStringLiteral("mailto:desk@radio.example"))});
    EXPECT_EQ(TestWebBrowser::addresses, QStringList{"https://flood.example/map"});
    EXPECT_EQ(display->webReader->widget(), page);
    EXPECT_EQ(display->reader()->ActiveStory(), active);
}

TEST_F(frmBulletinDisplayPlayingTest, TheProgressBarAndTimeFollowTheCartToItsEnd)
{
    auto bulletin = bulletintest::bulletinOf(QStringLiteral("Headlines"), {clip(toneCart("00211", 8), 8)});
    frmBulletinDisplay *display = show(bulletin);
    ASSERT_TRUE(display);
    QWidget *bar = display->reader()->Element("pbProgress1_a");
    auto *time = qobject_cast<QLabel *>(display->reader()->Element("lblTime1_a"));
    auto *length = qobject_cast<QLabel *>(display->reader()->Element("lblLength1_a"));
    ASSERT_TRUE(bar && time && length);

    press(*display, Qt::Key_Space);
    EXPECT_EQ(display->NextPlayerIndex(), 9999);
    play(*display, 2);
    EXPECT_NEAR(bar->property("percent").toFloat(), 25, 3);
    EXPECT_TRUE(bar->styleSheet().contains("#39c832", Qt::CaseInsensitive)) << bar->styleSheet().toStdString();
    EXPECT_EQ(time->text(), "0:06");
    play(*display, 3.5);
    EXPECT_TRUE(bar->styleSheet().contains("#ff0000", Qt::CaseInsensitive)) << bar->styleSheet().toStdString();

    play(*display, 3);
    EXPECT_EQ(display->ctlVLPlayer.at(1)->State(), uVelourPlayer4::vsClosed);
    EXPECT_TRUE(display->ctlVLPlayer.at(1)->Tag.isEmpty());
    EXPECT_EQ(bar->property("percent").toFloat(), 0);
    EXPECT_EQ(time->text(), length->text());
    EXPECT_EQ(display->NextPlayerIndex(), 1);
    EXPECT_EQ(picture(*display, "1_a"), "PlayerNext.gif");
}

TEST_F(frmBulletinDisplayPlayingTest, KeysMoveBetweenItemsSwallowF5AndPassTheRestOn)
{
    frmBulletinDisplay *display = showThreeItems();
    ASSERT_TRUE(display);
    struct Case {
        int item;
        int key;
        Qt::KeyboardModifiers modifiers;
        int itemAfter;
        int functionKeys; // the players' function keys reached
        int quickRecords;
    } cases[] = {
        {1, Qt::Key_Minus, Qt::KeypadModifier, 1, 0, 0},
        {3, Qt::Key_Plus, Qt::KeypadModifier, 3, 0, 0},
        {1, Qt::Key_Plus, Qt::KeypadModifier, 2, 0, 0},
        {3, Qt::Key_Minus, Qt::KeypadModifier, 2, 0, 0},
        {1, Qt::Key_F5, Qt::NoModifier, 1, 0, 0},
        {1, Qt::Key_F5, Qt::ShiftModifier, 1, 1, 0},
        {1, Qt::Key_Insert, Qt::ControlModifier | Qt::ShiftModifier, 1, 0, 1},
    };
    for (const Case &c : cases) {
        display->reader()->ScrollToStory(int16_t(c.item));
        display->mclsBulletinDisplay_StoryActive(c.item);
        engine->functionKeys.clear();
        quickRecords.clear();
        press(*display, c.key, c.modifiers);
        QCoreApplication::processEvents();
        EXPECT_EQ(display->CurrentItem(), c.itemAfter) << c.key << " on " << c.item;
        EXPECT_EQ(int(engine->functionKeys.size()), c.functionKeys) << c.key;
        EXPECT_EQ(int(quickRecords.size()), c.quickRecords) << c.key;
    }
    EXPECT_EQ(display->reader()->PlayersHTMLTags(), display->PlayerTags()); // F5 reloaded nothing
}

TEST_F(frmBulletinDisplayPlayingTest, TheClockButtonShowsTheTimeOfDayOrTheElapsedTime)
{
    auto clock = std::make_shared<services::FakeClock>(QDateTime(QDate(2026, 3, 2), QTime(9, 41, 7), Qt::UTC));
    const auto previous = services::installClock(clock);
    frmBulletinDisplay *display = showThreeItems();
    ASSERT_TRUE(display);
    display->tmrClock_Timer();
    EXPECT_EQ(display->hovClock->text(), "09:41:07");

    // Within one second the caption is left alone.
    display->hovClock->setText("written once");
    for (int tick = 0; tick < 4; ++tick) {
        clock->advanceMs(50);
        display->tmrClock_Timer();
    }
    EXPECT_EQ(display->hovClock->text(), "written once");

    display->hovClock->click();
    EXPECT_TRUE(display->ElapsedClock());
    EXPECT_TRUE(display->hovClock->Pressed());
    EXPECT_EQ(display->hovClock->BackColor(), QColor(0, 255, 0));
    EXPECT_EQ(display->hovClock->text(), "00:00.0");
    clock->advanceMs(61250);
    display->tmrClock_Timer();
    EXPECT_EQ(display->hovClock->text(), "01:01.2");

    display->hovClock->click();
    EXPECT_FALSE(display->hovClock->BackColor().isValid());
    EXPECT_EQ(display->hovClock->text(), "09:42:08");
    services::installClock(previous);
}

TEST_F(frmBulletinDisplayPlayingTest, ResetAsksThenStopsEverythingAndGoesBackToItemOne)
{
    frmBulletinDisplay *display = showThreeItems();
    ASSERT_TRUE(display);
    press(*display, Qt::Key_Space);
    press(*display, Qt::Key_Space);
    display->mclsBulletinDisplay_StoryActive(3);
    press(*display, Qt::Key_Space);
    recorder().state = audiostore::kRecorderRecording;
    ASSERT_EQ(playing(*display).size(), 3);

    // No is the default answer.
    run.answerer().clear();
    display->hovReset->click();
    const auto asked = run.answerer().shown(QStringLiteral("msgbox"));
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked.first().prompt, "Are you sure you want to reset this bulletin?");
    EXPECT_EQ(asked.first().style & services::vbDefaultButton2, services::vbDefaultButton2);
    EXPECT_EQ(playing(*display).size(), 3);
    EXPECT_TRUE(recorder().stops.isEmpty());

    run.answerer().answer(int(services::vbYes));
    display->hovReset->click();
    QCoreApplication::processEvents();
    EXPECT_TRUE(playing(*display).isEmpty());
    EXPECT_EQ(recorder().stops, QList<int32_t>{0});
    EXPECT_EQ(display->CurrentItem(), 1);
    EXPECT_EQ(display->PlayerTags().value(display->NextPlayerIndex()), "playerImage_1_a");
}

TEST_F(frmBulletinDisplayPlayingTest, RecordingTurnsTheArcIntoAGaugeAndTheButtonActsByState)
{
    frmBulletinDisplay *display = showThreeItems(60);
    ASSERT_TRUE(display);
    ASSERT_TRUE(display->ClockReady());
    EXPECT_TRUE(display->ctlRecorder->isVisibleTo(display));
    constexpr uint32_t blue = 0x00FF0000, yellow = 0x0000FFFF, red = 0x000000FF;
    const std::pair<float, uint32_t> arcs[] = {{10, blue}, {49.9f, blue}, {50, yellow},
                                               {54.9f, yellow}, {55, red}, {59, red}};
    for (const auto &[seconds, colour] : arcs) {
        recorderReports(111, seconds);
        EXPECT_EQ(display->RecordingArcColour(), colour) << seconds;
        EXPECT_FLOAT_EQ(display->RecordingArcPosition(), seconds);
    }
    const int draws = display->ClockDraws();
    recorderReports(111, 59);
    EXPECT_EQ(display->ClockDraws(), draws);
    recorder().recorded = 42;
    recorderReports(11, 59);
    EXPECT_FLOAT_EQ(display->RecordingArcPosition(), 42);
    recorderReports(18, 59);
    EXPECT_FLOAT_EQ(display->RecordingArcPosition(), 0);

    // The record button by the recorder's state: armed stops, at rest
    // starts the bulletin's recording.
    for (int32_t state : {5, 18}) {
        recorder().state = state;
        display->ctlRecorder->cmdRecord->click();
    }
    EXPECT_EQ(recorder().stops, QList<int32_t>{2});
    EXPECT_EQ(quickRecords, QStringList{"00250|Nine o'clock news|60"});

    // Without a maximum the arc stays blue.
    frmBulletinDisplay *unlimited = showThreeItems(0);
    ASSERT_EQ(unlimited, display);
    recorderReports(111, 59);
    EXPECT_EQ(display->RecordingArcColour(), blue);
}

TEST_F(frmBulletinDisplayPlayingTest, OnAirTheRecordButtonRecordsAndNeverPauses)
{
    frmBulletinDisplay *display = showThreeItems(60);
    ASSERT_TRUE(display);
    const struct {
        int32_t state, stateAfter;
        int resumes;
    } cases[] = {
        {9, 11, 1},  // paused: records again
        {10, 10, 0}, // no state the button acts on
        {11, 11, 1}, // recording: carries on, a second press changes nothing
        {12, 12, 0},
    };
    for (const auto &c : cases) {
        recorder().state = c.state;
        recorder().resumes = 0;
        display->ctlRecorder->cmdRecord->click();
        display->ctlRecorder->cmdRecord->click();
        EXPECT_EQ(recorder().state, c.stateAfter) << c.state;
        EXPECT_EQ(recorder().resumes, 2 * c.resumes) << c.state;
    }
    EXPECT_EQ(recorder().pauses, 0);
    EXPECT_TRUE(recorder().stops.isEmpty());
    EXPECT_TRUE(quickRecords.isEmpty());
}

TEST_F(frmBulletinDisplayPlayingTest, TheTaskListRunsOnceWhenTheRecordingEndsEvenAfterClosing)
{
    frmBulletinDisplay *display = showThreeItems(60);
    ASSERT_TRUE(display);
    display->ctlRecorder->cmdRecord->click();
    ASSERT_EQ(quickRecords.size(), 1);
    recorder().state = audiostore::kRecorderRecording;
    display->Unload(desk::vbFormCode);
    QCoreApplication::processEvents();
    EXPECT_TRUE(recorder().stops.isEmpty());

    recorderReports(18, 30);
    EXPECT_EQ(taskPrompts(), 1);
    recorderReports(18, 30);
    EXPECT_EQ(taskPrompts(), 1);

    // A recording the display did not start: found through the open display.
    display = showThreeItems(60);
    ASSERT_TRUE(display);
    recorderReports(18, 30);
    EXPECT_EQ(taskPrompts(), 2);
    display->Unload(desk::vbFormCode);
    QCoreApplication::processEvents();
    recorderReports(18, 30);
    EXPECT_EQ(taskPrompts(), 2);
}

TEST_F(frmBulletinDisplayPlayingTest, OpenedAsTheSettingsAskTheDisplayTakesThePanesAndClosingGivesThemBackLeavingTheRecording)
{
    TestInstantCarts::actions.clear();
    TestInstantCarts::unloads = 0;
    desk::windowCatalogue().Register(desk::WindowKinds::frmInstantCarts,
                                     [](QWidget *owner) -> desk::Form * { return new TestInstantCarts(owner); });
    // The workstation hides the players bar and the panes for the display.
    desk::frmMain &main = *run.window;
    const auto &settings = desk::newsProgram().ProgramSettings;
    ASSERT_TRUE(settings);
    settings->BulletinsHidePlayers = true;
    settings->BulletinsHideInfoTabs = true;
    QToolBar *toolbar = main.Menus().toolbar;
    const QList<QWidget *> taken{main.picMainTabs, toolbar, main.picOpenItems, main.picAudioBar};
    for (QWidget *part : taken)
        ASSERT_TRUE(part->isVisibleTo(&main)) << part->objectName().toStdString();
    frmBulletinDisplay *display = showThreeItems(60);
    desk::windowCatalogue().Register(desk::WindowKinds::frmInstantCarts, [](QWidget *) -> desk::Form * { return nullptr; });
    ASSERT_TRUE(display);
    ASSERT_TRUE(display->InstantCartsWindow());
    EXPECT_EQ(display->InstantCartsWindow()->parentWidget(), display->picInstantCarts);
    EXPECT_EQ(TestInstantCarts::actions, QStringList{"0,-1"});
    EXPECT_TRUE(main.mbSuperMaximised);
    for (QWidget *part : taken)
        EXPECT_FALSE(part->isVisibleTo(&main)) << part->objectName().toStdString();
    QMdiSubWindow *frame = desk::ItemWindows::SubWindow(*display);
    ASSERT_TRUE(frame);
    EXPECT_TRUE(frame->isMaximized());

    // A web page opened from the reader takes the maximised place; when it
    // goes, the display has the whole window again.
    bool cancel = false;
    display->webReader_BeforeNavigate2("https://example.org/floods", cancel);
    QCoreApplication::processEvents();
    const auto webWindows = desk::ItemWindows::OfKind<desk::IfrmWebBrowser>();
    ASSERT_EQ(webWindows.size(), 1);
    EXPECT_EQ(TestWebBrowser::addresses, QStringList{"https://example.org/floods"});
    webWindows.first()->Unload(desk::vbFormCode);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    EXPECT_EQ(main.MdiArea()->activeSubWindow(), frame);
    EXPECT_TRUE(frame->isMaximized());
    EXPECT_TRUE(main.mbSuperMaximised);

    press(*display, Qt::Key_Space);
    press(*display, Qt::Key_Space);
    QList<QPointer<uVelourPlayer4>> players;
    for (int p = 1; p < display->ctlVLPlayer.size(); ++p)
        players << display->ctlVLPlayer.at(p);
    ASSERT_EQ(players.size(), 2);
    recorder().state = audiostore::kRecorderRecording;

    display->Unload(desk::vbFormCode);
    QCoreApplication::processEvents();
    for (const auto &player : players)
        EXPECT_TRUE(player.isNull());
    for (QWidget *part : taken)
        EXPECT_TRUE(part->isVisibleTo(&main)) << part->objectName().toStdString();
    EXPECT_FALSE(main.mbSuperMaximised);
    EXPECT_EQ(TestInstantCarts::unloads, 1);
    EXPECT_TRUE(recorder().stops.isEmpty());
    EXPECT_EQ(recorder().state, audiostore::kRecorderRecording);

    // Without the settings the display leaves the main window as it is.
    settings->BulletinsHidePlayers = false;
    settings->BulletinsHideInfoTabs = false;
    display = showThreeItems(60);
    ASSERT_TRUE(display);
    EXPECT_FALSE(main.mbSuperMaximised);
    for (QWidget *part : taken)
        EXPECT_TRUE(part->isVisibleTo(&main)) << part->objectName().toStdString();
}

} // namespace

TEST_F(frmBulletinDisplayPlayingTest, ARecordingStoppedForAnInputThatGivesNoSoundShowsItOnTheButtonAndInWords)
{
    frmBulletinDisplay *display = showThreeItems(60);
    ASSERT_TRUE(display);
    const QString reason = QStringLiteral("No sound is coming from the input device (USB Microphone): it has "
                                          "delivered nothing for 3 seconds, so the recording was stopped.");
    controls::uRecorder &control = *display->ctlRecorder;
    recorder().state = 11;
    control.Refresh();
    emit engine->RecorderEvent(audiostore::kRecorderEventStopRequested, QStringLiteral("00250"), 0, 0, reason, QString());
    // Stopped: the words and the button still say why.
    recorder().state = 18;
    recorderReports(18, 0);
    EXPECT_EQ(control.lblState->text(), QStringLiteral("No sound from the input"));
    EXPECT_EQ(control.lblState->toolTip(), reason);
    EXPECT_EQ(control.cmdRecord->accessibleDescription(), reason);
    EXPECT_TRUE(control.cmdRecord->toolTip().contains(QStringLiteral("no sound from the input")));
    // The next recording clears it.
    recorder().state = 11;
    control.Refresh();
    EXPECT_EQ(control.lblState->text(), QStringLiteral("Recording"));
    EXPECT_TRUE(control.cmdRecord->accessibleDescription().isEmpty());
}

#include "frmBulletinDisplayPlayingTest.moc"
