#include "CredentialsDialog.h"
#include "TitleBarWidth.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace services {

namespace {

QLineEdit *passwordField(QWidget *parent)
{
    auto *field = new QLineEdit(parent);
    field->setEchoMode(QLineEdit::Password);
    return field;
}

} // namespace

CredentialsDialog::CredentialsDialog(const CredentialsRequest &request, QWidget *parent)
    : QDialog(parent)
    , m_kind(request.kind)
{
    setWindowTitle(request.title);
    setObjectName(QStringLiteral("CredentialsDialog"));
    auto *layout = new QVBoxLayout(this);
    if (!request.prompt.isEmpty()) {
        auto *prompt = new QLabel(request.prompt, this);
        prompt->setWordWrap(true);
        layout->addWidget(prompt);
    }
    auto *form = new QFormLayout;
    m_name = new QLineEdit(request.name, this);
    m_name->setObjectName(QStringLiteral("name"));
    m_name->setReadOnly(!request.nameEditable);
    form->addRow(tr("User &name:"), m_name);
    if (m_kind == CredentialsKind::ChangePassword) {
        m_oldPassword = passwordField(this);
        m_oldPassword->setObjectName(QStringLiteral("oldPassword"));
        form->addRow(tr("&Old password:"), m_oldPassword);
    }
    m_password = passwordField(this);
    m_password->setObjectName(QStringLiteral("password"));
    form->addRow(m_kind == CredentialsKind::Login ? tr("&Password:") : tr("New &password:"), m_password);
    if (m_kind != CredentialsKind::Login) {
        m_confirm = passwordField(this);
        m_confirm->setObjectName(QStringLiteral("confirm"));
        form->addRow(tr("&Confirm password:"), m_confirm);
    }
    layout->addLayout(form);
    m_problem = new QLabel(this);
    m_problem->setObjectName(QStringLiteral("problem"));
    m_problem->setStyleSheet(QStringLiteral("color: #b00000"));
    m_problem->hide();
    layout->addWidget(m_problem);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    m_ok = buttons->button(QDialogButtonBox::Ok);
    // A wait is counted down by a timer: the window stays alive meanwhile,
    // and may be cancelled.
    if (request.waitSeconds > 0) {
        m_secondsLeft = request.waitSeconds;
        m_countdown = new QTimer(this);
        m_countdown->setInterval(1000);
        connect(m_countdown, &QTimer::timeout, this, [this] {
            --m_secondsLeft;
            showWait();
        });
        m_countdown->start();
        showWait();
    }
    // The title bar shows the whole title.
    setMinimumWidth(std::max(layout->minimumSize().width(), TitleBarWidth(*this, request.title)));
    // The cursor starts where the person has something to type.
    if (m_oldPassword)
        m_oldPassword->setFocus();
    else if (request.name.isEmpty() || !request.nameEditable)
        (request.nameEditable ? m_name : m_password)->setFocus();
    else
        m_password->setFocus();
}

void CredentialsDialog::showWait()
{
    if (m_secondsLeft > 0) {
        m_ok->setEnabled(false);
        m_problem->setText(m_secondsLeft == 1
                               ? tr("There have been too many wrong passwords for this name: you can try again "
                                    "in 1 second.")
                               : tr("There have been too many wrong passwords for this name: you can try again "
                                    "in %1 seconds.")
                                     .arg(m_secondsLeft));
        m_problem->show();
        return;
    }
    m_countdown->stop();
    m_ok->setEnabled(true);
    m_problem->hide();
}

Credentials CredentialsDialog::credentials() const
{
    return {m_name->text().trimmed(), m_password->text(), m_oldPassword ? m_oldPassword->text() : QString()};
}

void CredentialsDialog::accept()
{
    if (m_secondsLeft > 0)
        return;
    QString problem;
    if (m_name->text().trimmed().isEmpty())
        problem = tr("Please type a user name.");
    else if (m_confirm && m_password->text().isEmpty())
        problem = tr("A password cannot be empty.");
    else if (m_confirm && m_password->text() != m_confirm->text())
        problem = tr("The two passwords you typed do not match.");
    if (problem.isEmpty()) {
        QDialog::accept();
        return;
    }
    m_problem->setText(problem);
    m_problem->show();
    if (m_confirm) {
        m_confirm->clear();
        m_password->selectAll();
        m_password->setFocus();
    }
}

} // namespace services
