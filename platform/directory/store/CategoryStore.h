#pragma once
// The rows behind the directory's contact categories: one row per item of
// the tree with its parent, description and sort key. Values travel as bound
// values. Each call answers success or failure; lastError() says why.

#include "directory/DirectoryTree.h"

#include <QString>
#include <memory>

namespace database {
class Connection;
}

namespace directory {

class ContactCategoryStore {
public:
    explicit ContactCategoryStore(std::shared_ptr<database::Connection> connection);

    // The whole tree under a root of item number 0. An item whose parent is
    // missing, or whose parents would make a loop, hangs from the root, so
    // no stored category is lost from sight.
    bool load(DirectoryTree::Ptr *root);
    // Replaces the stored tree by the one under `root`, in one transaction.
    bool save(const DirectoryTree &root);

    QString lastError() const;

private:
    std::shared_ptr<database::Connection> m_connection;
};

} // namespace directory
