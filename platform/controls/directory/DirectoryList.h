#pragma once
// What the two directory lists share: a category tree beside the entries of
// the selected category, read from the directory. Fill reads both; Refresh
// reads them again keeping the selected category and entry where they still
// exist. While AutoUpdate is on the list re-reads the directory every 10
// seconds, so entries another workstation adds appear without a click.
//
// The tree's top item (number 0) stands for every entry; the tree is shown
// only when there are categories below it. A list without a directory is
// empty.

#include <QString>
#include <QStringList>
#include <QWidget>
#include <cstdint>
#include <memory>

class QSplitter;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;

namespace directory {
class Directory;
class DirectoryTree;
} // namespace directory

namespace controls {

class DirectoryList : public QWidget {
    Q_OBJECT
public:
    // The automatic update's period.
    static constexpr int kAutoUpdateMs = 10000;

    ~DirectoryList() override;

    std::shared_ptr<directory::Directory> Directory() const { return m_directory; }
    // Sets the directory and fills the list from it (nothing to show when
    // null).
    void setDirectory(std::shared_ptr<directory::Directory> directory);

    // Reads the categories and the entries of the selected category again.
    void Refresh();

    bool AutoUpdate() const;
    void setAutoUpdate(bool on);

    // The selected category's item number; 0 for the top item.
    int16_t SelectedCategory() const;
    // Selects the category with that number (the top item when there is
    // none) and shows its entries.
    void setSelectedCategory(int16_t category);
    // The selected entry's reference; 0 when none is selected.
    int32_t SelectedReference() const;
    // Selects the entry with that reference among those shown; false when it
    // is not shown.
    bool setSelectedReference(int32_t reference);
    // The error of the last reading; "" when it succeeded.
    QString LastError() const { return m_lastError; }

    QTreeWidget *categoryTree() const { return m_tree; }
    QTreeWidget *entryList() const { return m_entries; }

protected:
    DirectoryList(const QString &topCaption, const QStringList &columns, QWidget *parent);

    // The categories under the top item; null for none (with the error when
    // the directory could not be read).
    virtual std::shared_ptr<directory::DirectoryTree> readCategories(QString *error) = 0;
    // Adds a row for each entry of the category (0: every entry) to the
    // entry list, each with its reference as the data of column 0 under
    // Qt::UserRole; false (with the error) when the directory could not be
    // read.
    virtual bool readEntries(int16_t category, QString *error) = 0;
    // The list now shows `current` instead of `previous` (either may be
    // null): a list follows the directory's notices of its kind of entries.
    virtual void followDirectory(directory::Directory *previous, directory::Directory *current);
    // A row was double-clicked.
    virtual void entryDoubleClicked(int32_t reference) = 0;
    // Enter was pressed on the selected row.
    virtual void entryReturnPressed(int32_t reference) = 0;
    // The context menu over a row (the row is selected first).
    virtual void entryMenu(int32_t reference, const QPoint &globalPos) = 0;

    static constexpr int kReferenceRole = 0x0100; // Qt::UserRole

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fillCategories();
    void fillEntries();
    void addCategories(QTreeWidgetItem *parent, const directory::DirectoryTree &tree);

    std::shared_ptr<directory::Directory> m_directory;
    QSplitter *m_splitter = nullptr;
    QTreeWidget *m_tree = nullptr;
    QTreeWidget *m_entries = nullptr;
    QTimer *m_autoUpdate = nullptr;
    QString m_topCaption;
    QString m_lastError;
    bool m_filling = false;
};

} // namespace controls
