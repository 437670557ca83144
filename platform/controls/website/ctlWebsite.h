#pragma once
// The web-site control: shows one web site of the directory, or any address,
// in the web engine, under a bar with back, forward, reload, the address and
// "Add Website". Pages are the web engine's own: one that fails to load shows
// its error page.
//
// Two signals tell the host what happens, each with the address and the
// title: SiteVisited once for every navigation that ends at a new address (a
// reload or a new title is no visit), PageShown whenever what is shown
// changes (a page loaded, a new title).
//
// "Add Website" is offered only while AllowAddWebsite is set (the host sets it
// from the person's rights); it asks the host to add the shown site.

#include <QWidget>
#include <functional>
#include <memory>

class QAction;
class QLineEdit;
class QToolBar;
class QWebEngineView;

namespace directory {
class Website;
}

namespace controls {

class ctlWebsite : public QWidget {
    Q_OBJECT
public:
    explicit ctlWebsite(QWidget *parent = nullptr);
    ~ctlWebsite() override;

    // The address shown, "" before the first page.
    QString CurrentURL() const;
    // The title of the page shown, "" for a page without one.
    QString CurrentTitle() const;
    // Shows the directory's web site at its address.
    void ShowWebsite(const directory::Website &site);
    // Shows the address; one without a scheme is read as a person would type
    // it ("www.example.org" is http, "/tmp/page.html" a local file).
    void Navigate(const QString &address);

    bool AllowAddWebsite() const { return m_allowAdd; }
    void setAllowAddWebsite(bool allow);

    QWebEngineView *view() const { return m_view; }
    QToolBar *navigationBar() const { return m_bar; }

signals:
    void SiteVisited(const QString &address, const QString &title);
    void PageShown(const QString &address, const QString &title);
    // "Add Website" chosen for the shown page.
    void AddWebsiteRequested(const QString &address, const QString &title);

private:
    void loadFinished(bool ok);
    // Calls `use` with the address and the page's own title ("" for none)
    // once the page has told it, unless another page is shown by then.
    void withPageTitle(std::function<void(const QString &, const QString &)> use);

    QWebEngineView *m_view;
    QToolBar *m_bar;
    QLineEdit *m_address;
    QAction *m_add;
    QString m_lastVisited;
    QString m_title;
    std::shared_ptr<int> m_lifetime = std::make_shared<int>(0);
    bool m_allowAdd = false;
};

} // namespace controls
