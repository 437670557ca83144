#include "frmSplash.h"

#include "SplashPictures.h"

#include "startup/NewsProgram.h"

#include "files/ShippedFiles.h"
#include "vb/Twips.h"
#include "widgets/windows/WindowPlacement.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QSysInfo>
#include <QTimer>

namespace desk {

namespace {
// Design sizes in twips.
constexpr int kWidth = 7200;
constexpr int kLogoTop = 720;
constexpr int kIconSize = 480;
const QColor kFadeTarget(43, 43, 43);

bool g_productNameFaded = false;
QPointer<frmSplash> g_splash;

void setColour(QLabel *label, const QColor &colour)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

QLabel *label(QWidget *parent, const char *name, qreal pointSize = 0, bool bold = false)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    QFont font = l->font();
    if (pointSize > 0)
        font.setPointSizeF(pointSize);
    font.setBold(bold);
    l->setFont(font);
    return l;
}
} // namespace

frmSplash::frmSplash(QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint), Form(static_cast<QWidget &>(*this))
{
    setObjectName(QStringLiteral("frmSplash"));
    setWindowTitle(QStringLiteral("Starting ") + QString::fromLatin1(kProductName));
    setAttribute(Qt::WA_ShowWithoutActivating, true);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::WindowText, QColor(0x33, 0x33, 0x33));
    setPalette(palette);
    LogoFilename = FirstExisting(LogoCandidates());
    m_pictures = SplashStepPictures();
    m_fade = new QTimer(this);
    m_fade->setInterval(10);
    connect(m_fade, &QTimer::timeout, this, [this] {
        if (!FadeStep())
            m_fade->stop();
    });
    Form_Load();
}

QStringList frmSplash::LogoCandidates()
{
    const QString shipped = ql::ShippedFilesFolder();
    const QString beside = QCoreApplication::applicationDirPath();
    const QString program = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    return {shipped + QLatin1Char('/') + program + QStringLiteral(".bmp"), shipped + QStringLiteral("/tools.bmp"),
            shipped + QStringLiteral("/logo.bmp"), beside + QStringLiteral("/tools.bmp"), beside + QStringLiteral("/logo.bmp")};
}

QString frmSplash::FirstExisting(const QStringList &paths)
{
    for (const QString &path : paths)
        if (QFileInfo(path).isFile())
            return path;
    return {};
}

void frmSplash::Form_Load()
{
    const int width = ql::twips(this, kWidth);
    imgLogo = label(this, "imgLogo");
    QPixmap logo = SplashLogo();
    if (!LogoFilename.isEmpty() && QFileInfo(LogoFilename).isFile()) {
        QPixmap file(LogoFilename);
        if (!file.isNull())
            logo = file; // a picture that does not load keeps the built-in one
    }
    imgLogo->setPixmap(logo);
    imgLogo->resize(logo.size());
    imgLogo->move((width - logo.width()) * 2 / 3, ql::twips(this, kLogoTop));

    lblProductName = label(this, "lblProductName", 26, true);
    lblProductName->setAlignment(Qt::AlignRight | Qt::AlignBottom);
    const int nameHeight = lblProductName->sizeHint().height();
    lblProductName->setGeometry(ql::twips(this, 120), imgLogo->y() + imgLogo->height() - nameHeight,
                                imgLogo->x() + imgLogo->width() - ql::twips(this, 1755) - ql::twips(this, 120),
                                nameHeight);
    if (!g_productNameFaded)
        setColour(lblProductName, Qt::white);
    else
        setColour(lblProductName, kFadeTarget);
    lblProductName->setText(QStringLiteral("News"));

    picCompany = new QWidget(this);
    picCompany->setObjectName(QStringLiteral("picCompany"));
    lblCompany = label(picCompany, "lblCompany", 0, true);
    lblCompany->setText(QString::fromLatin1(kCompanyName) + QLatin1Char(' '));
    lblCompany->adjustSize();
    lblCompany->move(ql::twips(this, 60), 0);
    picCompany->setGeometry(ql::twips(this, 120), ql::twips(this, 150),
                            lblCompany->x() + lblCompany->width() + ql::twips(this, 120), lblCompany->height());
    lblVersion = label(this, "lblVersion");
    lblVersion->setText(QStringLiteral("Version ") + ql::VersionText());
    lblVersion->adjustSize();
    lblVersion->move(picCompany->x() + picCompany->width(), picCompany->y());

    lblPlatform = label(this, "lblPlatform");
    lblPlatform->setText(QSysInfo::prettyProductName());
    lblPlatform->setAlignment(Qt::AlignRight | Qt::AlignTop);
    lblPlatform->setGeometry(width / 2, picCompany->y(), width / 2 - ql::twips(this, 120), lblCompany->height());
    lblPlatformSP = label(this, "lblPlatformSP", 7.5);
    lblPlatformSP->setText(QSysInfo::kernelType() + QLatin1Char(' ') + QSysInfo::kernelVersion());
    lblPlatformSP->setAlignment(Qt::AlignRight | Qt::AlignTop);
    lblPlatformSP->setGeometry(width / 2, lblPlatform->y() + lblPlatform->height(), width / 2 - ql::twips(this, 120),
                               lblPlatformSP->sizeHint().height());

    const int logoBottom = imgLogo->y() + imgLogo->height();
    lblStatus = label(this, "lblStatus", 0, true);
    lblStatus->setText(QStringLiteral("Loading"));
    lblStatus->setGeometry(ql::twips(this, 120), logoBottom + ql::twips(this, 180), width - ql::twips(this, 240),
                           lblStatus->sizeHint().height());
    lblLegalNotice = label(this, "lblLegalNotice", 7.5);
    lblLegalNotice->setText(QString::fromUtf8(kLegalNotice));
    setColour(lblLegalNotice, QColor(0x70, 0x70, 0x70));
    lblLegalNotice->setGeometry(ql::twips(this, 120), lblStatus->y() + lblStatus->height() + ql::twips(this, 60),
                                width - ql::twips(this, 240), lblLegalNotice->sizeHint().height());
    setFixedWidth(width);
    setNumberIcons(0);
    ql::centreWindow(this, false);
}

void frmSplash::layoutBottom(int bottomTwips)
{
    setFixedHeight(imgLogo->y() + imgLogo->height() + ql::twips(this, bottomTwips));
}

void frmSplash::setNumberIcons(int16_t n)
{
    if (n > 0) {
        layoutBottom(1720);
        const int inner = width();
        const int w = int(std::lround(double(inner - ql::twips(this, 120)) / n));
        const int iconSize = ql::twips(this, kIconSize);
        while (imgIcon.size() < n) {
            auto *icon = label(this, "imgIcon");
            icon->setAlignment(Qt::AlignCenter);
            icon->resize(iconSize, iconSize);
            auto *caption = label(this, "lblIconDescription", 7.5);
            caption->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
            imgIcon.append(icon);
            lblIconDescription.append(caption);
            m_iconKeys.append(QString());
        }
        for (int i = 0; i < n; ++i) {
            QLabel *icon = imgIcon[i];
            QLabel *caption = lblIconDescription[i];
            const int captionHeight = caption->fontMetrics().height();
            icon->move((w - icon->width()) / 2 + i * w + ql::twips(this, 60),
                       height() - ql::twips(this, 90) - iconSize - captionHeight);
            caption->resize(w - ql::twips(this, 60), captionHeight);
            caption->move(icon->x() + (icon->width() - caption->width()) / 2, height() - ql::twips(this, 90) - captionHeight);
            icon->show();
            caption->show();
        }
        for (int i = n; i < imgIcon.size(); ++i) {
            imgIcon[i]->clear();
            m_iconKeys[i].clear();
            imgIcon[i]->hide();
            lblIconDescription[i]->hide();
        }
    } else {
        for (int i = 0; i < imgIcon.size(); ++i) {
            imgIcon[i]->clear();
            m_iconKeys[i].clear();
            imgIcon[i]->hide();
            lblIconDescription[i]->clear();
        }
        layoutBottom(1000);
    }
    m_numberIcons = n < 0 ? 0 : n;
}

void frmSplash::SetIconInfo(int16_t IconIndex, const QString &IconReference, const QString &IconDescription)
{
    if (IconIndex < 1 || IconIndex > m_numberIcons || IconIndex > imgIcon.size())
        return;
    const int i = IconIndex - 1;
    // A key the pictures do not hold leaves the previous picture.
    if (const auto found = m_pictures.constFind(IconReference); found != m_pictures.constEnd()) {
        imgIcon[i]->setPixmap(found.value());
        m_iconKeys[i] = IconReference;
    }
    imgIcon[i]->repaint();
    lblIconDescription[i]->setText(IconDescription);
    m_lastIconChangedIndex = IconIndex;
}

QString frmSplash::IconKey(int index) const
{
    return index >= 1 && index <= m_iconKeys.size() ? m_iconKeys[index - 1] : QString();
}

void frmSplash::SetCurrentAction(const QString &action)
{
    lblStatus->setText(action);
    // Shown at once: the caller keeps the thread busy afterwards.
    lblStatus->repaint();
}

void frmSplash::setFloating(bool floating)
{
    m_floating = floating;
    const bool visible = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, floating);
    if (visible)
        show(); // changing the flag hides the window; shown again without activation
}

bool frmSplash::ProductNameFaded() { return g_productNameFaded; }

bool frmSplash::FadeStep()
{
    if (g_productNameFaded)
        return false;
    const QColor now = lblProductName->palette().color(QPalette::WindowText);
    const auto lower = [](int value, int target) { return value > target ? std::max(target, value - 5) : value; };
    const QColor next(lower(now.red(), kFadeTarget.red()), lower(now.green(), kFadeTarget.green()),
                      lower(now.blue(), kFadeTarget.blue()));
    if (next == now) {
        g_productNameFaded = true;
        return false;
    }
    setColour(lblProductName, next);
    return true;
}

void frmSplash::FadeProductName()
{
    if (!g_productNameFaded && !m_fade->isActive())
        m_fade->start();
}

void frmSplash::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    FadeProductName();
}

void frmSplash::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    // A frameless window needs an edge of its own against a light desktop.
    QPainter painter(this);
    painter.setPen(QColor(0x8a, 0x93, 0x9e));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void frmSplash::Form_Unload(bool &)
{
    m_fade->stop();
    setNumberIcons(0);
    m_lastIconChangedIndex = 0;
}

frmSplash &Splash()
{
    if (!g_splash || !g_splash->Loaded())
        g_splash = new frmSplash;
    return *g_splash;
}

bool SplashLoaded() { return g_splash && g_splash->Loaded(); }

void UnloadSplash()
{
    if (SplashLoaded())
        g_splash->Unload(vbFormCode);
}

} // namespace desk
