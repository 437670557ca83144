#pragma once
// The bulletin editor ("News Bulletin"): the program's one window in which a
// journalist builds a bulletin: its title and category in the header, its
// running order in the running-order control with the running-order clock
// under it, the selected story's preview beside it, and the publishing
// preview in the same place. The dispatcher loads it and hands it every
// bulletin through setNewsBulletin; opening another bulletin replaces the one
// shown without a question.
//
// The window keeps no bulletin of its own: the running-order control holds
// it, and every part asks the control. Whether it has unsaved changes is the
// bulletin's own Edited flag.
//
// Its parts, one file each: the controls (frmBulletinEditor.cpp), loading a
// bulletin (frmBulletinEditorLoading.cpp), the running-order clock
// (frmBulletinEditorClock.cpp over clsClock), saving
// (frmBulletinEditorSaving.cpp), the commands (frmBulletinEditorCommands.cpp),
// the life cycle (frmBulletinEditorLifeCycle.cpp), the publishing tab
// (frmBulletinEditorPublishing.cpp over BulletinPublishing and the publish
// progress window) and the layout (frmBulletinEditorLayout.cpp over the pure
// BulletinEditorLayout).

#include "forms/Form.h"
#include "interfaces/IfrmBulletinEditor.h"

#include "icons/ImageList.h"

#include <QHash>
#include <QImage>
#include <QRect>
#include <QWidget>
#include <cstdint>
#include <memory>

class QAction;
class QFrame;
class QLabel;
class QLineEdit;
class QScrollBar;
class QTabWidget;
class QToolBar;

namespace controls {
class ctlWebsite;
class uHoverButton;
class uWebBrowser;
} // namespace controls
namespace newscore {
class cNewsBulletin;
class cNewsDB;
class iNewsItem;
class uBulletin;
} // namespace newscore
namespace ql {
class uComboImageBox;
}

namespace desk {

class frmBulletinEditor : public QWidget, public Form, public IfrmBulletinEditor {
    Q_OBJECT
public:
    explicit frmBulletinEditor(QWidget *parent = nullptr);
    ~frmBulletinEditor() override;

    // --- The window's public face ---
    // Puts a bulletin into the window (null: a new empty one).
    void setNewsBulletin(const std::shared_ptr<newscore::cNewsBulletin> &bulletin) override;
    // The bulletin held by the running order; never null.
    std::shared_ptr<newscore::cNewsBulletin> NewsBulletin() const;
    // Runs the command of a toolbar key, in any letter case.
    void ProcessButton(const QString &ButtonKey);
    // True when the news database stored the bulletin.
    bool SaveBulletin(bool SaveCopy);

    // --- Controls ---
    QToolBar *toolbarMain = nullptr;
    controls::uHoverButton *cmdReadBulletin = nullptr;
    QFrame *lineDark = nullptr;
    QFrame *lineLight = nullptr;
    QWidget *picHeader = nullptr;
    QFrame *pnlHeaderTop = nullptr;
    QFrame *pnlHeaderBottom = nullptr;
    QLabel *lblItemTitle = nullptr;
    QLineEdit *txtItemTitle = nullptr;
    QLabel *lblCategory = nullptr;
    ql::uComboImageBox *comboCategory = nullptr;
    ql::ImageList imgCats;
    QLabel *picLocked = nullptr;
    QTabWidget *tbsBulletin = nullptr;
    QWidget *picBulletin = nullptr;
    QToolBar *toolFixed = nullptr;
    newscore::uBulletin *ctlBulletin = nullptr;
    QWidget *picRunningOrderClock = nullptr;
    QFrame *lineClockPosition = nullptr;
    QTabWidget *tbsStories = nullptr;
    controls::uWebBrowser *wbBody = nullptr;
    controls::uHoverButton *hovAmendment = nullptr;
    controls::uHoverButton *hovRemoveAmend = nullptr;
    QTabWidget *tbsWKXPreview = nullptr;
    QWidget *picPreview = nullptr;
    controls::ctlWebsite *ctlWebsite1 = nullptr;
    QWidget *picWKXButtons = nullptr;
    controls::uHoverButton *cmdPublish = nullptr;
    controls::uHoverButton *cmdRegenerate = nullptr;
    controls::uHoverButton *cmdCancelPublish = nullptr;
    QScrollBar *HScroll1 = nullptr;

    // A button of toolbarMain or toolFixed by its key ("save", "displaysep").
    QAction *toolbarButton(const QString &key) const { return m_mainButtons.value(key); }
    QAction *fixedButton(const QString &key) const { return m_fixedButtons.value(key); }
    // What the running-order clock drew last; painted by its picture box.
    const QImage &clockImage() const { return m_clockImage; }
    // Where in that picture its disc is.
    QRect clockDiscRect() const { return m_clockDisc; }

    bool Loading() const { return bLoading; }
    bool Closing() const { return bClosing; }

    // --- Handlers ---
    void toolbarMain_ButtonClick(const QString &key);
    void txtItemTitle_Change();
    void comboCategory_Change();
    void ctlBulletin_BulletinEdited(bool Edited);
    void ctlBulletin_ItemSelected(int16_t Index);
    // Items, amendments and placeholders (frmBulletinEditorItems.cpp).
    void ctlBulletin_ItemDoubleClicked(int16_t Index);
    void ctlBulletin_EditItem(std::shared_ptr<newscore::iNewsItem> &Item);
    void hovAmendment_Click();
    void hovRemoveAmend_Click();
    void toolFixed_ButtonClick(const QString &key);
    // Keeps the publishing preview's page as a directory web site.
    void ctlWebsite1_AddWebsite(const QString &address, const QString &title);
    // The reference time a new advert break gets: a minute after the breaks
    // of the running order, taken in their order.
    float NextAdvertReferenceTime() const;
    void cmdReadBulletin_Click();
    // The publishing tab (frmBulletinEditorPublishing.cpp): Publish sends
    // what the last Refresh prepared; Refresh prepares the bulletin's pages
    // again and shows the page to show; Cancel drops them.
    void cmdPublish_Click();
    void cmdRegenerate_Click();
    void cmdCancelPublish_Click();
    void Form_Activate();

    // The running-order clock drawn again from the bulletin.
    void UpdateRunningOrderClock();
    // Turns the item at the position back into an empty item of its kind.
    void ResetItemToPlaceholder(int16_t Index);

protected:
    void Form_QueryUnload(bool &Cancel, int UnloadMode) override;
    void Form_Unload(bool &Cancel) override;
    bool deleteOnUnload() const override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // Building the window (frmBulletinEditor.cpp).
    void buildToolbar();
    void buildHeader();
    void buildRunningOrder();
    void buildStories();
    void buildPreview();
    void Form_Load();
    newscore::cNewsDB *newsDB() const;

    // Items (frmBulletinEditorItems.cpp).
    void hookItemHandlers();
    // The preview shows the HTML (empty: a blank document) from its start.
    void showPreview(const QString &html);

    // Loading (frmBulletinEditorLoading.cpp).
    void applySendButtons();
    void applyPublishButtons();
    void OfferUnlockedCopy();
    // The copy set-up shared with saving: true when the person confirmed.
    bool MakeUnlockedCopy();
    void ParkFocus();
    // The focus step once the events being handled are done with.
    void parkFocusLater();
    bool isFrontWindow() const;
    // Reference 0, no items and no change yet: what "new" and the
    // dispatcher's new bulletin give.
    bool IsUntouchedNewBulletin() const;

    // Keys seen from any child (frmBulletinEditorLifeCycle.cpp): Esc, Alt+F4
    // and Ctrl+F4 close, Ctrl+S saves; true when used.
    bool Form_KeyDown(int key, Qt::KeyboardModifiers modifiers);
    void leaveOpenItemsBar();

    // Commands (frmBulletinEditorCommands.cpp).
    // False where the command stops before the focus step.
    bool OpenStoredBulletin();
    bool PrintBulletin();
    void ShowBulletinSettings();
    bool OpenReader();
    void SpeakBulletin();

    // Layout (frmBulletinEditorLayout.cpp).
    void hookLayout();
    void Form_Resize();
    void picHeader_Resize();
    void picPreview_Resize();
    void picBulletin_Resize();
    void picRunningOrderClock_Resize();

    QHash<QString, QAction *> m_mainButtons;
    QHash<QString, QAction *> m_fixedButtons;
    QImage m_clockImage;
    QRect m_clockDisc;
    bool bLoading = false;
    bool bClosing = false;
    bool m_registered = false;
    bool m_wasActive = false;
};

} // namespace desk
