#pragma once
// The one store of category icons of the core engine: the stock pictures
// categories can carry, and after each rebuild of the trees a colour icon per
// category under "scat", "acat", "bcat" or "dcat" and the item number. Windows
// and controls copy them into their own image lists by position or key.
//
// A store that was unloaded (the database closed) comes back with its stock
// pictures only when it is next used.

#include "directory/DirectoryTree.h"

#include <QImage>
#include <QString>
#include <cstdint>
#include <memory>

namespace ql {
class ImageList;
}

namespace newscore {

// One image of the store with its key; both empty for none.
struct CategoryIconEntry {
    QString Key;
    QImage Picture;
    bool isNull() const { return Key.isEmpty(); }
};

class IconStore {
public:
    IconStore();
    ~IconStore();
    IconStore(const IconStore &) = delete;
    IconStore &operator=(const IconStore &) = delete;

    void Load();
    void Unload();
    bool IsLoaded() const { return m_loaded; }

    int16_t Count();
    // 1-based; none outside 1 to Count().
    CategoryIconEntry Item(int16_t index);
    // Matched without regard to case; none when the store lacks the key.
    CategoryIconEntry ItemByKey(const QString &key);

    // Draws the icons of the four category trees afresh (square story,
    // bulletin and destination icons, round audio icons, black outlines).
    void BuildCategoryIcons(const directory::DirectoryTree::Ptr &storyCategories,
                            const directory::DirectoryTree::Ptr &audioCategories,
                            const directory::DirectoryTree::Ptr &bulletinCategories,
                            const directory::DirectoryTree::Ptr &destinations);

private:
    ql::ImageList &images();

    std::unique_ptr<ql::ImageList> m_images;
    bool m_loaded = false;
};

} // namespace newscore
