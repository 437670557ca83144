/*
 * Builds the audio settings dialog and writes its choices back on OK. The constructor fills the
 * controls from the workstation's settings and, when a store is open, from the store's. Combo
 * boxes carry the stored value as item data, and that data, not the visible text, is compared and
 * saved. cmdOK_Click handles the two halves in turn: it saves the workstation values as a profile,
 * then applies the store values, each half only if something in it differs. A failure in either
 * keeps the dialog open.
 */
#include "frmAudioSettings.h"

#include "SettingsRows.h"

#include "audiofile/AudioFileType.h"
#include "audiofile/AudioFormat.h"
#include "audiofile/WaveDevices.h"
#include "audiostore/RunAudioSettings.h"
#include "services/Interaction.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QtMath>

#include <optional>

namespace settings {

namespace {

// Upper limit of the player count, the choice range and the displayed count. Stored numbers above
// it are shown as 16, and OK then takes 16 as the new value.
constexpr int kMostPlayers = 16;

// The formats offered for the store: the usual broadcast ones.
QList<audiofile::AudioFormat> offeredFormats()
{
    QList<audiofile::AudioFormat> formats;
    for (const int rate : {44100, 48000}) {
        audiofile::AudioFormat wav;
        // Format tag 1 is PCM in WAV files. The loop gives two entries, 16-bit stereo at 44100 and
        // at 48000.
        wav.setType(audiofile::aftWAV);
        wav.setFormatTag(1);
        wav.setBitsPerSample(16);
        wav.setChannels(2);
        wav.setSampleRate(rate);
        formats.append(wav);
    }
    // Coded formats are set by bit rate instead of format tag and sample size, so they have a
    // table of their own. To offer another one, add a line to the list below.
    struct Coded {
        int32_t type;
        int32_t rate;
        int32_t kbps;
    };
    for (const Coded c : {Coded{audiofile::aftMP2, 48000, 256}, Coded{audiofile::aftMP3, 44100, 128},
                          Coded{audiofile::aftMP3, 44100, 256}}) {
        audiofile::AudioFormat coded;
        coded.setType(c.type);
        coded.setSampleRate(c.rate);
        coded.setChannels(2);
        coded.setBitRate(c.kbps);
        formats.append(coded);
    }
    return formats;
}

// The formats offered for recordings: those of the store the recorder can
// take, and PCM in mono as well.
QList<audiofile::AudioFormat> offeredRecordingFormats()
{
    QList<audiofile::AudioFormat> formats;
    for (const audiofile::AudioFormat &format : offeredFormats()) {
        // The recorder's own rule decides, so a format added to offeredFormats shows up here only
        // if IsRecordingFormat takes it.
        if (!audiostore::AudioSettings::IsRecordingFormat(format))
            continue;
        formats.append(format);
        // Each accepted WAV format is followed by its mono copy: if all five offered formats were
        // accepted, the list would have seven entries.
        if (format.Type() == audiofile::aftWAV) {
            audiofile::AudioFormat mono = format;
            mono.setChannels(1);
            formats.append(mono);
        }
    }
    return formats;
}

// A device box: the default device first, then the sound system's devices;
// a stored name the system does not list now is kept, so OK leaves it.
void fillDevices(QComboBox &box, const QString &defaultText, const QStringList &names, const QString &current)
{
    // The empty item data stands for the default device, so an empty stored name selects this
    // entry and choosing it stores an empty name.
    box.addItem(defaultText, QString());
    for (const QString &name : names)
        box.addItem(name, name);
    // The label gets the suffix but the data stays the bare name, so the suffix never reaches the
    // settings.
    if (!current.isEmpty() && box.findData(current) < 0)
        box.addItem(current + QStringLiteral(" (not found)"), current);
    box.setCurrentIndex(qMax(0, box.findData(current)));
}

// Devices by number (0 the default device, then 1 for the first name); a
// number beyond the list is kept, so OK leaves it as it was.
void fillNumberedDevices(QComboBox &box, const QString &defaultText, const QStringList &names, int32_t current)
{
    box.addItem(defaultText, 0);
    for (int i = 0; i < names.size(); ++i)
        box.addItem(names[i], i + 1);
    // With two names the numbers 0, 1 and 2 are listed. A stored 5 gets the entry "Device 5 (not
    // found)" with 5 as its data, which cmdOK_Click reads back unchanged.
    if (box.findData(current) < 0)
        box.addItem(QStringLiteral("Device %1 (not found)").arg(current), current);
    box.setCurrentIndex(qMax(0, box.findData(current)));
}

// The formats in the box, the current one selected; a current format that
// is not offered is kept as the first entry, so OK leaves it as it was.
void fillFormats(QComboBox &box, const QList<audiofile::AudioFormat> &formats,
                 const std::shared_ptr<audiofile::AudioFormat> &current)
{
    bool found = false;
    for (const audiofile::AudioFormat &format : formats) {
        // The format string is the item data because chosenFormat later rebuilds the format from
        // it; the description is for the eye.
        box.addItem(format.Description(), format.FormatString());
        found = found || (current && format == *current);
    }
    if (current && !found)
        box.insertItem(0, current->Description(), current->FormatString());
    // Selected by data, since the insertion above may have moved the entries. With no current
    // format the box stays on its first entry, and storeValuesChanged compares that entry with an
    // empty text.
    if (current)
        box.setCurrentIndex(box.findData(current->FormatString()));
}

// The format chosen in the box; nothing when its text is unreadable.
std::optional<audiofile::AudioFormat> chosenFormat(const QComboBox &box)
{
    audiofile::AudioFormat format;
    // setFormatString parses the item data and tells whether it could; applyStoreValues gives up
    // when this comes back empty.
    if (!format.setFormatString(box.currentData().toString()))
        return std::nullopt;
    return format;
}

} // namespace

// Lays out three groups: the workstation, its players and recorder, and the store. The order of
// building matters in places: the output table is filled from the player count, so that box must
// have its value first, and the store controls exist only when the store's settings can be had.
frmAudioSettings::frmAudioSettings(audiostore::RunAudioSettings &settings, QWidget *parent)
    : QDialog(parent)
    , m_settings(settings)
{
    setObjectName(QStringLiteral("frmAudioSettings"));
    setWindowTitle(QStringLiteral("Audio Settings"));
    auto *outer = new QGridLayout(this);

    auto *players = new QGroupBox(QStringLiteral("This workstation"), this);
    auto *grid = new QGridLayout(players);
    auto *playersLabel = new QLabel(QStringLiteral("Number of &players:"), players);
    grid->addWidget(playersLabel, 0, 0);
    spnNumberPlayers = new QSpinBox(players);
    playersLabel->setBuddy(spnNumberPlayers);
    spnNumberPlayers->setObjectName(QStringLiteral("spnNumberPlayers"));
    // The range goes before the value, here and for the other spin boxes: setValue clamps to the
    // range in force, and a new QSpinBox ends at 99.
    spnNumberPlayers->setRange(0, kMostPlayers);
    spnNumberPlayers->setValue(qBound(0, int(settings.NumberPlayers()), kMostPlayers));
    grid->addWidget(spnNumberPlayers, 0, 1, Qt::AlignLeft);
    // addTextRow appends at the grid's row count, so it comes after the player count has been put
    // in row 0.
    txtTempFolder = addTextRow(grid, QStringLiteral("&Work folder of the editors:"), QStringLiteral("txtTempFolder"),
                               Browse::Folder, QStringLiteral("Select the folder for the audio editors' work"))
                        .edit;
    txtTempFolder->setPlaceholderText(QStringLiteral("empty: a private folder of each run"));
    txtTempFolder->setText(settings.TempFolder());
    txtExternalEditor = addTextRow(grid, QStringLiteral("External audio &editor:"), QStringLiteral("txtExternalEditor"),
                                   Browse::Program, QStringLiteral("Select the external audio editor program"))
                            .edit;
    txtExternalEditor->setText(settings.ExternalEditor());
    cmdFindEditor = new QPushButton(QStringLiteral("&Search"), players);
    cmdFindEditor->setObjectName(QStringLiteral("cmdFindEditor"));
    cmdFindEditor->setAutoDefault(false);
    cmdFindEditor->setToolTip(QStringLiteral("Look for a known audio editor on this computer"));
    // The row addTextRow has just added is the last one, and its columns 0 to 2 hold the label,
    // the box and Browse, which leaves column 3.
    grid->addWidget(cmdFindEditor, grid->rowCount() - 1, 3);
    chkEditorLaunchOption = new QCheckBox(QStringLiteral("Start the editor with its &launch option"), players);
    chkEditorLaunchOption->setObjectName(QStringLiteral("chkEditorLaunchOption"));
    chkEditorLaunchOption->setChecked(settings.ExternalEditorLaunchOption());
    grid->addWidget(chkEditorLaunchOption, grid->rowCount(), 1, 1, 3);
    // Kept in a variable because adding the label raises rowCount, and the wait box would
    // otherwise land one row below its label.
    const int waitRow = grid->rowCount();
    auto *waitLabel = new QLabel(QStringLiteral("&Wait for the editor to start:"), players);
    grid->addWidget(waitLabel, waitRow, 0);
    spnEditorWait = new QDoubleSpinBox(players);
    waitLabel->setBuddy(spnEditorWait);
    spnEditorWait->setObjectName(QStringLiteral("spnEditorWait"));
    spnEditorWait->setDecimals(1);
    spnEditorWait->setRange(0, 60);
    spnEditorWait->setSingleStep(0.1);
    spnEditorWait->setSuffix(QStringLiteral(" s"));
    // The setting counts tenths of a second: 25 is shown as 2.5 s. The limit of 600 matches the
    // box's 60 s, and cmdOK_Click multiplies by 10 again.
    spnEditorWait->setValue(qBound(0, settings.ExternalEditorWait(), 600) / 10.0);
    grid->addWidget(spnEditorWait, waitRow, 1, Qt::AlignLeft);
    outer->addWidget(players, 0, 0, 1, 4);

    auto *devices = new QGroupBox(QStringLiteral("Players and recorder"), this);
    auto *deviceGrid = new QGridLayout(devices);
    auto *stopLabel = new QLabel(QStringLiteral("&Stopping a playing player:"), devices);
    deviceGrid->addWidget(stopLabel, 0, 0);
    cboPlayerStop = new QComboBox(devices);
    stopLabel->setBuddy(cboPlayerStop);
    cboPlayerStop->setObjectName(QStringLiteral("cboPlayerStop"));
    cboPlayerStop->addItem(QStringLiteral("Allowed"), 0);
    cboPlayerStop->addItem(QStringLiteral("Not allowed"), 1);
    cboPlayerStop->addItem(QStringLiteral("Each user decides"), 255);
    // A stored policy other than 0, 1 or 255 gets an entry of its own. A stored 7 reads "Not
    // allowed (value 7)" and keeps 7 as its data, so OK does not change it. The entry must be
    // there before the selection below, or findData would give -1 and nothing would be selected.
    if (cboPlayerStop->findData(settings.PlayerStopPolicy()) < 0)
        cboPlayerStop->addItem(QStringLiteral("Not allowed (value %1)").arg(settings.PlayerStopPolicy()),
                               settings.PlayerStopPolicy());
    cboPlayerStop->setCurrentIndex(cboPlayerStop->findData(settings.PlayerStopPolicy()));
    deviceGrid->addWidget(cboPlayerStop, 0, 1, 1, 3, Qt::AlignLeft);
    deviceGrid->setColumnStretch(3, 1);
    auto *choiceLabel = new QLabel(QStringLiteral("Carts without a player play in players:"), devices);
    deviceGrid->addWidget(choiceLabel, 1, 0);
    // Makes one end of the player range. 0 is the box's minimum, where Qt shows the special text
    // "any", so a stored value below 1 appears as "any" and one above 16 as 16. cmdOK_Click turns
    // 0 into -1.
    auto bound = [devices](const QString &name, int16_t value) {
        auto *box = new QSpinBox(devices);
        box->setObjectName(name);
        box->setRange(0, kMostPlayers);
        box->setSpecialValueText(QStringLiteral("any"));
        box->setValue(value < 1 ? 0 : qMin<int>(value, kMostPlayers));
        return box;
    };
    spnChoiceFirst = bound(QStringLiteral("spnChoiceFirst"), settings.PlayerChoiceFirst());
    spnChoiceLast = bound(QStringLiteral("spnChoiceLast"), settings.PlayerChoiceLast());
    choiceLabel->setBuddy(spnChoiceFirst);
    auto *range = new QHBoxLayout;
    range->addWidget(spnChoiceFirst);
    range->addWidget(new QLabel(QStringLiteral("to"), devices));
    range->addWidget(spnChoiceLast);
    range->addStretch(1);
    deviceGrid->addLayout(range, 1, 1, 1, 3);
    // Starts with no rows; fillOutputDevices adds one for each player.
    tblOutputDevices = new QTableWidget(0, 3, devices);
    tblOutputDevices->setObjectName(QStringLiteral("tblOutputDevices"));
    tblOutputDevices->setHorizontalHeaderLabels(
        {QStringLiteral("Output device"), QStringLiteral("Always shown"), QStringLiteral("Shown on demand")});
    tblOutputDevices->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    tblOutputDevices->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    tblOutputDevices->horizontalHeader()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    tblOutputDevices->setSelectionMode(QAbstractItemView::NoSelection);
    tblOutputDevices->setMinimumHeight(120);
    deviceGrid->addWidget(tblOutputDevices, 2, 0, 1, 4);
    // The first filling is called by hand, as the count got its value before this table existed.
    // From then on the signal keeps the rows equal to the count, which cmdOK_Click relies on when
    // it reads row by row.
    fillOutputDevices(spnNumberPlayers->value());
    connect(spnNumberPlayers, &QSpinBox::valueChanged, this, [this](int count) { fillOutputDevices(count); });
    auto *displayedLabel = new QLabel(QStringLiteral("Players &shown in the players panel:"), devices);
    deviceGrid->addWidget(displayedLabel, 4, 0);
    spnDisplayedPlayerCount = new QSpinBox(devices);
    displayedLabel->setBuddy(spnDisplayedPlayerCount);
    spnDisplayedPlayerCount->setObjectName(QStringLiteral("spnDisplayedPlayerCount"));
    spnDisplayedPlayerCount->setRange(0, kMostPlayers);
    spnDisplayedPlayerCount->setValue(qBound(0, int(settings.DisplayedPlayerCount()), kMostPlayers));
    deviceGrid->addWidget(spnDisplayedPlayerCount, 4, 1, Qt::AlignLeft);
    // Rows in this grid are given by number, so this one stands above the displayed count although
    // it is built after it. A new row needs a free number, as 0 to 6 are taken.
    auto *inputLabel = new QLabel(QStringLiteral("Recorder's &input device:"), devices);
    deviceGrid->addWidget(inputLabel, 3, 0);
    cboInputDevice = new QComboBox(devices);
    inputLabel->setBuddy(cboInputDevice);
    cboInputDevice->setObjectName(QStringLiteral("cboInputDevice"));
    fillDevices(*cboInputDevice, QStringLiteral("(default input)"), audiofile::WaveDevices::InputDeviceNames(),
                settings.RecorderInputDevice());
    deviceGrid->addWidget(cboInputDevice, 3, 1, 1, 3);
    // Builds a caption and a numbered device box for one row. It captures by reference, which
    // holds because it is called within this constructor and not kept.
    const auto editorDevice = [&](int row, const QString &caption, const QString &name, const QString &defaultText,
                                  const QStringList &names, int32_t current) {
        auto *captionLabel = new QLabel(caption, devices);
        deviceGrid->addWidget(captionLabel, row, 0);
        auto *box = new QComboBox(devices);
        captionLabel->setBuddy(box);
        box->setObjectName(name);
        fillNumberedDevices(*box, defaultText, names, current);
        deviceGrid->addWidget(box, row, 1, 1, 3);
        return box;
    };
    // EditorDevice(1) is the recording device and EditorDevice(2) the playback device; cmdOK_Click
    // uses the same numbers when it writes them.
    cboEditorRecordDevice = editorDevice(5, QStringLiteral("Audio editor's recor&ding device:"),
                                         QStringLiteral("cboEditorRecordDevice"), QStringLiteral("(default input)"),
                                         audiofile::WaveDevices::InputDeviceNames(), settings.EditorDevice(1));
    cboEditorPlayDevice = editorDevice(6, QStringLiteral("Audio editor's play&back device:"),
                                       QStringLiteral("cboEditorPlayDevice"), QStringLiteral("(default output)"),
                                       audiofile::WaveDevices::OutputDeviceNames(), settings.EditorDevice(2));
    outer->addWidget(devices, 1, 0, 1, 4);

    auto *store = new QGroupBox(QStringLiteral("The Vedovidav (every workstation of this profile)"), this);
    auto *storeGrid = new QGridLayout(store);
    const auto storeSettings = settings.StoreSettings();
    // Without an open store a note takes the place of the controls. storeValuesChanged therefore
    // checks the store and cboStoreFormat before it reads any of them.
    if (!storeSettings) {
        storeGrid->addWidget(new QLabel(QStringLiteral("The Vedovidav is not open: its format cannot be changed "
                                                       "here now."),
                                        store),
                             0, 0);
    } else {
        auto *formatLabel = new QLabel(QStringLiteral("Default audio &format:"), store);
        storeGrid->addWidget(formatLabel, 0, 0);
        cboStoreFormat = new QComboBox(store);
        formatLabel->setBuddy(cboStoreFormat);
        cboStoreFormat->setObjectName(QStringLiteral("cboStoreFormat"));
        fillFormats(*cboStoreFormat, offeredFormats(), storeSettings->DarirarerFormat());
        storeGrid->addWidget(cboStoreFormat, 0, 1);
        chkAllowMixedFormats = new QCheckBox(QStringLiteral("Carts may hold audio in &other formats"), store);
        chkAllowMixedFormats->setObjectName(QStringLiteral("chkAllowMixedFormats"));
        chkAllowMixedFormats->setChecked(storeSettings->AllowMixedFormats());
        storeGrid->addWidget(chkAllowMixedFormats, 1, 0, 1, 2);
        chkConvertOnImport = new QCheckBox(QStringLiteral("&Convert imported audio to the default format"), store);
        chkConvertOnImport->setObjectName(QStringLiteral("chkConvertOnImport"));
        chkConvertOnImport->setChecked(storeSettings->ConvertOnImport());
        storeGrid->addWidget(chkConvertOnImport, 2, 0, 1, 2);
        auto *recordingLabel = new QLabel(QStringLiteral("&Recording format:"), store);
        storeGrid->addWidget(recordingLabel, 3, 0);
        cboRecordingFormat = new QComboBox(store);
        recordingLabel->setBuddy(cboRecordingFormat);
        cboRecordingFormat->setObjectName(QStringLiteral("cboRecordingFormat"));
        // This list can be shorter than the store's, so a format that is fine for the store may
        // need the extra first entry here.
        fillFormats(*cboRecordingFormat, offeredRecordingFormats(), storeSettings->RecordingFormat());
        storeGrid->addWidget(cboRecordingFormat, 3, 1);
        auto *volumeLabel = new QLabel(QStringLiteral("Players' &volume:"), store);
        storeGrid->addWidget(volumeLabel, 4, 0);
        spnPlayersVolume = new QSpinBox(store);
        volumeLabel->setBuddy(spnPlayersVolume);
        spnPlayersVolume->setObjectName(QStringLiteral("spnPlayersVolume"));
        spnPlayersVolume->setRange(0, audiostore::AudioSettings::kMostPlayersVolume);
        spnPlayersVolume->setSuffix(QStringLiteral(" %"));
        spnPlayersVolume->setToolTip(QStringLiteral("The volume every player starts at"));
        spnPlayersVolume->setValue(storeSettings->PlayersVolume());
        storeGrid->addWidget(spnPlayersVolume, 4, 1, Qt::AlignLeft);
    }
    outer->addWidget(store, 2, 0, 1, 4);

    // Four columns, the same span as the groups above, so the buttons line up with their right
    // edge.
    const DialogButtons buttons = addDialogButtons(this, outer, 4);
    cmdOK = buttons.ok;
    cmdCancel = buttons.cancel;
    // OK is not tied to accept: cmdOK_Click calls accept itself after saving, so a failed save
    // leaves the dialog and its entries on screen.
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdFindEditor, &QPushButton::clicked, this, &frmAudioSettings::cmdFindEditor_Click);
}

// Brings the table to the given number of rows. Going from 2 to 4 builds rows 3 and 4 from the
// settings and leaves 1 and 2 alone. Going back to 2 drops the last two with their choices, and a
// later rise fills them from the settings again.
void frmAudioSettings::fillOutputDevices(int players)
{
    // Has one entry for each row present now, so it must be gathered before setRowCount changes
    // the number.
    QStringList shown;
    for (int n = 1; n <= tblOutputDevices->rowCount(); ++n)
        shown << outputDevice(n);
    const QStringList names = audiofile::WaveDevices::OutputDeviceNames();
    tblOutputDevices->setRowCount(players);
    for (int n = 1; n <= players; ++n) {
        // An existing row may hold choices that are not saved yet; filling it again would replace
        // them with the stored ones.
        if (n <= shown.size())
            continue;
        tblOutputDevices->setVerticalHeaderItem(n - 1, new QTableWidgetItem(QStringLiteral("Player %1").arg(n)));
        auto *box = new QComboBox(tblOutputDevices);
        box->setObjectName(QStringLiteral("cboOutputDevice%1").arg(n));
        fillDevices(*box, QStringLiteral("(default output)"), names, m_settings.PlayerOutputDevice(int16_t(n)));
        // Players count from 1 and table rows from 0. The table takes ownership of the box, so it
        // is deleted when its row goes.
        tblOutputDevices->setCellWidget(n - 1, 0, box);
        const auto flag = [](bool on) {
            auto *item = new QTableWidgetItem;
            // Leaving out the editable flag means the cell can be ticked but not typed in.
            item->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
            item->setCheckState(on ? Qt::Checked : Qt::Unchecked);
            return item;
        };
        tblOutputDevices->setItem(n - 1, 1, flag(m_settings.PlayerAlwaysShown(int16_t(n))));
        tblOutputDevices->setItem(n - 1, 2, flag(m_settings.PlayerShownOnDemand(int16_t(n))));
    }
}

// Column 1 is "Always shown" and column 2 "Shown on demand". A player without a row gives false.
bool frmAudioSettings::playerFlag(int player, int column) const
{
    const QTableWidgetItem *item = tblOutputDevices->item(player - 1, column);
    return item && item->checkState() == Qt::Checked;
}

// An empty text means the default device, and also a player that has no row.
QString frmAudioSettings::outputDevice(int player) const
{
    const auto *box = qobject_cast<QComboBox *>(tblOutputDevices->cellWidget(player - 1, 0));
    return box ? box->currentData().toString() : QString();
}

// Returns Changed() and not the result of exec. The two can differ: the workstation values may be
// saved, the store values then fail, and the person leaves with Cancel.
bool frmAudioSettings::DisplaySettings(audiostore::RunAudioSettings &settings, int32_t, QWidget *owner)
{
    frmAudioSettings dialog(settings, owner);
    dialog.exec();
    return dialog.Changed();
}

void frmAudioSettings::cmdFindEditor_Click()
{
    const QString found = m_settings.FindExternalEditor();
    if (found.isEmpty()) {
        services::msgBox(QStringLiteral("No known audio editor was found on this computer."), services::vbInformation);
        return;
    }
    // The path goes into the box alone; it is stored when OK is pressed, and Cancel drops it.
    txtExternalEditor->setText(found);
}

// Compares the store's present values with the controls, so an unchanged store is not written to.
// False when the store or its controls are not there.
bool frmAudioSettings::storeValuesChanged() const
{
    const auto store = m_settings.StoreSettings();
    if (!store || !cboStoreFormat)
        return false;
    const auto format = store->DarirarerFormat();
    const auto recording = store->RecordingFormat();
    // A format the store does not have counts as an empty text, so any entry with a format string
    // differs from it.
    return (format ? format->FormatString() : QString()) != cboStoreFormat->currentData().toString() ||
           store->AllowMixedFormats() != chkAllowMixedFormats->isChecked() ||
           store->ConvertOnImport() != chkConvertOnImport->isChecked() ||
           (recording ? recording->FormatString() : QString()) != cboRecordingFormat->currentData().toString() ||
           store->PlayersVolume() != spnPlayersVolume->value();
}

// Expects storeValuesChanged to have returned true just before, which shows that the store and its
// boxes exist; neither is checked again here.
bool frmAudioSettings::applyStoreValues()
{
    const auto store = m_settings.StoreSettings();
    const std::optional<audiofile::AudioFormat> format = chosenFormat(*cboStoreFormat);
    const std::optional<audiofile::AudioFormat> recording = chosenFormat(*cboRecordingFormat);
    // Both formats are read before the first setter runs, so an unreadable one leaves the store as
    // it was.
    if (!format || !recording)
        return false;
    // The setters run in this order and stop at the first that fails. If setConvertOnImport fails,
    // the format and the mixed setting have already been set, and the recording format and volume
    // are not tried.
    return store->setDarirarerFormat(*format) && store->setAllowMixedFormats(chkAllowMixedFormats->isChecked()) &&
           store->setConvertOnImport(chkConvertOnImport->isChecked()) && store->setRecordingFormat(*recording) &&
           store->setPlayersVolume(int16_t(spnPlayersVolume->value()));
}

// Reads the controls, saves what differs and closes the dialog. Returns false, with the dialog
// still open, when either save fails.
bool frmAudioSettings::cmdOK_Click()
{
    const int16_t players = int16_t(spnNumberPlayers->value());
    // Tidied before the comparison, so typing "/work/" over a stored "/work" is not a change.
    const QString temp = tidyFolder(txtTempFolder->text());
    const QString editor = txtExternalEditor->text().trimmed();
    const bool launch = chkEditorLaunchOption->isChecked();
    // Back to tenths of a second, 2.5 to 25. Rounding matters because the product is a double and
    // cutting it off could lose a tenth.
    const int32_t wait = qRound(spnEditorWait->value() * 10);
    const int32_t stop = cboPlayerStop->currentData().toInt();
    // The "any" position, 0 in the box, is written as -1, here and for the last player.
    const int16_t first = spnChoiceFirst->value() == 0 ? int16_t(-1) : int16_t(spnChoiceFirst->value());
    const int16_t last = spnChoiceLast->value() == 0 ? int16_t(-1) : int16_t(spnChoiceLast->value());
    QStringList outputs;
    for (int n = 1; n <= players; ++n)
        outputs << outputDevice(n);
    // Taken for the same players as outputs, so the two lists have equal length and differ only
    // where a device does. Settings of players above the new count are neither compared nor
    // written.
    QStringList outputsBefore;
    for (int n = 1; n <= players; ++n)
        outputsBefore << m_settings.PlayerOutputDevice(int16_t(n));
    const QString input = cboInputDevice->currentData().toString();
    const int16_t displayed = int16_t(spnDisplayedPlayerCount->value());
    const int32_t editorRecord = cboEditorRecordDevice->currentData().toInt();
    const int32_t editorPlay = cboEditorPlayDevice->currentData().toInt();
    // The flags are compared player by player, as they live in table cells; the displayed count
    // joins them here.
    bool flagsChanged = displayed != m_settings.DisplayedPlayerCount();
    for (int n = 1; n <= players; ++n)
        flagsChanged = flagsChanged || playerFlag(n, 1) != m_settings.PlayerAlwaysShown(int16_t(n)) ||
                       playerFlag(n, 2) != m_settings.PlayerShownOnDemand(int16_t(n));
    const bool runChanged = flagsChanged || players != m_settings.NumberPlayers() || temp != m_settings.TempFolder() ||
                            editor != m_settings.ExternalEditor() ||
                            launch != m_settings.ExternalEditorLaunchOption() ||
                            wait != m_settings.ExternalEditorWait() || stop != m_settings.PlayerStopPolicy() ||
                            first != m_settings.PlayerChoiceFirst() || last != m_settings.PlayerChoiceLast() ||
                            outputs != outputsBefore || input != m_settings.RecorderInputDevice() ||
                            editorRecord != m_settings.EditorDevice(1) || editorPlay != m_settings.EditorDevice(2);
    if (runChanged) {
        // A full copy, because the setters below change the settings in use before it is known
        // whether SaveProfile succeeds.
        const audiostore::RunAudioSettings before = m_settings;
        m_settings.setNumberPlayers(players);
        m_settings.setTempFolder(temp);
        m_settings.setExternalEditor(editor);
        m_settings.setExternalEditorLaunchOption(launch);
        m_settings.setExternalEditorWait(wait);
        m_settings.setPlayerStopPolicy(stop);
        m_settings.setPlayerChoiceFirst(first);
        m_settings.setPlayerChoiceLast(last);
        for (int n = 1; n <= players; ++n)
            m_settings.setPlayerOutputDevice(int16_t(n), outputs[n - 1]);
        m_settings.setRecorderInputDevice(input);
        m_settings.setEditorDevice(1, editorRecord);
        m_settings.setEditorDevice(2, editorPlay);
        m_settings.setDisplayedPlayerCount(displayed);
        // The ticks are read from the table once more, so the table must not be refilled between
        // the comparison and this point.
        for (int n = 1; n <= players; ++n) {
            m_settings.setPlayerAlwaysShown(int16_t(n), playerFlag(n, 1));
            m_settings.setPlayerShownOnDemand(int16_t(n), playerFlag(n, 2));
        }
        if (!m_settings.SaveProfile(m_settings.Profile())) {
            // The run keeps the values it had, as the profile does.
            m_settings = before;
            services::msgBox(QStringLiteral("The audio settings of this workstation could not be saved."),
                             services::vbExclamation);
            // The store half is not tried after this failure.
            return false;
        }
        // Set before the store half runs, so it stays true even if that half fails.
        m_changed = true;
    }
    // Compared after the workstation half is done. If this part fails and OK is pressed again,
    // both halves are compared afresh, so workstation values already saved need no second write.
    if (storeValuesChanged()) {
        if (!applyStoreValues()) {
            services::msgBox(QStringLiteral("The Vedovidav's audio settings could not be saved:\n\n") +
                                 m_settings.StoreSettings()->LastError(),
                             services::vbExclamation);
            return false;
        }
        m_changed = true;
    }
    // Also reached when nothing differed: the dialog then closes without a write and m_changed
    // stays as it was.
    accept();
    return true;
}

} // namespace settings
