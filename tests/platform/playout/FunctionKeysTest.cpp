// F1 to F16 on the players, with their modifiers and the host's veto.
#include "PlayoutFixture.h"

#include "playout/PlayoutCodes.h"

using namespace playout;
using namespace playouttest;

class PlayoutFunctionKeys : public PlayoutFixture {};

TEST_F(PlayoutFunctionKeys, KeysActOnTheirPlayers)
{
    constexpr int16_t F1 = 0x70;
    constexpr int16_t F2 = 0x71;
    constexpr int16_t F4 = 0x73;
    enum Before { Closed, Cued, Playing, Paused };
    struct Case {
        const char *name;
        Before before;
        int16_t key;
        int16_t shift;
        bool withItem;
        bool refuse;
        int16_t answer;
        int32_t after;
        std::vector<int32_t> asked;
        const char *cartAfter;
    };
    const std::vector<Case> cases = {
        {"plays a cued player", Cued, F1, 0, false, false, 0, kStatePlaying, {kCommandPlay}, "1"},
        {"plays a paused player on", Paused, F1, 0, false, false, 0, kStatePlaying, {kCommandPlay}, "1"},
        {"stops a playing player", Playing, F1, 0, false, false, 0, kStateClosed, {kCommandStop}, ""},
        {"shift pauses", Playing, F1, 1, false, false, 0, kStatePaused, {kCommandPause}, "1"},
        {"ctrl cues again", Playing, F1, 2, false, false, 0, kStateCued, {kCommandCue}, "1"},
        {"alt loads the item", Closed, F1, 4, true, false, 0, kStateCued, {kCommandCue}, "2"},
        {"alt never cuts off a playing player", Playing, F1, 4, true, false, 0, kStatePlaying, {}, "1"},
        {"alt without an item", Closed, F1, 4, false, false, 0, kStateClosed, {}, ""},
        {"a closed player: used, nothing done", Closed, F1, 0, false, false, 0, kStateClosed, {}, ""},
        {"refused: used, nothing done", Playing, F1, 0, false, true, 0, kStatePlaying, {kCommandStop}, "1"},
        {"another player's key leaves player 1", Cued, F2, 0, false, false, 0, kStateCued, {}, "1"},
        {"beyond the count comes back", Cued, F4, 0, false, false, F4, kStateCued, {}, "1"},
        {"not a function key comes back", Cued, 0x41, 0, false, false, 0x41, kStateCued, {}, "1"},
    };
    const QString file = toneFile(QStringLiteral("t.wav"), audiotest::Tone{});
    const audiostore::HDItem first = cart(QStringLiteral("1"), file);
    const audiostore::HDItem second = cart(QStringLiteral("2"), file);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        makePlayers(3);
        std::vector<int32_t> asked;
        bool refuse = c.refuse;
        QObject::connect(players.get(), &audiostore::Players::CheckPlayerKeyCommand,
                         [&](int16_t n, int32_t command, bool &cancel) {
                             if (n == 1)
                                 asked.push_back(command);
                             cancel = refuse;
                         });
        if (c.before != Closed) {
            ASSERT_TRUE(player(1).Cue(first));
        }
        if (c.before == Playing || c.before == Paused) {
            ASSERT_TRUE(player(1).Play());
        }
        if (c.before == Paused) {
            ASSERT_TRUE(player(1).Pause());
        }
        EXPECT_EQ(players->ProcessFunctionKey(c.key, c.shift, c.withItem ? &second : nullptr), c.answer);
        EXPECT_EQ(player(1).State(), c.after);
        EXPECT_EQ(asked, c.asked);
        const QString cartAfter = QString::fromLatin1(c.cartAfter);
        EXPECT_EQ(player(1).CurrentItem() ? player(1).CurrentItem()->Reference() : QString(), cartAfter);
        players.reset();
    }
}
