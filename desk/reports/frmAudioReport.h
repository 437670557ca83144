#pragma once
// The audio report window: the cart browser in its report mode over the
// audio store, with the report's settings saved under a name (Report_FN),
// the report's carts imported into the news database as audio items, and
// the browser's requests passed on to the pad, the editor, the import
// wizard and the players. A new window for every report run; several may be
// open at once, each with its own name.

#include "forms/Form.h"
#include "interfaces/IfrmAudioReport.h"

#include <QString>
#include <QWidget>
#include <memory>

namespace audiostore {
class HDItemList;
}
namespace controls {
class uAudioBrowser;
}

namespace desk {

class frmAudioReport : public QWidget, public Form, public IfrmAudioReport {
    Q_OBJECT
public:
    explicit frmAudioReport(QWidget *parent = nullptr);

    // The name the report's settings were last saved under from this
    // window; setting it shows it in the caption.
    QString ReportName() const { return m_reportName; }
    void setReportName(const QString &name);

    bool BrowserReady() override;
    void BrowserRun() override;

    controls::uAudioBrowser *ctlBrowser;

    // The browser's requests.
    void ctlBrowser_ItemsToPad(const std::shared_ptr<audiostore::HDItemList> &items);
    void ctlBrowser_ToolbarClick(const QString &key, bool &Handled);
    void ctlBrowser_EditCart(const QString &cart);
    void ctlBrowser_ImportCD(const QString &cart);
    void ctlBrowser_ImportFiles(const QString &cart);
    void ctlBrowser_PlayCart(const QString &cart);

protected:
    void Form_QueryUnload(bool &Cancel, int UnloadMode) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Form_Load();
    void saveReport();
    void importIntoDatabase();
    // Every key of the window and its controls, before they see it; true
    // when it was used.
    bool keyDown(QKeyEvent *event);
    void previewKeysOf(QWidget *widget);

    QString m_reportName;
};

} // namespace desk
