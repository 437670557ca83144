/*
 * Edits the program's settings in a dialog. The constructor builds the widgets, wires their
 * signals and has Form_Load copy the settings object into them; after that an edit only enables
 * OK. Nothing is written back until cmdOK_Click has accepted the two clock times, so Cancel,
 * Escape and the close box leave the object as it was. The minute boxes pass through an event
 * filter that limits typing and corrects the value on leaving. The dialog ends by hiding itself,
 * with the outcome in Cancelled.
 */
#include "frmSettings.h"

#include "cSettings.h"

#include "listsettings/uListSettings.h"
#include "services/Interaction.h"
#include "utility/GlobalUtility.h"
#include "utility/UtilityObjects.h"
#include "vb/VbMath.h"
#include "widgets/ui/UserInterfaceUtility.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

namespace setup {

namespace {

// One row of the option list. The member pointer lets Form_Load read a setting without naming it;
// cmdOK_Click names key and field itself, so a new row also needs a line there to be stored.
struct Option {
    const char *group;
    const char *groupCaption;
    const char *key;
    const char *caption;
    bool cSettings::*field;
};

// Order matters: a row with a null group joins the group opened by the nearest row above that has
// one, so the first row must open a group.
const Option kOptions[] = {
    {"STARTUP", "News startup options:", "Startup.AttemptAutoLogin",
     "Attempt to Login to the 'Directory' with the computer's login name", &cSettings::StartupAttemptAutoLogin},
    {nullptr, nullptr, "Startup.OpenPreviousNewsDatabase", "Open the last News database that was used",
     &cSettings::StartupOpenPreviousDB},
    {nullptr, nullptr, "Startup.OpenLatestBulletin", "Open the latest Bulletin", &cSettings::StartupOpenLatestBulletin},
    {"AUDIO", "Audio Options:", "Audio.DisableUpdateStoryListDuringRecord",
     "Don't check for new Stories while recording audio.", &cSettings::StoryListDisableUpdateDuringRecord},
    {"BULLETINS", "Bulletin Options:", "Bulletins.HideInfoTabs",
     "When displaying a bulletin, optimise Orvella News for Studio Playout.", &cSettings::BulletinsHideInfoTabs},
    {nullptr, nullptr, "Bulletins.HidePlayers", "When displaying a bulletin, hide the Cart Players.",
     &cSettings::BulletinsHidePlayers},
    {"EXPBULLETINS", "Experimental Bulletin Options:", "BulletinsSpeakToFile", "Enable Text To Speech for Bulletins.",
     &cSettings::BulletinsSpeakToFile},
    {"SHUTDOWN", "News Shutdown options:", "Shutdown.DisableCloseButton",
     "Only allow Orvella News to be closed by using the File>Exit menu option.",
     &cSettings::ShutdownDisableCloseButton},
    {"DEVICES", "Devices and hardware:", "Devices.DetectInsertion",
     "Prompt to import audio when a new storage device is plugged in.", &cSettings::DetectDeviceInsertion},
};

// Blank text counts as 0 and is not handed to ql::vbVal.
double leadingValue(const QString &text)
{
    return text.trimmed().isEmpty() ? 0.0 : ql::vbVal(text);
}

} // namespace

int frmSettings::CorrectedMinutes(const QString &text)
{
    const double rounded = std::nearbyint(leadingValue(text)); // halves to even
    // Clamped while still a double, so a huge number is cut to 59 before the conversion to int
    // could overflow. "50.5" gives 50, "51.5" gives 52, "75" gives 59 and an empty box 0.
    return int(std::clamp(rounded, 0.0, 59.0));
}

// Keeps a reference to the settings, which must outlive the dialog. Form_Load comes last because
// it fills the widgets, and the text it sets already reaches changed(), which needs cmdOK.
frmSettings::frmSettings(cSettings &settings, QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), m_settings(settings)
{
    setObjectName(QStringLiteral("frmSettings"));
    setWindowTitle(tr("Orvella News Program Settings"));

    auto *options = new QGroupBox(tr("Options:"));
    options->setObjectName(QStringLiteral("fraOptions"));
    ctlSettings = new controls::uListSettings(options);
    ctlSettings->setObjectName(QStringLiteral("ctlSettings"));
    (new QVBoxLayout(options))->addWidget(ctlSettings);

    auto *display = new QGroupBox(tr("&Bulletin Display Options:"));
    display->setObjectName(QStringLiteral("fraBulletinDisplayOptions"));
    comboBulletinZoom = new QComboBox;
    comboBulletinZoom->setObjectName(QStringLiteral("comboBulletinZoom"));
    (new QFormLayout(display))->addRow(tr("Bulletin Display Zoom Factor:"), comboBulletinZoom);

    auto *manager = new QGroupBox(tr("Bulletin Manager Options:"));
    manager->setObjectName(QStringLiteral("fraBulletinManagerOptions"));
    comboBulletinManagerNumberBulletins = new QComboBox;
    comboBulletinManagerNumberBulletins->setObjectName(QStringLiteral("comboBulletinManagerNumberBulletins"));
    (new QFormLayout(manager))->addRow(tr("Number of Bulletins to display:"), comboBulletinManagerNumberBulletins);

    chkDisplayClock = new QCheckBox(tr("Display a Clock at the bottom of the Story List:"));
    chkDisplayClock->setObjectName(QStringLiteral("chkDisplayClock"));
    fraClockWarning = new QGroupBox(QStringLiteral(" "));
    fraClockWarning->setObjectName(QStringLiteral("fraClockWarning"));
    txtClockWarning = new QLineEdit(QStringLiteral("50"));
    txtClockWarning->setObjectName(QStringLiteral("txtClockWarning"));
    txtClockUrgent = new QLineEdit(QStringLiteral("55"));
    txtClockUrgent->setObjectName(QStringLiteral("txtClockUrgent"));
    auto *clock = new QHBoxLayout(fraClockWarning);
    m_clockLabels = {new QLabel(tr("Warn from:")), new QLabel(tr("mins past, and urgent from:")),
                     new QLabel(tr("mins past."))};
    clock->addWidget(m_clockLabels[0]);
    clock->addWidget(txtClockWarning);
    clock->addWidget(m_clockLabels[1]);
    clock->addWidget(txtClockUrgent);
    clock->addWidget(m_clockLabels[2]);
    clock->addStretch();
    for (QLineEdit *box : {txtClockWarning, txtClockUrgent}) {
        // Two characters is wide enough for "50.5" only once corrected.
        box->setMaxLength(4);
        box->setFixedWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("00.00")) + 12);
        box->installEventFilter(this);
    }

    cmdOK = new QPushButton(tr("OK"));
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(tr("Cancel"));
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(options, 1);
    layout->addWidget(display);
    layout->addWidget(manager);
    layout->addWidget(chkDisplayClock);
    layout->addWidget(fraClockWarning);
    layout->addLayout(buttons);
    resize(500, 660);

    connect(cmdOK, &QPushButton::clicked, this, &frmSettings::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmSettings::cmdCancel_Click);
    // clicked comes only from the person, not from setChecked, so Form_Load calls the slot itself.
    connect(chkDisplayClock, &QCheckBox::clicked, this, &frmSettings::chkDisplayClock_Click);
    connect(ctlSettings, &controls::uListSettings::ItemChanged, this, &frmSettings::changed);
    connect(comboBulletinZoom, &QComboBox::activated, this, &frmSettings::changed);
    connect(comboBulletinManagerNumberBulletins, &QComboBox::activated, this, &frmSettings::changed);
    // textChanged also fires for setText, so a correction on leaving a box enables OK too, unless
    // it leaves the text the same.
    connect(txtClockWarning, &QLineEdit::textChanged, this, &frmSettings::changed);
    connect(txtClockUrgent, &QLineEdit::textChanged, this, &frmSettings::changed);
    Form_Load();
}

// Runs once, from the constructor: the check list is cleared first but the combo boxes are only
// added to, so a second run would double their entries.
void frmSettings::Form_Load()
{
    ctlSettings->Clear();
    QTreeWidgetItem *group = nullptr;
    for (const Option &option : kOptions) {
        if (option.group)
            group = ctlSettings->AddGroup(QLatin1String(option.group), QString::fromUtf8(option.groupCaption));
        ctlSettings->AddItem(group, QLatin1String(option.key), QString::fromUtf8(option.caption),
                             m_settings.*option.field ? 1 : 0);
    }
    for (int zoom : {75, 100, 125, 150, 200})
        comboBulletinZoom->addItem(QString::number(zoom) + QLatin1Char('%'), zoom);
    // A stored zoom that is not on offer falls back to entry 2, which is 100%. With 110 stored the
    // box shows 100%, and OK then stores 100.
    const int zoomAt = ql::userInterfaceUtility().FindItemData(comboBulletinZoom, int(m_settings.BulletinReaderZoom));
    comboBulletinZoom->setCurrentIndex(zoomAt >= 0 ? zoomAt : 2);
    for (int count = 2; count <= 9; ++count)
        comboBulletinManagerNumberBulletins->addItem(QString::number(count), count);
    comboBulletinManagerNumberBulletins->setCurrentIndex(ql::userInterfaceUtility().FindItemData(
        comboBulletinManagerNumberBulletins, int(m_settings.BulletinManagerNumberBulletins)));
    chkDisplayClock->setChecked(m_settings.ShowStoryListClock);
    // Stored in seconds, shown in minutes and cut to the box's four characters: 3000 shows 50,
    // while 3050 shows 50.8 and becomes 51 once corrected.
    txtClockWarning->setText(QString::number(m_settings.ClockWarningSeconds / 60.0));
    txtClockUrgent->setText(QString::number(m_settings.ClockUrgentWarningSeconds / 60.0));
    chkDisplayClock_Click();
    // Filling raised the change rules: the dialog opens with nothing to save.
    cmdOK->setEnabled(false);
}

// One way only: putting a value back does not disable OK again.
void frmSettings::changed()
{
    cmdOK->setEnabled(true);
}

// Greys the clock's labels and boxes along with the check box. Their text stays, and cmdOK_Click
// checks and stores it even with the clock off.
void frmSettings::chkDisplayClock_Click()
{
    const bool on = chkDisplayClock->isChecked();
    fraClockWarning->setEnabled(on);
    for (QLabel *label : m_clockLabels)
        label->setEnabled(on);
    txtClockWarning->setEnabled(on);
    txtClockUrgent->setEnabled(on);
    changed();
}

bool frmSettings::eventFilter(QObject *watched, QEvent *event)
{
    auto *box = qobject_cast<QLineEdit *>(watched);
    if (box && (box == txtClockWarning || box == txtClockUrgent)) {
        switch (event->type()) {
        // Queued, so the selection is made after the box has handled the focus event and the mouse
        // press that may have caused it, which could otherwise drop it.
        case QEvent::FocusIn:
            QMetaObject::invokeMethod(
                box, [box] { ql::userInterfaceUtility().SelectAllText(box); }, Qt::QueuedConnection);
            break;
        case QEvent::FocusOut:
            box->setText(QString::number(CorrectedMinutes(box->text())));
            break;
        case QEvent::KeyPress: {
            const QString text = static_cast<QKeyEvent *>(event)->text();
            // Only printable characters are checked. Backspace and Enter give codes below 32 and
            // arrow keys give no text, so they pass on to the box.
            if (text.size() == 1 && text.at(0).unicode() >= 32) {
                // A result of 0 refuses the key, and returning true keeps it from the box. The
                // length test that follows discounts the selection: with 50 fully selected, 2 - 2
                // = 0 and a digit replaces it; with nothing selected a third digit is stopped.
                if (ql::globalUtility().FilterKeyAscii(text.at(0).unicode(), ql::ccDigit) == 0)
                    return true;
                // Two digits: minutes past the hour.
                if (box->text().size() - box->selectedText().size() >= 2)
                    return true;
            }
            break;
        }
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// The check comes before the first write, so a refused OK leaves the settings untouched and the
// dialog open.
void frmSettings::cmdOK_Click()
{
    // The same correction as leaving a box, so Enter typed in a box cannot
    // store minutes the clock never reaches.
    const int warning = CorrectedMinutes(txtClockWarning->text());
    const int urgent = CorrectedMinutes(txtClockUrgent->text());
    // Compared after correction, and equal times are refused too: 54.6 and 55 both become 55.
    if (warning >= urgent) {
        services::msgBox(tr("The 'Clock warning time' must be before the 'Urgent' time"), services::vbExclamation,
                         ql::globalUtility().ApplicationTitle());
        return;
    }
    // The keys must match those in kOptions letter for letter, since a state is looked up by key
    // alone.
    const auto ticked = [this](const char *key) { return ctlSettings->ItemState(QLatin1String(key)) > 0; };
    m_settings.StartupOpenPreviousDB = ticked("Startup.OpenPreviousNewsDatabase");
    m_settings.StartupAttemptAutoLogin = ticked("Startup.AttemptAutoLogin");
    m_settings.StartupOpenLatestBulletin = ticked("Startup.OpenLatestBulletin");
    m_settings.BulletinsHideInfoTabs = ticked("Bulletins.HideInfoTabs");
    m_settings.BulletinsHidePlayers = ticked("Bulletins.HidePlayers");
    m_settings.BulletinsSpeakToFile = ticked("BulletinsSpeakToFile");
    m_settings.BulletinReaderZoom =
        int16_t(comboBulletinZoom->currentIndex() >= 0 ? comboBulletinZoom->currentData().toInt() : 100);
    m_settings.StoryListDisableUpdateDuringRecord = ticked("Audio.DisableUpdateStoryListDuringRecord");
    m_settings.ShutdownDisableCloseButton = ticked("Shutdown.DisableCloseButton");
    m_settings.DetectDeviceInsertion = ticked("Devices.DetectInsertion");
    m_settings.ShowStoryListClock = chkDisplayClock->isChecked();
    // Back to seconds, from whole minutes: 50 is stored as 3000.
    m_settings.ClockWarningSeconds = warning * 60;
    m_settings.ClockUrgentWarningSeconds = urgent * 60;
    // With no entry chosen the stored number stays as it was.
    if (comboBulletinManagerNumberBulletins->currentIndex() >= 0)
        m_settings.BulletinManagerNumberBulletins = int16_t(comboBulletinManagerNumberBulletins->currentData().toInt());
    // Set before hide(), which ends an exec() of the dialog.
    Cancelled = false;
    hide();
}

void frmSettings::cmdCancel_Click()
{
    Cancelled = true;
    hide();
}

void frmSettings::closeEvent(QCloseEvent *event)
{
    // Ignoring the event stops Qt's own closing; the Cancel path hides the dialog instead and sets
    // Cancelled.
    event->ignore();
    cmdCancel_Click();
}

// QDialog calls this for Escape. The base version is not called, so rejected() is not emitted and
// Cancelled alone carries the outcome.
void frmSettings::reject()
{
    cmdCancel_Click();
}

} // namespace setup
