#pragma once
// The program settings dialog of a workstation profile: nine options in a
// grouped check list, the bulletin reader's zoom, the number of bulletins
// the bulletin manager shows and the story list's clock with its warning
// and urgent minutes. It reads and, on OK, stores the fields of the
// settings object it is given; cSettings::DisplaySettings writes the file.

#include <QDialog>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace controls {
class uListSettings;
}

namespace setup {

class cSettings;

class frmSettings : public QDialog {
    Q_OBJECT
public:
    explicit frmSettings(cSettings &settings, QWidget *owner = nullptr);

    // True once Cancel, Escape or the close box ended the dialog.
    bool Cancelled = true;

    controls::uListSettings *ctlSettings;
    QComboBox *comboBulletinZoom;
    QComboBox *comboBulletinManagerNumberBulletins;
    QCheckBox *chkDisplayClock;
    QGroupBox *fraClockWarning;
    QLineEdit *txtClockWarning;
    QLineEdit *txtClockUrgent;
    QPushButton *cmdOK;
    QPushButton *cmdCancel;

    // The minutes a box holds once its correction ran: its leading number
    // rounded (halves to even) and held to 0 to 59.
    static int CorrectedMinutes(const QString &text);

public slots:
    void cmdOK_Click();
    void cmdCancel_Click();
    void chkDisplayClock_Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    void Form_Load();
    void changed();

    cSettings &m_settings;
    QList<QLabel *> m_clockLabels;
};

} // namespace setup
