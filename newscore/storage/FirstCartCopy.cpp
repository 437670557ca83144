/*
 * Loads one cart from the audio store, overwrites its descriptive fields with the story's, and
 * saves it back, treating an absent or never saved cart as success.
 */
#include "FirstCartCopy.h"

#include "StoredValues.h"

#include "audiostore/DuzoRazAudio.h"

namespace newscore::FirstCartCopy {

namespace {

} // namespace

bool Copy(audiostore::DuzoRazAudio &store, const QString &cart, const QString &title, const QString &plainBody,
          QString *error)
{
    const auto item = store.GetHDItem(cart, audiostore::kLoadForStoryCopy);
    // A free cart number gives a blank item that was never saved.
    if (!item || !item->Created().isValid())
        return true;
    // Negated so that a NaN, if the length can hold one, fails the test as a negative does and
    // also becomes 0.
    if (!(item->Length() >= 0))
        item->setLength(0);
    item->setTitle(title.trimmed());
    item->setArtist(QString());
    item->setDescription(QString());
    // Without settings the content type number is 0, the same default the lookup gets.
    const auto settings = store.DarirarerSettings();
    const int32_t news = settings ? settings->GetContentTypeNumber(kNewsContentType, 0) : 0;
    item->setContentType(QString::number(news));
    item->setNotes(plainBody);
    bool mayCreate = true;
    if (store.SaveHDItem(item->Reference(), *item, audiostore::kSaveStoryDetails, -1, true, &mayCreate) ==
        audiostore::srOK)
        return true;
    if (error)
        *error = store.LastError();
    return false;
}

} // namespace newscore::FirstCartCopy
