#include "frmEditTasks.h"

#include "forms/ModalShow.h"
#include "widgets/windows/GoodInputBox.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

namespace desk {

frmEditTasks::frmEditTasks(QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmEditTasks"));
    setWindowTitle(tr("Edit Tasks"));

    tbsTasks = new QTabWidget(this);
    tbsTasks->setObjectName(QStringLiteral("tbsTasks"));
    auto *page = new QWidget(tbsTasks);
    tbsTasks->addTab(page, QString());
    lblTasksDesc = new QLabel(tr("The following Tasks will be executed in the order they are listed:"), page);
    lblTasksDesc->setObjectName(QStringLiteral("lblTasksDesc"));
    txtTaskList = new QPlainTextEdit(page);
    txtTaskList->setObjectName(QStringLiteral("txtTaskList"));
    txtTaskList->setLineWrapMode(QPlainTextEdit::NoWrap);
    txtTaskList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtTaskList->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtTaskList->setTabChangesFocus(true);
    cmdAddTask = new QPushButton(page);
    cmdAddTask->setObjectName(QStringLiteral("cmdAddTask"));
    cmdAddTask->setIcon(style()->standardIcon(QStyle::SP_FileDialogNewFolder));
    cmdAddTask->setToolTip(tr("Add a Task"));
    cmdAddTask->setAutoDefault(false);

    auto *pageLayout = new QVBoxLayout(page);
    pageLayout->addWidget(lblTasksDesc);
    auto *textRow = new QHBoxLayout;
    textRow->addWidget(txtTaskList, 1);
    textRow->addWidget(cmdAddTask, 0, Qt::AlignTop);
    pageLayout->addLayout(textRow, 1);

    cmdOK = new QPushButton(tr("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(tr("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(tbsTasks, 1);
    layout->addLayout(buttons);
    resize(620, 340);

    connect(cmdAddTask, &QPushButton::clicked, this, &frmEditTasks::cmdAddTask_Click);
    connect(cmdOK, &QPushButton::clicked, this, &frmEditTasks::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmEditTasks::cmdCancel_Click);
    connect(txtTaskList, &QPlainTextEdit::textChanged, this, [this] { cmdOK->setEnabled(true); });
    txtTaskList->installEventFilter(this);
}

bool frmEditTasks::DisplayTasks(const QString &ListCaption, QString &TaskList, const QStringList &AvailableTasks,
                                QWidget *ParentForm)
{
    frmEditTasks dialog(ParentForm);
    dialog.m_availableTasks = AvailableTasks;
    dialog.m_cancelled = true;
    dialog.tbsTasks->setTabText(0, ListCaption + QLatin1Char(':'));
    {
        const QSignalBlocker quiet(dialog.txtTaskList);
        dialog.txtTaskList->setPlainText(TaskList);
    }
    dialog.cmdOK->setEnabled(false);
    dialog.setModal(true);
    dialog.txtTaskList->setFocus();
    ShowModal(dialog);
    // Only OK confirms: a show that returns without an answer is a cancel.
    if (dialog.m_cancelled)
        return false;
    TaskList = dialog.text();
    return true;
}

QString frmEditTasks::text() const
{
    // The box keeps lines, not their ends: every line ends in CR LF, as a
    // line typed with Enter does and as the task lists are stored.
    return txtTaskList->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
}

void frmEditTasks::cmdAddTask_Click()
{
    if (m_availableTasks.isEmpty())
        return;
    int16_t chosen = -1;
    const bool cancelled = ql::GoodListInputBox(tr("Select Task"), ql::StringArray{m_availableTasks, 0}, chosen,
                                                QString(), this, true, 0, ql::kButtonFaceColour, windowIcon());
    if (cancelled || chosen < 0 || chosen >= m_availableTasks.size())
        return;
    // Replaces any selection, and splits the line the caret is in.
    txtTaskList->textCursor().insertText(m_availableTasks.at(chosen) + QStringLiteral("\r\n"));
    txtTaskList->setFocus();
}

void frmEditTasks::cmdOK_Click()
{
    m_cancelled = false;
    hide();
    done(QDialog::Accepted);
}

void frmEditTasks::cmdCancel_Click()
{
    m_cancelled = true;
    hide();
    done(QDialog::Rejected);
}

bool frmEditTasks::eventFilter(QObject *watched, QEvent *event)
{
    // Enter starts a new line in the list; elsewhere it presses OK.
    if (watched == txtTaskList) {
        if (event->type() == QEvent::FocusIn)
            cmdOK->setDefault(false);
        else if (event->type() == QEvent::FocusOut)
            cmdOK->setDefault(true);
    }
    return QDialog::eventFilter(watched, event);
}

void frmEditTasks::closeEvent(QCloseEvent *event)
{
    event->ignore();
    cmdCancel_Click();
}

} // namespace desk
