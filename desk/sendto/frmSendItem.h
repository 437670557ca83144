#pragma once
// Sends one cart of the audio store to a send-to location: as an audio file
// in the location's format, or as a transport file (TransportFile.h of the
// audio store), under a name the person can still change between the
// location's fixed prefix and suffix.
//
// The main program makes a new window for every send, hands it the cart and
// the location with SendHDItem and shows it modeless. Send writes the file
// into a temporary file first and moves it onto the target, so the target
// never holds half a file. The window frees itself when it closes: after a
// successful send, by Cancel, by Escape or by its close box.
//
// The file name is outside text (the cart's title, or what was typed): a
// name holding "/" or a control character, or one that would leave the
// location's folder, is refused with the warning for an empty name, and
// nothing is written. A failed export or move is reported with its reason
// and leaves the window open with both buttons enabled; neither leaves a
// temporary file behind.

#include <QDialog>
#include <cstdint>
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace audiofile {
class AudioFormat;
}
namespace audiostore {
class HDItem;
}
namespace newscore {
class cNewsAudio;
class cSendTo;
class iNewsItem;
}

namespace desk {

class frmSendItem : public QDialog {
    Q_OBJECT
public:
    explicit frmSendItem(QWidget *owner = nullptr);
    ~frmSendItem() override;

    // Prepares the window for the cart and the location; does nothing unless
    // both are given and the location is one for audio items. Does not show it.
    void SendHDItem(const std::shared_ptr<audiostore::HDItem> &hdItem,
                    const std::shared_ptr<newscore::cSendTo> &SendTo);

    // The location and the item built from the cart; null before SendHDItem.
    std::shared_ptr<newscore::cSendTo> SendTo() const { return m_sendTo; }
    const newscore::iNewsItem *Item() const;
    // The full path Send writes to, from what the window shows now.
    QString TargetPath() const;

    QTabWidget *tbsDetails;
    QLabel *lblSourceItemDesc;
    QLabel *lblSourceInfo;
    QLabel *lblDestinationFormatDesc;
    QLabel *lblDestinationFormat;
    QLabel *lblDestinationPathDesc;
    QLabel *lblDestinationPath;
    QLabel *lblFileNameDesc;
    QLabel *lblFileNamePrefix;
    QLineEdit *txtFilename;
    QLabel *lblFilenameSuffix;
    QPushButton *cmdSend;
    QPushButton *cmdCancel;

public slots:
    void cmdSend_Click();
    void cmdCancel_Click();
    // The zip job's progress while a transport file is written, shown in the
    // shared zip status window; its Cancel stops the job.
    void dzip_ZipMajorStatus(const QString &status, int32_t percent, bool &cancel);
    void dzip_ZipMinorStatus(const QString &status, int32_t percent, bool &cancel);

protected:
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    // Places a control of the tab page at its design place on the window, in twips.
    void placeOnPage(QWidget *control, int left, int top, int width, int height);
    int textWidth(const QLabel *label, const QString &text) const;
    // The target's name is one file inside the location's folder.
    bool validTarget(const QString &target) const;
    void setBusy(bool busy);
    bool exportTransportFile(const QString &temporary, QString *reason);
    bool exportAudioFile(const QString &temporary, QString *reason);
    // Moves the temporary file onto the target; false with the reason.
    bool moveOntoTarget(const QString &temporary, const QString &target, QString *reason);
    void reportFailure(const QString &target, const QString &reason);

    std::shared_ptr<newscore::cSendTo> m_sendTo;
    std::unique_ptr<newscore::cNewsAudio> m_item;
    std::unique_ptr<audiofile::AudioFormat> m_format;
    // False when the location's format text could not be read: Send refuses
    // rather than write another format under the location's name.
    bool m_formatReadable = true;
    QString m_folder;
    bool m_busy = false;
    // From the zip job's overall status.
    int16_t m_currentItem = 0;
    int16_t m_itemCount = 0;
};

} // namespace desk
