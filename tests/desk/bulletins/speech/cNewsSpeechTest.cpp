// Speaking bulletins into carts with a renderer that says every piece as one
// second of tone, inside a main window run (its directory, audio settings
// and real audio store): the order and voices of the pieces, the gaps and
// carts joined between them, the cart made; the pronunciation file's rules;
// the working files.
#include "bulletins/cNewsSpeech.h"

#include "SpeechTestRenderer.h"

#include "../../main/KelvaneRun.h"

#include "run/ProgramObjects.h"

#include "audio/MultimediaNCTAdditions.h"
#include "audiofile/AudioFormat.h"
#include "audiostore/DuzoRazAudio.h"
#include "audiostore/DuzoRazGeneral.h"
#include "audiostore/HDItemList.h"
#include "config/ProfileLocations.h"
#include "newscore/items/cNewsAudio.h"
#include "newscore/items/cNewsBulletin.h"
#include "newscore/items/cNewsStory.h"
#include "services/ScriptedInteraction.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>

using desk::cNewsSpeech;
using newscore::cNewsBulletin;

namespace {

constexpr double kFrame = 1.0 / 44100;

class cNewsSpeechTest : public kelvanetest::KelvaneRunTest {
protected:
    void SetUp() override
    {
        KelvaneRunTest::SetUp();
        if (HasFatalFailure())
            return;
        desk::programObjects().DuzoRazGeneral->SetLocation(config::plNewsDatabaseLocation, data.path());
        // Carts of tone: 1001 of 2.0 s, 1002 of 1.5 s, 1003 of 0.5 s.
        for (const auto &[cart, seconds] : {std::pair{"1001", 2.0}, {"1002", 1.5}, {"1003", 0.5}})
            makeCart(QString::fromLatin1(cart), seconds);
        oldTemp = qgetenv("TMPDIR");
        qputenv("TMPDIR", temp.path().toUtf8());
    }
    void TearDown() override
    {
        qputenv("TMPDIR", oldTemp);
        cNewsSpeech::setTextEditorOpener({});
        KelvaneRunTest::TearDown();
    }

    audiostore::DuzoRazAudio &store() { return *desk::programObjects().DuzoRazAudio; }

    void makeCart(const QString &cart, double seconds)
    {
        const QString wav = data.filePath(cart + QStringLiteral(".wav"));
        ASSERT_TRUE(speechtest::writeTone(wav, seconds));
        ASSERT_TRUE(store().ImportAudioFile(cart, wav, audiostore::kImportNewAudio)) << store().LastError().toStdString();
    }

    std::shared_ptr<newscore::cNewsStory> story(int32_t reference, const QString &body, const QStringList &carts = {},
                                                const QString &amended = {})
    {
        auto s = std::make_shared<newscore::cNewsStory>();
        s->setReference(reference);
        s->setBody(body);
        s->setBulletinAmends(amended);
        for (const QString &cart : carts)
            s->HDItems()->Add(store().GetHDItem(cart));
        return s;
    }
    std::shared_ptr<newscore::cNewsAudio> audio(int32_t reference, const QString &cart)
    {
        auto a = std::make_shared<newscore::cNewsAudio>();
        a->setReference(reference);
        a->setHDReference(cart);
        return a;
    }
    std::shared_ptr<cNewsBulletin> bulletin(const QList<std::shared_ptr<newscore::iNewsItem>> &items)
    {
        auto b = std::make_shared<cNewsBulletin>();
        for (const auto &item : items)
            b->AppendItem(item);
        return b;
    }
    double cartSeconds(const QString &cart)
    {
        return MultimediaNCTAdditions::GetAudioFileDuration(store().AudioFileOf(cart));
    }
    QStringList msgBoxes() const
    {
        QStringList out;
        for (const auto &shown : testsupport::TestEnvironment::instance().answerer().shown(QStringLiteral("msgbox")))
            out << shown.prompt;
        return out;
    }
    void writePronunciations(const QByteArray &bytes)
    {
        QFile file(data.filePath(QStringLiteral("CustomSpeech.txt")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    speechtest::ToneRenderers renderers;
    QTemporaryDir data;
    QTemporaryDir temp;
    QByteArray oldTemp;
};

// Three stories with opening words, a 2.0 s cart between them and closing
// words: 1 + 0.4 + 1 + (2 + 0.4 + 1) x 2 + 0.4 + 1 = 10.6 s, imported into
// the destination as the person's "Auto-Bulletin".
TEST_F(cNewsSpeechTest, SpeaksABulletinIntoACart)
{
    cNewsSpeech speech;
    std::shared_ptr<audiofile::AudioFormat> format;
    const auto b = bulletin({story(1, "<p>First</p>"), story(2, "<p>Second</p>"), story(3, "<p>Third</p>")});
    ASSERT_TRUE(speech.RenderBulletinToFile(b, {0}, "2001", "Hello", "1001", "And finally,", "Goodbye", format));
    ASSERT_TRUE(format);
    EXPECT_EQ(format->SampleRate(), 44100);
    EXPECT_EQ(renderers.log->texts(),
              (QStringList{"Hello", ",First.", ",Second.", ",And finally,Third.", "Goodbye"}));
    EXPECT_NEAR(cartSeconds("2001"), 10.6, kFrame);
    const auto cart = store().GetHDItem("2001");
    ASSERT_TRUE(cart);
    EXPECT_EQ(cart->Title(), "Auto-Bulletin");
    EXPECT_EQ(cart->Artist(1), kelvanetest::kAdmin);
    EXPECT_EQ(cart->Description(1), "Created by Orvella News");
    // Its working file went with the render: no source file to go back to.
    EXPECT_TRUE(cart->SourceFile().isEmpty()) << cart->SourceFile().toStdString();
    EXPECT_TRUE(msgBoxes().isEmpty());
}

TEST_F(cNewsSpeechTest, JoinsThePiecesByTheRules)
{
    using Items = QList<std::shared_ptr<newscore::iNewsItem>>;
    const struct Case {
        const char *name;
        std::function<Items()> items;
        const char *pre, *between, *prefix, *post;
        QList<int32_t> voices;
        QStringList said; // "text/voice"
        double seconds;
    } cases[] = {
        {"one story without words", [&] { return Items{story(1, "One", {"1002"})}; }, "", "", "And finally,", "", {0},
         {",One./Voice A"}, 1 + 1.5},
        {"opening words and a prefix on one story", [&] { return Items{story(1, "One", {"1003"})}; }, "Hi", "",
         "And finally,", "", {0}, {"Hi/Voice A", ",And finally,One./Voice A"}, 1 + 0.4 + 1 + 0.5},
        {"the cart between the second and third stories only",
         [&] { return Items{story(1, "One"), story(2, "Two"), story(3, "Three")}; }, "", "1001", "", "", {0},
         {",One./Voice A", ",Two./Voice A", ",Three./Voice A"}, 1 + 2 * (2 + 0.4 + 1)},
        {"two voices in turn from the opening words", [&] { return Items{story(1, "One"), story(2, "Two")}; }, "Hi",
         "", "", "Bye", {0, 1},
         {"Hi/Voice A", ",One./Voice B", ",Two./Voice A", "Bye/Voice B"}, 1 + 0.4 + 1 + 0.4 + 1 + 0.4 + 1},
        {"an amendment in place of the body", [&] { return Items{story(1, "Body", {}, "<p>Amended</p>")}; }, "",
         "", "", "", {0}, {",Amended./Voice A"}, 1},
        {"a story that cannot be spoken loses its carts, the next keeps the cart before it",
         [&] {
             return Items{story(1, "One"), story(2, "UNSPEAKABLE", {"1002"}), story(3, "Three")};
         },
         "", "1001", "", "", {0}, {",One./Voice A", ",Three./Voice A"}, 1 + (2 + 0.4) + (2 + 0.4 + 1)},
        {"no story: only the audio items", [&] { return Items{audio(7, "1002"), audio(8, "1003")}; }, "Hi", "1001",
         "And", "Bye", {0}, {}, 1.5 + 0.5},
        {"audio items where they stand, unsaved items skipped",
         [&] { return Items{audio(7, "1003"), story(0, "Unsaved"), story(1, "One"), audio(0, "1002")}; }, "", "",
         "", "", {0}, {",One./Voice A"}, 0.5 + 1},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        renderers.log->said.clear();
        cNewsSpeech speech;
        std::shared_ptr<audiofile::AudioFormat> format;
        const QString cart = QString::number(3000 + ++n);
        ASSERT_TRUE(speech.RenderBulletinToFile(bulletin(c.items()), c.voices, cart, c.pre, c.between, c.prefix,
                                                c.post, format));
        QStringList said;
        for (const auto &s : renderers.log->said)
            said << s.text + "/" + s.voice;
        EXPECT_EQ(said, c.said);
        EXPECT_NEAR(cartSeconds(cart), c.seconds, kFrame);
    }
}

// A cart whose file has gone is left out; an invalid destination answers
// False without a word and speaks nothing.
TEST_F(cNewsSpeechTest, SkipsMissingCartsAndRefusesInvalidDestinations)
{
    cNewsSpeech speech;
    std::shared_ptr<audiofile::AudioFormat> format;
    const auto b = bulletin({story(1, "One", {"1003", "1002"})});
    ASSERT_TRUE(QFile::remove(store().AudioFileOf("1003")));
    ASSERT_TRUE(speech.RenderBulletinToFile(b, {0}, "2002", "", "", "", "", format));
    EXPECT_NEAR(cartSeconds("2002"), 1 + 1.5, kFrame);

    renderers.log->said.clear();
    EXPECT_FALSE(speech.RenderBulletinToFile(b, {0}, "not a cart!", "", "", "", "", format));
    EXPECT_FALSE(speech.RenderBulletinToFile(nullptr, {0}, "2003", "", "", "", "", format));
    EXPECT_TRUE(renderers.log->said.isEmpty());
    EXPECT_TRUE(msgBoxes().isEmpty());
}

// The working files lie in a private folder of the user's temporary folder,
// and nothing is left there after a render that works or one whose import
// fails.
TEST_F(cNewsSpeechTest, LeavesNoWorkingFiles)
{
    cNewsSpeech speech;
    std::shared_ptr<audiofile::AudioFormat> format;
    const auto b = bulletin({story(1, "One")});
    ASSERT_TRUE(speech.RenderBulletinToFile(b, {0}, "2004", "Hi", "", "", "", format));
    ASSERT_FALSE(renderers.log->said.isEmpty());
    for (const auto &s : renderers.log->said) {
        EXPECT_TRUE(s.folder.startsWith(QDir(temp.path()).canonicalPath()) || s.folder.startsWith(temp.path()))
            << s.folder.toStdString();
        EXPECT_EQ(QFileInfo(s.folder).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup |
                                                       QFile::WriteOther | QFile::ExeGroup | QFile::ExeOther),
                  QFile::Permissions());
    }
    EXPECT_TRUE(QDir(temp.path()).isEmpty());

    // A format the store cannot take fails the import.
    format = std::make_shared<audiofile::AudioFormat>();
    format->setSampleRate(0);
    EXPECT_FALSE(speech.RenderBulletinToFile(b, {0}, "2005", "Hi", "", "", "", format));
    EXPECT_TRUE(QDir(temp.path()).isEmpty());
}

// The pronunciation file, read when the object is made: each line's text
// found in any letter case and said another way, in the file's order; a
// line without a tab deletes its text; a full stop ending a line gets a
// blank line after it. An empty or missing file leaves the text as it was.
TEST_F(cNewsSpeechTest, AppliesThePronunciations)
{
    const struct {
        const char *name;
        QByteArray file;
        QString text, said;
    } cases[] = {
        {"letters spelled", "BBC\tB B C\r\n", "The bbc and the BBC", "The B B C and the B B C"},
        {"a line without a tab deletes", "um \n\nBBC\tB B C", "So um the BBC um", "So the B B C"},
        {"rules in order", "Cllr\tCouncillor\rCouncillor\tMember", "Cllr Jones", "Member Jones"},
        {"spaces around a find text match words alone", " it \t IT \n", "it is Italian", "IT is Italian"},
        {"a full stop ending a line, then runs of three line ends made two in one pass", "x\ty\n",
         "One.\r\nTwo.\r\n\r\n\r\nThree", "One.\r\n\r\nTwo.\r\n\r\n\r\nThree"},
        {"an empty file", "", " One.\r\nTwo ", " One.\r\nTwo "},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        writePronunciations(c.file);
        renderers.log->said.clear();
        cNewsSpeech speech;
        EXPECT_EQ(speech.CustomSpeechFile(), data.filePath("CustomSpeech.txt"));
        ASSERT_TRUE(speech.RenderSpeech(c.text, temp.filePath("p.wav")));
        ASSERT_EQ(renderers.log->said.size(), 1);
        // The rendered text has its outer spaces removed; an empty file
        // adds none to take away.
        EXPECT_EQ(renderers.log->said.first().text, c.said.trimmed());
    }
    // A missing file is the same as an empty one.
    QFile::remove(data.filePath("CustomSpeech.txt"));
    renderers.log->said.clear();
    cNewsSpeech none;
    ASSERT_TRUE(none.RenderSpeech("The BBC.\r\nNews", temp.filePath("p.wav")));
    EXPECT_EQ(renderers.log->said.first().text, "The BBC.\r\nNews");
}

// Edit Speech Corrections makes the missing file, opens it and reads it
// again: corrections saved there apply, and a file emptied since clears them.
TEST_F(cNewsSpeechTest, EditingReadsTheFileAgain)
{
    const QString file = data.filePath("CustomSpeech.txt");
    QStringList opened;
    cNewsSpeech::setTextEditorOpener([&](const QString &path) { opened << path; });
    cNewsSpeech speech;
    speech.EditCustomSpeechFile();
    EXPECT_EQ(opened, QStringList{file});
    EXPECT_TRUE(QFileInfo::exists(file));

    const auto say = [&](const QString &text) {
        renderers.log->said.clear();
        EXPECT_TRUE(speech.RenderSpeech(text, temp.filePath("e.wav")));
        return renderers.log->said.value(0).text;
    };
    writePronunciations("BBC\tB B C\n");
    EXPECT_EQ(say("BBC"), "BBC");
    speech.EditCustomSpeechFile();
    EXPECT_EQ(say("BBC"), "B B C");
    writePronunciations("");
    speech.EditCustomSpeechFile();
    EXPECT_EQ(say("BBC"), "BBC");
}

// An old file of the destination's name is replaced; one that cannot be
// deleted is reported and nothing is spoken.
TEST_F(cNewsSpeechTest, RenderSpeechReplacesTheOldFile)
{
    cNewsSpeech speech;
    EXPECT_FALSE(speech.RenderSpeech("Hello", QString()));
    const QString path = temp.filePath("old.wav");
    ASSERT_TRUE(speechtest::writeTone(path, 3.0));
    ASSERT_TRUE(speech.RenderSpeech("Hello", path));
    EXPECT_NEAR(MultimediaNCTAdditions::GetAudioFileDuration(path), 1.0, kFrame);

    QDir(temp.path()).mkdir("locked");
    const QString locked = temp.filePath("locked/old.wav");
    ASSERT_TRUE(speechtest::writeTone(locked, 1.0));
    QFile::setPermissions(temp.filePath("locked"), QFile::ReadOwner | QFile::ExeOwner);
    renderers.log->said.clear();
    const bool rendered = speech.RenderSpeech("Hello", locked);
    QFile::setPermissions(temp.filePath("locked"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (geteuid() == 0)
        GTEST_SKIP() << "the superuser deletes in a read-only folder";
    EXPECT_FALSE(rendered);
    EXPECT_TRUE(renderers.log->said.isEmpty());
    ASSERT_EQ(msgBoxes().size(), 1);
    EXPECT_TRUE(msgBoxes().first().contains("deleting the file '" + locked + "'"));
}

} // namespace
