#pragma once
// A table as the schema builder applies it: its columns, its indexes (the
// first one possibly the primary key) and covering indexes. A table procedure
// fills one with the routines below and hands it to UpdateTableStructure.

#include "Identifier.h"

#include <QList>
#include <cstdint>
#include <initializer_list>

namespace database {

// The column types, numbered as ADO numbers them (the numbers the stored
// definitions of older databases were written in).
enum class FieldType : int32_t {
    SmallInt = 2,   // 16-bit integer
    Integer = 3,    // 32-bit integer
    Single = 4,     // single-precision float
    Date = 7,       // date and time (the file-database role's type)
    Boolean = 11,
    DateTime = 135, // date and time (the server role's type)
    NVarChar = 202, // text of at most Size characters
    NText = 203,    // long text
    LongBinary = 205, // bytes, any number of them
};

struct FieldDefinition {
    Identifier Name;
    FieldType Type = FieldType::Integer;
    int32_t Size = 0; // characters, for NVarChar; 0 otherwise
    bool Nullable = true;
};

struct IndexColumn {
    Identifier Name;
    bool Descending = false;
};

struct IndexDefinition {
    Identifier IndexName;
    QList<IndexColumn> FieldNames; // key columns, in key order
    bool Unique = false;           // for every index but the first (see TableDefinition::Unique)
    QList<Identifier> IncludedFieldNames; // carried in the leaves of a covering index
};

struct TableDefinition {
    static constexpr int kMaxFields = 100;
    static constexpr int kMaxIndexes = 10;
    static constexpr int kMaxIndexFields = 10;

    Identifier TableName;
    bool AutoIncrement = false; // the first column is numbered by the database
    QList<FieldDefinition> Fields;
    bool PrimaryKey = false; // the first index is the primary key
    bool Unique = false;     // the first index is unique
    QList<IndexDefinition> Indexes;

    int16_t NumberFields() const { return int16_t(Fields.size()); }
    int16_t NumberIndexes() const { return int16_t(Indexes.size()); }
};

// Appends a column; the new number of columns, or 0 (nothing added) when the
// name is empty or the table already has kMaxFields columns.
int16_t AddTableField(TableDefinition &table, Identifier name, FieldType type, int32_t size, bool nullable);

// Appends an index over the non-empty names of `fields`, in their order; the
// new number of indexes, or 0 (nothing added) when the name is empty, no
// column remains, more than kMaxIndexFields are given or the table already has
// kMaxIndexes indexes.
int16_t AddTableIndex(TableDefinition &table, Identifier name, std::initializer_list<Identifier> fields);
int16_t AddTableIndexEx(TableDefinition &table, Identifier name, bool unique,
                        std::initializer_list<Identifier> fields);

// Appends a covering index: key columns with their sort order, and columns
// carried along for queries that read only these (dropped on an engine that
// has no such indexes). Same result and limits as AddTableIndex.
int16_t AddCoveringIndex(TableDefinition &table, Identifier name, std::initializer_list<IndexColumn> keys,
                         std::initializer_list<Identifier> included);

// A table whose first column is its key (numbered by the database when
// `autoIncrement`) and whose first index is its primary key.
TableDefinition KeyedTable(Identifier name, bool autoIncrement);
// The date column type of a role: the file database's date, the server's datetime.
FieldType DateFieldType(bool isJet);

} // namespace database
