#pragma once
// "Speech Preview": hear how a text sounds when spoken, with a voice and a
// rate of the person's choosing, through the station's pronunciations. The
// text is spoken into a WAV file in a private temporary folder and played in a streaming
// player; Stop takes the place of Preview while it plays. Nothing is kept:
// each opening starts afresh. Closing stops the player before the file goes.

#include "forms/Form.h"
#include "interfaces/IfrmSpeechPreview.h"

#include <QDialog>
#include <memory>

class QComboBox;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QSlider;

namespace playout {
class uVelourPlayer4;
}

namespace desk {

class cNewsSpeech;

class frmSpeechPreview : public QDialog, public Form, public IfrmSpeechPreview {
    Q_OBJECT
public:
    explicit frmSpeechPreview(QWidget *owner = nullptr);
    ~frmSpeechPreview() override;

    void setPreviewText(const QString &text) override;

    QGroupBox *fraText = nullptr;
    QPlainTextEdit *txtPreview = nullptr;
    QGroupBox *fraVoiceOptions = nullptr;
    QLabel *lblVoiceDesc = nullptr;
    QComboBox *comboVoice = nullptr;
    QLabel *lblRate = nullptr;
    QSlider *sldRate = nullptr;
    QPushButton *cmdPreview = nullptr;
    QPushButton *cmdStop = nullptr;
    QPushButton *cmdCustomSpeech = nullptr;
    playout::uVelourPlayer4 *vlPlayer = nullptr;

    cNewsSpeech &Speech() const { return *m_speech; }
    QString PreviewFile() const { return m_previewFile; }

    void cmdPreview_Click();
    void cmdStop_Click();
    void cmdCustomSpeech_Click();
    void comboVoice_Click();
    void sldRate_Change();
    void vlPlayer_PlayEnded();

protected:
    void Form_Unload(bool &Cancel) override;

private:
    void Form_Load();

    std::unique_ptr<cNewsSpeech> m_speech;
    QString m_previewFolder;
    QString m_previewFile;
};

} // namespace desk
