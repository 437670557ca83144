#include "ImportTitles.h"

#include "ImportFileRow.h"

#include <QStringList>

namespace desk::importwizard {

namespace {

QString separatorText(const QString &box)
{
    return box.compare(QLatin1String("{space}"), Qt::CaseInsensitive) == 0 ? QStringLiteral(" ") : box;
}

QString withoutMarks(QString text) { return text.remove(QLatin1Char('_')).remove(QLatin1Char('"')); }

} // namespace

TitleLines InterpretTitle(int choice, const QString &separator1, const QString &separator2, const QString &name,
                          const QString &record)
{
    TitleLines lines{name, {}, {}};
    if (choice == tpTitleArtist || choice == tpArtistTitle) {
        for (const QString &box : {separator1, separator2}) {
            const QString separator = separatorText(box);
            if (separator.isEmpty() || !name.contains(separator, Qt::CaseInsensitive))
                continue;
            const QStringList parts = name.split(separator, Qt::KeepEmptyParts, Qt::CaseInsensitive);
            const QString first = parts.value(0).trimmed();
            const QString second = parts.size() > 1 ? parts.at(1).trimmed() : QString();
            lines.Title = choice == tpTitleArtist ? first : second;
            lines.Artist = choice == tpTitleArtist ? second : first;
            lines.Description = parts.size() > 2 ? parts.at(2).trimmed() : QString();
            break;
        }
    }
    lines.Title = withoutMarks(lines.Title);
    lines.Artist = withoutMarks(lines.Artist);
    lines.Description = withoutMarks(lines.Description);
    if (choice == tpEmbedded) {
        const auto take = [&](const char *key, QString &line) {
            if (const QString value = RecordValue(record, QString::fromLatin1(key)); !value.isEmpty())
                line = value;
        };
        take("ItemTitle", lines.Title);
        take("ItemArtist", lines.Artist);
        take("ItemAlbum", lines.Description);
        take("ItemDescription", lines.Description);
    }
    return lines;
}

} // namespace desk::importwizard
