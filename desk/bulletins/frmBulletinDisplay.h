#pragma once
// The on-air bulletin display ("Bulletin Display"): the program's one window
// from which a newsreader reads a bulletin on air. Along its top a reset
// button, the bulletin's title and a time clock button; down the left the
// item buttons, one per running-order item, with the bulletin clock (a
// `Spinner` made by its class identifier) at their foot; the reader
// (cNewsBulletinDisplay) in the middle; the instant-cart pane at the right.
// The dispatcher loads it once and hands it every bulletin sent to air
// through DisplayBulletin.
//
// While the newsreader scrolls, the row across the reader's reading line
// becomes the current item: its button turns dark blue with the selection bar
// behind it, the buttons keep it in view and its wedge is drawn selected on
// the clock.
//
// The newsreader plays the items' carts from the reader's player cells and
// the space bar on streaming players of the display's own, records the
// bulletin into its recording cart with the recorder along the bottom (the
// clock's outer arc following the recording), resets the bulletin and reads
// the time of day or the elapsed time on the clock button.
//
// Its parts, one file each: the controls, the instant-cart pane and closing
// (frmBulletinDisplay.cpp), loading a bulletin (frmBulletinDisplayLoading.cpp),
// the current item, the item buttons and the player markers
// (frmBulletinDisplayItems.cpp), the players and the reader's links
// (frmBulletinDisplayPlayers.cpp), the keys, the clock button, the timers and
// Reset (frmBulletinDisplayKeys.cpp), recording (frmBulletinDisplayRecording.cpp),
// and the layout, activation and painting (frmBulletinDisplayLayout.cpp over
// the pure BulletinDisplayLayout).

#include "forms/Form.h"
#include "interfaces/IfrmBulletinDisplay.h"

#include "icons/ImageList.h"
#include "recorder/uRecorder.h"

#include <QIcon>
#include <QImage>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <cstdint>
#include <memory>

class QLabel;
class QMdiSubWindow;
class QPushButton;
class QScrollArea;
class QTimer;

namespace WhirletLib {
class ISpinner;
}
namespace controls {
class uHoverButton;
}
namespace audiostore {
class Players;
class Recorder;
}
namespace playout {
class uVelourPlayer4;
}
namespace newscore {
class cNewsBulletin;
}

namespace desk {

class cNewsBulletinDisplay;

class frmBulletinDisplay : public QWidget, public Form, public IfrmBulletinDisplay {
    Q_OBJECT
public:
    explicit frmBulletinDisplay(QWidget *parent = nullptr);
    ~frmBulletinDisplay() override;

    // --- The window's public face ---
    // Loads the bulletin (an empty new one when the reference is gone):
    // its clock, reader and item buttons, item 1 current.
    void DisplayBulletin(int32_t BulletinReference) override;
    std::shared_ptr<newscore::cNewsBulletin> NewsBulletin() const override { return m_bulletin; }
    // Opens (true) or folds the instant-cart pane; the choice is kept for the
    // logged-in user.
    void DisplayICs(bool Show);

    // --- Controls ---
    QLabel *pnlTitle = nullptr;
    controls::uHoverButton *hovClock = nullptr;
    controls::uHoverButton *hovReset = nullptr;
    QLabel *lblItems = nullptr;
    QWidget *picStoryList = nullptr;
    // Element 0 is the hidden template; 1 to n the buttons of items 1 to n.
    QList<controls::uHoverButton *> ctlBulletinItem;
    QLabel *lblSelected = nullptr;
    QLabel *lblTimeDisplay = nullptr;
    QWidget *picSpinner = nullptr;
    QScrollArea *webReader = nullptr;
    QWidget *picInstantCarts = nullptr;
    QPushButton *cmdICs = nullptr;
    // 1: blank, 2: the green play triangle.
    ql::ImageList imgIcons;
    QLabel *imgCheese = nullptr;
    // The recorder along the bottom, shown while the bulletin records.
    controls::uRecorder *ctlRecorder = nullptr;
    // The streaming players: element 0 is never used for playing; 1 and up
    // are loaded on demand and stay loaded until the window closes. A
    // player's Tag is item "_" letter ("3_b") while it holds that cart.
    QList<playout::uVelourPlayer4 *> ctlVLPlayer;
    // Every 50 ms: the clock button's text.
    QTimer *tmrClock = nullptr;
    // A 200 ms one-shot giving the reader the keyboard focus back.
    QTimer *tmrReader = nullptr;

    // --- State, as the display keeps it ---
    int16_t CurrentItem() const { return m_currentItem; }
    int32_t NextPlayerIndex() const { return m_nextPlayer; }
    QStringList PlayerTags() const { return m_playerTags; }
    bool ClockReady() const { return m_clockReady; }
    int32_t SelectedWedge() const { return m_selectedWedge; }
    bool InstantCartsShown() const { return m_instantCarts; }
    bool Recording() const { return m_recording; }
    // Whether the clock button shows the elapsed time (else the time of day).
    bool ElapsedClock() const { return m_elapsedClock; }
    // The clock's outer arc: its colour (0x00BBGGRR) and the seconds it
    // shows; 0 without a clock.
    uint32_t RecordingArcColour() const;
    float RecordingArcPosition() const;
    // How often the clock has been drawn.
    int ClockDraws() const { return m_clockDraws; }
    // The seconds of a full turn of the clock; 0 without a clock.
    float ClockTurn() const;
    // What the clock drew last; painted by picSpinner.
    const QImage &clockImage() const { return m_clockImage; }
    cNewsBulletinDisplay *reader() const { return mclsBulletinDisplay.get(); }
    // The loudspeaker of an item with audio to play.
    QIcon LoudspeakerPicture() const { return m_loudspeaker; }

    // --- Tags of the players and their rows ---
    // "playerImage_3_b" gives item 3 and audio index 2; "" gives 0.
    static int16_t TagStoryNumber(const QString &tag);
    static int16_t TagAudioIndex(const QString &tag);

    // --- Handlers ---
    // The row across the reading line (0: none) becomes the current item.
    void mclsBulletinDisplay_StoryActive(int32_t n);
    void ctlBulletinItem_Click(int index);
    void cmdICs_Click();
    void Form_Activate();
    void Form_Resize();
    void picSpinner_Resize();

    // --- The item buttons and the player markers ---
    void PositionStoryItemsPanels();
    void ResetStoryItemsPanels();
    void MarkNextPlayer(int16_t item);
    void ClearNextMarkers();
    int32_t CountStoryPlayers(int16_t item) const;
    int32_t FindStoryPlayer(int16_t item, int16_t audioIndex) const;
    bool IsStoryPlaying(int16_t item) const;
    // The reader's element of that name, or null.
    QWidget *GetReaderElement(const QString &id) const;
    void SetPlayerImage(int32_t player, bool playing, bool next);

    // --- Playing, keys, recording ---
    // Plays that cart of the item, or stops it when it plays; the result of
    // play or stop, false when there is no such cart or it cannot be opened.
    bool TogglePlayerAudio(int16_t item, int16_t audioIndex);
    void ctlVLPlayer_StateChanged(int index, int32_t state);
    void ctlVLPlayer_PositionChanged(int index);
    void ctlVLPlayer_Unloaded(int index);
    void ctlVLPlayer_PlayEnded(int index);
    // The window's key-down handling (Windows virtual-key codes, shift bits
    // 1 Shift, 2 Ctrl, 4 Alt): KeyCode comes back 0 when the key was used.
    void Form_KeyDown(int16_t &KeyCode, int16_t Shift);
    void hovClock_Click();
    void hovReset_Click();
    void ctlRecorder_RecordClick();
    void mclsRecorder_RecorderEvent(int32_t EventReference, const QString &HDReference, float sValue1,
                                    float sValue2, const QString &strValue1, const QString &strValue2);
    void tmrClock_Timer();
    void tmrReader_Timer();
    // The reader's links: "audioclick:" plays a cart, http and https open in
    // a web-site window; the reader itself never navigates (Cancel is set).
    void webReader_BeforeNavigate2(const QString &URL, bool &Cancel);
    // The instant-cart window taken into the pane, or null.
    QWidget *InstantCartsWindow() const { return m_instantCartsWindow; }

protected:
    bool deleteOnUnload() const override;
    void Form_Unload(bool &Cancel) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    struct SpinnerRelease {
        void operator()(WhirletLib::ISpinner *clock) const;
    };
    void buildTop();
    void buildItems();
    void buildClock();
    void buildReader();
    void buildPane();
    void Form_Load();
    controls::uHoverButton *loadItemButton(int index);
    void unloadItemButtons();
    void drawClock();
    // The picture of a player row's cell ("Player.gif" ...), or "" when absent.
    QString playerPicture(const QString &id) const;
    void setPlayerPicture(const QString &id, const char *picture) const;
    int32_t playerState(int index) const;
    playout::uVelourPlayer4 *loadPlayer();
    void playNextCart();
    void attachRecorder();
    void loadInstantCarts();
    void releaseInstantCarts();
    void closePlayers();
    // Whether the key event is one this window handles before its controls.
    bool handlesKeyFirst(QObject *receiver, QEvent *event);
    std::shared_ptr<newscore::cNewsBulletin> m_bulletin;
    std::unique_ptr<cNewsBulletinDisplay> mclsBulletinDisplay;
    std::unique_ptr<WhirletLib::ISpinner, SpinnerRelease> m_clock;
    QImage m_clockImage;
    QIcon m_loudspeaker;
    std::shared_ptr<audiostore::Players> m_players;
    audiostore::Recorder *mclsRecorder = nullptr;
    QPointer<QWidget> m_instantCartsWindow;
    QPointer<QWidget> m_savedParent;
    QEvent *m_keyPassedOn = nullptr;
    qint64 m_clockStart = 0;
    QString m_clockText;
    int m_clockDraws = 0;
    bool m_elapsedClock = false;
    QStringList m_playerTags{QString()};
    bool m_recording = false;
    bool m_clockReady = false;
    int32_t m_selectedWedge = 0;
    int16_t m_currentItem = 0;
    int32_t m_nextPlayer = 1;
    bool m_instantCarts = false;
    bool m_wasActive = false;
    bool m_activationHooked = false;
    bool m_onOpenItemsBar = false;
    // Maximised again when activated while the main window is given over to
    // the display.
    void keepWholeWindow(QMdiSubWindow *frame);
};

} // namespace desk
