// Editing a cart in an outside editor program, in a running main window on
// its real audio store: a small editor script writes, truncates or leaves
// the cart's file, and the table says what becomes of the cart. Also the
// choice of the program, the players let go of the cart and the main window
// taking no input while the program runs.
#include "../players/TestPlayers.h"
#include "EditorScript.h"
#include "KelvaneRun.h"

#include "dispatch/Desk4_FN.h"
#include "players/AudioPlayer_FN.h"

#include "AudioFixtures.h"

#include "audiostore/CartFileDetails.h"
#include "audiostore/DuzoRazAudio.h"
#include "audiostore/HDItem.h"
#include "audiostore/RunAudioSettings.h"
#include "audiostore/StoredCart.h"
#include "directory/DirectoryUser.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <cmath>

using namespace kelvanetest;
using desk::Desk4_FN::EditAudioExternally;

namespace {

enum class Start { NoAudio, WithAudio };
enum class Editor { WritesPlainAudio, WritesAudioWithDetails, LeavesTheFile, TruncatesTo100, TruncatesTo50 };
enum class Outcome { NewAudioItem, CartGone, FileGoneCartKept, DetailsCopied, ItemUnchanged, AudioKept };

struct EditCase {
    const char *name;
    Start start;
    Editor editor;
    Outcome outcome;
    float fileExtro = 0.9f; // the extro the edited file carries (its entry 1 ends at 0.9 s)
    bool extroCopied = true;
};

// The cart's own values before the edit, which zero points in the file keep.
constexpr float kCartIntroStart = 0.05f;
constexpr float kCartHookStart = 0.2f;
constexpr float kCartLoopStart = 0.15f;
constexpr float kCartExtro = 0.5f;

class ExternalEditor : public KelvaneRunTest {
protected:
    void SetUp() override
    {
        KelvaneRunTest::SetUp();
        if (HasFatalFailure())
            return;
        AudioPlayer_FN::TerminateAudio();
        AudioPlayer_FN::setPlayersMaker([this] { return engine; });
        int16_t value = -1;
        ASSERT_TRUE(AudioPlayer_FN::InitialiseAudio(value));
        work = run.root() + QStringLiteral("/work");
        QDir().mkpath(work);
        emptyPath = run.root() + QStringLiteral("/nothing-on-path");
        QDir().mkpath(emptyPath);
        savedPath = qgetenv("PATH");
    }
    void TearDown() override
    {
        qputenv("PATH", savedPath);
        AudioPlayer_FN::setPlayersMaker({});
        KelvaneRunTest::TearDown();
    }

    audiostore::DuzoRazAudio &store() { return *desk::programObjects().DuzoRazAudio; }
    audiostore::RunAudioSettings &settings() { return *desk::programObjects().AudioSettings; }
    std::shared_ptr<directory::DirectoryUser> user() { return desk::programObjects().Directory->CurrentUser(); }

    QString script(const QString &name, const QString &body)
    {
        return editorscripttest::writeEditorScript(work, name, body);
    }
    QStringList arguments() { return editorscripttest::editorArguments(work); }
    QString tone(const QString &name, int64_t frames = 44100)
    {
        const QString path = work + QLatin1Char('/') + name;
        audiotest::Tone tone;
        tone.frames = frames;
        EXPECT_TRUE(audiotest::writeWav(path, tone));
        return path;
    }
    // A cart holding a second of audio and timing points of its own.
    void cartWithAudio(const QString &cart)
    {
        ASSERT_TRUE(store().ImportAudioFile(cart, tone(QStringLiteral("original.wav")), 0))
            << store().LastError().toStdString();
        auto item = store().GetHDItem(cart);
        ASSERT_TRUE(item);
        item->setTitle(QStringLiteral("Harbour fire"));
        item->setIntroStart(kCartIntroStart);
        item->setHookStart(kCartHookStart);
        item->setLoopStart(kCartLoopStart);
        item->setExtro(kCartExtro);
        ASSERT_EQ(store().SaveHDItem(cart, *item, -1), 0) << store().LastError().toStdString();
    }
    // An edited file with details: title, lines 2 and 3, entry 1 from 0.1
    // to 0.9 s, intro end 0.3, the extro given, zero intro start, hook and
    // loop; and a line 2 in entry 2.
    QString editedWithDetails(float extro)
    {
        const QString path = tone(QStringLiteral("edited.wav"), 44100 * 2);
        audiostore::HDItem details;
        details.setTitle(QStringLiteral("Harbour fire (edited)"));
        details.setArtist(QStringLiteral("By Maria"));
        details.setDescription(QStringLiteral("Fire brigade interview"));
        details.setArtist(QStringLiteral("Second take"), 2);
        details.setLength(2.0f);
        details.setAudioStart(0.1f);
        details.setAudioEnd(0.9f);
        details.setIntroEnd(0.3f);
        details.setExtro(extro);
        QString error;
        EXPECT_TRUE(audiostore::WriteCartFileDetails(path, details, &error)) << error.toStdString();
        return path;
    }
    QStringList prompts()
    {
        QStringList texts;
        for (const auto &box : run.answerer().shown(QStringLiteral("msgbox")))
            texts << box.prompt;
        return texts;
    }

    std::shared_ptr<playerstest::TestPlayers> engine = std::make_shared<playerstest::TestPlayers>(3);
    QString work;
    QString emptyPath;
    QByteArray savedPath;
};

class ExternalEdits : public ExternalEditor, public ::testing::WithParamInterface<EditCase> {};

} // namespace

TEST_P(ExternalEdits, TheEditedFileDecidesWhatBecomesOfTheCart)
{
    const EditCase &c = GetParam();
    const QString cart = QStringLiteral("9020");
    user()->Preferences().SetValue(QStringLiteral("AudioDefaultCategory"), 7, 100);
    if (c.start == Start::WithAudio)
        cartWithAudio(cart);
    const QString before = store().AudioFileOf(cart);

    QString body;
    switch (c.editor) {
    case Editor::WritesPlainAudio:
        body = QStringLiteral("cp '%1' \"$1\"").arg(tone("plain.wav", 44100 * 3));
        break;
    case Editor::WritesAudioWithDetails:
        body = QStringLiteral("cp '%1' \"$1\"").arg(editedWithDetails(c.fileExtro));
        break;
    case Editor::LeavesTheFile:
        body = QStringLiteral("exit 0");
        break;
    case Editor::TruncatesTo100:
        body = QStringLiteral("truncate -s 100 \"$1\"");
        break;
    case Editor::TruncatesTo50:
        body = QStringLiteral("truncate -s 50 \"$1\"");
        break;
    }
    settings().setExternalEditor(script(QStringLiteral("editor.sh"), body));

    ASSERT_TRUE(EditAudioExternally(cart));
    const QStringList args = arguments();
    ASSERT_EQ(args.size(), 2);
    EXPECT_EQ(args[0], "1"); // the file is the only argument
    const QString file = args[1];
    if (c.start == Start::WithAudio)
        EXPECT_EQ(file, before);
    else
        EXPECT_EQ(QFileInfo(file).absolutePath(), QFileInfo(store().AudioStoreFolder()).absoluteFilePath());

    const auto item = audiostore::GetStoredCart(&store(), cart);
    switch (c.outcome) {
    case Outcome::NewAudioItem:
        ASSERT_TRUE(item);
        EXPECT_NEAR(item->Length(), 3.0, 0.01);
        EXPECT_EQ(item->ContentTypeNumber(), 18);
        EXPECT_EQ(item->CategoryNumber(), 7);
        break;
    case Outcome::CartGone:
        EXPECT_FALSE(item);
        EXPECT_FALSE(QFileInfo::exists(file));
        break;
    case Outcome::FileGoneCartKept:
        ASSERT_TRUE(item);
        EXPECT_EQ(item->Title(), "Harbour fire");
        EXPECT_FALSE(QFileInfo::exists(file));
        break;
    case Outcome::AudioKept:
        ASSERT_TRUE(item);
        EXPECT_TRUE(QFileInfo(file).size() > 100);
        break;
    case Outcome::ItemUnchanged:
        ASSERT_TRUE(item);
        EXPECT_EQ(item->Title(), "Harbour fire");
        EXPECT_FLOAT_EQ(item->Extro(), kCartExtro);
        EXPECT_EQ(QFileInfo(file).size(), QFileInfo(work + "/plain.wav").size());
        break;
    case Outcome::DetailsCopied:
        ASSERT_TRUE(item);
        EXPECT_EQ(item->Title(), "Harbour fire (edited)");
        EXPECT_EQ(item->Artist(), "By Maria");
        EXPECT_EQ(item->Description(), "Fire brigade interview");
        EXPECT_EQ(item->Artist(2), "Second take");
        EXPECT_FLOAT_EQ(item->Length(), 2.0f);
        EXPECT_FLOAT_EQ(item->AudioStart(), 0.1f);
        EXPECT_FLOAT_EQ(item->AudioEnd(), 0.9f);
        EXPECT_FLOAT_EQ(item->IntroEnd(), 0.3f);
        EXPECT_FLOAT_EQ(item->Extro(), c.extroCopied ? c.fileExtro : kCartExtro);
        // Zero points in the file leave the cart's own.
        EXPECT_FLOAT_EQ(item->IntroStart(), kCartIntroStart);
        EXPECT_FLOAT_EQ(item->HookStart(), kCartHookStart);
        EXPECT_FLOAT_EQ(item->LoopStart(), kCartLoopStart);
        break;
    }
    EXPECT_TRUE(prompts().isEmpty()) << prompts().join('|').toStdString();
    EXPECT_TRUE(run.window->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(
    Table, ExternalEdits,
    ::testing::Values(
        EditCase{"NoAudioGetsAudio", Start::NoAudio, Editor::WritesPlainAudio, Outcome::NewAudioItem},
        EditCase{"NoAudioLeftEmpty", Start::NoAudio, Editor::LeavesTheFile, Outcome::CartGone},
        EditCase{"AudioShrinksTo100Bytes", Start::WithAudio, Editor::TruncatesTo100, Outcome::FileGoneCartKept},
        EditCase{"AudioShrinksTo50Bytes", Start::WithAudio, Editor::TruncatesTo50, Outcome::FileGoneCartKept},
        EditCase{"AudioLeftAsItWas", Start::WithAudio, Editor::LeavesTheFile, Outcome::AudioKept},
        EditCase{"AudioWithoutDetails", Start::WithAudio, Editor::WritesPlainAudio, Outcome::ItemUnchanged},
        EditCase{"ExtroAtTheEnd", Start::WithAudio, Editor::WritesAudioWithDetails, Outcome::DetailsCopied, 0.9f, true},
        EditCase{"ExtroOneMillisecondBeyond", Start::WithAudio, Editor::WritesAudioWithDetails, Outcome::DetailsCopied,
                 0.901f, false}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(ExternalEditor, ThePlayersLetGoOfTheCartAndTheMainWindowTakesNoInputWhileTheProgramRuns)
{
    cartWithAudio(QStringLiteral("9021"));
    engine->player(1).cart = QStringLiteral("9021");
    engine->player(1).state = audiostore::kPlayerCued;
    engine->player(2).cart = QStringLiteral("9030");
    engine->player(2).state = audiostore::kPlayerPlaying;
    engine->player(3).cart = QStringLiteral("09021");
    engine->player(3).state = audiostore::kPlayerPlaying;
    settings().setExternalEditor(script(QStringLiteral("slow.sh"), QStringLiteral("sleep 0.6")));

    QList<bool> enabledWhileRunning;
    QTimer probe;
    QObject::connect(&probe, &QTimer::timeout, [&] { enabledWhileRunning << run.window->isEnabled(); });
    probe.start(100);
    EXPECT_TRUE(EditAudioExternally(QStringLiteral("9021")));
    probe.stop();

    ASSERT_EQ(arguments().size(), 2) << run.trace().toStdString();
    ASSERT_FALSE(enabledWhileRunning.isEmpty());
    EXPECT_FALSE(enabledWhileRunning.contains(true));
    EXPECT_TRUE(run.window->isEnabled());
    EXPECT_EQ(engine->player(1).closed, 1);
    EXPECT_EQ(engine->player(2).closed, 0);
    EXPECT_EQ(engine->player(3).closed, 1);
}

TEST_F(ExternalEditor, TheChoiceOfTheProgram)
{
    const QString cart = QStringLiteral("9022");
    cartWithAudio(cart);

    // None set and none on this computer.
    qputenv("PATH", emptyPath.toUtf8());
    settings().setExternalEditor({});
    EXPECT_FALSE(EditAudioExternally(cart));
    EXPECT_EQ(prompts(), QStringList{"You have not specified an Audio Editor in the Audio Settings window!"});
    EXPECT_TRUE(run.trace().contains("Exit Desk4_FN:EditAudioExternally - No External Editor"));
    run.answerer().clear();

    // One found and declined: nothing runs, nothing more is said.
    const QString found = work + QStringLiteral("/bin/audacity");
    QDir().mkpath(work + QStringLiteral("/bin"));
    QFile::rename(script(QStringLiteral("found.sh"), QStringLiteral("exit 0")), found);
    qputenv("PATH", (work + QStringLiteral("/bin")).toUtf8());
    run.answerer().answer(int(services::vbNo));
    EXPECT_FALSE(EditAudioExternally(cart));
    EXPECT_EQ(prompts(), QStringList{QStringLiteral("You have not specified an Audio Editor, however the following "
                                                    "editor has been found on this computer:\n\n") +
                                     found + QStringLiteral("\n\nDo you want to use it?")});
    EXPECT_TRUE(run.trace().contains("Exit Desk4_FN:EditAudioExternally - Still no External Editor"));
    EXPECT_TRUE(arguments().isEmpty());
    EXPECT_EQ(settings().ExternalEditor(), "");
    run.answerer().clear();

    // Accepted: kept for the profile and run.
    run.answerer().answer(int(services::vbYes));
    EXPECT_TRUE(EditAudioExternally(cart));
    EXPECT_EQ(settings().ExternalEditor(), found);
    audiostore::RunAudioSettings stored;
    ASSERT_TRUE(stored.LoadProfile(desk::programObjects().CurrentProfile));
    EXPECT_EQ(stored.ExternalEditor(), found);
    EXPECT_EQ(arguments().value(1), store().AudioFileOf(cart));
    run.answerer().clear();

    // The program set has gone: the one found is offered; No runs the old path,
    // which fails to start, and the file is judged as it is.
    settings().setExternalEditor(work + QStringLiteral("/gone/editor"));
    run.answerer().answer(int(services::vbNo));
    EXPECT_TRUE(EditAudioExternally(cart));
    EXPECT_TRUE(prompts().value(0).startsWith("The Audio Editor you have chosen could not be found"));
    EXPECT_TRUE(QFileInfo(store().AudioFileOf(cart)).size() > 100);
    EXPECT_TRUE(run.window->isEnabled());
    run.answerer().clear();

    // A cart the user may not edit.
    EXPECT_FALSE(EditAudioExternally(QStringLiteral("12")));
    EXPECT_EQ(prompts(), QStringList{"You are not allowed to edit cart 12"});
}
