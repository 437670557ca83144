#pragma once
// "Advert Break Settings": the small modal dialog that edits one advert
// break of a running order: its scheduler reference time (a time of day)
// and the estimated length of the break in seconds. OK stays disabled until
// something changes; Cancel and the close box write nothing.

#include "forms/Form.h"

#include <QDialog>
#include <memory>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimeEdit;

namespace newscore {
class cNewsAdvert;
}

namespace desk {

class frmAdvertBreakSettings : public QDialog, public Form {
    Q_OBJECT
public:
    explicit frmAdvertBreakSettings(QWidget *owner = nullptr);
    ~frmAdvertBreakSettings() override;

    // Shows the advert's settings modally over the main window and writes
    // them back after OK (the reference time, then the length). True only
    // after OK; a null advert answers false and shows nothing.
    static bool DisplayBreakSettings(std::shared_ptr<newscore::cNewsAdvert> &advert);

    // Fills the controls from the advert and disables OK.
    void LoadSettings(const newscore::cNewsAdvert &advert);
    // Writes the controls into the advert.
    void SaveSettings(newscore::cNewsAdvert &advert) const;

    // The length as the box shows it: the shortest decimal form ("30",
    // "12.5"); and the number at the start of a text (0 when there is none).
    static QString DurationText(double seconds);
    static double DurationValue(const QString &text);

    QGroupBox *fraGeneral = nullptr;
    QLabel *lblReferenceTime = nullptr;
    QTimeEdit *dtTime = nullptr;
    QLabel *lblDuration = nullptr;
    QLineEdit *txtDuration = nullptr;
    QLabel *lblSeconds = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdCancel = nullptr;

    bool Cancelled() const { return m_cancelled; }

    void cmdOK_Click();
    void cmdCancel_Click();
    void txtDuration_LostFocus();

public slots:
    void reject() override;

protected:
    // The close box runs Cancel; the window stays for its caller to unload.
    void Form_QueryUnload(bool &Cancel, int UnloadMode) override;
    // Shown and unloaded by its static method, which owns it.
    bool deleteOnUnload() const override { return false; }
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void controlChanged();

    bool m_cancelled = false;
    bool m_loading = false;
};

} // namespace desk
