#pragma once
// The news log: a plain text journal of a news database in its own folder,
// one file per workstation and day ("<folder>/Logs/<computer>.yyyymmdd.log"),
// one line per entry ("hh:mm:ss - <text>" and CR LF). Nothing reads it back.

#include <QDate>
#include <QString>
#include <QTime>

namespace newscore::NewsLog {

// The log folder of a database folder; "" for an empty folder.
QString LogFolder(const QString &databaseLocation);
QString LogFileName(const QString &databaseLocation, const QString &computerName, const QDate &date);
QString LogLine(const QTime &time, const QString &text);

} // namespace newscore::NewsLog
