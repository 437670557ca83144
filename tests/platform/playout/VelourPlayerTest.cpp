// The preview player as the audio editor drives it, on stepped null devices:
// opening halted, cueing to the start of the range, playing by the sample
// clock, seeking, the end of the range, loops, level reports, a device that
// goes away, and a cart player of the engine playing on beside it.

#include "PlayoutFixture.h"

#include "playout/NullAudioDevice.h"
#include "playout/uVelourPlayer4.h"

#include <QStringList>
#include <functional>

using playout::uVelourPlayer4;

namespace {

// Frames in one second, so `n * kRate` turns seconds of audio into the frame counts the devices
// are stepped by.
constexpr int64_t kRate = playout::kEngineRate;

class VelourPlayerTest : public playouttest::PlayoutFixture {
protected:
    void SetUp() override
    {
        PlayoutFixture::SetUp();
        // Each signal is noted as a plain word, so a test can ask whether it came during a step,
        // or compare the whole list.
        QObject::connect(&preview, &uVelourPlayer4::Loaded, [this] { seen << "loaded"; });
        QObject::connect(&preview, &uVelourPlayer4::Unloaded, [this] { seen << "unloaded"; });
        QObject::connect(&preview, &uVelourPlayer4::PlayEnded, [this] { seen << "ended"; });
        QObject::connect(&preview, &uVelourPlayer4::PositionChanged, [this](float) { seen << "position"; });
        QObject::connect(&preview, &uVelourPlayer4::Levels, [this](int16_t left, int16_t right) {
            levels.emplace_back(left, right);
        });
    }
    QString previewTone(const QString &name, double seconds, double amplitude = 0.5)
    {
        audiotest::Tone tone;
        // Whole seconds give a whole number of frames, which is why the tests can compare lengths
        // and positions of these tones exactly.
        tone.frames = int64_t(seconds * kRate);
        tone.amplitude = amplitude;
        return toneFile(name, tone);
    }
    // Steps the preview's device by `frames`, handling its notices after each
    // chunk, and the engine's players alongside when there are any.
    void stepPreview(int64_t frames, int64_t chunk = kRate / 20)
    {
        // The device is asked for anew on every round: once the player has none, the loop ends
        // instead of stepping a null pointer.
        while (frames > 0 && preview.OutputDevice()) {
            const int64_t count = std::min(frames, chunk);
            // The wait comes before the step, so the device does not run ahead of the buffered
            // audio; it asks for one period more than the step takes.
            preview.WaitBuffered(count + playout::kPeriodFrames, 5000);
            // The cast is unchecked and holds only because the tests run on null devices.
            static_cast<playout::NullAudioDevice *>(preview.OutputDevice())->step(int(count));
            preview.ProcessNotifications();
            // Stepping the engine by the same count keeps both on one time line, so a cart player
            // gains exactly as much as the preview.
            if (players)
                step(count);
            frames -= count;
        }
    }
    // Plays until the player halts by itself (at most `seconds`).
    void playToTheEnd(double seconds)
    {
        // The state is looked at before each 512 frames, so stepping stops within one such chunk
        // of the halt. The limit in seconds keeps a player that never halts from looping forever.
        for (int64_t left = int64_t(seconds * kRate); left > 0 && preview.State() == 5; left -= 512)
            stepPreview(512, 512);
    }

    uVelourPlayer4 preview;
    QStringList seen;
    // Left and right of each report in order of arrival; the last entry is the newest.
    std::vector<std::pair<int16_t, int16_t>> levels;
};

TEST_F(VelourPlayerTest, StepsThroughTheEditorsTransportOnAThreeSecondTone)
{
    ASSERT_EQ(preview.OpenFile(previewTone("three.wav", 3)), 0) << preview.LastError().toStdString();
    ASSERT_EQ(preview.Length(), 3.0f);
    // One row of the table: `act` runs first, then state, position and event are compared with
    // what the row expects.
    struct Step {
        const char *what;
        std::function<void()> act;
        int32_t state;
        float position; // -1: not checked
        const char *event; // seen during the step ("" none asked)
    };
    // The rows share one player and each starts where the row before left it, so their order
    // matters. The seek to 10 is held at the tone's end, 3.0, and the next row's play from there
    // begins again at 0: a quarter second later it stands at 0.25.
    const std::vector<Step> steps = {
        {"open", [] {}, 9, 0.0f, "loaded"},
        {"cue", [&] { preview.setStartPosition(0.5f); preview.Cue(); }, 11, 0.5f, ""},
        {"cue at the start", [&] { preview.setStartPosition(0); preview.Cue(); }, 11, 0.0f, ""},
        {"play one second", [&] { preview.Play(); stepPreview(kRate); }, 5, 1.0f, "position"},
        {"pause", [&] { preview.Pause(); stepPreview(kRate / 2); }, 9, 1.0f, ""},
        {"seek past the end", [&] { preview.Seek(10.0f); }, 9, 3.0f, "position"},
        {"play from the end", [&] { preview.Play(); stepPreview(kRate / 4); preview.Pause(); }, 9, 0.25f, ""},
        {"seek before the start", [&] { preview.Seek(-1.0f); }, 9, 0.0f, "position"},
        {"end of the range", [&] { preview.setEndPosition(2.0f); preview.Cue(); preview.Play(); playToTheEnd(3); },
         9, 2.0f, "ended"},
        {"loop twice", [&] {
             // Zero takes back the end of 2.0 set by the row before; otherwise the play could not
             // reach 3.0.
             preview.setEndPosition(0);
             preview.setLoopStart(1.0f);
             preview.setLoopEnd(1.5f);
             // Two repeats come on top of the first pass: 1.5 seconds up to the loop's end, twice
             // 0.5, then the remaining 1.5, which makes 4 seconds.
             preview.setLoopCount(2);
             preview.setLoopEnabled(true);
             preview.Cue();
             preview.Play();
             playToTheEnd(6);
             // The whole tone and the half second twice more.
             EXPECT_EQ(preview.FramesPlayed(), 4 * kRate);
         }, 9, 3.0f, "ended"},
        {"loop disabled", [&] {
             // Loop points and count stay set, so this shows that the switch alone turns looping
             // off. The frame count also starts afresh with the new play: 3 seconds, not 4 + 3.
             preview.setLoopEnabled(false);
             preview.Cue();
             preview.Play();
             playToTheEnd(6);
             EXPECT_EQ(preview.FramesPlayed(), 3 * kRate);
         }, 9, 3.0f, "ended"},
        {"play again after the end", [&] { preview.Play(); stepPreview(kRate / 2); }, 5, 0.5f, "position"},
        {"close", [&] { preview.CloseFile(); }, 18, 0.0f, "unloaded"},
    };
    for (const Step &step : steps) {
        // The file was opened before the table ran, so clearing here on the first row would lose
        // the "loaded" it looks for.
        if (std::string(step.what) != "open")
            seen.clear();
        step.act();
        EXPECT_EQ(preview.State(), step.state) << step.what;
        if (step.position >= 0)
            EXPECT_EQ(preview.Position(), step.position) << step.what;
        if (*step.event)
            EXPECT_TRUE(seen.contains(step.event)) << step.what << ": " << seen.join(' ').toStdString();
    }
    EXPECT_FALSE(preview.Seek(1.0f)) << "nothing to move once closed";
}

TEST_F(VelourPlayerTest, ReportsFullScaleLevelsWhilePlayingAndNoneOnceStopped)
{
    // Full amplitude instead of the default half, so the reports must reach 100.
    ASSERT_EQ(preview.OpenFile(previewTone("loud.wav", 2, 1.0)), 0);
    preview.Play();
    stepPreview(kRate / 2);
    ASSERT_FALSE(levels.empty());
    EXPECT_EQ(levels.back(), std::make_pair(int16_t(100), int16_t(100)));
    // No notices are handled between the pause and the check, so the closing report of zero has to
    // come from within `Pause` itself.
    preview.Pause();
    EXPECT_EQ(levels.back(), std::make_pair(int16_t(0), int16_t(0)));
    const size_t reports = levels.size();
    stepPreview(kRate / 4);
    EXPECT_EQ(levels.size(), reports) << "no reports while halted";
}

TEST_F(VelourPlayerTest, ADeviceThatGoesAwayEndsThePlayAsTheAudioWould)
{
    ASSERT_EQ(preview.OpenFile(previewTone("gone.wav", 3)), 0);
    preview.Play();
    stepPreview(kRate / 2);
    // Cleared so that the comparison below covers only what the loss causes: one "ended", with no
    // "unloaded" beside it.
    seen.clear();
    static_cast<playout::NullAudioDevice *>(preview.OutputDevice())->vanish();
    preview.ProcessNotifications();
    EXPECT_EQ(preview.State(), 9);
    EXPECT_EQ(seen, QStringList{"ended"});
    // The position stays where the audio stopped, after half a second, and does not jump to the
    // end of the tone.
    EXPECT_EQ(preview.Position(), 0.5f);
}

TEST_F(VelourPlayerTest, ACartPlayerOfTheEnginePlaysOnWhileThePreviewPlays)
{
    makePlayers(1);
    audiotest::Tone tone;
    // Long enough to outlast the test, which steps the engine by 0.5 + 1 + 0.5 = 2 seconds.
    tone.frames = 4 * kRate;
    const audiostore::HDItem item = cart("00100", toneFile("air.wav", tone));
    ASSERT_TRUE(player(1).Play(&item, -1));
    // The head start makes the two positions differ, 1.5 against 1.0, so one player reporting the
    // other's clock would show.
    step(kRate / 2);
    ASSERT_EQ(preview.OpenFile(previewTone("preview.wav", 3)), 0);
    preview.Play();
    stepPreview(kRate);
    EXPECT_EQ(preview.Position(), 1.0f);
    EXPECT_NEAR(player(1).Position(), 1.5, 0.02);
    EXPECT_EQ(player(1).State(), audiostore::kPlayerPlaying);
    preview.CloseFile();
    // The closed preview has no device left to step, so the engine is stepped directly here.
    step(kRate / 2);
    EXPECT_NEAR(player(1).Position(), 2.0, 0.02);
}

} // namespace
