#pragma once
// The details of one send-to location: its name, item type, file type, audio
// format, folder and file name pattern. The location is changed only after
// OK, in DisplaySendTo.

#include "newscore/items/cSendTo.h"

#include "audiofile/AudioFormat.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace newscore::admin {

class frmSendToDetails : public QDialog {
    Q_OBJECT
public:
    explicit frmSendToDetails(QWidget *owner = nullptr);

    // Shows the location modally; true, with the location written, after OK.
    // False at once for no location.
    bool DisplaySendTo(cSendTo *location);
    bool Cancelled() const { return m_cancelled; }
    const audiofile::AudioFormat &Format() const { return m_format; }

    QLineEdit *txtDescription;
    QComboBox *comboItemType;
    QComboBox *comboFileType;
    QLabel *lblAudioFormat;
    QPushButton *cmdSelectAudioFormat;
    QLineEdit *txtFilePath;
    QToolButton *cmdBrowseFilePath;
    QLineEdit *txtFilenamePrefix;
    QComboBox *comboFilenameFormat;
    QLineEdit *txtFilenameSuffix;
    QLineEdit *txtSampleFilename;
    QPushButton *cmdOK;
    QPushButton *cmdCancel;

public slots:
    void comboItemType_Change();
    void comboFileType_Change();
    void cmdSelectAudioFormat_Click();
    void cmdBrowseFilePath_Click();
    void cmdOK_Click();
    void cmdCancel_Click();
    void UpdateSampleFilename();

protected:
    void closeEvent(QCloseEvent *event) override;
    void reject() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Form_Load();

    bool m_cancelled = true;
    bool m_hasFormat = false;
    audiofile::AudioFormat m_format;
    // The item type the file type list was last built for.
    QString m_fileTypeTag;
};

} // namespace newscore::admin
