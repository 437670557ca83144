// The zip reader over any package: it opens or refuses, and an unpack that
// succeeds leaves nothing outside the folder it was given and no link inside
// it; one that fails leaves no file behind.

#include "FuzzSupport.h"

#include "zip/ZipReader.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

namespace {

// Every file and folder below `root`, as paths relative to it.
QStringList everythingBelow(const QString &root)
{
    QStringList found;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        found << QDir(root).relativeFilePath(it.next());
    found.sort();
    return found;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString package = fuzzing::writeScratchFile(QStringLiteral("any.zip"),
                                                      QByteArray(reinterpret_cast<const char *>(data), int(size)));
    // The unpack folder sits in a room of its own, so anything written beside
    // it shows up as a new entry of the room.
    const QString room = fuzzing::scratchFolder() + QStringLiteral("/room");
    QDir(room).removeRecursively();
    const QString folder = room + QStringLiteral("/into");
    FUZZ_CHECK(QDir().mkpath(folder), QStringLiteral("cannot make the unpack folder"));

    zipfile::ZipReader reader;
    if (reader.Open(package) != zipfile::zeOK)
        return 0;
    const int16_t result = reader.Extract(folder);

    const QStringList below = everythingBelow(room);
    for (const QString &entry : below) {
        FUZZ_CHECK(entry == QLatin1String("into") || entry.startsWith(QLatin1String("into/")),
                   QStringLiteral("written outside the folder: ") + entry);
        FUZZ_CHECK(!QFileInfo(room + u'/' + entry).isSymLink(), QStringLiteral("a link was unpacked: ") + entry);
    }
    if (result != zipfile::zeOK) {
        for (const QString &entry : below)
            FUZZ_CHECK(QFileInfo(room + u'/' + entry).isDir(),
                       QStringLiteral("a failed unpack left a file: ") + entry);
    }
    return 0;
}
