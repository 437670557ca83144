#pragma once
// One record of the instant-cart set files (5376 bytes, record n at
// (n - 1) x 5376):
//   0    2   Reserved1, 16-bit little-endian, kept as read
//   2    2   Reserved2, 16-bit little-endian, 0 in a new set, kept as read
//   4    64  Title, Windows-1252, padded with spaces
//   68   188 reserved bytes, kept as read
//   256  20 x 256  the cart references, Windows-1252, padded with spaces

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>

namespace InstantCartsFN {

inline constexpr int kRecordSize = 5376;
inline constexpr int kTitleSize = 64;
inline constexpr int kCartSize = 256;
inline constexpr int kCartsPerSet = 20;
inline constexpr int kReservedBytesSize = 188;

struct ICSetRecord {
    int16_t Reserved1 = 0;
    int16_t Reserved2 = 0;
    // Fixed-length texts as stored: 64 and 256 characters once read (zero
    // characters included), Windows-1252 byte for byte, so that a record read
    // and written is the same bytes; shorter ones are padded with spaces on
    // writing, longer ones cut.
    QString Title;
    QByteArray ReservedBytes = QByteArray(kReservedBytesSize, '\0');
    std::array<QString, kCartsPerSet> Carts;

    // The 5376 bytes of the record; a character Windows-1252 lacks becomes "?".
    QByteArray toBytes() const;
    // The record of 5376 bytes (shorter input reads as zero bytes beyond it).
    static ICSetRecord fromBytes(const QByteArray &bytes);
    // A record a new set gets: the title, every other byte zero.
    static ICSetRecord titled(const QString &title);
};

} // namespace InstantCartsFN
