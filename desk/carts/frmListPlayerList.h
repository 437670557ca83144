#pragma once
// The list window of one cart player: a small tool window that stays above
// the other windows, placed over its mini player in the players panel, that
// shows the part of the player's list still to come, the last entry at the
// top and the current one (highlighted) at the bottom next to the player.
// It shows itself when the list asks for it and hides when asked, folds
// down to its title panel on a click there, lets the user remove entries
// not yet played, and never keeps the keyboard focus. Distances are twips.

#include "forms/Form.h"

#include <QList>
#include <QPointer>
#include <QWidget>
#include <cstdint>

class QFrame;
class QLabel;

#include "miniplayer/uMiniPlayer.h"

namespace controls {
class uHDItem;
} // namespace controls
namespace playout {
class ListPlayer;
}

namespace desk {

class frmListPlayerList : public QWidget, public Form {
    Q_OBJECT
public:
    explicit frmListPlayerList(QWidget *owner = nullptr);
    ~frmListPlayerList() override;

    // The list shown and the mini player the window stands over.
    playout::ListPlayer *cListPlayer() const { return m_list; }
    void setcListPlayer(playout::ListPlayer *list);
    // The window stands over its mini player: while the mini player is not
    // on the screen (the players bar hidden for the on-air display) the
    // window waits hidden, and it comes back with the mini player when the
    // list still has something to show.
    void setMiniPlayer(controls::uMiniPlayer *mini);

    // True: the window stays above the others (and comes to the front when
    // shown); False: it no longer does.
    void SetFloating(bool &bFloating);
    // Sizes, places and fills the window from the list.
    void UpdateDisplay();

    // The list's events (the engine's list codes).
    void cListPlayer_PlayerEvent(int32_t EventReference);
    // The title panel's click: folds or unfolds the window.
    void pnlMinimise_Click();
    // An entry display asks to remove its entry.
    void ctlHDItem_RemoveRequest(int Index);

    bool Minimised() const { return m_minimised; }
    // Where UpdateDisplay put the window and the top of its entries area.
    int HeightTwips() const { return m_heightTwips; }
    int TopTwips() const { return m_topTwips; }
    int EntriesTop() const;
    int TitleTop() const { return kTitleTop; }
    int TitleHeight() const { return kTitleHeight; }

    QFrame *pnlMinimise;
    QWidget *picCarts;
    QList<controls::uHDItem *> ctlHDItem;
    QFrame *shpHighlight;

protected:
    void Form_Unload(bool &Cancel) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    static constexpr int kTitleTop = 60;
    static constexpr int kTitleHeight = 300;
    controls::uHDItem *display(int k);
    void focusCurrentWindow();

    playout::ListPlayer *m_list = nullptr;
    QPointer<controls::uMiniPlayer> m_mini;
    bool m_minimised = false;
    // The list had something to show while the mini player was away.
    bool m_waitingForMini = false;
    int m_heightTwips = 0;
    int m_topTwips = 0;
    QLabel *m_title;
};

} // namespace desk
