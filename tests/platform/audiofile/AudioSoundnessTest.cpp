// Whether a file holds the audio its header promises: whole files of every
// type the store keeps are sound; cut and made-up ones are damaged, with the
// reason in words.
#include "AudioFixtures.h"
#include "ScopedTempFolder.h"

#include "audiofile/AudioSoundness.h"

#include <gtest/gtest.h>

namespace {

using audiofile::AudioSoundness;
using audiofile::DamageText;
using audiofile::MeasureAudioFile;
using audiotest::Kind;
using testsupport::ScopedTempFolder;

TEST(AudioSoundness, WholeFilesOfEveryKindAreSound)
{
    ScopedTempFolder folder;
    audiotest::Tone tone;
    tone.frames = 44100 * 3;
    for (const Kind kind : {Kind::Wav, Kind::AdpcmWav, Kind::Mp3, Kind::Ogg, Kind::Wma, Kind::Mp2, Kind::M4a}) {
        const QString path = folder.path() + QStringLiteral("/tone.") + QString::fromLatin1(audiotest::extensionOf(kind));
        ASSERT_EQ(audiotest::writeTone(path, kind, tone), QString());
        const AudioSoundness measured = MeasureAudioFile(path);
        SCOPED_TRACE(path.toStdString());
        EXPECT_TRUE(measured.audio);
        EXPECT_NEAR(measured.decodedSeconds(), 3.0, 0.1);
        EXPECT_FALSE(measured.damaged()) << measured.statedSeconds() << " " << measured.decodedSeconds();
        EXPECT_EQ(DamageText(QStringLiteral("tone"), measured), QString());
    }
}

TEST(AudioSoundness, UnfinishedWavHeaderReadsToTheEndOfTheFile)
{
    // A recording cut off before its header was finished declares no size
    // (0 or all ones): what the file holds is all it promises.
    ScopedTempFolder folder;
    const QString path = folder.path() + QStringLiteral("/unfinished.wav");
    ASSERT_TRUE(audiotest::writeWavDeclaring(path, 0xFFFFFFFFu, 44100 * 4));
    const AudioSoundness measured = MeasureAudioFile(path);
    EXPECT_NEAR(measured.decodedSeconds(), 1.0, 0.01);
    EXPECT_FALSE(measured.damaged());
}

TEST(AudioSoundness, ReasonGivesWhatIsThereAndWhatWasPromised)
{
    AudioSoundness cut;
    cut.audio = true;
    cut.sampleRate = 44100;
    cut.statedFrames = 44100 * 180;
    cut.decodedFrames = 44100 * 245 / 100;
    EXPECT_EQ(DamageText(QStringLiteral("x.mp3"), cut),
              QStringLiteral("'x.mp3' ends after 2.4 s of the 3:00 its header promises: it is damaged"));
    // A few hundredths short is an encoder's padding, not damage.
    cut.decodedFrames = cut.statedFrames - 44100 / 20;
    EXPECT_FALSE(cut.damaged());
    cut.decodedFrames = 0;
    EXPECT_EQ(DamageText(QStringLiteral("x.wav"), cut),
              QStringLiteral("'x.wav' holds no audio that can be played: it is damaged"));
}

} // namespace
