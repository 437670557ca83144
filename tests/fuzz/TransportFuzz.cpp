// Transport descriptions (the XML of a transport package). Chosen by the
// first byte:
// - any bytes as a description file: the reading ends, and an audio entry
//   it gives is only a name;
// - a cart whose title and notes come from the input, described and read
//   back: the title reads as written, but for the characters XML cannot
//   carry, which become U+FFFD; a blank title is carried as none.

#include "FuzzSupport.h"

#include "audiostore/CarriedDetails.h"
#include "audiostore/CartField.h"
#include "audiostore/HDItem.h"
#include "audiostore/TransportFile.h"

namespace {

// What the description keeps of a text: characters XML 1.0 cannot carry
// become U+FFFD.
QString carried(const QString &text)
{
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            out += c;
            out += text.at(++i);
        } else if (c.isSurrogate() || (c.unicode() < 0x20 && c != u'\t' && c != u'\n' && c != u'\r') ||
                   c.unicode() == 0xFFFE || c.unicode() == 0xFFFF) {
            out += QChar(0xFFFD);
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char *>(data) + 1, qsizetype(size - 1));
    audiostore::TransportDescriptionFields fields;
    if (data[0] & 1) {
        const QString path = fuzzing::writeScratchFile(QStringLiteral("any.xml"), bytes);
        audiostore::ReadTransportDescriptionFile(path, &fields);
        return 0;
    }
    const QString title = QString::fromUtf8(bytes);
    audiostore::HDItem item;
    item.setValue(audiostore::CartField::Title, title);
    const QString path =
        fuzzing::writeScratchFile(QStringLiteral("written.xml"), audiostore::TransportDescription(item, "00042.wav"));
    FUZZ_CHECK(audiostore::ReadTransportDescriptionFile(path, &fields), QStringLiteral("a written description does not read"));
    FUZZ_CHECK(fields.audioFile == QLatin1String("00042.wav") && fields.details,
               QStringLiteral("the audio entry reads as ") + fields.audioFile);
    // A blank title is no detail: it leaves the cart's own.
    const QString expected = carried(title).trimmed().isEmpty() ? QString() : carried(title);
    audiostore::HDItem read;
    fields.details->applyTo(read);
    FUZZ_CHECK(read.Title() == expected, QStringLiteral("wrote [%1] read [%2]").arg(expected, read.Title()));
    return 0;
}
