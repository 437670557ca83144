// The news cart recorder panel in the audio bar, and the finishing of every
// recording the players' one recorder makes, wherever it was started: the
// cart titled and stored (or removed when nothing was recorded), put first in
// the recent audio, and the on-air bulletin's post-recording tasks run on it.
#include "frmMain.h"

#include "frmMain/AreaEvents.h"
#include "frmMain/MainLayout.h"
#include "frmMain/RecordingTasks.h"

#include "dispatch/Desk4_FN.h"
#include "dispatch/ItemWindows.h"
#include "interfaces/IfrmBulletinDisplay.h"
#include "run/ProgramObjects.h"
#include "setup/cSettings.h"
#include "startup/NewsProgram.h"

#include "carts/AudioManipulation_FN.h"
#include "players/AudioPlayer_FN.h"

#include "errors/NotAvailable.h"
#include "trace/Trace.h"
#include "utility/TimeText.h"
#include "vb/VbMath.h"
#include "widgets/windows/WindowPlacement.h"
#include "widgets/windows/frmSelectCategory.h"

#include "ampbar/AudioAmpBar2.h"
#include "audiostore/DarirarerSettings.h"
#include "audiostore/DuzoRazAudio.h"
#include "audiostore/HDItem.h"
#include "audiostore/PeakFile.h"
#include "audiostore/Players.h"
#include "directory/Directory.h"
#include "directory/DirectoryUser.h"
#include "hoverbutton/uHoverButton.h"
#include "newscore/controls/storylist/uStoryList.h"
#include "newscore/items/cNewsBulletin.h"
#include "newscore/newsdb/cNewsDB.h"
#include "newscore/settings/cNewsDBSettings.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QTimer>

namespace desk {

namespace {

// The content type of news carts.
constexpr int32_t kNewsCartContentType = 18;
// The audio item type of the category chooser.
constexpr int32_t kAudioItemType = 42;

QString personName(const directory::DirectoryUser &user)
{
    return user.FullName().isEmpty() ? user.Name() : user.FullName();
}

audiostore::Recorder *recorder()
{
    const auto players = AudioPlayer_FN::Players();
    return players ? players->Recorder() : nullptr;
}

QFrame *panel(QWidget *parent, const char *name)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(QString::fromLatin1(name));
    frame->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    return frame;
}

QLabel *centredLabel(QWidget *parent, const char *name)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setAlignment(Qt::AlignCenter);
    return label;
}

void place(QWidget *control, const mainlayout::TwipsRect &rect)
{
    ql::placeInTwips(control, rect.left, rect.top, rect.width, rect.height);
}

} // namespace

void frmMain::buildRecorder()
{
    hovRecord = new controls::uHoverButton(picRecorder);
    hovRecord->setObjectName(QStringLiteral("hovRecord"));
    hovRecord->setToolTip(QStringLiteral("Record"));
    hovStopRecord = new controls::uHoverButton(picRecorder);
    hovStopRecord->setObjectName(QStringLiteral("hovStopRecord"));
    hovStopRecord->setToolTip(QStringLiteral("Stop Recording"));
    hovStopRecord->setIcon(style()->standardIcon(QStyle::SP_MediaStop));
    hovStopRecord->setEnabled(false);
    for (controls::uHoverButton *button : {hovRecord, hovStopRecord})
        button->setFocusPolicy(Qt::NoFocus);

    pnlRecording = panel(picRecorder, "pnlRecording");
    lblRecordingHDRef = centredLabel(pnlRecording, "lblRecordingHDRef");
    QFont bold = lblRecordingHDRef->font();
    bold.setBold(true);
    lblRecordingHDRef->setFont(bold);
    txtHDTitle = new QLineEdit(pnlRecording);
    txtHDTitle->setObjectName(QStringLiteral("txtHDTitle"));
    txtHDTitle->setMaxLength(50);
    txtHDTitle->setPlaceholderText(QStringLiteral("The title the next recording is stored under"));
    txtHDTitle->setEnabled(false);
    ql::placeInTwips(txtHDTitle, mainlayout::kRecorderTitleLeft, 60, 2000, 345);
    ql::placeInTwips(lblRecordingHDRef, 60, 60, 1125, 345);
    pnlRecordingTimeRecorded = panel(pnlRecording, "pnlRecordingTimeRecorded");
    lblRecordingTimeRecorded = centredLabel(pnlRecordingTimeRecorded, "lblRecordingTimeRecorded");
    lblRecordingTimeRecorded->setToolTip(QStringLiteral("Time recorded"));
    pnlRecordingTimeRemain = panel(pnlRecording, "pnlRecordingTimeRemain");
    lblRecordingTimeRemain = centredLabel(pnlRecordingTimeRemain, "lblRecordingTimeRemain");
    lblRecordingTimeRemain->setToolTip(QStringLiteral("Time remaining"));
    nctLeftLevel = new controls::AudioAmpBar2(pnlRecording);
    nctLeftLevel->setObjectName(QStringLiteral("nctLeftLevel"));
    nctRightLevel = new controls::AudioAmpBar2(pnlRecording);
    nctRightLevel->setObjectName(QStringLiteral("nctRightLevel"));
    setRecordPicture(QStringLiteral("recordingoff"));
    tmrRecording->setProperty("Tag", QString());
    connectRecorder();
}

void frmMain::connectRecorder()
{
    new EventHook(picRecorder, {QEvent::Resize}, [this](QEvent *) { picRecorder_Resize(); });
    connect(hovRecord, &QAbstractButton::clicked, this, &frmMain::hovRecord_Click);
    connect(hovStopRecord, &QAbstractButton::clicked, this, &frmMain::hovStopRecord_Click);
    connect(mnu(QStringLiteral("mnuQuickRecord")), &QAction::triggered, this, &frmMain::mnuQuickRecord_Click);
    connect(mnu(QStringLiteral("mnuStopRecording")), &QAction::triggered, this, &frmMain::mnuStopRecording_Click);
    connect(tmrRecording, &QTimer::timeout, this, &frmMain::tmrRecording_Timer);
}

void frmMain::ConnectRecorder()
{
    if (const auto players = AudioPlayer_FN::Players())
        connect(players.get(), &audiostore::Players::RecorderEvent, this, &frmMain::mclsPlayersLocal_RecorderEvent,
                Qt::UniqueConnection);
}

void frmMain::setRecordPicture(const QString &key)
{
    m_recordPicture = key;
    hovRecord->setIcon(ToolbarPicture(*style(), key));
}

// --- Commands ---------------------------------------------------------------------

void frmMain::hovRecord_Click()
{
    audiostore::Recorder *rec = recorder();
    if (!rec) {
        // This workstation's players have no recorder.
        ql::ShowNotAvailable(QStringLiteral("Recording"));
        return;
    }
    const int32_t state = rec->State();
    if (state == audiostore::kRecorderArmed) {
        hovStopRecord_Click();
        return;
    }
    if (audiostore::IsRecording(state)) {
        rec->Pause();
        return;
    }
    if (state != audiostore::kRecorderIdle)
        return;

    QString cart = AudioManipulation_FN::GetNextFreePersonalCart();
    if (cart.isEmpty())
        return;
    hovRecord->setEnabled(false);
    bool recording = false;
    QString title = QStringLiteral("Recording by ") + (mclsCurrentUser ? personName(*mclsCurrentUser) : QString());
    int16_t category = 100;
    if (mclsCurrentUser)
        category =
            int16_t(mclsCurrentUser->Preferences().GetValue(QStringLiteral("AudioDefaultCategory"), 100).toInt());
    const auto &db = newsProgram().NewsDB;
    ql::frmSelectCategory chooser(this);
    if (chooser.SelectCategory(db ? db->AudioCategories() : nullptr, kAudioItemType, category,
                               QStringLiteral("Cart Title"), title)) {
        float maxLength = 0;
        bool skipLevelTrigger = false;
        QString recordingTitle = title;
        recording = AudioPlayer_FN::QuickRecord(cart, recordingTitle, maxLength, skipLevelTrigger);
        if (recording) {
            txtHDTitle->setText(title);
            if (audiostore::Recorder *started = recorder())
                if (const auto item = started->CurrentItem()) {
                    item->setContentType(kNewsCartContentType);
                    item->setCategory(int32_t(category));
                }
        }
    }
    // The cart taken for a recording that did not start is free again.
    if (!recording && programObjects().DuzoRazAudio)
        programObjects().DuzoRazAudio->ReleaseCart(cart);
    hovRecord->setEnabled(true);
}

void frmMain::hovStopRecord_Click()
{
    if (audiostore::Recorder *rec = recorder())
        rec->Stop(audiostore::kRecorderStopKeep);
    else
        ql::ShowNotAvailable(QStringLiteral("Recording"));
}

void frmMain::mnuStopRecording_Click()
{
    hovStopRecord_Click();
}

void frmMain::mnuQuickRecord_Click()
{
    // "0" is no cart: the next free personal cart is taken.
    QString cart = QStringLiteral("0");
    QString title;
    float maxLength = 0;
    bool skipLevelTrigger = false;
    AudioPlayer_FN::QuickRecord(cart, title, maxLength, skipLevelTrigger);
}

// --- The recorder's events --------------------------------------------------------------

void frmMain::mclsPlayersLocal_RecorderEvent(int32_t EventReference, const QString &HDReference, float sValue1,
                                             float sValue2, const QString &strValue1, const QString &strValue2)
{
    const auto &settings = newsProgram().ProgramSettings;
    const bool holdStoryList = settings && settings->StoryListDisableUpdateDuringRecord;
    auto *storyList = qobject_cast<newscore::uStoryList *>(StoryList);

    switch (EventReference) {
    case audiostore::kRecorderEventArmed:
        setRecordPicture(QStringLiteral("recording"));
        tmrRecording->setProperty("Tag", QStringLiteral("1"));
        tmrRecording->start();
        break;

    case audiostore::kRecorderEventRecording: {
        mnu(QStringLiteral("mnuQuickRecord"))->setEnabled(false);
        mnu(QStringLiteral("mnuStopRecording"))->setEnabled(true);
        if (holdStoryList && storyList)
            storyList->setAutoUpdate(false);
        // A recording that was armed first stops flashing once it runs.
        tmrRecording->stop();
        setRecordPicture(QStringLiteral("recordingpause"));
        txtHDTitle->setEnabled(true);
        const auto directory = programObjects().Directory;
        const auto user = directory ? directory->CurrentUser() : nullptr;
        txtHDTitle->setText(QStringLiteral("News Cart recorded by ") + (user ? personName(*user) : QString()));
        lblRecordingHDRef->setText(HDReference);
        hovStopRecord->setEnabled(true);
        Desk4_FN::AddToMRUAudio(HDReference);
        break;
    }

    case audiostore::kRecorderEventFinished: {
        qlGeneral::TraceScope trace("frmMain", "RecorderEvent Finished");
        audiostore::Recorder *rec = recorder();
        mnu(QStringLiteral("mnuQuickRecord"))->setEnabled(true);
        mnu(QStringLiteral("mnuStopRecording"))->setEnabled(false);
        if (holdStoryList && storyList)
            storyList->setAutoUpdate(true);
        txtHDTitle->setEnabled(false);
        tmrRecording->stop();
        if (mclsCurrentUser && txtHDTitle->text().trimmed().isEmpty())
            txtHDTitle->setText(QStringLiteral("News Cart recorded by ") + personName(*mclsCurrentUser));
        if (const auto item = rec ? rec->CurrentItem() : nullptr) {
            item->setTitle(txtHDTitle->text().trimmed());
            item->setArtist(QString(), 1);
            item->setDescription(QString(), 1);
        }
        // The cart's peak file is built when the store's settings and the
        // news database's want one and the recording was not of mode 1.
        const auto audio = programObjects().DuzoRazAudio;
        const auto wallSettings = audio ? audio->DarirarerSettings() : nullptr;
        const auto &db = newsProgram().NewsDB;
        std::unique_ptr<audiostore::PeakFile> peakFile;
        if (wallSettings && rec && wallSettings->UsePeakFiles() && db && db->Settings() &&
            db->Settings()->AlwaysCreatePeakFiles() && rec->Mode() != 1) {
            peakFile = std::make_unique<audiostore::PeakFile>();
            connect(peakFile.get(), &audiostore::PeakFile::ScanAudioStart, this, &frmMain::mclsPeakFile_ScanAudioStart);
            connect(peakFile.get(), &audiostore::PeakFile::ScanAudioProgress, this,
                    &frmMain::mclsPeakFile_ScanAudioProgress);
            connect(peakFile.get(), &audiostore::PeakFile::ScanAudioEnd, this, &frmMain::mclsPeakFile_ScanAudioEnd);
        }
        mclsPeakFile = peakFile.get();
        const bool processed = AudioPlayer_FN::ProcessRecorderEvent(EventReference, HDReference, sValue1, sValue2,
                                                                    strValue1, strValue2, mclsPeakFile);
        mclsPeakFile = nullptr;
        // A scan that failed half way leaves no progress window behind.
        mclsPeakFile_ScanAudioEnd();
        const bool kept = sValue1 != 0 && processed && rec && rec->Result() >= 0;
        if (kept) {
            Desk4_FN::AddToMRUAudio(HDReference);
        } else if (db) {
            // Nothing kept: no audio item may stay bound to the cart.
            const int32_t reference = db->GetAudioReferenceByHDRef(HDReference);
            if (reference != 0)
                db->DeleteAudio(reference, false, false, true);
        }
        // A recording the on-air display started runs the tasks it registered,
        // once, even when the display has closed since.
        if (const auto tasks = TakeRecordingTasks(HDReference)) {
            ProcessNewAudioTasks(HDReference, *tasks);
        } else {
            for (Form *form : ItemWindows::OfKind<IfrmBulletinDisplay>()) {
                const auto bulletin = dynamic_cast<IfrmBulletinDisplay *>(form)->NewsBulletin();
                if (bulletin && !HDReference.isEmpty() && bulletin->RecordHDReference() == HDReference)
                    ProcessNewAudioTasks(HDReference, bulletin->PostRecordingTasks());
            }
        }
        if (storyList && storyList->SelectedCategoryType() == newscore::nitAudio)
            storyList->UpdateDisplay();
        lblRecordingHDRef->clear();
        txtHDTitle->clear();
        // The times of a finished recording would read as a running one.
        lblRecordingTimeRecorded->clear();
        lblRecordingTimeRemain->clear();
        nctLeftLevel->setValue(0);
        nctRightLevel->setValue(0);
        setRecordPicture(QStringLiteral("recordingoff"));
        hovStopRecord->setEnabled(false);
        break;
    }

    case audiostore::kRecorderEventStopRequested:
        AudioPlayer_FN::ProcessRecorderEvent(EventReference, HDReference, sValue1, sValue2, strValue1, strValue2,
                                             mclsPeakFile);
        break;

    case audiostore::kRecorderEventInputLevel:
        // Our recorder reports the right channel's level as the second value.
        nctLeftLevel->setValue(ql::vbRoundToInt(sValue1));
        nctRightLevel->setValue(ql::vbRoundToInt(sValue2));
        break;

    case audiostore::kRecorderEventProgress: {
        const QString recorded = ql::formatSeconds(sValue1, ql::tsRecorded);
        const QString remaining = ql::formatSeconds(sValue2, ql::tsRemaining);
        if (lblRecordingTimeRecorded->text() != recorded)
            lblRecordingTimeRecorded->setText(recorded);
        if (lblRecordingTimeRemain->text() != remaining)
            lblRecordingTimeRemain->setText(remaining);
        break;
    }

    default:
        break;
    }
}

void frmMain::tmrRecording_Timer()
{
    if (ql::vbVal(tmrRecording->property("Tag").toString()) != 1) {
        tmrRecording->setProperty("Tag", QStringLiteral("1"));
        setRecordPicture(QStringLiteral("recording"));
    } else {
        tmrRecording->setProperty("Tag", QStringLiteral("0"));
        setRecordPicture(QStringLiteral("recordingoff"));
    }
}

void frmMain::picRecorder_Resize()
{
    if (isMinimized())
        return;
    const mainlayout::RecorderLayout layout = mainlayout::LayOutRecorder(toTwips(picRecorder, picRecorder->width()),
                                                                         toTwips(picRecorder, picRecorder->height()));
    place(hovRecord, layout.record);
    place(hovStopRecord, layout.stop);
    place(pnlRecording, layout.recording);
    place(pnlRecordingTimeRemain, layout.timeRemainPanel);
    place(lblRecordingTimeRemain, layout.timeRemain);
    place(pnlRecordingTimeRecorded, layout.timeRecordedPanel);
    place(lblRecordingTimeRecorded, layout.timeRecorded);
    place(nctLeftLevel, layout.leftLevel);
    place(nctRightLevel, layout.rightLevel);
    txtHDTitle->resize(ql::twips(this, layout.titleWidth), txtHDTitle->height());
}

} // namespace desk
