#include "TransportImport.h"

#include "utility/UtilityObjects.h"
#include "zip/ZIPFunctions.h"

#include "audiostore/DuzoRazAudio.h"
#include "audiostore/StoreFlags.h"
#include "zip/ZipReader.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <pugixml.hpp>

namespace AudioManipulation_FN {

namespace {

struct Description {
    QString audioFile;
    QString category;
    QString contentType;
};

QString childText(const pugi::xml_node &node, const char *name)
{
    return QString::fromUtf8(node.child(name).text().get()).trimmed();
}

// The first description in the folder that names a song or a link.
bool readDescription(const QDir &folder, Description *description)
{
    const QStringList files = folder.entryList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name);
    for (const QString &file : files) {
        pugi::xml_document document;
        if (!document.load_file(folder.filePath(file).toUtf8().constData()))
            continue;
        pugi::xml_node item = document.select_node("/orvella/song").node();
        if (!item)
            item = document.select_node("/orvella/link").node();
        if (!item)
            continue;
        description->audioFile = childText(item, "audiofile");
        description->category = childText(item, "category");
        description->contentType = childText(item, "contenttype");
        return true;
    }
    return false;
}

} // namespace

bool ImportTransportFile(audiostore::DuzoRazAudio &store, const QString &cart, const QString &package,
                         zipfile::ZipReader &unzipper, QString *error)
{
    QTemporaryDir folder;
    if (!folder.isValid()) {
        *error =
            QStringLiteral("There is no temporary folder to unpack the Transport File in: ") + folder.errorString();
        return false;
    }
    if (ZIPFunctions::UnzipFiles(package, folder.path(), QStringLiteral("*.*"), unzipper) != 0) {
        *error = QStringLiteral("The Transport File could not be unpacked: ") + unzipper.ErrorText();
        return false;
    }
    const QDir unpacked(folder.path());
    Description description;
    if (!readDescription(unpacked, &description)) {
        *error = QStringLiteral("The Transport File holds no description of a cart.");
        return false;
    }
    // The description is outside input: its audio entry must be a file of
    // the package's top folder, nothing else.
    const QFileInfo audio(unpacked.filePath(description.audioFile));
    if (description.audioFile.isEmpty() || description.audioFile.contains(QLatin1Char('/')) ||
        description.audioFile.contains(QLatin1Char('\\')) || !audio.isFile() ||
        audio.absoluteDir() != QDir(unpacked.absolutePath())) {
        *error = QStringLiteral("The Transport File does not hold the audio its description names.");
        return false;
    }
    const ql::GlobalUtility &pairs = ql::globalUtility();
    QString metadata;
    if (!description.contentType.isEmpty())
        metadata = pairs.AppendPair(metadata, QStringLiteral("ContentTypeNumber"), description.contentType);
    if (!description.category.isEmpty())
        metadata = pairs.AppendPair(metadata, QStringLiteral("CategoryNumber"), description.category);
    if (!store.ImportAudioFile(cart, audio.absoluteFilePath(),
                               audiostore::cifReadDetails | audiostore::cifApplyMetadata, package, metadata)) {
        *error = store.LastError();
        return false;
    }
    return true;
}

} // namespace AudioManipulation_FN
