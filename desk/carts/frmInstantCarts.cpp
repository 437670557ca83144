// The instant-cart window: its controls, loading, activation, keys,
// closing, timers, the set tree's events and the events of the user, the
// players and the renderer.

#include "frmInstantCarts.h"

#include "InstantCartsLayout.h"

#include "dispatch/Desk4_FN.h"
#include "forms/WindowCatalogue.h"
#include "frmMain/frmMain.h"
#include "interfaces/WindowKinds.h"
#include "players/AudioPlayer_FN.h"
#include "run/ProgramObjects.h"

#include "graphics/ColourRenderer.h"
#include "hditem/uHDItem.h"
#include "text/Parameters.h"
#include "trace/Trace.h"
#include "vb/VirtualKeys.h"
#include "vb/VbMath.h"

#include "audiostore/Players.h"
#include "directory/Applications.h"
#include "directory/DirectoryUser.h"
#include "playout/OnAirController.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRandomGenerator>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

namespace desk {

namespace {

// Builds the window and turns what happens to it into actions on the current set. The constructor
// makes the controls, connects the shared player and renderer objects, and fills the tree with its
// two roots; each tree item carries its set key under the role below. Clicks on a set node and the
// periodic timer both end in loadByKey, while the set buttons and the delay timer go through
// ProcessAction. mbBusy is raised while code rather than the user changes the controls, so that
// handlers neither load nor save then. Form_Unload cuts the connections to the shared objects
// before letting go of them.
constexpr int kKeyRole = Qt::UserRole;

// Packs the modifiers into bits: Shift 1, Ctrl 2, Alt 4, so Ctrl with Alt gives 6.
int16_t shiftOf(Qt::KeyboardModifiers modifiers)
{
    return int16_t((modifiers & Qt::ShiftModifier ? 1 : 0) | (modifiers & Qt::ControlModifier ? 2 : 0) |
                   (modifiers & Qt::AltModifier ? 4 : 0));
}

// The pin: upright when in, lying when out.
QIcon pinIcon(bool in)
{
    QPixmap picture(16, 16);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    // The origin moves to the middle of the picture, so the rotation below turns the pin about its
    // centre and it stays inside the 16 by 16 square.
    painter.translate(8, 8);
    if (!in)
        painter.rotate(-60);
    painter.setPen(QPen(QColor(90, 90, 90), 1.5));
    painter.drawLine(QPointF(0, 0), QPointF(0, 7));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(200, 40, 40));
    painter.drawEllipse(QPointF(0, -3), 4, 4);
    return QIcon(picture);
}

} // namespace

frmInstantCarts::frmInstantCarts(QWidget *owner) : QWidget(owner, Qt::Window), Form(static_cast<QWidget &>(*this))
{
    setObjectName(QStringLiteral("frmInstantCarts"));
    setWindowTitle(QStringLiteral("Instant Carts"));
    setAutoFillBackground(true);
    // Marks this window's drag texts.
    mlRandomAudioBase = int32_t(QRandomGenerator::global()->generateDouble() * 1000000.0) + 1;
    m_popupShower = [](QMenu *menu) { menu->exec(QCursor::pos()); };

    qlGeneral::WriteTrace(QStringLiteral("Started InstantCarts.Load"), qlGeneral::kTraceStepLevel, qlGeneral::tiIndent);
    // Until this is cleared, a pin click saves nothing and a node click neither loads a set nor
    // hides the panel.
    mbBusy = true;
    mbNumberOnButton = true;
    // Without a main window there is no renderer, and clsRenderer_FactorsChanged falls back on the
    // window's own palette.
    if (frmMain *main = MainWindow())
        clsRenderer = main->GraphicsRenderer();
    if (clsRenderer)
        connect(clsRenderer.get(), &controls::ColourRenderer::FactorsChanged, this,
                &frmInstantCarts::clsRenderer_FactorsChanged);
    clsICPlayers = AudioPlayer_FN::Players();
    // The handler needs just the player, the event code and the cart, so the other arguments are
    // dropped here.
    if (clsICPlayers)
        connect(clsICPlayers.get(), &audiostore::Players::PlayerEvent, this,
                [this](int16_t player, int32_t code, const QString &cart, double, double, const QString &,
                       const QString &) { clsICPlayers_PlayerEvent(player, code, cart); });
    // The controls must exist first: clsRenderer_FactorsChanged goes through the cart buttons and
    // the two panels without testing them for null.
    makeControls();
    connectButtons();
    clsRenderer_FactorsChanged();

    treeSets->clear();
    const QStyle *style = QApplication::style();
    // The keys are what Node() finds the roots by, and treeSets_RightButtonUp compares with
    // "shared" to tell the categories apart. The texts are for display and may change without
    // touching that logic.
    for (const auto &[key, text] : {std::pair{"personal", "Personal"}, std::pair{"shared", "Shared"}}) {
        auto *root = new QTreeWidgetItem(treeSets, QStringList{QString::fromLatin1(text)});
        root->setData(0, kKeyRole, QString::fromLatin1(key));
        QIcon icon = style->standardIcon(QStyle::SP_DirClosedIcon);
        icon.addPixmap(style->standardPixmap(QStyle::SP_DirOpenIcon), QIcon::Normal, QIcon::On);
        root->setIcon(0, icon);
        root->setExpanded(true);
    }
    UpdateSettings();
    mbBusy = false;
    setSkinnyMode(false);
    qlGeneral::WriteTrace(QStringLiteral("Finished InstantCarts.Load"), qlGeneral::kTraceStepLevel,
                          qlGeneral::tiOutdent);
}

frmInstantCarts::~frmInstantCarts() = default;

void frmInstantCarts::makeControls()
{
    for (int n = 1; n <= kCarts; ++n) {
        auto *button = new controls::uHDItem(this);
        button->setObjectName(QStringLiteral("hdItem%1").arg(n));
        button->setDisplayPicture(false);
        button->setDisplayOptions(0);
        button->setBorderWidth(1);
        hdItem[size_t(n - 1)] = button;
        auto *number = new QLabel(QString::number(n), this);
        number->setObjectName(QStringLiteral("pnlICNumber%1").arg(n));
        number->setAlignment(Qt::AlignCenter);
        number->setStyleSheet(QStringLiteral("QLabel { background: #202830; color: white; font-weight: bold; "
                                             "border-radius: 3px; } QLabel:disabled { color: #8890a0; }"));
        pnlICNumber[size_t(n - 1)] = number;
        auto *length = new QLabel(this);
        length->setObjectName(QStringLiteral("pnlLength%1").arg(n));
        length->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Mouse presses pass through the label to whatever lies under it, so it does not block
        // clicks or drags there.
        length->setAttribute(Qt::WA_TransparentForMouseEvents);
        length->setStyleSheet(QStringLiteral("QLabel { color: #202020; background: rgba(255,255,255,160); "
                                             "border-radius: 3px; padding: 0 2px; }"));
        length->hide();
        pnlLength[size_t(n - 1)] = length;
    }

    fraPages = new QWidget(this);
    fraPages->setObjectName(QStringLiteral("fraPages"));
    for (int p = 1; p <= 2; ++p) {
        auto *page = new QPushButton(p == 1 ? QStringLiteral("1 - 10") : QStringLiteral("11 - 20"), fraPages);
        page->setObjectName(QStringLiteral("optPage%1").arg(p));
        page->setCheckable(true);
        // The two buttons share fraPages as parent, which is what makes them exclude each other:
        // checking one unchecks the other.
        page->setAutoExclusive(true);
        page->setFocusPolicy(Qt::NoFocus);
        connect(page, &QPushButton::clicked, this, [this, p] { optPage_Click(p); });
        optPage[size_t(p - 1)] = page;
    }
    // pageShown reads the page from these buttons, so one of them has to be checked from the start
    // or no cart would count as shown.
    optPage[0]->setChecked(true);

    pnlSets = new QWidget(this);
    pnlSets->setObjectName(QStringLiteral("pnlSets"));
    // Lets eventFilter see the panel's resizes and lay out its contents again. Events can reach
    // the filter from here on, before treeSets is made, which is why the filter tests that
    // pointer.
    pnlSets->installEventFilter(this);
    chkShowSets = new QPushButton(QStringLiteral("Available Sets"), pnlSets);
    chkShowSets->setObjectName(QStringLiteral("chkShowSets"));
    chkShowSets->setCheckable(true);
    // toggled also fires when code changes the button, so hideSets and the hide timer close the
    // panel just by unchecking it.
    connect(chkShowSets, &QPushButton::toggled, this, [this] { chkShowSets_Changed(); });
    chkShowSetsLock = new QToolButton(pnlSets);
    chkShowSetsLock->setObjectName(QStringLiteral("chkShowSetsLock"));
    chkShowSetsLock->setCheckable(true);
    chkShowSetsLock->setAutoRaise(true);
    chkShowSetsLock->setIcon(pinIcon(false));
    chkShowSetsLock->setToolTip(QStringLiteral("Keep the sets open beside the carts"));
    // clicked, unlike toggled, does not fire on setChecked. Code that moves the pin must therefore
    // set the icon and the saved value itself, as chkShowSets_Changed does.
    connect(chkShowSetsLock, &QToolButton::clicked, this, [this] { chkShowSetsLock_Click(); });

    treeSets = new QTreeWidget(pnlSets);
    treeSets->setObjectName(QStringLiteral("treeSets"));
    treeSets->setHeaderHidden(true);
    treeSets->setRootIsDecorated(true);
    treeSets->setSortingEnabled(false);
    // A tree receives its mouse events on the viewport, so a filter on the tree itself would not
    // see the right button.
    treeSets->viewport()->installEventFilter(this);
    connect(treeSets, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *node) { treeSets_NodeClick(node); });
    connect(treeSets, &QTreeWidget::itemCollapsed, this, &frmInstantCarts::treeSets_Collapse);
    treeSets->hide();

    picBottomButtons = new QWidget(pnlSets);
    picBottomButtons->setObjectName(QStringLiteral("picBottomButtons"));
    picBottomButtons->setAutoFillBackground(true);
    picBottomButtons->hide();
    // Each row names the member to fill, the object name, the text, the tip and the ProcessAction
    // number the button sends.
    const std::tuple<QPushButton **, const char *, const char *, const char *, int32_t> buttons[] = {
        {&cmdNewICSet, "cmdNewICSet", "New", "Create a New IC Set", 5},
        {&cmdRenameICSet, "cmdRenameICSet", "Rename", "Rename the selected IC Set", 7},
        {&cmdDeleteICSet, "cmdDeleteICSet", "Delete", "Delete the selected IC Set", 6}};
    for (const auto &[member, name, text, tip, action] : buttons) {
        auto *button = new QPushButton(QString::fromLatin1(text), picBottomButtons);
        button->setObjectName(QString::fromLatin1(name));
        button->setToolTip(QString::fromLatin1(tip));
        button->setFocusPolicy(Qt::NoFocus);
        // The number is copied into the closure under its own name, because C++17 does not let a
        // lambda capture a structured binding directly.
        connect(button, &QPushButton::clicked, this, [this, action = action] { ProcessAction(action, -1, false); });
        *member = button;
    }

    pnlSetTitle = new QLabel(this);
    pnlSetTitle->setObjectName(QStringLiteral("pnlSetTitle"));
    pnlSetTitle->setAlignment(Qt::AlignCenter);
    pnlSetTitle->setFrameShape(QFrame::StyledPanel);
    QFont titleFont = pnlSetTitle->font();
    titleFont.setBold(true);
    pnlSetTitle->setFont(titleFont);

    // These timers repeat by default, so the first two are stopped by their own handlers to act
    // once per start. The third is started at once and reloads the user's set every 20 seconds.
    tmrHideSets = new QTimer(this);
    tmrHideSets->setInterval(1000);
    connect(tmrHideSets, &QTimer::timeout, this, &frmInstantCarts::tmrHideSets_Timer);
    tmrProcessActionDelay = new QTimer(this);
    tmrProcessActionDelay->setInterval(100);
    connect(tmrProcessActionDelay, &QTimer::timeout, this, &frmInstantCarts::tmrProcessActionDelay_Timer);
    tmrUpdateDisplay = new QTimer(this);
    tmrUpdateDisplay->setInterval(20000);
    connect(tmrUpdateDisplay, &QTimer::timeout, this, &frmInstantCarts::tmrUpdateDisplay_Timer);
    tmrUpdateDisplay->start();
}

// --- Activation, keys, closing ---------------------------------------------------

bool frmInstantCarts::event(QEvent *event)
{
    // The base class handles the event first, and its answer is returned whatever the activation
    // below does.
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::WindowActivate) {
        frmMain *main = MainWindow();
        // In the compact arrangement the window does not become the main window's current one;
        // activation is passed on to the window that is. The comparison with this keeps it from
        // activating itself again.
        if (mbSkinnyMode) {
            if (main && main->CurrentWindow && main->CurrentWindow != this)
                main->CurrentWindow->activateWindow();
        } else if (main) {
            main->SetActiveTab(2, false);
            main->CurrentWindow = this;
        }
    }
    return handled;
}

void frmInstantCarts::keyPressEvent(QKeyEvent *event)
{
    // A code of 0 ends the handling, whether the key has no virtual key code or ProcessGlobalKey
    // answered 0. Any other code goes on to the base class.
    int16_t keyCode = int16_t(ql::qtKeyToVirtualKey(event->key(), event->modifiers()));
    if (keyCode != 0)
        keyCode = Desk4_FN::ProcessGlobalKey(keyCode, shiftOf(event->modifiers()), QString(), !mbRenaming, false);
    if (keyCode == 0)
        return;
    QWidget::keyPressEvent(event);
}

void frmInstantCarts::Form_Unload(bool &)
{
    // The main window holds a plain pointer, which would dangle once this window is gone. It is
    // cleared only if it points here, so another current window keeps its place.
    if (frmMain *main = MainWindow(); main && main->CurrentWindow == this)
        main->CurrentWindow = nullptr;
    tmrUpdateDisplay->stop();
    // The user, players, renderer and controller are shared and may outlive the window. Dropping
    // the pointers alone would leave their signals connected, so each is disconnected first. The
    // handlers here that need the user or the players test for null and do nothing after this.
    if (clsICPlayers)
        clsICPlayers->disconnect(this);
    if (clsCurrentUser)
        clsCurrentUser->disconnect(this);
    if (clsRenderer)
        clsRenderer->disconnect(this);
    if (evOnAirControl)
        evOnAirControl->disconnect(this);
    evOnAirControl.reset();
    clsICPlayers.reset();
    clsCurrentUser.reset();
    clsRenderer.reset();
}

void frmInstantCarts::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    Form_Resize();
}

bool frmInstantCarts::eventFilter(QObject *watched, QEvent *event)
{
    // The event is not consumed: it runs on to the base class, so the panel still handles its own
    // resize.
    if (watched == pnlSets && event->type() == QEvent::Resize)
        layOutSetsPanel();
    // Any mouse button released over an enabled number panel counts as a click. A disabled panel
    // lets the event pass.
    if (event->type() == QEvent::MouseButtonRelease)
        for (int n = 1; n <= kCarts; ++n)
            if (watched == pnlICNumber[size_t(n - 1)] && pnlICNumber[size_t(n - 1)]->isEnabled()) {
                pnlICNumber_Click(n);
                return true;
            }
    if (treeSets && watched == treeSets->viewport()) {
        const auto *mouse = dynamic_cast<QMouseEvent *>(event);
        // Both halves of a right click are kept from the tree, so its own selection and click
        // handling do not run; the two handlers take over. The release position is relative to the
        // viewport, which is what itemAt expects.
        if (mouse && mouse->button() == Qt::RightButton) {
            if (event->type() == QEvent::MouseButtonPress) {
                treeSets_RightButtonDown();
                return true;
            }
            if (event->type() == QEvent::MouseButtonRelease) {
                treeSets_RightButtonUp(treeSets->itemAt(mouse->position().toPoint()));
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

// --- Timers ------------------------------------------------------------------------

void frmInstantCarts::tmrHideSets_Timer()
{
    tmrHideSets->stop();
    // The pin is looked at when the time is up, so pinning the sets during the wait keeps them
    // open.
    if (!chkShowSetsLock->isChecked())
        chkShowSets->setChecked(false);
}

void frmInstantCarts::tmrProcessActionDelay_Timer()
{
    // Stopped before the action runs, because the action may queue another one; stopping
    // afterwards would cancel that too.
    tmrProcessActionDelay->stop();
    const QString tag = tmrProcessActionDelay->property("Tag").toString();
    // A missing or unreadable number comes out as 0, which ProcessAction takes as a real action,
    // so whoever queues must write both fields into the Tag property.
    const int32_t action = qlGeneral::ExtractParameter(tag, QStringLiteral("Action")).toInt();
    const int16_t index = int16_t(qlGeneral::ExtractParameter(tag, QStringLiteral("Index")).toInt());
    // False runs the action now; true would queue it again and it would never get done.
    ProcessAction(action, index, false);
}

void frmInstantCarts::tmrUpdateDisplay_Timer()
{
    qlGeneral::WriteTrace(QStringLiteral("Start InstantCarts:UpdateDisplay_Timer"), qlGeneral::kTraceEntryLevel,
                          qlGeneral::tiIndent);
    if (!clsCurrentUser) {
        // Each way out writes an outdent to match the indent above, or the later trace lines would
        // stay shifted.
        qlGeneral::WriteTrace(QStringLiteral("Exit as no Current User"), qlGeneral::kTraceEntryLevel,
                              qlGeneral::tiOutdent);
        return;
    }
    loadByKey(userSetKey());
    qlGeneral::WriteTrace(QStringLiteral("Finish InstantCarts:UpdateDisplay_Timer"), qlGeneral::kTraceEntryLevel,
                          qlGeneral::tiOutdent);
}

// --- Pages and the sets panel ---------------------------------------------------------

bool frmInstantCarts::pageShown(int i) const
{
    // Integer division picks the page: carts 1 to 10 give 0, and 11 to 20 give 1. The index i must
    // lie in 1 to 20.
    return optPage[size_t((i - 1) / 10)]->isChecked();
}

void frmInstantCarts::optPage_Click(int Index)
{
    // For calls from code, where no click has checked the button. setChecked does not emit
    // clicked, so this does not call itself. An Index other than 1 or 2 keeps the page and just
    // refreshes what is visible.
    if (Index >= 1 && Index <= 2 && !optPage[size_t(Index - 1)]->isChecked())
        optPage[size_t(Index - 1)]->setChecked(true);
    for (int n = 1; n <= kCarts; ++n) {
        const bool shown = pageShown(n);
        controls::uHDItem *button = hdItem[size_t(n - 1)];
        button->setVisible(shown);
        pnlICNumber[size_t(n - 1)]->setVisible(shown);
        // ShowsLengthLabel takes the button height in twips, not pixels, and also weighs whether
        // the cart is empty and its page shown.
        const int heightTwips = toTwips(button->height());
        pnlLength[size_t(n - 1)]->setVisible(instantcartslayout::ShowsLengthLabel(
            mbSkinnyMode, heightTwips, !InstantCartsFN::IsEmptyCart(InstantCartsFN::CurrentICSet().Record, n),
            shown));
    }
}

void frmInstantCarts::chkShowSets_Changed()
{
    // Rebuilding the tree can select nodes; while this is set, treeSets_NodeClick neither loads a
    // set nor closes the panel that is being opened.
    mbBusy = true;
    const bool show = chkShowSets->isChecked();
    treeSets->setVisible(show);
    picBottomButtons->setVisible(show);
    if (!show) {
        // Closed sets cannot stay pinned. Unchecking by code does not run chkShowSetsLock_Click,
        // so the icon and the user's saved value are put right here. The compact arrangement
        // leaves the saved value alone.
        chkShowSetsLock->setChecked(false);
        chkShowSetsLock->setIcon(pinIcon(false));
        if (clsCurrentUser && !mbSkinnyMode)
            setUserValue(QStringLiteral("InstantCarts.ShowSetsLocked"), false, true);
    }
    Form_Resize();
    pnlSets->raise();
    if (show) {
        RefreshSetTree(true);
        // The panel gets the focus first, and the tree takes it over if it is really on screen;
        // while the window itself is hidden isVisible is false and the panel keeps it.
        pnlSets->setFocus();
        if (treeSets->isVisible())
            treeSets->setFocus();
    } else {
        // The sets are closed already, so a hide still pending must not close them again shortly
        // after they are next opened.
        tmrHideSets->stop();
    }
    mbBusy = false;
}

void frmInstantCarts::chkShowSetsLock_Click()
{
    const bool in = chkShowSetsLock->isChecked();
    chkShowSetsLock->setIcon(pinIcon(in));
    if (mbBusy)
        return;
    if (clsCurrentUser && !mbSkinnyMode)
        setUserValue(QStringLiteral("InstantCarts.ShowSetsLocked"), in, true);
    // Pinning cancels a pending hide and opens the sets if they are closed, which runs
    // chkShowSets_Changed through toggled. Pulling the pin out leaves them open for a full second,
    // after which tmrHideSets_Timer closes them.
    if (in) {
        Form_Resize();
        tmrHideSets->stop();
        if (!chkShowSets->isChecked())
            chkShowSets->setChecked(true);
    } else {
        tmrHideSets->stop();
        tmrHideSets->start();
    }
}

void frmInstantCarts::hideSets()
{
    // A pin holds the sets open except in the compact arrangement, where they close regardless. If
    // they are closed already, nothing fires.
    if (mbSkinnyMode || !chkShowSetsLock->isChecked())
        chkShowSets->setChecked(false);
}

// --- The set tree ------------------------------------------------------------------------

QString frmInstantCarts::KeyOf(const QTreeWidgetItem *node)
{
    return node ? node->data(0, kKeyRole).toString() : QString();
}

QTreeWidgetItem *frmInstantCarts::Node(const QString &key) const
{
    // Without this test an item that has no key would match, since KeyOf answers an empty string
    // for it.
    if (key.isEmpty())
        return nullptr;
    // The tree has two levels, categories and sets, so the search goes no deeper. A root is
    // compared before its children and the first match wins.
    for (int r = 0; r < treeSets->topLevelItemCount(); ++r) {
        QTreeWidgetItem *root = treeSets->topLevelItem(r);
        if (KeyOf(root) == key)
            return root;
        for (int c = 0; c < root->childCount(); ++c)
            if (KeyOf(root->child(c)) == key)
                return root->child(c);
    }
    return nullptr;
}

void frmInstantCarts::treeSets_Collapse(QTreeWidgetItem *Node)
{
    // The category roots always stay open.
    if (Node && !Node->parent())
        Node->setExpanded(true);
}

void frmInstantCarts::treeSets_RightButtonDown()
{
    // Stays set until the button is released, so that the node click made on release does not hide
    // the sets from under the menu.
    mbTreeRightButton = true;
}

void frmInstantCarts::setSetButtons(bool canEdit, bool newOnly)
{
    // With newOnly just New is enabled, for a category without sets; otherwise canEdit switches
    // the three buttons together.
    cmdNewICSet->setEnabled(canEdit || newOnly);
    cmdRenameICSet->setEnabled(canEdit && !newOnly);
    cmdDeleteICSet->setEnabled(canEdit && !newOnly);
}

void frmInstantCarts::treeSets_NodeClick(QTreeWidgetItem *Node)
{
    if (!Node)
        return;
    // A category is not a set. An empty one loses its selection and offers just New; otherwise its
    // first set is taken in its place. The call to itself goes one level deep, because that child
    // has a parent.
    if (!Node->parent()) {
        if (Node->childCount() == 0) {
            setSetButtons(false, true);
            Node->setSelected(false);
            treeSets->setCurrentItem(nullptr);
            return;
        }
        QTreeWidgetItem *first = Node->child(0);
        treeSets->setCurrentItem(first);
        treeSets_NodeClick(first);
        return;
    }
    const QString key = KeyOf(Node);
    // The first letter of the key gives the type: "s3" is shared, a key starting with "n" is
    // network, and anything else, an empty key included, is personal.
    const QChar kind = key.isEmpty() ? QChar() : key.at(0).toLower();
    InstantCartsFN::ICSetEntry entry;
    entry.ICType = kind == QLatin1Char('s')   ? InstantCartsFN::ICTypeShared
                   : kind == QLatin1Char('n') ? InstantCartsFN::ICTypeNetwork
                                              : InstantCartsFN::ICTypePersonal;
    // The right to edit is not enough: there must also be a file name for sets of this type.
    setSetButtons(InstantCartsFN::CanEditICSet(entry) && !InstantCartsFN::GetICSetFileName(entry.ICType == 1).isEmpty());
    if (!mbBusy)
        loadByKey(key);
    if (!mbTreeRightButton && !mbBusy)
        hideSets();
}

void frmInstantCarts::treeSets_RightButtonUp(QTreeWidgetItem *Node)
{
    // The set pointed at becomes the set shown first, so the menu's commands
    // and the rights checked are those of that set.
    if (Node && !mbSkinnyMode) {
        // setCurrentItem does not emit itemClicked, so the click handler is called by hand, and
        // for sets alone: on a category it would move on to the first set.
        treeSets->setCurrentItem(Node);
        if (Node->parent())
            treeSets_NodeClick(Node);
    }
    const bool setNode = Node && Node->parent();
    InstantCartsFN::ICSetEntry kindOf;
    // For a set the rights are those of the current set, which the click above has just loaded. A
    // category has no entry of its own, so one is made up with just its type.
    if (setNode)
        kindOf = InstantCartsFN::CurrentICSet();
    else
        kindOf.ICType = KeyOf(Node) == QLatin1String("shared") ? InstantCartsFN::ICTypeShared
                                                               : InstantCartsFN::ICTypePersonal;
    if (!Node || mbSkinnyMode || !InstantCartsFN::CanEditICSet(kindOf)) {
        // The mark is cleared on this way out as well as below; left set, it would stop later left
        // clicks from hiding the sets.
        mbTreeRightButton = false;
        return;
    }
    mbTreeRightButton = false;
    frmMain *main = MainWindow();
    QMenu *menu = main ? main->Menus().menu(QStringLiteral("mnuInstantCartsPopup")) : nullptr;
    if (!menu)
        return;
    main->mnu(QStringLiteral("mnuICAddSet"))->setEnabled(true);
    // Over a category there is nothing to rename or delete, so just adding stays possible.
    main->mnu(QStringLiteral("mnuICRenameSet"))->setEnabled(setNode);
    main->mnu(QStringLiteral("mnuICDeleteSet"))->setEnabled(setNode);
    // The menu runs a loop of its own, in which the window may be closed and
    // deleted: the shower runs from a copy of its own, and nothing of the
    // window is touched after it (the event filter only answers).
    const PopupShower shower = m_popupShower;
    if (shower)
        shower(menu);
}

// --- Events of the user, the players and the renderer ------------------------------------

void frmInstantCarts::clsCurrentUser_PreferencesChanged(int32_t ApplicationMask, const QString &PreferenceName)
{
    if (!clsCurrentUser)
        return;
    // The mask may name several applications at once, so both blocks can run in one call. An empty
    // name means that any preference may have changed, and each is read again.
    if (ApplicationMask & directory::kAudioWallApplication) {
        auto &settings = clsCurrentUser->AudioWallPreferences();
        const bool all = PreferenceName.isEmpty();
        if (all || PreferenceName.compare(QStringLiteral("InstantCartFont"), Qt::CaseInsensitive) == 0) {
            const QString description = settings.GetPreference(QStringLiteral("InstantCartFont"), QString()).toString();
            // Starts from the window's font, so an empty preference puts the buttons back to the
            // default and does not leave the previous choice in place.
            QFont font = QWidget::font();
            if (!description.isEmpty())
                font.fromString(description);
            for (controls::uHDItem *button : hdItem) {
                button->setTitleFont(font);
                button->setDescriptionFont(font);
            }
        }
        if (all || PreferenceName.compare(QStringLiteral("ICDisplayPicture"), Qt::CaseInsensitive) == 0) {
            const bool pictures =
                !mbSkinnyMode && settings.GetPreference(QStringLiteral("ICDisplayPicture"), false).toBool();
            for (controls::uHDItem *button : hdItem)
                button->setDisplayPicture(pictures);
        }
        if (all)
            Form_Resize();
    }
    if (ApplicationMask & directory::kPlayerApplication) {
        // This is read on every change of the player's preferences, whatever the name, but the
        // style is applied again just when the value differs.
        const bool numberOnButton =
            clsCurrentUser->PlayerPreferences().GetPreference(QStringLiteral("NumberOnButton"), true).toBool();
        if (numberOnButton != mbNumberOnButton)
            ApplyButtonStyle(numberOnButton);
    }
}

void frmInstantCarts::clsICPlayers_PlayerEvent(int16_t PlayerReference, int32_t EventReference,
                                               const QString &HDReference)
{
    if (PlayerReference <= 0 || !clsICPlayers || !clsICPlayers->Item(PlayerReference) || HDReference.isEmpty())
        return;
    // Three codes matter here: 14 turns a button's play state on, 18 turns it off, and 111 goes to
    // showProgress.
    if (EventReference != 14 && EventReference != 18 && EventReference != 111)
        return;
    for (int i = 1; i <= kCarts; ++i) {
        controls::uHDItem *button = hdItem[size_t(i - 1)];
        // The search goes on after a match, because the same cart may lie on several buttons.
        // Buttons without a cart are passed over, so a reference of nothing but spaces matches
        // none.
        if (button->CartReference().isEmpty() || button->CartReference() != HDReference.trimmed())
            continue;
        if (EventReference == 111) {
            showProgress(i, PlayerReference);
            continue;
        }
        button->setPlayState(EventReference == 14);
        if (mbNumberOnButton && !mbSkinnyMode)
            placeLengthLabel(i, EventReference == 14);
    }
}

void frmInstantCarts::clsRenderer_FactorsChanged()
{
    // Called once while the window is built and again whenever the renderer's colours change, so
    // it must also work without a renderer.
    const QColor back = clsRenderer ? clsRenderer->BackColour() : palette().color(QPalette::Window);
    // The cast gives the three entries one type; without it the compiler could not deduce the type
    // of the list.
    for (QWidget *widget : {static_cast<QWidget *>(this), picBottomButtons, fraPages}) {
        QPalette p = widget->palette();
        p.setColor(QPalette::Window, back);
        widget->setPalette(p);
        widget->setAutoFillBackground(true);
    }
    for (controls::uHDItem *button : hdItem)
        button->setBackgroundColour(back);
}

// --- The window catalogue ---------------------------------------------------------------------

void RegisterInstantCartsWindow()
{
    // No window is built here: the catalogue is given a function that makes one for the owner
    // passed to it.
    windowCatalogue().Register(QString::fromLatin1(WindowKinds::frmInstantCarts),
                               [](QWidget *owner) -> Form * { return new frmInstantCarts(owner); });
}

} // namespace desk
