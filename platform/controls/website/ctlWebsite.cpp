#include "ctlWebsite.h"

#include "directory/Website.h"
#include "utility/WebEngineSandbox.h"

#include <QAction>
#include <QLineEdit>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWebEngineHistory>
#include <QWebEngineView>

namespace controls {

namespace {

// The engine's sandbox is decided before its first view.
QWebEngineView *newView(QWidget *parent)
{
    ql::PrepareWebEngineSandbox();
    return new QWebEngineView(parent);
}

} // namespace

ctlWebsite::ctlWebsite(QWidget *parent)
    : QWidget(parent), m_view(newView(this)), m_bar(new QToolBar(this)), m_address(new QLineEdit(this))
{
    setObjectName(QStringLiteral("ctlWebsite"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_bar);
    layout->addWidget(m_view, 1);

    m_bar->setObjectName(QStringLiteral("navigationBar"));
    m_bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    QAction *back = m_bar->addAction(style()->standardIcon(QStyle::SP_ArrowBack), tr("Back"));
    QAction *forward = m_bar->addAction(style()->standardIcon(QStyle::SP_ArrowForward), tr("Forward"));
    QAction *reload = m_bar->addAction(style()->standardIcon(QStyle::SP_BrowserReload), tr("Reload"));
    m_address->setObjectName(QStringLiteral("txtAddress"));
    m_bar->addWidget(m_address);
    m_add = m_bar->addAction(style()->standardIcon(QStyle::SP_FileDialogNewFolder), tr("Add Website"));
    m_add->setObjectName(QStringLiteral("addWebsite"));
    m_add->setToolTip(tr("Add this web site to the directory"));
    m_add->setVisible(false);

    connect(back, &QAction::triggered, m_view, &QWebEngineView::back);
    connect(forward, &QAction::triggered, m_view, &QWebEngineView::forward);
    connect(reload, &QAction::triggered, m_view, &QWebEngineView::reload);
    connect(m_address, &QLineEdit::returnPressed, this, [this] { Navigate(m_address->text()); });
    connect(m_add, &QAction::triggered, this, [this] { emit AddWebsiteRequested(CurrentURL(), CurrentTitle()); });
    connect(m_view, &QWebEngineView::urlChanged, this,
            [this](const QUrl &url) { m_address->setText(url.toDisplayString()); });
    connect(m_view, &QWebEngineView::loadFinished, this, &ctlWebsite::loadFinished);
    connect(m_view, &QWebEngineView::titleChanged, this, [this] {
        withPageTitle([this](const QString &address, const QString &title) {
            if (title != m_title) {
                m_title = title;
                emit PageShown(address, title);
            }
        });
    });
}

ctlWebsite::~ctlWebsite()
{
    // The view outlives this part of the object while the widget's children
    // are deleted: its last signals must not reach it.
    m_view->disconnect(this);
    m_lifetime.reset();
}

QString ctlWebsite::CurrentURL() const
{
    return m_view->url().toString();
}

QString ctlWebsite::CurrentTitle() const
{
    return m_title;
}

void ctlWebsite::withPageTitle(std::function<void(const QString &, const QString &)> use)
{
    // The page's own title: the web engine's title names an untitled page
    // after its address instead.
    // The web engine answers what is still pending when the page goes, which
    // happens while this control is being destroyed: the answer is then dropped.
    const QString address = CurrentURL();
    std::weak_ptr<int> alive = m_lifetime;
    m_view->page()->runJavaScript(QStringLiteral("document.title"), [this, alive, address, use](const QVariant &title) {
        if (!alive.expired() && CurrentURL() == address)
            use(address, title.toString());
    });
}

void ctlWebsite::ShowWebsite(const directory::Website &site)
{
    Navigate(site.Address());
}

void ctlWebsite::Navigate(const QString &address)
{
    const QUrl url = QUrl::fromUserInput(address.trimmed(), QString(), QUrl::AssumeLocalFile);
    m_address->setText(address.trimmed());
    if (url.isValid())
        m_view->load(url);
}

void ctlWebsite::setAllowAddWebsite(bool allow)
{
    m_allowAdd = allow;
    m_add->setVisible(allow);
}

void ctlWebsite::loadFinished(bool ok)
{
    if (CurrentURL().isEmpty())
        return;
    withPageTitle([this, ok](const QString &address, const QString &title) {
        m_title = title;
        if (ok && address != m_lastVisited) {
            m_lastVisited = address;
            emit SiteVisited(address, title);
        }
        emit PageShown(address, title);
    });
}

} // namespace controls
