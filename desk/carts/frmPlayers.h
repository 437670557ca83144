#pragma once
// The players panel: the main window's row of mini players, one for each
// player of the engine the audio settings show. It takes carts dropped on a
// mini player, never keeps the keyboard focus (it hands it back to the
// window the user works in and passes keys to the global keys), and turns
// the players' events into studio line switching, play logging, showing
// and hiding of on-demand players and error reports; stop requests from a
// key or a stop button follow the station's stop policy and the user's
// fade options. The start-up loads it and docks it into the players area.

#include "forms/Form.h"
#include "interfaces/IfrmPlayers.h"

#include <QList>
#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <memory>

class QMimeData;

namespace audiostore {
class Players;
}
namespace controls {
class uMiniPlayer;
}
namespace playout {
class CartPlayer;
}

namespace desk {

class frmListPlayerList;

class frmPlayers : public QWidget, public Form, public IfrmPlayers {
    Q_OBJECT
public:
    explicit frmPlayers(QWidget *owner = nullptr);
    ~frmPlayers() override;

    // IfrmPlayers.
    void setBackColor(const QColor &colour) override;
    QWidget *OriginalParent() const override { return m_originalParent; }
    void setOriginalParent(QWidget *parent) override { m_originalParent = parent; }
    void UpdateSettings() override;

    // Lays the row of mini players out again.
    void PositionCartPlayers();

    // The mini players; element n - 1 drives player n.
    QList<controls::uMiniPlayer *> ctlPlayer;
    // The list window of player n (from 1), null outside.
    frmListPlayerList *ListWindow(int n) const;

    // The mini players' requests and drops (Index: the player number).
    void ctlPlayer_PlayRequest(int16_t Index, bool &Cancel);
    void ctlPlayer_CueRequest(int16_t Index, bool &Cancel);
    void ctlPlayer_PauseRequest(int16_t Index, bool &Cancel);
    void ctlPlayer_StopRequest(int16_t Index, bool &Cancel);
    void ctlPlayer_Clicked(int16_t Index);
    void ctlPlayer_OLEDragOver(int16_t Index, const QMimeData *Data, int &Effect);
    void ctlPlayer_OLEDragDrop(int16_t Index, const QMimeData *Data, int &Effect);

    // The engine's events.
    void clsEvPlayers_PlayerEvent(int16_t PlayerReference, int32_t EventReference, const QString &HDReference,
                                  double &sValue1, double &sValue2, QString &strValue1, QString &strValue2);
    void clsEvPlayers_CheckPlayerKeyCommand(int16_t PlayerReference, int32_t CommandReference, bool &AllowCommand);

protected:
    void Form_QueryUnload(bool &Cancel, int UnloadMode) override;
    void Form_Unload(bool &Cancel) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool event(QEvent *event) override;

private:
    playout::CartPlayer *cartPlayer(int16_t n) const;
    void focusCurrentWindow();
    bool minimised() const;
    void setLine(int16_t player, int16_t function, int32_t state);
    void timingPointAction(playout::CartPlayer &player, int32_t EventReference);
    void logClosedItem(playout::CartPlayer &player);
    void logListEntry(playout::CartPlayer &player);
    void showOnDemand(int16_t player, int32_t EventReference);
    void playerError(playout::CartPlayer &player, double sValue1, double sValue2, const QString &strValue1);

    std::shared_ptr<audiostore::Players> clsEvPlayers;
    QPointer<QWidget> m_originalParent;
    QList<QPointer<frmListPlayerList>> m_listWindows;
};

// Puts the players panel ("frmPlayers") in the window catalogue.
void RegisterPlayersPanel();

} // namespace desk
