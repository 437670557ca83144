#pragma once
// A small table of every column kind the schema builder knows, for the tests
// of the data-access layer.

#include "database/TableDefinition.h"

namespace things {

using database::Identifier;

inline constexpr Identifier Table{"Things"};
inline constexpr Identifier Reference{"Reference"};
inline constexpr Identifier Code{"Code"};
inline constexpr Identifier Category{"Category"};
inline constexpr Identifier Weight{"Weight"};
inline constexpr Identifier Created{"Created"};
inline constexpr Identifier Title{"Title"};
inline constexpr Identifier Notes{"Notes"};
inline constexpr Identifier Status{"Status"};

inline constexpr Identifier MainIndex{"Things$Main"};
inline constexpr Identifier CodeIndex{"Things$Code"};
inline constexpr Identifier TitleIndex{"Things$Title"};
inline constexpr Identifier ListIndex{"Things$ListDisplay"};

// The same columns and indexes on both engines, the covering index only
// where the engine has them.
inline database::TableDefinition definition(bool serverRole)
{
    using database::FieldType;
    database::TableDefinition table;
    table.TableName = Table;
    table.AutoIncrement = true;
    table.PrimaryKey = true;
    table.Unique = true;
    AddTableField(table, Reference, FieldType::Integer, 0, false);
    AddTableField(table, Code, FieldType::NVarChar, 36, false);
    AddTableField(table, Category, FieldType::SmallInt, 0, true);
    AddTableField(table, Weight, FieldType::Single, 0, true);
    AddTableField(table, Created, serverRole ? FieldType::DateTime : FieldType::Date, 0, true);
    AddTableField(table, Title, FieldType::NVarChar, 254, true);
    AddTableField(table, Notes, FieldType::NText, 0, true);
    AddTableField(table, Status, FieldType::Integer, 0, false);
    AddTableIndex(table, MainIndex, {Reference});
    AddTableIndexEx(table, CodeIndex, true, {Code});
    AddTableIndex(table, TitleIndex, {Title, Identifier(), Category});
    if (serverRole)
        AddCoveringIndex(table, ListIndex, {{Created, true}, {Category, false}}, {Title, Weight});
    return table;
}

} // namespace things
