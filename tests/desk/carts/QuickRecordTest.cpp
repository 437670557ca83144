// Quick recording through the players engine on stepped null devices, into
// a real audio store opened through the general playout object, for a user
// ("ann", personal edit area 5000 to 5009) of a real directory; questions
// answered by the scripted answerer.

#include "players/AudioPlayer_FN.h"
#include "SystemDirectory.h"
#include "run/ProgramObjects.h"

#include "audio/AudioFixtures.h"
#include "audiofile/AudioFileType.h"
#include "audiofile/AudioFormat.h"
#include "audiostore/CartImporter.h"
#include "audiostore/DuzoRazAudio.h"
#include "audiostore/DuzoRazGeneral.h"
#include "audiostore/HDItem.h"
#include "audiostore/PeakFile.h"
#include "audiostore/RunAudioSettings.h"
#include "audiostore/StoreFlags.h"
#include "config/ProfileLocations.h"
#include "directory/Applications.h"
#include "directory/Directory.h"
#include "directory/DirectoryUser.h"
#include "files/TemporaryAttribute.h"
#include "playout/AudioDevice.h"
#include "playout/NullAudioDevice.h"
#include "playout/PlayoutCodes.h"
#include "playout/PlayoutPlayers.h"
#include "utility/DateUtility.h"
#include "utility/UtilityObjects.h"

#include "ScopedConfigFolders.h"
#include "TestEnvironment.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QScopeGuard>
#include <QThread>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimeZone>
#include <gtest/gtest.h>

#include <cmath>

namespace {

// The prompts are compared as whole texts, so a changed wording in the program has to be changed
// here too.
const QString kPersonalRange =
    QStringLiteral("You must set a Personal Cart range setup before you can use Quick Record!");
const QString kBusy = QStringLiteral("You cannot start a new recording until you finish the current one!");

// One recorder event that reached ProcessRecorderEvent, with the answer that call returned.
struct FinishedEvent {
    int32_t event;
    QString cart;
    float value1;
    bool answer;
};

} // namespace

// Runs the static AudioPlayer_FN functions against a real directory and store in a temporary
// folder. SetUp publishes these through programObjects and starts an engine that has a recorder
// but no players. A test then calls quickRecord, feeds sound with record and stops the recorder,
// whose end events go back into ProcessRecorderEvent and are kept in m_finished.
class QuickRecordTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::freshAnswerer();
        QString error;
        m_directory = testsupport::openDirectoryAsSystem(database::DatabaseAddress{m_folder.path(), {}, "Directory"}, &error);
        ASSERT_TRUE(m_directory) << error.toStdString();
        addUser("ann", "Ann Author", 5000, 5009);
        // A range of 0 to 0 leaves bob without a personal area, which the refusal test relies on.
        addUser("bob", "", 0, 0);
        login("ann");

        // The store's folder has to be set before the settings and the general object open the
        // profile that names it.
        ASSERT_TRUE(config::SetProfileLocation("Profile1", config::plAudioStoreFolder, m_folder.filePath("store")));
        m_settings = std::make_shared<audiostore::RunAudioSettings>();
        ASSERT_TRUE(m_settings->LoadProfile("Profile1"));
        m_general = std::make_shared<audiostore::DuzoRazGeneral>();
        m_general->setAudioSettings(m_settings);
        ASSERT_TRUE(m_general->OpenProfile("Profile1")) << m_general->LastError().toStdString();
        ASSERT_TRUE(m_general->setWorkstationNumber(3));
        // The spaces are deliberate: the recorded item must read "On Studio 2", with the name
        // trimmed.
        ASSERT_TRUE(m_general->setWorkstationName(QStringLiteral(" Studio 2 ")));
        m_store = m_general->DuzoRazAudio();
        // These three functions set, clear and query the mark on a cart's file that says it is
        // being edited, which IsCartFileBeingEdited reports at the end of a recording.
        m_store->setFileMarker({qlGeneral::SetTemporaryFileAttribute, qlGeneral::ClearTemporaryFileAttribute,
                                qlGeneral::HasTemporaryFileAttribute});

        desk::ProgramObjects &run = desk::programObjects();
        run.Directory = m_directory;
        run.AudioSettings = m_settings;
        run.DuzoRazGeneral = m_general;
        run.DuzoRazAudio = m_store;
        // This comes last, because the players' options take a copy of m_store and the engine
        // works with the program objects set above.
        startEngine(0);
    }

    void TearDown() override
    {
        // The audio ends first, since ending it stops a running recording and finishes its cart,
        // which still needs the store, the directory and the user. The general object is closed
        // last.
        AudioPlayer_FN::TerminateAudio();
        // These hooks and the null-only switch are static and outlive the fixture, so each is set
        // back to its default for the next test.
        AudioPlayer_FN::setPlayersMaker({});
        AudioPlayer_FN::setRecordingFormatSource({});
        AudioPlayer_FN::setCartSave({});
        playout::AudioDevice::setNullOnly(false);
        desk::ProgramObjects &run = desk::programObjects();
        run.DuzoRazAudio.reset();
        run.DuzoRazGeneral.reset();
        run.AudioSettings.reset();
        run.Directory.reset();
        m_general->Close();
    }

    void addUser(const QString &name, const QString &fullName, int32_t first, int32_t last)
    {
        auto user = m_directory->CreateUser(name, fullName);
        ASSERT_TRUE(user);
        user->CartRights().setPersonalArea(first, last);
        ASSERT_TRUE(m_directory->SaveUser(*user));
        ASSERT_TRUE(m_directory->SetPassword(*user, "pw"));
    }
    // Replaces the current user, and with it what user() returns. A failed ASSERT leaves only this
    // helper, not the test that called it.
    void login(const QString &name)
    {
        ASSERT_EQ(m_directory->LoginWithPassword(name, "pw", directory::kNewsApplication, "Kelvane"),
                  directory::LoginResult::LoggedIn);
    }
    directory::DirectoryUser &user() { return *m_directory->CurrentUser(); }

    // The players engine with `count` players; the recorder's end events
    // are finished as the main window finishes them.
    void startEngine(int count, bool stepped = true)
    {
        // SetUp has already started an engine, so a test that wants other players ends that one
        // first.
        AudioPlayer_FN::TerminateAudio();
        // Set before InitialiseAudio, which has the maker build the players and their devices. A
        // stepped device moves only when step is called; an unstepped one runs by itself.
        playout::AudioDevice::setNullOnly(true, stepped);
        AudioPlayer_FN::setPlayersMaker([this, count] {
            playout::PlayoutPlayers::Options options;
            options.count = int16_t(count);
            // The shared pointer is captured by value, so the store stays alive as long as the
            // players hold this function.
            options.markBeingEdited = [store = m_store](const QString &cart, bool editing) {
                return store->MarkCartFileBeingEdited(cart, editing);
            };
            // Keeping the pointer in the fixture lets the test work on the very players the engine
            // uses.
            m_players = std::make_shared<playout::PlayoutPlayers>(options);
            return m_players;
        });
        int16_t value = -1;
        ASSERT_TRUE(AudioPlayer_FN::InitialiseAudio(value));
        QObject::connect(
            m_players.get(), &audiostore::Players::RecorderEvent,
            [this](int32_t event, const QString &cart, float v1, float v2, const QString &s1, const QString &s2) {
                // Other recorder events are dropped, so m_finished holds finished events and stop
                // requests only.
                if (event != audiostore::kRecorderEventFinished && event != audiostore::kRecorderEventStopRequested)
                    return;
                // m_peakFile is read when the event arrives, so a test may set it after the engine
                // has started.
                const bool answer = AudioPlayer_FN::ProcessRecorderEvent(event, cart, v1, v2, s1, s2, m_peakFile);
                m_finished.append({event, cart, v1, answer});
            });
        // A 440 Hz sine, written alike to the left and right sample of each frame. The phase is a
        // member, so the wave runs on without a jump from one period to the next, and m_level is
        // read anew for each sample, so a test can change the loudness without a restart.
        input().setInputGenerator([this](int16_t *samples, int frames) {
            for (int i = 0; i < frames; ++i) {
                const auto value = int16_t(std::lrint(std::sin(m_phase) * m_level * 32767));
                samples[i * 2] = value;
                samples[i * 2 + 1] = value;
                m_phase += 2 * M_PI * 440 / playout::kEngineRate;
            }
        });
    }
    // The cast to a reference throws std::bad_cast when the input is not a null device, so this is
    // usable only while null devices are in force.
    playout::NullAudioDevice &input() { return dynamic_cast<playout::NullAudioDevice &>(*m_players->InputDevice()); }
    audiostore::Recorder &recorder() { return *m_players->Recorder(); }
    // Feeds this much sound without waiting for real time, in steps of at most one period; the
    // last step takes the frames left over. Notifications are handled after each step, so recorder
    // events reach the test while the sound is still going in.
    void record(double seconds)
    {
        for (int64_t left = int64_t(seconds * playout::kEngineRate); left > 0; left -= playout::kPeriodFrames) {
            input().step(int(std::min<int64_t>(left, playout::kPeriodFrames)));
            m_players->ProcessNotifications();
        }
    }

    // The cart goes in as asked for and comes back as the one recorded into. The maximum length
    // QuickRecord also hands back is dropped here.
    bool quickRecord(QString &cart, QString title = {}, bool skipLevelTrigger = false)
    {
        float maxLength = 0;
        return AudioPlayer_FN::QuickRecord(cart, title, maxLength, skipLevelTrigger);
    }
    // Brings a number into the store's own form of a cart name, so that it can be compared with
    // what QuickRecord returns.
    QString cart(int number) const { return m_store->NormaliseCart(QString::number(number)); }
    // A cart holding one second of tone.
    void fill(int number, const QString &title)
    {
        const QString file = m_folder.filePath(QStringLiteral("tone%1.wav").arg(number));
        ASSERT_TRUE(audiotest::writeWav(file, audiotest::Tone{}));
        ASSERT_TRUE(m_store->ImportAudioFile(cart(number), file, 0)) << m_store->LastError().toStdString();
        auto item = m_store->GetHDItem(cart(number));
        // The title is set on the loaded item and has to be saved back into the cart.
        item->setTitle(title);
        ASSERT_EQ(m_store->SaveHDItem(cart(number), *item, audiostore::kSaveEverything), audiostore::srOK);
    }
    // The texts of the message boxes shown since the answerer was last renewed or cleared, in
    // order; tests renew it to leave out earlier questions.
    QStringList prompts() const
    {
        QStringList list;
        for (const auto &shown : testsupport::TestEnvironment::instance().answerer().shown(QStringLiteral("msgbox")))
            list << shown.prompt;
        return list;
    }
    // The range from 2000 to 2100 is simply wide enough to take in whatever a test writes. The
    // check is an EXPECT because ASSERT cannot be used in a function that returns a value.
    QList<directory::DirectoryEvent> history()
    {
        QList<directory::DirectoryEvent> events;
        EXPECT_TRUE(m_directory->EventLog().ReadEvents(QDateTime(QDate(2000, 1, 1), QTime(0, 0), QTimeZone::utc()),
                                                       QDateTime(QDate(2100, 1, 1), QTime(0, 0), QTimeZone::utc()),
                                                       directory::kAudioWallApplication, &events));
        return events;
    }

    // Members are destroyed in reverse order, so the configuration folders and the temporary
    // folder outlast the directory, the store and the players that use them.
    testsupport::ScopedConfigFolders m_config;
    QTemporaryDir m_folder;
    std::shared_ptr<directory::Directory> m_directory;
    std::shared_ptr<audiostore::RunAudioSettings> m_settings;
    std::shared_ptr<audiostore::DuzoRazGeneral> m_general;
    std::shared_ptr<audiostore::DuzoRazAudio> m_store;
    std::shared_ptr<playout::PlayoutPlayers> m_players;
    // Not owned. Tests point it at a local object, so their recordings must have ended before that
    // object goes out of scope; null means no peak file is handed over.
    audiostore::PeakFile *m_peakFile = nullptr;
    QList<FinishedEvent> m_finished;
    double m_phase = 0;
    // The peak of the generated tone as a part of full scale: 0.5 is 50 %.
    double m_level = 0.5;
};

TEST_F(QuickRecordTest, RecordsIntoTheNextFreePersonalCartAPreparedItem)
{
    // With 5000 taken, the first free cart of the area 5000 to 5009 is 5001. Both cases get it,
    // because the first one records nothing and gives it up again.
    fill(5000, QStringLiteral("In use"));
    struct Case {
        const char *cart;
        QVariant category; // the user's "AudioDefaultCategory", none when invalid
        int32_t expectedCategory;
    };
    // The menu's "0" and the key's "" are no carts; the category is 100
    // until the user has one of their own.
    for (const Case &c : {Case{"0", QVariant(), 100}, Case{"", QVariant(7), 7}}) {
        testsupport::freshAnswerer();
        if (c.category.isValid())
            user().Preferences().SetValue(QStringLiteral("AudioDefaultCategory"), c.category);
        QString into = QString::fromLatin1(c.cart);
        ASSERT_TRUE(quickRecord(into)) << c.cart;
        EXPECT_EQ(into, cart(5001));
        EXPECT_TRUE(prompts().isEmpty()) << prompts().join('|').toStdString();
        // No sound has been fed yet; the recorder is already recording when QuickRecord returns.
        EXPECT_TRUE(audiostore::IsRecording(recorder().State()));
        const auto item = m_store->GetHDItem(into);
        ASSERT_TRUE(item);
        // These colours and the title "Recording" belong to the cart while it is being recorded;
        // finishing the recording replaces them.
        EXPECT_EQ(item->BackColour(), 255);
        EXPECT_EQ(item->ForeColour(), 16777215);
        EXPECT_EQ(item->Title(), QStringLiteral("Recording"));
        EXPECT_EQ(item->Artist(1), QStringLiteral("By Ann Author"));
        EXPECT_EQ(item->Description(1), QStringLiteral("On Studio 2"));
        EXPECT_EQ(item->ContentType(), 18);
        EXPECT_EQ(item->CategoryNumber(), c.expectedCategory) << c.cart;
        EXPECT_EQ(item->FileType(), int32_t(audiofile::aftWAV));
        EXPECT_EQ(QFileInfo(item->FileName()).fileName(), cart(5001) + QStringLiteral(".wav"));
        // Nothing recorded: the cart is given up again.
        ASSERT_TRUE(recorder().Stop(audiostore::kRecorderStopKeep));
        // -1 is the length the store gives for an empty cart.
        EXPECT_EQ(m_store->GetHDItem(into)->Length(), -1.0f);
    }
}

TEST_F(QuickRecordTest, RefusalsLeaveTheCartAsItWas)
{
    fill(5000, QStringLiteral(" Morning news "));
    // The stored title has spaces around it, but the question quotes it trimmed.
    const QString overwrite = QStringLiteral("Cart ") + cart(5000) +
                              QStringLiteral(" is already in use ('Morning news')\n\nDo you want to overwrite it?");
    // Returns a function that builds the format, as the format source is called later, during
    // QuickRecord. Rate and channels are therefore captured by value.
    auto format = [](int rate, int channels) {
        return [rate, channels] {
            auto f = std::make_shared<audiofile::AudioFormat>();
            f->setType(audiofile::aftWAV);
            f->setSampleRate(rate);
            f->setChannels(int16_t(channels));
            f->setBitsPerSample(16);
            return f;
        };
    };
    struct Case {
        const char *name;
        QString cart;
        QList<int> answers;
        std::function<void()> before;
        // The prompts in the order they must appear, with nothing beyond them.
        QStringList expected;
    };
    // The cases follow the order of the checks: finding a cart, the right to edit it, overwriting,
    // the level trigger. The last two formats are refused after the Yes to overwriting and without
    // a further prompt, and still the cart must not have been emptied.
    const QList<Case> cases{
        {"no personal area",
         "",
         {},
         [this] { login("bob"); },
         {QStringLiteral("There are no free carts left inside your personal edit area. You should manually select a "
                         "cart from another area on the DarirArer"),
          kPersonalRange}},
        {"a cart the user may not edit",
         "100",
         {},
         {},
         {QStringLiteral("You are not allowed to edit cart 100"),
          QStringLiteral("You do not have the correct permissions to record into Cart 100!")}},
        {"No to overwriting", cart(5000), {services::vbNo}, {}, {overwrite}},
        {"Cancel to the level trigger",
         cart(5000),
         {services::vbYes, services::vbCancel},
         [this] {
             user().AudioWallPreferences().SetValue(QStringLiteral("LevelTriggerMode"), 1);
             user().AudioWallPreferences().SetValue(QStringLiteral("LevelTriggerLevel"), 2.5);
         },
         {overwrite, QStringLiteral("Do you want to use the Level Trigger (2.5%)?")}},
        {"96000 Hz",
         cart(5000),
         {services::vbYes},
         [format] { AudioPlayer_FN::setRecordingFormatSource(format(96000, 2)); },
         {overwrite}},
        {"four channels",
         cart(5000),
         {services::vbYes},
         [format] { AudioPlayer_FN::setRecordingFormatSource(format(44100, 4)); },
         {overwrite}},
    };
    for (const Case &c : cases) {
        auto &answerer = testsupport::freshAnswerer();
        for (int answer : c.answers)
            answerer.answer(answer);
        // Cases without preparation hold an empty function, and calling that would throw.
        if (c.before)
            c.before();
        QString into = c.cart;
        EXPECT_FALSE(quickRecord(into)) << c.name;
        EXPECT_EQ(prompts(), c.expected) << c.name << ": " << prompts().join('|').toStdString();
        EXPECT_EQ(recorder().State(), audiostore::kRecorderIdle) << c.name;
        const auto kept = m_store->GetHDItem(cart(5000));
        EXPECT_EQ(kept->Title().trimmed(), QStringLiteral("Morning news")) << c.name;
        EXPECT_TRUE(QFileInfo::exists(kept->FileName())) << c.name;
        // A refusal must not have moved on to the next free cart either.
        EXPECT_EQ(m_store->GetHDItem(cart(5001))->Length(), -1.0f) << c.name;
        // The first case leaves bob logged in, and the preferences below must be those of ann.
        // Mode 0 and the default format keep one case's setup from reaching the next.
        login("ann");
        user().AudioWallPreferences().SetValue(QStringLiteral("LevelTriggerMode"), 0);
        AudioPlayer_FN::setRecordingFormatSource({});
    }
}

TEST_F(QuickRecordTest, ABusyRecorderRefusesASecondRecording)
{
    QString first;
    ASSERT_TRUE(quickRecord(first));
    // Renewed so that only the prompts of the second attempt are counted.
    testsupport::freshAnswerer();
    QString second = cart(5003);
    EXPECT_FALSE(quickRecord(second));
    EXPECT_EQ(prompts(), QStringList{kBusy});
    EXPECT_EQ(m_store->GetHDItem(cart(5003))->Length(), -1.0f);
    // The first recording goes on undisturbed and still holds its cart.
    EXPECT_TRUE(recorder().HoldsCart(first));
}

TEST_F(QuickRecordTest, ARecorderThatRefusesLeavesTheCartEmptied)
{
    fill(5000, QStringLiteral("Old"));
    // A type without files of its own gives the item no file to record into.
    AudioPlayer_FN::setRecordingFormatSource([] {
        auto f = std::make_shared<audiofile::AudioFormat>();
        // Rate and channels are ordinary, so unlike the refused formats above this one gets past
        // the checks, and the cart has been emptied by the time the recorder refuses. The old
        // audio does not come back here.
        f->setType(audiofile::aftWAV | audiofile::aftMP3);
        f->setSampleRate(44100);
        f->setChannels(2);
        return f;
    });
    testsupport::freshAnswerer().answer(services::vbYes);
    QString into = cart(5000);
    EXPECT_FALSE(quickRecord(into));
    EXPECT_EQ(m_store->GetHDItem(into)->Length(), -1.0f);
    EXPECT_TRUE(m_store->AudioFileOf(into).isEmpty());
}

// Halves go to the even number: 2.5 becomes 2 and 3.5 becomes 4. Rounding halves up would make the
// first 3, and 2.2 % would not start it; cutting off would make the second 3, and 3.2 % would.
// Mode 1 asks first and mode 2 does not. A No records without a trigger, even from silence.
TEST_F(QuickRecordTest, TheLevelTriggerIsTheUsersLevelRoundedHalvesToEven)
{
    struct Case {
        int32_t mode;
        double level;
        QList<int> answers;
        double inputPercent;
        bool asked;
        int32_t stateAfter; // after 0.3 s of input at inputPercent
    };
    // Rounded to 2, 2.2 % of input starts it; rounded to 4, 3.2 % does not.
    for (const Case &c : {Case{1, 2.5, {services::vbYes}, 2.2, true, audiostore::kRecorderRecording},
                          Case{1, 3.5, {services::vbYes}, 3.2, true, audiostore::kRecorderArmed},
                          Case{1, 3.5, {services::vbNo}, 0.0, true, audiostore::kRecorderRecording},
                          Case{2, 3.5, {}, 3.2, false, audiostore::kRecorderArmed},
                          Case{2, 3.5, {}, 4.5, false, audiostore::kRecorderRecording}}) {
        auto &answerer = testsupport::freshAnswerer();
        for (int answer : c.answers)
            answerer.answer(answer);
        user().AudioWallPreferences().SetValue(QStringLiteral("LevelTriggerMode"), c.mode);
        user().AudioWallPreferences().SetValue(QStringLiteral("LevelTriggerLevel"), c.level);
        // 2.2 % becomes a peak of 0.022 of full scale; the generator picks it up with the next
        // sample.
        m_level = c.inputPercent / 100.0;
        // Empty for each case, so each takes a free cart and no overwrite question mixes with the
        // one about the trigger.
        QString into;
        ASSERT_TRUE(quickRecord(into)) << c.mode << " " << c.level;
        EXPECT_EQ(!prompts().isEmpty(), c.asked);
        record(0.3);
        EXPECT_EQ(recorder().State(), c.stateAfter) << c.mode << " " << c.level << " " << c.inputPercent;
        recorder().Stop(audiostore::kRecorderStopKeep);
    }
    // Skipping the trigger asks nothing and records at once.
    testsupport::freshAnswerer();
    QString into;
    // The preferences still say mode 2 from the last case, so without the skip the recorder would
    // be armed and waiting, as no sound is fed here.
    ASSERT_TRUE(quickRecord(into, {}, true));
    EXPECT_TRUE(prompts().isEmpty());
    EXPECT_EQ(recorder().State(), audiostore::kRecorderRecording);
}

TEST_F(QuickRecordTest, AWholeRecordingIsStoredWithItsPeakFileAndHistory)
{
    audiostore::PeakFile peakFile;
    // Set before the recording stops, since the finished event passes it on to be filled.
    m_peakFile = &peakFile;
    QString into;
    ASSERT_TRUE(quickRecord(into));
    ASSERT_EQ(into, cart(5000));
    record(3.0);
    // Read before stopping, because the title is checked against the time the recording began.
    const QDateTime started = recorder().StartTime();
    ASSERT_TRUE(recorder().Stop(audiostore::kRecorderStopKeep));
    // The finished event arrives within Stop itself; no notifications are processed in between.
    ASSERT_EQ(m_finished.size(), 1);
    EXPECT_EQ(m_finished[0].event, audiostore::kRecorderEventFinished);
    EXPECT_TRUE(m_finished[0].answer);

    const auto item = m_store->GetHDItem(into);
    EXPECT_NEAR(item->Length(), 3.0, 0.01);
    // Its length is its extro, which times it in the news database, and
    // what its file holds.
    EXPECT_NEAR(item->Extro(), 3.0, 0.01);
    EXPECT_NEAR(item->AudioFileLength(), 3.0, 0.01);
    // No title was given to quickRecord, so the item gets this one, with the start in local time.
    EXPECT_EQ(item->Title(), QStringLiteral("New Audio Recorded ") +
                                 ql::dateUtility().FormatDateTime(ql::dateTimeToLocalOle(started)));
    // The constants do not fit a positive int32_t; the cast gives the negative numbers that the
    // item holds for them.
    EXPECT_EQ(item->BackColour(), int32_t(0x8000000F));
    EXPECT_EQ(item->ForeColour(), int32_t(0x80000012));
    EXPECT_EQ(item->Artist(1), QStringLiteral("By Ann Author"));

    // The peak file of the recording.
    EXPECT_TRUE(QFileInfo::exists(audiostore::PeakFile::PeakFileName(item->FileName())));
    // The peak file counts 100 to the second, so 3 seconds give 300.
    EXPECT_NEAR(peakFile.TotalLength(), 300, 1);
    // The user's last recorded cart, and the history of the recording.
    EXPECT_EQ(user().AudioWallPreferences().GetValue(QStringLiteral("CartNumber"), 0).toInt(), 5000);
    const auto events = history();
    // The log reads oldest first: the end of the recording is written before the new cart.
    ASSERT_EQ(events.size(), 2);
    const QString notes = into + QStringLiteral(" - Length: 00:00:03.00");
    EXPECT_EQ(events[0].ActionText, QStringLiteral("Recorded Cart (End)"));
    EXPECT_EQ(events[0].ActionNumber, 2);
    EXPECT_EQ(events[1].ActionText, QStringLiteral("New Cart Recorded"));
    EXPECT_EQ(events[1].ActionNumber, 1);
    for (const auto &event : events) {
        EXPECT_EQ(event.Notes, notes);
        EXPECT_EQ(event.Result, 1);
    }
    // The mark is gone and the file carries the finished details.
    EXPECT_FALSE(m_store->IsCartFileBeingEdited(into));
    audiostore::HDItem fromFile;
    // The details are read back from the audio file itself, so this checks that they were written
    // there and not only into the store.
    ASSERT_TRUE(fromFile.ReadDetailsFromFile(item->FileName()));
    EXPECT_EQ(fromFile.Title(), item->Title());
}

TEST_F(QuickRecordTest, NothingRecordedOrAFailedSaveIsWrittenAsAFailure)
{
    // Nothing recorded: the cart is emptied.
    QString into;
    ASSERT_TRUE(quickRecord(into));
    ASSERT_TRUE(recorder().Stop(audiostore::kRecorderStopKeep));
    EXPECT_EQ(m_store->GetHDItem(into)->Length(), -1.0f);
    EXPECT_TRUE(m_store->AudioFileOf(into).isEmpty());
    auto events = history();
    // An abandoned recording writes a single entry, where a finished one writes two.
    ASSERT_EQ(events.size(), 1);
    EXPECT_EQ(events[0].ActionText, QStringLiteral("Recorded Cart (Abandoned)"));
    EXPECT_EQ(events[0].Result, 0);

    // The finished item's save fails: both entries say so, and the user's
    // last cart is not set.
    AudioPlayer_FN::setCartSave([](audiostore::DuzoRazAudio &store, const QString &cart, audiostore::HDItem &item,
                                   int32_t mask, bool final, bool mayCreate) {
        // Only the save with exactly this mask fails. The others go on to the store, so
        // QuickRecord can still prepare the cart and the failure comes when the recording is
        // finished.
        if (mask == 131)
            return int32_t(audiostore::srDatabase);
        // The store takes this flag through a pointer, so it needs a variable of its own.
        bool create = mayCreate;
        return store.SaveHDItem(cart, item, mask, 0, final, &create);
    });
    audiostore::PeakFile peakFile;
    m_peakFile = &peakFile;
    // The cart given up above is used again; it is empty, so there is no question about
    // overwriting it.
    ASSERT_TRUE(quickRecord(into));
    record(0.5);
    ASSERT_TRUE(recorder().Stop(audiostore::kRecorderStopKeep));
    events = history();
    // The abandoned entry from before is still first; the two new ones follow it.
    ASSERT_EQ(events.size(), 3);
    EXPECT_EQ(events[1].ActionText, QStringLiteral("Recorded Cart (End)"));
    EXPECT_EQ(events[1].Result, 0);
    EXPECT_EQ(events[2].ActionText, QStringLiteral("New Cart Recorded"));
    EXPECT_EQ(events[2].Result, 0);
    // The default is an invalid QVariant, so this tells a value that was never set from one that
    // was set to 0.
    EXPECT_FALSE(user().AudioWallPreferences().GetValue(QStringLiteral("CartNumber"), QVariant()).isValid());
    // After a failed save the peak file handed over is left unfilled.
    EXPECT_EQ(peakFile.Frames(), 0);
}

TEST_F(QuickRecordTest, AStopRequestStopsTheRecorderKeepingTheRecording)
{
    QString into;
    ASSERT_TRUE(quickRecord(into));
    record(0.5);
    EXPECT_TRUE(
        AudioPlayer_FN::ProcessRecorderEvent(audiostore::kRecorderEventStopRequested, into, 0, 0, {}, {}, nullptr));
    // The request is handed in directly, yet the recorder is at rest as soon as the call returns,
    // and what was recorded is kept.
    EXPECT_EQ(recorder().State(), audiostore::kRecorderIdle);
    EXPECT_NEAR(m_store->GetHDItem(into)->Length(), 0.5, 0.01);
    // At rest there is nothing to stop.
    EXPECT_FALSE(
        AudioPlayer_FN::ProcessRecorderEvent(audiostore::kRecorderEventStopRequested, into, 0, 0, {}, {}, nullptr));
    EXPECT_TRUE(AudioPlayer_FN::ProcessRecorderEvent(5, into, 0, 0, {}, {}, nullptr));
}

TEST_F(QuickRecordTest, FourPlayersStartAtTheSettingsVolumeAndGetTheirOwnBackAtTheEnd)
{
    // The volume has to be stored before the engine starts, as the players take it over while
    // being initialised.
    ASSERT_TRUE(m_settings->StoreSettings()->setPlayersVolume(60));
    startEngine(4);
    // The volumes the players had before the setting was applied; TerminateAudio puts them back.
    const QList<int16_t> first = AudioPlayer_FN::InitialPlayerVolumes();
    ASSERT_EQ(first.size(), 4);
    for (int16_t n = 1; n <= 4; ++n)
        EXPECT_EQ(m_players->Item(n)->Volume(), 60) << n;
    QString into;
    ASSERT_TRUE(quickRecord(into));
    record(0.2);
    const auto players = m_players;
    // The recording is still running here. Ending the audio stops it, and the cart keeps its 0.2
    // seconds.
    EXPECT_TRUE(AudioPlayer_FN::TerminateAudio());
    for (int16_t n = 1; n <= 4; ++n)
        EXPECT_EQ(players->Item(n)->Volume(), first[n - 1]) << n;
    EXPECT_EQ(players->Recorder()->State(), audiostore::kRecorderIdle);
    ASSERT_FALSE(m_finished.isEmpty());
    EXPECT_EQ(m_finished.last().event, audiostore::kRecorderEventFinished);
    EXPECT_NEAR(m_store->GetHDItem(into)->Length(), 0.2, 0.01);
}

TEST_F(QuickRecordTest, AStopTheRecorderAsksForWithAReasonIsToldOnceStopped)
{
    QString into;
    ASSERT_TRUE(quickRecord(into));
    record(0.5);
    const QString reason = QStringLiteral("The recording was stopped: the input device (null) delivered 10.0 seconds "
                                          "of audio in 1.0 seconds.");
    // Cleared so that the reason must be the only message shown from here on.
    testsupport::TestEnvironment::instance().answerer().clear();
    // The reason travels in the event's first text and is shown as it stands.
    EXPECT_TRUE(AudioPlayer_FN::ProcessRecorderEvent(audiostore::kRecorderEventStopRequested, into, 0.5f, 0, reason,
                                                     {}, nullptr));
    EXPECT_EQ(recorder().State(), audiostore::kRecorderIdle);
    EXPECT_EQ(prompts(), QStringList{reason});
    EXPECT_NEAR(m_store->GetHDItem(into)->Length(), 0.5, 0.01) << "what was recorded is kept";
}

TEST_F(QuickRecordTest, WithoutAnInputDeviceNothingIsRecordedAndThePersonIsTold)
{
    // No such card: the recorder stands in with a device that hears nothing.
    AudioPlayer_FN::TerminateAudio();
    // SetUp allowed null devices only; the name below must really be looked up and not be found.
    playout::AudioDevice::setNullOnly(false);
    AudioPlayer_FN::setPlayersMaker([this] {
        playout::PlayoutPlayers::Options options;
        options.count = 0;
        options.inputDevice = QStringLiteral("No Such Card 7");
        // These players replace those of SetUp and are not connected to the fixture's event
        // handler, so nothing would be added to m_finished.
        m_players = std::make_shared<playout::PlayoutPlayers>(options);
        return m_players;
    });
    int16_t value = -1;
    ASSERT_TRUE(AudioPlayer_FN::InitialiseAudio(value));
    // Makes sure that the refusal below comes from the absent device.
    ASSERT_FALSE(recorder().HasInputDevice());
    testsupport::TestEnvironment::instance().answerer().clear();
    QString into;
    EXPECT_FALSE(quickRecord(into));
    EXPECT_EQ(prompts(), QStringList{QStringLiteral("No input device was found, so nothing can be recorded.\n\nConnect "
                                                    "a microphone or sound card and choose it as the recording device "
                                                    "under Settings, Audio Settings, then start the program again.")});
    EXPECT_EQ(recorder().State(), audiostore::kRecorderIdle);
    EXPECT_LT(m_store->GetHDItem(cart(5000))->Length(), 0) << "the cart is left as it was";
}

TEST_F(QuickRecordTest, AnInputThatGivesNothingStopsTheRecordingAndTheCartKeepsWhatItHeld)
{
    fill(5003, QStringLiteral("Morning bulletin"));
    // Loaded before the recording starts, to compare with the cart afterwards.
    const auto before = m_store->GetHDItem(cart(5003), audiostore::kLoadEverything);
    // A device that runs and delivers nothing: an input that died.
    AudioPlayer_FN::TerminateAudio();
    // At pace 0 the device runs but delivers no frames, which a stepped device could not show, as
    // that one waits for the test.
    playout::AudioDevice::setNullPace(0);
    // The pace is static; the guard sets it back even when an ASSERT leaves the test early.
    const auto restore = qScopeGuard([] { playout::AudioDevice::setNullPace(1); });
    startEngine(0, false);
    auto &answerer = testsupport::freshAnswerer();
    answerer.answer(services::vbYes); // overwrite the cart
    QString into = cart(5003);
    ASSERT_TRUE(quickRecord(into, QStringLiteral("Noon bulletin"), true));
    QElapsedTimer clock;
    clock.start();
    // The device runs in real time here, so the test waits for up to 6 seconds instead of calling
    // record. The notifications must be processed in the loop, or the request to stop would never
    // be handled.
    while (recorder().State() != audiostore::kRecorderIdle && clock.elapsed() < 6000) {
        m_players->ProcessNotifications();
        QThread::msleep(20);
    }
    ASSERT_EQ(recorder().State(), audiostore::kRecorderIdle) << "stopped by itself";
    const QStringList shown = prompts();
    ASSERT_FALSE(shown.isEmpty());
    // The question about overwriting comes first in the list, so the message about the input is
    // looked for at its end.
    EXPECT_TRUE(shown.last().startsWith(QStringLiteral("No sound is coming from the input device")))
        << shown.last().toStdString();
    const auto after = m_store->GetHDItem(into, audiostore::kLoadEverything);
    // Neither "Noon bulletin" nor the recording colours may remain. A cart that was empty before
    // is emptied after such a recording; this one gets its old item back.
    EXPECT_EQ(after->Title(), QStringLiteral("Morning bulletin"));
    EXPECT_NEAR(after->Length(), before->Length(), 0.01);
    EXPECT_EQ(after->BackColour(), before->BackColour());
    EXPECT_FALSE(m_store->AudioFileOf(into).isEmpty()) << "its audio is back";
    // Measured from the file rather than read from the item: it must be the one second of tone
    // that fill put there.
    EXPECT_NEAR(audiostore::CartImporter::MeasuredLength(m_store->AudioFileOf(into)), 1.0, 0.01);
}
