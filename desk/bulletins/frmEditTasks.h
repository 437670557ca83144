#pragma once
// The task list editor: a plain text of tasks, one a line, run in order on a
// piece of audio after it is recorded. The dialog edits the text only; it
// neither checks nor runs the tasks. Templates of the tasks on offer can be
// inserted at the caret.

#include <QDialog>
#include <QStringList>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace desk {

class frmEditTasks : public QDialog {
    Q_OBJECT
public:
    // Shows the list modally over ParentForm (none: without an owner). True,
    // with TaskList the text exactly as typed, after OK; otherwise False and
    // TaskList unchanged. AvailableTasks are the templates the add-task
    // command offers, in this order.
    static bool DisplayTasks(const QString &ListCaption, QString &TaskList, const QStringList &AvailableTasks,
                             QWidget *ParentForm);

    explicit frmEditTasks(QWidget *owner = nullptr);

    QTabWidget *tbsTasks;
    QLabel *lblTasksDesc;
    QPlainTextEdit *txtTaskList;
    QPushButton *cmdAddTask;
    QPushButton *cmdOK;
    QPushButton *cmdCancel;

public slots:
    void cmdAddTask_Click();
    void cmdOK_Click();
    void cmdCancel_Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    // The text in the box, its lines ended by CR LF.
    QString text() const;

    QStringList m_availableTasks;
    bool m_cancelled = true;
};

} // namespace desk
