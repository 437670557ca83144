// The news database object's side of the audio store's callbacks.

#include "cNewsDB.h"

#include "newscore/storage/AudioEngineEvents.h"
#include "newscore/storage/StorageContext.h"

namespace newscore {

int32_t cNewsDB::Callback(int32_t EventReference, QString &HDReference1, QString &HDReference2, int32_t, bool &)
{
    // The store's notices keep the news database in step with it, whoever
    // is logged on.
    const SystemWork own(*this);
    AudioEngineEvents::Hooks hooks;
    hooks.deleteAudio = [this](int32_t reference) { return DeleteAudio(reference, false, false, false); };
    hooks.audioSaved = [this](int32_t reference) { emit AudioSaved(reference, nullptr, true); };
    hooks.storySaved = [this](int32_t reference) { emit StorySaved(reference, nullptr, true); };
    return AudioEngineEvents(storageContext(), m_audioCategories, std::move(hooks))
        .Handle(EventReference, HDReference1, HDReference2);
}

} // namespace newscore
