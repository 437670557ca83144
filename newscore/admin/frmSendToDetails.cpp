/*
 * Copies one location into input widgets, runs modally, and copies the widgets back only when OK
 * was pressed. DisplaySendTo drives this: it fills the boxes, waits in exec() and then reads
 * m_cancelled, which cmdOK_Click and cmdCancel_Click set just before hiding the dialog. Changes
 * run downwards: the item type rebuilds the file type list, the file type enables the audio
 * format, and either one refreshes the sample file name. cmdOK_Click validates while the dialog is
 * still open, so a failed check loses nothing the user typed.
 */
#include "frmSendToDetails.h"

#include "AudioFormatChoosing.h"

#include "audio/MultimediaAPI.h"
#include "audiofile/AudioFileType.h"
#include "files/FolderBrowser.h"
#include "widgets/lists/ListControls.h"
#include "services/Interaction.h"
#include "widgets/ui/UserInterfaceUtility.h"
#include "utility/GlobalUtility.h"
#include "utility/UtilityObjects.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace newscore::admin {

namespace {

void warn(const QString &text)
{
    services::msgBox(text, services::vbExclamation, ql::globalUtility().ApplicationTitle());
}

} // namespace

frmSendToDetails::frmSendToDetails(QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmSendToDetails"));
    setWindowTitle(tr("Send To Location Details:"));
    // Returns the widget with its own type, so creation and naming fit in one assignment. The
    // widgets have no parent yet; the layouts below give them one.
    const auto named = [](auto *widget, const char *name) {
        widget->setObjectName(QLatin1String(name));
        return widget;
    };
    txtDescription = named(new QLineEdit, "txtDescription");
    comboItemType = named(new QComboBox, "comboItemType");
    comboFileType = named(new QComboBox, "comboFileType");
    lblAudioFormat = named(new QLabel, "lblAudioFormat");
    lblAudioFormat->setFrameShape(QFrame::StyledPanel);
    cmdSelectAudioFormat = named(new QPushButton(tr("Choose")), "cmdSelectAudioFormat");
    txtFilePath = named(new QLineEdit, "txtFilePath");
    cmdBrowseFilePath = named(new QToolButton, "cmdBrowseFilePath");
    cmdBrowseFilePath->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    cmdBrowseFilePath->setToolTip(tr("Browse"));
    txtFilenamePrefix = named(new QLineEdit, "txtFilenamePrefix");
    comboFilenameFormat = named(new QComboBox, "comboFilenameFormat");
    comboFilenameFormat->setEditable(true);
    // A typed pattern stays in the edit box and is not added to the three offered ones.
    comboFilenameFormat->setInsertPolicy(QComboBox::NoInsert);
    txtFilenameSuffix = named(new QLineEdit, "txtFilenameSuffix");
    txtSampleFilename = named(new QLineEdit, "txtSampleFilename");
    txtSampleFilename->setReadOnly(true);
    QPalette face = txtSampleFilename->palette();
    face.setColor(QPalette::Base, face.color(QPalette::Button));
    txtSampleFilename->setPalette(face);
    cmdOK = named(new QPushButton(tr("OK")), "cmdOK");
    cmdCancel = named(new QPushButton(tr("Cancel")), "cmdCancel");
    cmdOK->setDefault(true);
    cmdCancel->setAutoDefault(false);
    cmdSelectAudioFormat->setAutoDefault(false);

    auto *details = new QWidget;
    auto *form = new QFormLayout(details);
    form->addRow(tr("Name:"), txtDescription);
    form->addRow(tr("Item Type:"), comboItemType);
    form->addRow(tr("File Type:"), comboFileType);
    auto *format = new QHBoxLayout;
    format->addWidget(lblAudioFormat, 1);
    format->addWidget(cmdSelectAudioFormat);
    form->addRow(tr("Audio Format:"), format);
    auto *path = new QHBoxLayout;
    path->addWidget(txtFilePath, 1);
    path->addWidget(cmdBrowseFilePath);
    form->addRow(tr("Path:"), path);
    auto *name = new QGroupBox(tr("File Name:"));
    auto *nameForm = new QFormLayout(name);
    nameForm->addRow(tr("Prefix:"), txtFilenamePrefix);
    nameForm->addRow(tr("Filename Format:"), comboFilenameFormat);
    nameForm->addRow(tr("Suffix:"), txtFilenameSuffix);
    nameForm->addRow(tr("Example:"), txtSampleFilename);
    form->addRow(name);
    auto *tabs = new QTabWidget;
    tabs->addTab(details, tr("Details:"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(tabs);
    layout->addLayout(buttons);
    resize(520, sizeHint().height());

    connect(comboItemType, &QComboBox::currentIndexChanged, this, &frmSendToDetails::comboItemType_Change);
    connect(comboFileType, &QComboBox::currentIndexChanged, this, &frmSendToDetails::comboFileType_Change);
    connect(cmdSelectAudioFormat, &QPushButton::clicked, this, &frmSendToDetails::cmdSelectAudioFormat_Click);
    connect(cmdBrowseFilePath, &QToolButton::clicked, this, &frmSendToDetails::cmdBrowseFilePath_Click);
    for (QLineEdit *box : {txtFilePath, txtFilenamePrefix, txtFilenameSuffix})
        connect(box, &QLineEdit::textChanged, this, &frmSendToDetails::UpdateSampleFilename);
    connect(comboFilenameFormat, &QComboBox::currentTextChanged, this, &frmSendToDetails::UpdateSampleFilename);
    connect(cmdOK, &QPushButton::clicked, this, &frmSendToDetails::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmSendToDetails::cmdCancel_Click);
    // lineEdit() is there only because the combo box was made editable above.
    for (QWidget *box : std::initializer_list<QWidget *>{txtDescription, txtFilePath, txtFilenamePrefix,
                                                          txtFilenameSuffix, comboFilenameFormat->lineEdit()})
        box->installEventFilter(this);
    // Runs after the connections, so adding the first item type already builds the file type list
    // through comboItemType_Change.
    Form_Load();
}

void frmSendToDetails::Form_Load()
{
    comboItemType->addItem(tr("Audio Item"), int(nitAudio));
    comboItemType->addItem(tr("News Story"), int(nitStory));
    comboItemType->addItem(tr("News Bulletin"), int(nitBulletin));
    comboItemType->setCurrentIndex(0);
    // Shown, never changed: a location keeps the item type it was made for.
    qlGeneral::EnableComboBox(comboItemType, false);
    comboFilenameFormat->addItems({QStringLiteral("<CARTNUMBER>"), QStringLiteral("<TITLE>"),
                                   QStringLiteral("<REFERENCE>")});
    // Filling an empty combo box makes its first entry current; this leaves the pattern blank.
    comboFilenameFormat->setCurrentIndex(-1);
}

bool frmSendToDetails::DisplaySendTo(cSendTo *location)
{
    if (!location)
        return false;
    txtDescription->setText(location->Description());
    comboItemType->setCurrentIndex(ql::userInterfaceUtility().FindItemData(comboItemType, int(location->ItemType())));
    // Called directly because setCurrentIndex sends no signal when the index stays the same. It
    // must come before the file type is looked up, as it builds the list searched there.
    comboItemType_Change();
    comboFileType->setCurrentIndex(ql::userInterfaceUtility().FindItemData(comboFileType, int(location->FileType())));
    comboFileType_Change();
    // A stored format is read only for an audio item sent as an audio file. Otherwise a
    // two-channel MP3 default is set, so a format is ready if the user switches the file type to
    // Audio File.
    m_format = audiofile::AudioFormat();
    if (location->ItemType() == nitAudio && location->FileType() == sftAudioFile &&
        !location->FormatString().isEmpty()) {
        m_format.setFormatString(location->FormatString());
    } else {
        m_format.setFileType(audiofile::aftMP3);
        m_format.setChannels(2);
        m_format.setBitRate(256);
    }
    // From here on the sample takes its extension from m_format and no longer falls back to wav.
    m_hasFormat = true;
    lblAudioFormat->setText(m_format.Description() + QLatin1Char(' '));
    txtFilePath->setText(location->Filepath());
    txtFilenamePrefix->setText(location->FilenamePrefix());
    comboFilenameFormat->setEditText(location->FilenameFormat());
    txtFilenameSuffix->setText(location->FilenameSuffix());
    // A change of m_format sends no signal, and setText sends none for equal text, so the sample
    // is refreshed once more.
    UpdateSampleFilename();

    m_cancelled = false;
    setModal(true);
    // Returns when a button handler hides the dialog. Its result is ignored, because the handlers
    // never call accept() or done().
    exec();
    hide();
    if (m_cancelled)
        return false;

    location->setDescription(txtDescription->text());
    // A stored item type none of the list's keeps its value.
    if (comboItemType->currentIndex() >= 0)
        location->setItemType(enNewsItemType(comboItemType->currentData().toInt()));
    // Stories and bulletins have an empty file type list and are stored as sftAudioFile.
    location->setFileType(comboFileType->currentIndex() >= 0 ? enSendToFileType(comboFileType->currentData().toInt())
                                                             : sftAudioFile);
    // Reads both types back from the location, so it must follow the two setters above. A
    // transport file, for example, stores an empty format string and shows the MP3 default next
    // time.
    location->setFormatString(location->ItemType() == nitAudio && location->FileType() == sftAudioFile
                                  ? m_format.FormatString()
                                  : QString());
    // A "~" is stored as typed; cmdOK_Click expands it only to check or create the folder.
    location->setFilepath(txtFilePath->text());
    location->setFilenamePrefix(txtFilenamePrefix->text());
    location->setFilenameFormat(comboFilenameFormat->currentText());
    location->setFilenameSuffix(txtFilenameSuffix->text());
    return true;
}

void frmSendToDetails::comboItemType_Change()
{
    if (comboItemType->currentIndex() < 0)
        return;
    const int itemType = comboItemType->currentData().toInt();
    // A repeated call for the same type must not rebuild the list, which would throw away the
    // chosen file type. In DisplaySendTo the signal and the direct call can both arrive for one
    // change.
    if (QString::number(itemType) == m_fileTypeTag)
        return;
    m_fileTypeTag = QString::number(itemType);
    comboFileType->clear();
    // Other item types get no entries, which disables the box and leaves its index at -1.
    if (itemType == nitAudio) {
        comboFileType->addItem(tr("Audio File"), int(sftAudioFile));
        comboFileType->setCurrentIndex(0);
        comboFileType->addItem(tr("Transport File"), int(sftAudioTransportFile));
    }
    qlGeneral::EnableComboBox(comboFileType, comboFileType->count() > 0);
    UpdateSampleFilename();
}

void frmSendToDetails::comboFileType_Change()
{
    // The index is -1 when the list is empty, also for a moment during a rebuild, and the format
    // controls are then disabled.
    const bool audioFile = comboFileType->currentIndex() >= 0 && comboFileType->currentData().toInt() == sftAudioFile;
    lblAudioFormat->setEnabled(audioFile);
    cmdSelectAudioFormat->setEnabled(audioFile);
    UpdateSampleFilename();
}

void frmSendToDetails::UpdateSampleFilename()
{
    // Placeholders stay as written. Folder /news, prefix A_ and pattern Lead for a transport file
    // give /news/A_Lead.zip after one leading space; a story gets no extension.
    QString sample = QStringLiteral(" ") + txtFilePath->text().trimmed() + QLatin1Char('/') +
                     txtFilenamePrefix->text() + comboFilenameFormat->currentText() + txtFilenameSuffix->text();
    if (comboItemType->currentIndex() >= 0 && comboItemType->currentData().toInt() == nitAudio &&
        comboFileType->currentIndex() >= 0) {
        if (comboFileType->currentData().toInt() == sftAudioFile)
            sample += QLatin1Char('.') + (m_hasFormat ? MultimediaAPI::GetAudioFileTypeExtension(m_format.FileType())
                                                      : QStringLiteral("wav"));
        else
            sample += QStringLiteral(".zip");
    }
    txtSampleFilename->setText(sample);
    // Keeps the end of a long name in view.
    txtSampleFilename->setCursorPosition(int(sample.size()));
}

void frmSendToDetails::cmdSelectAudioFormat_Click()
{
    if (ChooseAudioFormat(this, m_format))
        lblAudioFormat->setText(m_format.Description() + QLatin1Char(' '));
}

void frmSendToDetails::cmdBrowseFilePath_Click()
{
    const QString folder =
        qlGeneral::BrowseForFolder(tr("Select the folder to Send files to:"), txtFilePath->text(), 80);
    // An empty result leaves the path alone. setText refreshes the sample through textChanged.
    if (!folder.isEmpty())
        txtFilePath->setText(folder.trimmed());
}

void frmSendToDetails::cmdOK_Click()
{
    // Each failed check returns with the dialog still open and the focus on a box to fill in.
    if (txtDescription->text().trimmed().isEmpty()) {
        txtDescription->setFocus();
        warn(tr("You must enter a name for this Send-To Location!"));
        return;
    }
    if (txtFilePath->text().trimmed().isEmpty()) {
        txtFilePath->setFocus();
        warn(tr("You must enter a folder for this Send-To Location!"));
        return;
    }
    // The folder as this workstation's user reaches it ("~" is the home).
    const QString folder = cSendTo::ExpandFilepath(txtFilePath->text());
    if (!QDir(folder).exists()) {
        const int answer =
            services::msgBox(tr("Do you want the folder '%1' creating for you?").arg(folder),
                             services::vbYesNo | services::vbQuestion, ql::globalUtility().ApplicationTitle());
        // mkpath makes missing parent folders too. A refusal or a failure to create keeps the
        // dialog open without a further message.
        if (answer != services::vbYes || !QDir().mkpath(folder)) {
            txtFilePath->setFocus();
            return;
        }
    }
    // One of the three is enough. With all of them blank there would be no name in front of the
    // extension.
    if (txtFilenamePrefix->text().trimmed().isEmpty() && comboFilenameFormat->currentText().trimmed().isEmpty() &&
        txtFilenameSuffix->text().trimmed().isEmpty()) {
        warn(tr("You must enter a Prefix, Format or Suffix for the filename!"));
        txtFilenamePrefix->setFocus();
        return;
    }
    m_cancelled = false;
    hide();
}

void frmSendToDetails::cmdCancel_Click()
{
    m_cancelled = true;
    hide();
}

void frmSendToDetails::closeEvent(QCloseEvent *event)
{
    // Qt must not close the window itself; hiding it in cmdCancel_Click ends exec() the same way
    // as the Cancel button does.
    event->ignore();
    cmdCancel_Click();
}

void frmSendToDetails::reject()
{
    // Escape reaches the dialog as reject(), so it too sets m_cancelled.
    cmdCancel_Click();
}

bool frmSendToDetails::eventFilter(QObject *watched, QEvent *event)
{
    // The selection is queued so that it comes after the line edit's own focus handling. With box
    // as the context, the call is dropped if the box is destroyed first.
    if (event->type() == QEvent::FocusIn)
        if (auto *box = qobject_cast<QLineEdit *>(watched))
            QMetaObject::invokeMethod(
                box, [box] { ql::userInterfaceUtility().SelectAllText(box); }, Qt::QueuedConnection);
    return QDialog::eventFilter(watched, event);
}

} // namespace newscore::admin
