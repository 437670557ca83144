#include "CartCopy.h"

#include "audiostore/DuzoRazAudio.h"
#include "audiostore/HDItem.h"
#include "audiostore/StoreFlags.h"

namespace AudioManipulation_FN {

namespace {
bool failed(const QString &reason, QString *error)
{
    if (error)
        *error = reason;
    return false;
}
} // namespace

bool CopyCart(audiostore::DuzoRazAudio &store, const QString &source, const QString &destination, QString *error)
{
    using namespace audiostore;
    bool holdsAudio = false;
    const auto item = store.GetHDItem(source, kLoadEverything, &holdsAudio);
    if (!item)
        return failed(store.LastError(), error);
    const QString audio = store.AudioFileOf(source);
    if (!holdsAudio || audio.isEmpty())
        return failed(QStringLiteral("Cart %1 holds no audio").arg(source), error);
    // Plain import: the audio is copied as it is, and the details come from
    // the source's entry below rather than from the file.
    if (!store.ImportAudioFile(destination, audio, 0))
        return failed(store.LastError(), error);
    HDItem details(*item);
    const int32_t copied = cfgDescription | cfgTiming | cfgNotes | cfgRights | cfgActions;
    if (store.SaveHDItem(destination, details, copied) != srOK) {
        const QString reason = store.LastError();
        store.DeleteHDItem(destination, kDeleteNotifying);
        return failed(reason, error);
    }
    return true;
}

} // namespace AudioManipulation_FN
