#pragma once
// The recorder control: the players' one recorder as its state ("Closed",
// "Waiting for level", "Recording"), the time recorded so far and a record
// button. The control does not act on the press itself: it raises
// RecordClick and its host decides (stop, resume or start a new recording).
// Without a recorder it shows the state "Closed". A recording its recorder
// stopped for a fault (an input that gives no sound) is shown on the button
// and in words until the next recording starts.

#include <QTimer>
#include <QWidget>
#include <cstdint>

class QLabel;
class QToolButton;

namespace audiostore {
class Recorder;
}

namespace controls {

class uRecorder : public QWidget {
    Q_OBJECT
public:
    explicit uRecorder(QWidget *parent = nullptr);

    // The recorder shown; null for none. The control never owns it.
    void setRecorder(audiostore::Recorder *recorder);
    audiostore::Recorder *Recorder() const { return m_recorder; }
    // The recorder's state, 18 (closed) without one.
    int32_t State() const;
    // The text shown for a recorder state.
    static QString StateText(int32_t state);
    // Reads the recorder's state and recorded time again (the control also
    // does so on its own while it is shown).
    void Refresh();
    // The recorder stopped for this reason: the button shows it, and so do
    // the state's words and their tip, until a recording runs again.
    void ShowFault(const QString &reason);
    QString Fault() const { return m_fault; }

    QToolButton *cmdRecord = nullptr;
    QLabel *lblState = nullptr;
    QLabel *lblTime = nullptr;

signals:
    void RecordClick();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    audiostore::Recorder *m_recorder = nullptr;
    QTimer m_refresh;
    int32_t m_shownState = -1;
    QString m_fault;
    // The fault was shown while the recorder still ran: it stays until
    // that recording has stopped and a new one runs.
    bool m_faultBeforeStop = false;
};

} // namespace controls
