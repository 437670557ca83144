#pragma once
// A cart's details as text, the form the store writes into a cart's audio
// file (the AES46 cart chunk's tag text of a WAV file, one tag of the other
// formats) and reads back from it. One "Name=Value" line per field, named as
// the catalogue's columns, after the marker line; backslashes, line feeds,
// carriage returns and NUL characters in values are written as \\, \n, \r
// and \0. The timing-
// point actions are "Action<set>.<point>=<line>|<type>|<command>", the log
// entries "Log<n>=<date>|<text>".
//
// The fields of the audio file itself (its name, type, format, measured
// length) are not written: they describe the file, not the cart; nor is the
// picture count, since the pictures stay with the cart.

#include "audiostore/OutsideTiming.h"

#include <QString>

namespace audiostore {

class HDItem;

inline constexpr char kDetailsMarker[] = "QuenlowCartDetails";

QString DetailsToText(const HDItem &item);
// Sets the fields the text names; false (item unchanged) when the text does
// not begin with the marker line. A real value that is no finite number is
// left out, as `timing` says.
bool DetailsFromText(const QString &text, HDItem &item, const OutsideTiming &timing = OutsideTiming());

} // namespace audiostore
