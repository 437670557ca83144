/*
 * Keeps one image list that is filled on first use. Every reading method and the category build go
 * through images(), which loads the stock pictures if needed, so callers need not call Load()
 * themselves. Category icons are added on top of the stock ones and are lost on Unload(); a later
 * load brings back only the stock pictures until BuildCategoryIcons() runs again.
 */
#include "IconStore.h"

#include "StockIcons.h"

#include "icons/CategoryIcons.h"
#include "icons/ImageList.h"

namespace newscore {

IconStore::IconStore()
    : m_images(std::make_unique<ql::ImageList>())
{
}

// Defined here because the header only declares ql::ImageList, and unique_ptr needs the full type
// to delete it.
IconStore::~IconStore() = default;

void IconStore::Load()
{
    // Without this check a second call would clear the category icons too.
    if (m_loaded)
        return;
    m_images->Clear();
    for (const StockIcon &icon : DrawStockIcons())
        m_images->Add(icon.key, icon.picture);
    m_loaded = true;
}

void IconStore::Unload()
{
    m_images->Clear();
    m_loaded = false;
}

ql::ImageList &IconStore::images()
{
    Load();
    return *m_images;
}

int16_t IconStore::Count()
{
    return int16_t(images().Count());
}

CategoryIconEntry IconStore::Item(int16_t index)
{
    ql::ImageList &list = images();
    // With 3 images, 1 to 3 are valid; 0 and 4 give an empty entry.
    if (index < 1 || index > list.Count())
        return {};
    return {list.KeyAt(index), list.Item(index)};
}

CategoryIconEntry IconStore::ItemByKey(const QString &key)
{
    ql::ImageList &list = images();
    for (int i = 1; i <= list.Count(); ++i)
        if (list.KeyAt(i).compare(key, Qt::CaseInsensitive) == 0)
            return {list.KeyAt(i), list.Item(i)};
    // The entry found above carries the key as the list spells it, not as the caller did.
    return {};
}

void IconStore::BuildCategoryIcons(const directory::DirectoryTree::Ptr &storyCategories,
                                   const directory::DirectoryTree::Ptr &audioCategories,
                                   const directory::DirectoryTree::Ptr &bulletinCategories,
                                   const directory::DirectoryTree::Ptr &destinations)
{
    ql::ImageList &list = images();
    constexpr int32_t kOutline = 0; // black
    // Each tree has its own prefix, so equal item numbers in two trees do not share a key.
    ql::BuildIconImageList(storyCategories, QStringLiteral("scat"), ql::isSquare, list, kOutline);
    ql::BuildIconImageList(audioCategories, QStringLiteral("acat"), ql::isCircle, list, kOutline);
    ql::BuildIconImageList(bulletinCategories, QStringLiteral("bcat"), ql::isSquare, list, kOutline);
    ql::BuildIconImageList(destinations, QStringLiteral("dcat"), ql::isSquare, list, kOutline);
}

} // namespace newscore
