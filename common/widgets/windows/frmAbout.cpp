/*
 * Shows the About box: product name, version, legal notice, support links, a logo that can play a
 * sound, and a button that starts the system information program. The constructor builds the
 * widgets and then calls Form_Load, which fills them from the version information, the program
 * file and the machine's registry. Clicks on the labels arrive through eventFilter. Opening
 * addresses, finding the shipped folder and starting programs go through replaceable functions
 * held in statics, shared by all boxes.
 */
#include "frmAbout.h"

#include "utility/ProductVersion.h"

#include "files/ShippedFiles.h"

#include "playout/OneShotPlayer.h"
#include "config/RegistryUtility.h"
#include "services/Interaction.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QProcess>
#include <QPushButton>
#include <QStyle>
#include <QUrl>
#include <QUrlQuery>

namespace ql {

namespace {

// The product's own until a program names another.
frmAbout::VersionInformation &information()
{
    // Kept as a static and handed out by reference, so that setVersionInformation can overwrite it
    // for the whole program.
    static frmAbout::VersionInformation info{QString::fromUtf8(kProductName), kVersionMajor, kVersionMinor,
                                             kVersionRevision, QString::fromUtf8(kLegalNotice)};
    return info;
}

// The logo drawn here when no "about.bmp" is shipped: a microphone on the
// station's blue.
QPixmap builtInLogo()
{
    QPixmap logo(96, 96);
    logo.fill(QColor(28, 64, 128));
    QPainter painter(&logo);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(235, 240, 250));
    painter.drawRoundedRect(36, 14, 24, 40, 12, 12);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(235, 240, 250), 4));
    // Angles are in sixteenths of a degree and run anticlockwise from three o'clock, so this draws
    // the lower half of the ellipse, whose bottom meets the stem at y 66.
    painter.drawArc(26, 28, 44, 38, 180 * 16, 180 * 16);
    painter.drawLine(48, 66, 48, 80);
    painter.drawLine(36, 80, 60, 80);
    return logo;
}

// Only gives the look of a link. The label reacts to clicks once the caller installs the event
// filter on it.
QLabel *linkLabel(QWidget *parent, const QString &name)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setCursor(Qt::PointingHandCursor);
    label->setStyleSheet(QStringLiteral("color: #1a4fa0; text-decoration: underline;"));
    return label;
}

QString machineValue(const char *value)
{
    QString text;
    // The result can be ignored, because GetKeyValue empties the text first: a missing value comes
    // back as an empty string, which makes Form_Load hide its row.
    frmAbout::GetKeyValue(config::RegistryRoot::LocalMachine, QString::fromLatin1(frmAbout::kSupportKey),
                          QString::fromLatin1(value), text);
    return text.trimmed();
}

// Runs `work` with the busy pointer, the default pointer again afterwards.
template <class Work> auto withBusyPointer(Work work)
{
    services::interaction().setMousePointer(services::vbHourglass);
    // The destructor runs after work() has produced its result, and also when it throws, so the
    // pointer is reset on every way out.
    struct Restore {
        ~Restore() { services::interaction().setMousePointer(services::vbDefault); }
    } restore;
    return work();
}

} // namespace

// Takes effect for boxes filled afterwards; labels that Form_Load has already set keep their
// texts.
void frmAbout::setVersionInformation(const VersionInformation &info)
{
    information() = info;
}

frmAbout::VersionInformation frmAbout::versionInformation()
{
    // Works on a copy, so the application name fills in for an empty product name without being
    // stored.
    VersionInformation info = information();
    if (info.productName.isEmpty())
        info.productName = QCoreApplication::applicationName();
    return info;
}

// Returns the stored function by reference, so a caller can assign another one in place of the
// desktop's handler. shippedFolder and programStarter work the same way.
std::function<bool(const QUrl &)> &frmAbout::urlOpener()
{
    static std::function<bool(const QUrl &)> opener = [](const QUrl &url) { return QDesktopServices::openUrl(url); };
    return opener;
}

std::function<QString()> &frmAbout::shippedFolder()
{
    static std::function<QString()> folder = [] { return ShippedFilesFolder(); };
    return folder;
}

std::function<bool(const QString &)> &frmAbout::programStarter()
{
    // Started directly, never through a shell, so nothing in the setting is
    // read as a command.
    static std::function<bool(const QString &)> starter = [](const QString &program) {
        // The text is taken whole as the program path with no arguments, so blanks in a folder
        // name need no quotes.
        return QProcess::startDetached(program, {});
    };
    return starter;
}

frmAbout::frmAbout(QWidget *parent)
    : QDialog(parent)
    , m_player(std::make_unique<playout::OneShotPlayer>())
{
    setObjectName(QStringLiteral("frmAbout"));
    // Only the path is settled here; Form_Load loads the picture. Without the file, LogoFilename
    // is left alone.
    const QString logo = shippedFolder()() + QStringLiteral("/about.bmp");
    if (QFileInfo::exists(logo))
        LogoFilename = logo;

    auto *grid = new QGridLayout(this);
    picLogo = new QLabel(this);
    picLogo->setObjectName(QStringLiteral("picLogo"));
    // Set first as the fallback, which stays when there is no shipped picture or it cannot be
    // read.
    picLogo->setPixmap(builtInLogo());
    picLogo->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    // A QLabel has no clicked signal, so the logo and both links are watched through the event
    // filter.
    picLogo->installEventFilter(this);
    grid->addWidget(picLogo, 0, 0, 6, 1);

    lblProductNameDesc = new QLabel(this);
    lblProductNameDesc->setObjectName(QStringLiteral("lblProductNameDesc"));
    QFont big = lblProductNameDesc->font();
    big.setPointSizeF(big.pointSizeF() * 1.6);
    big.setBold(true);
    lblProductNameDesc->setFont(big);
    grid->addWidget(lblProductNameDesc, 0, 1, 1, 2);
    lblVersion = new QLabel(this);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    grid->addWidget(lblVersion, 1, 1, 1, 2);
    lblLegalNotice = new QLabel(this);
    lblLegalNotice->setObjectName(QStringLiteral("lblLegalNotice"));
    lblLegalNotice->setWordWrap(true);
    grid->addWidget(lblLegalNotice, 2, 1, 1, 2);

    lblSupportDesc = new QLabel(QStringLiteral("Support Website:"), this);
    lblSupportDesc->setObjectName(QStringLiteral("lblSupportDesc"));
    lblSupportWeb = linkLabel(this, QStringLiteral("lblSupportWeb"));
    lblSupportWeb->installEventFilter(this);
    grid->addWidget(lblSupportDesc, 3, 1);
    grid->addWidget(lblSupportWeb, 3, 2);
    lblSupportEmailDesc = new QLabel(QStringLiteral("Support e-mail:"), this);
    lblSupportEmailDesc->setObjectName(QStringLiteral("lblSupportEmailDesc"));
    lblSupportEmail = linkLabel(this, QStringLiteral("lblSupportEmail"));
    lblSupportEmail->installEventFilter(this);
    grid->addWidget(lblSupportEmailDesc, 4, 1);
    grid->addWidget(lblSupportEmail, 4, 2);

    lblDisclaimer = new QLabel(
        QStringLiteral("Warning: this program is protected by copyright law. Copying or passing it on without a "
                       "licence, in whole or in part, may lead to prosecution."),
        this);
    lblDisclaimer->setObjectName(QStringLiteral("lblDisclaimer"));
    lblDisclaimer->setWordWrap(true);
    grid->addWidget(lblDisclaimer, 6, 0, 1, 3);

    auto *buttons = new QHBoxLayout;
    cmdSysInfo = new QPushButton(this);
    cmdSysInfo->setObjectName(QStringLiteral("cmdSysInfo"));
    cmdSysInfo->setIcon(style()->standardIcon(QStyle::SP_ComputerIcon));
    cmdSysInfo->setToolTip(QStringLiteral("System Information"));
    // Dialog buttons are auto-default unless told otherwise. Without this, Enter would press this
    // button when it has the focus, instead of OK.
    cmdSysInfo->setAutoDefault(false);
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    buttons->addWidget(cmdSysInfo);
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    grid->addLayout(buttons, 7, 0, 1, 3);
    grid->setColumnStretch(2, 1);
    setMinimumWidth(480);

    connect(cmdSysInfo, &QPushButton::clicked, this, &frmAbout::StartSysInfo);
    connect(cmdOK, &QPushButton::clicked, this, &frmAbout::cmdOK_Click);
    // Must come after all the widgets exist, since Form_Load writes to them without checking.
    Form_Load();
}

frmAbout::~frmAbout() = default;

// The sound sits in the shipped folder under the program's own name. Only the last suffix is
// replaced: "My.App.exe" gives "My.App.abt".
QString frmAbout::SoundFilename() const
{
    return shippedFolder()() + QLatin1Char('/') +
           QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName() + QStringLiteral(".abt");
}

bool frmAbout::SoundPresent() const
{
    // QFileInfo reports size 0 for a file that does not exist, so this one test rules out both a
    // missing and an empty sound.
    return QFileInfo(SoundFilename()).size() > 0;
}

void frmAbout::showEvent(QShowEvent *event)
{
    // The texts are read again each time the box is shown.
    if (!m_loaded)
        Form_Load();
    QDialog::showEvent(event);
}

void frmAbout::Form_Load()
{
    m_loaded = true;
    if (!LogoFilename.isEmpty()) {
        QPixmap picture;
        // A picture that fails to load leaves the built-in logo in place.
        if (picture.load(LogoFilename))
            picLogo->setPixmap(picture);
    }
    const VersionInformation info = versionInformation();
    setWindowTitle(QStringLiteral("About ") + info.productName);
    lblProductNameDesc->setText(info.productName);
    QString version = QStringLiteral("Version %1.%2.%3").arg(info.major).arg(info.minor).arg(info.revision);
    const QFileInfo program(QCoreApplication::applicationFilePath());
    // The "Build Date" shown is the last-modified time of the program file, so copying or touching
    // the file can change it. It is left out when the file cannot be found.
    if (program.exists()) {
        const QDateTime changed = program.lastModified();
        const QLocale locale;
        version += QStringLiteral(" (Build Date: ") + locale.toString(changed.date(), QLocale::ShortFormat) +
                   QLatin1Char(' ') + locale.toString(changed.time(), QLocale::LongFormat) + QLatin1Char(')');
    }
    lblVersion->setText(version);
    lblLegalNotice->setText(info.legalNotice);

    const QString web = machineValue(kSupportWebValue);
    const QString email = machineValue(kSupportEmailValue);
    lblSupportWeb->setText(web);
    lblSupportEmail->setText(email);
    // Each caption is shown or hidden together with its link, so no caption stands alone without a
    // value.
    lblSupportDesc->setVisible(!web.isEmpty());
    lblSupportWeb->setVisible(!web.isEmpty());
    lblSupportEmailDesc->setVisible(!email.isEmpty());
    lblSupportEmail->setVisible(!email.isEmpty());

    // The hand pointer is the hint that a click on the logo plays something.
    picLogo->setCursor(SoundPresent() ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

bool frmAbout::eventFilter(QObject *watched, QEvent *event)
{
    // The event type is tested before the cast, which is valid only for mouse events. The event is
    // then passed on rather than swallowed, so the label still gets it.
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        if (watched == picLogo)
            picLogo_Click();
        else if (watched == lblSupportWeb)
            lblSupportWeb_Click();
        else if (watched == lblSupportEmail)
            lblSupportEmail_Click();
    }
    return QDialog::eventFilter(watched, event);
}

void frmAbout::lblSupportEmail_Click()
{
    if (lblSupportEmail->text().isEmpty())
        return;
    // The address is put together from parts, the label's text being the path. In the subject, a
    // product called "A&B" goes in as "A%26B", so the mail program sees one field.
    QUrl address;
    address.setScheme(QStringLiteral("mailto"));
    address.setPath(lblSupportEmail->text());
    QUrlQuery query;
    // The subject goes in encoded, so nothing in it is read as a further field.
    query.addQueryItem(QStringLiteral("subject"),
                       QString::fromUtf8(QUrl::toPercentEncoding(versionInformation().productName + QLatin1Char(' ') +
                                                                 lblVersion->text())));
    address.setQuery(query);
    withBusyPointer([&] { return urlOpener()(address); });
}

void frmAbout::lblSupportWeb_Click()
{
    // fromUserInput completes a bare host name with a scheme, so the registry value may be written
    // without one. Text it cannot turn into an address ends the click silently.
    const QUrl address = QUrl::fromUserInput(lblSupportWeb->text());
    if (!address.isValid() || address.isEmpty())
        return;
    withBusyPointer([&] { return urlOpener()(address); });
}

void frmAbout::picLogo_Click()
{
    // The file is looked for again on each click, so the answer may differ from the pointer shape
    // chosen in Form_Load.
    if (SoundPresent())
        m_player->Play(SoundFilename());
}

bool frmAbout::SoundPlaying() const
{
    return m_player->IsPlaying();
}

void frmAbout::cmdOK_Click()
{
    accept();
}

// accept() and reject() both end here, so the sound stops whether the box is closed by OK, Escape
// or its close button.
void frmAbout::done(int result)
{
    m_player->Stop();
    QDialog::done(result);
}

bool frmAbout::GetKeyValue(config::RegistryRoot KeyRoot, const QString &KeyName, const QString &SubKeyRef,
                           QString &KeyVal)
{
    // Cleared before the lookup, so a caller never sees an old text after a false result.
    KeyVal.clear();
    config::RegistryUtility registry;
    if (!registry.ValueExists(KeyRoot, KeyName, SubKeyRef))
        return false;
    KeyVal = registry.ReadString(KeyRoot, KeyName, SubKeyRef);
    // A string value may carry its terminating null as a character; one is removed, so that
    // comparisons and paths are not upset by it.
    if (KeyVal.endsWith(QChar(0)))
        KeyVal.chop(1);
    // True means the value exists, even if it is empty; callers that need content test for that
    // themselves.
    return true;
}

// Tries two registry values in turn: the first names the program itself, the second only the
// folder it lies in. Once the first holds a text, its start decides the result, and the second is
// not tried even if that start fails.
void frmAbout::StartSysInfo()
{
    const bool started = withBusyPointer([] {
        QString program;
        if (GetKeyValue(config::RegistryRoot::LocalMachine, QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools\\MSINFO"),
                        QStringLiteral("PATH"), program) &&
            !program.trimmed().isEmpty())
            return programStarter()(program.trimmed());
        QString folder;
        if (GetKeyValue(config::RegistryRoot::LocalMachine,
                        QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools Location"), QStringLiteral("MSINFO"),
                        folder) &&
            !folder.trimmed().isEmpty()) {
            const QString file = folder.trimmed() + QStringLiteral("/MSINFO32.EXE");
            // The path was put together here, so the file is checked before a start is attempted.
            if (QFileInfo(file).isFile())
                return programStarter()(file);
        }
        return false;
    });
    // The message comes after withBusyPointer has returned, so the box is shown with the normal
    // pointer.
    if (!started)
        services::msgBox(QStringLiteral("System Information Is Unavailable At This Time"), services::vbOKOnly);
}

} // namespace ql
