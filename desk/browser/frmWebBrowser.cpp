#include "frmWebBrowser.h"

#include "GlobalKeyForwarder.h"

#include "directory/Directory.h"
#include "website/ctlWebsite.h"
#include "widgets/windows/MainWindowServices.h"
#include "widgets/windows/WindowPlacement.h"

#include <QCloseEvent>
#include <QMdiSubWindow>
#include <QResizeEvent>
#include <QWebEngineView>

namespace desk {

namespace {

constexpr int kMinimumWidth = 7995;  // twips, outer size
constexpr int kMinimumHeight = 6000;

} // namespace

frmWebBrowser::frmWebBrowser(QWidget *parent) : QWidget(parent, Qt::Window), Form(static_cast<QWidget &>(*this))
{
    setObjectName(QStringLiteral("frmWebBrowser"));
    setWindowTitle(QStringLiteral("Web Browser"));
    resize(ql::twips(this, 7065), ql::twips(this, 5595));
    ctlWebsite1 = new controls::ctlWebsite(this);
    ctlWebsite1->setObjectName(QStringLiteral("ctlWebsite1"));
    connect(ctlWebsite1, &controls::ctlWebsite::SiteVisited, this, &frmWebBrowser::ctlWebsite1_SiteVisited);
    connect(ctlWebsite1, &controls::ctlWebsite::PageShown, this, &frmWebBrowser::ctlWebsite1_PageShown);
    connect(ctlWebsite1->view(), &QWebEngineView::loadFinished, this, [this] { m_keys->followFocusProxy(); });
    m_keys = new GlobalKeyForwarder(this, ctlWebsite1->view(), {QStringLiteral("0"), [] { return false; }, {}});

    ql::MainWindowServices *services = ql::mainWindowServices();
    if (services) {
        services->WindowOpened(QStringLiteral("Web Browser"), this);
        m_registered = true;
        std::shared_ptr<directory::Directory> dir = services->Directory();
        if (dir && dir->CurrentUser())
            ctlWebsite1->setAllowAddWebsite(dir->CurrentUser()->Rights().CreateWebSites());
    }
}

frmWebBrowser::~frmWebBrowser()
{
    // The control's last signals, raised while the children are deleted,
    // must not reach this part of the window.
    ctlWebsite1->disconnect(this);
    ctlWebsite1->view()->disconnect(this);
    leaveOpenItemsBar();
}

QString frmWebBrowser::CurrentURL() const
{
    return ctlWebsite1->CurrentURL();
}

void frmWebBrowser::ShowWebsite(const directory::Website &site)
{
    ctlWebsite1->ShowWebsite(site);
}

void frmWebBrowser::Navigate(const QString &address)
{
    ctlWebsite1->Navigate(address);
}

void frmWebBrowser::Form_Unload(bool &)
{
    // The close box's close is still running when this comes, so the close
    // the unload asks for is not delivered again: leave the bar here.
    leaveOpenItemsBar();
}

bool frmWebBrowser::deleteOnUnload() const
{
    return !qobject_cast<QMdiSubWindow *>(parentWidget());
}

void frmWebBrowser::leaveOpenItemsBar()
{
    if (!m_registered)
        return;
    m_registered = false;
    if (ql::MainWindowServices *services = ql::mainWindowServices())
        services->WindowClosed(this);
}

void frmWebBrowser::closeEvent(QCloseEvent *event)
{
    leaveOpenItemsBar();
    QWidget::closeEvent(event);
}

void frmWebBrowser::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (isMinimized())
        return;
    // Measured on the outer frame, as a person drags it.
    const QSize frame = frameGeometry().size() - size();
    const int minimumWidth = ql::twips(this, kMinimumWidth);
    const int minimumHeight = ql::twips(this, kMinimumHeight);
    if (frameGeometry().width() < minimumWidth) {
        resize(minimumWidth - frame.width(), height());
        return;
    }
    if (frameGeometry().height() < minimumHeight) {
        resize(width(), minimumHeight - frame.height());
        return;
    }
    const int left = ql::twips(this, 60);
    ctlWebsite1->setGeometry(left, ctlWebsite1->y(), width() - 2 * left, height() - left - ctlWebsite1->y());
}

void frmWebBrowser::ctlWebsite1_SiteVisited(const QString &address, const QString &title)
{
    ql::MainWindowServices *services = ql::mainWindowServices();
    std::shared_ptr<directory::Directory> dir = services ? services->Directory() : nullptr;
    if (!dir)
        return;
    directory::Website site(address, title);
    if (dir->FindWebsite(site)) {
        int32_t reference = site.Reference();
        services->AddToMRUWebsites(reference);
    }
}

void frmWebBrowser::ctlWebsite1_PageShown(const QString &address, const QString &title)
{
    setWindowTitle(QStringLiteral("Web Browser - ") + (title.isEmpty() ? address : title));
    if (ql::MainWindowServices *services = ql::mainWindowServices())
        services->UpdateWindowCaption(title.isEmpty() ? QStringLiteral("(Website)") : title, this);
}

} // namespace desk
