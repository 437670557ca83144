#pragma once
// The about box of the main program and the recovery utility: product name,
// version and build date, legal notice, a warning against unlicensed copies,
// the support links, a button that starts the machine's system information
// program, and a logo that plays the program's sound when clicked.
//
// The logo is "about.bmp" of the shipped-files folder, else a picture drawn
// here; the sound is "<program>.abt" there, a WAV file played in the
// background and stopped when the box closes. The support addresses and the
// system information program are machine-scope settings an administrator
// sets; empty ones leave their parts out.

#include <QDialog>
#include <cstdint>
#include <functional>
#include <memory>

class QLabel;
class QPushButton;
class QUrl;

namespace playout {
class OneShotPlayer;
}
namespace config {
enum class RegistryRoot;
}

namespace ql {

class frmAbout : public QDialog {
    Q_OBJECT
public:
    // What the box shows of the program: the product's name, version and
    // notice (utility/ProductVersion.h) unless a program sets its own.
    struct VersionInformation {
        QString productName;
        int major = 0;
        int minor = 0;
        int revision = 0;
        QString legalNotice;
    };
    static void setVersionInformation(const VersionInformation &information);
    static VersionInformation versionInformation();

    // The machine-scope key and values of the support addresses.
    static constexpr const char *kSupportKey = "SOFTWARE\\Quenlow\\Support";
    static constexpr const char *kSupportWebValue = "SupportWebsite";
    static constexpr const char *kSupportEmailValue = "SupportEmail";

    explicit frmAbout(QWidget *parent = nullptr);
    ~frmAbout() override;

    // "about.bmp" of the shipped-files folder when it exists, else empty.
    QString LogoFilename;
    // The logo sound: "<program>.abt" of the shipped-files folder; present
    // when longer than 0 bytes.
    QString SoundFilename() const;
    bool SoundPresent() const;

    // Starts the system information program named under the machine keys;
    // otherwise "System Information Is Unavailable At This Time".
    void StartSysInfo();
    // One machine-scope value as text: false, and `KeyVal` empty, when the
    // key or value is missing. A trailing NUL is dropped.
    static bool GetKeyValue(config::RegistryRoot KeyRoot, const QString &KeyName, const QString &SubKeyRef,
                            QString &KeyVal);

    void lblSupportEmail_Click();
    void lblSupportWeb_Click();
    void picLogo_Click();
    void cmdOK_Click();
    // True while the logo sound plays.
    bool SoundPlaying() const;

    // How links and programs are opened; tests replace them.
    static std::function<bool(const QUrl &)> &urlOpener();
    static std::function<bool(const QString &)> &programStarter();
    // Where the logo and the sound are looked for (the shipped-files folder).
    static std::function<QString()> &shippedFolder();

    QLabel *picLogo = nullptr;
    QLabel *lblProductNameDesc = nullptr;
    QLabel *lblVersion = nullptr;
    QLabel *lblLegalNotice = nullptr;
    QLabel *lblDisclaimer = nullptr;
    QLabel *lblSupportDesc = nullptr;
    QLabel *lblSupportWeb = nullptr;
    QLabel *lblSupportEmailDesc = nullptr;
    QLabel *lblSupportEmail = nullptr;
    QPushButton *cmdSysInfo = nullptr;
    QPushButton *cmdOK = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Form_Load();
    bool m_loaded = false;
    std::unique_ptr<playout::OneShotPlayer> m_player;
};

} // namespace ql
