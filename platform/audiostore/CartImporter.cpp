#include "audiostore/CartImporter.h"

#include "audiostore/CallbackRegistry.h"
#include "audiostore/CarriedDetails.h"
#include "audiostore/CartFileDetails.h"
#include "audiostore/DuzoRazAudio.h"
#include "audiostore/IAudioCallback.h"
#include "audiostore/StoreLayout.h"
#include "audiostore/StoreTemporaries.h"

#include "audiofile/AudioFileInfo.h"
#include "audiofile/AudioSoundness.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStorageInfo>
#include <algorithm>
#include <cstdio>

namespace audiostore {

namespace {

// Room a copy is taken to need beyond the file's own size (the file
// system's blocks, the details written into it).
constexpr qint64 kSpaceMargin = 1024 * 1024;

bool samePath(const QString &a, const QString &b)
{
    const QString canonicalA = QFileInfo(a).canonicalFilePath();
    return !canonicalA.isEmpty() && canonicalA == QFileInfo(b).canonicalFilePath();
}

// Fresh audio: its timing spans the whole file.
void resetTiming(HDItem &item, float length)
{
    item.setAudioStart(0.0f);
    item.setAudioEnd(length);
    item.setIntroStart(0.0f);
    item.setIntroMid(0.0f);
    item.setIntroEnd(0.0f);
    item.setHookStart(0.0f);
    item.setHookEnd(0.0f);
    item.setExtro(length);
    item.setLoopStart(0.0f);
    item.setLoopEnd(0.0f);
}

} // namespace

CartImporter::CartImporter(DuzoRazAudio &store, std::shared_ptr<CartFileCopier> copier)
    : m_store(store)
    , m_copier(std::move(copier))
{
}

bool CartImporter::fail(int32_t number, const QString &text)
{
    m_errorNumber = number;
    m_error = text;
    return false;
}

float CartImporter::MeasuredLength(const QString &file)
{
    audiofile::AudioFileInfo info;
    info.setProbeOption(true);
    if (info.Open(file) != 0 || info.SampleRate() <= 0)
        return -1.0f;
    return float(double(info.LengthInSamples()) / info.SampleRate());
}

void CartImporter::FitTiming(HDItem &item, float length, const OutsideTiming &timing)
{
    timing.fit(item, length);
}

void CartImporter::ApplyMetadata(HDItem &item, const QString &metadata, const OutsideTiming &timing)
{
    // Pairs are separated by blanks; a value written in double quotes (as the
    // pair writer quotes a value holding a blank) runs to its closing quote.
    static const QRegularExpression pairs(QStringLiteral("([^\\s=]+)=(\"[^\"]*\"?|\\S*)"));
    for (auto match = pairs.globalMatch(metadata); match.hasNext();) {
        const auto pair = match.next();
        const QString name = pair.captured(1);
        QString value = pair.captured(2);
        if (value.startsWith(QLatin1Char('"')))
            value = value.mid(1, value.endsWith(QLatin1Char('"')) && value.size() > 1 ? value.size() - 2 : -1);
        if (name.compare(QLatin1String("ContentTypeNumber"), Qt::CaseInsensitive) == 0) {
            item.setContentTypeNumber(value.toInt());
            continue;
        }
        if (name.compare(QLatin1String("CategoryNumber"), Qt::CaseInsensitive) == 0) {
            item.setCategoryNumber(value.toInt());
            continue;
        }
        CartField field;
        if (CartFieldByName(name, &field) && CartFieldInfoOf(field).group != cfgAudioFile &&
            timing.accepts(field, value))
            item.setValue(field, value);
    }
}

QString CartImporter::freshAudio(const QString &file, const QString &target, const audiofile::AudioFormat *convertTo,
                                 bool move)
{
    const QString folder = QFileInfo(target).absolutePath();
    const QString fresh = MakeStoreTemporary(folder, QStringLiteral("import"), QLatin1Char('.') + QFileInfo(target).suffix());
    if (fresh.isEmpty()) {
        fail(srFile, QStringLiteral("No file can be made in the audio store folder '%1'").arg(folder));
        return QString();
    }
    QString error;
    bool ok = false;
    if (convertTo) {
        if (m_copier)
            ok = m_copier->CopyAudioFile(file, fresh, convertTo, &error) == 0;
        else
            error = QStringLiteral("No copier is set up to convert the audio");
    } else if (move && RenameOver(file, fresh)) {
        ok = true;
    } else {
        QFile::remove(fresh);
        ok = QFile::copy(file, fresh);
        if (!ok)
            error = QStringLiteral("'%1' could not be copied into the store").arg(file);
    }
    if (!ok) {
        // A disk that filled is named as such, so the person can make room:
        // the copy needs at least the file's size, and a conversion cut
        // short took all the room there was.
        const qint64 needed = std::max(QFileInfo(file).size(), QFileInfo(fresh).size());
        QFile::remove(fresh);
        QStorageInfo volume(folder);
        volume.refresh();
        const qint64 available = volume.isValid() ? volume.bytesAvailable() : -1;
        if ((m_copier || !convertTo) && available >= 0 && available < needed + kSpaceMargin)
            error = QStringLiteral("There is not enough space on the disk holding the audio store (%1 MB free)")
                        .arg(available / (1024 * 1024));
        fail(convertTo && !m_copier ? srNoCopier : srFile, error);
        return QString();
    }
    return fresh;
}

bool CartImporter::Import(const QString &cart, const QString &file, int32_t flags, const QString &sourcePath,
                          const QString &metadata)
{
    if (!m_store.IsValidCartNumber(cart))
        return fail(srInvalidCart, QStringLiteral("'%1' is not a cart number of this store").arg(cart.trimmed()));
    const QString normal = m_store.NormaliseCart(cart);
    const QFileInfo info(file);
    if (!info.isFile() || info.size() <= 0)
        return fail(srFile, QStringLiteral("The file '%1' is missing or empty").arg(file));
    const QString name = QFileInfo(sourcePath.isEmpty() ? file : sourcePath).fileName();
    audiofile::AudioFormat sourceFormat;
    bool isAudio = false;
    sourceFormat.ReadFromFile(file, isAudio);
    if (!isAudio)
        return fail(srNotAudio, QStringLiteral("'%1' is no audio file the store takes").arg(name));
    // Decoded whole before anything is written: a file cut short becomes
    // no cart, and replaces none. A file made for this import was written
    // whole by this program a moment ago (and a file it was made from was
    // measured before): decoding it again would only double the work.
    float decodedLength = -1.0f; // not decoded: the header's length serves
    if (!(flags & cifMoveFile)) {
        const audiofile::AudioSoundness soundness = audiofile::MeasureAudioFile(file);
        if (soundness.damaged())
            return fail(srDamagedAudio, audiofile::DamageText(name, soundness));
        decodedLength = float(soundness.decodedSeconds());
    }

    bool holdsAudio = false;
    const std::shared_ptr<HDItem> item = m_store.GetHDItem(normal, kLoadEverything, &holdsAudio);
    if (!item)
        return fail(m_store.LastErrorNumber(), m_store.LastError());
    const bool replace = flags & cifReplaceAudio;
    const QString current = holdsAudio ? item->FileName() : QString();
    const bool sameFile = !current.isEmpty() && samePath(current, file);
    // Told early, before a long copy; decided again when the audio goes in.
    if (holdsAudio && !sameFile && !replace)
        return fail(srCartInUse, QStringLiteral("Cart %1 already holds audio").arg(normal));
    if (m_seen && m_store.CartState(normal) != *m_seen)
        return fail(srCartInUse, QStringLiteral("Cart %1 has been changed since this import was set up").arg(normal));

    const QString store = m_store.AudioStoreFolder();
    const QString caption = QStringLiteral("Importing '%1' into cart %2").arg(info.fileName(), normal);
    if (CallbackRegistry::RaiseProgressStart(store, kProgressImport, caption)) {
        CallbackRegistry::RaiseProgressEnd(store, kProgressImport, caption);
        return fail(srCancelled, QStringLiteral("Importing into cart %1 was cancelled").arg(normal));
    }
    const auto finish = [&](bool result) {
        CallbackRegistry::RaiseProgressEnd(store, kProgressImport, caption);
        return result;
    };

    // Details the file carries are read before the file moves. Every
    // timing value from outside is read, and at the end fitted, by one
    // reader that names the file of a value it leaves out.
    const OutsideTiming timing(sourcePath.isEmpty() ? info.absoluteFilePath() : sourcePath,
                               [this](const QString &line) { m_store.trace(line); });
    bool carried = (flags & cifReadDetails) && ReadCartFileDetails(file, *item, nullptr, &timing);
    if (m_carried) {
        m_carried->applyTo(*item);
        carried = true;
    }

    const auto settings = m_store.CurrentAudioSettings();
    const auto storeFormat = settings ? settings->DarirarerFormat() : std::make_shared<audiofile::AudioFormat>();
    const bool wantStoreFormat = (flags & cifStoreFormat) || (settings && !settings->AllowMixedFormats());
    const bool convert = wantStoreFormat && storeFormat->FormatKey() != sourceFormat.FormatKey();
    const int32_t targetType = convert ? storeFormat->FileType() : sourceFormat.FileType();
    const QString target = m_store.GetCartFileName(normal, targetType);
    if (target.isEmpty())
        return finish(fail(srNotAudio, QStringLiteral("Audio of the type %1 cannot be kept in a cart").arg(targetType)));

    // The cart's own file imported into itself stays where it is.
    const bool inPlace = samePath(file, target) && !convert;
    QString fresh;
    if (!inPlace) {
        fresh = freshAudio(file, target, convert ? storeFormat.get() : nullptr, flags & cifMoveFile);
        if (fresh.isEmpty())
            return finish(false);
    }
    // Whatever way this ends short of the audio going in, the new file goes.
    auto remover = qScopeGuard([&fresh] {
        if (!fresh.isEmpty())
            QFile::remove(fresh);
    });
    const QString audio = inPlace ? target : fresh;
    CallbackRegistry::RaiseProgress2(store, kProgressImport, caption, 50);

    const float length = convert || decodedLength < 0 ? MeasuredLength(audio) : decodedLength;
    item->setFileType(targetType);
    item->setFileName(target);
    bool formatFound = false;
    item->AudioFormat()->ReadFromFile(audio, formatFound);
    item->setAudioFileLength(length);
    item->setLength(length);
    item->setValue(CartField::SourceFile, sourcePath.isEmpty() ? info.absoluteFilePath() : sourcePath);
    if (!carried)
        resetTiming(*item, std::max(0.0f, length));
    if ((flags & cifTitleFromName) && item->Title().trimmed().isEmpty())
        item->setTitle(QFileInfo(sourcePath.isEmpty() ? file : sourcePath).completeBaseName());
    if (flags & cifApplyMetadata)
        ApplyMetadata(*item, metadata, timing);
    // After every value from outside (the file's, the carried details',
    // the metadata's), so none goes into the catalogue unfitted; before the
    // extro found from the audio's own level, which may be none.
    FitTiming(*item, std::max(0.0f, length), timing);

    const auto storeSettings = m_store.DarirarerSettings();
    if ((flags & cifAutoExtro) || (storeSettings && storeSettings->ForceAutoExtro())) {
        double extro = -1.0;
        QString ignored;
        if (m_copier && m_copier->FindExtro(audio, storeSettings ? storeSettings->AutoExtroLevel() : 10, &extro,
                                            &ignored) == 0 &&
            extro >= 0)
            item->setExtro(std::min(float(extro), item->AudioEnd()));
    }
    if (!m_store.commitImport(normal, fresh, target, *item, replace, sameFile ? current : QString(),
                              m_seen ? &*m_seen : nullptr))
        return finish(fail(m_store.LastErrorNumber(), m_store.LastError()));
    remover.dismiss();
    // The cart has one audio file: the others, and every stale peak file, go.
    const StoreLayout layout(store);
    for (const QString &other : layout.audioFiles(normal)) {
        if (other != target)
            QFile::remove(other);
        QFile::remove(StoreLayout::peakFile(other));
    }
    if ((flags & cifMoveFile) && !inPlace && QFileInfo::exists(file) && !samePath(file, target))
        QFile::remove(file);
    CallbackRegistry::RaiseProgress2(store, kProgressImport, caption, 100);
    return finish(true);
}

} // namespace audiostore
