// The import wizard's CD rip run: every summary row's track is read from the
// disc and written, while it is read, into a new file beside its cart in the
// import format; when the audio is to be normalised or trimmed, it is written
// as WAV and then goes through the copy class. The file is imported into the
// cart with its titles and origin. A cart is emptied only just before its new
// audio goes in, so a data track, a refused cart, a failed read or a Cancel
// leave it as it was.
#include "frmImportAudio.h"

#include "CdTrackWriter.h"

#include "copy/cCopyAudioFileNCT.h"
#include "files/TempFiles.h"
#include "files/TemporaryAttribute.h"
#include "vb/VbMath.h"

#include "audio/MultimediaAPI.h"
#include "audiofile/AudioFile.h"
#include "audiofile/AudioFileType.h"
#include "audiofile/AudioFormat.h"
#include "audiostore/AudioSettings.h"
#include "audiostore/DarirarerSettings.h"
#include "audiostore/DuzoRazAudio.h"
#include "audiostore/HDItem.h"
#include "audiostore/StoreDefaults.h"
#include "audiostore/StoreFlags.h"
#include "cd/CdGrabber.h"
#include "directory/Directory.h"
#include "run/ProgramObjects.h"
#include "services/Interaction.h"
#include "wizard/uWizard.h"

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
#include <QTextEdit>
#include <QTreeWidget>
#include <vector>

namespace desk {

namespace {

using importwizard::KeyedList;

constexpr int32_t kCdRate = 44100;
constexpr int16_t kCdChannels = 2;
// Cart delete flags: quietly (no events), the details too.
constexpr int32_t kQuietEmpty = 0x4001;

QString twoDigits(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

// The disc's own audio as a WAV file, for the copy class to work on.
audiofile::AudioFormat cdWav()
{
    audiofile::AudioFormat format;
    format.setFileType(audiofile::aftWAV);
    format.setFormatTag(1);
    format.setBitsPerSample(16);
    format.setChannels(kCdChannels);
    format.setSampleRate(kCdRate);
    return format;
}

} // namespace

bool frmImportAudio::RipCDTracks()
{
    lItemCount = summary.RowCount();
    if (lItemCount == 0) {
        services::msgBox(QStringLiteral("You must select a CD Track to Rip first"),
                         services::vbOKOnly | services::vbExclamation);
        return false;
    }
    txtResults->clear();
    bImporting = true;
    auto busy = std::make_unique<services::BusyPointer>();
    const auto reset = qScopeGuard([this, &busy] {
        bImporting = false;
        bRippingTrack = false;
        bStopRequested = false;
        busy.reset();
        ctlWizard->setCancelEnabled(true);
    });
    QCoreApplication::processEvents();
    ctlWizard->setCancelEnabled(true);
    bStopRequested = false;
    prgCurrent->setValue(0);

    if (optAudioFormatDefault->isChecked()) {
        const auto settings = audioSettings();
        if (const auto storeFormat = settings ? settings->DarirarerFormat() : nullptr)
            *mclsImportFormat = *storeFormat;
    }
    // Any format is written while the track is read; only audio that is
    // normalised or trimmed needs the copy class afterwards.
    bConvertRippedAudio = chkNormalise->isChecked() || chkCDAutoTop->isChecked();
    if (bConvertRippedAudio) {
        CreateConverters(chkCDAutoTop->isChecked());
    } else {
        clsCompress.reset();
    }

    setStatus(QStringLiteral("Queueing first track to rip..."));
    prgOverall->setValue(0);
    lImportedCount = 0;
    bool failed = false;
    for (int n = 1; n <= lItemCount; ++n) {
        if (!RipTrack(n)) {
            failed = true;
            break;
        }
        ++lImportedCount;
        if (bStopRequested)
            break;
    }
    setStatus(QStringLiteral("Finished!"));
    if (!txtResults->toPlainText().isEmpty() && !txtResults->toPlainText().endsWith(QLatin1Char('\n')))
        AppendResult(QString(), true);
    AppendResult(QStringLiteral("Finished!"), true);
    bImporting = false;
    busy.reset();
    if (failed || bStopRequested) {
        services::msgBox(QStringLiteral("Some tracks were not ripped"), services::vbOKOnly | services::vbExclamation);
        return false;
    }
    prgCurrent->setValue(100);
    prgOverall->setValue(100);
    return true;
}

bool frmImportAudio::RipTrack(int Index)
{
    if (Index > lItemCount || !cdGrabber)
        return false;
    QTreeWidgetItem *row = summary.Row(Index - 1);
    QString cart = SummaryValue(row, QStringLiteral("DEST")).trimmed();
    if (cart.isEmpty())
        return false;
    const int track = int(ql::vbVal(row->text(0)));
    lCurrentItem = Index;

    // Everything that can refuse the track is asked before anything is
    // written or emptied.
    if (!cdGrabber->SelectTrack(track - 1))
        return false;
    if (cdGrabber->IsDataTrack()) {
        const QString refusal =
            QStringLiteral("Track #") + twoDigits(track) + QStringLiteral(" is a data track and cannot be Ripped!");
        // The log keeps the reason beside the tracks that were ripped.
        AppendResult(refusal, true);
        services::msgBox(refusal, services::vbOKOnly | services::vbExclamation);
        return false;
    }
    const auto existing = m_store->GetHDItem(cart, audiostore::kLoadForReading);
    if (!existing)
        return false;
    const QString trackName = QStringLiteral("Track ") + twoDigits(track);
    if (!chkOverwriteHDItems->isChecked() && existing->AudioFileLength() >= 0) {
        // Given to this rip empty and filled since by another workstation:
        // the person decides.
        if (!claimedHere(cart)) {
            AppendResult(QStringLiteral("Couldn't import '") + trackName + QStringLiteral("' into cart ") + cart +
                             QStringLiteral(" because the cart is in use"),
                         true);
            return false;
        }
        cart = askForFilledCart(row, trackName, cart);
        if (cart.isEmpty())
            return false;
    }

    // Audio that the copy class works on afterwards is written as the disc's
    // own WAV; anything else straight in the import format.
    const bool viaCopy = bConvertRippedAudio && clsCompress;
    const audiofile::AudioFormat output = viaCopy ? cdWav() : *mclsImportFormat;
    // The track is written into the person's temporary folder, not the
    // store's, where only the store's own temporaries lie: the store takes
    // it in whole once it is ripped.
    const QFileInfo cartFile(m_store->GetCartFileName(cart, output.FileType()));
    const QString beside = QDir::temp().filePath(QStringLiteral("track.") + cartFile.suffix());
    QString imported;
    // The converted file of a track that is not imported goes; the writer
    // removes its own.
    const auto leftovers = qScopeGuard([&imported] {
        if (!imported.isEmpty() && QFileInfo::exists(imported))
            QFile::remove(imported);
    });

    QTreeWidgetItem *trackRow = tracks.Row(QStringLiteral("CD") + QString::number(track));
    const QString ripping = QStringLiteral("Ripping ") + twoDigits(track) + QStringLiteral(" - '") +
                            tracks.SubItem(trackRow, QStringLiteral("TITLE")) + QStringLiteral("'...");
    setStatus(ripping);
    AppendResult(ripping, false);
    prgCurrent->setValue(0);
    setStatus(QString());

    importwizard::CdTrackWriter writer;
    if (!writer.Create(beside, output)) {
        AppendResult(QStringLiteral("Failed! ") + writer.LastError(), true);
        return false;
    }
    const QString ripped = writer.File();
    qlGeneral::SetTemporaryFileAttribute(ripped);
    bStopRequested = false;
    bRippingTrack = true;
    const auto notRipping = qScopeGuard([this] { bRippingTrack = false; });
    const int32_t perRead = std::max(1, int(ql::vbRound(176400.0 / cdGrabber->BlockSize())));
    const int32_t total = std::max(1, cdGrabber->TrackBlocks());
    bool read = cdGrabber->StartRead();
    int64_t count = 0;
    QByteArray buffer;
    while (read && !bStopRequested) {
        const int32_t blocks = cdGrabber->ReadBlocks(perRead, buffer);
        if (blocks == 0)
            break;
        read = writer.Write(buffer);
        count += blocks;
        cdGrabber_OperationProgress(int32_t(100 * count / total));
    }
    cdGrabber->EndRead();
    read = read && !bStopRequested && count >= total && writer.Close();
    if (!read) {
        // A read that ended early says why (a disc image shorter than its sheet).
        const QString why = writer.LastError().isEmpty() ? cdGrabber->LastError() : writer.LastError();
        AppendResult(bStopRequested ? QStringLiteral("Cancelled") : QStringLiteral("Failed! ") + why, true);
        return false;
    }
    imported = ripped;
    prgCurrent->setValue(100);
    setStatus(lblCurrentStatus->text() + QStringLiteral(" Finished"));
    AppendResult(QStringLiteral("Finished"), true);
    prgOverall->setValue(
        std::clamp(int(ql::vbRound(double(prgOverall->maximum()) * (Index - 0.6) / lItemCount)), 0, 100));

    if (viaCopy) {
        QStringList doing;
        if (chkNormalise->isChecked())
            doing << QStringLiteral("Normalising");
        if (chkCDAutoTop->isChecked())
            doing << QStringLiteral("'Topping'");
        if (mclsImportFormat->FormatTag() > 1)
            doing << QStringLiteral("Compressing");
        setStatus(doing.join(QStringLiteral(", ")) + QStringLiteral(" CD Track..."));
        imported = qlGeneral::GetTempFile(QString(),
                                          MultimediaAPI::GetAudioFileTypeExtension(mclsImportFormat->FileType()));
        clsCompress->setCopyDescription(SummaryValue(row, QStringLiteral("TITLE")));
        auto format = mclsImportFormat->Clone();
        float start = -1;
        float end = -1;
        if (imported.isEmpty() ||
            clsCompress->CopyAudioFile(ripped, imported, format, start, end, false, 256, true) != 0) {
            services::msgBox(QStringLiteral("There was a problem compressing the Ripped Track, and the problem was "
                                            "reported as \n\n") +
                                 clsCompress->GetLastErrorDescription(),
                             services::vbOKOnly | services::vbExclamation);
            return false;
        }
        QFile::remove(ripped);
    }

    prgCurrent->setValue(100);
    int32_t flags = audiostore::cifReadDetails | audiostore::cifReplaceAudio | audiostore::cifMoveFile;
    if (chkAutoExtro->isChecked())
        flags |= audiostore::cifAutoExtro;
    // The cart is looked at again after the read, which takes minutes: one
    // filled meanwhile by another workstation is not emptied unasked.
    bool done = false;
    for (int look = 0; look < 2 && !done; ++look) {
        const auto now = m_store->GetHDItem(cart, audiostore::kLoadForReading);
        if (!now)
            return false;
        if (!chkOverwriteHDItems->isChecked() && now->AudioFileLength() >= 0 && claimedHere(cart)) {
            cart = askForFilledCart(row, trackName, cart);
            if (cart.isEmpty())
                return false;
            continue;
        }
        // The cart is emptied only now, so its old details go with its old audio.
        if ((now->AudioFileLength() >= 0 || !now->Title().isEmpty()) && !m_store->DeleteHDItem(cart, kQuietEmpty)) {
            AppendResult(QStringLiteral("Failed! ") + m_store->LastError(), true);
            return false;
        }
        if (m_store->ImportAudioFile(cart, imported, flags)) {
            done = true;
            break;
        }
        AppendResult(QStringLiteral("Failed! ") + m_store->LastError(), true);
        if (m_store->LastErrorNumber() != audiostore::srCartInUse || !claimedHere(cart))
            return false;
    }
    if (!done)
        return false;

    const auto item = m_store->GetHDItem(cart, audiostore::kLoadForTrack);
    const auto settings = storeSettings();
    if (!item || !settings)
        return false;
    item->setTitle(SummaryValue(row, QStringLiteral("TITLE")));
    item->setArtist(SummaryValue(row, QStringLiteral("ARTIST")), 1);
    item->setDescription(SummaryValue(row, QStringLiteral("DESC")), 1);
    const QString contentType = SummaryValue(row, QStringLiteral("CONTENTTYPE"));
    item->setContentTypeNumber(settings->GetContentTypeNumber(contentType, -1));
    item->setValue(audiostore::CartField::ContentTypeName, contentType);
    if (settings->UseCategories()) {
        const QString category = SummaryValue(row, QStringLiteral("CATEGORY"));
        item->setCategoryNumber(settings->GetCategoryNumber(audiostore::kMusicCategoryKind, category, -1));
        item->setValue(audiostore::CartField::CategoryName, category);
    } else {
        item->setCategoryNumber(0);
        item->setValue(audiostore::CartField::CategoryName, QString());
    }
    item->setOriginalSource(QStringLiteral("CD:") + strDiscID + QStringLiteral("-") +
                            QStringLiteral("%1").arg(track, 3, 10, QLatin1Char('0')));
    if (m_store->SaveHDItem(cart, *item, audiostore::kLoadForTrack, 0, true) != audiostore::srOK) {
        AppendResult(QStringLiteral("Failed! ") + m_store->LastError(), true);
        return false;
    }
    qlGeneral::ClearTemporaryFileAttribute(item->FileName());
    if (const auto &directory = programObjects().Directory)
        directory->EventLog().WriteEntry(2, 7, QStringLiteral("Import CD Track"),
                                         QStringLiteral("CD Track : ") + row->text(0) + QStringLiteral(" '(") +
                                             SummaryValue(row, QStringLiteral("TITLE")) + QStringLiteral("')") +
                                             QStringLiteral(" into Cart ") + cart,
                                         1, 0);
    // A ripped track is not ripped again by a second run.
    if (trackRow)
        KeyedList::setTicked(trackRow, false);
    prgOverall->setValue(std::clamp(int(ql::vbRound(double(prgOverall->maximum()) * Index / lItemCount)), 0, 100));
    return true;
}

} // namespace desk
