#pragma once
// The news database's spans of cart numbers, and the note of the last cart
// the capture program recorded. The news database object's members forward
// here with its audio engine, its range settings and its logged-on user.
//
// Alter range: carts whose details the news system may change in the audio
// store and whose changes there it copies back. A cart must also pass the
// caller's cart rights:
// - a logged-on user's cart rights apply on every path, unless the user is
//   exempt (or has no positive user number);
// - with nobody logged on, a person at the workstation may alter no cart,
//   while the system's unattended work (housekeeping, the store's callbacks)
//   passes the rights test and meets only the range.
//
// The range test itself is the audio engine's: it gets the cart number as
// given and the bounds as the decimal text of their numbers. Without an audio
// engine no cart lies in any range.
//
// Last captured audio: the [Settings] row "Stories.LastCapturedAudio", whose
// value is the pairs HDReference=<cart> and CapturedDateXML=<UTC moment,
// "YYYY-MM-DDThh:mm:ss">, parted by a blank. Other programs of the station
// read and write the same text.

#include "directory/Caller.h"

#include <QString>
#include <cstdint>
#include <functional>

namespace database {
class Connection;
}

namespace newscore {

// The audio engine's range test: is the cart within first..last? Empty when
// there is no audio engine.
using CartRangeTest = std::function<bool(const QString &cart, const QString &first, const QString &last)>;

// The audio store's own test (whole cart numbers compared as numbers, both
// ends included; any other text lies in no range).
CartRangeTest AudioStoreRangeTest();

struct CartRange {
    int32_t First = 0;
    int32_t Last = 0;
};

inline constexpr CartRange kDefaultAlterRange{9001, 9999};
inline constexpr CartRange kDefaultCaptureRange{0, 0};
inline const QString kLastCapturedAudioKey = QStringLiteral("Stories.LastCapturedAudio");

// True when the caller may edit the cart and it lies in the alter range.
bool CanAutoAlterAudio(const CartRangeTest &rangeTest, const directory::Caller &caller, const CartRange &alterRange,
                       const QString &hdReference);

// True when the cart lies in the capture range; no rights are asked.
bool AudioInCaptureAudioRange(const CartRangeTest &rangeTest, const CartRange &captureRange,
                              const QString &hdReference);

// Replaces the note with this cart, captured now. An empty cart number
// changes nothing. 0 when written (or nothing to write), else the settings
// store's failure (nothing written).
int32_t SetLastCapturedAudio(database::Connection *connection, const QString &hdReference);

// The cart number of the note; "" when there is none.
QString GetLastCapturedAudio(database::Connection *connection);

// The moment of the note's capture as a local OLE date; 0 when there is no
// note or its moment cannot be read.
double GetLastCapturedAudioDate(database::Connection *connection);

} // namespace newscore
