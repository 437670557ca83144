#include "audiostore/TransportFile.h"

#include "audiostore/CartField.h"
#include "audiostore/HDItem.h"

#include <QFileInfo>
#include <QXmlStreamWriter>

namespace audiostore {

namespace {

constexpr int kMusicContentType = 1;

bool carriedByXml(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

// The text as character data: carriage returns as references, what XML
// cannot carry as the replacement character.
void writeText(QXmlStreamWriter &xml, const QString &text)
{
    QString run;
    for (const char32_t c : text.toUcs4()) {
        if (c == 0xD) {
            xml.writeCharacters(run);
            run.clear();
            xml.writeEntityReference(QStringLiteral("#13"));
        } else if (carriedByXml(c)) {
            run += QString::fromUcs4(&c, 1);
        } else {
            run += QChar(QChar::ReplacementCharacter);
        }
    }
    xml.writeCharacters(run);
}

void writeElement(QXmlStreamWriter &xml, const QString &name, const QString &text)
{
    xml.writeStartElement(name);
    writeText(xml, text);
    xml.writeEndElement();
}

QString utcText(const QDateTime &utc)
{
    return utc.isValid() ? utc.toUTC().toString(Qt::ISODate) : QString();
}

} // namespace

QString TransportItemElement(const HDItem &item)
{
    return item.ContentTypeNumber() == kMusicContentType ? QStringLiteral("song") : QStringLiteral("link");
}

QString TransportAudioEntry(const QString &cart, const QString &audioFile)
{
    const QString extension = QFileInfo(audioFile).suffix();
    return extension.isEmpty() ? cart : cart + QLatin1Char('.') + extension;
}

QString TransportDescriptionEntry(const QString &cart)
{
    return cart + QStringLiteral(".XML");
}

QByteArray TransportDescription(const HDItem &item, const QString &audioEntry)
{
    QByteArray out;
    QXmlStreamWriter xml(&out);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement(QString::fromLatin1(kTransportRoot));
    xml.writeAttribute(QStringLiteral("version"), QString::number(kTransportVersion));
    xml.writeStartElement(TransportItemElement(item));
    writeElement(xml, QStringLiteral("cart"), item.Reference());
    writeElement(xml, QStringLiteral("audiofile"), audioEntry);
    writeElement(xml, QStringLiteral("category"), QString::number(item.CategoryNumber()));
    writeElement(xml, QStringLiteral("contenttype"), QString::number(item.ContentTypeNumber()));
    writeElement(xml, QStringLiteral("title"), item.Title());
    writeElement(xml, QStringLiteral("created"), utcText(item.Created()));
    writeElement(xml, QStringLiteral("modified"), utcText(item.LastModifiedUtc()));

    xml.writeStartElement(QStringLiteral("details"));
    for (const CartFieldInfo &info : CartFields()) {
        // The store's own path says nothing where the package goes.
        const QString value =
            info.field == CartField::FileName ? audioEntry : CartFieldText(info, item.value(info.field));
        writeElement(xml, info.column.toString(), value);
    }
    xml.writeEndElement();

    xml.writeStartElement(QStringLiteral("actions"));
    for (int set = 1; set <= 3; ++set) {
        for (int point = 0; point < kTimingPointCount; ++point) {
            const auto action = item.Action(static_cast<ActionPoint>(point), set);
            if (!action || action->isEmpty())
                continue;
            xml.writeStartElement(QStringLiteral("action"));
            xml.writeAttribute(QStringLiteral("set"), QString::number(set));
            xml.writeAttribute(QStringLiteral("point"), QString::number(point));
            xml.writeAttribute(QStringLiteral("line"), QString::number(action->HardwareLine()));
            xml.writeAttribute(QStringLiteral("type"), QString::number(action->HardwareType()));
            writeText(xml, action->Command());
            xml.writeEndElement();
        }
    }
    xml.writeEndElement();

    xml.writeStartElement(QStringLiteral("log"));
    for (int n = 1; n <= item.LogEntryCount(); ++n) {
        xml.writeStartElement(QStringLiteral("entry"));
        xml.writeAttribute(QStringLiteral("date"), item.LogEntryDate(n).toString(Qt::ISODateWithMs));
        writeText(xml, item.LogEntryText(n));
        xml.writeEndElement();
    }
    xml.writeEndElement();

    xml.writeEndElement(); // song or link
    xml.writeEndElement(); // orvella
    xml.writeEndDocument();
    return out;
}

} // namespace audiostore
