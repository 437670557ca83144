// The players row layout in twips, and the mini player's requests, drops and
// display of its player.

#include "miniplayer/PlayerRowLayout.h"
#include "miniplayer/uMiniPlayer.h"

#include "audiostore/HDItem.h"
#include "audiostore/Players.h"

#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>
#include <set>

using controls::LayoutPlayerRow;
using controls::PlayerRowInput;
using controls::PlayerSlot;

// The expected slots are listed one per player in player order, so a player that takes no slot
// still has its entry in the row.
TEST(PlayersPanelRowLayout, SlotsFollowTheWidthTheCountAndTheShownFlags)
{
    // Left and width are compared for visible slots alone; the zeros of hidden ones are fillers.
    struct Expect {
        bool visible;
        int left;
        int width;
    };
    struct Case {
        const char *what;
        int innerWidth;
        int count;
        int players;
        std::set<int> shown;
        std::vector<Expect> expected;
    };
    // The width after a 30 twip margin is shared by the displayed count, not by the players shown:
    // (3030 - 30) / 3 = 1000 puts slots at 30, 1030 and 2030. A slot gives up 30 for the gap to
    // the next, leaving 970, and the last displayed one keeps its full 1000. A lone shown player
    // out of three displayed therefore still gets 970. In the rounded case 1008 - 30 = 978, and
    // the second slot starts at 30 + 1008 = 1038.
    const Case cases[] = {
        {"three slots of 1000", 3030, 3, 3, {1, 2, 3}, {{true, 30, 970}, {true, 1030, 970}, {true, 2030, 1000}}},
        {"two displayed of four shown", 2030, 2, 4, {1, 2, 3, 4},
         {{true, 30, 970}, {true, 1030, 1000}, {false, 0, 0}, {false, 0, 0}}},
        {"an unflagged player takes no slot", 2030, 2, 3, {1, 3},
         {{true, 30, 970}, {false, 0, 0}, {true, 1030, 1000}}},
        {"fewer shown than displayed", 3030, 3, 2, {2}, {{false, 0, 0}, {true, 30, 970}}},
        // (2045 - 30) / 2 = 1007.5 goes to the even 1008.
        {"half a twip rounds to even", 2045, 2, 2, {1, 2}, {{true, 30, 978}, {true, 1038, 1008}}},
    };
    for (const Case &c : cases) {
        PlayerRowInput input;
        input.innerWidth = c.innerWidth;
        input.displayedCount = c.count;
        input.playerCount = c.players;
        input.shown = [&](int p) { return c.shown.count(p) > 0; };
        const std::optional<std::vector<PlayerSlot>> row = LayoutPlayerRow(input);
        ASSERT_TRUE(row) << c.what;
        ASSERT_EQ(row->size(), c.expected.size()) << c.what;
        for (size_t i = 0; i < c.expected.size(); ++i) {
            EXPECT_EQ((*row)[i].visible, c.expected[i].visible) << c.what << " player " << i + 1;
            if (c.expected[i].visible) {
                EXPECT_EQ((*row)[i].left, c.expected[i].left) << c.what << " player " << i + 1;
                EXPECT_EQ((*row)[i].width, c.expected[i].width) << c.what << " player " << i + 1;
                EXPECT_EQ((*row)[i].top, 0) << c.what;
            }
        }
    }
}

// A refused layout is an empty optional, not a row of hidden slots. The count goes back to 3
// before the second check, so minimised alone accounts for that refusal.
TEST(PlayersPanelRowLayout, NoCountOrAMinimisedWindowLeavesTheRowUntouched)
{
    PlayerRowInput input;
    input.innerWidth = 3030;
    input.playerCount = 3;
    input.shown = [](int) { return true; };
    input.displayedCount = 0;
    EXPECT_FALSE(LayoutPlayerRow(input));
    input.displayedCount = 3;
    input.minimised = true;
    EXPECT_FALSE(LayoutPlayerRow(input));
}

namespace {

// A player that records what it was told.
class RecordingPlayer final : public audiostore::Player {
public:
    // Returns the field that Start, Stop and the pointer Cue change, so a later read of the state
    // reflects the command.
    int32_t State() const override { return state; }
    bool HoldsCart(const QString &) const override { return false; }
    bool Cue(const audiostore::HDItem &) override { return true; }
    bool Start() override
    {
        commands.push_back(5);
        state = audiostore::kPlayerPlaying;
        return true;
    }
    bool Stop() override
    {
        commands.push_back(18);
        state = audiostore::kPlayerClosed;
        return true;
    }
    bool Close() override { return true; }
    int16_t Volume() const override { return 100; }
    void setVolume(int16_t) override {}
    double Position() const override { return position; }
    // Of the two Cue overloads this one records, so an 11 in commands shows that the cue button
    // came through here. The item is never looked at, so a null pointer does no harm.
    bool Cue(const audiostore::HDItem *, int16_t) override
    {
        commands.push_back(11);
        state = audiostore::kPlayerCued;
        return true;
    }
    std::shared_ptr<audiostore::HDItem> HDItem() const override { return item; }

    int32_t state = audiostore::kPlayerClosed;
    double position = 0;
    std::shared_ptr<audiostore::HDItem> item;
    std::vector<int> commands;
};

} // namespace

TEST(PlayersPanelMiniPlayer, RequestsAreCarriedOutUnlessTheHostCancels)
{
    // Declared before the mini player, which is given its address, and so destroyed after it.
    RecordingPlayer player;
    controls::uMiniPlayer mini;
    mini.setPlayer(&player);
    bool cancelStop = true;
    // The host answers through the reference while the signal is being raised. The slot reads
    // cancelStop at each call, so the assignment further down changes the answer without a new
    // connection.
    QObject::connect(&mini, &controls::uMiniPlayer::StopRequest, [&](bool &cancel) { cancel = cancelStop; });
    QSignalSpy plays(&mini, &controls::uMiniPlayer::PlayRequest);

    mini.cmdCue->click();
    mini.cmdPlay->click();
    EXPECT_EQ(plays.count(), 1);
    EXPECT_EQ(mini.StateText(), QStringLiteral("Playing"));
    mini.cmdStop->click(); // cancelled
    EXPECT_EQ(player.commands, (std::vector<int>{11, 5}));
    cancelStop = false;
    mini.cmdStop->click();
    EXPECT_EQ(player.commands, (std::vector<int>{11, 5, 18}));

    // A host's own handler takes the commands, pause included.
    std::vector<int> handled;
    // Returning true claims the command: the pause arrives here as 9 and the player's list stays
    // at three entries.
    mini.setCommandHandler([&](int32_t command) {
        handled.push_back(command);
        return true;
    });
    mini.cmdPause->click();
    EXPECT_EQ(handled, (std::vector<int>{9}));
    EXPECT_EQ(player.commands.size(), 3u);
}

TEST(PlayersPanelMiniPlayer, ShowsTheItemTheTimeLeftAndTheProgress)
{
    RecordingPlayer player;
    // The item is filled before setPlayer because its title and time are expected at once, with no
    // player event in between.
    player.item = std::make_shared<audiostore::HDItem>();
    player.item->setReference(QStringLiteral("1234"));
    player.item->setTitle(QStringLiteral("Morning headlines"));
    player.item->setLength(80.0f);
    player.state = audiostore::kPlayerPlaying;
    controls::uMiniPlayer mini;
    mini.setPlayer(&player);
    EXPECT_EQ(mini.TitleText(), QStringLiteral("Morning headlines"));
    EXPECT_EQ(mini.TimeLeftText(), QStringLiteral("1:20"));
    // The player's own position stays 0, so the display follows the event's 20.0: 80 - 20 = 60 s
    // shows as 1:00, and 20 / 80 is 25 percent.
    mini.PlayerEvent(111, 20.0);
    EXPECT_EQ(mini.TimeLeftText(), QStringLiteral("1:00"));
    EXPECT_EQ(mini.ProgressPercent(), 25);
    EXPECT_GT(mini.height(), 0);
}

namespace {
// QWidget keeps dropEvent protected; the using declaration makes it public, so the test can call
// it directly.
struct DroppableMiniPlayer : controls::uMiniPlayer {
    using controls::uMiniPlayer::dropEvent;
};
} // namespace

TEST(PlayersPanelMiniPlayer, DropsAreAnsweredByTheHost)
{
    DroppableMiniPlayer mini;
    mini.resize(200, mini.height());
    QObject::connect(&mini, &controls::uMiniPlayer::OLEDragDrop, [](const QMimeData *data, int &effect) {
        effect = data->text().startsWith(QStringLiteral("!QLHardDiskItem")) ? 1 : 0;
    });
    for (const auto &[text, accepted] : {std::pair{"!QLHardDiskItem Reference=5", true}, std::pair{"hello", false}}) {
        QMimeData data;
        data.setText(QString::fromLatin1(text));
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        // Starts the event as refused, so an acceptance seen afterwards was set inside dropEvent.
        drop.ignore();
        mini.dropEvent(&drop);
        EXPECT_EQ(drop.isAccepted(), accepted) << text;
    }
}
