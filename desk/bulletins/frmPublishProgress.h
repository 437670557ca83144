#pragma once
// "Publish Progress": the one window that follows a web publication while
// the publisher sends the prepared files. The caller loads it, gives it the
// publisher and shows it; the publisher's status and progress reports reach
// its labels and bars at once, Cancel asks the publisher to stop at its next
// progress report, and the publisher's finish closes the window a second
// later (by the program's clock).
//
// The window does not hold up its caller, but while it is up the other
// windows take no input: the publication runs on the user-interface thread,
// which lets events run at each report so that Cancel can be pressed, and
// nothing else may start a second publication or drop the files being sent.

#include "forms/Form.h"

#include "newscore/publisher/cNewsWKX.h"

#include <QDialog>
#include <QList>
#include <QMetaObject>
#include <QPointer>
#include <QTimer>

class QLabel;
class QProgressBar;
class QPushButton;

namespace desk {

class frmPublishProgress : public QDialog, public Form {
    Q_OBJECT
public:
    explicit frmPublishProgress(QWidget *owner = nullptr);
    ~frmPublishProgress() override;

    // The loaded window, or a new one over the owner.
    static frmPublishProgress *Load(QWidget *owner);
    // The loaded window; null when none is.
    static frmPublishProgress *Instance();

    // Shows the window and lets it be drawn before returning.
    void ShowProgress();

    // The publisher whose reports the window follows; null releases it.
    newscore::cNewsWKX *clsNewsWKX() const { return m_publisher; }
    void setNewsWKX(newscore::cNewsWKX *publisher);

    QLabel *lblDescription = nullptr;
    QLabel *lblCurrentStatus = nullptr;
    QLabel *lblOverallStatus = nullptr;
    QProgressBar *prgCurrent = nullptr;
    QProgressBar *prgOverall = nullptr;
    QPushButton *cmdCancel = nullptr;

    // True after Cancel, until the window unloads.
    bool CancelRequested() const { return m_cancel; }

    void clsNewsWKX_PublishStatus(const QString &CurrentStatus, const QString &OverallStatus);
    void clsNewsWKX_PublishProgress(double CurrentProgress, double OverallProgress, bool &Cancel);
    void clsNewsWKX_PublishFinish(bool SuccessFull);
    void cmdCancel_Click();

public slots:
    // Escape asks the publisher to stop, as Cancel does.
    void reject() override;

protected:
    // The close box while a publication runs asks it to stop and keeps the
    // window until the publisher finishes.
    void Form_QueryUnload(bool &Cancel, int UnloadMode) override;
    void Form_Unload(bool &Cancel) override;

private:
    void closeWhenDue();

    QPointer<newscore::cNewsWKX> m_publisher;
    QList<QMetaObject::Connection> m_connections;
    QTimer m_closeTimer;
    qint64 m_closeAt = -1;
    bool m_cancel = false;
    bool m_publishing = false;
};

} // namespace desk
