// Showing a cart's details in the panel and its audio in the chosen display
// mode.
#include "frmVelourEdit.h"

#include "run/ProgramObjects.h"

#include "trace/Trace.h"
#include "utility/FileSystemUtility.h"
#include "utility/TimeText.h"
#include "utility/UtilityObjects.h"
#include "vb/OleColour.h"
#include "widgets/ui/UserInterfaceUtility.h"

#include "audioeditor/AudioEditor2.h"
#include "audiofile/AudioFormat.h"
#include "audiostore/AudioSettings.h"
#include "audiostore/DarirarerSettings.h"
#include "audiostore/DuzoRazAudio.h"
#include "audiostore/HDItem.h"
#include "audiostore/PeakFile.h"
#include "audiostore/RunAudioSettings.h"
#include "directory/DirectoryUser.h"
#include "hoverbutton/uHoverButton.h"
#include "playout/uVelourPlayer4.h"
#include "services/Interaction.h"
#include "waveform/uWaveform.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <algorithm>

namespace desk {

namespace {

// An OLE colour with its high bit set names a system colour by index instead of holding RGB: 15 is
// the button face and 18 the button text. DisplayDetails takes an item holding both values as
// having no colours of its own.
constexpr int32_t kButtonFace = int32_t(0x8000000F);
constexpr int32_t kButtonText = int32_t(0x80000012);

// False when nobody is logged on or the preference was never stored, so callers need no check of
// their own.
bool userPreference(const char *name)
{
    const auto user = loggedOnUser();
    return user && user->Preferences().GetValue(QString::fromLatin1(name), false).toBool();
}

// The first entry one of whose "|"-separated names is `name`, any case.
int entryNamed(const QComboBox *combo, const QString &name)
{
    // Both sides are upper-cased, but only the list's pieces are trimmed. An entry "News |
    // Bulletin" matches "bulletin" and not "bull", since a whole piece has to be equal.
    const QString wanted = name.toUpper();
    for (int i = 0; i < combo->count(); ++i)
        for (const QString &piece : combo->itemText(i).split(QLatin1Char('|')))
            if (piece.trimmed().toUpper() == wanted)
                return i;
    // Callers must test for -1 before selecting, as passing it to the combo would clear its
    // selection.
    return -1;
}

} // namespace

// Shows one command's hardware line and type in its pair of combos. Without a command both go back
// to their first entry, so nothing from an earlier cart stays on show.
void frmVelourEdit::SelectHardwareType(const std::shared_ptr<audiostore::TimingCommand> &Command, QComboBox *Line,
                                       QComboBox *Type)
{
    if (!Command) {
        Line->setCurrentIndex(0);
        Type->setCurrentIndex(0);
        return;
    }
    // The line is looked up by the entries' data, so a line number need not equal its position in
    // the list.
    const int index = Line->findData(int(Command->HardwareLine()));
    if (index >= 0) {
        Line->setCurrentIndex(index);
    } else {
        // A line this workstation does not list still shows its number.
        Line->setCurrentIndex(-1);
        // Has to follow the index change, because setting the index rewrites the edit text and
        // would wipe the number.
        Line->setEditText(QString::number(Command->HardwareLine()));
    }
    // The type is used directly as the list position and held within 0 to 3: a stored 7 selects
    // entry 3, and -1 selects entry 0.
    Type->setCurrentIndex(std::clamp<int32_t>(Command->HardwareType(), 0, 3));
}

// Fills the panel from the current item, then opens its audio in the mode asked for, and refreshes
// the buttons last. An item must already be set, since it is dereferenced without a test. An
// OpenMode of 0 leaves the choice to the user's preference.
void frmVelourEdit::DisplayDetails(int32_t OpenMode)
{
    qlGeneral::WriteTrace(QStringLiteral("Start frmVelourEdit:DisplayDetails"), qlGeneral::kTraceEntryLevel,
                          qlGeneral::tiIndent);
    // While this is set, handlers such as listCopyrightCode_Change and the duration handlers
    // return at once. Without it, filling the fields would write values back into the item and
    // mark it edited.
    bLoadingInfo = true;
    auto &item = *mclsAudioInformation;
    const auto &store = programObjects().DuzoRazAudio;
    const auto wall = store ? store->DarirarerSettings() : nullptr;
    const auto &settings = programObjects().AudioSettings;
    const auto storeSettings = settings ? settings->StoreSettings() : nullptr;

    if (mbAllowEditInformation) {
        qlGeneral::WriteTrace(QStringLiteral("AllowEditInformation=True"));
        // Missing settings or a missing item format give an empty key, so a cart without a format
        // counts as different from a store default that has a key, and the format button is
        // offered.
        const QString storeKey = settings ? settings->DefaultAudioFormat()->FormatKey() : QString();
        const QString itemKey = item.AudioFormat() ? item.AudioFormat()->FormatKey() : QString();
        AudioButton(QStringLiteral("audioformat"))
            ->setVisible(!mbStandaloneMode && ((storeSettings && storeSettings->AnyFormat()) || itemKey != storeKey));
        const bool rms = wall && wall->NormaliseMode() == 1;
        AudioButton(QStringLiteral("rmsnormalise"))->setVisible(rms);
        PreviewButton(QStringLiteral("rmsnormalise"))->setVisible(rms);

        txtDescription[1]->setText(item.Title());
        txtDescription[2]->setText(item.Artist(1));
        txtDescription[3]->setText(item.Description(1));
        if (const auto format = item.AudioFormat()) {
            const QString description = format->Description();
            lblAudioFormat->setText(QStringLiteral("Audio Format: ") + description);
            qlGeneral::WriteTrace(QStringLiteral("AudioFormat:") + description);
        } else {
            lblAudioFormat->setText(QStringLiteral("Audio Format: n/a"));
        }
        lblOriginalFileName->setText(QStringLiteral("Original Source: ") +
                                     (item.SourceFile().isEmpty() ? QStringLiteral("n/a") : item.SourceFile()));

        const auto &ui = ql::userInterfaceUtility();
        // Outside standalone mode the type and category are found by their stored numbers. In
        // standalone mode they are matched by name, and an empty or unknown name leaves the combo
        // as it stands.
        if (!mbStandaloneMode) {
            qlGeneral::WriteTrace(QStringLiteral("Setting ContentType"));
            comboContentType->setCurrentIndex(ui.FindItemData(comboContentType, int(item.ContentType())));
            comboContentType_Click();
            if (wall && wall->UseCategories())
                comboCategory->setCurrentIndex(ui.FindItemData(comboCategory, int(item.CategoryNumber())));
        } else {
            if (!item.ContentTypeName().isEmpty())
                if (const int index = entryNamed(comboContentType, item.ContentTypeName()); index >= 0)
                    comboContentType->setCurrentIndex(index);
            if (!item.CategoryName().isEmpty() && wall && wall->UseCategories())
                if (const int index = entryNamed(comboCategory, item.CategoryName()); index >= 0)
                    comboCategory->setCurrentIndex(index);
        }

        qlGeneral::WriteTrace(QStringLiteral("Displaying Commands"));
        // Paired by index with CommandCombos(), so both must keep the same order and this array
        // needs at least as many entries as there are combos.
        const std::shared_ptr<audiostore::TimingCommand> commands[] = {
            item.LinkedCommand(1),    item.IntroStartCommand(1), item.IntroEndCommand(1),
            item.HookStartCommand(1), item.HookEndCommand(1),    item.ExtroCommand(1)};
        const auto combos = CommandCombos();
        for (size_t i = 0; i < combos.size(); ++i) {
            const QString name = commands[i] ? commands[i]->CommandName().trimmed() : QString();
            combos[i]->setEditText(name.isEmpty() ? QStringLiteral("<No Command>") : name);
        }

        // One colour differing from the button defaults is enough to count as the cart's own
        // colours.
        if (item.BackColour() != kButtonFace || item.ForeColour() != kButtonText) {
            static_cast<QCheckBox *>(chkDefaultColours)->setChecked(false);
            // The description lines in the cart's own colours.
            for (size_t i = 1; i <= 3; ++i) {
                // Works on a copy so that only the background and text roles change and the field
                // keeps the rest of its palette.
                QPalette palette = txtDescription[i]->palette();
                palette.setColor(QPalette::Base, ql::oleColourToQColor(item.BackColour()));
                palette.setColor(QPalette::Text, ql::oleColourToQColor(item.ForeColour()));
                txtDescription[i]->setPalette(palette);
            }
        }

        // Each entry's data is one leading character followed by the end type's number, so "x2" is
        // read as 2. Data without a valid number reads as 0. The first match wins.
        for (int i = 0; i < imgComboEndType->count(); ++i)
            if (imgComboEndType->itemData(i).toString().mid(1).toInt() == item.EndType()) {
                imgComboEndType->setCurrentIndex(i);
                break;
            }

        // A loop start above zero is what marks the cart as looping. A count of 3 ticks the
        // maximum box and shows 3, while a count below 1 means no maximum.
        if (item.LoopStart() > 0) {
            qlGeneral::WriteTrace(QStringLiteral("Setting Looping"));
            chkLoop->setChecked(true);
            if (item.LoopCount() < 1) {
                chkMaxLoop->setChecked(false);
            } else {
                chkMaxLoop->setChecked(true);
                txtMaxLoop->setText(QString::number(item.LoopCount()));
            }
            // The box has the opposite sense to the stored flag: ticked means the loop does not
            // wait for the end.
            chkLoopJump->setChecked(!item.LoopWaitForEnd());
        }

        qlGeneral::WriteTrace(QStringLiteral("Loading any Hardware Code Info"));
        SelectHardwareType(item.IntroStartCommand(1), comboIntroStartHWLine, comboIntroStartHWType);
        SelectHardwareType(item.IntroEndCommand(1), comboIntroEndHWLine, comboIntroEndHWType);
        SelectHardwareType(item.ExtroCommand(1), comboExtroHWLine, comboExtroHWType);
        SelectHardwareType(item.HookStartCommand(1), comboHookStartHWLine, comboHookStartHWType);
        SelectHardwareType(item.HookEndCommand(1), comboHookEndHWLine, comboHookEndHWType);

        if (!item.Notes().isEmpty())
            txtNotes->setPlainText(item.Notes());
        txtDAB->setText(item.DABText());
        txtProductTitle->setText(item.ProductTitle());
        txtMusicTitle->setText(item.MusicTitle());
        txtRecordLabel->setText(item.RecordLabel());
        txtISRC->setText(item.ISRC());
        txtRecordNumber->setText(item.RecordNumber());
        txtComposer->setText(item.Composer());
        txtPerformer->setText(item.Performer());
        txtPublisher->setText(item.Publisher());
        txtRightsManagementRef->setText(item.RightsManagementRef());

        // Entry 0 stands for no code, matching listCopyrightCode_Change, which stores a code only
        // from index 1 up. It also remains selected when the item's code matches no entry, though
        // the box is still ticked.
        listCopyrightCode->setCurrentIndex(0);
        const QString code = item.CopyrightCode();
        chkCopyrightCode->setChecked(!code.isEmpty());
        if (!code.isEmpty())
            for (int i = 0; i < listCopyrightCode->count(); ++i)
                if (listCopyrightCode->itemText(i).left(1).compare(code.left(1), Qt::CaseInsensitive) == 0) {
                    // Only the first letter is compared because only that letter is stored when a
                    // code is chosen.
                    listCopyrightCode->setCurrentIndex(i);
                    break;
                }

        const float duration = item.Duration(1);
        // An alternate of 0 means none is set, the value applyDuration stores when the box is
        // cleared. The field then shows the cart's own length: alternate 0 with duration 185
        // leaves the box clear and shows 185 seconds. A negative duration shows as zero.
        const auto showDuration = [&](QCheckBox *box, QLineEdit *field, float alternate) {
            box->setChecked(alternate > 0);
            field->setText(ql::formatSeconds(alternate > 0 ? alternate : std::max(0.0f, duration), ql::tsHMS));
        };
        showDuration(chkCopyrightTotalDuration, mtxtCopyrightTotalDuration, item.AltTotalDuration());
        showDuration(chkCopyrightMusicDuration, mtxtCopyrightMusicDuration, item.AltMusicDuration());

        txtURL->setText(item.URL());
        txtOnlineStoreRef->setText(item.OnlineStoreRef());
        for (size_t n = 1; n <= 3; ++n)
            txtCustomField[n]->setText(item.CustomField(int(n)));
        txtWebNotes->setPlainText(item.WebNotes());
        // The kill date is a count of days from 30 December 1899, with 0 meaning none: 45292 gives
        // 01 January 2024. The English locale keeps the month name independent of the
        // workstation's language.
        if (item.KillDate() > 0) {
            chkKillDate->setChecked(true);
            txtKillDate->setText(QLocale(QLocale::English)
                                     .toString(QDate(1899, 12, 30).addDays(item.KillDate()), QStringLiteral("dd MMMM yyyy")));
            // Setting the text from code raises no focus event, so the handler is called directly.
            txtKillDate_LostFocus();
        }

        qlGeneral::WriteTrace(QStringLiteral("Calling DisplayTimes"));
        DisplayTimes(false);
    }

    // Paints the filled panel at once, before the audio is opened.
    repaint();
    bUpdatingTimes = true;
    // Called directly because setChecked does not emit clicked, and so that it also runs when the
    // details above were skipped.
    chkLoop_Click();

    // With no user logged on the preference reads false, which gives the preview player.
    if (OpenMode == 0)
        OpenMode = userPreference("OpenInFullEditor") ? emFullEditor : emPreviewPlayer;
    if (OpenMode == emFullEditor) {
        qlGeneral::WriteTrace(QStringLiteral("Calling SetupEditor"));
        if (!SetupEditor(0)) {
            services::msgBox(QStringLiteral("The audio file could not be opened because it is corrupt or in an "
                                            "unsupported format"),
                             services::vbExclamation);
            ClearDetails(1);
            // This early exit writes its own outdent, so the trace's indentation stays level with
            // the indent written on entry.
            qlGeneral::WriteTrace(QStringLiteral("Exit frmVelourEdit:DisplayDetails - File is corrupt"),
                                  qlGeneral::kTraceEntryLevel, qlGeneral::tiOutdent);
            return;
        }
    } else {
        qlGeneral::WriteTrace(QStringLiteral("Checking length for VelourPlayer Preview open"));
        const QString file = item.FileName();
        // A file with no length is not handed to the player, and the waveform and peak data are
        // not attached.
        if (ql::fileSystemUtility().FileLength(file) > 0) {
            ctlVelourPlayer->OpenFile(file);
            setEditorMode(emPreviewPlayer);
            if (wall && wall->UsePeakFiles()) {
                // The second argument is true only when the waveform view was asked for by name.
                // If no peak data loads, a panel offering a scan or the full editor takes the
                // waveform's place.
                if (!clsPeakFile->Load(file, OpenMode == emWaveformView)) {
                    fraNoWaveform->setVisible(true);
                    fraNoWaveform->raise();
                    hovScanAudio->setVisible(true);
                    hovOpenFullEditor->setVisible(true);
                    hovRefreshWaveform->setVisible(false);
                    ctlWaveForm->setVisible(false);
                } else {
                    // Set directly, after setEditorMode has already prepared the preview player,
                    // which stays loaded beneath the waveform view.
                    mlngEditorMode = emWaveformView;
                    hovRefreshWaveform->setVisible(true);
                    hovScanAudio->setVisible(false);
                    ctlWaveForm->setVisible(true);
                    ctlWaveForm->raise();
                    fraNoWaveform->setVisible(false);
                }
            } else {
                hovScanAudio->setVisible(false);
                ctlWaveForm->setVisible(false);
            }
            ctlWaveForm->AttachItem(mclsAudioInformation, false);
            ctlWaveForm->AttachPeakFile(clsPeakFile, true);
        } else {
            hovRefreshWaveform->setVisible(false);
        }
        bUpdatingTimes = false;
        UpdateZoomButtons();
        qlGeneral::WriteTrace(QStringLiteral("Updating Markers"));
        UpdateEditorMarkers();
    }

    services::interaction().setMousePointer(services::vbDefault);
    MainButton(QStringLiteral("exporttransport"))->setEnabled(true);
    MainButton(QStringLiteral("delete"))->setEnabled(true);
    // Tests the mode actually reached rather than OpenMode, as a request for the waveform view can
    // end in the preview player.
    AudioButton(QStringLiteral("silence"))->setEnabled(mlngEditorMode == emFullEditor);
    ClearEdits();
    UpdateCaption();
    UpdateButtons();
    // Lifted only after the fields are filled and the edits cleared. From here a change to a field
    // counts as the user's and reaches the item.
    bLoadingInfo = false;
    if (txtDescription[1]->isVisible())
        txtDescription[1]->setFocus();
    // Runs after the title has been given the focus, so this preference overrides it when an audio
    // view is visible, the full editor before the waveform.
    if (userPreference("FocusAudioAfterOpen")) {
        if (ctlEditor->isVisible())
            ctlEditor->setFocus();
        else if (ctlWaveForm->isVisible())
            ctlWaveForm->setFocus();
    }
    qlGeneral::WriteTrace(QStringLiteral("Finish frmVelourEdit:DisplayDetails"), qlGeneral::kTraceEntryLevel,
                          qlGeneral::tiOutdent);
}

} // namespace desk
