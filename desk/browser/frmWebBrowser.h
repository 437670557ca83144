#pragma once
// The web-site window of the main window: one web site of the directory, or
// any address a link led to, in the web-site control. It keeps its caption
// and its button on the open-items bar up to the page shown, puts every
// directory site it visits first in the person's recent web sites, and
// passes keys to the main window's global key handler.
//
// It registers with the open-items bar when made and leaves it when closed;
// it closes without asking.

#include <QWidget>

namespace controls {
class ctlWebsite;
}

namespace desk {

class GlobalKeyForwarder;

class frmWebBrowser : public QWidget {
    Q_OBJECT
public:
    explicit frmWebBrowser(QWidget *parent = nullptr);
    ~frmWebBrowser() override;

    controls::ctlWebsite *ctlWebsite1;

    // The control's two events.
    void ctlWebsite1_SiteVisited(const QString &address, const QString &title);
    void ctlWebsite1_PageShown(const QString &address, const QString &title);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void Unload();

    GlobalKeyForwarder *m_keys;
    bool m_registered = false;
};

} // namespace desk
