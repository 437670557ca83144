#pragma once
// The item edit history window: the news database's record of every save,
// move and deletion of a story, audio item or bulletin, for a span of days,
// narrowed by item type, login, computer and a text in the notes. A double
// click opens the row's item in its own window; the list prints as a paged
// table and exports as a CSV file with the directory history's commands.
// Each menu command opens a new window.

#include "forms/Form.h"

#include "database/Identifier.h"
#include "icons/ImageList.h"

#include <QWidget>
#include <memory>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QTreeWidget;

namespace newscore {
class cNewsDB;
}

namespace desk {

class frmEditHistory : public QWidget, public Form {
    Q_OBJECT
public:
    explicit frmEditHistory(QWidget *parent = nullptr);

    // Runs the search with the current filters and refills the list.
    void SearchHistory();

    // The columns of the list, by key.
    enum Column { colTime, colItemType, colTitle, colLoginName, colComputerName, colNotes };
    static QString ColumnKey(int column);
    // Where a row keeps its key ("l" + the history row's reference) and its
    // tag ("s", "a" or "b" + the item's reference; none for other items).
    static constexpr int kKeyRole = Qt::UserRole;
    static constexpr int kTagRole = Qt::UserRole + 1;

    QLabel *lblItemTypeDesc;
    QComboBox *comboItemType; // item data: the item type (0 for all)
    QLabel *lblNotesDesc;
    QLineEdit *txtNotes;
    QLabel *lblStartDateDesc;
    QDateEdit *dtStart;
    QLabel *lblLoginNameDesc;
    QComboBox *comboLoginName;
    QLabel *lblToDesc;
    QDateEdit *dtEnd;
    QLabel *lblComputerDesc;
    QComboBox *comboComputer;
    QPushButton *cmdSearch;
    QToolButton *cmdPrint;
    QToolButton *cmdSave;
    QTreeWidget *lvwResults;
    // The news database's category icons, by key.
    ql::ImageList imgListSmall;

    void cmdSearch_Click() { SearchHistory(); }
    void dtStart_Change();
    void dtEnd_Change();
    void lvwResults_DblClick();
    void cmdPrint_Click();
    void cmdSave_Click();

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createControls();
    void Form_Load();
    void fillNames(QComboBox *combo, const char *allEntry, database::Identifier column);
    void layoutControls();
    void sizeNotesColumn();
    std::shared_ptr<newscore::cNewsDB> newsDB() const;

    QString m_lastExportFile;
};

} // namespace desk
