#include "frmBulletinSettings.h"

#include "dispatch/CartBrowsing.h"
#include "frmEditTasks.h"

#include "carts/AudioManipulation_FN.h"
#include "forms/ModalShow.h"
#include "interfaces/WindowKinds.h"
#include "run/ProgramObjects.h"

#include "audiostore/DuzoRazAudio.h"
#include "audiostore/DuzoRazGeneral.h"
#include "config/ProfileLocations.h"
#include "directory/Directory.h"
#include "newscore/database/DatabaseManager.h"
#include "newscore/database/DatabaseServer.h"
#include "newscore/items/cNewsBulletin.h"
#include "services/Interaction.h"
#include "trace/Trace.h"
#include "utility/DateUtility.h"
#include "utility/GlobalUtility.h"
#include "utility/TimeText.h"
#include "utility/UtilityObjects.h"
#include "widgets/ui/UserInterfaceUtility.h"
#include "widgets/windows/MainWindowServices.h"

#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace desk {

namespace {
constexpr int kUnsetBulletinTime = 9 * 60 * 60;   // 09:00:00
constexpr int kDefaultRecordingLength = 3 * 60;   // 00:03:00
constexpr int kSecondsPerDay = 24 * 60 * 60;

QString location(int32_t kind)
{
    const auto &general = programObjects().DuzoRazGeneral;
    return general ? general->GetLocation(kind) : QString();
}

QTime timeOfDay(int seconds) { return QTime(0, 0).addSecs(seconds); }

int secondsOf(const QTimeEdit *picker) { return picker->time().msecsSinceStartOfDay() / 1000; }

QLabel *explanation(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setWordWrap(true);
    return label;
}

// A label holding a chosen value: sunken, its background set by the rule of
// its check box.
QLabel *valueLabel(const char *name, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setFrameShape(QFrame::StyledPanel);
    label->setFrameShadow(QFrame::Sunken);
    label->setAutoFillBackground(true);
    label->setMinimumWidth(220);
    return label;
}

void setLabelBackground(QLabel *label, bool ticked)
{
    QPalette palette = label->palette();
    const QPalette system = label->style()->standardPalette();
    palette.setColor(QPalette::Window, ticked ? system.color(QPalette::Base) : system.color(QPalette::Button));
    label->setPalette(palette);
}
} // namespace

frmBulletinSettings::frmBulletinSettings(QWidget *owner)
    : QDialog(owner)
    , Form(static_cast<QWidget &>(*this))
{
    setObjectName(QString::fromLatin1(WindowKinds::frmBulletinSettings));
    setWindowTitle(QStringLiteral("Bulletin Settings"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    auto *fraType = new QGroupBox(QStringLiteral("Bulletin Type:"), this);
    optDynamic = new QRadioButton(QStringLiteral("Dynamic"), fraType);
    optDynamic->setObjectName(QStringLiteral("optDynamic"));
    optFixed = new QRadioButton(QStringLiteral("Fixed"), fraType);
    optFixed->setObjectName(QStringLiteral("optFixed"));
    auto *typeGrid = new QGridLayout(fraType);
    typeGrid->addWidget(optDynamic, 0, 0, Qt::AlignTop);
    typeGrid->addWidget(
        explanation(QStringLiteral("Easily add and remove fully prepared News Items to the Bulletin"), fraType), 0, 1);
    typeGrid->addWidget(optFixed, 1, 0, Qt::AlignTop);
    typeGrid->addWidget(explanation(QStringLiteral("Add 'Empty' News Items as placeholders that you later fill in "
                                                   "with prepared News Items."),
                                    fraType),
                        1, 1);
    typeGrid->setColumnStretch(1, 1);

    auto *fraGeneral = new QGroupBox(QStringLiteral("General Settings:"), this);
    chkTime = new QCheckBox(QStringLiteral("Bulletin is for a specific Time:"), fraGeneral);
    chkTime->setObjectName(QStringLiteral("chkTime"));
    dtTime = new QTimeEdit(fraGeneral);
    dtTime->setObjectName(QStringLiteral("dtTime"));
    dtTime->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    chkRecordHDReference = new QCheckBox(QStringLiteral("Record this Bulletin into Cart:"), fraGeneral);
    chkRecordHDReference->setObjectName(QStringLiteral("chkRecordHDReference"));
    txtRecordingHDReference = new QLineEdit(fraGeneral);
    txtRecordingHDReference->setObjectName(QStringLiteral("txtRecordingHDReference"));
    txtRecordingHDReference->installEventFilter(this);
    cmdBrowseCart = new QPushButton(QStringLiteral("Browse..."), fraGeneral);
    cmdBrowseCart->setObjectName(QStringLiteral("cmdBrowseCart"));
    cmdBrowseCart->setToolTip(QStringLiteral("Browse for a Cart"));
    cmdBrowseCart->setAutoDefault(false);
    cmdBrowseCart->installEventFilter(this);
    cmdPostRecording = new QPushButton(QStringLiteral("Post-Rec"), fraGeneral);
    cmdPostRecording->setObjectName(QStringLiteral("cmdPostRecording"));
    cmdPostRecording->setToolTip(QStringLiteral("Edit Post-Recording TaskList"));
    cmdPostRecording->setAutoDefault(false);
    chkMaxRecordingLength = new QCheckBox(QStringLiteral("Max Recording Length:"), fraGeneral);
    chkMaxRecordingLength->setObjectName(QStringLiteral("chkMaxRecordingLength"));
    dtMaxRecordingLength = new QTimeEdit(fraGeneral);
    dtMaxRecordingLength->setObjectName(QStringLiteral("dtMaxRecordingLength"));
    dtMaxRecordingLength->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    auto *generalGrid = new QGridLayout(fraGeneral);
    generalGrid->addWidget(chkTime, 0, 0);
    generalGrid->addWidget(dtTime, 0, 1);
    generalGrid->addWidget(chkRecordHDReference, 1, 0);
    generalGrid->addWidget(txtRecordingHDReference, 1, 1);
    generalGrid->addWidget(cmdBrowseCart, 1, 2);
    generalGrid->addWidget(cmdPostRecording, 1, 3);
    generalGrid->addWidget(chkMaxRecordingLength, 2, 0);
    generalGrid->addWidget(dtMaxRecordingLength, 2, 1);
    generalGrid->setColumnStretch(1, 1);

    // Each send target: its check box, then the frame it switches.
    chkStationDatabase = new QCheckBox(QStringLiteral("Allow 'Sending' to a Station Database:"), this);
    chkStationDatabase->setObjectName(QStringLiteral("chkStationDatabase"));
    fraStationDatabase = new QGroupBox(this);
    fraStationDatabase->setObjectName(QStringLiteral("fraStationDatabase"));
    lblStationDatabase = valueLabel("lblStationDatabase", fraStationDatabase);
    cmdSelectStationDB = new QPushButton(fraStationDatabase);
    cmdSelectStationDB->setObjectName(QStringLiteral("cmdSelectStationDB"));
    cmdSelectStationDB->setIcon(style()->standardIcon(QStyle::SP_DriveNetIcon));
    cmdSelectStationDB->setToolTip(QStringLiteral("Select Station Database"));
    cmdSelectStationDB->setAutoDefault(false);
    chkImportAdverts = new QCheckBox(QStringLiteral("Import Adverts from Advert Logs"), fraStationDatabase);
    chkImportAdverts->setObjectName(QStringLiteral("chkImportAdverts"));
    auto *stationGrid = new QGridLayout(fraStationDatabase);
    stationGrid->addWidget(lblStationDatabase, 0, 0);
    stationGrid->addWidget(cmdSelectStationDB, 0, 1);
    stationGrid->addWidget(chkImportAdverts, 1, 0, 1, 2);
    stationGrid->setColumnStretch(0, 1);

    chkPadList = new QCheckBox(QStringLiteral("Allow 'Sending' to a Pad List:"), this);
    chkPadList->setObjectName(QStringLiteral("chkPadList"));
    fraPadList = new QGroupBox(this);
    fraPadList->setObjectName(QStringLiteral("fraPadList"));
    lblPadList = valueLabel("lblPadList", fraPadList);
    cmdSelectPadList = new QPushButton(fraPadList);
    cmdSelectPadList->setObjectName(QStringLiteral("cmdSelectPadList"));
    cmdSelectPadList->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    cmdSelectPadList->setToolTip(QStringLiteral("Select Pad List File"));
    cmdSelectPadList->setAutoDefault(false);
    chkPadPauses = new QCheckBox(QStringLiteral("Insert Pauses between each item."), fraPadList);
    chkPadPauses->setObjectName(QStringLiteral("chkPadPauses"));
    auto *padGrid = new QGridLayout(fraPadList);
    padGrid->addWidget(lblPadList, 0, 0);
    padGrid->addWidget(cmdSelectPadList, 0, 1);
    padGrid->addWidget(chkPadPauses, 1, 0, 1, 2);
    padGrid->setColumnStretch(0, 1);

    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setAutoDefault(false);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setAutoDefault(false);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(fraType);
    layout->addWidget(fraGeneral);
    layout->addWidget(chkStationDatabase);
    layout->addWidget(fraStationDatabase);
    layout->addWidget(chkPadList);
    layout->addWidget(fraPadList);
    layout->addLayout(buttons);

    // The cart box takes no more characters than the store's highest cart.
    if (const auto &store = programObjects().DuzoRazAudio) {
        const int width = int(store->GetMaxCartNumber().size());
        if (width > 0)
            txtRecordingHDReference->setMaxLength(width);
    }

    connect(chkTime, &QCheckBox::clicked, this, [this] {
        applyTimeRule();
        controlChanged();
    });
    connect(chkRecordHDReference, &QCheckBox::clicked, this, [this] {
        applyRecordingRule();
        controlChanged();
    });
    connect(chkMaxRecordingLength, &QCheckBox::clicked, this, [this] {
        applyLengthRule();
        controlChanged();
    });
    connect(chkStationDatabase, &QCheckBox::clicked, this, [this] {
        applyStationDatabaseRule();
        controlChanged();
    });
    connect(chkPadList, &QCheckBox::clicked, this, [this] {
        applyPadListRule();
        controlChanged();
    });
    for (QAbstractButton *button : {static_cast<QAbstractButton *>(optDynamic), static_cast<QAbstractButton *>(optFixed),
                                    static_cast<QAbstractButton *>(chkImportAdverts),
                                    static_cast<QAbstractButton *>(chkPadPauses)})
        connect(button, &QAbstractButton::clicked, this, &frmBulletinSettings::controlChanged);
    connect(dtTime, &QTimeEdit::timeChanged, this, &frmBulletinSettings::controlChanged);
    connect(dtMaxRecordingLength, &QTimeEdit::timeChanged, this, &frmBulletinSettings::controlChanged);
    connect(txtRecordingHDReference, &QLineEdit::textChanged, this, &frmBulletinSettings::controlChanged);
    connect(cmdBrowseCart, &QPushButton::clicked, this, &frmBulletinSettings::cmdBrowseCart_Click);
    connect(cmdPostRecording, &QPushButton::clicked, this, &frmBulletinSettings::cmdPostRecording_Click);
    connect(cmdSelectStationDB, &QPushButton::clicked, this, &frmBulletinSettings::cmdSelectStationDB_Click);
    connect(cmdSelectPadList, &QPushButton::clicked, this, &frmBulletinSettings::cmdSelectPadList_Click);
    connect(cmdOK, &QPushButton::clicked, this, &frmBulletinSettings::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmBulletinSettings::cmdCancel_Click);
    cmdOK->setEnabled(false);
}

frmBulletinSettings::~frmBulletinSettings() = default;

QStringList frmBulletinSettings::TaskTemplates()
{
    return {QStringLiteral("ProcessAudio AutoTopLevel=<LevelTrigger> NormaliseLevel=<Percentage> "
                           "NormaliseMode=<Peak|RMS> AutoExtroLevel=<ExtroLevel>"),
            QStringLiteral("SendTo Description=<Send-To Location Description>")};
}

bool frmBulletinSettings::DisplayBulletinSettings(const std::shared_ptr<newscore::cNewsBulletin> &bulletin)
{
    if (!bulletin) {
        Unload(vbFormCode);
        return false;
    }
    qlGeneral::TraceScope trace("frmBulletinSettings", "DisplayBulletinSettings");
    LoadSettings(*bulletin);
    ShowModal(*this);
    const bool confirmed = !m_cancelled;
    if (confirmed)
        SaveSettings(*bulletin);
    Unload(vbFormCode);
    return confirmed;
}

void frmBulletinSettings::LoadSettings(const newscore::cNewsBulletin &bulletin)
{
    m_loading = true;
    // Only OK confirms: a show that returns without an answer is a cancel.
    m_cancelled = true;

    const double time = bulletin.BulletinTime();
    chkTime->setChecked(time >= 0);
    dtTime->setTime(timeOfDay(time >= 0 ? int(time) % kSecondsPerDay : kUnsetBulletinTime));
    applyTimeRule();

    const QString cart = bulletin.RecordHDReference();
    chkRecordHDReference->setChecked(!cart.isEmpty());
    txtRecordingHDReference->setText(cart);
    const double length = cart.isEmpty() ? 0 : bulletin.MaxRecordingLength();
    chkMaxRecordingLength->setChecked(length > 0);
    // The length is shown as the time of day its "hh:mm:ss" text reads as.
    QTime shownLength = timeOfDay(kDefaultRecordingLength);
    if (length > 0) {
        const QTime read = QTime::fromString(ql::formatSeconds(length, ql::tsHMS), QStringLiteral("hh:mm:ss"));
        if (read.isValid())
            shownLength = read;
    }
    dtMaxRecordingLength->setTime(shownLength);
    applyRecordingRule();

    m_taskList = bulletin.PostRecordingTasks();

    (bulletin.BulletinType() != newscore::btDynamic ? optFixed : optDynamic)->setChecked(true);

    chkStationDatabase->setChecked(!bulletin.StationDatabase().isEmpty());
    ShowStationDatabase(bulletin.StationDatabase());
    chkImportAdverts->setChecked(bulletin.ImportAdverts());
    applyStationDatabaseRule();

    chkPadList->setChecked(!bulletin.PadList().isEmpty());
    ShowPadList(bulletin.PadList());
    chkPadPauses->setChecked(bulletin.PadPauses() != 0);
    applyPadListRule();

    cmdOK->setEnabled(false);
    m_loading = false;
}

void frmBulletinSettings::SaveSettings(newscore::cNewsBulletin &bulletin) const
{
    bulletin.setBulletinTime(chkTime->isChecked() ? float(secondsOf(dtTime)) : -1.0f);
    const bool recording = chkRecordHDReference->isChecked();
    bulletin.setRecordHDReference(recording ? txtRecordingHDReference->text() : QString());
    bulletin.setMaxRecordingLength(recording && chkMaxRecordingLength->isChecked() ? float(secondsOf(dtMaxRecordingLength))
                                                                                    : 0.0f);
    bulletin.setPostRecordingTasks(m_taskList);
    bulletin.setBulletinType(optDynamic->isChecked() ? newscore::btDynamic : newscore::btTemplate);
    bulletin.setStationDatabase(chkStationDatabase->isChecked() ? m_stationDatabase : QString());
    bulletin.setImportAdverts(chkImportAdverts->isChecked());
    bulletin.setPadPauses(chkPadPauses->isChecked() ? 1 : 0);
    bulletin.setPadList(chkPadList->isChecked() ? m_padList : QString());
}

void frmBulletinSettings::controlChanged()
{
    if (!m_loading)
        cmdOK->setEnabled(true);
}

void frmBulletinSettings::applyTimeRule() { dtTime->setEnabled(chkTime->isChecked()); }

void frmBulletinSettings::applyRecordingRule()
{
    const bool on = chkRecordHDReference->isChecked();
    txtRecordingHDReference->setEnabled(on);
    cmdBrowseCart->setEnabled(on);
    cmdPostRecording->setEnabled(on);
    chkMaxRecordingLength->setEnabled(on);
    applyLengthRule();
}

void frmBulletinSettings::applyLengthRule()
{
    dtMaxRecordingLength->setEnabled(chkMaxRecordingLength->isChecked() && chkRecordHDReference->isChecked());
}

void frmBulletinSettings::applyStationDatabaseRule()
{
    const bool on = chkStationDatabase->isChecked();
    fraStationDatabase->setEnabled(on);
    lblStationDatabase->setEnabled(on);
    cmdSelectStationDB->setEnabled(on);
    chkImportAdverts->setEnabled(on);
    setLabelBackground(lblStationDatabase, on);
}

void frmBulletinSettings::applyPadListRule()
{
    const bool on = chkPadList->isChecked();
    fraPadList->setEnabled(on);
    lblPadList->setEnabled(on);
    cmdSelectPadList->setEnabled(on);
    chkPadPauses->setEnabled(on);
    setLabelBackground(lblPadList, on);
}

void frmBulletinSettings::ShowStationDatabase(const QString &name)
{
    if (name.isEmpty()) {
        m_stationDatabase.clear();
        lblStationDatabase->clear();
        return;
    }
    const newscore::DatabaseManager manager;
    const auto info = manager.DatabaseList(location(config::plStationDatabaseFolder),
                                           location(config::plNewsDatabaseConnection))
                          .DatabaseInfo(name);
    // A database no longer found leaves the label as it was: empty on opening.
    if (!info)
        return;
    m_stationDatabase = info->databaseName;
    lblStationDatabase->setText(info->stationName + QLatin1Char(' '));
}

void frmBulletinSettings::ShowPadList(const QString &path)
{
    m_padList = path;
    lblPadList->setText(path.isEmpty() ? QString() : QFileInfo(path).fileName() + QLatin1Char(' '));
}

void frmBulletinSettings::cmdBrowseCart_Click()
{
    QString start = txtRecordingHDReference->text();
    // The window may be closed while the person chooses.
    const QPointer<frmBulletinSettings> alive(this);
    const QString cart = AudioManipulation_FN::BrowseForCart(start, 0);
    if (alive && !cart.isEmpty())
        txtRecordingHDReference->setText(cart);
}

void frmBulletinSettings::cmdBrowseCart_RightClick()
{
    const QString cart = AudioManipulation_FN::GetNextFreePersonalCart();
    if (!cart.isEmpty())
        txtRecordingHDReference->setText(cart);
}

void frmBulletinSettings::cmdPostRecording_Click()
{
    const QString question =
        QStringLiteral("Editing the Post Recording Tasks list is only recommended if you are fully aware of the "
                       "scripting capabilities available in Orvella News.\n\nFor more advice on the options "
                       "available please contact Quenlow Technical Support.\n\nAre you sure you want to continue?");
    if (services::msgBox(question, services::vbYesNo | services::vbQuestion | services::vbDefaultButton2) !=
        services::vbYes)
        return;
    QString tasks = m_taskList;
    if (!frmEditTasks::DisplayTasks(QStringLiteral("Post Recording Tasks"), tasks, TaskTemplates(), this))
        return;
    m_taskList = tasks;
    cmdOK->setEnabled(true);
}

void frmBulletinSettings::cmdSelectStationDB_Click()
{
    const newscore::DatabaseManager manager;
    const QString chosen =
        manager.ChooseDatabase(newscore::kStationDatabaseKind, location(config::plStationDatabaseFolder),
                               location(config::plNewsDatabaseConnection), true, m_stationDatabase);
    ShowStationDatabase(chosen);
    cmdOK->setEnabled(true);
}

void frmBulletinSettings::cmdSelectPadList_Click()
{
    // A save chooser, so a new list can be named; it asks before taking an
    // existing file, which is then used as it is.
    QString chosen = services::interaction().chooseSaveFile(QStringLiteral("Select Pad List File"), m_padList,
                                                            QStringLiteral("Pad Lists (*.cls)"));
    if (chosen.isEmpty())
        return;
    if (QFileInfo(chosen).suffix().isEmpty())
        chosen += QStringLiteral(".cls");
    if (!QFileInfo::exists(chosen)) {
        QFile file(chosen);
        if (!file.open(QIODevice::WriteOnly)) {
            services::msgBox(QStringLiteral("The Pad List '") + chosen + QStringLiteral("' could not be created"),
                             services::vbExclamation);
            return;
        }
    }
    ShowPadList(chosen);
    cmdOK->setEnabled(true);
}

void frmBulletinSettings::cmdOK_Click()
{
    if (chkStationDatabase->isChecked() && m_stationDatabase.isEmpty()) {
        services::msgBox(QStringLiteral("You must select the Station Database to send to"), services::vbExclamation);
        return;
    }
    if (chkPadList->isChecked() && m_padList.isEmpty()) {
        services::msgBox(QStringLiteral("You must select the Pad List to send to"), services::vbExclamation);
        return;
    }
    m_cancelled = false;
    accept();
}

void frmBulletinSettings::cmdCancel_Click() { reject(); }

void frmBulletinSettings::reject()
{
    m_cancelled = true;
    QDialog::reject();
}

void frmBulletinSettings::Form_QueryUnload(bool &Cancel, int UnloadMode)
{
    // The close box is Cancel: the window stays for DisplayBulletinSettings
    // to unload.
    if (UnloadMode == vbFormControlMenu) {
        Cancel = true;
        cmdCancel_Click();
    }
}

bool frmBulletinSettings::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == txtRecordingHDReference) {
        if (event->type() == QEvent::FocusIn) {
            ql::userInterfaceUtility().SelectAllText(txtRecordingHDReference);
        } else if (event->type() == QEvent::KeyPress) {
            const QString text = static_cast<QKeyEvent *>(event)->text();
            if (text.size() == 1 && text.at(0).unicode() >= 32 &&
                ql::globalUtility().FilterKeyAscii(text.at(0).unicode(), ql::ccDigit) == 0)
                return true;
        }
    } else if (watched == cmdBrowseCart && event->type() == QEvent::MouseButtonPress &&
               static_cast<QMouseEvent *>(event)->button() == Qt::RightButton) {
        if (cmdBrowseCart->isEnabled())
            cmdBrowseCart_RightClick();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace desk
