#include "ImportListText.h"

#include "files/FileOperations.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace desk::importwizard {

QString TextListLinePath(const QString &line, bool doubledQuotes)
{
    if (!line.startsWith(QLatin1Char('"')))
        return line;
    if (!doubledQuotes) {
        const qsizetype close = line.indexOf(QLatin1Char('"'), 1);
        return close < 0 ? line.mid(1) : line.mid(1, close - 1);
    }
    QString path;
    for (qsizetype i = 1; i < line.size(); ++i) {
        if (line.at(i) == QLatin1Char('"')) {
            if (i + 1 >= line.size() || line.at(i + 1) != QLatin1Char('"'))
                break;
            ++i;
        }
        path += line.at(i);
    }
    return path;
}

QString TextListRefusal(const QStringList &paths)
{
    for (const QString &entry : paths)
        if (entry.contains(QLatin1Char('\n')) || entry.contains(QLatin1Char('\r')))
            return QStringLiteral("The list cannot be saved: the name of the file '%1' holds a line break, which a "
                                  "list of one file a line cannot keep. Rename the file or leave it out of the list.")
                .arg(QString(entry).replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' ')));
    return {};
}

ListRead ReadTextList(ImportListLoad &load)
{
    QFile file(load.listPath);
    if (!file.open(QIODevice::ReadOnly))
        return ListRead::Completed;
    while (!file.atEnd()) {
        const QString line = qlGeneral::ReadFileLine(file);
        const QString entry = TextListLinePath(line);
        if (entry.isEmpty())
            continue;
        QString path = ListEntryPath(load, entry);
        // Lists of other programs end a quoted name at the next quote
        // whatever follows it (two quoted names on a line whose line end
        // was a lone CR).
        if (!QFileInfo(path).isFile())
            path = ListEntryPath(load, TextListLinePath(line, false));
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
    if (error = TextListRefusal(paths); !error.isEmpty())
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        error = file.errorString();
        return false;
    }
    for (const QString &entry : paths)
        file.write(QByteArrayLiteral("\"") + QString(entry).replace(QStringLiteral("\""), QStringLiteral("\"\"")).toUtf8() +
                   QByteArrayLiteral("\"\r\n"));
    if (!file.commit()) {
        error = file.errorString();
        return false;
    }
    return true;
}

} // namespace desk::importwizard
