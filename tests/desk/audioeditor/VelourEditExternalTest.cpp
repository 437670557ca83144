// The window's cart edited in an outside editor program: small editor
// scripts write, truncate or leave the cart's file, and the table says what
// becomes of the cart. Also the save before the program, the choice of the
// program, the players let go of the cart and the window covered while the
// program runs.
#include "../players/TestPlayers.h"
#include "EditorScript.h"
#include "VelourEditPlayRun.h"

#include "players/AudioPlayer_FN.h"

#include "audiofile/AudioFormat.h"
#include "audiostore/PeakFile.h"
#include "audiostore/RunAudioSettings.h"
#include "audiostore/StoredCart.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QTimer>

using namespace velouredittest;

namespace {

// Runs EditWithExternalEditor against small shell scripts that play the editor program, then
// checks the cart, its file, the players and the window. The fixture puts three test players
// behind the audio engine and keeps the scripts, the edited audio and the recorded arguments in
// one work folder. openCart stores a tone cart if the case wants audio, opens the window and
// clears the prompts, so prompts seen later come from the edit itself. The table pairs a starting
// cart and a script with an outcome, and the other tests follow one question each. PATH and the
// players' maker belong to the whole process, so TearDown must put them back.
enum class Start { NoAudio, AudioNoTitle, AudioTitled };
enum class Script { WritesAudioWithDetails, LeavesTheTemplate, Truncates };
enum class Outcome { DetailsTaken, CartGone, CartKeptWithoutFile };

// One row of the table: the cart before the edit, what the script does to the file, and what must
// hold afterwards. The name becomes the test's suffix, so googletest needs it unique and made of
// letters, digits and underscores.
struct ExternalCase {
    const char *name;
    Start start;
    Script script;
    Outcome outcome;
};

// The cart's own points, which zero points in the edited file keep.
constexpr float kCartIntroStart = 0.05f;
constexpr float kCartHookStart = 0.2f;
// Differs from the 0.95 in the edited file, so a check can tell whose extro won.
constexpr float kCartExtro = 0.5f;

class VelourEditExternal : public VelourEditPlayRun {
protected:
    void SetUp() override
    {
        VelourEditPlayRun::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so without this check
        // the lines below would go on with a half-built run.
        if (HasFatalFailure())
            return;
        // The audio is ended before the maker changes and started again after it, so
        // InitialiseAudio runs with the test's maker in place. The maker hands out the fixture's
        // own engine, which lets a test set a player's cart and state and later read how often it
        // was closed.
        AudioPlayer_FN::TerminateAudio();
        AudioPlayer_FN::setPlayersMaker([this] { return engine; });
        int16_t value = -1;
        ASSERT_TRUE(AudioPlayer_FN::InitialiseAudio(value));
        work = run.root() + QStringLiteral("/external");
        QDir().mkpath(work);
        savedPath = qgetenv("PATH");
    }
    void TearDown() override
    {
        qputenv("PATH", savedPath);
        // The lambda captures this fixture, so it must be gone before the fixture is.
        AudioPlayer_FN::setPlayersMaker({});
        VelourEditPlayRun::TearDown();
        // Run together in one process, the windows closed here leave the
        // application's quit pending, which would end the next test's start.
        kelvanetest::clearApplicationExit();
    }

    audiostore::RunAudioSettings &settings() { return *desk::programObjects().AudioSettings; }
    // Writes the body as an editor script in the work folder and returns its path, ready for
    // setExternalEditor.
    QString script(const QString &name, const QString &body)
    {
        return editorscripttest::writeEditorScript(work, name, body);
    }
    // What the script recorded about its call. An empty list means that no program ran; a run on a
    // file gives two entries, "1" and the file's path.
    QStringList arguments() { return editorscripttest::editorArguments(work); }

    // The cart in a window, in the preview.
    desk::frmVelourEdit *openCart(const QString &cart, Start start)
    {
        // With NoAudio nothing is stored first, so the window opens on a number this test has put
        // no cart under.
        if (start != Start::NoAudio)
            makeToneCart(cart, 1, [&](audiostore::HDItem &item) {
                // The two audio starts differ in the title alone; artist and points are the same,
                // so rows can be compared.
                item.setTitle(start == Start::AudioTitled ? QStringLiteral("Harbour fire") : QString());
                item.setArtist(QStringLiteral("Reporter"));
                item.setIntroStart(kCartIntroStart);
                item.setIntroEnd(0.4f);
                item.setHookStart(kCartHookStart);
                item.setExtro(kCartExtro);
            });
        desk::frmVelourEdit *editor = open(cart);
        if (!editor || !editor->OpenHDItem(cart, desk::emPreviewPlayer, false)) {
            ADD_FAILURE() << "cart " << cart.toStdString() << " did not open";
            return nullptr;
        }
        // Events left over from opening are handled before the answerer is cleared; the other way
        // round, a prompt they raise would be counted against the edit.
        QCoreApplication::processEvents();
        run.answerer().clear();
        return editor;
    }
    // An edited file with details: entry 1 from 0.1 to 0.9 s, intro end 0.3,
    // an extro beyond the end, zero intro start and hook.
    QString editedWithDetails()
    {
        const QString path = work + QStringLiteral("/edited.wav");
        audiotest::Tone tone;
        // 88200 frames at 44100 Hz make 2 seconds, the length the tests look for after the edit.
        tone.frames = 44100 * 2;
        // EXPECT is used because googletest's ASSERT macros return nothing and cannot stand in a
        // function that returns a value.
        EXPECT_TRUE(audiotest::writeWav(path, tone));
        audiostore::HDItem details;
        details.setTitle(QStringLiteral("Harbour fire (edited)"));
        details.setAudioStart(0.1f);
        details.setAudioEnd(0.9f);
        details.setIntroEnd(0.3f);
        // 0.95 is inside the 2 second file but past the audio end of 0.9, and it is that end which
        // makes the extro one to be ignored.
        details.setExtro(0.95f);
        QString error;
        EXPECT_TRUE(details.WriteDetailsToFile(path, audiostore::kDetailsDefault, &error)) << error.toStdString();
        return path;
    }

    // Shared with the audio code through the maker. The tests number its players from 1 to 3.
    std::shared_ptr<playerstest::TestPlayers> engine = std::make_shared<playerstest::TestPlayers>(3);
    QString work;
    QByteArray savedPath;
};

// Only the table needs a parameter, so it gets a class of its own and the single tests stay plain
// TEST_F on the base.
class VelourEditExternalCases : public VelourEditExternal, public ::testing::WithParamInterface<ExternalCase> {};

} // namespace

// Runs one row: the script is composed, the edit is run, the call is checked, and then the stored
// cart is compared with the outcome.
TEST_P(VelourEditExternalCases, TheEditedFileDecidesWhatBecomesOfTheCart)
{
    const ExternalCase &c = GetParam();
    const QString cart = QStringLiteral("9300");
    desk::frmVelourEdit *editor = openCart(cart, c.start);
    ASSERT_TRUE(editor);
    QString body;
    switch (c.script) {
    case Script::WritesAudioWithDetails:
        // The edited file is made here, before the program starts, and the script only copies it
        // over its argument. The quotes keep a path with spaces as one word in the shell.
        body = QStringLiteral("cp '%1' \"$1\"").arg(editedWithDetails());
        break;
    case Script::LeavesTheTemplate:
        // Copies the other way, out of the file it was given, which stays untouched. The copy
        // outlives the cart's file and shows below what the program received.
        body = QStringLiteral("cp \"$1\" '%1/template.wav'").arg(work);
        break;
    case Script::Truncates:
        // Cuts the file in place to 50 bytes. The table expects the cart to stay but the file to
        // go, whether or not the cart had a title.
        body = QStringLiteral("truncate -s 50 \"$1\"");
        break;
    }
    settings().setExternalEditor(script(QStringLiteral("editor.sh"), body));

    editor->EditWithExternalEditor();
    const QStringList args = arguments();
    // Stops here if the program did not run, as args[1] would not exist. The prompts are printed
    // because an unexpected question is a likely cause.
    ASSERT_EQ(args.size(), 2) << prompts().join('|').toStdString();
    EXPECT_EQ(args[0], "1");
    const QString file = args[1];
    // The program works on the cart's own path in the store, with the type of the default format,
    // and not on a copy elsewhere.
    EXPECT_EQ(file, store()->CartFileName(cart, settings().DefaultAudioFormat()->FileType()));
    EXPECT_TRUE(prompts().isEmpty()) << prompts().join('|').toStdString();

    // Read from the store after the edit, so the checks below see what was saved and not what the
    // window holds.
    const auto item = audiostore::GetStoredCart(store().get(), cart);
    switch (c.outcome) {
    case Outcome::DetailsTaken:
        ASSERT_TRUE(item);
        EXPECT_EQ(item->Title(), "Harbour fire (edited)");
        EXPECT_NEAR(item->Length(), 2.0, 0.01);
        EXPECT_FLOAT_EQ(item->AudioStart(), 0.1f);
        EXPECT_FLOAT_EQ(item->AudioEnd(), 0.9f);
        EXPECT_FLOAT_EQ(item->IntroEnd(), 0.3f);
        // A cart that began without audio had no points of its own to keep. For the others the
        // edited intro end of 0.3 replaces 0.4, while the zero intro start leaves 0.05, the zero
        // hook leaves 0.2 and the extro of 0.95 leaves 0.5. The edited details name no artist, so
        // the cart's stays too.
        if (c.start != Start::NoAudio) {
            // Zero points and an extro beyond the end leave the cart's own.
            EXPECT_FLOAT_EQ(item->IntroStart(), kCartIntroStart);
            EXPECT_FLOAT_EQ(item->HookStart(), kCartHookStart);
            EXPECT_FLOAT_EQ(item->Extro(), kCartExtro);
            EXPECT_EQ(item->Artist(), "Reporter");
        }
        EXPECT_EQ(editor->EditHDRef, cart);
        // The window must have loaded the new audio as well, not just the store.
        EXPECT_NEAR(editor->mclsAudioInformation->Length(), 2.0, 0.01);
        break;
    case Outcome::CartGone: {
        EXPECT_FALSE(item);
        EXPECT_FALSE(QFileInfo::exists(file));
        // The peak file's name is derived from the audio file's, so it has to go with it.
        EXPECT_FALSE(QFileInfo::exists(audiostore::PeakFile::PeakFileName(file)));
        // The program was given an empty file in the default format.
        audiofile::AudioFormat given;
        bool found = false;
        given.ReadFromFile(work + QStringLiteral("/template.wav"), found);
        // The format is compared only once the read has reported that it found one.
        ASSERT_TRUE(found);
        EXPECT_EQ(given.FormatKey(), settings().DefaultAudioFormat()->FormatKey());
        break;
    }
    case Outcome::CartKeptWithoutFile:
        ASSERT_TRUE(item);
        EXPECT_EQ(item->Artist(), "Reporter");
        // The cut file is removed and not left behind, while the cart's details survive it.
        EXPECT_FALSE(QFileInfo::exists(file));
        break;
    }
    // Whatever the outcome, the window must be usable again and its cover gone.
    EXPECT_TRUE(editor->isEnabled());
    EXPECT_FALSE(editor->pnlAudioEditorRunning->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Table, VelourEditExternalCases,
                         ::testing::Values(ExternalCase{"NoAudioGetsTheEditedAudio", Start::NoAudio,
                                                        Script::WritesAudioWithDetails, Outcome::DetailsTaken},
                                           ExternalCase{"NoAudioLeftEmpty", Start::NoAudio, Script::LeavesTheTemplate,
                                                        Outcome::CartGone},
                                           ExternalCase{"AudioGetsTheFilesDetails", Start::AudioTitled,
                                                        Script::WritesAudioWithDetails, Outcome::DetailsTaken},
                                           ExternalCase{"UntitledAudioTruncated", Start::AudioNoTitle,
                                                        Script::Truncates, Outcome::CartKeptWithoutFile},
                                           ExternalCase{"TitledAudioTruncated", Start::AudioTitled, Script::Truncates,
                                                        Outcome::CartKeptWithoutFile}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(VelourEditExternal, TheCartIsSavedBeforeTheProgramAndAskedAboutOnlyForUnsavedAudio)
{
    const QString cart = QStringLiteral("9301");
    desk::frmVelourEdit *editor = openCart(cart, Start::AudioTitled);
    ASSERT_TRUE(editor);
    settings().setExternalEditor(script(QStringLiteral("leave.sh"), QStringLiteral("exit 0")));
    // Player 1 holds the cart, so its closed count tells whether the edit got as far as letting go
    // of it.
    engine->player(1).cart = cart;
    engine->player(1).state = audiostore::kPlayerCued;

    // Unsaved audio: No ends it with nothing let go of, saved or run.
    editor->txtDescription[1]->setText(QStringLiteral("Renamed"));
    // The new title is in both the field and the details, so "Renamed" in the store later proves
    // that a save took place.
    editor->mclsAudioInformation->setTitle(QStringLiteral("Renamed"));
    editor->SetAudioEdited();
    // The answer is queued first because the question is put, and answered, inside the call below.
    run.answerer().answer(int(services::vbNo));
    editor->EditWithExternalEditor();
    EXPECT_EQ(prompts(), QStringList{"Before the audio can be edited with another editor it must be saved\n\nDo you "
                                     "want to save the audio and the Cart's details now?"});
    EXPECT_TRUE(arguments().isEmpty());
    EXPECT_EQ(engine->player(1).closed, 0);
    EXPECT_EQ(store()->GetHDItem(cart)->Title(), "Harbour fire");

    // Only details changed: no question, yet saved before the program runs.
    editor->ClearEdits();
    // The flag for unsaved audio has just been dropped, yet "Renamed" is still in the window.
    // Marking only the text leaves the case of changed details with unchanged audio.
    editor->SetTextEdited();
    run.answerer().clear();
    editor->EditWithExternalEditor();
    EXPECT_TRUE(prompts().isEmpty()) << prompts().join('|').toStdString();
    EXPECT_EQ(arguments().size(), 2);
    // The count was 0 after the refused edit, so the 1 comes from this run alone.
    EXPECT_EQ(engine->player(1).closed, 1);
    EXPECT_EQ(store()->GetHDItem(cart)->Title(), "Renamed");
    EXPECT_EQ(editor->txtDescription[1]->text(), "Renamed");
}

TEST_F(VelourEditExternal, TheChoiceOfTheProgram)
{
    const QString cart = QStringLiteral("9302");
    desk::frmVelourEdit *editor = openCart(cart, Start::AudioTitled);
    ASSERT_TRUE(editor);
    const QString emptyPath = work + QStringLiteral("/nothing");
    // The folder exists but is empty, so a search along PATH has a valid place to look and finds
    // nothing there.
    QDir().mkpath(emptyPath);

    // None set and none found: nothing is said or run.
    qputenv("PATH", emptyPath.toUtf8());
    settings().setExternalEditor({});
    editor->EditWithExternalEditor();
    EXPECT_TRUE(prompts().isEmpty());
    EXPECT_TRUE(arguments().isEmpty());

    // The set program has gone and another is found: Yes keeps it for the
    // profile before it runs.
    QDir().mkpath(work + QStringLiteral("/bin"));
    const QString found = work + QStringLiteral("/bin/audacity");
    // The script is written under another name and renamed, since the search goes by the program's
    // name. A rename keeps the file's permissions, so it can still be run.
    QFile::rename(script(QStringLiteral("found.sh"), QStringLiteral("exit 0")), found);
    qputenv("PATH", (work + QStringLiteral("/bin")).toUtf8());
    // A path that is set but leads nowhere brings up the question, whereas the empty setting above
    // was passed over in silence.
    settings().setExternalEditor(work + QStringLiteral("/gone/editor"));
    run.answerer().answer(int(services::vbYes));
    editor->EditWithExternalEditor();
    ASSERT_EQ(prompts().size(), 1);
    EXPECT_TRUE(prompts()[0].startsWith("The Audio Editor you have chosen could not be found"));
    EXPECT_EQ(settings().ExternalEditor(), found);
    // A second settings object is loaded from the profile, so the check reads what was stored and
    // not the value held in memory.
    audiostore::RunAudioSettings stored;
    ASSERT_TRUE(stored.LoadProfile(desk::programObjects().CurrentProfile));
    EXPECT_EQ(stored.ExternalEditor(), found);
    EXPECT_EQ(arguments().size(), 2);
}

TEST_F(VelourEditExternal, ThePlayersLetGoAndTheWindowIsCoveredWhileTheProgramRuns)
{
    const QString cart = QStringLiteral("9303");
    desk::frmVelourEdit *editor = openCart(cart, Start::AudioTitled);
    ASSERT_TRUE(editor);
    engine->player(1).cart = cart;
    engine->player(1).state = audiostore::kPlayerPlaying;
    // Another cart's number, made of the same digits in another order, so this player must not be
    // closed.
    engine->player(2).cart = QStringLiteral("9030");
    // "09303" counts as cart 9303: a leading zero does not hide the cart, and this player is
    // closed although only cued.
    engine->player(3).cart = QStringLiteral("0") + cart;
    engine->player(3).state = audiostore::kPlayerCued;
    // The script marks the time it runs, so only that time is probed.
    const QString running = work + QStringLiteral("/running");
    // With 0.6 seconds of sleep and a probe every 100 ms, several samples fall inside the run even
    // if some are late.
    settings().setExternalEditor(
        script(QStringLiteral("slow.sh"), QStringLiteral("touch '%1'; sleep 0.6; rm '%1'").arg(running)));

    QList<bool> enabled, covered;
    QTimer probe;
    // The timer fires only while events are handled, so samples also show that the window's event
    // loop goes on while the program runs.
    QObject::connect(&probe, &QTimer::timeout, [&] {
        if (!QFileInfo::exists(running))
            return;
        enabled << editor->isEnabled();
        covered << editor->pnlAudioEditorRunning->isVisible();
    });
    probe.start(100);
    editor->EditWithExternalEditor();
    probe.stop();

    ASSERT_EQ(arguments().size(), 2);
    // Without a single sample the two checks below would pass on empty lists.
    ASSERT_FALSE(enabled.isEmpty());
    EXPECT_FALSE(enabled.contains(true));
    EXPECT_FALSE(covered.contains(false));
    EXPECT_TRUE(editor->isEnabled());
    EXPECT_FALSE(editor->pnlAudioEditorRunning->isVisible());
    EXPECT_EQ(engine->player(1).closed, 1);
    EXPECT_EQ(engine->player(2).closed, 0);
    EXPECT_EQ(engine->player(3).closed, 1);
    EXPECT_EQ(editor->EditHDRef, cart);
}

TEST_F(VelourEditExternal, AStandaloneFileIsEditedAndOpenedAgain)
{
    desk::frmVelourEdit *editor = open(QStringLiteral("9304"));
    ASSERT_TRUE(editor);
    QCoreApplication::processEvents();
    // The window was opened on a cart number; from here it works on a plain file instead.
    editor->setStandaloneMode(true);
    const QString file = work + QStringLiteral("/Standalone.wav");
    // The default tone lasts one second, so a length of 2 at the end can only come from the edited
    // file.
    audiotest::Tone tone;
    ASSERT_TRUE(audiotest::writeWav(file, tone));
    ASSERT_TRUE(editor->OpenFile(file));
    editor->txtDescription[1]->setText(QStringLiteral("Mine"));
    // No edit flag is set for this title, so no question is expected, and the title in the edited
    // file replaces it.
    editor->mclsAudioInformation->setTitle(QStringLiteral("Mine"));
    run.answerer().clear();
    settings().setExternalEditor(
        script(QStringLiteral("editor.sh"), QStringLiteral("cp '%1' \"$1\"").arg(editedWithDetails())));

    editor->EditWithExternalEditor();
    // value(1) gives an empty string if the program did not run, so a missing argument fails the
    // check without indexing past the list.
    EXPECT_EQ(arguments().value(1), file);
    EXPECT_TRUE(prompts().isEmpty()) << prompts().join('|').toStdString();
    EXPECT_EQ(editor->mclsAudioInformation->FileName(), file);
    EXPECT_EQ(editor->mclsAudioInformation->Title(), "Harbour fire (edited)");
    EXPECT_NEAR(editor->mclsAudioInformation->Length(), 2.0, 0.01);
    EXPECT_FALSE(editor->bEdited);
}
