// Bringing a transport file (TransportFile.h) into a cart: the package is
// unpacked into a temporary folder, its description read, and its audio
// file imported with the description's details (title, artists, timing
// points and their actions, dates, notes, content type and category) over
// the cart's own; a detail the description leaves empty keeps the cart's
// value. The temporary folder goes whatever happens.
#include "audiostore/CarriedDetails.h"
#include "audiostore/CartField.h"
#include "audiostore/CartImporter.h"
#include "audiostore/DuzoRazAudio.h"
#include "audiostore/HDItem.h"
#include "audiostore/TransportFile.h"

#include "zip/ZipReader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QXmlStreamReader>

namespace audiostore {

namespace {

// The <details> element: one element per stored field, named as its column
// (an empty one holds nothing).
void readDetails(QXmlStreamReader &xml, CarriedDetails &details, const OutsideTiming &timing)
{
    while (xml.readNextStartElement()) {
        CartField field;
        if (CartFieldByName(xml.name().toString(), &field))
            details.setField(field, xml.readElementText(), timing);
        else
            xml.skipCurrentElement();
    }
}

// The <actions> element: the timing points' actions that are set.
void readActions(QXmlStreamReader &xml, CarriedDetails &details)
{
    while (xml.readNextStartElement()) {
        if (xml.name() != QLatin1String("action")) {
            xml.skipCurrentElement();
            continue;
        }
        const auto attributes = xml.attributes();
        bool setOk = false;
        bool pointOk = false;
        const int set = attributes.value(QLatin1String("set")).toInt(&setOk);
        const int point = attributes.value(QLatin1String("point")).toInt(&pointOk);
        const int line = attributes.value(QLatin1String("line")).toInt();
        const int type = attributes.value(QLatin1String("type")).toInt();
        const QString command = xml.readElementText();
        if (!setOk || !pointOk || set < 1 || set > 3 || point < 0 || point >= kTimingPointCount)
            continue;
        details.setAction(set, static_cast<ActionPoint>(point), command,
                          line >= 0 && line <= kMaxHardwareLine ? line : 0,
                          type >= haClear && type <= haPulse ? type : haClear);
    }
}

bool readDescription(const QDir &folder, TransportDescriptionFields *fields, const OutsideTiming &timing)
{
    const QStringList files = folder.entryList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name);
    for (const QString &file : files) {
        TransportDescriptionFields found;
        if (ReadTransportDescriptionFile(folder.filePath(file), &found, timing)) {
            *fields = found;
            return true;
        }
    }
    return false;
}

// A value for the metadata text: digits only, as the description writes
// them, so no value can carry a further pair.
QString numberPair(const QString &name, const QString &value)
{
    bool whole = false;
    const int number = value.toInt(&whole);
    return whole ? name + QLatin1Char('=') + QString::number(number) : QString();
}

} // namespace

bool ReadTransportDescriptionFile(const QString &path, TransportDescriptionFields *fields, const OutsideTiming &timing)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QXmlStreamReader xml(&file);
    if (!xml.readNextStartElement() || xml.name() != QLatin1String(kTransportRoot))
        return false;
    while (xml.readNextStartElement()) {
        if (xml.name() != QLatin1String("song") && xml.name() != QLatin1String("link")) {
            xml.skipCurrentElement();
            continue;
        }
        auto details = std::make_shared<CarriedDetails>();
        bool detailed = false;
        while (xml.readNextStartElement()) {
            const QString name = xml.name().toString();
            if (name == QLatin1String("audiofile")) {
                fields->audioFile = xml.readElementText().trimmed();
            } else if (name == QLatin1String("category")) {
                fields->category = xml.readElementText().trimmed();
            } else if (name == QLatin1String("contenttype")) {
                fields->contentType = xml.readElementText().trimmed();
            } else if (name == QLatin1String("details")) {
                readDetails(xml, *details, timing);
                detailed = true;
            } else if (name == QLatin1String("actions")) {
                readActions(xml, *details);
            } else {
                xml.skipCurrentElement();
            }
        }
        if (detailed)
            fields->details = details;
        return !xml.hasError();
    }
    return false;
}

bool DuzoRazAudio::ImportTransportFile(const QString &cart, const QString &package, zipfile::ZipReader &unzipper,
                                       int32_t flags)
{
    if (!ready())
        return false;
    QTemporaryDir folder;
    if (!folder.isValid())
        return fail(srFile, QStringLiteral("There is no temporary folder to unpack the Transport File in: ") +
                                folder.errorString());
    int16_t unpacked = unzipper.Open(package);
    if (unpacked == zipfile::zeOK)
        unpacked = unzipper.Extract(folder.path());
    const QString zipError = unzipper.ErrorText();
    unzipper.Close();
    if (unpacked != zipfile::zeOK)
        return fail(unpacked == zipfile::zeCancelled ? srCancelled : srFile,
                    QStringLiteral("The Transport File could not be unpacked: ") + zipError);
    const QDir top(folder.path());
    TransportDescriptionFields description;
    const OutsideTiming timing(package, [this](const QString &line) { trace(line); });
    if (!readDescription(top, &description, timing))
        return fail(srFile, QStringLiteral("The Transport File holds no description of a cart."));
    // The description is outside input: its audio entry must be a file of
    // the package's top folder, nothing else.
    const QFileInfo audio(top.filePath(description.audioFile));
    if (description.audioFile.isEmpty() || description.audioFile.contains(QLatin1Char('/')) ||
        description.audioFile.contains(QLatin1Char('\\')) || !audio.isFile() ||
        audio.absoluteDir() != QDir(top.absolutePath()))
        return fail(srFile, QStringLiteral("The Transport File does not hold the audio its description names."));
    QStringList metadata;
    for (const QString &pair : {numberPair(QStringLiteral("ContentTypeNumber"), description.contentType),
                                numberPair(QStringLiteral("CategoryNumber"), description.category)})
        if (!pair.isEmpty())
            metadata << pair;
    // The description's details are what a transport file exists to carry.
    // The audio file's own copy of them is read only for a package without
    // them (an older kind): it names every field, so it would put the ones
    // the description leaves empty over the cart's.
    CartImporter importer(*this, m_copier);
    importer.setCarriedDetails(description.details);
    const int32_t details = description.details ? 0 : cifReadDetails;
    if (importer.Import(cart, audio.absoluteFilePath(), (flags & ~cifReadDetails) | details | cifApplyMetadata, package,
                        metadata.join(QLatin1Char(' '))))
        return true;
    return fail(importer.errorNumber(), importer.error());
}

} // namespace audiostore
