// Timing points from outside the store, read as an import reads them: the
// details a WAV file carries (its cart chunk: the details text or another
// program's post timers), a transport description's details, and import
// metadata pairs; then fitted within the audio. The first byte chooses the
// source, the next two give the audio's length in frames at 8 kHz, the rest
// is the source's bytes. Property: every timing point of the cart is a
// finite number within the audio's length (sets 2 and 3 may keep their
// empty audio end), and set 1 plays to an end within the audio.

#include "FuzzSupport.h"

#include "audiostore/CarriedDetails.h"
#include "audiostore/CartField.h"
#include "audiostore/CartFileDetails.h"
#include "audiostore/CartImporter.h"
#include "audiostore/HDItem.h"
#include "audiostore/OutsideTiming.h"
#include "audiostore/TransportFile.h"

#include <QtEndian>
#include <cmath>

namespace {

constexpr int kRate = 8000;

QByteArray chunk(const QByteArray &id, const QByteArray &payload)
{
    QByteArray out = id;
    char size[4];
    qToLittleEndian<quint32>(quint32(payload.size()), size);
    out += QByteArray(size, 4) + payload;
    if (payload.size() & 1)
        out += '\0';
    return out;
}

// A mono 16-bit WAV file of that many silent frames, with the cart chunk.
QByteArray wavFile(int frames, const QByteArray &cart)
{
    QByteArray format(16, '\0');
    qToLittleEndian<quint16>(1, format.data());
    qToLittleEndian<quint16>(1, format.data() + 2);
    qToLittleEndian<quint32>(kRate, format.data() + 4);
    qToLittleEndian<quint32>(kRate * 2, format.data() + 8);
    qToLittleEndian<quint16>(2, format.data() + 12);
    qToLittleEndian<quint16>(16, format.data() + 14);
    const QByteArray body = "WAVE" + chunk("fmt ", format) + chunk("cart", cart) + chunk("data", QByteArray(frames * 2, '\0'));
    char size[4];
    qToLittleEndian<quint32>(quint32(body.size()), size);
    return "RIFF" + QByteArray(size, 4) + body;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace audiostore;
    if (size < 3)
        return 0;
    const int frames = qFromLittleEndian<quint16>(data + 1);
    const float length = float(frames) / kRate;
    const QByteArray bytes(reinterpret_cast<const char *>(data) + 3, qsizetype(size - 3));
    const OutsideTiming timing(QStringLiteral("fuzzed"), {});
    HDItem item;
    switch (data[0] % 3) {
    case 0: {
        const QString path = fuzzing::writeScratchFile(QStringLiteral("carried.wav"), wavFile(frames, bytes));
        ReadCartFileDetails(path, item, nullptr, &timing);
        break;
    }
    case 1: {
        const QString path = fuzzing::writeScratchFile(QStringLiteral("description.xml"), bytes);
        TransportDescriptionFields fields;
        if (ReadTransportDescriptionFile(path, &fields, timing) && fields.details)
            fields.details->applyTo(item);
        break;
    }
    default:
        CartImporter::ApplyMetadata(item, QString::fromUtf8(bytes), timing);
        break;
    }
    CartImporter::FitTiming(item, length, timing);

    for (const CartFieldInfo &info : CartFields()) {
        if (!IsTimingPoint(info.field))
            continue;
        const float value = item.value(info.field).toFloat();
        const bool emptyEnd =
            (info.field == CartField::AudioEnd2 || info.field == CartField::AudioEnd3) && value == -1.0f;
        FUZZ_CHECK(std::isfinite(value) && ((value >= 0.0f && value <= length) || emptyEnd),
                   QStringLiteral("%1 = %2 on audio of %3 s").arg(info.column.toString()).arg(double(value)).arg(double(length)));
    }
    FUZZ_CHECK(item.AudioEnd(1) <= length && (item.AudioEnd(1) > 0.0f || length == 0.0f),
               QStringLiteral("set 1 ends at %1 of %2 s").arg(double(item.AudioEnd(1))).arg(double(length)));
    return 0;
}
