#pragma once
// The progress window of zip and unzip work: a bar for the current file and
// one for the whole archive, a text line above each, and Cancel. One shared
// instance per deliverable (zipStatus()); its callers set the caption, the
// two texts and the bars, read CancelOption between steps and unload it.

#include <QWidget>
#include <cstdint>

class QLabel;
class QProgressBar;
class QPushButton;

namespace ql {

class frmZipStatus : public QWidget {
    Q_OBJECT
public:
    explicit frmZipStatus(QWidget *owner = nullptr);

    // True once Cancel was pressed; False again when the window loads or unloads.
    bool CancelOption = false;

    // Held within 0 to 100, kept and shown on its bar.
    void setMinorProgress(int16_t value);
    void setMajorProgress(int16_t value);
    int16_t MinorProgress() const { return m_minor; }
    int16_t MajorProgress() const { return m_major; }
    // Hides the window and clears CancelOption.
    void Unload();

    QLabel *lblMinor;
    QProgressBar *prgMinor;
    QLabel *lblMajor;
    QProgressBar *prgMajor;
    QPushButton *cmdCancel;

public slots:
    void cmdCancel_Click();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    int16_t m_minor = 0;
    int16_t m_major = 0;
};

// The shared instance of this deliverable, made on first use and destroyed
// with the application.
frmZipStatus *zipStatus();

// Lets the events run between two steps of the work and answers whether the
// work is to stop: Cancel was pressed, or the shared instance went meanwhile
// (it goes with the window that owns it). The caller's own window may go in
// the same events: it holds a guard of its own.
bool zipStatusStops();

// Unloads the shared instance, if it is still there.
void unloadZipStatus();

} // namespace ql
