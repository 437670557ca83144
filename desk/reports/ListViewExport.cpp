/*
 * Turns a tree list's captions and top-level rows into separated text and writes it to a file. The
 * text is built whole in memory, line by line, with field deciding on the quotes of a single cell.
 * Only then is the file opened, so a failure while writing leaves an existing file as it was.
 */
#include "ListViewExport.h"

#include <QSaveFile>
#include <QStringList>
#include <QTreeWidget>

namespace desk {

namespace {

QString field(const QString &text, const QString &separator)
{
    // With a comma as separator, the cell 5" reel, blue becomes "5"" reel, blue". The inner quotes
    // are doubled before the outer pair is added, or the outer ones would be doubled too.
    if (!text.contains(separator) && !text.contains(QLatin1Char('"')) && !text.contains(QLatin1Char('\r')) &&
        !text.contains(QLatin1Char('\n')))
        return text;
    QString quoted = text;
    quoted.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString line(const QStringList &cells, const QString &separator)
{
    QStringList fields;
    for (const QString &cell : cells)
        fields << field(cell, separator);
    return fields.join(separator) + QLatin1String("\r\n");
}

} // namespace

bool WriteListViewToFile(const QTreeWidget &list, const QString &path, const QString &separator, bool selectedOnly,
                         QString *error)
{
    const int columns = list.columnCount();
    QString text;
    QStringList cells;
    for (int c = 0; c < columns; ++c)
        cells << (list.headerItem() ? list.headerItem()->text(c) : QString());
    text += line(cells, separator);
    for (int r = 0; r < list.topLevelItemCount(); ++r) {
        const QTreeWidgetItem *item = list.topLevelItem(r);
        if (selectedOnly && !item->isSelected())
            continue;
        cells.clear();
        for (int c = 0; c < columns; ++c)
            cells << item->text(c);
        text += line(cells, separator);
    }
    QSaveFile file(path);
    // The size compared below is that of the UTF-8 bytes, which can exceed the number of
    // characters.
    const QByteArray bytes = text.toUtf8();
    // The steps run in this order and stop at the first that fails. Only commit puts the new file
    // in place of the old; without it the temporary file is dropped.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

} // namespace desk
