#pragma once
// The web sites of the directory: title and address of each, under a tree
// whose one item stands for every site (the directory keeps no web-site
// categories). The list opens nothing itself: a double click, Enter or the
// menu's "Open" reports an open request with the site, the first of its
// events; a selection is the second.

#include "DirectoryList.h"

#include "directory/Website.h"

#include <QList>

namespace controls {

class uWebSitesList : public DirectoryList {
    Q_OBJECT
public:
    explicit uWebSitesList(QWidget *parent = nullptr);
    ~uWebSitesList() override;

    // The site shown in the row with that reference; false when there is none.
    bool Website(int32_t reference, directory::Website *site) const;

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

    QList<directory::Website> m_sites;
};

} // namespace controls
