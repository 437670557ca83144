#pragma once
// The directory history window: the directory's event log for a span of
// days and an application, filtered by action, login, computer, event class
// and a text in the notes, listed with the details of the clicked row below.
// The list prints as a paged table and exports as a CSV file. Each menu
// command opens a new window; the contact window sets the login and the
// start date and calls SearchHistory.

#include "forms/Form.h"

#include <QHash>
#include <QIcon>
#include <QWidget>

class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace directory {
class Directory;
}

namespace desk {

class frmDirectoryHistory : public QWidget, public Form {
    Q_OBJECT
public:
    explicit frmDirectoryHistory(QWidget *parent = nullptr);

    // Reads and filters the events with the current filters and refills the list.
    void SearchHistory();

    // The columns of the list, by key.
    enum Column { colTime, colApplication, colAction, colLogin, colNotes, colComputer, colWindowsLogin, colSuccess };
    static QString ColumnKey(int column);

    QLabel *lblApplicationDesc;
    QComboBox *comboApplication;
    QLabel *lblActionDesc;
    QComboBox *comboAction;
    QLabel *lblStartDateDesc;
    QDateEdit *dtStart;
    QLabel *lblLoginNameDesc;
    QComboBox *comboLoginName; // item data: the login name ("" for all)
    QLabel *lblToDesc;
    QDateEdit *dtEnd;
    QLabel *lblComputerDesc;
    QLineEdit *txtComputer;
    QLabel *lblEventTypeDesc;
    QComboBox *comboEventType;
    QLabel *lblNotesDesc;
    QLineEdit *txtNotes;
    QPushButton *cmdSearch;
    QToolButton *cmdPrint;
    QToolButton *cmdSave;
    QTreeWidget *lvwResults;
    QGroupBox *fraInformation;
    QLabel *lblItemDateTime;
    QLabel *lblItemApplication;
    QLabel *lblItemAction;
    QLabel *lblItemLoginName;
    QLabel *lblItemComputer;
    QLabel *lblItemWindowsLogin;
    QLabel *lblItemNotes;
    // The application icons by key.
    QHash<QString, QIcon> imgListSmall;

    void cmdSearch_Click() { SearchHistory(); }
    void comboApplication_Click();
    void dtStart_Change();
    void dtEnd_Change();
    void lvwResults_ItemClick(QTreeWidgetItem *item);
    void txtComputer_LostFocus();
    void cmdPrint_Click();
    void cmdSave_Click();

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createControls();
    void Form_Load();
    void layoutControls();
    std::shared_ptr<directory::Directory> directory() const;

    QString m_lastExportFile;
};

} // namespace desk
