#pragma once
// The statistics window ("System Statistics"): on request it counts what the
// workstation's system holds and lists it in two columns, section after
// section: the program, the directory (its database, contacts, users, the
// logged-on user, web sites), the news database (its file and size, the
// category trees with the items filed in each category, the stories per top
// category, the bulletins) and, when the user agrees, the audio store (its
// carts and their audio files' sizes in blocks of 1,000 cart numbers). The
// list prints as a paged table. The window only reads.
//
// A gathering runs to its end on the user-interface thread; the activity
// strip at the foot of the list moves at each step (and by its timer while
// the audio store question is open), and every way of closing the window is
// refused until the gathering has ended. A failure during a gathering is
// reported and the window returns to its ready state.

#include "forms/Form.h"

#include "directory/DirectoryTree.h"

#include <QDialog>
#include <cstdint>

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace setup {

class frmStatistics : public QDialog, public desk::Form {
    Q_OBJECT
public:
    explicit frmStatistics(QWidget *owner = nullptr);

    QLabel *lblDesc;
    QPushButton *cmdGather;
    QToolButton *cmdPrint;
    QTreeWidget *lvwItems;  // columns "Item" and "Statistic"; bold rows are headings
    QWidget *picActivity;   // the activity strip, shown while gathering
    QProgressBar *prgProgress;
    QTimer *tmrActivity;
    QLabel *lblAutoSize;    // measures the longest item text in the list's font

    void cmdGather_Click();
    void cmdPrint_Click();
    // Moves the activity block one step; the gathering calls it directly.
    void tmrActivity_Timer();
    bool Gathering() const;

    // Appends the rows of a text of file locations separated by bars: one
    // row per location, the first one labelled "File Location(s)";
    // "(Unknown)" for an empty text.
    void AddLocationRows(const QString &locations);

protected:
    void Form_QueryUnload(bool &Cancel, int UnloadMode) override;
    void reject() override;

private:
    // What the rows of a category tree count.
    enum class Items { Stories, Audio, Bulletins };

    void Form_Load();
    void gather();
    void AddGeneralInformation();
    void AddDirectoryStatistics();
    void AddNewsDatabaseStatistics();
    void AddDarirArerStatistics();
    QTreeWidgetItem *AddCategoryRows(QTreeWidgetItem *ParentRow, int16_t Level,
                                     const directory::DirectoryTree::Ptr &Node, Items items);
    int32_t CountCategoryStories(int32_t CategoryNumber);
    int64_t countCategoryItems(Items items, int32_t category);
    void AutoSizeColumns();
    QTreeWidgetItem *addRow(const QString &item, const QString &statistic = QString(), bool bold = false);
    void addBlankRow() { addRow(QString()); }
    void repaintList();

    int32_t mlngTotalStories = 0;
    bool m_activityLeftwards = false;
};

} // namespace setup
