// The new-audio task lists: lines and their values as the lists are written,
// then whole lists run by a running main window on a cart of its real audio
// store holding a second of quiet audio (1 % of full scale) before a second of
// a tone at half scale: normalising, trimming the quiet start, finding the
// extro, the send windows, the warnings, and a replacement of the cart's file
// that fails and leaves the cart as it was.
#include "KelvaneRun.h"

#include "frmMain/NewAudioTasks.h"
#include "sendto/frmSendItem.h"

#include "AudioFixtures.h"

#include "audiostore/DarirarerSettings.h"
#include "audiostore/DuzoRazAudio.h"
#include "audiostore/HDItem.h"
#include "audiostore/StoreFlags.h"
#include "newscore/items/cNewsAudio.h"
#include "newscore/items/cSendTo.h"
#include "newscore/newsdb/cNewsDB.h"
#include "services/Interaction.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QtEndian>
#include <cmath>
#include <sys/stat.h>

using namespace kelvanetest;
namespace tasks = desk::NewAudioTasks;

// CR LF counts as one line end, and a lone CR or a lone LF as one each, so the two CRs in a row
// enclose an empty line. The name runs to the first space with its case kept, and spaces around
// the name and the data are dropped.
TEST(NewAudioTaskLines, SplitAtEveryKindOfLineEndIntoNameAndData)
{
    const auto lines = tasks::SplitTaskList(
        QStringLiteral("ProcessAudio AutoTop NormaliseLevel=80\r\nSendTo Reference=12\r\rsendto\n  Bogus  x=1 "));
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[0].name, QStringLiteral("ProcessAudio"));
    EXPECT_EQ(lines[0].data, QStringLiteral("AutoTop NormaliseLevel=80"));
    EXPECT_EQ(lines[1].name, QStringLiteral("SendTo"));
    EXPECT_EQ(lines[2].name, QString()) << "the empty line between two CRs";
    EXPECT_EQ(lines[3].name, QStringLiteral("sendto"));
    EXPECT_EQ(lines[3].data, QString());
    EXPECT_EQ(lines[4].name, QStringLiteral("Bogus"));
    EXPECT_EQ(lines[4].data, QStringLiteral("x=1"));
}

TEST(NewAudioTaskLines, ProcessingTakesDefaultsThenTheRangeThenTheData)
{
    // No audio-wall settings: normalising at 0 % in peak mode unless the data says.
    struct Case {
        // The columns after the data are the values expected from it. Levels and thresholds are
        // percentages of full scale, and an extro of -1 means that no extro is looked for.
        const char *data;
        bool normalise;
        int mode;
        float level;
        bool autoTop;
        float threshold;
        float extro;
    };
    // Keys are matched in any case, and NormaliseLevel, NormaliseMode or AutoTopLevel each switch
    // their step on. A level that is no number, such as x, reads as 0 and leaves normalising on. A
    // trim threshold of 0.5 is filled in even when trimming is off.
    const Case cases[] = {
        {"NORMALISELEVEL=80", true, 0, 80, false, 0.5f, -1},
        {"Normalise NormaliseMode=rms", true, 1, 0, false, 0.5f, -1},
        {"NormaliseMode=Peak NormaliseLevel=x", true, 0, 0, false, 0.5f, -1},
        {"AutoTop", false, 0, 0, true, 0.5f, -1},
        {"AutoTopLevel=2", false, 0, 0, true, 2, -1},
        {"AutoExtro AutoExtroLevel=7.5", false, 0, 0, false, 0.5f, 7.5f},
        {"", false, 0, 0, false, 0.5f, -1},
    };
    for (const Case &c : cases) {
        const auto p = tasks::AudioProcessingFor(QString::fromLatin1(c.data), nullptr, QStringLiteral("9001"));
        EXPECT_EQ(p.normalise, c.normalise) << c.data;
        EXPECT_EQ(p.normaliseMode, c.mode) << c.data;
        EXPECT_FLOAT_EQ(p.normaliseLevel, c.level) << c.data;
        EXPECT_EQ(p.autoTop, c.autoTop) << c.data;
        EXPECT_FLOAT_EQ(p.autoTopThreshold, c.threshold) << c.data;
        EXPECT_FLOAT_EQ(p.autoExtroThreshold, c.extro) << c.data;
    }
}

namespace {

// The loudest sample of a 16-bit WAV file's data chunk, in percent of full scale.
double peakPercent(const QString &path)
{
    // Walks the RIFF chunks until it meets the data chunk. An empty or cut-off file, or one
    // without that chunk, gives -1.
    const QByteArray bytes = audiotest::readBytes(path);
    // The first chunk follows the twelve bytes of the RIFF header: the tag, the size and the WAVE
    // mark.
    qsizetype at = 12;
    while (at + 8 <= bytes.size()) {
        const QByteArray id = bytes.mid(at, 4);
        const quint32 size = qFromLittleEndian<quint32>(bytes.constData() + at + 4);
        if (id == "data") {
            int peak = 0;
            // The end is held to the bytes really there, so a header giving a larger size cannot
            // lead the loop past the array.
            const qsizetype end = std::min<qsizetype>(bytes.size(), at + 8 + qsizetype(size));
            for (qsizetype i = at + 8; i + 1 < end; i += 2)
                peak = std::max(peak, std::abs(int(qFromLittleEndian<qint16>(bytes.constData() + i))));
            return peak * 100.0 / 32767.0;
        }
        // Chunks are padded to an even length and the padding is not counted in their size: a
        // chunk of 5 bytes moves the position on by 8 + 5 + 1 = 14.
        at += 8 + size + (size & 1);
    }
    // No peak can be negative, so a caller comparing the result with a level fails instead of
    // passing by chance.
    return -1;
}

// The inode tells a file from its content: writing into the file keeps the number, while moving
// another file over the path changes it. A path that cannot be read gives 0.
ino_t inodeOf(const QString &path)
{
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : 0;
}

// Each test gets a running main window and cart 9001 with known audio, details and default levels.
// The tests hand task lists to the window and then read the outcome from the cart's file, its
// stored details and the message boxes.
class NewAudioTaskLists : public KelvaneRunTest {
protected:
    void SetUp() override
    {
        KelvaneRunTest::SetUp();
        // A failed ASSERT in the base SetUp only leaves that function, so it has to be asked for
        // here before the store is used.
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(m_files.isValid());
        // 8000 samples at 8000 a second make one second. With the louder second appended, the cart
        // lasts 2 seconds and peaks at 50 %.
        std::vector<int16_t> samples = audiotest::toneSamples(audiotest::Tone{8000, 1, 8000, 440, 0.01});
        const std::vector<int16_t> loud = audiotest::toneSamples(audiotest::Tone{8000, 1, 8000, 440, 0.5});
        samples.insert(samples.end(), loud.begin(), loud.end());
        const QString source = m_files.filePath(QStringLiteral("quiet-then-tone.wav"));
        ASSERT_TRUE(audiotest::writeWavSamples(source, 8000, 1, samples));
        ASSERT_TRUE(store().ImportAudioFile(QStringLiteral("9001"), source, audiostore::kImportNewAudio))
            << store().LastError().toStdString();
        auto item = store().GetHDItem(QStringLiteral("9001"));
        item->setTitle(QStringLiteral("Mayor on the bypass"));
        // Deliberately not the real 2 seconds: a length still at 99 after a run shows that no task
        // stored the cart's details.
        item->setLength(99);
        ASSERT_EQ(store().SaveHDItem(QStringLiteral("9001"), *item, audiostore::kSaveEverything), audiostore::srOK);
        // The levels a list falls back on when its data gives none. The extro level of 20 % lies
        // between the quiet second at 1 % and the tone at 50 %, so only the tone counts as sound.
        settings().setNormaliseMode(audiostore::nmPeak);
        settings().setNormaliseLevel(50);
        settings().setAutoExtroLevel(20);
        cartFile = store().AudioFileOf(QStringLiteral("9001"));
        ASSERT_FALSE(cartFile.isEmpty());
        // Drops the boxes shown so far, so that messages() holds only what the task lists cause.
        run.answerer().clear();
    }
    void TearDown() override
    {
        // The replacer is shared by the whole program, so one set by a test would otherwise still
        // be in force for the next.
        tasks::setFileReplacer({});
        // Send windows are top-level widgets that outlive the list that opened them. They are
        // deleted before the base class takes the run down, and so are not counted by the next
        // test.
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (qobject_cast<desk::frmSendItem *>(widget))
                delete widget;
        KelvaneRunTest::TearDown();
    }

    audiostore::DuzoRazAudio &store() { return *desk::programObjects().DuzoRazAudio; }
    audiostore::DarirarerSettings &settings() { return *store().DarirarerSettings(); }
    newscore::cNewsDB &db() { return *desk::newsProgram().NewsDB; }
    bool runTasks(const QString &list) { return run.window->ProcessNewAudioTasks(QStringLiteral("9001"), list); }
    QStringList messages()
    {
        QStringList texts;
        for (const auto &box : run.answerer().shown(QStringLiteral("msgbox")))
            texts << box.prompt;
        return texts;
    }
    // The names in the folder of the cart's file, sorted. Comparing the list before and after a
    // run shows a working copy that was left behind.
    QStringList storeFiles() const
    {
        return QDir(QFileInfo(cartFile).absolutePath()).entryList(QDir::Files, QDir::Name);
    }
    // Read from the store on every call, so it shows what was saved and not a value held by the
    // test. The cart must exist.
    float storedLength() { return store().GetHDItem(QStringLiteral("9001"))->Length(); }
    QList<desk::frmSendItem *> sendWindows() const
    {
        QList<desk::frmSendItem *> found;
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (auto *window = qobject_cast<desk::frmSendItem *>(widget); window && window->isVisible())
                found << window;
        return found;
    }
    // Saves a location and looks it up again by its description, because the reference is known
    // only once the database has stored it. Gives 0 when it is not found.
    int32_t saveLocation(const QString &description)
    {
        auto location = std::make_shared<newscore::cSendTo>();
        location->setDescription(description);
        location->setItemType(newscore::nitAudio);
        location->setFilepath(m_files.path());
        location->setFilenameFormat(QStringLiteral("<CARTNUMBER>"));
        EXPECT_TRUE(db().SaveSendToLocations({location}));
        const auto saved = db().GetSendToLocationByDescription(description);
        return saved ? saved->Reference() : 0;
    }

    QTemporaryDir m_files;
    QString cartFile;
};

} // namespace

TEST_F(NewAudioTaskLists, NormalisingReachesTheLevelOfTheDataTheRangeOrTheDefault)
{
    struct Case {
        const char *list;
        bool withRange;
        double peak;
    };
    // The order matters: the range stays set once added, so the two cases without it come first.
    // The cases share one file, each starting from the level the last one left, and so also show
    // that the level reached does not depend on the level before.
    for (const Case &c : {Case{"PROCESSAUDIO NormaliseLevel=80", false, 80}, Case{"ProcessAudio Normalise", false, 50},
                          Case{"ProcessAudio Normalise", true, 30}, Case{"processaudio NormaliseLevel=80", true, 80}}) {
        if (c.withRange)
            ASSERT_TRUE(settings().SetAudioRange(
                {QStringLiteral("9001"), QStringLiteral("9010"), QStringLiteral("News"), audiostore::nmPeak, 30}));
        const QStringList before = storeFiles();
        EXPECT_TRUE(runTasks(QString::fromLatin1(c.list))) << c.list;
        const double peak = peakPercent(cartFile);
        // Compared in decibels, so the tolerance grows with the level: 0.5 dB around 80 % allows
        // about 75.5 to 84.7 %.
        EXPECT_NEAR(20 * std::log10(peak / c.peak), 0, 0.5) << c.list << ": " << peak;
        EXPECT_EQ(storeFiles(), before) << c.list << ": no copy left behind";
        // Normalising alone stores nothing in the cart.
        EXPECT_FLOAT_EQ(storedLength(), 99) << c.list;
    }
    EXPECT_TRUE(messages().isEmpty()) << messages().join('\n').toStdString();
}

TEST_F(NewAudioTaskLists, TrimmingTakesHalfAPercentUnlessTheDataGivesALevel)
{
    // The quiet second (1 %) is above 0.5 % and stays; at 2 % it goes.
    EXPECT_TRUE(runTasks(QStringLiteral("ProcessAudio AutoTop")));
    // The stored length goes from 99 to 2.0, so trimming saves the measured length even when
    // nothing is cut.
    EXPECT_NEAR(storedLength(), 2.0, 0.05);
    EXPECT_TRUE(runTasks(QStringLiteral("ProcessAudio AutoTopLevel=2")));
    EXPECT_NEAR(storedLength(), 1.0, 0.05);
    EXPECT_EQ(store().GetHDItem(QStringLiteral("9001"))->Title(), QStringLiteral("Mayor on the bypass"))
        << "the cart keeps its details";
}

TEST_F(NewAudioTaskLists, TheExtroIsFoundAndStored)
{
    EXPECT_TRUE(runTasks(QStringLiteral("ProcessAudio AutoExtro")));
    const auto item = store().GetHDItem(QStringLiteral("9001"));
    // The threshold is the 20 % set in SetUp. The tone stays above it up to the last sample, which
    // puts the extro at the very end, and the length of 99 is corrected with it.
    EXPECT_NEAR(item->Extro(), 2.0, 0.05) << "the tone at half scale ends the cart";
    EXPECT_NEAR(item->Length(), 2.0, 0.05);
}

TEST_F(NewAudioTaskLists, ALineWithNoDataReplacesTheFileByItsCopyAndStoresNothing)
{
    const ino_t before = inodeOf(cartFile);
    const QStringList files = storeFiles();
    EXPECT_TRUE(runTasks(QStringLiteral("ProcessAudio")));
    // The copy is made while the old file still exists, so the two cannot have the same inode
    // number.
    EXPECT_NE(inodeOf(cartFile), before) << "the copy took the file's place";
    EXPECT_NEAR(peakPercent(cartFile), 50, 0.5);
    EXPECT_EQ(storeFiles(), files);
    EXPECT_FLOAT_EQ(storedLength(), 99);
}

TEST_F(NewAudioTaskLists, AFailedReplacementKeepsTheCartsFileLeavesNoCopyAndReports)
{
    const QByteArray audio = audiotest::readBytes(cartFile);
    const QStringList files = storeFiles();
    // The replacer answers with an error number and touches neither file. The 70 comes back in the
    // message as "Permission denied".
    tasks::setFileReplacer([](const QString &, const QString &) { return 70; });
    EXPECT_FALSE(runTasks(QStringLiteral("ProcessAudio NormaliseLevel=80\nSendTo Reference=1")));
    EXPECT_EQ(audiotest::readBytes(cartFile), audio);
    EXPECT_EQ(storeFiles(), files);
    // An ASSERT, because the next checks index the first message.
    ASSERT_EQ(messages().size(), 1) << "the list stopped before the send-to line";
    EXPECT_TRUE(messages()[0].startsWith(QStringLiteral("There was a problem deleting the old Audio File")))
        << messages()[0].toStdString();
    EXPECT_TRUE(messages()[0].contains(QStringLiteral("Permission denied")));
}

TEST_F(NewAudioTaskLists, SendToLinesOpenASendWindowForTheirLocation)
{
    const int32_t news = saveLocation(QStringLiteral("News desk"));
    ASSERT_GT(news, 0);
    // The reference wins over a description naming nothing.
    EXPECT_TRUE(runTasks(QStringLiteral("SendTo Reference=%1 Description=x").arg(news)));
    ASSERT_EQ(sendWindows().size(), 1);
    EXPECT_EQ(sendWindows()[0]->SendTo()->Reference(), news);
    const auto *sentItem = dynamic_cast<const newscore::cNewsAudio *>(sendWindows()[0]->Item());
    ASSERT_TRUE(sentItem);
    // The window's item is an audio item that refers to the cart by its number.
    EXPECT_EQ(sentItem->HDReference().toInt(), 9001);

    struct Case {
        const char *list;
        bool result;
        QStringList messages;
    };
    // A send-to line without a usable location ends the list with False, so the ProcessAudio after
    // the first one is not reached. An unknown task only warns and the list goes on to True. Empty
    // lines are passed over, and quotes let a description contain a space.
    const Case cases[] = {
        {"SendTo Title=x\nProcessAudio", false, {"There was no Send-To Destination listed in the Audio Tasks List"}},
        {"SendTo Reference=9999", false, {"The Send-To Location '9999' could not be found"}},
        {"SendTo Description=Nowhere", false, {"The Send-To Location 'Nowhere' could not be found"}},
        {"Publish now\n\nSendTo Description=\"News desk\"", true, {"The Task 'Publish' is not a valid Task"}},
        {"\n\n", true, {}},
    };
    for (const Case &c : cases) {
        run.answerer().clear();
        EXPECT_EQ(runTasks(QString::fromLatin1(c.list)), c.result) << c.list;
        EXPECT_EQ(messages(), c.messages) << c.list;
    }
    // One window is from the line run before the table and one from the quoted description; the
    // failed lines opened none.
    EXPECT_EQ(sendWindows().size(), 2) << "the unknown task's next line still ran";
    // Nothing to do answers False without a message.
    run.answerer().clear();
    // An empty list and cart 0 both answer False, unlike a list of empty lines, which answers
    // True.
    EXPECT_FALSE(runTasks(QString()));
    EXPECT_FALSE(run.window->ProcessNewAudioTasks(QStringLiteral("0"), QStringLiteral("SendTo Reference=1")));
    EXPECT_TRUE(messages().isEmpty());
}
