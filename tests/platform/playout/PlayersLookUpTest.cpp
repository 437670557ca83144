// The collection's look-ups and its choice of a player.
#include "PlayoutFixture.h"

#include "playout/PlayoutCodes.h"

using namespace playout;
using namespace playouttest;

class PlayoutPlayersLookUp : public PlayoutFixture {};

TEST_F(PlayoutPlayersLookUp, FindsHoldersAndChoosesPlayersBetweenBounds)
{
    makePlayers(5);
    const QString file = toneFile(QStringLiteral("t.wav"), audiotest::Tone{});
    // Player 2 plays 00123, player 4 has 456 cued; the others are closed.
    const audiostore::HDItem playing = cart(QStringLiteral("00123"), file);
    const audiostore::HDItem cued = cart(QStringLiteral("456"), file);
    ASSERT_TRUE(players->PlayItem(2, playing, false, audiostore::psCommand));
    ASSERT_TRUE(players->PlayItem(4, cued, true, audiostore::psCommand));
    stepSeconds(0.1);

    struct LookUp {
        const char *cart;
        int16_t holding;
        int16_t loaded;
    };
    for (const LookUp &l : std::vector<LookUp>{{"123", 2, 2}, {" 00123 ", 2, 2}, {"456", 4, 4}, {"789", 0, 0},
                                               {"", 0, 0}}) {
        SCOPED_TRACE(l.cart);
        const QString c = QString::fromLatin1(l.cart);
        EXPECT_EQ(players->FindPlayerNumber(c), l.holding);
        EXPECT_EQ(players->FindPlayer(c), l.holding ? players->Item(l.holding) : nullptr);
        EXPECT_EQ(players->FindLoadedPlayerNumber(c), l.loaded);
    }

    struct Choice {
        int32_t state;
        int16_t first;
        int16_t last;
        int16_t expected;
    };
    for (const Choice &c : std::vector<Choice>{{kStateClosed, 3, 4, 3},
                                               {kStateCued, 3, 4, 4},
                                               {kStateClosed, -1, -1, 1},
                                               {kStateCued, -1, -1, 4},
                                               {kStatePlaying, -1, -1, 2},
                                               {kStatePlaying, 3, 4, 0},
                                               {kStateClosed, 4, 99, 5}}) {
        EXPECT_EQ(players->ChoosePlayer(c.state, c.first, c.last), c.expected)
            << c.state << " " << c.first << ".." << c.last;
    }
}

TEST_F(PlayoutPlayersLookUp, CueingWithoutAPlayerTakesAClosedOneThenACuedOne)
{
    makePlayers(2);
    const QString file = toneFile(QStringLiteral("t.wav"), audiotest::Tone{});
    EXPECT_EQ(players->CueHDItem(cart(QStringLiteral("1"), file)), 1);
    EXPECT_EQ(players->PlayHDItem(cart(QStringLiteral("2"), file)), 2);
    // No closed player left: the cued one takes the next cart.
    EXPECT_EQ(players->CueHDItem(cart(QStringLiteral("3"), file)), 1);
    EXPECT_TRUE(player(1).HoldsCart(QStringLiteral("3")));
    EXPECT_EQ(player(2).State(), kStatePlaying);
    // Neither closed nor cued: nobody takes it.
    ASSERT_TRUE(player(1).Play());
    EXPECT_EQ(players->CueHDItem(cart(QStringLiteral("4"), file)), 0);
}

TEST_F(PlayoutPlayersLookUp, ShutDownClosesEveryPlayerAndRefusesMore)
{
    makePlayers(2);
    const QString file = toneFile(QStringLiteral("t.wav"), audiotest::Tone{});
    ASSERT_TRUE(players->PlayItem(1, cart(QStringLiteral("1"), file), false, audiostore::psKey));
    players->ShutDown();
    EXPECT_TRUE(players->IsShutDown());
    EXPECT_EQ(player(1).State(), kStateClosed);
    EXPECT_FALSE(players->PlayItem(2, cart(QStringLiteral("2"), file), false, audiostore::psKey));
}
