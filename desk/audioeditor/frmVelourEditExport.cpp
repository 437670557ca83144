// Taking audio out of the open cart: the saved cart as a transport file,
// the whole audio as a WAV file, and the selected section as a WAV file,
// into another cart or as a clip onto the docked pad.
//
// Nothing that is already there is given up before its replacement is
// whole: a transport file is written beside its target and renamed over it;
// a section for another cart is written to a temporary file in the store's
// folder and only imported once every question has been answered, so a
// cancel or a failure leaves that cart as it was.
#include "frmVelourEdit.h"

#include "VelourEditFiles.h"

#include "carts/AudioManipulation_FN.h"
#include "dispatch/CartBrowsing.h"
#include "dispatch/DispatcherState.h"
#include "forms/Forms.h"
#include "frmMain/frmMain.h"
#include "interfaces/WindowKinds.h"
#include "players/AudioPlayer_FN.h"
#include "run/ProgramObjects.h"
#include "startup/NewsProgram.h"

#include "audio/MultimediaNCTAdditions.h"
#include "copy/cCopyAudioFileNCT.h"
#include "errors/ErrorReporting.h"
#include "files/TempFiles.h"
#include "utility/FileSystemUtility.h"
#include "utility/TimeText.h"
#include "utility/UtilityObjects.h"
#include "widgets/windows/GoodInputBox.h"
#include "widgets/windows/frmSelectCategory.h"

#include "audioedit/OutputFormat.h"
#include "audioeditor/AudioEditor2.h"
#include "audiofile/AudioFormat.h"
#include "audiostore/DarirarerSettings.h"
#include "audiostore/DuzoRazAudio.h"
#include "audiostore/HDItem.h"
#include "audiostore/RunAudioSettings.h"
#include "audiostore/StoreFlags.h"
#include "newscore/newsdb/cNewsDB.h"
#include "pad/uPad.h"
#include "services/Interaction.h"
#include "zip/ZipWriter.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QThread>

namespace desk {

namespace {

const QString kWavFilter = QStringLiteral("WAV File (*.WAV *.wav)");
const QString kTransportFilter = QStringLiteral("Transport ZIP Files (*.ZIP *.zip)");
constexpr int32_t kAudioCategoryType = 42;
// A copied section keeps its file as it is (no further attributes).
constexpr int32_t kNormalFileAttribute = 128;
// Selections this close to either end count as reaching it.
constexpr float kEndTolerance = 0.01f;

// The surface opens its audio in the background; an export needs all of it.
bool surfaceReady(frmVelourEdit &editor)
{
    // Checks every 5 milliseconds, for up to 24000 rounds, which is two minutes or more, since the
    // time spent on events is not counted. False means that the surface is still busy; callers
    // then give up the export.
    const controls::AudioEditor2 &surface = *editor.ctlEditor;
    for (int waited = 0; surface.State() == controls::AudioEditor2::esBusy && waited < 120000; waited += 5) {
        editor.letEventsRun(5);
        QThread::msleep(5);
    }
    editor.letEventsRun();
    return surface.State() != controls::AudioEditor2::esBusy;
}

void stopSurface(controls::AudioEditor2 &surface)
{
    if (surface.State() != controls::AudioEditor2::esStopped)
        surface.Stop();
}

// Seconds as the VB run time's format "#.##" writes them: no leading zero,
// no trailing zeros, the point always there (12 gives "12.", 0.25 ".25").
QString clipSeconds(double seconds)
{
    QString text = QString::number(seconds, 'f', 2);
    // Stops at the point, because the text has exactly two decimals: 10 is first "10.00" and ends
    // as "10.", its own zero untouched.
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.startsWith(QLatin1String("0.")))
        text.remove(0, 1);
    return text;
}

void deleteQuietly(const QString &file)
{
    if (!file.isEmpty())
        QFile::remove(file);
}

} // namespace

// The percentage is held between 0 and 100 for the progress bar. The item's name and the cancel
// flag are ignored, so an export cannot be stopped from here.
void frmVelourEdit::dzip_ZipMinorStatus(const QString &, int32_t Percent, bool &)
{
    prgProgress->setValue(qBound(0, int(Percent), 100));
}

namespace {

// The audio wall's name for the open item, without "<" and ">", with the
// extension (".WAV", ".ZIP").
QString defaultExportName(const audiostore::HDItem &item, const QString &extension)
{
    // Without a store or its settings the proposal is the bare extension, such as ".WAV".
    const auto &store = programObjects().DuzoRazAudio;
    const auto wall = store ? store->DarirarerSettings() : nullptr;
    QString name = wall ? wall->ExportFileName(item) : QString();
    name.remove(QLatin1Char('<')).remove(QLatin1Char('>'));
    return name + extension;
}

void reportSurfaceSave(const controls::AudioEditor2 &surface, const QString &action, int32_t rc)
{
    qlGeneral::ReportProblem(action, velourfiles::SurfaceFailure(surface, rc), false);
}

} // namespace

// The store writes the transport file from the cart it holds under EditHDRef, not from what the
// window shows. That is why the save comes first, and why a refused or failed save ends the
// export.
void frmVelourEdit::ExportTransport()
{
    const auto store = programObjects().DuzoRazAudio;
    if (!store || !mclsAudioInformation)
        return;
    if (bAudioEdited &&
        services::msgBox(QStringLiteral("Before a cart can be Exported as a Transport File, the cart must be saved\n\n"
                                        "Do you want to save the audio and the cart's details now?"),
                         services::vbQuestion | services::vbYesNo) == services::vbNo)
        return;
    if (!SaveItem())
        return;
    QString target = services::interaction().chooseSaveFile(
        QStringLiteral("Export a Tranport File"), defaultExportName(*mclsAudioInformation, QStringLiteral(".ZIP")),
        kTransportFilter);
    if (target.trimmed().isEmpty())
        return;
    if (QFileInfo(target).suffix().isEmpty())
        target += QStringLiteral(".ZIP");

    services::BusyPointer busy;
    ShowProgress(QStringLiteral("Exporting..."));
    letEventsRun();
    // Written whole under another name first: a failed export leaves the
    // file that was there.
    const QString temporary = velourfiles::TemporaryBeside(target, QStringLiteral("zip"));
    bool exported = false;
    if (!temporary.isEmpty()) {
        zipfile::ZipWriter dzip;
        connect(
            &dzip, &zipfile::ZipWriter::ZipMinorStatus, this,
            [this](const QString &item, int32_t percent, bool &cancel) { dzip_ZipMinorStatus(item, percent, cancel); });
        exported = store->ExportTransportFile(EditHDRef, temporary, dzip);
        // Both steps have to succeed: the store writes the temporary file, then that file replaces
        // the target. exported ends up with the result of the second step, so a failure of either
        // has the temporary file deleted below.
        if (!exported)
            qlGeneral::ReportProblem(QStringLiteral("exporting cart ") + EditHDRef + QStringLiteral(" to '") + target +
                                         QLatin1Char('\''),
                                     store->LastError(), false);
        else
            exported = velourfiles::ReplaceInOneStep(temporary, target, QStringLiteral("replacing the old file"));
        if (!exported)
            deleteQuietly(temporary);
    }
    HideProgress();
}

// Writes the whole audio through the surface, which needs the full editor: other modes are
// switched first and the opening is waited for. The surface is stopped only after a name was
// chosen, so a cancel at the file box does not stop it.
void frmVelourEdit::ExportAudio()
{
    if (!mclsAudioInformation)
        return;
    auto &item = *mclsAudioInformation;
    if (!(item.Length() > 0)) {
        services::msgBox(QStringLiteral("There is no Audio to export!"), services::vbExclamation);
        return;
    }
    if (mlngEditorMode != emFullEditor && !SetupEditor(0))
        return;
    if (!surfaceReady(*this))
        return;
    const QString target = services::interaction().chooseSaveFile(
        QStringLiteral("Export to an Audio File"), defaultExportName(item, QStringLiteral(".WAV")), kWavFilter);
    if (target.trimmed().isEmpty())
        return;
    services::BusyPointer busy;
    stopSurface(*ctlEditor);
    audioedit::OutputFormat out;
    out.SetPCMFormat(0, 0, 16);
    ctlEditor->SaveFormat(out);
    // The second argument chooses between the whole audio (false, here) and the selection (true,
    // in the section exports).
    const int32_t rc = ctlEditor->SaveFile(target, false, audioedit::skWav);
    const QString action = QStringLiteral("exporting the audio to '") + target + QLatin1Char('\'');
    if (rc != 0) {
        reportSurfaceSave(*ctlEditor, action, rc);
        return;
    }
    // The details go with the exported file; the cart's own file is the store's.
    QString error;
    if (mbAllowEditInformation && !item.WriteDetailsToFile(target, audiostore::kDetailsDefault, &error))
        qlGeneral::ReportProblem(action, error, false);
}

// An empty FileName makes the method ask for one and hand the choice back; a name given by the
// caller, as from ExportSectionToPad, is used without asking. Result starts as false and becomes
// true only when the copy or the surface reports 0, so an early return counts as not exported.
void frmVelourEdit::ExportSectionToFile(QString &FileName, bool &Result)
{
    Result = false;
    if (!mclsAudioInformation)
        return;
    // The preview player is switched to the full editor. The waveform view is left as it is, since
    // its section can be copied from the file without the surface.
    if (mlngEditorMode == emPreviewPlayer && (!SetupEditor(0) || !surfaceReady(*this)))
        return;
    if (mbStandaloneMode) {
        QString none;
        SaveAsFile(none, true);
        return;
    }
    if (!AudioSelected()) {
        services::msgBox(QStringLiteral("You must select a section of audio to export"), services::vbExclamation);
        return;
    }
    ShowProgress(QStringLiteral("Exporting.."));
    if (FileName.isEmpty()) {
        const QString chosen = services::interaction().chooseSaveFile(
            QStringLiteral("Export section to an Audio File"),
            defaultExportName(*mclsAudioInformation, QStringLiteral(".WAV")), kWavFilter);
        if (chosen.trimmed().isEmpty()) {
            HideProgress();
            return;
        }
        FileName = chosen;
    }
    services::BusyPointer busy;
    auto &item = *mclsAudioInformation;
    if (mlngEditorMode == emWaveformView) {
        // In the waveform view the section is copied straight from the cart's file. If that file
        // is empty, nothing is copied and Result stays false.
        if (ql::fileSystemUtility().FileLength(item.FileName()) > 0) {
            auto copy = std::make_shared<cCopyAudioFileNCT>();
            setCopyAudio(copy);
            copy->setCopyDescription(QStringLiteral("Exporting Section..."));
            auto format = std::make_shared<audiofile::AudioFormat>();
            // Begins with the cart's own format key and then sets type, tag and bits over it, so
            // that an MP3 cart's section is asked for as a 16-bit WAV too. Format tag 1 stands for
            // PCM in WAV files.
            if (item.AudioFormat())
                format->setFormatKey(item.AudioFormat()->FormatKey());
            format->setFileType(audiofile::aftWAV);
            format->setFormatTag(1);
            format->setBitsPerSample(16);
            float start = GetSelectionStart();
            float end = GetSelectionEnd();
            Result = copy->CopyAudioFile(item.FileName(), FileName, format, start, end, false, kNormalFileAttribute,
                                         false) == 0;
        }
    } else if (mlngEditorMode == emFullEditor) {
        stopSurface(*ctlEditor);
        audioedit::OutputFormat out;
        out.SetPCMFormat(0, 0, 16);
        ctlEditor->SaveFormat(out);
        const int32_t rc = ctlEditor->SaveFile(FileName, true, audioedit::skWav);
        WaveHighlightChanged();
        Result = rc == 0;
        if (!Result)
            reportSurfaceSave(*ctlEditor, QStringLiteral("exporting the section to '") + FileName + QLatin1Char('\''),
                              rc);
    }
    HideProgress();
}

// The order keeps the other cart whole for as long as possible: choose it, ask about overwriting,
// write the section to a temporary file, ask for title and category, and only then import. Result
// becomes true in the last line, after the import has succeeded.
void frmVelourEdit::ExportSectionToCart(bool &Result)
{
    Result = false;
    const auto store = programObjects().DuzoRazAudio;
    if (!store || !mclsAudioInformation)
        return;
    // The surface writes the section: the waveform view's selection goes
    // with the audio into it.
    const bool selected = AudioSelected();
    // Read before SetupEditor, as the change of mode could otherwise lose the waveform view's
    // selection; SetSelection puts it into the surface once that is ready.
    const float from = GetSelectionStart();
    const float to = GetSelectionEnd();
    if (mlngEditorMode != emFullEditor) {
        if (!SetupEditor(0) || !surfaceReady(*this))
            return;
        if (selected)
            SetSelection(from, to);
    }
    if (!surfaceReady(*this))
        return;
    if (!AudioSelected()) {
        services::msgBox(QStringLiteral("You must select a section of audio to export"), services::vbExclamation);
        return;
    }
    ShowProgress(QStringLiteral("Exporting.."));
    QString temporary;
    // Every way out but the last hides the panel and leaves nothing behind.
    const auto leave = [&] {
        // temporary is captured by reference, so this deletes whatever it names at that moment:
        // nothing while it is still empty, the written section later on.
        deleteQuietly(temporary);
        HideProgress();
    };

    QString start = AudioManipulation_FN::GetNextFreePersonalCart();
    // The window may be closed while the person chooses.
    const QPointer<frmVelourEdit> alive(this);
    const QString cart = AudioManipulation_FN::BrowseForCart(start, 1);
    // The window is gone here, so leave() cannot be used: its HideProgress would work on a deleted
    // object. Only locals may be touched.
    if (!alive) {
        deleteQuietly(temporary);
        return;
    }
    if (cart.isEmpty() || !AudioManipulation_FN::CanEditCart(cart, true))
        return leave();
    const auto existing = store->GetHDItem(cart, audiostore::kLoadEverything);
    if (!existing)
        return leave();
    // The other cart is only replaced once the section is ready for it.
    bool overwrite = false;
    // Only a length below 0 counts as an empty cart; with 0 the question is asked as well. No is
    // the default button, and any answer but yes leaves the cart alone.
    if (!(existing->Length() < 0)) {
        if (services::msgBox(QStringLiteral("There is already something in cart ") + cart +
                                 QStringLiteral(", do you want to overwrite it?"),
                             services::vbQuestion | services::vbYesNo | services::vbDefaultButton2) != services::vbYes)
            return leave();
        overwrite = true;
    }
    stopSurface(*ctlEditor);

    // An MP3 cart's section is an MP3 in its settings; any other is written
    // as the surface's audio was opened.
    auto &item = *mclsAudioInformation;
    // An item without a format counts as not MP3 and keeps its file's extension in lower case:
    // "X.WAV" gives "wav", and so does a file without an extension.
    const auto format = item.AudioFormat();
    const bool mp3 = format && format->FileType() == audiofile::aftMP3;
    QString extension = mp3 ? QStringLiteral("mp3") : QFileInfo(item.FileName()).suffix().toLower();
    if (extension.isEmpty())
        extension = QStringLiteral("wav");
    temporary = velourfiles::TemporaryIn(store->AudioStoreFolder(), extension);
    if (temporary.isEmpty())
        return leave();
    audioedit::OutputFormat out;
    const int32_t kind = velourfiles::SaveKindFor(format.get(), out);
    ctlEditor->SaveFormat(out);
    if (const int32_t rc = ctlEditor->SaveFile(temporary, true, kind)) {
        reportSurfaceSave(*ctlEditor, QStringLiteral("exporting the section to cart ") + cart, rc);
        return leave();
    }

    QString title = QStringLiteral("Clip of '") + item.Title() + QLatin1Char('\'');
    int16_t category = Desk4_FN::audioDefaultCategory();
    const auto &news = newsProgram().NewsDB;
    ql::frmSelectCategory chooser(this);
    // Asked only after the section has been written: a cancel here deletes the temporary file and
    // leaves the cart unchanged. Without the news database the chooser gets no list. Title and
    // category go in as proposals and are read from the same variables afterwards.
    if (!chooser.SelectCategory(news ? news->AudioCategories() : nullptr, kAudioCategoryType, category,
                                QStringLiteral("Cart Title"), title))
        return leave();

    // The flags ask for the file to be moved, not copied. Replacing is only added when the
    // question above was asked and answered with yes.
    int32_t flags = audiostore::cifReadDetails | audiostore::cifMoveFile;
    if (overwrite)
        flags |= audiostore::cifReplaceAudio;
    if (!store->ImportAudioFile(cart, temporary, flags)) {
        services::msgBox(QStringLiteral("The section could not be put into cart ") + cart + QStringLiteral(": ") +
                             store->LastError(),
                         services::vbExclamation);
        return leave();
    }
    // The import has taken the file over: the name is dropped so that no later clean-up can delete
    // it.
    temporary.clear();
    if (const auto clip = store->GetHDItem(cart, audiostore::kLoadEverything)) {
        clip->setTitle(title);
        clip->setArtist(txtDescription[2]->text(), 1);
        clip->setDescription(QStringLiteral("(From Cart ") + EditHDRef.trimmed() + QLatin1Char(')'), 1);
        clip->setContentTypeNumber(18);
        clip->setCategoryNumber(category);
        // A failure here is only reported. The audio is already in the cart, so the export still
        // counts as done.
        if (store->SaveHDItem(cart, *clip, audiostore::kSaveAudioItem) != audiostore::srOK)
            services::msgBox(QStringLiteral("The details of cart ") + cart + QStringLiteral(" could not be saved: ") +
                                 store->LastError(),
                             services::vbExclamation);
    }
    AudioPlayer_FN::SetLastRecordedCart(cart);
    WaveHighlightChanged();
    HideProgress();
    Result = true;
}

// Writes the section to a temporary WAV file, describes it as a clip and gives it to the docked
// pad. The file is this method's to delete until the pad has accepted the clip; the other ways out
// remove it.
void frmVelourEdit::ExportSectionToPad()
{
    if (!mclsAudioInformation)
        return;
    QString temporary = qlGeneral::GetTempFile(QString(), QStringLiteral("wav"));
    if (temporary.isEmpty())
        return;
    bool exported = false;
    ExportSectionToFile(temporary, exported);
    if (!exported)
        return deleteQuietly(temporary);

    const auto &item = *mclsAudioInformation;
    auto clip = std::make_shared<audiostore::HDItem>();
    clip->setFileName(temporary);
    clip->setFileType(audiofile::aftWAV);
    bool found = false;
    clip->AudioFormat()->ReadFromFile(temporary, found);
    clip->ReadDetailsFromFile(temporary);
    // Measured from the written file, not from the selection, and set after the details were read,
    // so that times which came with them are replaced. The clip covers the whole file: start 0,
    // end and extro at its length.
    const float length = float(MultimediaNCTAdditions::GetAudioFileDuration(temporary));
    clip->setLength(length);
    clip->setAudioFileLength(length);
    clip->setAudioStart(0);
    clip->setAudioEnd(length);
    clip->setExtro(length);
    if (clip->Artist(1).isEmpty())
        clip->setArtist(item.Artist(1), 1);
    if (clip->Description(1).isEmpty())
        clip->setDescription(item.Description(1), 1);
    if (clip->Title().isEmpty())
        clip->setTitle(item.Title());

    const float start = GetSelectionStart();
    const float end = GetSelectionEnd();
    QString prefix;
    // The start is tested first, so a selection of the whole audio is called "From Start". With
    // the audio ending at 30 seconds, a section from 5 to 29.995 is called "To End", as the limit
    // is 29.99; one from 5 to 20 is named by its start time.
    if (start < kEndTolerance)
        prefix = QStringLiteral("Clip (From Start) ");
    else if (end >= item.AudioEnd() - kEndTolerance)
        prefix = QStringLiteral("Clip (To End) ");
    else
        prefix = QStringLiteral("Clip (From ") + ql::formatSeconds(start, ql::tsLongDuration).trimmed() +
                 QStringLiteral("s) ");
    QString name;
    const bool cancelled = ql::GoodInputBox(
        QStringLiteral("What do you want to call this ") + clipSeconds(length) + QStringLiteral(" second long clip?"),
        QStringLiteral("Send Section to Pad"), prefix + clip->Title(), 0, name, this, QString(), false);
    if (cancelled)
        return deleteQuietly(temporary);
    clip->setTitle(name);
    clip->setReference(QStringLiteral("<CLIP>"));
    // Written only now, after the naming, so that the file carries the chosen title too.
    clip->WriteDetailsToFile(temporary);

    if (length > 0) {
        frmMain *main = MainWindow();
        // The pad is brought up first, as its window is searched for afterwards; a missing window
        // or pad falls through to the deletion below.
        if (main && main->DisplayDockedPad(true)) {
            Form *window = Forms::Find(QString::fromLatin1(WindowKinds::frmPad));
            controls::uPad *pad = window ? window->window().findChild<controls::uPad *>() : nullptr;
            // The pad plays the clip from the temporary file, which stays.
            if (pad && pad->AddHDItem(clip))
                return;
        }
    }
    // Reached when the clip has no length, when the pad cannot be shown or found, or when it
    // refuses the clip.
    deleteQuietly(temporary);
}

bool frmVelourEdit::SaveSelection()
{
    bool result = false;
    if (mbStandaloneMode) {
        QString name;
        ExportSectionToFile(name, result);
    } else {
        ExportSectionToCart(result);
    }
    return result;
}

} // namespace desk
