#pragma once
// The rows behind one of the directory's category trees (the contacts' or
// the web sites'): one row per item of the tree with its parent, description
// and sort key. Values travel as bound values. Each call answers success or
// failure; lastError() says why.

#include "database/Identifier.h"
#include "directory/DirectoryTree.h"

#include <QString>
#include <memory>

namespace database {
class Connection;
}

namespace directory {

class CategoryStore {
public:
    // `table` is one of the category tables of the schema; `noun` names its
    // items in the store's own sentences ("contact category").
    CategoryStore(std::shared_ptr<database::Connection> connection, database::Identifier table, QString noun);

    // The whole tree under a root of item number 0. An item whose parent is
    // missing, or whose parents would make a loop, hangs from the root, so
    // no stored category is lost from sight.
    bool load(DirectoryTree::Ptr *root);
    // Replaces the stored tree by the one under `root`, in one transaction.
    bool save(const DirectoryTree &root);
    // Adds a category under the root, after the others, with the next free
    // item number: one statement, so categories added at once from several
    // workstations each get a number of their own. Its number, or 0.
    int16_t add(const QString &description);

    QString lastError() const;

private:
    std::shared_ptr<database::Connection> m_connection;
    database::Identifier m_table;
    QString m_noun;
};

} // namespace directory
