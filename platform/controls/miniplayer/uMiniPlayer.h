#pragma once
// The mini player: one cart player's face in the players panel. It shows the
// player's item (title and the time left), its state and a progress bar kept
// up to date from the position events the host passes on, and has play,
// cue, pause and stop buttons. Each button first raises its request with a
// Cancel the host may set; an uncancelled request is carried out on the
// player. A click anywhere raises Clicked; drags over it and drops on it are
// the host's to answer with an effect (0 none, 1 copy).
//
// The control keeps the panel's design height (1095 twips); its host sets
// only its place, width and visibility. ScreenLeft, ScreenTop and
// ScreenWidth give where it stands on the screen, in twips, for windows
// placed over it.

#include <QWidget>
#include <cstdint>
#include <functional>

class QLabel;
class QMimeData;
class QProgressBar;
class QToolButton;

namespace audiostore {
class Player;
}

namespace controls {

class uMiniPlayer : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDesignHeight = 1095;

    explicit uMiniPlayer(QWidget *parent = nullptr);

    audiostore::Player *Player() const { return m_player; }
    void setPlayer(audiostore::Player *player);

    int ScreenLeft() const;
    int ScreenTop() const;
    int ScreenWidth() const;

    // Carries a command (5 play, 9 pause, 11 cue, 18 stop) out on the
    // player; the default plays, cues and stops through the player and
    // cannot pause. False when the player refused.
    using CommandHandler = std::function<bool(int32_t command)>;
    void setCommandHandler(CommandHandler handler) { m_command = std::move(handler); }

    // An event of the player (the engine's codes): a position event (111,
    // Value1 the seconds played) moves the progress bar and the time left,
    // any other shows the player afresh.
    void PlayerEvent(int32_t EventCode, double Value1);
    // Reads the player's item and state again.
    void Refresh();

    // What is shown, for hosts and tests.
    QString TitleText() const;
    QString TimeLeftText() const;
    QString StateText() const;
    int ProgressPercent() const;

    QToolButton *cmdPlay;
    QToolButton *cmdCue;
    QToolButton *cmdPause;
    QToolButton *cmdStop;

signals:
    void PlayRequest(bool &Cancel);
    void CueRequest(bool &Cancel);
    void PauseRequest(bool &Cancel);
    void StopRequest(bool &Cancel);
    void Clicked();
    void OLEDragOver(const QMimeData *Data, int &Effect);
    void OLEDragDrop(const QMimeData *Data, int &Effect);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void request(void (uMiniPlayer::*signal)(bool &), int32_t command);
    bool execute(int32_t command);
    void showPosition(double seconds);
    int toTwips(int pixels, bool vertical) const;
    // The title, shortened with an ellipsis to the room it has.
    void showTitle();

    audiostore::Player *m_player = nullptr;
    CommandHandler m_command;
    QString m_fullTitle;
    QLabel *m_title;
    QLabel *m_timeLeft;
    QLabel *m_state;
    QProgressBar *m_progress;
};

} // namespace controls
