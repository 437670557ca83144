#pragma once
// The web-site window of the main window: one web site of the directory, or
// any address a link led to, in the web-site control. It keeps its caption
// and its button on the open-items bar up to the page shown, puts every
// directory site it visits first in the person's recent web sites, and
// passes keys to the main window's global key handler.
//
// It registers with the open-items bar when made and leaves it when closed;
// it closes without asking. As a loaded window (Form) it is one of Forms
// while open; in the main window's client area its sub-window goes with it.

#include "forms/Form.h"
#include "interfaces/IfrmWebBrowser.h"

#include <QWidget>

namespace controls {
class ctlWebsite;
}

namespace desk {

class GlobalKeyForwarder;

class frmWebBrowser : public QWidget, public Form, public IfrmWebBrowser {
    Q_OBJECT
public:
    explicit frmWebBrowser(QWidget *parent = nullptr);
    ~frmWebBrowser() override;

    controls::ctlWebsite *ctlWebsite1;

    // IfrmWebBrowser, through ctlWebsite1.
    QString CurrentURL() const override;
    void ShowWebsite(const directory::Website &site) override;
    void Navigate(const QString &address) override;

    // The control's two events.
    void ctlWebsite1_SiteVisited(const QString &address, const QString &title);
    void ctlWebsite1_PageShown(const QString &address, const QString &title);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void Form_Unload(bool &Cancel) override;
    bool deleteOnUnload() const override;

private:
    void leaveOpenItemsBar();

    GlobalKeyForwarder *m_keys;
    bool m_registered = false;
};

} // namespace desk
