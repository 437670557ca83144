// The news database object's side of the audio store's callbacks.

#include "cNewsDB.h"

#include "newscore/storage/AudioEngineEvents.h"

namespace newscore {

int32_t cNewsDB::Callback(int32_t EventReference, QString &HDReference1, QString &HDReference2, int32_t, bool &)
{
    return AudioEngineEvents(*this).Handle(EventReference, HDReference1, HDReference2);
}

} // namespace newscore
