#pragma once
// "Text to Speech" the Bulletin to a Cart: the modeless dialog in which the
// journalist speaks the bulletin open in the editor into a cart: the
// destination cart, the voices and speaking rate, and the words and cart
// that frame the bulletin (opening words, a cart between stories, a prefix
// for the last story, closing words). The choices are kept for the person
// in the user scope of the configuration under
// "Software\Quenlow\Orvella News v4\News\Bulletins\TextToSpeech"; an option
// turned off is kept as empty text, so its default text comes back.

#include "forms/Form.h"
#include "interfaces/IfrmSpeakBulletin.h"

#include <QDialog>
#include <memory>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSlider;

namespace newscore {
class cNewsBulletin;
}

namespace desk {

class cNewsSpeech;

class frmSpeakBulletin : public QDialog, public Form, public IfrmSpeakBulletin {
    Q_OBJECT
public:
    explicit frmSpeakBulletin(QWidget *owner = nullptr);
    ~frmSpeakBulletin() override;

    // The bulletin to speak; only kept, nothing of it is shown.
    void setBulletin(const std::shared_ptr<newscore::cNewsBulletin> &bulletin) override { m_bulletin = bulletin; }
    std::shared_ptr<newscore::cNewsBulletin> Bulletin() const { return m_bulletin; }
    cNewsSpeech &Speech() const { return *m_speech; }

    // The settings' key and its defaults.
    static QString SettingsKey();
    static const QString kDefaultPreRoll;
    static const QString kDefaultAndFinally;
    static const QString kDefaultPostRoll;

    QGroupBox *fraCart = nullptr;
    QLabel *lblDestHDRef = nullptr;
    QLineEdit *txtDestHDRef = nullptr;
    QPushButton *cmdNextEmptyCart = nullptr;
    QPushButton *cmdPlayDestCart = nullptr;
    QPushButton *cmdBrowseDestCart = nullptr;
    QGroupBox *fraVoiceOptions = nullptr;
    QLabel *lblVoiceDesc = nullptr;
    QListWidget *listVoices = nullptr;
    QLabel *lblRate = nullptr;
    QSlider *sldRate = nullptr;
    QGroupBox *fraContent = nullptr;
    QCheckBox *chkPreRoll = nullptr;
    QLineEdit *txtPreroll = nullptr;
    QCheckBox *chkInterstitial = nullptr;
    QLineEdit *txtIntHDRef = nullptr;
    QPushButton *cmdBrowseIntCart = nullptr;
    QPushButton *cmdPlayIntCart = nullptr;
    QCheckBox *chkAndFinally = nullptr;
    QLineEdit *txtAndFinally = nullptr;
    QCheckBox *chkIncludeBulletin = nullptr;
    QCheckBox *chkPostRoll = nullptr;
    QLineEdit *txtPostRoll = nullptr;
    QPushButton *cmdCustomSpeech = nullptr;
    QPushButton *cmdCreateSpeech = nullptr;

    void chkPreRoll_Click();
    void chkInterstitial_Click();
    void chkAndFinally_Click();
    void chkPostRoll_Click();
    void txtDestHDRef_Change();
    void txtIntHDRef_Change();
    void cmdPlayDestCart_Click();
    void cmdPlayIntCart_Click();
    void cmdBrowseDestCart_Click();
    void cmdBrowseIntCart_Click();
    void cmdNextEmptyCart_Click();
    void cmdBrowseIntCart_RightClick();
    void cmdCustomSpeech_Click();
    void cmdCreateSpeech_Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void Form_Unload(bool &Cancel) override;

private:
    void Form_Load();
    void browseInto(QLineEdit *box);
    void playCart(const QString &cart);
    // A ticked option's text; false after its message when the box is empty.
    bool optionText(QCheckBox *check, QLineEdit *box, const QString &message, QString &text);

    std::unique_ptr<cNewsSpeech> m_speech;
    std::shared_ptr<newscore::cNewsBulletin> m_bulletin;
};

} // namespace desk
