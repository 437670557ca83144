#pragma once
// The category chooser: a small modal window in which the person picks one
// category of a category tree and, when asked, types a title for the new item
// at the same time. SelectCategory shows it and answers the choice.

#include "directory/DirectoryTree.h"
#include "icons/ImageList.h"

#include <QDialog>
#include <cstdint>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ql {

class uComboImageBox;

class frmSelectCategory : public QDialog {
    Q_OBJECT
public:
    explicit frmSelectCategory(QWidget *owner = nullptr);

    // True when confirmed: SelectedCategory the number chosen and, when a
    // title was asked (AskTitleCaption not empty), ItemTitle the title typed,
    // untrimmed. False when cancelled or without a tree; both arguments are
    // then left as they were. CategoryType is an item type (41 stories, 42
    // audio items, 43 bulletins) and chooses the icons' key prefix.
    bool SelectCategory(const directory::DirectoryTree::Ptr &CategoryTree, int32_t CategoryType,
                        int16_t &SelectedCategory, const QString &AskTitleCaption, QString &ItemTitle);

    // The icon key prefix of a category kind: "scat", "acat", "bcat" or "".
    static QString imageKeyPrefix(int32_t categoryType);

    QFrame *fraItemTitle;
    QLabel *lblItemTitleDesc;
    QLineEdit *txtItemTitle;
    QFrame *fraCategory;
    QLabel *lblCategoryDesc;
    uComboImageBox *comboCategory;
    ImageList imgCats;
    QPushButton *cmdOK;
    QPushButton *cmdCancel;

public slots:
    void cmdOK_Click();
    void cmdCancel_Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void fillIcons();
    void updateOK();

    bool m_cancelled = false;
};

} // namespace ql
