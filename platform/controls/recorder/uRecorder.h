#pragma once
// The recorder control: the players' one recorder as its state ("Closed",
// "Waiting for level", "Recording"), the time recorded so far and a record
// button. The control does not act on the press itself: it raises
// RecordClick and its host decides (stop, resume or start a new recording).
// Without a recorder it shows the state "Closed".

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
};

} // namespace controls
