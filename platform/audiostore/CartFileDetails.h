#pragma once
// A cart's details inside its audio file, so that the file carries them
// wherever it goes and an import takes them back.
//
// WAV: the EBU "bext" chunk (description = title, originator, the cart
// number as originator reference, the last save as origination date and
// time) and the AES46 "cart" chunk (title, artist, cut identifier,
// category, the intro, segue (extro), hook and audio start and end points as
// post timers in sample frames, and every field of the cart as its tag text,
// DetailsText.h). Every other chunk is copied unchanged.
// MP3, Ogg, WMA: the tags title, artist, comment (description line 3),
// album (product title), composer, publisher and "quenlow_cart" (the
// details text), through the audio file layer.
// Either way the new file is written beside the old one and renamed over it.

#include "audiostore/OutsideTiming.h"

#include <QString>

namespace audiostore {

class HDItem;

bool WriteCartFileDetails(const QString &path, const HDItem &item, QString *error = nullptr);
// False when the file carries no details or cannot be read. A timing value
// the file carries that is no finite number is left out, as `timing` says
// (null: silently).
bool ReadCartFileDetails(const QString &path, HDItem &item, QString *error = nullptr,
                         const OutsideTiming *timing = nullptr);

} // namespace audiostore
