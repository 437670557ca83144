/*
 * Turns a cart item into lines of name=value text and reads such text back into an item.
 * DetailsToText writes a marker line, then the reference, fields, actions and log; DetailsFromText
 * demands the marker and applies whatever lines it understands. Both sides share the escaping,
 * which keeps each value on one line, and the rule for which fields travel.
 */
#include "audiostore/DetailsText.h"

#include "audiostore/HDItem.h"

#include <QStringList>

namespace audiostore {

namespace {

// Written after the marker; the reader accepts any version.
constexpr int kDetailsVersion = 1;

QString escaped(const QString &value)
{
    QString out;
    out.reserve(value.size());
    for (const QChar c : value) {
        // The backslash itself must be doubled: otherwise the text C:\new would come back with a
        // line break in place of \n.
        if (c == QLatin1Char('\\'))
            out += QStringLiteral("\\\\");
        else if (c == QLatin1Char('\n'))
            out += QStringLiteral("\\n");
        else if (c == QLatin1Char('\r'))
            out += QStringLiteral("\\r");
        else if (c.isNull())
            out += QStringLiteral("\\0"); // a tag's text would end there
        else
            out += c;
    }
    return out;
}

QString unescaped(const QString &value)
{
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        // A lone backslash at the very end has nothing to escape and is kept.
        if (c != QLatin1Char('\\') || i + 1 >= value.size()) {
            out += c;
            continue;
        }
        // Stepping past the second character keeps a doubled backslash followed by n from being
        // read as a line break.
        const QChar next = value.at(++i);
        out += next == QLatin1Char('n')   ? QChar(QLatin1Char('\n'))
               : next == QLatin1Char('r') ? QChar(QLatin1Char('\r'))
               : next == QLatin1Char('0') ? QChar(0)
                                          : next;
    }
    return out;
}

// The fields that travel with the file: not those of the file itself, nor
// the picture count (the pictures stay with the cart).
bool travelsWithFile(const CartFieldInfo &info)
{
    return (info.group != cfgAudioFile || info.field == CartField::SourceFile) && info.group != cfgPictures;
}

} // namespace

QString DetailsToText(const HDItem &item)
{
    QStringList lines;
    lines << QString::fromLatin1(kDetailsMarker) + QLatin1Char('=') + QString::number(kDetailsVersion);
    lines << QStringLiteral("Reference=") + escaped(item.Reference());
    for (const CartFieldInfo &info : CartFields()) {
        if (!travelsWithFile(info))
            continue;
        lines << info.column.toString() + QLatin1Char('=') + escaped(CartFieldText(info, item.value(info.field)));
    }
    for (int set = 1; set <= 3; ++set) {
        for (int point = 0; point < kTimingPointCount; ++point) {
            const auto action = item.Action(static_cast<ActionPoint>(point), set);
            if (action->isEmpty())
                continue;
            // The command is filled in last because a later arg() would replace a "%1" inside it.
            lines << QStringLiteral("Action%1.%2=%3|%4|%5")
                         .arg(set)
                         .arg(point)
                         .arg(action->HardwareLine())
                         .arg(action->HardwareType())
                         .arg(escaped(action->Command()));
        }
    }
    for (int n = 1; n <= item.LogEntryCount(); ++n) {
        // Date and text go into one arg() call for the same reason.
        lines << QStringLiteral("Log%1=%2|%3")
                     .arg(n)
                     .arg(item.LogEntryDate(n).toString(Qt::ISODateWithMs), escaped(item.LogEntryText(n)));
    }
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

// Answers false only without the marker, leaving the item untouched; later lines that make no
// sense are skipped.
bool DetailsFromText(const QString &text, HDItem &item, const OutsideTiming &timing)
{
    const QStringList lines = text.split(QLatin1Char('\n'));
    if (lines.isEmpty() || !lines.first().trimmed().startsWith(QString::fromLatin1(kDetailsMarker) + QLatin1Char('=')))
        return false;
    bool logSeen = false;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        QString line = lines.at(i);
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        // The first equals sign ends the name, so values may contain more.
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals <= 0)
            continue;
        const QString name = line.left(equals);
        const QString value = line.mid(equals + 1);
        CartField field;
        if (name.startsWith(QLatin1String("Action"))) {
            const QStringList where = name.mid(6).split(QLatin1Char('.'));
            const QStringList parts = value.split(QLatin1Char('|'));
            if (where.size() != 2 || parts.size() < 3)
                continue;
            const int set = where.at(0).toInt();
            const int point = where.at(1).toInt();
            if (set < 1 || set > 3 || point < 0 || point >= kTimingPointCount)
                continue;
            const auto action = item.Action(static_cast<ActionPoint>(point), set);
            action->setHardwareLine(parts.at(0).toInt());
            action->setHardwareType(parts.at(1).toInt());
            action->setCommand(unescaped(QStringList(parts.mid(2)).join(QLatin1Char('|'))));
        } else if (name.startsWith(QLatin1String("Log")) && name.size() > 3 && name.at(3).isDigit()) {
            // The first log line clears the item's log, so the text replaces it; without log lines
            // the old log stays.
            if (!logSeen) {
                item.ClearLog();
                logSeen = true;
            }
            const qsizetype bar = value.indexOf(QLatin1Char('|'));
            if (bar < 0)
                continue;
            item.AddLogEntry(QDateTime::fromString(value.left(bar), Qt::ISODateWithMs), unescaped(value.mid(bar + 1)));
        } else if (name == QLatin1String("Reference")) {
            continue; // the cart the file belongs to now decides
        } else if (CartFieldByName(name, &field)) {
            const CartFieldInfo &info = CartFieldInfoOf(field);
            const QString plain = unescaped(value);
            // The caller's `timing` can refuse single fields, which then keep the item's value.
            if (!travelsWithFile(info) || !timing.accepts(field, plain))
                continue;
            item.setValue(field, CartFieldValue(info, plain));
        }
    }
    return true;
}

} // namespace audiostore
