#pragma once
// A web-site window for the tests that open published pages: registered in
// the window catalogue in place of the real one, it keeps every address it
// was asked to show.
#include "forms/Form.h"
#include "forms/WindowCatalogue.h"
#include "interfaces/IfrmWebBrowser.h"
#include "interfaces/WindowKinds.h"

#include <QMdiSubWindow>
#include <QStringList>
#include <QWidget>

namespace publishtest {

class WebsiteWindowRecorder : public QWidget, public desk::Form, public desk::IfrmWebBrowser {
public:
    WebsiteWindowRecorder()
        : Form(static_cast<QWidget &>(*this))
    {
        setObjectName(QString::fromLatin1(desk::WindowKinds::frmWebBrowser));
    }
    QString CurrentURL() const override { return m_address; }
    void ShowWebsite(const directory::Website &) override {}
    void Navigate(const QString &address) override
    {
        m_address = address;
        opened << address;
    }

    // Installs the recorder with nothing opened yet.
    static void install()
    {
        opened.clear();
        desk::windowCatalogue().Register(desk::WindowKinds::frmWebBrowser,
                                         [](QWidget *) -> desk::Form * { return new WebsiteWindowRecorder; });
    }
    inline static QStringList opened;

protected:
    void Form_Unload(bool &) override
    {
        if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
            sub->deleteLater();
    }
    bool deleteOnUnload() const override { return !qobject_cast<QMdiSubWindow *>(parentWidget()); }

private:
    QString m_address;
};

} // namespace publishtest
