// Cart players on a stepped null device: commands and their events, what
// comes out, fades, timing points, the end of the audio.
#include "PlayoutFixture.h"

#include "playout/PlayoutCodes.h"

#include <cmath>
#include <functional>

using namespace playout;
using namespace playouttest;

namespace {

audiotest::Tone tone(double seconds, double frequency = 440.0, double amplitude = 0.5)
{
    audiotest::Tone t;
    t.frames = int64_t(seconds * 44100);
    t.frequency = frequency;
    t.amplitude = amplitude;
    return t;
}

double peakOf(const std::vector<int16_t> &samples, size_t from = 0, size_t to = SIZE_MAX)
{
    double peak = 0;
    for (size_t i = from; i < std::min(to, samples.size()); ++i)
        peak = std::max(peak, std::abs(double(samples[i])));
    return peak;
}

} // namespace

class PlayoutCommands : public PlayoutFixture {};

TEST_F(PlayoutCommands, SequencesGiveTheirStatesAndEventsInOrder)
{
    struct Step {
        const char *command;
        bool accepted;
        int32_t state;
        std::vector<int32_t> events;
    };
    struct Case {
        const char *name;
        std::vector<Step> steps;
    };
    const std::vector<Case> cases = {
        {"cue, play, pause, play, stop",
         {{"cue", true, kStateCued, {kEventShowRequest, kEventLoadedEmpty, kEventCued}},
          {"play", true, kStatePlaying, {kEventStarted}},
          {"pause", true, kStatePaused, {kEventPaused}},
          {"play", true, kStatePlaying, {kEventStarted}},
          {"stop", true, kStateClosed, {kEventClosed, kEventHideRequest}}}},
        {"stop with a fade closes when the fade ends",
         {{"cue", true, kStateCued, {kEventShowRequest, kEventLoadedEmpty, kEventCued}},
          {"play", true, kStatePlaying, {kEventStarted}},
          {"fadestop", true, kStatePlaying, {}},
          {"wait", true, kStateClosed, {kEventClosed, kEventHideRequest}}}},
        {"eject a cued player", {{"cue", true, kStateCued, {kEventShowRequest, kEventLoadedEmpty, kEventCued}},
                                 {"eject", true, kStateClosed, {kEventClosed, kEventHideRequest}}}},
        {"cue again while cued",
         {{"cue", true, kStateCued, {kEventShowRequest, kEventLoadedEmpty, kEventCued}},
          {"cue", true, kStateCued, {kEventCued}}}},
        {"a player holding nothing refuses all",
         {{"play", false, kStateClosed, {}},
          {"pause", false, kStateClosed, {}},
          {"stop", false, kStateClosed, {}},
          {"eject", false, kStateClosed, {}}}},
        {"cue refused while playing",
         {{"cue", true, kStateCued, {kEventShowRequest, kEventLoadedEmpty, kEventCued}},
          {"play", true, kStatePlaying, {kEventStarted}},
          {"cue", false, kStatePlaying, {}}}},
    };
    const QString file = toneFile(QStringLiteral("long.wav"), tone(5));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        makePlayers(1);
        const audiostore::HDItem item = cart(QStringLiteral("1001"), file);
        for (const Step &s : c.steps) {
            SCOPED_TRACE(s.command);
            clearEvents();
            const QString command = QString::fromLatin1(s.command);
            bool accepted = true;
            if (command == QLatin1String("cue"))
                accepted = player(1).Cue(item);
            else if (command == QLatin1String("play"))
                accepted = player(1).Play();
            else if (command == QLatin1String("pause"))
                accepted = player(1).Pause();
            else if (command == QLatin1String("stop"))
                accepted = player(1).Stop(0);
            else if (command == QLatin1String("fadestop"))
                accepted = player(1).Stop(0.5f);
            else if (command == QLatin1String("eject"))
                accepted = player(1).Eject();
            stepSeconds(command == QLatin1String("wait") ? 0.6 : 0.05);
            EXPECT_EQ(accepted, s.accepted);
            EXPECT_EQ(player(1).State(), s.state);
            EXPECT_EQ(codes(1), s.events);
        }
        players.reset();
    }
}

class PlayoutOutput : public PlayoutFixture {};

TEST_F(PlayoutOutput, ACartAloneComesOutAsItsOwnSamplesFromItsAudioStart)
{
    const audiotest::Tone t = tone(2);
    const std::vector<int16_t> samples = audiotest::toneSamples(t);
    makePlayers(1);
    audiostore::HDItem item = cart(QStringLiteral("1"), toneFile(QStringLiteral("a.wav"), t));
    item.setAudioStart(0.25f);
    ASSERT_TRUE(player(1).Play(&item, -1));
    step(22050);
    ASSERT_EQ(output.size(), size_t(22050 * 2));
    const size_t start = size_t(0.25 * 44100) * 2;
    for (size_t i = 0; i < output.size(); ++i)
        ASSERT_LE(std::abs(output[i] - samples[start + i]), 1) << i;
    EXPECT_NEAR(player(1).Position(), 0.75, 1.0 / 44100);
}

TEST_F(PlayoutOutput, PlayersMixAndVolumeScalesTheLevel)
{
    const audiotest::Tone a = tone(2, 440, 0.3);
    const audiotest::Tone b = tone(2, 1000, 0.3);
    const std::vector<int16_t> sa = audiotest::toneSamples(a);
    const std::vector<int16_t> sb = audiotest::toneSamples(b);
    makePlayers(2);
    const audiostore::HDItem ia = cart(QStringLiteral("1"), toneFile(QStringLiteral("a.wav"), a));
    const audiostore::HDItem ib = cart(QStringLiteral("2"), toneFile(QStringLiteral("b.wav"), b));
    ASSERT_TRUE(player(1).Play(&ia, -1));
    ASSERT_TRUE(player(2).Play(&ib, 50));
    step(8192);
    for (size_t i = 0; i < output.size(); ++i)
        ASSERT_LE(std::abs(output[i] - (sa[i] + sb[i] * 0.5)), 1.0) << i;
}

TEST_F(PlayoutOutput, MixingSaturatesInsteadOfWrapping)
{
    const audiotest::Tone loud = tone(1, 440, 0.9);
    makePlayers(2);
    const QString file = toneFile(QStringLiteral("loud.wav"), loud);
    const audiostore::HDItem a = cart(QStringLiteral("1"), file);
    const audiostore::HDItem b = cart(QStringLiteral("2"), file);
    ASSERT_TRUE(player(1).Play(&a, -1));
    ASSERT_TRUE(player(2).Play(&b, -1));
    step(4410);
    const std::vector<int16_t> samples = audiotest::toneSamples(loud);
    for (size_t i = 0; i < output.size(); ++i)
        ASSERT_EQ(output[i], int16_t(std::clamp(2 * int(samples[i]), -32768, 32767))) << i;
}

TEST_F(PlayoutOutput, AFadeReachesSilenceAndClosesThePlayerWhereItEnds)
{
    makePlayers(1);
    const audiostore::HDItem item = cart(QStringLiteral("7"), toneFile(QStringLiteral("a.wav"), tone(4, 440, 0.8)));
    ASSERT_TRUE(player(1).Play(&item, -1));
    step(44100);
    clearEvents();
    ASSERT_TRUE(player(1).Fade(1.5f, 1.0f, kFadeOutAndStop));
    EXPECT_TRUE(player(1).IsFading());
    step(44100 * 2);
    // From 1 s to 1.5 s at full level, then down to nothing by 2.5 s.
    EXPECT_GT(peakOf(output, 0, 22050 * 2), 0.79 * 32767);
    EXPECT_LT(peakOf(output, (22050 + 44100 - 441) * 2, (22050 + 44100) * 2), 0.011 * 32767);
    EXPECT_EQ(peakOf(output, (22050 + 44100) * 2), 0);
    EXPECT_EQ(player(1).State(), kStateClosed);
    EXPECT_EQ(codes(1), (std::vector<int32_t>{kEventClosed, kEventHideRequest}));
    EXPECT_NEAR(player(1).LastLogEntry().Length, 2.5, 1.0 / 44100);
    ASSERT_TRUE(player(1).LastLogEntry().Item);
    EXPECT_EQ(player(1).LastLogEntry().Item->Reference(), QStringLiteral("7"));
}

TEST_F(PlayoutOutput, TheEndOfTheAudioClosesThePlayerAtItsAudioEnd)
{
    makePlayers(1);
    audiostore::HDItem item = cart(QStringLiteral("8"), toneFile(QStringLiteral("a.wav"), tone(2)));
    item.setAudioEnd(1.0f);
    ASSERT_TRUE(player(1).Play(&item, -1));
    clearEvents();
    step(44100 + 4410);
    EXPECT_EQ(codes(1), (std::vector<int32_t>{kEventAudioEnd, kEventClosed, kEventHideRequest}));
    EXPECT_EQ(eventsOf(1, kEventAudioEnd).at(0).value1, kAudioEndCloses);
    EXPECT_EQ(peakOf(output, 44100 * 2), 0);
    EXPECT_GT(peakOf(output, 44100 * 2 - 200), 1000);
    EXPECT_NEAR(player(1).LastLogEntry().Length, 1.0, 1.0 / 44100);
    EXPECT_EQ(player(1).Underruns(), 0u);
}

TEST_F(PlayoutOutput, AFileInAnotherRateAndOneChannelIsConverted)
{
    audiotest::Tone t = tone(1);
    t.sampleRate = 22050;
    t.channels = 1;
    t.frames = 22050;
    makePlayers(1);
    const audiostore::HDItem item = cart(QStringLiteral("9"), toneFile(QStringLiteral("m.wav"), t));
    ASSERT_TRUE(player(1).Play(&item, -1));
    step(44100 + 4410);
    EXPECT_EQ(player(1).State(), kStateClosed);
    EXPECT_NEAR(player(1).LastLogEntry().Length, 1.0, 0.01);
    EXPECT_GT(peakOf(output, 0, 44100), 0.45 * 32767);
}

TEST_F(PlayoutOutput, AFileThatCannotBeReadRaisesAnErrorOfAnUnplayableItem)
{
    makePlayers(1);
    const audiostore::HDItem item = cart(QStringLiteral("10"), dir.filePath(QStringLiteral("missing.wav")));
    ASSERT_TRUE(player(1).Cue(item));
    stepSeconds(0.05);
    const std::vector<Event> errors = eventsOf(1, kEventError);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].value1, kErrorUnplayable);
}

class PlayoutTimingPoints : public PlayoutFixture {};

TEST_F(PlayoutTimingPoints, PointsAreRaisedWhereTheyLieAndZonesFollowThePosition)
{
    makePlayers(1);
    audiostore::HDItem item = cart(QStringLiteral("5"), toneFile(QStringLiteral("p.wav"), tone(10)));
    item.setIntroStart(0.5f);
    item.setIntroEnd(2.0f);
    item.setHookStart(3.0f);
    item.setHookEnd(4.0f);
    item.setExtro(8.0f);
    ASSERT_TRUE(player(1).Play(&item, -1));
    const std::vector<std::pair<double, int32_t>> zones = {{1, kZoneIntro}, {5, kZoneBody}, {9, kZoneExtro}};
    double at = 0;
    for (const auto &[seconds, zone] : zones) {
        stepSeconds(seconds - at);
        at = seconds;
        EXPECT_EQ(player(1).PositionZone(), zone) << seconds;
    }
    const std::vector<std::pair<int32_t, double>> points = {{kEventIntroStart, 0.5},
                                                            {kEventIntroEnd, 2.0},
                                                            {kEventHookStart, 3.0},
                                                            {kEventHookEnd, 4.0},
                                                            {kEventExtro, 8.0}};
    for (const auto &[code, seconds] : points) {
        const std::vector<Event> raised = eventsOf(1, code);
        ASSERT_EQ(raised.size(), 1u) << code;
        EXPECT_NEAR(raised[0].value1, seconds, double(kPeriodFrames) / kEngineRate) << code;
    }
    // Positions come ten times a second from the sample clock.
    const std::vector<Event> positions = eventsOf(1, kEventPosition);
    ASSERT_EQ(positions.size(), 90u);
    EXPECT_NEAR(positions[9].value1, 1.0, 1e-9);
}

TEST_F(PlayoutOutput, RecoverOpensTheDeviceAgainAndThePlayerPlaysOn)
{
    makePlayers(1);
    const audiotest::Tone t = tone(2);
    const std::vector<int16_t> samples = audiotest::toneSamples(t);
    const audiostore::HDItem item = cart(QStringLiteral("3"), toneFile(QStringLiteral("r.wav"), t));
    ASSERT_TRUE(player(1).Play(&item, -1));
    step(4410);
    ASSERT_TRUE(player(1).Recover(true));
    EXPECT_TRUE(players->OutputDevice(1)->isNull());
    step(4410);
    EXPECT_EQ(player(1).State(), kStatePlaying);
    for (size_t i = 0; i < output.size(); ++i)
        ASSERT_LE(std::abs(output[i] - samples[4410 * 2 + i]), 1) << i;
}

TEST_F(PlayoutTimingPoints, TheLoopSectionPlaysAsOftenAsTheItemSays)
{
    const audiotest::Tone t = tone(3, 330);
    const std::vector<int16_t> samples = audiotest::toneSamples(t);
    makePlayers(1);
    audiostore::HDItem item = cart(QStringLiteral("6"), toneFile(QStringLiteral("l.wav"), t));
    item.setLoopStart(1.0f);
    item.setLoopEnd(2.0f);
    item.setLoopCount(2); // the loop plays twice: one way back
    item.setIntroEnd(1.5f);
    ASSERT_TRUE(player(1).Play(&item, -1));
    clearEvents();
    step(int64_t(2.5 * 44100));
    EXPECT_NEAR(player(1).Position(), 1.5, 1e-9);
    // From 2 s on the output is the loop's start again.
    for (size_t i = 0; i < size_t(22050) * 2; ++i)
        ASSERT_LE(std::abs(output[size_t(2 * 44100) * 2 + i] - samples[size_t(44100) * 2 + i]), 1) << i;
    step(int64_t(1.6 * 44100));
    EXPECT_EQ(codes(1), (std::vector<int32_t>{kEventIntroEnd, kEventAudioEnd, kEventIntroEnd, kEventAudioEnd,
                                              kEventClosed, kEventHideRequest}));
    const std::vector<Event> ends = eventsOf(1, kEventAudioEnd);
    ASSERT_EQ(ends.size(), 2u);
    EXPECT_EQ(ends[0].value1, kAudioEndLoops);
    EXPECT_EQ(ends[1].value1, kAudioEndCloses);
    EXPECT_NEAR(player(1).LastLogEntry().Length, 4.0, 1.0 / 44100);
}
