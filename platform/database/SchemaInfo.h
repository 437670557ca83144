#pragma once
// What the database itself says about a table: read by the dialect's own
// introspection (SQLite's pragmas, PostgreSQL's catalogue), never cached.

#include <QList>
#include <QString>
#include <QStringList>

namespace database {

struct ColumnInfo {
    QString name;
    QString type;          // the declared type, as the engine reports it
    bool notNull = false;
    bool autoIncrement = false;
};

struct IndexInfo {
    QString name;          // empty for SQLite's own index of a primary key
    QStringList columns;   // key columns, in key order
    QStringList included;  // columns a covering index carries along
    bool unique = false;
    bool primaryKey = false;
    bool clustered = false;
};

struct TableInfo {
    QString name;
    QList<ColumnInfo> columns;
    QList<IndexInfo> indexes; // the primary key among them
    bool hasPrimaryKey() const
    {
        for (const IndexInfo &index : indexes)
            if (index.primaryKey)
                return true;
        return false;
    }
};

} // namespace database
