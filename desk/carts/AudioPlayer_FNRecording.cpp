// Quick recording into a cart: choosing and preparing the cart, starting the
// players' recorder on it, and finishing or abandoning the cart when the
// recorder reports the end of the recording.

#include "players/AudioPlayer_FN.h"

#include "AudioManipulation_FN.h"
#include "CartBeforeRecording.h"
#include "run/ProgramObjects.h"

#include "services/Interaction.h"
#include "trace/Trace.h"
#include "utility/DateUtility.h"
#include "utility/SystemInfoUtility.h"
#include "utility/TimeText.h"
#include "utility/UtilityObjects.h"
#include "vb/VbMath.h"

#include "audiofile/AudioFileType.h"
#include "audiofile/AudioFormat.h"
#include "audiostore/DuzoRazAudio.h"
#include "audiostore/DuzoRazGeneral.h"
#include "audiostore/HDItem.h"
#include "audiostore/PeakFile.h"
#include "audiostore/Players.h"
#include "audiostore/RunAudioSettings.h"
#include "audiostore/StoreFlags.h"
#include "directory/Applications.h"
#include "directory/Directory.h"
#include "directory/DirectoryUser.h"

#include <QScopeGuard>

#include <charconv>

namespace AudioPlayer_FN {

namespace {

// The recorder's mode for quick recordings.
constexpr int32_t kQuickRecordingMode = 2;
// The item of a cart as the recording reads it.
constexpr int32_t kRecordingLoad = audiostore::kLoadForReading;
// The fields a finished recording stores: its details and timing, its
// audio file.
constexpr int32_t kFinishedFields = 131;
// What a recording's cart looks like until it is finished.
constexpr int32_t kRecordingBackColour = 255;      // red
constexpr int32_t kRecordingForeColour = 16777215; // white
constexpr int32_t kSystemButtonFace = int32_t(0x8000000F);
constexpr int32_t kSystemButtonText = int32_t(0x80000012);
constexpr int32_t kRecordingContentType = 18;
constexpr int32_t kDefaultAudioCategory = 100;
const QString kRecordingTitle = QStringLiteral("Recording");

// Level-trigger modes of the user.
constexpr int32_t kLevelTriggerAsk = 1;
constexpr int32_t kLevelTriggerAlways = 2;

// The user's values of the audio-wall program (named values of the user).
const QString kLevelTriggerMode = QStringLiteral("LevelTriggerMode");
const QString kLevelTriggerLevel = QStringLiteral("LevelTriggerLevel");
const QString kLastRecordedCart = QStringLiteral("CartNumber");
const QString kAudioDefaultCategory = QStringLiteral("AudioDefaultCategory");

// The directory's history entries of a recording.
constexpr int32_t kHistoryApplication = directory::kAudioWallApplication;
constexpr int32_t kHistoryNewCart = 1;
constexpr int32_t kHistoryRecordedCart = 2;

struct Seams {
    QuickRecordHandler quickRecord;
    RecorderEventHandler recorderEvent;
    RecordingFormatSource formatSource;
    CartSave save;
};

Seams &seams()
{
    static Seams s;
    return s;
}

// The cart of the recording under way as it was before, and whether the
// recorder asked for its stop for a fault (an input that gave nothing).
struct Before {
    CartBeforeRecording cart;
    bool fault = false;
};

Before &before()
{
    static Before held;
    return held;
}

audiostore::Recorder *theRecorder()
{
    const std::shared_ptr<audiostore::Players> players = Players();
    return players ? players->Recorder() : nullptr;
}

// The name a recording is made under: the person's full name, else the
// login name; "" without a user.
QString recordingUserName()
{
    const std::shared_ptr<directory::DirectoryUser> user = desk::loggedOnUser();
    if (!user)
        return QString();
    return user->FullName().trimmed().isEmpty() ? user->Name() : user->FullName().trimmed();
}

// This workstation's name for the cart's third line.
QString workstationName()
{
    if (const std::shared_ptr<audiostore::DuzoRazGeneral> general = desk::programObjects().DuzoRazGeneral)
        return general->WorkstationName();
    return ql::systemInfoUtility().ComputerName();
}

int32_t saveCart(audiostore::DuzoRazAudio &store, const QString &cart, audiostore::HDItem &item, int32_t fieldMask,
                 bool final, bool mayCreate)
{
    if (seams().save)
        return seams().save(store, cart, item, fieldMask, final, mayCreate);
    bool create = mayCreate;
    return store.SaveHDItem(cart, item, fieldMask, 0, final, &create);
}

// A level in its shortest decimal form ("2.5", "10").
QString shortestText(float value)
{
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    return QString::fromLatin1(buffer, int(end - buffer));
}

void warn(const QString &text)
{
    services::msgBox(text, services::vbExclamation);
}

void writeHistory(int32_t actionReference, const QString &action, const QString &notes, bool success)
{
    if (const std::shared_ptr<directory::Directory> directory = desk::programObjects().Directory)
        directory->EventLog().WriteEntry(kHistoryApplication, actionReference, action, notes, success ? 1 : 0);
}

bool isValidCart(const std::shared_ptr<audiostore::DuzoRazAudio> &store, const QString &cart)
{
    return store && store->IsValidCartNumber(cart);
}

} // namespace

bool QuickRecord(QString &Cart, QString &Title, float &MaxLength, bool &SkipLevelTrigger)
{
    if (seams().quickRecord)
        return seams().quickRecord(Cart, Title, MaxLength, SkipLevelTrigger);
    const desk::ProgramObjects &run = desk::programObjects();
    audiostore::Recorder *recorder = theRecorder();
    if (!recorder) {
        // A workstation whose players have no recorder.
        services::msgBox(QStringLiteral("This workstation has no recorder to record with."), services::vbExclamation);
        return false;
    }
    if (recorder->State() != audiostore::kRecorderIdle) {
        warn(QStringLiteral("You cannot start a new recording until you finish the current one!"));
        return false;
    }
    // Silence with dark meters helps nobody: say so before anything changes.
    if (!recorder->HasInputDevice()) {
        ReportNoInputDevice();
        return false;
    }

    const std::shared_ptr<audiostore::DuzoRazAudio> store = run.DuzoRazAudio;
    // A cart taken here and not recorded into is let go again.
    bool taken = false;
    bool started = false;
    const auto letGo = qScopeGuard([&] {
        if (taken && !started && store)
            store->ReleaseCart(Cart);
    });
    if (isValidCart(store, Cart)) {
        if (!AudioManipulation_FN::CanEditCart(Cart, true)) {
            warn(QStringLiteral("You do not have the correct permissions to record into Cart ") + Cart +
                 QStringLiteral("!"));
            return false;
        }
    } else {
        Cart = AudioManipulation_FN::GetNextFreePersonalCart();
        taken = !Cart.isEmpty();
        if (!isValidCart(store, Cart)) {
            warn(QStringLiteral("You must set a Personal Cart range setup before you can use Quick Record!"));
            return false;
        }
        if (!AudioManipulation_FN::CanEditCart(Cart, true)) {
            warn(QStringLiteral("You do not have any free carts in your Personal Cart Range!"));
            return false;
        }
    }

    const std::shared_ptr<audiostore::HDItem> item = store->GetHDItem(Cart, kRecordingLoad);
    if (!item)
        return false;
    // A cart with details counts as in use even without audio (length 0).
    if (item->Length() >= 0) {
        const int answer =
            services::msgBox(QStringLiteral("Cart ") + Cart + QStringLiteral(" is already in use ('") +
                                 item->Title().trimmed() + QStringLiteral("')\n\nDo you want to overwrite it?"),
                             services::vbQuestion | services::vbYesNo | services::vbDefaultButton2);
        if (answer != services::vbYes)
            return false;
    }

    int16_t trigger = 0;
    if (!SkipLevelTrigger && run.Directory) {
        if (const std::shared_ptr<directory::DirectoryUser> user = run.Directory->CurrentUser()) {
            directory::UserPreferences &values = user->AudioWallPreferences();
            const int32_t mode = values.GetValue(kLevelTriggerMode, 0).toInt();
            // Read as a real number: the default gives the value its type.
            const float level = values.GetValue(kLevelTriggerLevel, 0.0).toFloat();
            if (mode == kLevelTriggerAsk) {
                const int answer =
                    services::msgBox(QStringLiteral("Do you want to use the Level Trigger (") + shortestText(level) +
                                         QStringLiteral("%)?"),
                                     services::vbQuestion | services::vbYesNoCancel | services::vbDefaultButton2);
                if (answer == services::vbCancel)
                    return false;
                if (answer == services::vbYes)
                    trigger = int16_t(ql::vbRoundToInt(level));
            } else if (mode == kLevelTriggerAlways) {
                trigger = int16_t(ql::vbRoundToInt(level));
            }
        }
    }

    std::shared_ptr<audiofile::AudioFormat> format;
    if (seams().formatSource)
        format = seams().formatSource();
    else if (run.AudioSettings)
        format = run.AudioSettings->RecordingFormat();
    int32_t mode = kQuickRecordingMode;
    started = StartCartRecording(Cart, format.get(), trigger, MaxLength, mode, Title);
    return started;
}

bool StartCartRecording(const QString &Cart, const audiofile::AudioFormat *Format, int16_t &LevelTrigger,
                        float &MaxLength, int32_t &RecorderMode, QString &Title)
{
    const std::shared_ptr<audiostore::DuzoRazAudio> store = desk::programObjects().DuzoRazAudio;
    if (!Format || !isValidCart(store, Cart) || !AudioManipulation_FN::CanEditCart(Cart, false))
        return false;
    if (Format->SampleRate() <= 0 || Format->SampleRate() > 48000 || Format->Channels() <= 0 || Format->Channels() > 2)
        return false;
    audiostore::Recorder *recorder = theRecorder();
    if (!recorder || recorder->State() != audiostore::kRecorderIdle)
        return false;
    // Every check before the cart is emptied: a cart whose item cannot be
    // read keeps what it holds.
    if (!store->GetHDItem(Cart, kRecordingLoad))
        return false;
    // Kept, so that an input that gives nothing does not cost the cart.
    before().fault = false;
    if (!before().cart.keep(*store, Cart))
        qlGeneral::WriteTrace(QStringLiteral("What cart %1 holds could not be kept aside before recording into it")
                                  .arg(Cart),
                              qlGeneral::kTraceStepLevel);
    bool emptied = false;
    if (!store->DeleteHDItem(Cart, audiostore::kDeleteForRecording, &emptied) || !emptied) {
        before().cart.release();
        return false;
    }
    const std::shared_ptr<audiostore::HDItem> item = store->GetHDItem(Cart, kRecordingLoad);
    if (!item)
        return false;

    const int32_t fileType = Format->Type() > 0 ? Format->Type() : int32_t(audiofile::aftWAV);
    item->setFileType(fileType);
    item->setFileName(store->GetCartFileName(Cart, fileType));
    item->setLength(0);
    item->setAudioStart(0, 1);
    item->setAudioEnd(0, 1);
    item->setBackColour(kRecordingBackColour);
    item->setForeColour(kRecordingForeColour);
    item->setTitle(Title.isEmpty() ? kRecordingTitle : Title);
    const QString userName = recordingUserName();
    if (!userName.isEmpty())
        item->setArtist(QStringLiteral("By ") + userName, 1);
    item->setContentType(kRecordingContentType);
    int32_t category = kDefaultAudioCategory;
    if (const std::shared_ptr<directory::DirectoryUser> user = desk::loggedOnUser())
        category = user->Preferences().GetValue(kAudioDefaultCategory, kDefaultAudioCategory).toInt();
    item->setCategory(category);
    item->setDescription(QStringLiteral("On ") + workstationName(), 1);
    saveCart(*store, Cart, *item, audiostore::kSaveEverything, false, true);

    if (!recorder->Record(*item, *Format, LevelTrigger, MaxLength, userName)) {
        store->DeleteHDItem(Cart, audiostore::kDeleteForRecording);
        before().cart.release();
        return false;
    }
    recorder->setMode(RecorderMode);
    if (const std::shared_ptr<audiostore::HDItem> recording = recorder->CurrentItem())
        saveCart(*store, Cart, *recording, audiostore::kSaveEverything, true, false);
    return true;
}

bool ProcessRecorderEvent(int32_t EventReference, const QString &HDReference, float sValue1, float sValue2,
                          const QString &strValue1, const QString &strValue2, audiostore::PeakFile *PeakFile)
{
    if (seams().recorderEvent)
        return seams().recorderEvent(EventReference, HDReference, sValue1, sValue2, strValue1, strValue2, PeakFile);
    audiostore::Recorder *recorder = theRecorder();
    if (EventReference == audiostore::kRecorderEventStopRequested) {
        before().fault = !strValue1.trimmed().isEmpty();
        const bool stopped = recorder && recorder->Stop(audiostore::kRecorderStopKeep);
        // A stop the recorder asked for with a reason (an input device that
        // does not keep time) is told once it has stopped.
        if (!strValue1.trimmed().isEmpty())
            services::msgBox(strValue1.trimmed(), services::vbExclamation);
        return stopped;
    }
    if (EventReference != audiostore::kRecorderEventFinished)
        return true;

    const std::shared_ptr<audiostore::HDItem> recorded = recorder ? recorder->CurrentItem() : nullptr;
    const QString cart = recorded ? recorded->Reference() : QString();
    if (cart.isEmpty())
        return true;
    const std::shared_ptr<audiostore::DuzoRazAudio> store = desk::programObjects().DuzoRazAudio;
    const QString notes =
        cart + QStringLiteral(" - Length: ") + ql::formatSeconds(double(recorder->RecordedLength()), ql::tsHundredths);

    // What the cart held before is needed no longer, unless the input gave
    // nothing: the cart then gets it back.
    const bool putBack = sValue1 == 0 && before().fault && before().cart.cart() == cart;
    before().fault = false;
    if (sValue1 == 0) {
        if (store) {
            // The mark goes first: no marker may outlive the emptied cart.
            store->MarkCartFileBeingEdited(cart, false);
            if (!putBack || !before().cart.restore(*store)) {
                if (putBack)
                    qlGeneral::WriteTrace(QStringLiteral("Cart %1 could not be given back what it held before the "
                                                         "recording: %2")
                                              .arg(cart, store->LastError()),
                                          qlGeneral::kTraceStepLevel);
                store->DeleteHDItem(cart, audiostore::kDeleteForRecording);
            }
        }
        before().cart.release();
        writeHistory(kHistoryRecordedCart, QStringLiteral("Recorded Cart (Abandoned)"), notes, false);
        return true;
    }
    before().cart.release();

    const std::shared_ptr<audiostore::HDItem> stored = store ? store->GetHDItem(cart, kRecordingLoad) : nullptr;
    if (!stored)
        return false;
    if (stored->Title().trimmed() == kRecordingTitle && recorded->Title().trimmed() == kRecordingTitle)
        recorded->setTitle(QStringLiteral("New Audio Recorded ") +
                           ql::dateUtility().FormatDateTime(ql::dateTimeToLocalOle(recorder->StartTime())));
    // The recording's length is its extro too, as an imported cart's is: the
    // news database times the cart's audio items by it.
    if (recorded->Extro(1) <= 0 && recorded->Length() > 0)
        recorded->setExtro(recorded->Length(), 1);
    if (recorded->BackColour() == kRecordingBackColour) {
        recorded->setBackColour(kSystemButtonFace);
        recorded->setForeColour(kSystemButtonText);
    }
    const int32_t result = saveCart(*store, cart, *recorded, kFinishedFields, true, false);
    // The details go into the file once, now that it holds the finished item.
    store->MarkCartFileBeingEdited(cart, false);
    const bool saved = result == audiostore::srOK;
    if (saved) {
        if (PeakFile)
            PeakFile->BuildPeakFile(stored->FileName(), QString(), 0);
        SetLastRecordedCart(HDReference);
    }
    // A failed save is recorded as the failure it is.
    writeHistory(kHistoryRecordedCart, QStringLiteral("Recorded Cart (End)"), notes, saved);
    writeHistory(kHistoryNewCart, QStringLiteral("New Cart Recorded"), notes, saved);
    return true;
}

void SetLastRecordedCart(const QString &Cart)
{
    if (const std::shared_ptr<directory::DirectoryUser> user = desk::loggedOnUser())
        user->AudioWallPreferences().SetValue(kLastRecordedCart, ql::vbRoundToInt(ql::vbVal(Cart)));
}

void setQuickRecordHandler(QuickRecordHandler handler)
{
    seams().quickRecord = std::move(handler);
}

void setRecorderEventHandler(RecorderEventHandler handler)
{
    seams().recorderEvent = std::move(handler);
}

void setRecordingFormatSource(RecordingFormatSource source)
{
    seams().formatSource = std::move(source);
}

void setCartSave(CartSave save)
{
    seams().save = std::move(save);
}

} // namespace AudioPlayer_FN
