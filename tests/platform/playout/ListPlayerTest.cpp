// A player's list: its entries play in order, each finished entry logged.
#include "PlayoutFixture.h"

#include "audiostore/HDItemList.h"
#include "playout/PlayoutCodes.h"

using namespace playout;
using namespace playouttest;

class PlayoutListPlayer : public PlayoutFixture {};

TEST_F(PlayoutListPlayer, AListOfThreeCartsPlaysInOrder)
{
    makePlayers(1);
    audiotest::Tone half;
    half.frames = 22050;
    const QString file = toneFile(QStringLiteral("half.wav"), half);
    audiostore::HDItemList list;
    for (const char *c : {"11", "12", "13"}) {
        auto item = std::make_shared<audiostore::HDItem>(cart(QString::fromLatin1(c), file));
        list.Add(item);
    }
    std::vector<std::pair<int32_t, int16_t>> listEvents;
    QObject::connect(player(1).ListPlayer(), &ListPlayer::ListEvent,
                     [&](int32_t code, int16_t position) { listEvents.push_back({code, position}); });
    player(1).setMarkListPlays(true);
    ASSERT_TRUE(player(1).LoadList(list));
    ASSERT_TRUE(player(1).Cue(nullptr, -1));
    EXPECT_TRUE(player(1).HoldsCart(QStringLiteral("11")));
    ASSERT_TRUE(player(1).Play(nullptr, -1));
    clearEvents();

    step(22050 + 2048);
    // The first entry ended: logged, and the second cued and played on.
    ASSERT_EQ(eventsOf(1, kEventListEntryToLog).size(), 1u);
    EXPECT_EQ(eventsOf(1, kEventListEntryToLog)[0].cart, QStringLiteral("11"));
    EXPECT_EQ(player(1).ListPlayer()->LastLogEntry().Item->Reference(), QStringLiteral("11"));
    EXPECT_EQ(player(1).ListPlayer()->LastLogEntry().Flags & kPlayLogFromList, kPlayLogFromList);
    EXPECT_TRUE(player(1).LastLogEntry().isEmpty()) << "logged once, as the list's entry, not also as closed";
    EXPECT_TRUE(player(1).HoldsCart(QStringLiteral("12")));
    EXPECT_EQ(player(1).State(), kStatePlaying);
    EXPECT_EQ(player(1).ListPlayer()->CurrentIndex(), 2);
    EXPECT_EQ(codes(1), (std::vector<int32_t>{kEventAudioEnd, kEventClosed, kEventListEntryToLog, kEventShowRequest,
                                              kEventLoadedEmpty, kEventCued, kEventStarted}));

    // The entry ahead is removed: the list ends after the second.
    EXPECT_FALSE(player(1).ListPlayer()->Remove(2)); // the current one stays
    ASSERT_TRUE(player(1).ListPlayer()->Remove(3));
    clearEvents();
    step(22050 + 2048);
    EXPECT_EQ(codes(1), (std::vector<int32_t>{kEventAudioEnd, kEventClosed, kEventListEntryToLog,
                                              kEventHideRequest}));
    EXPECT_EQ(player(1).State(), kStateClosed);
    EXPECT_EQ(player(1).ListPlayer()->CurrentIndex(), 0);
    EXPECT_EQ(listEvents, (std::vector<std::pair<int32_t, int16_t>>{{kListEventEntriesToShow, 1},
                                                                    {kListEventCurrentChanged, 1},
                                                                    {kListEventCurrentChanged, 2},
                                                                    {kListEventPlayedOn, 2},
                                                                    {kListEventEntryRemoved, 3},
                                                                    {kListEventNothingToShow, 0}}));
}

TEST_F(PlayoutListPlayer, AStoppedEntryCuesTheNextWithoutPlayingIt)
{
    makePlayers(1);
    const QString file = toneFile(QStringLiteral("t.wav"), audiotest::Tone{});
    audiostore::HDItemList list;
    list.Add(std::make_shared<audiostore::HDItem>(cart(QStringLiteral("21"), file)));
    list.Add(std::make_shared<audiostore::HDItem>(cart(QStringLiteral("22"), file)));
    ASSERT_TRUE(player(1).LoadList(list));
    ASSERT_TRUE(player(1).Play(nullptr, -1));
    EXPECT_FALSE(player(1).LoadList(list)); // not while playing
    stepSeconds(0.2);
    ASSERT_TRUE(player(1).Stop(0.0f));
    EXPECT_EQ(player(1).State(), kStateCued);
    EXPECT_TRUE(player(1).HoldsCart(QStringLiteral("22")));
    EXPECT_EQ(player(1).ListPlayer()->LastLogEntry().Flags & kPlayLogFromList, 0);
    EXPECT_NEAR(player(1).ListPlayer()->LastLogEntry().Length, 0.2, 0.02);
}

TEST_F(PlayoutListPlayer, AnEmptyListIsRefused)
{
    makePlayers(1);
    audiostore::HDItemList empty;
    EXPECT_FALSE(player(1).LoadList(empty));
    EXPECT_FALSE(player(1).Cue(nullptr, -1));
    EXPECT_EQ(player(1).State(), kStateClosed);
}

TEST_F(PlayoutListPlayer, AnItemOfNoLengthPlaysThroughItsPlayList)
{
    audiotest::Tone half;
    half.frames = 22050;
    const QString file = toneFile(QStringLiteral("half.wav"), half);
    std::vector<QString> asked;
    playList = [&](const audiostore::HDItem &item) {
        asked.push_back(item.Reference());
        auto list = std::make_shared<audiostore::HDItemList>();
        for (const char *c : {"101", "102"})
            list->Add(std::make_shared<audiostore::HDItem>(cart(QString::fromLatin1(c), file)));
        return list;
    };
    makePlayers(1);
    audiostore::HDItem list = cart(QStringLiteral("100"), QString());
    list.setLength(0.0f); // exactly 0; a length not known is below 0
    ASSERT_TRUE(player(1).Play(&list, -1));
    EXPECT_TRUE(player(1).HoldsCart(QStringLiteral("101")));
    step(22050 + 2048);
    EXPECT_TRUE(player(1).HoldsCart(QStringLiteral("102")));
    EXPECT_EQ(player(1).State(), kStatePlaying);
    // An item with a length, or none known, plays itself.
    const audiostore::HDItem single = cart(QStringLiteral("103"), file);
    ASSERT_TRUE(player(1).Stop(0.0f));
    ASSERT_TRUE(player(1).Cue(single));
    EXPECT_TRUE(player(1).HoldsCart(QStringLiteral("103")));
    EXPECT_EQ(asked, std::vector<QString>{QStringLiteral("100")});
}
