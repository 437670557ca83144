#pragma once
// "Text Editor": a small modal dialog in which a piece of HTML (a story body
// amended for one bulletin) is edited in an editable HTML control, and kept
// with OK or dropped with Cancel or the close box. It knows nothing of
// stories: it takes an HTML text and gives back the edited HTML.
//
// The control never follows a link, so a click on a link inside the text
// never replaces the text by a page.

#include "forms/Form.h"

#include <QDialog>
#include <QString>

class QPushButton;

namespace controls {
class uWebBrowser;
}

namespace desk {

class frmHTMLEdit : public QDialog, public Form {
    Q_OBJECT
public:
    explicit frmHTMLEdit(QWidget *parent = nullptr);
    ~frmHTMLEdit() override;

    // Shows the text for editing, modally and without an owner. True after
    // OK, with HTMLBody replaced by the edited HTML; false after Cancel or
    // the close box, with HTMLBody unchanged.
    static bool EditHTML(QString &HTMLBody);

    controls::uWebBrowser *wbBody = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdCancel = nullptr;

    void cmdOK_Click();
    void cmdCancel_Click();
    // The cancelled flag of the last showing: set when the text is loaded,
    // by Cancel, Escape and the close box, cleared only by OK.
    bool Cancelled() const { return m_cancelled; }

    // Writes the text into the editor as the dialog shows it: editable,
    // prepared with the news database's fonts and styles, caret and view at
    // the start.
    void LoadText(const QString &HTMLBody);

public slots:
    void reject() override;

protected:
    // The close box runs Cancel; the window stays for its caller to unload.
    void Form_QueryUnload(bool &Cancel, int UnloadMode) override;
    // Shown and unloaded by its static method, which owns it.
    bool deleteOnUnload() const override { return false; }

private:
    void wbBody_BeforeNavigate(const QString &URL, bool &Cancel);
    void wbBody_ContextMenu(bool &show);
    void setupDocument();

    bool m_cancelled = false;
};

} // namespace desk
