#pragma once
// The window shown while the program starts and while a news database opens:
// the logo, "News" fading in, the version, company, notice and platform, a
// status line and a row of step icons that turn from inactive to active as
// the steps complete. It holds no start-up logic: the start-up, the program
// initialisation and the database opening drive it. One window for the run,
// made on first use (Splash()).
#include "forms/Form.h"

#include <QHash>
#include <QList>
#include <QPixmap>
#include <QString>
#include <QWidget>
#include <cstdint>

class QLabel;
class QTimer;

namespace desk {

class frmSplash : public QWidget, public Form {
    Q_OBJECT
public:
    explicit frmSplash(QWidget *parent = nullptr);

    // The logo file chosen at creation; empty when none was found.
    QString LogoFilename;

    void SetCurrentAction(const QString &action);
    // Icon IconIndex (1..NumberIcons) shows the picture under IconReference
    // and the caption IconDescription; outside that range nothing happens.
    void SetIconInfo(int16_t IconIndex, const QString &IconReference, const QString &IconDescription);
    int16_t NumberIcons() const { return m_numberIcons; }
    void setNumberIcons(int16_t iNewValue);
    int16_t LastIconChangedIndex() const { return m_lastIconChangedIndex; }
    void setLastIconChangedIndex(int16_t value) { m_lastIconChangedIndex = value; }
    bool Floating() const { return m_floating; }
    void setFloating(bool floating);

    // Where a logo file is looked for, the first that exists winning: the
    // program's name, "tools.bmp" and "logo.bmp" in the shipped-files
    // folder, then "tools.bmp" and "logo.bmp" beside the program.
    static QStringList LogoCandidates();
    // The first of the paths that is a file, empty for none.
    static QString FirstExisting(const QStringList &paths);
    // The picture key icon `index` (from 1) shows, empty for none.
    QString IconKey(int index) const;

    // One step of the fade of "News" towards its final colour; false once
    // nothing changed (the fade is then over for the rest of the run).
    bool FadeStep();
    static bool ProductNameFaded();

    QLabel *imgLogo = nullptr;
    QLabel *lblProductName = nullptr;
    QWidget *picCompany = nullptr;
    QLabel *lblCompany = nullptr;
    QLabel *lblVersion = nullptr;
    QLabel *lblLegalNotice = nullptr;
    QLabel *lblPlatform = nullptr;
    QLabel *lblPlatformSP = nullptr;
    QLabel *lblStatus = nullptr;
    // Step icon n and its caption at index n - 1; made on demand, never
    // destroyed while the window exists.
    QList<QLabel *> imgIcon;
    QList<QLabel *> lblIconDescription;

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void Form_Unload(bool &Cancel) override;

private:
    void Form_Load();
    void FadeProductName();
    void layoutBottom(int bottomTwips);

    QHash<QString, QPixmap> m_pictures;
    QList<QString> m_iconKeys;
    QTimer *m_fade = nullptr;
    int16_t m_numberIcons = 0;
    int16_t m_lastIconChangedIndex = 0;
    bool m_floating = false;
};

// The splash of this run, made and loaded on first use.
frmSplash &Splash();
// Whether the splash is loaded now (without making it).
bool SplashLoaded();
// Unloads the splash when it is loaded.
void UnloadSplash();

} // namespace desk
