#include "frmMain.h"

#include "BackgroundLogo.h"

#include "hoverbutton/uHoverButton.h"
#include "newscore/controls/storylist/uStoryList.h"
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
    buildCartBrowser();
    buildRecorder();
    connectLayout();
    connectTimers();
    connectStoryTicker();
    connectOpenItems();
    connectDrops();
    connectCapturedAudio();
    connectAudioImport();
    MDIForm_Initialize();
}

frmMain::~frmMain()
{
    UnregisterAudioCallback();
    // The item windows go after this body, with the client area: they no
    // longer report to the bar.
    for (const QPointer<QWidget> &window : std::as_const(mfrmOpenWindows))
        if (window)
            disconnect(window, nullptr, this, nullptr);
}

void frmMain::buildAreas()
{
    auto *central = area(this, "picClient");
    auto *grid = new QGridLayout(central);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);

    // The main tabs column and its panes lay out their children in their
    // resize events (frmMainLayout.cpp).
    picMainTabs = area(central, "picMainTabs");
    picMainTabs->setFixedWidth(ql::twips(this, kMainTabsWidth));
    picPanes = area(picMainTabs, "picPanes");
    imgMainTabsSep = area(picMainTabs, "imgMainTabsSep");
    imgMainTabsSep->setCursor(Qt::SplitHCursor);
    imgMainTabsSep->setAccessibleName(QStringLiteral("Column width"));

    auto *storyList = new newscore::uStoryList(picPanes);
    storyList->setObjectName(QStringLiteral("StoryList"));
    // The list's design-time properties.
    storyList->InitProperties();
    StoryList = storyList;
    ConnectStoryList(storyList);
    picCartBrowser = area(picPanes, "picCartBrowser");
    DirectoryContactsList = area(picPanes, "DirectoryContactsList");
    DirectoryWebSitesList = area(picPanes, "DirectoryWebSitesList");
    for (QWidget *pane : {StoryList, picCartBrowser, DirectoryContactsList, DirectoryWebSitesList})
        pane->hide();
    buildDirectoryLists();
    CartBrowser = area(picCartBrowser, "CartBrowser");
    cmdNewCart = button(picCartBrowser, "cmdNewCart", QStringLiteral("New Cart"));
    cmdImportFile = button(picCartBrowser, "cmdImportFile", QStringLiteral("Import File"));
    cmdImportFiles = button(picCartBrowser, "cmdImportFiles", QStringLiteral("Import Files"));

    picPaneButtons = area(picPanes, "picPaneButtons");
    const auto paneButton = [this](const char *name, const QString &caption) {
        auto *hover = new controls::uHoverButton(caption, picPaneButtons);
        hover->setObjectName(QString::fromLatin1(name));
        hover->setStyle(controls::uHoverButton::ButtonStyle::Option);
        hover->setDropMode(controls::uHoverButton::DropMode::Manual);
        return hover;
    };
    hovDatabasePane = paneButton("hovDatabasePane", QStringLiteral("Stories / Audio / Bulletins"));
    hovCartsPane = paneButton("hovCartsPane", QStringLiteral("Carts"));
    hovContactsPane = paneButton("hovContactsPane", QStringLiteral("Contacts"));
    hovWebsitesPane = paneButton("hovWebsitesPane", QStringLiteral("Websites"));

    pnlClock = area(picPanes, "pnlClock");
    pnlClockInner = label(pnlClock, "pnlClockInner", QString());
    pnlClockInner->setAlignment(Qt::AlignCenter);
    pnlClock->hide();

    mdiArea = new QMdiArea(central);
    mdiArea->setObjectName(QStringLiteral("mdiArea"));
    m_background = new BackgroundLogo(*mdiArea);

    picOpenItems = area(central, "picOpenItems");
    picOpenItems->setFixedHeight(ql::twips(this, kOpenItemsHeight));
    // The bar lays out its panel and buttons in its resize event
    // (frmMainOpenItems.cpp).
    pnlLatestAudioOuter = area(picOpenItems, "pnlLatestAudioOuter");
    pnlLatestAudioInner = label(pnlLatestAudioOuter, "pnlLatestAudioInner", QStringLiteral("Latest Captured Audio"));
    pnlLatestAudioInner->move(ql::twips(this, 45), ql::twips(this, 30));

    // The audio bar: the recorder above the players, the tweet button at the
    // right end (laid out in its resize event).
    picAudioBar = area(central, "picAudioBar");
    picRecorder = area(picAudioBar, "picRecorder");
    picRecorder->resize(picRecorder->width(), ql::twips(this, kRecorderHeight));
    picPlayers = area(picAudioBar, "picPlayers");
    picPlayers->resize(picPlayers->width(), ql::twips(this, kPlayersHeight));
    QLabel *noPlayers = label(picPlayers, "lblNoPlayers", QStringLiteral("No audio players are configured on this workstation."));
    noPlayers->setAlignment(Qt::AlignCenter);
    noPlayers->setEnabled(false);
    hovTweet = new controls::uHoverButton(QStringLiteral("Tweet"), picAudioBar);
    hovTweet->setObjectName(QStringLiteral("hovTweet"));
    hovTweet->setToolTip(QStringLiteral("Post a Tweet"));
    hovTweet->hide();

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

void frmMain::MDIForm_Initialize() {}

} // namespace desk
