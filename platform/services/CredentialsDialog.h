#pragma once
// The window behind a credentials request: a name and a password, or a new
// password typed twice (with the old one for a change). A new password is
// only given back when both typings agree and it is not empty; the window
// says what is wrong and stays open otherwise.

#include "Interaction.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace services {

class CredentialsDialog : public QDialog {
    Q_OBJECT
public:
    explicit CredentialsDialog(const CredentialsRequest &request, QWidget *parent = nullptr);

    Credentials credentials() const;

    void accept() override;

    // The seconds left before OK may be pressed.
    int secondsLeft() const { return m_secondsLeft; }

private:
    void showWait();

    CredentialsKind m_kind;
    QLineEdit *m_name = nullptr;
    QLineEdit *m_oldPassword = nullptr;
    QLineEdit *m_password = nullptr;
    QLineEdit *m_confirm = nullptr;
    QLabel *m_problem = nullptr;
    QPushButton *m_ok = nullptr;
    QTimer *m_countdown = nullptr;
    int m_secondsLeft = 0;
};

} // namespace services
