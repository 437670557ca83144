/*
 * Turns an instant-cart record into its fixed 5376-byte image and back. Writing and reading go
 * through the same offsets, so a change to one direction needs the same change in the other. Each
 * field is brought to its exact size first, because a field of another length would move
 * everything behind it.
 */
#include "ICSetRecord.h"

#include "text/TextRoutines.h"

#include <QtEndian>

namespace InstantCartsFN {

namespace {

constexpr int kTitleOffset = 4;
constexpr int kReservedOffset = 68;
constexpr int kCartsOffset = 256;

// Pads with spaces or cuts, so that the text has exactly `size` characters: "AB" in a field of 4
// becomes "AB" and two spaces.
QByteArray fieldBytes(const QString &text, int size)
{
    QByteArray bytes(size, '\0');
    qlGeneral::StringToByteArray(bytes, text.leftJustified(size, QLatin1Char(' '), true));
    return bytes;
}

} // namespace

QByteArray ICSetRecord::toBytes() const
{
    QByteArray bytes(kRecordSize, '\0');
    qToLittleEndian<qint16>(Reserved1, bytes.data());
    qToLittleEndian<qint16>(Reserved2, bytes.data() + 2);
    bytes.replace(kTitleOffset, kTitleSize, fieldBytes(Title, kTitleSize));
    // ReservedBytes can be set to any length from outside, so it is cut or zero-filled to 188; 68
    // + 188 = 256 is where the carts begin.
    bytes.replace(kReservedOffset, kReservedBytesSize,
                  ReservedBytes.left(kReservedBytesSize).leftJustified(kReservedBytesSize, '\0'));
    for (int i = 0; i < kCartsPerSet; ++i)
        bytes.replace(kCartsOffset + i * kCartSize, kCartSize, fieldBytes(Carts[size_t(i)], kCartSize));
    return bytes;
}

ICSetRecord ICSetRecord::fromBytes(const QByteArray &input)
{
    // Cut or zero-filled to one whole record, which keeps the fixed offsets below inside the array
    // for any input, even an empty one.
    const QByteArray bytes = input.left(kRecordSize).leftJustified(kRecordSize, '\0');
    ICSetRecord r;
    r.Reserved1 = qFromLittleEndian<qint16>(bytes.constData());
    r.Reserved2 = qFromLittleEndian<qint16>(bytes.constData() + 2);
    // 8-bit texts of the station's code page, byte for byte.
    r.Title = qlGeneral::Windows1252ToString(bytes.mid(kTitleOffset, kTitleSize));
    r.ReservedBytes = bytes.mid(kReservedOffset, kReservedBytesSize);
    for (int i = 0; i < kCartsPerSet; ++i)
        r.Carts[size_t(i)] = qlGeneral::Windows1252ToString(bytes.mid(kCartsOffset + i * kCartSize, kCartSize));
    return r;
}

ICSetRecord ICSetRecord::titled(const QString &title)
{
    ICSetRecord r;
    r.Title = title;
    // The carts are filled with zero characters and not left empty, since toBytes pads an empty
    // text with spaces.
    for (QString &cart : r.Carts)
        cart = QString(kCartSize, QChar(0));
    return r;
}

} // namespace InstantCartsFN
