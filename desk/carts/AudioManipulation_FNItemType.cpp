// What kind of item a file to import holds: the details an audio file
// carries, or the description inside a transport file.
#include "AudioManipulation_FN.h"

#include "run/ProgramObjects.h"
#include "vb/VbMath.h"

#include "audiostore/DarirarerSettings.h"
#include "audiostore/DuzoRazAudio.h"
#include "audiostore/HDItem.h"
#include "errors/ErrorReporting.h"
#include "files/TempFiles.h"
#include "trace/Trace.h"
#include "zip/ZIPFunctions.h"
#include "zip/ZipReader.h"

#include <QDir>
#include <QFileInfo>
#include <pugixml.hpp>

namespace AudioManipulation_FN {

namespace {

const QString kRoutine = QStringLiteral("AudioManipulation_FN:GetItemTypeFromAudioFile");

// The whole number a description's node holds, as the leading-number
// conversion reads it.
int32_t categoryIn(const pugi::xml_document &document, const char *path)
{
    const pugi::xpath_node node = document.select_node(path);
    return node ? ql::vbRoundToInt(ql::vbVal(QString::fromUtf8(node.node().text().get()))) : 0;
}

// Searches the descriptions unpacked into `folder`, in name order, for a
// song or a link; 0 when none says.
int32_t itemTypeInDescriptions(const QString &folder, bool &IsTransportFile, int32_t &Category)
{
    const QFileInfoList files = QDir(folder).entryInfoList({QStringLiteral("*.XML"), QStringLiteral("*.xml")},
                                                          QDir::Files | QDir::NoSymLinks, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo &file : files) {
        qlGeneral::WriteTrace(QStringLiteral("Found File ") + file.fileName(), qlGeneral::kTraceEntryLevel);
        pugi::xml_document document;
        if (!document.load_file(QFile::encodeName(file.filePath()).constData()) || !document.first_child())
            continue;
        if (document.select_node("/orvella/song")) {
            IsTransportFile = true;
            Category = categoryIn(document, "/orvella/song/category");
            return 7;
        }
        if (document.select_node("/orvella/link")) {
            IsTransportFile = true;
            Category = categoryIn(document, "/orvella/link/category");
            return 3;
        }
    }
    return 0;
}

int32_t transportItemType(const QString &FileName, bool Silent, bool &IsTransportFile, int32_t &Category,
                          qlGeneral::TraceScope &trace)
{
    const QString folder = qlGeneral::GetTempFolder();
    if (folder.isEmpty()) {
        qlGeneral::ErrorMessage(QStringLiteral("creating a temporary folder to examine the Transport File in"), 75,
                                Silent);
        trace.exit(QStringLiteral("Couldn't create temp folder"));
        return 0;
    }
    int32_t result = 0;
    zipfile::ZipReader reader;
    if (ZIPFunctions::UnzipFiles(FileName, folder, QStringLiteral("*.XML"), reader) != 0)
        qlGeneral::WriteTrace(QStringLiteral("Failed to extract any XML files from the ZIP"),
                              qlGeneral::kTraceEntryLevel);
    else
        result = itemTypeInDescriptions(folder, IsTransportFile, Category);
    // The folder goes whatever was found in it.
    QDir(folder).removeRecursively();
    return result;
}

} // namespace

int32_t GetItemTypeFromAudioFile(const QString &FileName, bool Silent, bool &IsTransportFile, int32_t &Category)
{
    qlGeneral::TraceScope trace(kRoutine, QStringLiteral("Start ") + kRoutine + QLatin1Char(' ') + FileName);
    IsTransportFile = false;
    Category = 0;
    const QFileInfo file(FileName);
    if (!file.isFile() || file.size() <= 0) {
        trace.exit(QStringLiteral("File Missing"));
        return 0;
    }
    const QString extension = file.suffix().toUpper();
    if (extension == QLatin1String("ZIP"))
        return transportItemType(FileName, Silent, IsTransportFile, Category, trace);
    static const QStringList audio{QStringLiteral("WAV"), QStringLiteral("MP2"), QStringLiteral("MP3"),
                                   QStringLiteral("OGG"), QStringLiteral("WMA")};
    if (!audio.contains(extension))
        return 0;
    audiostore::HDItem item;
    if (!item.ReadDetailsFromFile(FileName))
        return 0;
    const std::shared_ptr<audiostore::DuzoRazAudio> store = desk::programObjects().DuzoRazAudio;
    const std::shared_ptr<audiostore::DarirarerSettings> settings = store ? store->DarirarerSettings() : nullptr;
    const int32_t contentType = settings ? settings->GetContentTypeNumber(item.ContentTypeName()) : -1;
    if (contentType != 1)
        return 3;
    Category = item.CategoryNumber();
    return 7;
}

} // namespace AudioManipulation_FN
