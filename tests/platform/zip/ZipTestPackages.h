#pragma once
// Packages for the zip tests: written with the zip writer, with the unsafe
// kinds a writer of ours never makes put in by changing the bytes.

#include "zip/ZipWriter.h"

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QList>
#include <QPair>
#include <QString>
#include <QtEndian>

namespace ziptest {

// A package of (name, content) entries; false when it could not be written.
inline bool writePackage(const QString &path, const QList<QPair<QString, QByteArray>> &entries)
{
    zipfile::ZipWriter writer;
    for (const auto &[name, data] : entries)
        writer.AddData(name, data);
    return writer.Write(path);
}

// Makes entry `number` (from 0) of the package a symbolic link, as a Unix
// zip program records one: the file mode in its central directory entry.
inline bool makeLink(const QString &path, int number)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return false;
    QByteArray bytes = file.readAll();
    qsizetype at = -1;
    for (int n = 0; n <= number; ++n) {
        at = bytes.indexOf(QByteArray("PK\x01\x02", 4), at + 1);
        if (at < 0)
            return false;
    }
    // The external attributes, 38 bytes into the entry: the mode above 16 bits.
    qToLittleEndian<quint32>(quint32(0120777) << 16, bytes.data() + at + 38);
    file.seek(0);
    return file.write(bytes) == bytes.size();
}

// Changes one byte inside the first entry's packed data, so that it no
// longer unpacks to what was packed.
inline bool spoilData(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return false;
    QByteArray bytes = file.readAll();
    if (bytes.size() < 30 || !bytes.startsWith(QByteArray("PK\x03\x04", 4)))
        return false;
    const qsizetype data = 30 + qFromLittleEndian<quint16>(bytes.constData() + 26) +
                           qFromLittleEndian<quint16>(bytes.constData() + 28);
    if (data + 2 >= bytes.size())
        return false;
    bytes[data + 1] = char(bytes[data + 1] ^ 0x55);
    file.seek(0);
    return file.write(bytes) == bytes.size();
}

// What lies below `folder` apart from the packages, by relative path, sorted:
// files, and folders too when asked.
inline QStringList unpackedBelow(const QString &folder, bool withFolders)
{
    QStringList found;
    QDirIterator it(folder, (withFolders ? QDir::AllEntries : QDir::Files) | QDir::NoDotAndDotDot | QDir::System |
                                QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString name = QDir(folder).relativeFilePath(it.next());
        if (!name.endsWith(QLatin1String(".zip")))
            found << name;
    }
    found.sort();
    return found;
}

} // namespace ziptest
