#pragma once
// Cart numbers. A cart number is text with one canonical form, made by
// NormaliseCartNumber: trimmed, and when it is a whole number, stripped of
// surplus leading zeros and zero-padded to the store's cart width, so "123"
// and "00123" name one cart in a store of width 5. Any other text is put in
// upper case, because the catalogue compares text without regard to case
// while the cart's file names on disc do not. Every cart number the store or
// the news database stores or compares goes through it first.
//
// Range tests compare numerically and include both ends. A cart number that
// is not a whole number (letters, a sign, a decimal point, empty) lies in no
// range. Digits are compared as digit strings, so no length overflows.

#include <QString>

namespace audiostore {

// The cart width used when a store names none.
inline constexpr int kDefaultCartWidth = 5;

// True when the trimmed text is one or more ASCII digits and nothing else.
bool CartNumberIsWhole(const QString &cart);

// The one form of a cart number: trimmed; a whole number loses surplus
// leading zeros and is padded with zeros to `width` digits (a number longer
// than the width keeps all its significant digits; width 0 or less pads
// nothing). Any other text is trimmed and put in upper case.
QString NormaliseCartNumber(const QString &cart, int width);

// Numeric comparison of two whole cart numbers: negative, 0 or positive as a
// is below, equal to or above b. Both must be whole (CartNumberIsWhole);
// otherwise the answer is 0 and means nothing.
int CompareCartNumbers(const QString &a, const QString &b);

// True when cart, from and to are all whole numbers and from <= cart <= to
// numerically. A range whose start lies above its end holds nothing.
bool CartInRange(const QString &cart, const QString &from, const QString &to);

} // namespace audiostore
