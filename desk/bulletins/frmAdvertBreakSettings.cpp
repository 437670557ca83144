#include "frmAdvertBreakSettings.h"

#include "forms/ModalShow.h"

#include "newscore/items/cNewsAdvert.h"
#include "trace/Trace.h"
#include "utility/UtilityObjects.h"
#include "widgets/ui/UserInterfaceUtility.h"
#include "utility/GlobalUtility.h"
#include "vb/VbMath.h"
#include "widgets/windows/MainWindowServices.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace desk {

namespace {
constexpr double kDefaultBreakSeconds = 30.0;
constexpr int kSecondsPerDay = 24 * 60 * 60;
constexpr int kUnsetReferenceTime = 9 * 60 * 60; // 09:00:00
} // namespace

frmAdvertBreakSettings::frmAdvertBreakSettings(QWidget *owner)
    : QDialog(owner)
    , Form(static_cast<QWidget &>(*this))
{
    setObjectName(QStringLiteral("frmAdvertBreakSettings"));
    setWindowTitle(QStringLiteral("Advert Break Settings"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    fraGeneral = new QGroupBox(QStringLiteral("General Settings:"), this);
    lblReferenceTime = new QLabel(QStringLiteral("Scheduler Reference Time:"), fraGeneral);
    dtTime = new QTimeEdit(fraGeneral);
    dtTime->setObjectName(QStringLiteral("dtTime"));
    dtTime->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    lblDuration = new QLabel(QStringLiteral("Estimated Break Duration:"), fraGeneral);
    txtDuration = new QLineEdit(fraGeneral);
    txtDuration->setObjectName(QStringLiteral("txtDuration"));
    txtDuration->installEventFilter(this);
    lblSeconds = new QLabel(QStringLiteral("seconds"), fraGeneral);

    auto *grid = new QGridLayout(fraGeneral);
    grid->addWidget(lblReferenceTime, 0, 0);
    grid->addWidget(dtTime, 0, 1, 1, 2);
    grid->addWidget(lblDuration, 1, 0);
    grid->addWidget(txtDuration, 1, 1);
    grid->addWidget(lblSeconds, 1, 2);

    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setAutoDefault(false);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setAutoDefault(false);
    connect(cmdOK, &QPushButton::clicked, this, &frmAdvertBreakSettings::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmAdvertBreakSettings::cmdCancel_Click);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(fraGeneral);
    layout->addLayout(buttons);

    connect(dtTime, &QTimeEdit::timeChanged, this, &frmAdvertBreakSettings::controlChanged);
    connect(txtDuration, &QLineEdit::textChanged, this, &frmAdvertBreakSettings::controlChanged);
    cmdOK->setEnabled(false);
}

frmAdvertBreakSettings::~frmAdvertBreakSettings() = default;

QString frmAdvertBreakSettings::DurationText(double seconds)
{
    // The length is a single-precision value: seven significant digits are
    // all it holds, and 'g' drops the trailing zeros.
    return QString::number(static_cast<double>(static_cast<float>(seconds)), 'g', 7);
}

double frmAdvertBreakSettings::DurationValue(const QString &text)
{
    return ql::vbVal(text);
}

void frmAdvertBreakSettings::LoadSettings(const newscore::cNewsAdvert &advert)
{
    m_loading = true;
    // Only OK confirms: a show that returns without an answer is a cancel.
    m_cancelled = true;
    const double reference = advert.ReferenceTime();
    const int seconds = reference >= 0 ? static_cast<int>(reference) % kSecondsPerDay : kUnsetReferenceTime;
    dtTime->setTime(QTime(0, 0).addSecs(seconds));
    txtDuration->setText(DurationText(advert.AudioDuration()));
    cmdOK->setEnabled(false);
    m_loading = false;
}

void frmAdvertBreakSettings::SaveSettings(newscore::cNewsAdvert &advert) const
{
    advert.setReferenceTime(static_cast<float>(dtTime->time().msecsSinceStartOfDay() / 1000));
    advert.setAudioDuration(static_cast<float>(DurationValue(txtDuration->text())));
}

bool frmAdvertBreakSettings::DisplayBreakSettings(std::shared_ptr<newscore::cNewsAdvert> &advert)
{
    if (!advert)
        return false;
    qlGeneral::TraceScope trace("frmAdvertBreakSettings", "DisplayBreakSettings");
    frmAdvertBreakSettings dialog(ql::mainForm());
    dialog.LoadSettings(*advert);
    ShowModal(dialog);
    const bool confirmed = !dialog.m_cancelled;
    if (confirmed)
        dialog.SaveSettings(*advert);
    dialog.Unload(vbFormCode);
    return confirmed;
}

void frmAdvertBreakSettings::controlChanged()
{
    if (!m_loading)
        cmdOK->setEnabled(true);
}

void frmAdvertBreakSettings::txtDuration_LostFocus()
{
    QString text = txtDuration->text();
    if (text.trimmed().isEmpty())
        text = DurationText(kDefaultBreakSeconds);
    const QString shown = DurationText(DurationValue(text));
    if (shown != txtDuration->text())
        txtDuration->setText(shown);
}

bool frmAdvertBreakSettings::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == txtDuration) {
        switch (event->type()) {
        case QEvent::FocusIn:
            ql::userInterfaceUtility().SelectAllText(txtDuration);
            break;
        case QEvent::FocusOut:
            txtDuration_LostFocus();
            break;
        case QEvent::KeyPress: {
            const auto *key = static_cast<QKeyEvent *>(event);
            const QString text = key->text();
            if (text.size() == 1 && text.at(0).unicode() >= 32 &&
                ql::globalUtility().FilterKeyAscii(text.at(0).unicode(), ql::ccDigit) == 0)
                return true;
            break;
        }
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmAdvertBreakSettings::cmdOK_Click()
{
    m_cancelled = false;
    accept();
}

void frmAdvertBreakSettings::cmdCancel_Click()
{
    reject();
}

void frmAdvertBreakSettings::reject()
{
    m_cancelled = true;
    QDialog::reject();
}

void frmAdvertBreakSettings::Form_QueryUnload(bool &Cancel, int UnloadMode)
{
    if (UnloadMode == vbFormControlMenu) {
        Cancel = true;
        cmdCancel_Click();
    }
}

} // namespace desk
