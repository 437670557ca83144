#pragma once
// The instant-cart window: one set of twenty instant carts at a time on
// cart buttons, with the tree of the personal and shared sets beside them,
// from which sets are shown, made, renamed and deleted. There is one at a
// time; the on-air display takes it into its pane in the compact
// arrangement (one column on two pages of ten), the main window's set
// commands act on it while it is the active window. Other windows drive it
// through ProcessAction; a queued action waits for the delay timer.

#include "InstantCartsFN.h"
#include "forms/Form.h"
#include "interfaces/IfrmInstantCarts.h"

#include <QPointer>
#include <QString>
#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>

class QLabel;
class QMenu;
class QMimeData;
class QPushButton;
class QTimer;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace audiostore {
class Players;
}
namespace controls {
class ColourRenderer;
class uHDItem;
} // namespace controls
namespace directory {
class DirectoryUser;
}
namespace playout {
class OnAirController;
}

namespace desk {

class frmInstantCarts : public QWidget, public Form, public IfrmInstantCarts {
    Q_OBJECT
public:
    static constexpr int kCarts = InstantCartsFN::kCartsPerSet;

    explicit frmInstantCarts(QWidget *owner = nullptr);
    ~frmInstantCarts() override;

    // 0 a user logged in, 2 logged out, 3 rebuild the tree, 4 show the set
    // again, 5 new set, 6 delete the current set, 7 rename it, 8 play cart
    // Index, 9 show the cart browser, 10 flip remove mode, 11 and 12 take
    // and release the on-air control's events. With WaitForTimer the action
    // is queued (replacing one queued before) and runs after the current
    // event; the answer is then True.
    bool ProcessAction(int32_t Action, int32_t Index, bool WaitForTimer) override;
    // Makes the set the current set and shows it; false (nothing changed)
    // when the tree has no node for it.
    bool LoadICSet(int16_t Reference, int32_t ICType);
    void UpdateSettings();
    bool SkinnyMode() const { return mbSkinnyMode; }
    void setSkinnyMode(bool compact) override;

    // Lays the window out (the resize handler).
    void Form_Resize();

    // --- Controls ------------------------------------------------------------
    std::array<controls::uHDItem *, kCarts> hdItem{};
    std::array<QLabel *, kCarts> pnlICNumber{};
    std::array<QLabel *, kCarts> pnlLength{};
    std::array<QPushButton *, 2> optPage{};
    QWidget *fraPages = nullptr;
    QWidget *pnlSets = nullptr;
    QPushButton *chkShowSets = nullptr;
    QToolButton *chkShowSetsLock = nullptr;
    QLabel *pnlSetTitle = nullptr;
    QTreeWidget *treeSets = nullptr;
    QWidget *picBottomButtons = nullptr;
    QPushButton *cmdNewICSet = nullptr;
    QPushButton *cmdRenameICSet = nullptr;
    QPushButton *cmdDeleteICSet = nullptr;
    QTimer *tmrHideSets = nullptr;
    QTimer *tmrProcessActionDelay = nullptr;
    QTimer *tmrUpdateDisplay = nullptr;

    // --- Handlers (public for the main window's menu and for tests) ---------
    void tmrHideSets_Timer();
    void tmrProcessActionDelay_Timer();
    void tmrUpdateDisplay_Timer();
    void optPage_Click(int Index);
    void chkShowSets_Changed();
    void chkShowSetsLock_Click();
    void treeSets_NodeClick(QTreeWidgetItem *Node);
    void treeSets_Collapse(QTreeWidgetItem *Node);
    void treeSets_RightButtonDown();
    // The right button released over Node (null: over no node).
    void treeSets_RightButtonUp(QTreeWidgetItem *Node);
    void clsCurrentUser_PreferencesChanged(int32_t ApplicationMask, const QString &PreferenceName);
    void clsCurrentUser_PermissionsChanged() {}
    void clsICPlayers_PlayerEvent(int16_t PlayerReference, int32_t EventReference, const QString &HDReference);
    void clsRenderer_FactorsChanged();

    // The cart buttons: a press (the plain activation hides unpinned sets),
    // a release (plays, cues with the right button, or removes in remove
    // mode), drags out of a button and drops onto it (effects 0 none, 1 copy,
    // 2 move; Shift bit 2 is Ctrl), a finished drag out (a move empties the
    // button), and a number panel's click (removes the cart).
    void hdItem_Click(int Index);
    void hdItem_MouseDown(int Index, int Button, int Shift);
    void hdItem_MouseUp(int Index, int Button, int Shift);
    void hdItem_DragStart(int Index, QString &DragText);
    void hdItem_DragOver(int Index, const QMimeData *Data, int &Effect, int Shift);
    void hdItem_DragDrop(int Index, const QMimeData *Data, int &Effect, int Shift);
    void hdItem_DragCompleted(int Index, int Effect);
    void pnlICNumber_Click(int Index);

    // The on-air controller's events (attached by action 11), which bring
    // the "Network" category of network split sets and their names and groups.
    void evOnAirControl_OnAirControlGranted();
    void evOnAirControl_OnAirControlEnded();
    void evOnAirControl_OnAirControlMessage(const QString &MessageText);
    void UpdateNetworkSetTitles();

    // The tree node of a set key ("p1", "s3", "personal" ...), null for none.
    QTreeWidgetItem *Node(const QString &key) const;
    static QString KeyOf(const QTreeWidgetItem *node);
    bool RemoveMode() const { return mbRemoveMode; }
    bool Renaming() const { return mbRenaming; }
    int32_t RandomAudioBase() const { return mlRandomAudioBase; }

    // Shows the set menu (the main window's mnuInstantCartsPopup) at the
    // pointer; tests replace it.
    using PopupShower = std::function<void(QMenu *menu)>;
    void setPopupShower(PopupShower shower) { m_popupShower = std::move(shower); }

protected:
    void Form_Unload(bool &Cancel) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void makeControls();
    void connectButtons();
    void setPressedLook(int Index, bool pressed);
    void RemoveCart(int Index);
    void setCart(int Index, const QString &reference);
    void saveChange();
    void layOutSetsPanel();
    void RefreshSetTree(bool SelectAfter);
    void UpdateDisplay();
    bool NewICSet();
    bool DeleteICSet();
    void RenameICSet();
    void ApplyButtonStyle(bool NumberOnButton);
    void loadByKey(const QString &key);
    void loadUsersSet();
    void setSetButtons(bool canEdit, bool newOnly = false);
    void hideSets();
    void placeLengthLabel(int i, bool held);
    void showProgress(int i, int16_t player);
    std::shared_ptr<directory::DirectoryUser> user() const { return clsCurrentUser; }
    QString userSetKey() const;
    void setUserValue(const QString &name, const QVariant &value, const QVariant &defaultValue);
    bool pageShown(int i) const;
    int toTwips(int pixels) const;
    int toPixels(int twips) const;

    bool mbSkinnyMode = false;
    bool mbNumberOnButton = true;
    bool mbRemoveMode = false;
    bool mbRenaming = false;
    bool mbBusy = false;
    bool mbTreeRightButton = false;
    int32_t mlRandomAudioBase = 0;
    std::shared_ptr<directory::DirectoryUser> clsCurrentUser;
    std::shared_ptr<audiostore::Players> clsICPlayers;
    std::shared_ptr<controls::ColourRenderer> clsRenderer;
    std::shared_ptr<playout::OnAirController> evOnAirControl;
    PopupShower m_popupShower;
};

// Puts the instant-cart window ("frmInstantCarts") in the window catalogue.
void RegisterInstantCartsWindow();

} // namespace desk
