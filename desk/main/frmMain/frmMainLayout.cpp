// How the main window keeps its shape: each area lays out its children in
// its resize event from MainLayout's twips arithmetic; the splitter sets the
// main tabs column's width; the pane buttons switch the pane; minimising and
// restoring stop and start the clock.
#include "frmMain.h"

#include "AreaEvents.h"
#include "MainLayout.h"

#include "dispatch/Desk4_FN.h"
#include "dispatch/ItemWindows.h"
#include "forms/Forms.h"
#include "forms/WindowCatalogue.h"
#include "interfaces/IfrmBulletinDisplay.h"
#include "interfaces/IfrmBulletinEditor.h"
#include "interfaces/IfrmContact.h"
#include "interfaces/IfrmPlayers.h"
#include "interfaces/IfrmStory.h"
#include "interfaces/IfrmStoryTicker.h"
#include "interfaces/IfrmVelourEdit.h"
#include "interfaces/IfrmWebBrowser.h"
#include "interfaces/WindowKinds.h"
#include "startup/NewsProgram.h"

#include "errors/NotAvailable.h"
#include "hoverbutton/uHoverButton.h"
#include "newscore/controls/storylist/uStoryList.h"
#include "pad/uPad.h"
#include "newscore/newsdb/cNewsDB.h"
#include "newscore/settings/cNewsDBSettings.h"
#include "scroller/uHTMLScroller.h"
#include "setup/cSettings.h"
#include "vb/Twips.h"
#include "widgets/windows/WindowPlacement.h"

#include "directory/DirectoryUser.h"
#include "directory/uContactsList.h"
#include "directory/uWebSitesList.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QScopeGuard>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <algorithm>

#include <cmath>
#include <functional>
#include <utility>

namespace desk {

using namespace mainlayout;

namespace {

// Calls the handler on each resize event of the widget. The event itself is not handed over,
// because the handlers read the widget's current size for themselves.
void onResize(QWidget *widget, std::function<void()> handler)
{
    new EventHook(widget, {QEvent::Resize}, [handler = std::move(handler)](QEvent *) { handler(); });
}

void place(QWidget *control, const TwipsRect &rect)
{
    ql::placeInTwips(control, rect.left, rect.top, rect.width, rect.height);
}

// The window state as the resize handler compares it: 0 normal, 1
// minimised, 2 maximised.
int windowStateOf(const QWidget &window)
{
    // The minimised test comes first because a window minimised from its maximised state can carry
    // both flags, and it must then count as 1, not 2.
    if (window.isMinimized())
        return 1;
    return window.isMaximized() ? 2 : 0;
}

// The logged-on person's width; one who never chose a width gets the
// newcomer's share of the window, the minimum being only the least it may be.
std::optional<int> storedMainTabWidth(const std::shared_ptr<directory::DirectoryUser> &user, int mainWindowWidth)
{
    // With nobody logged on there is no stored width at all, and RequestedMainTabWidth is told so
    // by the empty result.
    if (!user)
        return std::nullopt;
    // The invalid default tells a width that was never stored from a stored 0. A stored value that
    // does not convert to a whole number is treated like one never stored.
    const QVariant stored = user->Preferences().GetValue(QStringLiteral("MainTabWidth"), QVariant());
    bool ok = false;
    const int width = stored.toInt(&ok);
    return stored.isValid() && ok ? width : NewcomerMainTabWidth(mainWindowWidth);
}

} // namespace

// Each area listens to its own resize, so one change runs down the chain: ApplyMainTabWidth fixes
// the width of picMainTabs, whose resize places picPanes, whose resize places the lists. A handler
// therefore sets only the places of its own children.
void frmMain::connectLayout()
{
    onResize(picMainTabs, [this] { picMainTabs_Resize(); });
    onResize(picPanes, [this] { picPanes_Resize(); });
    onResize(picCartBrowser, [this] { picCartBrowser_Resize(); });
    onResize(picAudioBar, [this] { picAudioBar_Resize(); });
    onResize(picPlayers, [this] { picPlayers_Resize(); });
    // A minimise or restore changes the state without always changing the
    // size; each change is one call.
    new EventHook(this, {QEvent::Resize, QEvent::WindowStateChange}, [this](QEvent *event) {
        // miLastWindowState is brought up to date at the end of MDIForm_Resize, so a state event
        // that follows a resize already dealt with in the same state is dropped here.
        if (event->type() == QEvent::Resize || windowStateOf(*this) != miLastWindowState)
            MDIForm_Resize();
    });

    // A left press starts the drag, a move counts while the left button is held, and the release
    // of any button ends it.
    new EventHook(imgMainTabsSep, {QEvent::MouseButtonPress, QEvent::MouseMove, QEvent::MouseButtonRelease},
                  [this](QEvent *event) {
                      auto *mouse = static_cast<QMouseEvent *>(event);
                      // Qt gives the position in pixels relative to the splitter. It is rounded to
                      // a whole pixel and turned into twips, the unit of the arithmetic in
                      // MainLayout.
                      const int x = toTwips(imgMainTabsSep, int(std::lround(mouse->position().x())));
                      if (event->type() == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton)
                          imgMainTabsSep_MouseDown(x);
                      else if (event->type() == QEvent::MouseMove && (mouse->buttons() & Qt::LeftButton))
                          imgMainTabsSep_MouseMove(x);
                      else if (event->type() == QEvent::MouseButtonRelease)
                          mbSplitterDragging = false;
                  });

    // The numbers must match those in the table inside SetActivePane, which ignores a number it
    // does not know.
    const QList<QPair<controls::uHoverButton *, int32_t>> panes = {
        {hovDatabasePane, 1}, {hovCartsPane, 2}, {hovContactsPane, 4}, {hovWebsitesPane, 8}};
    for (const auto &[paneButton, pane] : panes) {
        // The number is captured by an initialiser of its own because a structured binding cannot
        // be captured directly before C++20.
        connect(paneButton, &QAbstractButton::clicked, this, [this, pane = pane] { SetActivePane(pane); });
        connect(paneButton, &controls::uHoverButton::DragOver, this,
                [this, pane = pane](const QMimeData *data, Qt::DropAction &effect) {
                    paneButton_DragOver(pane, data, effect);
                });
    }
    connect(hovTweet, &QAbstractButton::clicked, this, [this] { PostTweet(QString()); });
}

// Works in pixels. With a recorder of 40 and players of 60 the bar becomes 100 high, and 60 once
// the recorder is hidden. It has to be called again after the recorder is shown or hidden, since
// nothing here watches for that.
void frmMain::applyAreaHeights()
{
    const int players = picPlayers->height();
    // isVisibleTo asks whether the recorder would show if the bar did, so the answer is right even
    // before the window is on screen.
    picAudioBar->setFixedHeight(picRecorder->isVisibleTo(picAudioBar) ? picRecorder->height() + players : players);
}

void frmMain::picMainTabs_Resize()
{
    // While the window is minimised the children keep the places they had.
    if (isMinimized())
        return;
    const MainTabsLayout layout =
        LayOutMainTabs(toTwips(picMainTabs, picMainTabs->width()), toTwips(picMainTabs, picMainTabs->height()));
    place(imgMainTabsSep, layout.splitter);
    // A change of size here raises the resize event of picPanes, which then lays out the clock,
    // the buttons and the lists.
    place(picPanes, layout.panes);
}

void frmMain::picPanes_Resize()
{
    const auto &settings = newsProgram().ProgramSettings;
    // ProgramSettings is empty until the load creates it. Until then the clock's present
    // visibility stands in for the setting.
    const bool clockWanted = settings ? settings->ShowStoryListClock : pnlClock->isVisibleTo(picPanes);
    const PanesLayout layout =
        LayOutPanes(toTwips(picPanes, picPanes->width()), toTwips(picPanes, picPanes->height()), clockWanted);
    // The setting is only a wish handed to LayOutPanes; its clockVisible is what counts, and a
    // hidden clock is not placed.
    pnlClock->setVisible(layout.clockVisible);
    if (layout.clockVisible) {
        place(pnlClock, layout.clock);
        place(pnlClockInner, layout.clockInner);
    }
    place(picPaneButtons, layout.paneButtons);
    place(hovDatabasePane, layout.databaseButton);
    place(hovCartsPane, layout.cartsButton);
    place(hovContactsPane, layout.contactsButton);
    place(hovWebsitesPane, layout.websitesButton);
    // The four lists share one rectangle although SetActivePane shows one at a time, so switching
    // panes needs no new layout.
    for (QWidget *pane : {StoryList, picCartBrowser, DirectoryContactsList, DirectoryWebSitesList})
        place(pane, layout.pane);
}

void frmMain::picCartBrowser_Resize()
{
    // Width and height go in as twips and the three buttons and the browser come back as
    // rectangles in twips, which place() turns into pixels again.
    const CartPaneLayout layout = LayOutCartPane(toTwips(picCartBrowser, picCartBrowser->width()),
                                                 toTwips(picCartBrowser, picCartBrowser->height()));
    place(cmdNewCart, layout.newCart);
    place(cmdImportFile, layout.importFile);
    place(cmdImportFiles, layout.importFiles);
    place(CartBrowser, layout.browser);
}

void frmMain::picAudioBar_Resize()
{
    if (isMinimized())
        return;
    const auto &db = newsProgram().NewsDB;
    // The bar can be resized before the news database object or its settings exist, so each link
    // is tested before the next is used. Until they exist the bar is laid out as without Twitter.
    const bool twitter = db && db->Settings() && db->Settings()->TwitterEnabled();
    // The recorder shows by the user's preference (set at login and when the
    // preference changes), and the bar's height follows it.
    const bool recorderShown = picRecorder->isVisibleTo(picAudioBar);
    const AudioBarLayout layout =
        LayOutAudioBar(toTwips(picAudioBar, picAudioBar->width()), toTwips(picAudioBar, picAudioBar->height()), twitter,
                       recorderShown, toTwips(picRecorder, picRecorder->height()));
    place(hovTweet, layout.tweet);
    // The layout decides the two widths and the top of the players. Their heights are read here
    // and passed back, so this handler does not choose them; applyAreaHeights builds the bar's
    // height from the same two.
    const int recorderHeight = toTwips(picRecorder, picRecorder->height());
    const int playersHeight = toTwips(picPlayers, picPlayers->height());
    ql::placeInTwips(picRecorder, 0, 0, layout.recorderWidth, recorderHeight);
    ql::placeInTwips(picPlayers, 0, layout.playersTop, layout.playersWidth, playersHeight);
}

void frmMain::picPlayers_Resize()
{
    // Resizes during the load are passed over here. MDIForm_Load makes up for them by calling this
    // once mbLoadComplete is set.
    if (!mbLoadComplete || isMinimized())
        return;
    // The area holds the players window once it is built, until then its
    // notice; either fills it.
    for (QWidget *child : picPlayers->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        child->setGeometry(0, 0, picPlayers->width(), picPlayers->height());
}

// Moves the players window, if it has been created, out of its own top-level place and into
// picPlayers. Without that window nothing changes and the area keeps its notice.
void frmMain::DockPlayersPanel()
{
    Form *form = Forms::Find(QString::fromLatin1(WindowKinds::frmPlayers));
    auto *panel = dynamic_cast<IfrmPlayers *>(form);
    if (!form || !panel)
        return;
    QWidget &window = form->window();
    panel->setBackColor(picPlayers->palette().color(QPalette::Window));
    // The parent has to be noted before setParent replaces it on the next line.
    panel->setOriginalParent(window.parentWidget());
    // The plain widget flag makes the window a child of the area instead of a window of its own.
    // Qt hides a widget when its parent changes, hence the show() further down.
    window.setParent(picPlayers, Qt::Widget);
    // The panel takes the place of the area's notice.
    for (QWidget *child : picPlayers->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (child != &window)
            child->hide();
    window.show();
    // During the load this returns at once, and the panel gets its size from the call at the end
    // of MDIForm_Load.
    picPlayers_Resize();
}

// The namespace must be written out because this member hides the function of the same name in
// mainlayout.
int32_t frmMain::MinimumMainTabWidth() const { return mainlayout::MinimumMainTabWidth(mbWidePanesMode); }

// Sets the column's width in twips. A width of 0 asks for the stored one again, as MDIForm_Resize
// does; the splitter passes a real width, and setWidePanesMode passes -1 when it leaves the wide
// mode.
void frmMain::ApplyMainTabWidth(int32_t width)
{
    const int minimum = MinimumMainTabWidth();
    const auto user = mclsCurrentUser;
    const int windowWidth = toTwips(this, this->width());
    const int wanted = RequestedMainTabWidth(width, minimum, storedMainTabWidth(user, windowWidth));
    // The stored width asked for again (every resize of the window) is not
    // written back.
    if (user && width != 0)
        user->Preferences().SetValue(QStringLiteral("MainTabWidth"), wanted, kDefaultMainTabWidth);
    const int columnWidth = ClampMainTabWidth(wanted, minimum, windowWidth);
    // The fixed width is in pixels, and setting it leads through the resize event to
    // picMainTabs_Resize.
    picMainTabs->setFixedWidth(ql::twips(picMainTabs, columnWidth));
    picOpenItems_Resize();
}

void frmMain::imgMainTabsSep_MouseDown(int x)
{
    // Notes where inside the splitter the pointer took hold; each later move is measured against
    // this offset.
    mlSplitterDragX = x;
    mbSplitterDragging = true;
}

void frmMain::imgMainTabsSep_MouseMove(int x)
{
    // Moves count only between a press on the splitter and the release.
    if (!mbSplitterDragging)
        return;
    // The pointer's x is relative to the splitter, which itself moves during the drag, so its
    // current left edge is needed as well. With x at 120 and the hold taken at 20, the pointer is
    // 100 twips to the right of where it held the splitter.
    const int left = toTwips(picMainTabs, imgMainTabsSep->x());
    const std::optional<int> moved =
        SplitterDragStep(left, x, mlSplitterDragX, MinimumMainTabWidth(), toTwips(this, this->width()));
    // An empty result means this move changes nothing, so neither the layout nor the stored width
    // is touched.
    if (!moved)
        return;
    ql::placeInTwips(imgMainTabsSep, *moved, 0, kSplitterWidth, toTwips(picMainTabs, picMainTabs->height()));
    // The splitter is the right edge of the column, so its left edge plus its own width is the
    // column's width. As that is not 0, each step of the drag also stores the width for a
    // logged-on user.
    ApplyMainTabWidth(*moved + kSplitterWidth);
}

void frmMain::paneButton_DragOver(int32_t pane, const QMimeData *data, Qt::DropAction &effect)
{
    // The button never accepts the drop itself; hovering over it can only switch the pane.
    effect = Qt::IgnoreAction;
    // Files are dropped on the main window, not carried to a pane; anything
    // else (a news item, a cart) switches to the pane it is carried to.
    if (!data || data->hasUrls())
        return;
    // Drag events repeat while the pointer rests on the button, but SetActivePane returns at once
    // when the pane is already active.
    SetActivePane(pane);
}

// Hiding the column leaves mlActivePane as it is, so that showing it can return to the same pane.
// For that the number is set to 0 first, or SetActivePane would take the pane for already active
// and return: with pane 4 it compares 4 with 0 and runs in full. If no pane was chosen yet, none
// is switched to.
void frmMain::setMainTabsVisible(bool visible)
{
    mbMainTabsVisible = visible;
    picMainTabs->setVisible(visible);
    // Showing or hiding the column changes the room beside it, so the item windows are placed
    // afresh.
    placeItemWindowsAgain();
    if (visible) {
        pnlLatestAudioOuter->show();
        picOpenItems_Resize();
        // The lists take up their automatic updates again, which hiding the
        // column turned off.
        if (const int32_t pane = std::exchange(mlActivePane, 0))
            SetActivePane(pane);
    } else {
        // StoryList is held as a plain widget, so the cast is tested before the list's own methods
        // are used.
        if (auto *list = qobject_cast<newscore::uStoryList *>(StoryList))
            list->setAutoUpdate(false);
        ctlContactsList->setAutoUpdate(false);
        ctlWebSitesList->setAutoUpdate(false);
        pnlLatestAudioOuter->hide();
        picOpenItems_Resize();
    }
}

void frmMain::setWidePanesMode(bool wide)
{
    // The mode must be set before ApplyMainTabWidth runs, because MinimumMainTabWidth reads it to
    // find the least width.
    mbWidePanesMode = wide;
    if (auto *list = qobject_cast<newscore::uStoryList *>(StoryList))
        list->setWideMode(wide);
    // Entering the wide mode asks for the stored width, held to the new minimum, and writes
    // nothing back. Leaving it passes -1, which is not 0, so the width that RequestedMainTabWidth
    // makes of it is stored for a logged-on user.
    ApplyMainTabWidth(wide ? 0 : -1);
    if (mclsCurrentUser)
        mclsCurrentUser->Preferences().SetValue(QStringLiteral("WidePanes"), wide, true);
}

void frmMain::SetActivePane(int32_t pane)
{
    // A pane that is already active is not set up again. A caller that needs the whole switch
    // repeated must first set mlActivePane to 0, as setMainTabsVisible does.
    if (pane == 255 || pane == 16 || pane == mlActivePane)
        return;
    struct PaneLook {
        int32_t pane;
        controls::uHoverButton *button;
        QWidget *area;
        const char *image; // the toolbar picture's key, kept as the button's data
        const char *tooltip;
        bool print;
    };
    // One row for each pane holds all that differs between them, so a new pane needs a row here, a
    // button in connectLayout and a case in the switch below.
    const QList<PaneLook> looks = {
        {1, hovDatabasePane, StoryList, "new", "New Item", true},
        {2, hovCartsPane, picCartBrowser, "audio", "New Audio", false},
        {4, hovContactsPane, DirectoryContactsList, "contact", "New Contact", true},
        {8, hovWebsitesPane, DirectoryWebSitesList, "internet", "New Website", false},
    };
    const auto chosen = std::find_if(looks.begin(), looks.end(), [pane](const PaneLook &l) { return l.pane == pane; });
    // A number without a row, such as 3, leaves the active pane, the cursor and the lists as they
    // were, because nothing has been changed up to this point.
    if (chosen == looks.end())
        return;
    mlActivePane = pane;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Override cursors form a stack, so each one set needs one restore. The guard does it on every
    // way out, also when an update below throws.
    const auto restoreCursor = qScopeGuard([] { QApplication::restoreOverrideCursor(); });

    chosen->button->setPressed(true);
    auto *storyList = qobject_cast<newscore::uStoryList *>(StoryList);
    // Only the list on show refreshes itself; the hidden ones would otherwise go on updating
    // unseen.
    if (storyList)
        storyList->setAutoUpdate(pane == 1);
    // The two directory lists must also have been given a directory before they update by
    // themselves.
    ctlContactsList->setAutoUpdate(pane == 4 && ctlContactsList->Directory());
    ctlWebSitesList->setAutoUpdate(pane == 8 && ctlWebSitesList->Directory());
    for (const PaneLook &look : looks)
        look.area->setVisible(look.pane == pane);

    // The button keeps its key "new" in the map whichever pane is active; only its data, picture
    // and tip change. A key missing from the map gives null, and the step is skipped.
    if (QAction *newButton = m_menus.toolbarButtons.value(QStringLiteral("new"))) {
        newButton->setData(QString::fromLatin1(chosen->image));
        newButton->setIcon(ToolbarPicture(*style(), QString::fromLatin1(chosen->image)));
        newButton->setToolTip(QString::fromLatin1(chosen->tooltip));
    }
    if (QAction *printButton = m_menus.toolbarButtons.value(QStringLiteral("print")))
        printButton->setEnabled(chosen->print);

    switch (pane) {
    case 1:
        if (storyList) {
            // Only an empty list is filled here, so going back to a filled one keeps its items.
            // The preview choice is set before the update that fills the list.
            if (storyList->NumberItems() == 0) {
                if (mclsCurrentUser)
                    storyList->setDisplayPreview(
                        mclsCurrentUser->Preferences().GetValue(QStringLiteral("DisplayItemPreview"), false).toBool());
                storyList->UpdateDisplay();
            }
            // isVisible is true only when the parents are on screen too, so no focus is set while
            // the column is hidden or the main window is not yet shown.
            if (storyList->isVisible())
                storyList->setFocus();
        }
        break;
    case 2:
        // The cart browser updates its own display once it is built.
        if (CartBrowser->isVisible())
            CartBrowser->setFocus();
        break;
    // Only 4 and 8 arrive here, since 1 and 2 have their own cases and other numbers were turned
    // away above. The casts give both branches of the choice one common pointer type.
    default: {
        controls::DirectoryList *list = pane == 4 ? static_cast<controls::DirectoryList *>(ctlContactsList)
                                                  : static_cast<controls::DirectoryList *>(ctlWebSitesList);
        if (list->isVisible())
            list->setFocus();
        break;
    }
    }
}

// Puts the open item windows back where a new one would go, for use after the room for them has
// changed. Windows of other kinds, such as the pad, are left where they are.
void frmMain::placeItemWindowsAgain()
{
    for (Form *form : Forms::All()) {
        if (!dynamic_cast<IfrmStory *>(form) && !dynamic_cast<IfrmVelourEdit *>(form) &&
            !dynamic_cast<IfrmContact *>(form) && !dynamic_cast<IfrmWebBrowser *>(form) &&
            !dynamic_cast<IfrmBulletinEditor *>(form) && !dynamic_cast<IfrmBulletinDisplay *>(form))
            continue;
        // An item inside the MDI area has a frame of its own, and that frame carries the minimised
        // or maximised state. Without one the item's own window is asked.
        const QWidget *frame = ItemWindows::SubWindow(*form);
        if (!frame)
            frame = &form->window();
        // A minimised or maximised item keeps its state; only normal windows are moved.
        if (!(frame->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized)))
            Desk4_FN::PositionNewWindow(form);
    }
}

void frmMain::MDIForm_Resize()
{
    // Leaving here does not touch miLastWindowState, so the call at the end of the load still
    // compares with the state from before.
    if (!mbLoadComplete)
        return;
    const int state = windowStateOf(*this);
    const int last = miLastWindowState;
    // The states before and now tell three cases apart. Going from 2 to 1 is a minimise, 1 to 2 a
    // restore, and 2 to 2 a plain resize that skips both branches.
    if (last == 1 && state != 1) {
        // The flag is cleared and the floating window unloaded before UpdateStoryTicker runs, so
        // the update finds only the docked ticker.
        FloatingTicker = false;
        if (Form *floating = Forms::Find(QString::fromLatin1(WindowKinds::frmStoryTicker)))
            floating->Unload();
        UpdateStoryTicker();
        tmrClock->start();
    } else if (state == 1 && last != 1) {
        // The clock is stopped before its text is cleared, so that no tick writes the time back.
        tmrClock->stop();
        pnlClockInner->clear();
        // With nobody logged on the ticker floats. A person who never chose gets false and so no
        // floating ticker.
        const bool floatWanted =
            !mclsCurrentUser ||
            mclsCurrentUser->Preferences().GetValue(QStringLiteral("StoryTickerShowMinimised"), false).toBool();
        if (floatWanted) {
            // The floating ticker comes with its own window; without it the
            // docked ticker keeps its stories.
            Form *floating = windowCatalogue().Has(QString::fromLatin1(WindowKinds::frmStoryTicker))
                                 ? windowCatalogue().Create(QString::fromLatin1(WindowKinds::frmStoryTicker), this)
                                 : nullptr;
            if (auto *ticker = dynamic_cast<IfrmStoryTicker *>(floating)) {
                FloatingTicker = true;
                // The stories move from one ticker to the other, so they must be read before the
                // docked one is emptied.
                ticker->setStoryTickerHTML(StoryTicker->HTML());
                StoryTicker->setHTML(QString());
                floating->window().show();
            } else {
                ql::TraceNotAvailable(QStringLiteral("The floating story ticker"));
            }
        }
    }
    if (state != 1) {
        // The clamp depends on the window's width, so the stored width is applied again on each
        // resize.
        ApplyMainTabWidth(0);
        // After a restore the item windows stay where they were; only a resize of a window that
        // was not minimised places them again.
        if (last != 1)
            placeItemWindowsAgain();
        // mapTo gives the ticker's left edge within the main window, however deep its parent lies.
        const int tickerLeft = toTwips(this, StoryTicker->mapTo(this, QPoint(0, 0)).x());
        StoryTicker->setMaximumWidth(
            std::max(StoryTicker->minimumWidth(), ql::twips(this, TickerWidth(toTwips(this, width()), tickerLeft))));
    }
    // This must come last, because the steps above need the previous state and the event hook
    // compares with the new one.
    miLastWindowState = state;
}

// Returns true only when the pad is open and has been brought forward. Hiding it gives false, and
// so does a pad that cannot be created.
bool frmMain::DisplayDockedPad(bool show)
{
    const QString kind = QString::fromLatin1(WindowKinds::frmPad);
    Form *pad = Forms::Find(kind);
    if (!show) {
        if (pad)
            pad->Unload();
        return false;
    }
    const bool created = !pad && windowCatalogue().Has(kind);
    if (created)
        pad = windowCatalogue().Create(kind, this);
    if (!pad) {
        ql::ShowNotAvailable(QStringLiteral("The pad"));
        return false;
    }
    QWidget &window = pad->window();
    // Only a pad created by this call is placed; one already open stays where the user put it.
    if (created)
        PlaceInWorkArea(window);
    try {
        window.show();
    } catch (const std::exception &) {
        // A pad that cannot be shown now is brought forward all the same.
    }
    // Only the minimised flag is taken away, so a pad that was maximised before comes back
    // maximised.
    if (window.isMinimized())
        window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
    window.raise();
    return true;
}

void frmMain::PlaceInWorkArea(QWidget &window) const
{
    // At the right of the client area, below the menus and toolbars, as
    // wide as the window may be (a list's columns then show their titles)
    // and no taller than the area. The window manager's frame is taken to
    // be the main window's.
    const QRect area(mdiArea->mapToGlobal(QPoint(0, 0)), mdiArea->size());
    // An area without size gives nothing to measure against, so the window keeps its own place and
    // size.
    if (area.isEmpty())
        return;
    const int frameWidth = frameGeometry().width() - width();
    const int frameHeight = frameGeometry().height() - height();
    // With an area of 1000 by 700 and a frame adding 16 and 39, a window that may be 600 wide gets
    // 600, and a height of 800 with a minimum of 300 becomes 661. The inner max keeps the upper
    // limit from falling below the lower, for which std::clamp is undefined.
    window.resize(std::min(window.maximumWidth(), area.width() - frameWidth),
                  std::clamp(window.height(), window.minimumHeight(), std::max(window.minimumHeight(),
                                                                             area.height() - frameHeight)));
    // QRect's right() is the last pixel inside the area, hence the + 1. An area running from 200
    // to 1199 puts a window of 600 with a frame of 16 at 584. The max keeps a window wider than
    // the area from starting left of it.
    window.move(std::max(area.left(), area.right() + 1 - window.width() - frameWidth), area.top());
}

// Gives null when no pad is open or its window holds no such control. findChild looks through all
// levels below the window.
controls::uPad *frmMain::DockedPadControl() const
{
    Form *pad = Forms::Find(QString::fromLatin1(WindowKinds::frmPad));
    return pad ? pad->window().findChild<controls::uPad *>() : nullptr;
}

} // namespace desk
