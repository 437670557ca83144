#pragma once
// Where a database is: its folder, the settings of its server (empty for an
// embedded SQLite file) and its name. A SQLite database is the file
// <folder>/<name>.sqlite; a PostgreSQL database is the database <name> on the
// server the settings describe (ServerParameters.h).

#include <QString>

namespace database {

inline const QString kSqliteFileExtension = QStringLiteral(".sqlite");

struct DatabaseAddress {
    QString location;    // the database's folder
    QString connectText; // the server's settings, without the database name; empty for a file
    QString name;        // the database's name (for a file, with or without ".sqlite")

    bool isServer() const { return !connectText.trimmed().isEmpty(); }

    // The name with ".sqlite" appended unless it already ends so (any case).
    static QString sqliteFileName(const QString &name);
    // <location>/<name>.sqlite
    QString filePath() const;
};

} // namespace database
