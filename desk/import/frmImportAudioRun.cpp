// The import wizard's file import run: every summary row's file goes into
// its cart, transport files whole through the store, audio files converted,
// normalised, trimmed or cropped first when asked; the results box, the
// status line, the two progress bars, Cancel between files and the closing
// question when some files were not imported.
#include "frmImportAudioRunRow.h"

#include "copy/cCopyAudioFileNCT.h"
#include "files/TempFiles.h"
#include "vb/VbMath.h"

#include "audio/MultimediaAPI.h"
#include "audio/MultimediaNCTAdditions.h"
#include "audiofile/AudioFormat.h"
#include "audiofile/AudioSoundness.h"
#include "audiostore/AudioSettings.h"
#include "audiostore/DarirarerSettings.h"
#include "audiostore/DuzoRazAudio.h"
#include "audiostore/HDItem.h"
#include "audiostore/StoreFlags.h"
#include "services/Interaction.h"
#include "wizard/uWizard.h"
#include "zip/ZipReader.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTextEdit>
#include <QTreeWidget>
#include <cmath>
#include <exception>

namespace desk {

namespace {

using importwizard::KeyedList;

// The results box keeps at most this many characters, dropping whole lines
// from its start.
constexpr int kResultsLimit = 40000;

// A share of the overall bar, rounded as the bars are (halves to even).
int32_t percentOf(double value)
{
    // Rounding comes before clamping, so the result is a whole number from 0 to 100. The callers
    // scale by the bar's maximum, and a bar running beyond 100 would still stop at 100 here.
    return int32_t(std::clamp(ql::vbRound(value), 0.0, 100.0));
}

// Text without a number gives 0, which convertRow() takes as no mark being set.
double rowTime(const QString &text)
{
    return ql::vbVal(text);
}

// Whether the file is the audio file of a cart of the store: the row's own
// cart, or the cart its name is.
bool isCartAudioFile(audiostore::DuzoRazAudio &store, const QString &cart, const QString &path)
{
    const QString file = QFileInfo(path).canonicalFilePath();
    // The canonical path is empty when the file does not exist, and two missing files must not
    // count as equal.
    if (file.isEmpty())
        return false;
    for (const QString &candidate : {cart, QFileInfo(path).completeBaseName()}) {
        // Most file names are not cart numbers. The second candidate matters for a file named
        // after its cart, which may be a different cart from the one in the row.
        if (!store.IsValidCartNumber(candidate))
            continue;
        const QString audio = store.AudioFileOf(candidate);
        if (!audio.isEmpty() && QFileInfo(audio).canonicalFilePath() == file)
            return true;
    }
    return false;
}

} // namespace

// With EndLine false the line stays open, so a later call can finish it: "Importing 'x'..." is
// followed on the same line by "OK" or the reason it failed.
void frmImportAudio::AppendResult(const QString &Text, bool EndLine)
{
    QString text = txtResults->toPlainText() + Text;
    if (EndLine)
        text += QLatin1Char('\n');
    if (text.size() > kResultsLimit) {
        // Whole lines go from the start, so the box keeps the end of the
        // log readable.
        int cut = text.size() - kResultsLimit;
        // The search starts one character early, so a cut that already falls on a line start stays
        // put. With 40100 characters the cut is 100: a line break at 99 keeps it there, while one
        // at 130 moves it to 131. Without a break the text is cut inside the line.
        const int lineEnd = text.indexOf(QLatin1Char('\n'), cut - 1);
        cut = lineEnd < 0 ? cut : lineEnd + 1;
        text = text.mid(cut);
    }
    txtResults->setPlainText(text);
    // Setting the text puts the cursor and the view back to the top, so both are moved to the end
    // again.
    txtResults->moveCursor(QTextCursor::End);
    txtResults->verticalScrollBar()->setValue(txtResults->verticalScrollBar()->maximum());
    // The import runs on the window's own thread, so the box is painted at once instead of waiting
    // for the event loop.
    if (txtResults->isVisible())
        txtResults->repaint();
}

// Returns true only when the loop finished with no failed row. An empty summary, an invalid first
// cart, a stop request or one failed file gives false.
bool frmImportAudio::ImportFiles()
{
    lblCurrentStatus->clear();
    // A request left from earlier work must not end this run before its first file.
    bStopRequested = false;
    if (summary.RowCount() == 0) {
        services::msgBox(QStringLiteral("There are no Files to import!"), services::vbOKOnly | services::vbInformation);
        return false;
    }
    // Both checks stand before bImporting is set, so returning here leaves nothing to undo.
    if (optAssignHDRefs->isChecked() && !m_store->IsValidCartNumber(txtInitialHDRef->text())) {
        services::msgBox(QStringLiteral("You must set the initial Cart number to start importing to."),
                         services::vbOKOnly | services::vbExclamation);
        return false;
    }

    // summaryProgress() works out the overall bar from these two counters, so they have to be set
    // before a converter sends its first event.
    lItemCount = summary.RowCount();
    lCurrentItem = 0;
    txtResults->clear();
    bImporting = true;
    // Held by pointer so that the busy cursor can be ended before the closing question, not only
    // when the method returns.
    auto busy = std::make_unique<services::BusyPointer>();
    // Whatever way the run ends, the window is left able to go on.
    const auto reset = qScopeGuard([this, &busy] {
        bImporting = false;
        bStopRequested = false;
        busy.reset();
        ctlWizard->setCancelEnabled(true);
    });
    // Lets the page paint before the work begins. bImporting is already set, so a press of Cancel
    // handled here asks the run to stop instead of closing the wizard.
    QCoreApplication::processEvents();

    const QString targetExtension = MultimediaAPI::GetAudioFileTypeExtension(mclsImportFormat->FileType()).toUpper();
    bool converters = optAudioFormatDefault->isChecked() || optAudioFormatConvert->isChecked() ||
                      chkNormalise->isChecked() || chkFileAutoTop->isChecked() || chkFileAutoCrop->isChecked();
    // Reached with no processing option on. The loop looks for one file that still needs a
    // converter and stops at the first. The first character of a row key is not part of the path,
    // so it is cut off.
    for (int i = 0; i < summary.RowCount() && !converters; ++i) {
        const QString path = KeyedList::RowKey(summary.Row(i)).mid(1).trimmed();
        converters =
            QFileInfo(path).suffix().toUpper() != targetExtension || MultimediaAPI::IsConvertibleAudioFile(path);
    }
    if (converters) {
        if (optAudioFormatDefault->isChecked()) {
            const auto settings = audioSettings();
            // The store format's values are copied into the wizard's own format object, which
            // convertRow() compares against. Without settings or a store format, the import format
            // stays as it was.
            if (const auto storeFormat = settings ? settings->DarirarerFormat() : nullptr)
                *mclsImportFormat = *storeFormat;
        }
        CreateConverters(optImportFiles->isChecked() && chkFileAutoTop->isChecked());
    } else {
        // A null converter is the sign for convertRow() to hand files over unchanged. One left
        // from an earlier run would bring its old options with it.
        clsCompress.reset();
    }

    bool failure = false;
    ctlWizard->setCancelEnabled(true);
    lImportedCount = 0;
    for (int i = 0; i < summary.RowCount(); ++i) {
        // Looked at between files. Within a conversion the copy object's events pass the same flag
        // on. A stopped run counts as a failure, so the closing question follows.
        if (bStopRequested) {
            failure = true;
            break;
        }
        prgCurrent->setValue(0);
        // Counts from 1, and summaryProgress() relies on that when it subtracts its base.
        ++lCurrentItem;
        QTreeWidgetItem *row = summary.Row(i);
        bool failed = false;
        // The exception is caught inside the loop, so the remaining files still get their turn.
        try {
            importRow(row, failed);
        } catch (const std::exception &error) {
            // An unforeseen failure of one file is that file's failure.
            AppendResult(QStringLiteral("Failed! ") + QString::fromLocal8Bit(error.what()), true);
            failed = true;
        }
        if (!failed) {
            ++lImportedCount;
            // The summary and the file list share their keys. The tick is the record of what is
            // left: it goes only on success, and the closing question relies on it.
            if (QTreeWidgetItem *fileRow = files.Row(KeyedList::RowKey(row)))
                KeyedList::setTicked(fileRow, false);
            prgCurrent->setValue(100);
        } else {
            failure = true;
        }
        // Corrects the bar after each file, also when no converter reported progress. With a
        // maximum of 100, finishing item 1 of 4 gives 25.
        prgOverall->setValue(percentOf(double(prgOverall->maximum()) * lCurrentItem / lItemCount));
    }

    setStatus(QStringLiteral("Finished!"));
    AppendResult(QStringLiteral("Finished!"), true);
    // Ended before the question rather than by the guard, so the person answers with a normal
    // pointer and the window no longer counts as importing.
    bImporting = false;
    busy.reset();
    if (failure) {
        QStringList parts;
        if (chkFeldruneImport->isChecked())
            parts << QStringLiteral("(Note: Any Songs or Links that have not fully imported will be displayed after "
                                    "you close the Wizard)");
        parts << QStringLiteral("Some files were not imported, you should review the Results window.")
              << QStringLiteral("The files that could not be imported are still 'ticked' on the 'Import Files' page "
                                "of this wizard.")
              << QStringLiteral("Would you like the files that were succesfully imported to be removed from the "
                                "list, leaving only the problem files?");
        if (services::msgBox(parts.join(QStringLiteral("\n\n")), services::vbYesNo | services::vbQuestion) ==
            services::vbYes) {
            // Goes from the last row to the first, because deleting a row moves the later ones up
            // and would make an upward count skip rows.
            for (int i = files.RowCount() - 1; i >= 0; --i)
                if (!KeyedList::Ticked(files.Row(i)))
                    delete files.Row(i);
            // The current row may have just been deleted, so the details shown for it are
            // refreshed.
            lvwFiles_ItemClick(lvwFiles->currentItem());
        }
        return false;
    }
    prgCurrent->setValue(100);
    prgOverall->setValue(100);
    return true;
}

// Takes one row from its cart check to its finished cart. The cheap checks come first, then the
// conversion, the store's import and the completion, and last the deletion of the original. failed
// is set on the ways out that leave the file unimported.
void frmImportAudio::importRow(QTreeWidgetItem *row, bool &failed)
{
    ImportRow work;
    work.row = row;
    work.path = KeyedList::RowKey(row).mid(1).trimmed();
    // path stays the person's own file for messages and deletion. source is what the store is
    // given, and convertRow() may point it at a temporary file.
    work.source = work.path;
    work.cart = SummaryValue(row, QStringLiteral("DEST"));
    const QString name = QFileInfo(work.path).fileName();
    setStatus(QStringLiteral("Importing ") + name);

    if (work.cart.trimmed().isEmpty()) {
        AppendResult(QStringLiteral("Couldn't import ") + work.path +
                         QStringLiteral(" because no cart number was specified"),
                     true);
        failed = true;
        return;
    }
    const auto item = m_store->GetHDItem(work.cart, audiostore::kLoadForReading);
    if (!item) {
        AppendResult(QStringLiteral("Couldn't import ") + work.path + QStringLiteral(" because the cart number '") +
                         work.cart + QStringLiteral("' is not valid"),
                     true);
        failed = true;
        return;
    }
    const bool overwrite = chkOverwriteHDItems->isChecked();
    // A length of 0 or more counts as a filled cart, so an empty one has to report a negative
    // length.
    if (!overwrite && item->AudioFileLength() >= 0) {
        // A cart the summary was given empty has been filled since by
        // another workstation: the person decides.
        if (claimedHere(work.cart)) {
            // The answer is the cart to go on with, and an empty one means this file is given up.
            work.cart = askForFilledCart(row, work.path, work.cart);
            if (work.cart.isEmpty()) {
                failed = true;
                return;
            }
        } else {
            AppendResult(QStringLiteral("Couldn't import '") + work.path + QStringLiteral("' into cart ") + work.cart +
                             QStringLiteral(" because the cart is in use"),
                         true);
            failed = true;
            return;
        }
    }

    // Transport files end here: they are neither measured nor converted, and their originals are
    // not deleted.
    if (QFileInfo(work.path).suffix().toLower() == QLatin1String("zip")) {
        setStatus(QStringLiteral("Unpacking Transport File '") + name + QStringLiteral("'..."));
        AppendResult(QStringLiteral("Unpacking Transport File '") + work.path + QStringLiteral("'..."), false);
        // The unpacker is made for the first transport file and kept. Connecting it for each file
        // would deliver its progress several times over.
        if (!mclsDUzip) {
            mclsDUzip = std::make_shared<zipfile::ZipReader>();
            connect(mclsDUzip.get(), &zipfile::ZipReader::UnZipMinorStatus, this,
                    &frmImportAudio::mclsDUzip_UnZipMinorStatus, Qt::DirectConnection);
        }
        const bool imported =
            m_store->ImportTransportFile(work.cart, work.path, *mclsDUzip, overwrite ? audiostore::cifReplaceAudio : 0);
        AppendResult(imported ? QStringLiteral("OK") : QStringLiteral("Failed to import!"), true);
        failed = !imported;
        return;
    }

    // A file cut short becomes no cart: it is measured before it is
    // converted, since a conversion would hide what is missing.
    if (!MultimediaAPI::IsConvertibleAudioFile(work.path)) {
        const QString damage = audiofile::DamageText(name, audiofile::MeasureAudioFile(work.path));
        // An empty text means no damage was found.
        if (!damage.isEmpty()) {
            AppendResult(QStringLiteral("Couldn't import '") + work.path + QStringLiteral("': ") + damage, true);
            failed = true;
            return;
        }
    }
    // convertRow() has already written the reason to the results box, so nothing is added here.
    if (!convertRow(work)) {
        failed = true;
        return;
    }
    // A conversion's file is removed unless the store took it.
    const auto leftover = qScopeGuard([&work] {
        if (work.temporary && QFileInfo::exists(work.source))
            QFile::remove(work.source);
    });

    setStatus(QStringLiteral("Importing '") + name + QStringLiteral("'"));
    AppendResult(QStringLiteral("Importing '") + work.path + QStringLiteral("'..."), false);
    int32_t flags = audiostore::cifReadDetails | audiostore::cifTitleFromName | audiostore::cifReplaceAudio;
    // Only a temporary file may be moved. The person's original has to stay where it is, because
    // its deletion is a separate choice made further down.
    if (work.temporary)
        flags |= audiostore::cifMoveFile;
    if (chkAutoExtro->isChecked())
        flags |= audiostore::cifAutoExtro;
    // The audio replaces only what the summary showed in the cart.
    QString seen = SummaryValue(row, QStringLiteral("SEEN"));
    // The original path goes along with the source, which by now may be a temporary file with a
    // name of its own.
    bool imported = m_store->ImportAudioFile(work.cart, work.source, flags, work.path, QString(), &seen);
    // Filled or changed by another workstation between the summary and the
    // import: the person decides, once more.
    if (!imported && m_store->LastErrorNumber() == audiostore::srCartInUse &&
        (claimedHere(work.cart) || m_store->CartState(work.cart) != seen)) {
        AppendResult(QStringLiteral("Failed! - ") + m_store->LastError(), true);
        work.cart = askForFilledCart(row, work.path, work.cart);
        if (work.cart.isEmpty()) {
            failed = true;
            return;
        }
        AppendResult(QStringLiteral("Importing '") + work.path + QStringLiteral("'..."), false);
        // Read again after the question, because the earlier value describes the cart as it stood
        // before. A second refusal is not asked about; it ends as a failure.
        seen = SummaryValue(row, QStringLiteral("SEEN"));
        imported = m_store->ImportAudioFile(work.cart, work.source, flags, work.path, QString(), &seen);
    }
    if (!imported) {
        AppendResult(QStringLiteral("Failed! - ") + m_store->LastError(), true);
        failed = true;
        return;
    }
    // A cart whose details could not be completed counts as failed even though its audio went in.
    // The row keeps its tick and the original is not deleted.
    if (!completeImportedItem(work)) {
        AppendResult(QStringLiteral("Failed!"), true);
        failed = true;
        return;
    }
    AppendResult(QStringLiteral("OK"), true);
    // The original goes only after its cart is complete, and never when it
    // is a cart's own audio.
    if (chkFilesDeleteOriginal->isChecked() && !isCartAudioFile(*m_store, work.cart, work.path)) {
        setStatus(QStringLiteral("Deleting '") + name + QStringLiteral("'"));
        AppendResult(QStringLiteral("Deleting '") + name + QStringLiteral("'..."), false);
        QFile original(work.path);
        // A failed deletion is reported but does not set failed: the audio is in its cart, so the
        // row is unticked as imported.
        if (original.remove())
            AppendResult(QStringLiteral("OK"), true);
        else
            AppendResult(QStringLiteral("Failed! - ") + original.errorString(), true);
    }
}

// Returns true both when the file needs no work and when the conversion succeeded; only the second
// changes source and temporary. False means the reason is already in the results box.
bool frmImportAudio::convertRow(ImportRow &work)
{
    if (!clsCompress)
        return true;
    std::shared_ptr<audiofile::AudioFormat> format = mclsImportFormat;
    if (MultimediaAPI::IsConvertibleAudioFile(work.path)) {
        work.process = true;
    } else {
        int64_t length = 0;
        // If the file's own format can't be read, the import format stays in use and no conversion
        // is asked for on that account.
        if (const auto own = MultimediaNCTAdditions::GetAudioFileFormatNCT(work.path, length, true)) {
            // The file's own format is kept unless a conversion is due, so a file that is only
            // normalised or cropped is written in the format it came in.
            format = own;
            const bool convert = optAudioFormatDefault->isChecked() || optAudioFormatConvert->isChecked();
            // Only type, format tag, sample rate and channels are compared. A stereo file at 48000
            // Hz is converted when the import format says 44100 Hz, even if the rest agrees.
            if (convert &&
                (own->FileType() != mclsImportFormat->FileType() || own->FormatTag() != mclsImportFormat->FormatTag() ||
                 own->SampleRate() != mclsImportFormat->SampleRate() ||
                 own->Channels() != mclsImportFormat->Channels())) {
                work.process = true;
                format = mclsImportFormat;
            }
        }
    }
    // These change the audio itself, so the file is processed even when its format already fits.
    if (chkNormalise->isChecked() || chkFileAutoTop->isChecked())
        work.process = true;
    if (chkFileAutoCrop->isChecked()) {
        const double start = rowTime(SummaryValue(work.row, QStringLiteral("AUDIOSTART")));
        const double end = rowTime(SummaryValue(work.row, QStringLiteral("AUDIOEND")));
        // -1 stands for no cut at that end. A start of 0 is the start of the file and needs no cut
        // either.
        work.start = start > 0 ? float(start) : -1.0F;
        work.end = end > 0 ? float(end) : -1.0F;
        // An end mark at the file's own end cuts nothing. Both are compared to two decimals: an
        // end of 183.204 and a duration of 183.2 both give 183.2, so the end becomes -1 and does
        // not force a conversion by itself.
        if (work.end > 0 &&
            ql::vbRound(end, 2) == ql::vbRound(MultimediaNCTAdditions::GetAudioFileDuration(work.path), 2))
            work.end = -1;
        if (work.start > 0 || work.end > 0)
            work.process = true;
    }
    if (!work.process)
        return true;

    // The conversion goes to a new file of the person's temporary folder,
    // never into the store folder, where only the store's own temporaries
    // (named for their workstation and process) lie: the store takes it in
    // as it takes any file, and it goes afterwards.
    const QFileInfo cartFile(m_store->GetCartFileName(work.cart, format->FileType()));
    const QString target = qlGeneral::GetTempFile(QString(), cartFile.suffix());
    const QString name = QFileInfo(work.path).fileName();
    const QString doing =
        optAudioFormatLeave->isChecked() ? QStringLiteral("Normalising '") : QStringLiteral("Converting '");
    setStatus(doing + name + QStringLiteral("'"));
    AppendResult(doing + work.path + QStringLiteral("'..."), true);
    if (target.isEmpty()) {
        AppendResult(QStringLiteral("Failed! There is no room for a new file in the temporary folder"), true);
        return false;
    }
    // The scan and processing events show this title, so it has to be set before the copy starts.
    clsCompress->setCopyDescription(SummaryValue(work.row, QStringLiteral("TITLE")));
    // The copy gets a format object and times of its own, so a change it makes to them does not
    // reach the format shared by the other rows.
    auto copyFormat = format->Clone();
    float start = work.start;
    float end = work.end;
    // The results box gives the reason, so the copy shows no box itself.
    if (clsCompress->CopyAudioFile(work.path, target, copyFormat, start, end, false, 256, true) != 0) {
        AppendResult(QStringLiteral("Failed! ") + clsCompress->GetLastErrorDescription(), true);
        // work.temporary is not set yet, so the clean-up in importRow() would not know of this
        // file. A partly written one is removed here.
        QFile::remove(target);
        return false;
    }
    // Switched only after success. From here the store reads the converted file, may move it, and
    // importRow() removes what is left.
    work.source = target;
    work.temporary = true;
    return true;
}

// --- The copy object's and the unpacker's events -----------------------------------------

void frmImportAudio::summaryProgress(int16_t percent, double base, double span)
{
    prgCurrent->setValue(std::clamp<int>(percent, 0, 100));
    if (prgCurrent->isVisible())
        prgCurrent->repaint();
    // Item 1 of 4, half scanned, gives 1 - 0.6 + 0.5 * 0.2 = 0.5, or 12.5 on a bar of 100, shown
    // as 12. At the end of processing it gives 1.0, or 25, the same value ImportFiles() sets after
    // the file.
    const double share = double(lCurrentItem) - base + double(percent) / 100.0 * span;
    prgOverall->setValue(percentOf(double(prgOverall->maximum()) * share / std::max(1, lItemCount)));
    if (prgOverall->isVisible())
        prgOverall->repaint();
    // Lets a press of Cancel through while a file is being worked on; the calling handler reads
    // the flag straight afterwards. Doing this only on even percentages halves the cost.
    if (percent % 2 == 0)
        QCoreApplication::processEvents();
}

// The copy class that converts, normalises and tops the imported audio,
// its events wired to the wizard's progress handlers.
void frmImportAudio::CreateConverters(bool AutoTop)
{
    setStatus(QStringLiteral("Creating Converters"));
    // A new object for each run that needs one. The options below are only ever switched on, so
    // one that was reused would keep those of an earlier run.
    clsCompress = std::make_shared<cCopyAudioFileNCT>();
    cCopyAudioFileNCT *copy = clsCompress.get();
    // Direct connections, because the start and progress handlers answer through the Cancel
    // reference, which the copy reads when the signal returns.
    connect(copy, &cCopyAudioFileNCT::ScanAudioStart, this, &frmImportAudio::clsCompress_ScanAudioStart,
            Qt::DirectConnection);
    connect(copy, &cCopyAudioFileNCT::ScanAudioProgress, this, &frmImportAudio::clsCompress_ScanAudioProgress,
            Qt::DirectConnection);
    connect(copy, &cCopyAudioFileNCT::ScanAudioEnd, this, &frmImportAudio::clsCompress_ScanAudioEnd,
            Qt::DirectConnection);
    connect(copy, &cCopyAudioFileNCT::AddAudioStart, this, &frmImportAudio::clsCompress_AddAudioStart,
            Qt::DirectConnection);
    connect(copy, &cCopyAudioFileNCT::AddAudioProgress, this, &frmImportAudio::clsCompress_AddAudioProgress,
            Qt::DirectConnection);
    connect(copy, &cCopyAudioFileNCT::AddAudioEnd, this, &frmImportAudio::clsCompress_AddAudioEnd,
            Qt::DirectConnection);
    if (chkNormalise->isChecked()) {
        copy->setNormalise(true);
        // With nothing selected there would be no mode to read, so the first entry is taken.
        if (comboNormalisationMode->currentIndex() < 0)
            comboNormalisationMode->setCurrentIndex(0);
        const int mode = comboNormalisationMode->currentData().toInt();
        const auto settings = storeSettings();
        // Modes 0 and 1 are passed on as they are. Another value, such as -1, leaves the choice to
        // the store's setting, or to 0 when the settings are missing.
        copy->setNormalisationMode(mode == 0 || mode == 1 ? mode : (settings ? settings->NormaliseRMS() : 0));
        copy->setNormalisePercentage(float(ql::vbVal(txtNormalise->text())));
    }
    if (AutoTop) {
        copy->setAutoTop(true);
        copy->setAutoTopThreshold(0.5F);
    }
}

void frmImportAudio::clsCompress_ScanAudioStart(bool &Cancel)
{
    const QString text = QStringLiteral("Scanning '") + clsCompress->CopyDescription() + QStringLiteral("'...");
    // The line is left open, and clsCompress_ScanAudioEnd() completes it with "Finished".
    AppendResult(text, false);
    setStatus(text);
    // Picks up a request made before the scan began, so the copy can stop without scanning.
    Cancel = bStopRequested;
}

void frmImportAudio::clsCompress_ScanAudioProgress(int16_t PercentComplete, bool &Cancel)
{
    summaryProgress(PercentComplete, 0.6, 0.2);
    // Read after summaryProgress(), which may have just handled the press of Cancel.
    Cancel = bStopRequested;
}

void frmImportAudio::clsCompress_ScanAudioEnd()
{
    AppendResult(QStringLiteral("Finished"), true);
    setStatus(QStringLiteral("Finished Scanning '") + clsCompress->CopyDescription() + QStringLiteral("'"));
}

void frmImportAudio::clsCompress_AddAudioStart(bool &Cancel)
{
    const QString text = QStringLiteral("Processing '") + clsCompress->CopyDescription() + QStringLiteral("'...");
    // Left open in the same way as the scanning line, for clsCompress_AddAudioEnd() to finish.
    AppendResult(text, false);
    setStatus(text);
    Cancel = bStopRequested;
}

void frmImportAudio::clsCompress_AddAudioProgress(int16_t PercentComplete, bool &Cancel)
{
    // Processing takes the last 0.4 of the file's share, so 50 per cent here stands for 0.8 of the
    // file.
    summaryProgress(PercentComplete, 0.4, 0.4);
    Cancel = bStopRequested;
}

void frmImportAudio::clsCompress_AddAudioEnd()
{
    AppendResult(QStringLiteral("Finished"), true);
    setStatus(QStringLiteral("Finished Processing '") + clsCompress->CopyDescription() + QStringLiteral("'"));
}

// Moves only the bar of the current file; the overall bar advances when ImportFiles() is done with
// the row. The cancel argument is left alone, so a stop request takes effect after the transport
// file.
void frmImportAudio::mclsDUzip_UnZipMinorStatus(const QString &, int32_t Percent, bool &)
{
    prgCurrent->setValue(std::clamp(Percent, 0, 100));
}

} // namespace desk
