/*
 * Holds one cart's entry and a second name of its audio file from keep() until restore() or
 * release(). keep() releases first, so a single cart is held at a time. restore() empties the
 * cart, moves the audio back in, then saves the item, and ends with release(). m_cart marks that
 * something is held: while it is empty, restore() answers false without touching the store.
 */
#include "CartBeforeRecording.h"

#include "audiostore/DuzoRazAudio.h"
#include "audiostore/HDItem.h"
#include "audiostore/StoreFlags.h"
#include "audiostore/StoreTemporaries.h"

#include <QFile>
#include <QFileInfo>

#include <unistd.h>

namespace AudioPlayer_FN {

bool CartBeforeRecording::keep(audiostore::DuzoRazAudio &store, const QString &cart)
{
    release();
    bool holdsAudio = false;
    const std::shared_ptr<audiostore::HDItem> item = store.GetHDItem(cart, audiostore::kLoadEverything, &holdsAudio);
    if (!item)
        return false;
    m_cart = cart;
    // A cart without an entry reads as an empty item of length -1.
    if (!holdsAudio && item->Length() < 0)
        return true;
    m_item = item;
    const QString file = holdsAudio ? store.AudioFileOf(cart) : QString();
    if (file.isEmpty())
        return true;
    // Made in the audio file's own folder because a hard link cannot cross file systems; the
    // suffix is carried over, so a ".wav" stays a ".wav".
    const QString aside = audiostore::MakeStoreTemporary(QFileInfo(file).absolutePath(), QStringLiteral("before-recording"),
                                                         QLatin1Char('.') + QFileInfo(file).suffix());
    if (aside.isEmpty())
        return false;
    // A hard link costs nothing however long the audio; a copy where the
    // file system has none.
    QFile::remove(aside);
    // link() and QFile::copy() both refuse a name that already exists, hence the removal just
    // before.
    if (::link(QFile::encodeName(file).constData(), QFile::encodeName(aside).constData()) != 0 &&
        !QFile::copy(file, aside)) {
        QFile::remove(aside);
        return false;
    }
    m_audio = aside;
    return true;
}

bool CartBeforeRecording::restore(audiostore::DuzoRazAudio &store)
{
    if (m_cart.isEmpty())
        return false;
    bool emptied = false;
    if (!store.DeleteHDItem(m_cart, audiostore::kDeleteForRecording, &emptied) || !emptied)
        return false;
    bool restored = true;
    if (!m_audio.isEmpty()) {
        // The move takes the file away from m_audio, so the name is cleared and release() has
        // nothing to delete.
        restored = store.ImportAudioFile(m_cart, m_audio, audiostore::cifMoveFile);
        if (restored)
            m_audio.clear();
    }
    // Saved after the import so that the kept item has the last word on the cart's details.
    if (restored && m_item) {
        bool create = true;
        restored = store.SaveHDItem(m_cart, *m_item, audiostore::kSaveEverything, 0, true, &create) == audiostore::srOK;
    }
    release();
    return restored;
}

void CartBeforeRecording::release()
{
    if (!m_audio.isEmpty())
        QFile::remove(m_audio);
    m_audio.clear();
    m_item.reset();
    m_cart.clear();
}

} // namespace AudioPlayer_FN
