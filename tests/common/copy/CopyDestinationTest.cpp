// The copy class's destinations: checks, the formats it writes, tags and
// attributes, and that nothing already on disk is lost on the way.

#include "CopyTestSupport.h"

#include "copy/CopyAudioErrors.h"
#include "files/TemporaryAttribute.h"

#include "audiofile/AudioFileInfo.h"

#include "AudioFixtures.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using audiofile::AudioFormat;
using audiotest::Kind;
using audiotest::Tone;
using copytest::EventLog;
using copytest::format;
using namespace CopyAudioErrors;

namespace {


// Matches the 8000 Hz mono sources that most tests here write, so those copies need no change of
// rate or channels.
const char kWav8k[] = "type=2;rate=8000;channels=1;bits=16;tag=1";
// Just the start of the message, up to where the path follows; the box is checked by this prefix
// and the path, and the rest of its wording is left open.
const char kNotReplaced[] = "There was a problem deleting the destination file ";

// Copies to the end of the source with tags off. Silence and the start position are open to the
// caller, because the failure tests vary them; the positions handed back are dropped.
int32_t copy(cCopyAudioFileNCT &copier, const QString &source, const QString &destination, bool silent = true,
             float start = -1)
{
    auto destinationFormat = format(kWav8k);
    float end = -1;
    return copier.CopyAudioFile(source, destination, destinationFormat, start, end, false, 128, silent);
}

} // namespace

// One copier goes through all the cases, so this also checks that a failure doesn't carry over
// into the next call's error code or destination name.
TEST(CopyDestination, ChecksAndSettings)
{
    QTemporaryDir dir;
    cCopyAudioFileNCT copier;
    EXPECT_EQ(copier.GetLastErrorDescription(), "No problem");
    struct Case {
        QString name;
        const char *format; // nullptr: none
        int32_t code;
    };
    // Each bad case breaks one rule, and the accepted MP3 case differs from the one before it just
    // in its channel count. In the last case the parent folder doesn't exist, and it is not made
    // on the way.
    const Case cases[] = {
        {"", kWav8k, caeDestinationInvalid},
        {dir.filePath("a.wav"), nullptr, caeNoDestinationFormat},
        {dir.filePath("a.wav"), "type=0;rate=8000;channels=1", caeDestinationTypeInvalid},
        {dir.filePath("a.mp3"), "type=4;rate=12000;channels=2;kbps=64", caeSampleRateInvalid},
        {dir.filePath("a.mp3"), "type=4;rate=32000;channels=3;kbps=64", caeChannelsInvalid},
        {dir.filePath("a.mp3"), "type=4;rate=32000;channels=2;kbps=64", caeNone},
        {dir.filePath("sub/a.wav"), kWav8k, caeDestinationNotCreated},
    };
    for (const Case &c : cases) {
        // An empty pointer stands for no format, and get() then passes a null pointer to
        // CreateDestinationFile.
        const auto destinationFormat = c.format ? format(c.format) : nullptr;
        EXPECT_EQ(copier.CreateDestinationFile(c.name, destinationFormat.get(), 128, true), c.code) << c.name.toStdString();
        EXPECT_EQ(copier.LastErrorCode(), c.code);
        EXPECT_EQ(copier.DestFileName(), c.code == 0 ? c.name : QString());
        // Abandoning follows failed and successful calls alike. After the accepted case the folder
        // must be empty too, so whatever had been opened there is removed.
        copier.AbandonDestAudioFile();
        EXPECT_EQ(copier.DestFileName(), QString());
        EXPECT_EQ(copytest::entries(dir.path()), QStringList());
    }
    copier.AbandonDestAudioFile(); // nothing open: nothing happens

    float start = -1, end = -1;
    // The source is checked before the destination: with nothing open, a missing source gives the
    // source error, and a good source is needed to reach the destination error below.
    EXPECT_EQ(copier.AddFile(dir.filePath("missing.wav"), start, end, 0), caeSourceInvalid);
    const QString source = dir.filePath("s.wav");
    ASSERT_TRUE(audiotest::writeWav(source, Tone{8000, 1, 800}));
    EXPECT_EQ(copier.AddFile(source, start, end, 0), caeDestinationInvalid);
    EXPECT_EQ(copier.GetLastErrorDescription(), "The destination file was invalid");

    // Pairs a setter with its getter so that one loop covers all the limits. A value outside the
    // range is stored as the nearest limit, 800 as 500 and 0 as 0.00001, and one inside it is kept
    // as it is.
    struct Setting {
        void (cCopyAudioFileNCT::*set)(float);
        float (cCopyAudioFileNCT::*get)() const;
        float value, stored;
    };
    const Setting settings[] = {
        {&cCopyAudioFileNCT::setNormalisePercentage, &cCopyAudioFileNCT::NormalisePercentage, 0, 0.00001f},
        {&cCopyAudioFileNCT::setNormalisePercentage, &cCopyAudioFileNCT::NormalisePercentage, 800, 500},
        {&cCopyAudioFileNCT::setAutoTopThreshold, &cCopyAudioFileNCT::AutoTopThreshold, -3, 0.00001f},
        {&cCopyAudioFileNCT::setAutoTopThreshold, &cCopyAudioFileNCT::AutoTopThreshold, 100, 100},
        {&cCopyAudioFileNCT::setMixVolume, &cCopyAudioFileNCT::MixVolume, 150, 100},
        {&cCopyAudioFileNCT::setMixVolume, &cCopyAudioFileNCT::MixVolume, 30, 30},
    };
    for (const Setting &s : settings) {
        (copier.*s.set)(s.value);
        EXPECT_EQ((copier.*s.get)(), s.stored) << s.value;
    }
    // A code without a text of its own still gets a sentence that names the number, so the
    // description is not empty even for an unknown code.
    for (const int32_t code : {-7, -9, -13, -99})
        EXPECT_FALSE(CopyAudioErrors::Text(code).isEmpty());
    EXPECT_EQ(CopyAudioErrors::Text(-99), "Unknown problem, the code was -99");
}

// Each destination type is written in its own format; a missing format is
// the source's, handed back to the caller.
TEST(CopyDestination, WritesEachFormat)
{
    QTemporaryDir dir;
    const QString source = dir.filePath("tone.wav");
    ASSERT_TRUE(audiotest::writeWav(source, Tone{44100, 2, 44100, 440, 0.4}));
    struct Case {
        const char *name;
        const char *format;
        int32_t type;
    };
    // The cases also change the rate, the channels or the sample size of the 44100 Hz stereo
    // source, so conversion and encoding are tested together.
    const Case cases[] = {
        {"u8.wav", "type=2;rate=22050;channels=1;bits=8;tag=1", 2},
        {"ima.wav", "type=2;rate=22050;channels=2;bits=4;tag=17", 2},
        {"a.mp3", "type=4;rate=44100;channels=2;kbps=128", 4},
        {"a.ogg", "type=8;rate=44100;channels=2;kbps=128", 8},
        {"a.mp2", "type=32;rate=48000;channels=2;kbps=192", 32},
        {"a.wma", "type=16;rate=44100;channels=2;kbps=128", 16},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        cCopyAudioFileNCT copier;
        auto destinationFormat = format(c.format);
        float start = -1, end = -1;
        const QString destination = dir.filePath(c.name);
        ASSERT_EQ(copier.CopyAudioFile(source, destination, destinationFormat, start, end, false, 128, true), 0);
        AudioFormat written;
        // The format read back means something just when found is true, so that is asserted before
        // anything is compared.
        bool found = false;
        written.ReadFromFile(destination, found);
        ASSERT_TRUE(found);
        EXPECT_EQ(written.Type(), c.type);
        EXPECT_EQ(written.SampleRate(), destinationFormat->SampleRate());
        EXPECT_EQ(written.Channels(), destinationFormat->Channels());
        EXPECT_NEAR(copier.DestinationDuration(), 1.0, 0.06);
        // Decoders give back a little more than was encoded (whole frames).
        EXPECT_NEAR(double(copytest::readAll(destination).frames()) / written.SampleRate(), 1.0, 0.1);
    }

    cCopyAudioFileNCT copier;
    // An empty pointer passed by reference: the copy fills it with the source's format. With
    // nothing to convert, the samples must then be identical to the source's.
    std::shared_ptr<AudioFormat> none;
    float start = -1, end = -1;
    ASSERT_EQ(copier.CopyAudioFile(source, dir.filePath("same.wav"), none, start, end, false, 128, true), 0);
    ASSERT_TRUE(none);
    EXPECT_EQ(none->FormatString(), "type=2;rate=44100;channels=2;bits=16;tag=1");
    EXPECT_EQ(copytest::readAll(dir.filePath("same.wav")).samples, copytest::readAll(source).samples);
}

// Tags are written into the new file before it takes the destination's
// place, so the attributes given to it stay.
TEST(CopyDestination, CopiesTagsAndGivesAttributes)
{
    QTemporaryDir dir;
    const QString source = dir.filePath("tagged.mp3");
    // The helper returns an error text, so an empty string means that the tagged source was
    // written.
    ASSERT_EQ(audiotest::writeTone(source, Kind::Mp3, Tone{44100, 2, 22050}, {{"title", "Morning news"}}), QString());
    cCopyAudioFileNCT copier;
    auto destinationFormat = format("type=2;rate=44100;channels=2;bits=16;tag=1");
    float start = -1, end = -1;
    const QString destination = dir.filePath("out.wav");
    // The two attribute bits are combined in one argument; their effects are checked below as
    // missing write permission and the temporary attribute.
    ASSERT_EQ(copier.CopyAudioFile(source, destination, destinationFormat, start, end, true, 1 | 256, true), 0);
    audiofile::AudioFileInfo info;
    ASSERT_EQ(info.Open(destination), 0);
    EXPECT_EQ(info.Tags().value("title"), "Morning news");
    EXPECT_FALSE(QFileInfo(destination).permissions() & (QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther));
    EXPECT_TRUE(qlGeneral::HasTemporaryFileAttribute(destination));
    // Write permission is given back and the attribute cleared before the temporary folder is
    // deleted, because a read-only file can't be removed on every platform.
    QFile::setPermissions(destination, QFile::ReadOwner | QFile::WriteOwner);
    qlGeneral::ClearTemporaryFileAttribute(destination);
}

// A copy onto the file it reads is refused, also through another name of
// the same file; the file stays as it was. Joining a file onto itself too.
TEST(CopyDestination, RefusesItsOwnSource)
{
    QTemporaryDir dir;
    const QString source = dir.filePath("tone.wav");
    ASSERT_TRUE(audiotest::writeWav(source, Tone{8000, 1, 8000}));
    const QByteArray before = audiotest::readBytes(source);
    // The link and the path with "./" name the same file in different text, so comparing the two
    // path strings would not be enough to refuse them.
    ASSERT_TRUE(QFile::link(source, dir.filePath("link.wav")));
    for (const QString &destination : {source, dir.filePath("link.wav"), dir.filePath("./tone.wav")}) {
        cCopyAudioFileNCT copier;
        EXPECT_EQ(copy(copier, source, destination), caeDestinationInvalid);
        EXPECT_EQ(audiotest::readBytes(source), before);
    }
    cCopyAudioFileNCT copier;
    auto destinationFormat = format(kWav8k);
    // Creating the destination succeeds, since no source is known yet; the refusal comes when
    // AddFile is given the same file. The existing file is not touched in between, so abandoning
    // leaves its bytes unchanged.
    ASSERT_EQ(copier.CreateDestinationFile(source, destinationFormat.get(), 128, true), 0);
    float start = -1, end = -1;
    EXPECT_EQ(copier.AddFile(source, start, end, 0), caeDestinationInvalid);
    copier.AbandonDestAudioFile();
    EXPECT_EQ(audiotest::readBytes(source), before);
    EXPECT_EQ(copytest::entries(dir.path()), (QStringList{"link.wav", "tone.wav"}));
}

// However a copy over an existing destination fails, the destination stays
// as it was and nothing new is left in its folder.
TEST(CopyDestination, AFailedCopyLeavesTheOldDestination)
{
    QTemporaryDir dir;
    const QString destination = dir.filePath("old.wav");
    // Half as long as the good source and with its own frequency, so its bytes would differ from
    // those of a copy that had wrongly gone through.
    ASSERT_TRUE(audiotest::writeWav(destination, Tone{8000, 1, 4000, 330}));
    const QByteArray old = audiotest::readBytes(destination);
    const QString good = dir.filePath("good.wav");
    ASSERT_TRUE(audiotest::writeWav(good, Tone{8000, 1, 8000}));
    const QString broken = dir.filePath("broken.wav");
    ASSERT_TRUE(audiotest::writeBytes(broken, "RIFF, but not really a WAV file at all"));
    const QString cut = dir.filePath("cut.wav");
    ASSERT_TRUE(audiotest::writeWav(cut, Tone{8000, 1, 8000}));
    // Cut to the length of a plain WAV header, the file still opens as audio but holds no samples.
    // That is why it is expected to fail with the no-audio code and not as an invalid source.
    ASSERT_TRUE(audiotest::truncateFile(cut, 44));

    struct Case {
        QString source;
        float start;
        int32_t code;
    };
    // The cases fail at different stages: no file, unreadable content, nothing to copy, and a
    // start of 5 seconds in a source that lasts one.
    const Case cases[] = {
        {dir.filePath("missing.wav"), -1, caeSourceInvalid},
        {broken, -1, caeSourceInvalid},
        {cut, -1, caeNoAudio},
        {good, 5, caeStartInvalid},
    };
    // Taken once before the loop, so a leftover from one case would show up in every later
    // comparison as well.
    const QStringList names = copytest::entries(dir.path());
    for (const Case &c : cases) {
        cCopyAudioFileNCT copier;
        EXPECT_EQ(copy(copier, c.source, destination, true, c.start), c.code) << c.source.toStdString();
        EXPECT_EQ(audiotest::readBytes(destination), old);
        EXPECT_EQ(copytest::entries(dir.path()), names);
    }
}

// An existing destination no file can replace (here a folder) is refused
// when the destination is made: -15 after the report, a box unless silent.
// One that becomes irreplaceable while the copy runs fails at the end the
// same way, and the new file goes.
TEST(CopyDestination, DestinationThatCannotBeReplaced)
{
    QTemporaryDir dir;
    const QString source = dir.filePath("tone.wav");
    ASSERT_TRUE(audiotest::writeWav(source, Tone{8000, 1, 8000}));
    const QString destination = dir.filePath("taken.wav");
    // The folder holds another folder, so it can't be removed as an empty one could, and the check
    // below can tell that its content is still there.
    ASSERT_TRUE(QDir().mkpath(destination + "/inside"));

    for (const bool silent : {false, true}) {
        // A fresh answerer for each pass keeps the boxes counted per copy: one for the first pass,
        // none for the silent one.
        auto &answerer = testsupport::freshAnswerer();
        cCopyAudioFileNCT copier;
        EXPECT_EQ(copy(copier, source, destination, silent), caeDestinationNotReplaced);
        EXPECT_EQ(copier.GetLastErrorDescription(), "The existing destination file could not be deleted");
        const auto shown = answerer.shown("msgbox");
        // An assertion, not an expectation, because the next lines read the first entry and the
        // list may be empty.
        ASSERT_EQ(shown.size(), silent ? 0 : 1);
        if (!silent) {
            EXPECT_TRUE(shown[0].prompt.startsWith(kNotReplaced + destination)) << shown[0].prompt.toStdString();
        }
        EXPECT_TRUE(QFileInfo(destination + "/inside").isDir());
        EXPECT_EQ(copytest::entries(dir.path()), (QStringList{"taken.wav", "tone.wav"}));
    }

    const QString later = dir.filePath("later.wav");
    {
        auto &answerer = testsupport::freshAnswerer();
        cCopyAudioFileNCT copier;
        // The destination doesn't exist when the copy starts, so the early check passes; the
        // folder appears when the last audio has been added. The direct connection runs the
        // handler inside the signal, whereas a queued one would wait for an event loop and come
        // too late.
        QObject::connect(&copier, &cCopyAudioFileNCT::AddAudioEnd, &copier,
                         [&] { QDir().mkpath(later + "/inside"); }, Qt::DirectConnection);
        EXPECT_EQ(copy(copier, source, later, false), caeDestinationNotReplaced);
        EXPECT_EQ(answerer.shown("msgbox").size(), 1);
        EXPECT_EQ(copytest::entries(dir.path()), (QStringList{"later.wav", "taken.wav", "tone.wav"}));
        // The folder has to go, or the next block could not create a destination of the same name.
        QDir(later).removeRecursively();
    }
    {
        auto &answerer = testsupport::freshAnswerer();
        cCopyAudioFileNCT copier;
        auto destinationFormat = format(kWav8k);
        ASSERT_EQ(copier.CreateDestinationFile(later, destinationFormat.get(), 128, true), 0);
        float start = -1, end = -1;
        ASSERT_EQ(copier.AddFile(source, start, end, 0), 0);
        ASSERT_TRUE(QDir().mkpath(later + "/inside"));
        // The joining way reports a late failure through LastErrorCode. No box appears here,
        // because silence was asked for when the destination was created and still holds at the
        // end.
        copier.FinishDestAudioFile();
        EXPECT_EQ(copier.LastErrorCode(), caeDestinationNotReplaced);
        EXPECT_EQ(copier.DestFileName(), QString());
        EXPECT_TRUE(answerer.shown("msgbox").isEmpty());
        EXPECT_EQ(copytest::entries(dir.path()), (QStringList{"later.wav", "taken.wav", "tone.wav"}));
    }
}

// A file only the converter library decodes is converted first, with the
// scan events; a cancel before the conversion fails the copy with -1.
TEST(CopyDestination, PreConvertsConvertibleSources)
{
    QTemporaryDir dir;
    const QString source = dir.filePath("news.m4a");
    ASSERT_EQ(audiotest::writeTone(source, Kind::M4a, Tone{44100, 2, 44100}), QString());
    const QString destination = dir.filePath("out.wav");
    {
        cCopyAudioFileNCT copier;
        EventLog log;
        log.attach(copier);
        auto destinationFormat = format("type=2;rate=22050;channels=1;bits=16;tag=1");
        float start = -1, end = -1;
        ASSERT_EQ(copier.CopyAudioFile(source, destination, destinationFormat, start, end, false, 128, true), 0);
        // Normalising is off in this copy, so the scan events can come just from the conversion
        // that precedes it.
        EXPECT_EQ(log.events.first(), "ScanAudioStart");
        EXPECT_TRUE(log.events.contains("ScanAudioEnd"));
        EXPECT_EQ(log.events.last(), "AddAudioEnd");
        const copytest::Audio out = copytest::readAll(destination);
        EXPECT_EQ(out.rate, 22050);
        // One second at 22050 Hz is 22050 frames. The tolerance of 1200, about 54 milliseconds,
        // allows for the padding that compressed audio gains at its ends.
        EXPECT_NEAR(out.frames(), 22050, 1200);
    }
    QFile::remove(destination);
    {
        cCopyAudioFileNCT copier;
        EventLog log;
        log.attach(copier);
        // The cancel comes with the first event, before anything is converted. The copy is left
        // without a source it can read, so the result is caeSourceInvalid and not the caeCancelled
        // that a cancel gives during a normalising scan.
        log.cancelWhen = [](const QString &event, int16_t) { return event == "ScanAudioStart"; };
        auto destinationFormat = format("type=2;rate=22050;channels=1;bits=16;tag=1");
        float start = -1, end = -1;
        EXPECT_EQ(copier.CopyAudioFile(source, destination, destinationFormat, start, end, false, 128, true),
                  caeSourceInvalid);
        // With the earlier result removed, the source must be the one entry left, so no
        // half-converted file stays beside it.
        EXPECT_EQ(copytest::entries(dir.path()), QStringList{"news.m4a"});
    }
}
