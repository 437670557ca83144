#pragma once
// "Bulletin Settings": the small modal dialog of one bulletin's own options:
// its kind (dynamic or fixed), the time it is for, the cart the read bulletin
// is recorded into with the longest recording and the tasks run on the
// recording, and whether it may be sent to a station database (with advert
// import) and to a pad list file. Only OK changes the bulletin, and only in
// memory: saving it is the editor's business.

#include "forms/Form.h"
#include "interfaces/IfrmBulletinSettings.h"

#include <QDialog>
#include <memory>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTimeEdit;

namespace newscore {
class cNewsBulletin;
}

namespace desk {

class frmBulletinSettings : public QDialog, public Form, public IfrmBulletinSettings {
    Q_OBJECT
public:
    explicit frmBulletinSettings(QWidget *owner = nullptr);
    ~frmBulletinSettings() override;

    // Fills the dialog from the bulletin, shows it modally and writes the
    // settings back after a valid OK; the window is unloaded in every case.
    // True only after OK; a null bulletin answers false and shows nothing.
    bool DisplayBulletinSettings(const std::shared_ptr<newscore::cNewsBulletin> &bulletin) override;

    // The task templates the task list editor offers, in this order.
    static QStringList TaskTemplates();

    QRadioButton *optDynamic = nullptr;
    QRadioButton *optFixed = nullptr;
    QCheckBox *chkTime = nullptr;
    QTimeEdit *dtTime = nullptr;
    QCheckBox *chkRecordHDReference = nullptr;
    QLineEdit *txtRecordingHDReference = nullptr;
    QPushButton *cmdBrowseCart = nullptr;
    QPushButton *cmdPostRecording = nullptr;
    QCheckBox *chkMaxRecordingLength = nullptr;
    QTimeEdit *dtMaxRecordingLength = nullptr;
    QCheckBox *chkStationDatabase = nullptr;
    QGroupBox *fraStationDatabase = nullptr;
    QLabel *lblStationDatabase = nullptr;
    QPushButton *cmdSelectStationDB = nullptr;
    QCheckBox *chkImportAdverts = nullptr;
    QCheckBox *chkPadList = nullptr;
    QGroupBox *fraPadList = nullptr;
    QLabel *lblPadList = nullptr;
    QPushButton *cmdSelectPadList = nullptr;
    QCheckBox *chkPadPauses = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdCancel = nullptr;

    bool Cancelled() const { return m_cancelled; }
    QString TaskList() const { return m_taskList; }
    // The held station database name and pad list path (the labels' hidden values).
    QString StationDatabaseName() const { return m_stationDatabase; }
    QString PadListPath() const { return m_padList; }

    void cmdBrowseCart_Click();
    void cmdBrowseCart_RightClick();
    void cmdPostRecording_Click();
    void cmdSelectStationDB_Click();
    void cmdSelectPadList_Click();
    void cmdOK_Click();
    void cmdCancel_Click();

public slots:
    void reject() override;

protected:
    void Form_QueryUnload(bool &Cancel, int UnloadMode) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void LoadSettings(const newscore::cNewsBulletin &bulletin);
    void SaveSettings(newscore::cNewsBulletin &bulletin) const;
    void applyTimeRule();
    void applyRecordingRule();
    void applyLengthRule();
    void applyStationDatabaseRule();
    void applyPadListRule();
    void ShowStationDatabase(const QString &name);
    void ShowPadList(const QString &path);
    void controlChanged();

    bool m_cancelled = false;
    bool m_loading = false;
    QString m_taskList;
    QString m_stationDatabase;
    QString m_padList;
};

} // namespace desk
