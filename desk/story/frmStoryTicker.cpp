#include "frmStoryTicker.h"

#include "dispatch/Desk4_FN.h"
#include "config/MakerWebsite.h"
#include "frmMain/frmMain.h"
#include "run/ProgramObjects.h"

#include "trace/Trace.h"
#include "vb/OleColour.h"
#include "vb/Twips.h"
#include "widgets/ui/UserInterfaceUtility.h"
#include "widgets/windows/WindowPlacement.h"

#include "directory/DirectoryUser.h"
#include "directory/UserPreferences.h"
#include "scroller/uHTMLScroller.h"

#include <QAction>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScreen>

namespace desk {

const QString frmStoryTicker::kPositionPreference = QStringLiteral("StoryTicker.Position");

namespace {

// The system colours of an active title bar and of its text.
constexpr int32_t kActiveTitleBar = int32_t(0x80000002);
constexpr int32_t kActiveTitleBarText = int32_t(0x80000009);

template <typename T> T *named(T *control, const char *name)
{
    control->setObjectName(QString::fromLatin1(name));
    return control;
}

// Our logo: a rounded square in the title bar's text colour with the
// station's initial cut out of it.
QPixmap logoPicture(int size, const QColor &ink, const QColor &paper)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ink);
    painter.drawRoundedRect(QRectF(0.5, 0.5, size - 1, size - 1), size / 4.0, size / 4.0);
    QFont font(QStringLiteral("Tahoma"));
    font.setBold(true);
    font.setPixelSize(std::max(6, size * 3 / 4));
    painter.setFont(font);
    painter.setPen(paper);
    painter.drawText(QRect(0, 0, size, size), Qt::AlignCenter, QStringLiteral("O"));
    return pixmap;
}

std::shared_ptr<directory::DirectoryUser> currentUser()
{
    return loggedOnUser();
}

} // namespace

frmStoryTicker::frmStoryTicker(QWidget *parent)
    : QFrame(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), Form(static_cast<QWidget &>(*this))
{
    setObjectName(QStringLiteral("frmStoryTicker"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    createControls();
    Form_Load();
}

void frmStoryTicker::createControls()
{
    // A thin fixed border round the inner area of 6720 x 285 twips.
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    QPalette colours = palette();
    const QColor bar = ql::oleColourToQColor(kActiveTitleBar);
    const QColor barText = ql::oleColourToQColor(kActiveTitleBarText);
    colours.setColor(QPalette::Window, bar);
    colours.setColor(QPalette::WindowText, barText.darker(160));
    setPalette(colours);
    setAutoFillBackground(true);
    const int border = frameWidth();
    setFixedHeight(ql::twips(this, 285) + 2 * border);
    resize(ql::twips(this, 6720) + 2 * border, height());

    fraLogo = named(new QFrame(this), "fraLogo");
    fraLogo->setFrameShape(QFrame::NoFrame);
    fraLogo->setAutoFillBackground(true);
    fraLogo->setGeometry(border + ql::twips(this, 15), border + ql::twips(this, 15), ql::twips(this, 270),
                         ql::twips(this, 255));
    imgQLXLogo = named(new QLabel(fraLogo), "imgQLXLogo");
    imgQLXLogo->setGeometry(ql::twips(this, 15), ql::twips(this, 15), ql::twips(this, 240), ql::twips(this, 240));
    imgQLXLogo->setPixmap(logoPicture(imgQLXLogo->width(), barText, bar));

    lblLatestStoriesDesc = named(new QLabel(QStringLiteral("Latest Stories:"), this), "lblLatestStoriesDesc");
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPointSizeF(8.25);
    tahoma.setBold(true);
    lblLatestStoriesDesc->setFont(tahoma);
    QPalette labelColours = lblLatestStoriesDesc->palette();
    labelColours.setColor(QPalette::WindowText, barText);
    labelColours.setColor(QPalette::Window, bar);
    lblLatestStoriesDesc->setPalette(labelColours);
    // Sized to its text, from its design place.
    lblLatestStoriesDesc->move(border + ql::twips(this, 360), border + ql::twips(this, 45));
    lblLatestStoriesDesc->adjustSize();

    StoryTicker = named(new controls::uHTMLScroller(this), "StoryTicker");
    QPalette tickerColours = StoryTicker->palette();
    tickerColours.setColor(QPalette::WindowText, barText);
    tickerColours.setColor(QPalette::Text, barText);
    StoryTicker->setPalette(tickerColours);
    StoryTicker->setScrollamount(1);
    StoryTicker->setScrolldelay(20);
    StoryTicker->setGeometry(border + ql::twips(this, 1680), border, width() - 2 * border - ql::twips(this, 1680),
                             ql::twips(this, 285));
    connect(StoryTicker, &controls::uHTMLScroller::BeforeNavigate, this, &frmStoryTicker::StoryTicker_BeforeNavigate);

    mnuFile = named(new QMenu(QStringLiteral("File"), this), "mnuFile");
    const auto entry = [this](const char *name, const char *caption) {
        QAction *action = QString::fromLatin1(caption) == QLatin1String("-") ? mnuFile->addSeparator()
                                                                             : mnuFile->addAction(QString::fromLatin1(caption));
        action->setObjectName(QString::fromLatin1(name));
        return action;
    };
    connect(entry("mnuQLXWebsite", "Visit Quenlow &Website"), &QAction::triggered, this,
            &frmStoryTicker::mnuQLXWebsite_Click);
    entry("mnuShowMinimisedSep", "-");
    QAction *showMinimised = entry("mnuShowMinimised", "Show Ticker when &Minimised");
    showMinimised->setCheckable(true);
    connect(showMinimised, &QAction::triggered, this, &frmStoryTicker::mnuShowMinimised_Click);
    entry("mnuRestoreSep", "-");
    connect(entry("mnuRestoreOrvellaNews", "&Restore Orvella News"), &QAction::triggered, this,
            &frmStoryTicker::mnuRestoreOrvellaNews_Click);
    entry("mnuCloseSep", "-");
    connect(entry("mnuClose", "&Close"), &QAction::triggered, this, &frmStoryTicker::mnuClose_Click);

    for (QWidget *handle : {static_cast<QWidget *>(fraLogo), static_cast<QWidget *>(imgQLXLogo),
                            static_cast<QWidget *>(lblLatestStoriesDesc)})
        handle->installEventFilter(this);
    installEventFilter(this);
}

QAction *frmStoryTicker::MenuEntry(const QString &name) const
{
    for (QAction *action : mnuFile->actions())
        if (action->objectName() == name)
            return action;
    return nullptr;
}

void frmStoryTicker::Form_Load()
{
    qlGeneral::TraceScope trace("frmStoryTicker", "Form_Load");
    const auto user = currentUser();
    MenuEntry(QStringLiteral("mnuShowMinimisedSep"))->setVisible(user != nullptr);
    QAction *showMinimised = MenuEntry(QStringLiteral("mnuShowMinimised"));
    showMinimised->setVisible(user != nullptr);
    showMinimised->setChecked(user && user->Preferences().StoryTickerShowMinimised());
    // Like the main window's web-page entries, offered only while the
    // maker's site is named.
    MenuEntry(QStringLiteral("mnuQLXWebsite"))->setVisible(!config::MakerWebsite().isEmpty());
    PositionFloatingTicker();
    if (user)
        ql::userInterfaceUtility().PlaceWindowFromText(
            this, user->Preferences().GetValue(kPositionPreference, QString()).toString());
}

double frmStoryTicker::toTwipsX(double pixels) const
{
    return pixels * ql::kTwipsPerInch / logicalDpiX();
}

double frmStoryTicker::toTwipsY(double pixels) const
{
    return pixels * ql::kTwipsPerInch / logicalDpiY();
}

void frmStoryTicker::PositionFloatingTicker()
{
    QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    tickerplacement::WorkArea area;
    area.left = available.left();
    area.top = available.top();
    area.right = available.left() + available.width();
    area.bottom = available.top() + available.height();
    area.twipsPerPixelX = toTwipsX(1);
    area.twipsPerPixelY = toTwipsY(1);
    const tickerplacement::Placement place = tickerplacement::PlaceInWorkArea(area);
    setGeometry(ql::twips(this, place.left), ql::twips(this, place.top), ql::twips(this, place.width), height());
}

void frmStoryTicker::setStoryTickerHTML(const QString &html)
{
    // The links in the title bar's text colour, readable on its background.
    const QString linkStyle = QStringLiteral("<style>a { color: %1; }</style>")
                                  .arg(ql::oleColourToQColor(kActiveTitleBarText).name());
    StoryTicker->setHTML(html.isEmpty() ? html : linkStyle + html);
}

void frmStoryTicker::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    Form_Resize();
}

void frmStoryTicker::Form_Resize()
{
    const QRect inner = contentsRect();
    StoryTicker->setGeometry(StoryTicker->x(), StoryTicker->y(),
                             std::max(0, inner.right() + 1 - StoryTicker->x()), StoryTicker->height());
}

tickerplacement::TwipsPoint frmStoryTicker::placeInTwips() const
{
    return {int(std::lround(toTwipsX(x()))), int(std::lround(toTwipsY(y())))};
}

bool frmStoryTicker::eventFilter(QObject *watched, QEvent *event)
{
    const auto type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
        return QFrame::eventFilter(watched, event);
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget || (widget != this && !isAncestorOf(widget)) || widget == StoryTicker || StoryTicker->isAncestorOf(widget))
        return QFrame::eventFilter(watched, event);
    auto *mouse = static_cast<QMouseEvent *>(event);
    // The handles pass their positions on in the window's coordinates.
    const QPointF at = widget->mapTo(this, mouse->position().toPoint());
    const double x = toTwipsX(at.x());
    const double y = toTwipsY(at.y());
    if (type == QEvent::MouseButtonPress)
        Form_MouseDown(x, y);
    else if (type == QEvent::MouseMove)
        Form_MouseMove(mouse->buttons() != Qt::NoButton, x, y);
    else
        Form_MouseUp(x, y);
    return true;
}

void frmStoryTicker::Form_MouseDown(double X, double Y)
{
    m_drag.Press(X, Y);
}

void frmStoryTicker::Form_MouseMove(bool ButtonHeld, double X, double Y)
{
    QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect whole = screen->geometry();
    const auto place = m_drag.Move(ButtonHeld, X, Y, placeInTwips(), int(std::lround(toTwipsX(width()))),
                                   int(std::lround(toTwipsY(height()))), int(std::lround(toTwipsX(whole.width()))),
                                   int(std::lround(toTwipsY(whole.height()))));
    if (place)
        move(ql::twips(this, place->x), ql::twips(this, place->y));
}

void frmStoryTicker::Form_MouseUp(double, double)
{
    if (!m_drag.Release())
        return;
    mnuFile->popup(mapToGlobal(QPoint(-ql::twips(this, 60), height() - ql::twips(this, 60))));
}

void frmStoryTicker::mnuRestoreOrvellaNews_Click()
{
    frmMain *main = MainWindow();
    if (!main)
        return;
    if (main->isMinimized())
        main->setWindowState((main->windowState() & ~Qt::WindowMinimized) | Qt::WindowMaximized);
    main->show();
    main->activateWindow();
    main->setFocus();
}

void frmStoryTicker::StoryTicker_BeforeNavigate(const QString &URL, bool &)
{
    // Restoring the main window unloads this strip, so what is needed after
    // is taken first.
    QPointer<frmMain> main = MainWindow();
    const QString address = URL;
    mnuRestoreOrvellaNews_Click();
    bool cancel = false;
    if (main)
        main->StoryTicker_BeforeNavigate(address, cancel);
}

void frmStoryTicker::mnuQLXWebsite_Click()
{
    mnuRestoreOrvellaNews_Click();
    const QUrl address = config::MakerWebPage(QStringLiteral("/"));
    if (!address.isValid())
        return;
    bool cancel = false;
    Desk4_FN::OpenURL(address.toString(), cancel);
}

void frmStoryTicker::mnuShowMinimised_Click()
{
    QAction *entry = MenuEntry(QStringLiteral("mnuShowMinimised"));
    const auto user = currentUser();
    if (!user) {
        entry->setChecked(false);
        return;
    }
    auto &preferences = user->Preferences();
    preferences.setStoryTickerShowMinimised(!preferences.StoryTickerShowMinimised());
    entry->setChecked(preferences.StoryTickerShowMinimised());
}

void frmStoryTicker::mnuClose_Click()
{
    QPointer<frmMain> main = MainWindow();
    Unload();
    if (main)
        main->FloatingTicker = false;
}

void frmStoryTicker::Form_QueryUnload(bool &, int)
{
    if (const auto user = currentUser()) {
        if (!user->Preferences().SetValue(kPositionPreference, ql::userInterfaceUtility().WindowPositionText(this)))
            qlGeneral::WriteTrace(QStringLiteral("StoryTicker.Position not stored - ") +
                                  user->Preferences().LastError());
    }
    // No longer above the other windows while it goes.
    if (isVisible())
        hide();
    setWindowFlag(Qt::WindowStaysOnTopHint, false);
}

} // namespace desk
