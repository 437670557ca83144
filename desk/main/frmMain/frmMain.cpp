#include "frmMain.h"

#include "BackgroundLogo.h"

#include "scroller/uHTMLScroller.h"
#include "widgets/windows/WindowPlacement.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

namespace desk {

namespace {

// Twips of the design sizes.
constexpr int kMainTabsWidth = 4485;
constexpr int kToolbarHeight = 360;
constexpr int kOpenItemsHeight = 360;
constexpr int kRecorderHeight = 495;
constexpr int kPlayersHeight = 1095;
constexpr int kPaneButtonsHeight = 735;
constexpr int kClockHeight = 555;
constexpr int kCartButtonsHeight = 435;

QWidget *area(QWidget *parent, const char *name)
{
    auto *widget = new QWidget(parent);
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

QPushButton *button(QWidget *parent, const char *name, const QString &caption)
{
    auto *pushButton = new QPushButton(caption, parent);
    pushButton->setObjectName(QString::fromLatin1(name));
    return pushButton;
}

QLabel *label(QWidget *parent, const char *name, const QString &text)
{
    auto *labelWidget = new QLabel(text, parent);
    labelWidget->setObjectName(QString::fromLatin1(name));
    return labelWidget;
}

QTimer *timer(QObject *parent, const char *name, int intervalMs)
{
    auto *t = new QTimer(parent);
    t->setObjectName(QString::fromLatin1(name));
    t->setInterval(intervalMs);
    return t;
}

} // namespace

frmMain::frmMain(QWidget *parent) : QMainWindow(parent), Form(static_cast<QMainWindow &>(*this))
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Quenlow Orvella News"));
    m_menus = BuildMainMenus(*this);
    buildAreas();
    connectCommands();
    connectTimers();
    connectStoryTicker();
    MDIForm_Initialize();
}

frmMain::~frmMain() = default;

void frmMain::buildAreas()
{
    auto *central = area(this, "picClient");
    auto *grid = new QGridLayout(central);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);

    picMainTabs = area(central, "picMainTabs");
    picMainTabs->setFixedWidth(ql::twips(this, kMainTabsWidth));
    auto *tabsLayout = new QHBoxLayout(picMainTabs);
    tabsLayout->setContentsMargins(ql::twips(this, 30), ql::twips(this, 30), 0, ql::twips(this, 30));
    tabsLayout->setSpacing(0);
    picPanes = area(picMainTabs, "picPanes");
    imgMainTabsSep = area(picMainTabs, "imgMainTabsSep");
    imgMainTabsSep->setFixedWidth(ql::twips(this, 45));
    imgMainTabsSep->setCursor(Qt::SplitHCursor);
    tabsLayout->addWidget(picPanes, 1);
    tabsLayout->addWidget(imgMainTabsSep);

    auto *panes = new QVBoxLayout(picPanes);
    panes->setContentsMargins(0, 0, 0, 0);
    panes->setSpacing(ql::twips(this, 30));
    auto *paneStack = area(picPanes, "picPaneStack");
    auto *stack = new QGridLayout(paneStack);
    stack->setContentsMargins(0, 0, 0, 0);
    StoryList = area(paneStack, "StoryList");
    picCartBrowser = area(paneStack, "picCartBrowser");
    DirectoryContactsList = area(paneStack, "DirectoryContactsList");
    DirectoryWebSitesList = area(paneStack, "DirectoryWebSitesList");
    for (QWidget *pane : {StoryList, picCartBrowser, DirectoryContactsList, DirectoryWebSitesList}) {
        stack->addWidget(pane, 0, 0);
        pane->hide();
    }
    buildDirectoryLists();
    // Until its control is placed here the pane says so, rather than
    // standing empty.
    const auto notice = [](QWidget *parent, const char *name, const QString &text) {
        auto *layout = new QVBoxLayout(parent);
        QLabel *line = label(parent, name, text);
        line->setAlignment(Qt::AlignCenter);
        line->setWordWrap(true);
        line->setEnabled(false);
        layout->addWidget(line);
    };
    notice(StoryList, "lblStoryListNotice", QStringLiteral("The story list is not available in this version yet."));
    auto *cartLayout = new QGridLayout(picCartBrowser);
    cartLayout->setContentsMargins(0, 0, 0, 0);
    CartBrowser = area(picCartBrowser, "CartBrowser");
    cmdNewCart = button(picCartBrowser, "cmdNewCart", QStringLiteral("New Cart"));
    cmdImportFile = button(picCartBrowser, "cmdImportFile", QStringLiteral("Import File"));
    cmdImportFiles = button(picCartBrowser, "cmdImportFiles", QStringLiteral("Import Files"));
    cartLayout->addWidget(CartBrowser, 0, 0, 1, 3);
    for (int i = 0; QPushButton *b : {cmdNewCart, cmdImportFile, cmdImportFiles}) {
        b->setFixedHeight(ql::twips(this, kCartButtonsHeight));
        cartLayout->addWidget(b, 1, i++);
    }
    panes->addWidget(paneStack, 1);

    picPaneButtons = area(picPanes, "picPaneButtons");
    picPaneButtons->setFixedHeight(ql::twips(this, kPaneButtonsHeight));
    auto *paneButtons = new QGridLayout(picPaneButtons);
    paneButtons->setContentsMargins(0, 0, 0, 0);
    paneButtons->setSpacing(0);
    hovDatabasePane = button(picPaneButtons, "hovDatabasePane", QStringLiteral("Stories / Audio / Bulletins"));
    hovCartsPane = button(picPaneButtons, "hovCartsPane", QStringLiteral("Carts"));
    hovContactsPane = button(picPaneButtons, "hovContactsPane", QStringLiteral("Contacts"));
    hovWebsitesPane = button(picPaneButtons, "hovWebsitesPane", QStringLiteral("Websites"));
    paneButtons->addWidget(hovDatabasePane, 0, 0, 1, 3);
    paneButtons->addWidget(hovCartsPane, 1, 0);
    paneButtons->addWidget(hovContactsPane, 1, 1);
    paneButtons->addWidget(hovWebsitesPane, 1, 2);
    for (QPushButton *b : {hovDatabasePane, hovCartsPane, hovContactsPane, hovWebsitesPane}) {
        b->setCheckable(true);
        b->setAutoExclusive(true);
        b->setFixedHeight(ql::twips(this, 375));
    }
    panes->addWidget(picPaneButtons);

    pnlClock = area(picPanes, "pnlClock");
    pnlClock->setFixedHeight(ql::twips(this, kClockHeight));
    auto *clockLayout = new QHBoxLayout(pnlClock);
    clockLayout->setContentsMargins(ql::twips(this, 60), ql::twips(this, 60), ql::twips(this, 60), 0);
    pnlClockInner = label(pnlClock, "pnlClockInner", QString());
    pnlClockInner->setAlignment(Qt::AlignCenter);
    clockLayout->addWidget(pnlClockInner);
    pnlClock->hide();
    panes->addWidget(pnlClock);

    mdiArea = new QMdiArea(central);
    mdiArea->setObjectName(QStringLiteral("mdiArea"));
    m_background = new BackgroundLogo(*mdiArea);

    picOpenItems = area(central, "picOpenItems");
    picOpenItems->setFixedHeight(ql::twips(this, kOpenItemsHeight));
    auto *openItems = new QHBoxLayout(picOpenItems);
    openItems->setContentsMargins(0, 0, 0, 0);
    pnlLatestAudioOuter = area(picOpenItems, "pnlLatestAudioOuter");
    auto *latest = new QHBoxLayout(pnlLatestAudioOuter);
    latest->setContentsMargins(2, 2, 2, 2);
    pnlLatestAudioInner = label(pnlLatestAudioOuter, "pnlLatestAudioInner", QStringLiteral("Latest Captured Audio"));
    latest->addWidget(pnlLatestAudioInner);
    openItems->addWidget(pnlLatestAudioOuter);
    openItems->addStretch(1);

    picAudioBar = area(central, "picAudioBar");
    auto *audioBar = new QHBoxLayout(picAudioBar);
    audioBar->setContentsMargins(0, 0, 0, 0);
    auto *playersColumn = new QVBoxLayout;
    playersColumn->setSpacing(0);
    picRecorder = area(picAudioBar, "picRecorder");
    picRecorder->setFixedHeight(ql::twips(this, kRecorderHeight));
    picPlayers = area(picAudioBar, "picPlayers");
    picPlayers->setFixedHeight(ql::twips(this, kPlayersHeight));
    playersColumn->addWidget(picRecorder);
    playersColumn->addWidget(picPlayers);
    auto *playersLayout = new QVBoxLayout(picPlayers);
    QLabel *noPlayers = label(picPlayers, "lblNoPlayers", QStringLiteral("No audio players are configured on this workstation."));
    noPlayers->setAlignment(Qt::AlignCenter);
    noPlayers->setEnabled(false);
    playersLayout->addWidget(noPlayers);
    audioBar->addLayout(playersColumn, 1);
    hovTweet = button(picAudioBar, "hovTweet", QStringLiteral("Tweet"));
    hovTweet->hide();
    audioBar->addWidget(hovTweet);

    grid->addWidget(picMainTabs, 0, 0);
    grid->addWidget(mdiArea, 0, 1);
    grid->addWidget(picOpenItems, 1, 0, 1, 2);
    grid->addWidget(picAudioBar, 2, 0, 1, 2);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(0, 1);
    setCentralWidget(central);

    // The ticker rides on the toolbar after the "tickersep" separator.
    m_menus.toolbar->setFixedHeight(std::max(m_menus.toolbar->sizeHint().height(), ql::twips(this, kToolbarHeight)));
    cmdTickerCaption = button(m_menus.toolbar, "cmdTickerCaption", QStringLiteral("Latest Stories:"));
    cmdTickerCaption->setFlat(true);
    StoryTicker = new controls::uHTMLScroller(m_menus.toolbar);
    StoryTicker->setObjectName(QStringLiteral("StoryTicker"));
    StoryTicker->setMinimumWidth(ql::twips(this, 4500));
    m_menus.toolbar->addWidget(cmdTickerCaption);
    m_menus.toolbar->addWidget(StoryTicker);

    tmrClock = timer(this, "tmrClock", 250);
    tmrHousekeeping = timer(this, "tmrHousekeeping", 30000);
    tmrCheckCapturedAudio = timer(this, "tmrCheckCapturedAudio", 10000);
    tmrFlashLatestAudio = timer(this, "tmrFlashLatestAudio", 250);
    tmrRecording = timer(this, "tmrRecording", 250);

    // The window cannot be made smaller than its design limits.
    setMinimumSize(ql::twips(this, 13500), ql::twips(this, 10900));
    applyAreaHeights();
}

void frmMain::applyAreaHeights()
{
    const int players = picPlayers->height();
    picAudioBar->setFixedHeight(picRecorder->isVisibleTo(picAudioBar) ? picRecorder->height() + players : players);
}

void frmMain::MDIForm_Initialize() {}

void frmMain::setMainTabsVisible(bool visible)
{
    mbMainTabsVisible = visible;
    picMainTabs->setVisible(visible);
}

void frmMain::setWidePanesMode(bool wide) { mbWidePanesMode = wide; }

void frmMain::SetActivePane(int32_t pane)
{
    if (pane == 255 || pane == 16 || pane == mlActivePane)
        return;
    const QList<QPair<int32_t, QWidget *>> panes = {
        {1, StoryList}, {2, picCartBrowser}, {4, DirectoryContactsList}, {8, DirectoryWebSitesList}};
    const QList<QPushButton *> buttons = {hovDatabasePane, hovCartsPane, hovContactsPane, hovWebsitesPane};
    bool known = false;
    for (int i = 0; i < panes.size(); ++i) {
        const bool active = panes[i].first == pane;
        known |= active;
        panes[i].second->setVisible(active);
        buttons[i]->setChecked(active);
    }
    if (known)
        mlActivePane = pane;
}

} // namespace desk
