#pragma once
// The general progress window: one line naming the current task, one bar and
// an optional Cancel button. It does no work itself: its caller pushes
// progress in, reads BeenCancelled between steps and yields to the event loop
// so the button can be pressed.
//
//   auto *progress = new frmProgress;
//   progress->setShowCancel(true);
//   progress->SetCurrentTaskCaption(...); progress->show();
//   ... progress->SetProgress(percent); if (progress->BeenCancelled) ...
//   progress->Unload(); delete progress;

#include "widgets/controls/ChangeLabel.h"

#include <QWidget>
#include <cstdint>

class QLabel;
class QProgressBar;
class QToolButton;

namespace ql {

class frmProgress : public QWidget {
    Q_OBJECT
public:
    explicit frmProgress(QWidget *owner = nullptr);

    // True from a press of Cancel until the button is shown again or the
    // window unloads: read it before unloading.
    bool BeenCancelled = false;

    bool ShowCancel() const { return m_showCancel; }
    // Offers or withdraws Cancel and sizes the window to match; offering it
    // enables it and clears BeenCancelled.
    void setShowCancel(bool show);
    void SetBackColour(int32_t NewColour);
    void SetCurrentTaskCaption(const QString &NewCaption);
    void SetWindowCaption(const QString &NewCaption);
    // Moves the bar, held within its range.
    void SetProgress(int16_t NewValue);
    // Hides the window and returns it to its loaded state: no Cancel button,
    // BeenCancelled False.
    void Unload();

    QLabel *lblCurrentTaskDesc;
    ChangeLabel *lblCurrentTask;
    QProgressBar *progOverallProcess;
    // Never visible: a number written as its text moves the bar.
    ChangeLabel *lblHiddenProgress;
    QToolButton *cmdCancel;

signals:
    void Cancelled();

public slots:
    void cmdCancel_Click();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void lblHiddenProgress_Change();
    void lblCurrentTask_Change();

    bool m_showCancel = false;
    bool m_placed = false;
};

} // namespace ql
