#include "ImportListText.h"

#include "files/FileOperations.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace desk::importwizard {

QString TextListLinePath(const QString &line)
{
    if (!line.startsWith(QLatin1Char('"')))
        return line;
    const qsizetype close = line.indexOf(QLatin1Char('"'), 1);
    return close < 0 ? line.mid(1) : line.mid(1, close - 1);
}

ListRead ReadTextList(ImportListLoad &load)
{
    QFile file(load.listPath);
    if (!file.open(QIODevice::ReadOnly))
        return ListRead::Completed;
    while (!file.atEnd()) {
        const QString entry = TextListLinePath(qlGeneral::ReadFileLine(file));
        if (entry.isEmpty())
            continue;
        const QString path = ListEntryPath(load, entry);
        if (!QFileInfo(path).isFile())
            continue;
        ImportRowRequest row;
        row.FileName = path;
        load.add(row);
        if (load.stopped())
            break;
    }
    return ListRead::Completed;
}

bool WriteTextList(const QString &path, const QStringList &paths, QString &error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        error = file.errorString();
        return false;
    }
    for (const QString &entry : paths)
        file.write(QByteArrayLiteral("\"") + entry.toUtf8() + QByteArrayLiteral("\"\r\n"));
    if (!file.commit()) {
        error = file.errorString();
        return false;
    }
    return true;
}

} // namespace desk::importwizard
