/*
 * Builds table definitions in memory for the schema builder. KeyedTable starts one, AddTableField
 * appends columns, and the three index routines gather their names and pass through appendIndex,
 * which checks the limits. Order matters: the first column and the first index are those the
 * table's AutoIncrement, PrimaryKey and Unique flags speak of.
 */
#include "TableDefinition.h"

namespace database {

namespace {

int16_t appendIndex(TableDefinition &table, IndexDefinition index)
{
    // The count is taken after the callers have dropped empty names, so ten names and one empty
    // one still fit. Included columns have no limit here.
    if (index.IndexName.isEmpty() || index.FieldNames.isEmpty() ||
        index.FieldNames.size() > TableDefinition::kMaxIndexFields ||
        table.Indexes.size() >= TableDefinition::kMaxIndexes)
        return 0;
    table.Indexes.append(std::move(index));
    return table.NumberIndexes();
}

} // namespace

int16_t AddTableField(TableDefinition &table, Identifier name, FieldType type, int32_t size, bool nullable)
{
    if (name.isEmpty() || table.Fields.size() >= TableDefinition::kMaxFields)
        return 0;
    table.Fields.append(FieldDefinition{name, type, size, nullable});
    return table.NumberFields();
}

int16_t AddTableIndex(TableDefinition &table, Identifier name, std::initializer_list<Identifier> fields)
{
    return AddTableIndexEx(table, name, false, fields);
}

int16_t AddTableIndexEx(TableDefinition &table, Identifier name, bool unique,
                        std::initializer_list<Identifier> fields)
{
    IndexDefinition index;
    index.IndexName = name;
    index.Unique = unique;
    for (const Identifier &field : fields)
        if (!field.isEmpty())
            index.FieldNames.append(IndexColumn{field, false});
    return appendIndex(table, std::move(index));
}

int16_t AddCoveringIndex(TableDefinition &table, Identifier name, std::initializer_list<IndexColumn> keys,
                         std::initializer_list<Identifier> included)
{
    IndexDefinition index;
    index.IndexName = name;
    for (const IndexColumn &key : keys)
        if (!key.Name.isEmpty())
            index.FieldNames.append(key);
    for (const Identifier &field : included)
        if (!field.isEmpty())
            index.IncludedFieldNames.append(field);
    return appendIndex(table, std::move(index));
}

TableDefinition KeyedTable(Identifier name, bool autoIncrement)
{
    // The key column and the key's index must still be added, each ahead of any other, because the
    // flags set here describe whichever comes first.
    TableDefinition table;
    table.TableName = name;
    table.AutoIncrement = autoIncrement;
    table.PrimaryKey = true;
    table.Unique = true;
    return table;
}

FieldType DateFieldType(bool isJet)
{
    return isJet ? FieldType::Date : FieldType::DateTime;
}

} // namespace database
