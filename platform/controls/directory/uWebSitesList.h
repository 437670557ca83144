#pragma once
// The web sites of the directory: title, address and category of each,
// under the tree of web-site categories (its top item stands for every
// site). A site's menu moves it into another category, or none, and can add
// a category to move it into. The list opens nothing itself: a double
// click, Enter or the menu's "Open" reports an open request with the site,
// the first of its events; a selection is the second.

#include "DirectoryList.h"

#include "directory/Website.h"

#include <QList>
#include <QMap>

namespace controls {

class uWebSitesList : public DirectoryList {
    Q_OBJECT
public:
    explicit uWebSitesList(QWidget *parent = nullptr);
    ~uWebSitesList() override;

    // The site shown in the row with that reference; false when there is none.
    bool Website(int32_t reference, directory::Website *site) const;
    // What the list shows for a category: its name, "none" for 0 or a
    // category the directory no longer has.
    QString CategoryName(int16_t category) const;
    // Puts the site into the category (0: none) and stores it; false, with
    // the person told why, when the directory refused it.
    bool MoveToCategory(int32_t reference, int16_t category);
    // Adds a web-site category and puts the site into it; the new
    // category's number, or 0 (the person told why).
    int16_t MoveToNewCategory(int32_t reference, const QString &name);

signals:
    void WebsiteOpen(const directory::Website &site);
    void WebsiteSelected(const directory::Website &site);

protected:
    std::shared_ptr<directory::DirectoryTree> readCategories(QString *error) override;
    bool readEntries(int16_t category, QString *error) override;
    void entryDoubleClicked(int32_t reference) override;
    void entryReturnPressed(int32_t reference) override;
    void entryMenu(int32_t reference, const QPoint &globalPos) override;

private:
    void open(int32_t reference);
    void addCategoryNames(const directory::DirectoryTree &tree, const QString &prefix);

    QList<directory::Website> m_sites;
    // The categories in the tree's order, with their names.
    QList<QPair<int16_t, QString>> m_categoryOrder;
    QMap<int16_t, QString> m_categoryNames;
};

} // namespace controls
