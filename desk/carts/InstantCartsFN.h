#pragma once
// Instant-cart sets: titled pages of 20 carts, kept in two files of
// fixed-length records, the personal set file of the logged-on user and the
// shared set file beside the audio store, which every workstation of the
// store sees. Set n of a file is its record n; there is no header and no
// count. The module holds the program-wide current set, which the
// instant-cart window shows and the digit keys play from.
// The record is ICSetRecord. An empty instant cart is all spaces or begins with a zero byte.

#include "ICSetRecord.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>

namespace InstantCartsFN {

// Kinds of set.
inline constexpr int32_t ICTypePersonal = 0;
inline constexpr int32_t ICTypeShared = 1;
inline constexpr int32_t ICTypeNetwork = 2;

struct ICSetEntry {
    int16_t Reference = 0; // the record number in its file, from 1
    int32_t ICType = ICTypePersonal;
    ICSetRecord Record;
};

// A stored text as shown: up to its first zero character, trimmed.
QString FieldText(const QString &field);
// Whether instant cart `index` (1 to 20) of the record holds no cart.
bool IsEmptyCart(const ICSetRecord &record, int index);
// "p", "s" or "n" followed by the number.
QString SetKey(int32_t icType, int32_t reference);

// The set instant carts are played from and the window shows; all zero until
// the window loads a set.
ICSetEntry &CurrentICSet();

// <audio store folder>/PersonalSets/<user number> of the logged-on user; ""
// without an audio store or with nobody logged on.
QString PersonalSetFolder();
// The shared or the personal set file; "" without an audio store (and for
// the personal file while nobody is logged on).
QString GetICSetFileName(bool Shared);
// How many sets the file holds: its length / 5376, rounded (halves to even).
int SetCount(const QString &fileName);

// Reads set `Reference`; false (Set unchanged) when it is below 1, the file
// is empty or missing, or does not hold the whole record.
bool GetICSet(int16_t Reference, bool Shared, ICSetRecord &Set);
// Writes the entry's record at its number, zero records filling any gap
// before it; the file (and the personal folder) is made when missing.
bool SaveICSet(const ICSetEntry &Entry);
// Removes the entry's set from its file; the sets behind it move down by
// one. False, with the file as it was, for a number outside the file or
// when any step fails.
bool DeleteICSet(const ICSetEntry &Entry);
// Whether the logged-on user may change the set: every personal set, the
// shared sets with the right to save them, never a network split set, and
// nothing while nobody is logged on.
bool CanEditICSet(const ICSetEntry &Entry);

// Plays instant cart `Index` (1 to 20) of the current set, or only cues it
// when `CueOnly`; with the user's toggle on, a cart a player holds is
// stopped, started or cued again there. `Source` (audiostore::PlaySource)
// is only traced. The player's number, 0 when nothing was played or cued.
int16_t PlayInstantCart(int16_t Index, bool &CueOnly, int16_t &Source);
// Replaces PlayInstantCart for tests of its callers; an empty handler
// restores it.
using PlayInstantCartHandler = std::function<int16_t(int16_t Index, bool &CueOnly, int16_t &Source)>;
void setPlayInstantCartHandler(PlayInstantCartHandler handler);

} // namespace InstantCartsFN
