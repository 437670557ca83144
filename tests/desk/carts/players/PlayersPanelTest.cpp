// The players panel over the real engine: drops on its mini players, the
// focus hand-back, the studio lines its player events switch, its error
// handling and the stop policy of keys and stop buttons.

#include "carts/Hardware3_FN.h"
#include "SystemDirectory.h"
#include "carts/IHardware3Callback.h"
#include "carts/InstantCartsFN.h"
#include "carts/frmListPlayerList.h"
#include "carts/frmPlayers.h"
#include "forms/Forms.h"
#include "players/AudioPlayer_FN.h"
#include "run/ProgramObjects.h"

#include "ScopedConfigFolders.h"
#include "TestEnvironment.h"
#include "audio/AudioFixtures.h"

#include "audiostore/DuzoRazAudio.h"
#include "audiostore/DuzoRazGeneral.h"
#include "audiostore/PlayLog.h"
#include "config/ProfileLocations.h"
#include "audiostore/HDItem.h"
#include "audiostore/HDItemList.h"
#include "hditem/uHDItem.h"
#include "audiostore/RunAudioSettings.h"
#include "audiostore/StoreFlags.h"
#include "directory/Applications.h"
#include "directory/Directory.h"
#include "directory/DirectoryEvent.h"
#include "directory/DirectoryUser.h"
#include "directory/EventLog.h"
#include "miniplayer/uMiniPlayer.h"
#include "playout/AudioDevice.h"
#include "playout/CartPlayer.h"
#include "playout/ListPlayer.h"
#include "playout/NullAudioDevice.h"
#include "playout/PlayoutCodes.h"
#include "playout/PlayoutPlayers.h"

#include <QFrame>
#include <QMimeData>
#include <QStringList>
#include <QTemporaryDir>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// Records every line change the hardware module is asked for.
class LineRecorder : public IHardware3Callback {
public:
    void PreSetHardware(int16_t, int16_t line, int32_t &state, bool &) override
    {
        changes << QStringLiteral("%1=%2").arg(line).arg(state);
    }
    void PostSetHardware(int16_t, int16_t, int32_t) override {}
    void ProcessHardware(int16_t, int16_t) override {}
    QStringList changes;
};

class PlayersPanel : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::freshAnswerer();
        ASSERT_TRUE(m_folder.isValid());
        m_store = std::make_shared<audiostore::DuzoRazAudio>();
        ASSERT_TRUE(m_store->Open(m_folder.filePath("store")));
        const QString wav = m_folder.filePath("tone.wav");
        ASSERT_TRUE(audiotest::writeWav(wav, audiotest::Tone{}));
        for (const char *cart : {"101", "102", "103"}) {
            ASSERT_TRUE(m_store->ImportAudioFile(QString::fromLatin1(cart), wav, audiostore::kImportNewAudio));
            auto item = m_store->GetHDItem(QString::fromLatin1(cart));
            item->setTitle(QStringLiteral("Tone %1").arg(QString::fromLatin1(cart)));
            ASSERT_EQ(m_store->SaveHDItem(QString::fromLatin1(cart), *item, audiostore::kSaveEverything),
                      audiostore::srOK);
        }
        QString error;
        m_directory = testsupport::openDirectoryAsSystem({m_folder.path(), {}, "Directory"}, &error);
        ASSERT_TRUE(m_directory);
        auto user = m_directory->CreateUser("ann");
        ASSERT_TRUE(m_directory->SaveUser(*user) && m_directory->SetPassword(*user, "pw"));
        ASSERT_EQ(m_directory->LoginWithPassword("ann", "pw", directory::kNewsApplication, "Kelvane"),
                  directory::LoginResult::LoggedIn);
        m_settings->setNumberPlayers(3);
        desk::programObjects().Directory = m_directory;
        desk::programObjects().DuzoRazAudio = m_store;
        desk::programObjects().AudioSettings = m_settings;

        playout::AudioDevice::setNullOnly(true, true);
        AudioPlayer_FN::setPlayersMaker([] {
            playout::PlayoutPlayers::Options options;
            options.count = 3;
            return std::make_shared<playout::PlayoutPlayers>(options);
        });
        int16_t value = -1;
        ASSERT_TRUE(AudioPlayer_FN::InitialiseAudio(value));
        panel = new desk::frmPlayers;
        panel->resize(900, 80);

        // Card 1 drives player 2's six lines (line f + 1 is function f) and
        // line 7 for timing-point actions.
        Hardware3_FN::ResetHardwareCards();
        Hardware3_FN::HardwareCards()[0].CardType = Hardware3_FN::hctSerialIO;
        for (int f = 0; f <= 5; ++f) {
            Hardware3_FN::HardwareLine &line = Hardware3_FN::HardwareCards()[0].Lines[size_t(f)];
            line.LineType = Hardware3_FN::hltOutput;
            line.ItemKey = 4;
            line.Params = {2, f, 0, 0};
        }
        Hardware3_FN::HardwareCards()[0].Lines[6].LineType = Hardware3_FN::hltOutput;
        Hardware3_FN::RegisterHardwareCallback(&lines);
    }
    void TearDown() override
    {
        Hardware3_FN::RegisterHardwareCallback(nullptr);
        Hardware3_FN::ResetHardwareCards();
        for (desk::Form *form : desk::Forms::All())
            form->Unload(desk::vbFormCode);
        AudioPlayer_FN::TerminateAudio();
        AudioPlayer_FN::setPlayersMaker({});
        playout::AudioDevice::setNullOnly(false);
        desk::programObjects() = desk::ProgramObjects();
        if (m_store)
            m_store->Close();
    }

    playout::CartPlayer &player(int n) { return *dynamic_cast<playout::CartPlayer *>(AudioPlayer_FN::Players()->Item(int16_t(n))); }
    std::shared_ptr<audiostore::HDItem> cart(const char *reference) { return m_store->GetHDItem(QString::fromLatin1(reference)); }
    static std::unique_ptr<QMimeData> dragText(const QString &text)
    {
        auto data = std::make_unique<QMimeData>();
        data->setText(text);
        return data;
    }
    void event(int n, int32_t code, double value1 = 0, double value2 = 0, QString text1 = {})
    {
        QString text2;
        panel->clsEvPlayers_PlayerEvent(int16_t(n), code, {}, value1, value2, text1, text2);
    }
    void userOption(const char *name, const QVariant &value)
    {
        m_directory->CurrentUser()->AudioWallPreferences().SetPreference(QString::fromLatin1(name), value);
    }

    testsupport::ScopedConfigFolders config;
    QTemporaryDir m_folder;
    std::shared_ptr<audiostore::DuzoRazAudio> m_store;
    std::shared_ptr<directory::Directory> m_directory;
    std::shared_ptr<audiostore::RunAudioSettings> m_settings = std::make_shared<audiostore::RunAudioSettings>();
    desk::frmPlayers *panel = nullptr;
    LineRecorder lines;
};

} // namespace

TEST_F(PlayersPanel, DropsLoadCartsAndRefuseWhatIsNoCart)
{
    ASSERT_EQ(panel->ctlPlayer.size(), 3);
    struct Over {
        const char *text;
        int effect;
    };
    for (const Over &c : {Over{"!QLHardDiskItem Reference=0", 0}, Over{"!QLHardDiskItem Reference=101", 1},
                          Over{"!QLNewsItem ItemType=41 Reference=7", 0}, Over{"some words", 0}}) {
        int effect = 7;
        panel->ctlPlayer_OLEDragOver(1, dragText(QString::fromLatin1(c.text)).get(), effect);
        EXPECT_EQ(effect, c.effect) << c.text;
    }

    // An ordinary cart dropped on a cued player is cued in place of the old.
    int effect = 0;
    panel->ctlPlayer_OLEDragDrop(1, dragText(QStringLiteral("!QLHardDiskItem Reference=101")).get(), effect);
    EXPECT_EQ(effect, 1);
    ASSERT_EQ(player(1).Status(), playout::kStateCued);
    panel->ctlPlayer_OLEDragDrop(1, dragText(QStringLiteral("!QLHardDiskItem Reference=102")).get(), effect);
    EXPECT_EQ(player(1).Status(), playout::kStateCued);
    EXPECT_TRUE(player(1).HoldsCart(QStringLiteral("102")));
    EXPECT_EQ(panel->ctlPlayer[0]->TitleText(), QStringLiteral("Tone 102"));

    // A playing player is asked to start the dropped cart; the engine keeps
    // what is on air playing rather than cut it off.
    ASSERT_TRUE(player(1).Play(nullptr, -1));
    panel->ctlPlayer_OLEDragDrop(1, dragText(QStringLiteral("!QLHardDiskItem Reference=103")).get(), effect);
    EXPECT_EQ(effect, 1);
    EXPECT_EQ(player(1).Status(), playout::kStatePlaying);
    EXPECT_TRUE(player(1).HoldsCart(QStringLiteral("102")));

    // Text that is no cart drag text, or a cart not in the store, changes nothing.
    for (const char *text : {"hello there", "!QLHardDiskItem Reference=", "!QLHardDiskItem Reference=999999"}) {
        effect = 5;
        panel->ctlPlayer_OLEDragDrop(2, dragText(QString::fromLatin1(text)).get(), effect);
        EXPECT_EQ(effect, 0) << text;
        EXPECT_EQ(player(2).Status(), playout::kStateClosed) << text;
    }
}

TEST_F(PlayersPanel, PlayerEventsSwitchTheStudioLines)
{
    auto item = cart("101");
    item->setIntroEnd(0.3f);
    item->setExtro(0.6f);
    ASSERT_TRUE(player(2).Cue(item.get(), -1));
    struct Case {
        const char *what;
        double position; // where the cued player stands
        int32_t code;
        QStringList changes; // line (function + 1) = state, in order
    };
    const Case cases[] = {
        {"started in the extro", 0.8, 5, {"1=1", "6=2", "2=0", "5=2"}},
        {"cued in the intro", 0.1, 11, {"1=0", "6=0", "2=1", "5=1", "3=1", "4=0"}},
        {"cued in the extro", 0.8, 11, {"1=0", "6=0", "2=1", "5=1", "3=0", "4=1"}},
        {"intro end on a cued player", 0.4, 32, {"5=1", "6=0", "3=0", "4=0"}},
    };
    for (const Case &c : cases) {
        ASSERT_TRUE(player(2).CuePosition(c.position)) << c.what;
        lines.changes.clear();
        event(2, c.code);
        EXPECT_EQ(lines.changes, c.changes) << c.what;
    }
    // Player 1's events touch none of player 2's lines.
    lines.changes.clear();
    event(1, 5);
    EXPECT_TRUE(lines.changes.isEmpty());
    // The intro start action pulses its line.
    item->Action(audiostore::ActionPoint::IntroStart, 1)->setHardwareLineNumber(7);
    item->Action(audiostore::ActionPoint::IntroStart, 1)->setHardwareType(3);
    ASSERT_TRUE(player(2).Cue(item.get(), -1));
    lines.changes.clear();
    event(2, 31);
    EXPECT_TRUE(lines.changes.contains(QStringLiteral("7=3"))) << lines.changes.join(' ').toStdString();
}

TEST_F(PlayersPanel, ErrorsAreRecordedStopThePlayerAndRecoverOnlyWhenTheyMay)
{
    const QDateTime from = QDateTime::currentDateTimeUtc().addSecs(-60);
    ASSERT_TRUE(player(1).Cue(cart("101").get(), -1));
    event(1, 255, -1, 0, QStringLiteral("device lost"));
    EXPECT_EQ(player(1).Status(), playout::kStateClosed);
    QList<directory::DirectoryEvent> history;
    ASSERT_TRUE(m_directory->EventLog().ReadEvents(from, QDateTime::currentDateTimeUtc().addSecs(60), 2, &history));
    ASSERT_EQ(history.size(), 1);
    EXPECT_EQ(history[0].ActionNumber, 255);
    EXPECT_EQ(history[0].ActionText, QStringLiteral("VelourStream Error"));
    EXPECT_EQ(history[0].Notes, QStringLiteral("device lost"));
    // Recovery of a player that may recover leaves it usable.
    ASSERT_TRUE(player(1).Cue(cart("101").get(), -1));
    event(1, 255, 3, 0, QStringLiteral("underrun"));
    EXPECT_EQ(player(1).Status(), playout::kStateClosed);
    EXPECT_TRUE(player(1).Cue(cart("101").get(), -1));
    // Players outside the engine are ignored.
    event(9, 255, 3);
}

TEST_F(PlayersPanel, StopsFollowThePolicyAndTheUsersFadeOptions)
{
    // A key stop of a playing player under a refusing policy is refused.
    ASSERT_TRUE(player(1).Play(cart("101").get(), -1));
    m_settings->setPlayerStopPolicy(1);
    bool allow = true;
    panel->clsEvPlayers_CheckPlayerKeyCommand(1, playout::kCommandStop, allow);
    EXPECT_FALSE(allow);
    EXPECT_EQ(player(1).Status(), playout::kStatePlaying);
    bool cancel = false;
    panel->ctlPlayer_StopRequest(1, cancel);
    EXPECT_TRUE(cancel);
    // Other commands and players not playing are not the policy's.
    allow = false;
    panel->clsEvPlayers_CheckPlayerKeyCommand(1, playout::kCommandCue, allow);
    EXPECT_TRUE(allow);

    // Stopping allowed: a key fade of 0 seconds stops at once.
    m_settings->setPlayerStopPolicy(0);
    userOption("FadeOnStopKey", true);
    userOption("FadeOnStopButton", true);
    userOption("StopFadeSeconds", 0);
    allow = false;
    panel->clsEvPlayers_CheckPlayerKeyCommand(1, playout::kCommandStop, allow);
    EXPECT_TRUE(allow);
    EXPECT_FALSE(player(1).IsFading());
    // A key fade of 2 seconds fades instead.
    userOption("StopFadeSeconds", 2);
    panel->clsEvPlayers_CheckPlayerKeyCommand(1, playout::kCommandStop, allow);
    EXPECT_FALSE(allow);
    EXPECT_TRUE(player(1).IsFading());

    // The stop button fades even over 0 seconds; a second press stops at once.
    ASSERT_TRUE(player(2).Play(cart("102").get(), -1));
    userOption("StopFadeSeconds", 0);
    panel->ctlPlayer[1]->cmdStop->click();
    EXPECT_TRUE(player(2).IsFading());
    EXPECT_EQ(player(2).Status(), playout::kStatePlaying);
    panel->ctlPlayer[1]->cmdStop->click();
    EXPECT_EQ(player(2).Status(), playout::kStateClosed);
}

TEST_F(PlayersPanel, OnDemandPlayersComeAndGoFromTheRow)
{
    m_settings->setDisplayedPlayerCount(3);
    m_settings->setPlayerAlwaysShown(2, false);
    panel->PositionCartPlayers();
    EXPECT_TRUE(panel->ctlPlayer[1]->isHidden());
    const int thirdLeft = panel->ctlPlayer[2]->x();
    event(2, 151);
    EXPECT_FALSE(panel->ctlPlayer[1]->isHidden());
    EXPECT_GT(panel->ctlPlayer[2]->x(), thirdLeft);
    // A closed player shown on demand goes again and its gap closes.
    event(2, 18);
    EXPECT_TRUE(panel->ctlPlayer[1]->isHidden());
    EXPECT_EQ(panel->ctlPlayer[2]->x(), thirdLeft);
    // A player of mode 56 is never shown on demand.
    player(2).setPlayerMode(56);
    event(2, 151);
    EXPECT_TRUE(panel->ctlPlayer[1]->isHidden());
    EXPECT_FALSE(m_settings->PlayerShownOnDemand(2));
}

TEST_F(PlayersPanel, ClosedItemsAndListEntriesAreLogged)
{
    ASSERT_TRUE(config::SetProfileLocation("Profile1", config::plAudioStoreFolder, m_folder.filePath("LogStore")));
    auto general = std::make_shared<audiostore::DuzoRazGeneral>();
    ASSERT_TRUE(general->OpenProfile("Profile1"));
    desk::programObjects().DuzoRazGeneral = general;
    const QDateTime from = QDateTime::currentDateTimeUtc().addSecs(-60);
    const auto logged = [&] {
        QList<audiostore::PlayLogRecord> records;
        EXPECT_TRUE(general->PlayLog()->Read(from, QDateTime::currentDateTimeUtc().addSecs(60), &records));
        QStringList carts;
        for (const audiostore::PlayLogRecord &r : records)
            carts << QStringLiteral("%1:%2").arg(r.Cart).arg(r.Flags & 0x1000 ? 1 : 0);
        return carts;
    };

    // Stopped before a frame played: a length of 0 is not logged.
    ASSERT_TRUE(player(1).Play(cart("101").get(), -1));
    player(1).Stop(0.0f);
    EXPECT_TRUE(logged().isEmpty());

    // Played for a while, then closed: logged by the closing event.
    auto *players = dynamic_cast<playout::PlayoutPlayers *>(AudioPlayer_FN::Players().get());
    auto *device = dynamic_cast<playout::NullAudioDevice *>(players->OutputDevice(1));
    ASSERT_TRUE(device);
    ASSERT_TRUE(player(1).Play(cart("102").get(), -1));
    for (int i = 0; i < 5; ++i) {
        player(1).waitBuffered(4800, 500);
        device->step(4800);
        players->ProcessNotifications();
    }
    player(1).Stop(0.0f);
    EXPECT_EQ(logged(), QStringList{"00102:0"});

    // A list entry is logged whatever its length, marked when the player
    // marks list plays.
    player(1).setMarkListPlays(true);
    audiostore::HDItemList entries;
    entries.Add(cart("103"));
    entries.Add(cart("101"));
    ASSERT_TRUE(player(1).LoadList(entries));
    ASSERT_TRUE(player(1).Play(nullptr, -1));
    player(1).Stop(0.0f);
    EXPECT_EQ(logged(), (QStringList{"00102:0", "00103:1"})) << "each play once";
}

TEST_F(PlayersPanel, OneInstantCartPressWritesOnePlayLogEntry)
{
    ASSERT_TRUE(config::SetProfileLocation("Profile1", config::plAudioStoreFolder, m_folder.filePath("LogStore")));
    auto general = std::make_shared<audiostore::DuzoRazGeneral>();
    ASSERT_TRUE(general->OpenProfile("Profile1"));
    desk::programObjects().DuzoRazGeneral = general;
    const QDateTime from = QDateTime::currentDateTimeUtc().addSecs(-60);
    InstantCartsFN::CurrentICSet() = InstantCartsFN::ICSetEntry{
        1, InstantCartsFN::ICTypePersonal, InstantCartsFN::ICSetRecord::titled(QStringLiteral("News"))};
    InstantCartsFN::CurrentICSet().Record.Carts[2] = QStringLiteral("102");

    bool cueOnly = false;
    int16_t source = audiostore::psMouse;
    const int16_t n = InstantCartsFN::PlayInstantCart(3, cueOnly, source);
    ASSERT_GT(n, 0);
    auto *players = dynamic_cast<playout::PlayoutPlayers *>(AudioPlayer_FN::Players().get());
    auto *device = dynamic_cast<playout::NullAudioDevice *>(players->OutputDevice(n));
    ASSERT_TRUE(device);
    ASSERT_EQ(player(n).State(), playout::kStatePlaying);
    // The whole second of tone, to its end.
    for (int i = 0; i < 12 && player(n).State() == playout::kStatePlaying; ++i) {
        player(n).waitBuffered(4800, 500);
        device->step(4800);
        players->ProcessNotifications();
    }
    ASSERT_EQ(player(n).State(), playout::kStateClosed);
    QList<audiostore::PlayLogRecord> records;
    ASSERT_TRUE(general->PlayLog()->Read(from, QDateTime::currentDateTimeUtc().addSecs(60), &records));
    ASSERT_EQ(records.size(), 1);
    EXPECT_EQ(records.first().Cart, QStringLiteral("00102"));
    EXPECT_EQ(records.first().Player, n);
    EXPECT_NEAR(records.first().Length, 1.0, 0.05);
}

namespace {

// Player 1's list window over a list of entries titled "Entry 1" ...
class ListPlayerWindow : public PlayersPanel {
protected:
    playout::ListPlayer &list() { return *player(1).ListPlayer(); }
    desk::frmListPlayerList &window() { return *panel->ListWindow(1); }
    void loadEntries(int count, int current)
    {
        audiostore::HDItemList entries;
        for (int i = 1; i <= count; ++i) {
            auto item = cart("101");
            item->setTitle(QStringLiteral("Entry %1").arg(i));
            entries.Add(item);
        }
        ASSERT_TRUE(list().LoadList(entries));
        for (int i = 1; i < current; ++i)
            list().finishCurrent({});
        ASSERT_EQ(list().CurrentIndex(), current);
    }
    // The entry indexes shown, from the top down.
    QStringList shownEntries()
    {
        QStringList tags;
        for (controls::uHDItem *entry : window().ctlHDItem)
            if (!entry->isHidden())
                tags << entry->Tag();
        return tags;
    }
};

} // namespace

TEST_F(ListPlayerWindow, ShowsWhatIsStillToComeOverItsMiniPlayer)
{
    panel->show();
    loadEntries(5, 3);
    EXPECT_TRUE(window().isVisible()); // the list asked to be shown
    EXPECT_EQ(shownEntries(), (QStringList{"5", "4", "3"}));
    controls::uHDItem *current = window().ctlHDItem[2];
    EXPECT_EQ(current->DisplayStyle(), controls::uHDItem::kStyleHighlighted);
    EXPECT_TRUE(window().shpHighlight->isVisible());
    EXPECT_TRUE(window().shpHighlight->geometry().contains(current->geometry()));
    // Three ordinary entries: the entries area's top, 30, three rows of 375
    // and 120; the window overlaps the mini player's top 30 twips.
    const int height = window().EntriesTop() + 30 + 3 * 375 + 120;
    EXPECT_EQ(window().HeightTwips(), height);
    EXPECT_EQ(window().TopTwips(), panel->ctlPlayer[0]->ScreenTop() - height + 30);

    // Folded down to its title panel, with the entries hidden.
    window().pnlMinimise_Click();
    EXPECT_EQ(window().HeightTwips(), 2 * window().TitleTop() + window().TitleHeight() + 30);
    EXPECT_TRUE(shownEntries().isEmpty());
    window().pnlMinimise_Click();
    EXPECT_EQ(shownEntries().size(), 3);

    // A list played through (current 0) shows every entry; hiding unfolds.
    list().Clear();
    EXPECT_FALSE(window().isVisible());
    list().Add(cart("102"));
    list().Add(cart("103"));
    ASSERT_EQ(list().CurrentIndex(), 0);
    window().UpdateDisplay();
    EXPECT_EQ(shownEntries(), (QStringList{"2", "1"}));
}

TEST_F(ListPlayerWindow, OnlyEntriesNotYetPlayedCanBeRemoved)
{
    loadEntries(5, 3);
    // Displays 1 to 3 show entries 5, 4 and 3; entry 3 is playing.
    ASSERT_EQ(window().ctlHDItem[2]->Tag(), QStringLiteral("3"));
    window().ctlHDItem_RemoveRequest(3);
    const auto boxes = testsupport::TestEnvironment::instance().answerer().shown("msgbox");
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0].prompt, QStringLiteral("You cannot remove items that have already been played"));
    EXPECT_EQ(list().Count(), 5);
    // Entry 5, still to come, goes; the window follows the list's event.
    window().ctlHDItem_RemoveRequest(1);
    EXPECT_EQ(list().Count(), 4);
    EXPECT_EQ(shownEntries(), (QStringList{"4", "3"}));
}

TEST_F(ListPlayerWindow, WaitsHiddenWhileItsMiniPlayerIsAwayAndComesBackWithIt)
{
    // The players bar hidden (as the on-air display hides it): the list's
    // window covers nothing in the mini player's place.
    panel->show();
    loadEntries(3, 1);
    ASSERT_TRUE(window().isVisible());
    panel->hide();
    EXPECT_FALSE(window().isVisible());
    panel->show();
    EXPECT_TRUE(window().isVisible()) << "back with its mini player";
    EXPECT_EQ(window().TopTwips(), panel->ctlPlayer[0]->ScreenTop() - window().HeightTwips() + 30);

    // A list that gets entries while the bar is away shows once it is back;
    // one emptied meanwhile does not.
    list().Clear();
    panel->hide();
    loadEntries(2, 1);
    EXPECT_FALSE(window().isVisible());
    panel->show();
    EXPECT_TRUE(window().isVisible());
    panel->hide();
    list().Clear();
    panel->show();
    EXPECT_FALSE(window().isVisible());
}
