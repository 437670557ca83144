#pragma once
// "Select Bulletin": the modal chooser of a stored bulletin. The bulletin
// category tree on one side, the bulletins of the selected category and all
// its sub-categories on the other, read straight from the news database.
// After it closes its Tag holds the chosen bulletin's Reference, "0" for
// none; Delete removes the selected bulletins.

#include "forms/Form.h"
#include "interfaces/IfrmSelectBulletin.h"

#include "icons/ImageList.h"

#include <QDialog>
#include <QList>
#include <memory>

namespace directory {
class DirectoryTree;
}

class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace desk {

class frmSelectBulletin : public QDialog, public Form, public IfrmSelectBulletin {
    Q_OBJECT
public:
    explicit frmSelectBulletin(QWidget *owner = nullptr);
    ~frmSelectBulletin() override;

    // 12-point list text when set, 8-point otherwise; the list is refilled.
    bool LargeMode() const { return m_largeMode; }
    void setLargeMode(bool large) override;

    // Rebuilds the category tree and lists the root category's bulletins.
    void UpdateBulletinCategories();
    // Refills the list for the selected category.
    void UpdateDisplay();

    // The list's columns.
    enum Column { colTitle = 0, colModifiedDate = 1, colModified = 2, colUsed = 3 };

    QTreeWidget *treeCategories = nullptr;
    QTreeWidget *lvwBulletins = nullptr;
    QPushButton *cmdDelete = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdCancel = nullptr;
    ql::ImageList imgCatIcons;

    void cmdOK_Click();
    void cmdCancel_Click();
    void cmdDelete_Click();

protected:
    void Form_QueryUnload(bool &Cancel, int UnloadMode) override;

private:
    void addCategory(QTreeWidgetItem *parent, const std::shared_ptr<directory::DirectoryTree> &category,
                     bool isRoot);
    void rowClicked();

    bool m_largeMode = false;
};

} // namespace desk
