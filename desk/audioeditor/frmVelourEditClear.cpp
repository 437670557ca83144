// Emptying the window to a new, unedited item after offering to save, with
// the lists refilled and the temporary folder swept.
#include "frmVelourEdit.h"

#include "carts/Hardware3_FN.h"
#include "run/ProgramObjects.h"

#include "trace/Trace.h"
#include "utility/TimeText.h"
#include "vb/OleColour.h"
#include "widgets/ui/UserInterfaceUtility.h"

#include "audioeditor/AudioEditor2.h"
#include "audiostore/DarirarerSettings.h"
#include "audiostore/DuzoRazAudio.h"
#include "audiostore/DuzoRazGeneral.h"
#include "audiostore/HDItem.h"
#include "audiostore/PeakFile.h"
#include "directory/DirectoryUser.h"
#include "hoverbutton/uHoverButton.h"
#include "services/Clock.h"
#include "services/Interaction.h"
#include "waveform/uWaveform.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>

namespace desk {

namespace {
// Empties the editor window back to a new item. ClearDetails first settles unsaved changes and may
// stop there with the item untouched. After that it raises three guard flags, replaces the item,
// refills the lists, writes defaults to both the item and the controls, and lowers the guards
// before the edit marks are cleared. The smaller methods fill one hardware line and type pair,
// sweep the temporary folder, and switch between the full editor and the preview. Flags is a set
// of bits: 1 runs SetupEditor at the end, 2 skips the save question and 4 keeps the preview
// layout.
constexpr int32_t kButtonFace = int32_t(0x8000000F);
constexpr int32_t kButtonText = int32_t(0x80000012);
constexpr int32_t kWindowBackground = int32_t(0x80000005);
} // namespace

std::array<QComboBox *, 6> frmVelourEdit::CommandCombos() const
{
    return {comboASCommand, comboISCommand, comboIECommand, comboHSCommand, comboHECommand, comboEXCommand};
}

void frmVelourEdit::FillHardwareCommandCombo(QComboBox *Line, QComboBox *Type)
{
    // Both lists stay quiet until they are complete, so no handler sees a half-filled list or the
    // first entry that Qt chooses by itself.
    const QSignalBlocker quietLine(Line);
    const QSignalBlocker quietType(Type);
    Line->clear();
    Line->addItem(QStringLiteral("<N/A>"), 0);
    const auto &cards = Hardware3_FN::HardwareCards();
    for (int n = 1; n <= Hardware3_FN::kLines; ++n) {
        const int card = (n - 1) / Hardware3_FN::kLinesPerCard + 1;
        const int place = n - Hardware3_FN::kLinesPerCard * (card - 1);
        // A card with fewer lines leaves a gap in the numbers, so a row can differ from its line.
        // The line number is kept as the item data, with 0 for no line.
        if (place <= cards[size_t(card - 1)].NumberLines)
            Line->addItem(QString::number(n) + QLatin1Char(' ') +
                              Hardware3_FN::GetHardwareLine(int16_t(n)).Description.trimmed(),
                          n);
    }
    Line->setCurrentIndex(0);
    Type->clear();
    // These entries carry no item data, so a type is known only by its row or text; keep the order
    // when adding one.
    for (const char *type : {"Clear", "Set", "Flash", "Pulse"})
        Type->addItem(QString::fromLatin1(type));
    Type->setCurrentIndex(0);
}

void frmVelourEdit::emptyTemporaryFolder()
{
    // Only the folder the editor pool made for this window's slot is the
    // window's own: the user's temporary folder and the audio settings'
    // folder hold other programs' files (and may be the store's).
    if (mstrTempLocationOverride.isEmpty())
        return;
    const QDir folder(mstrTempLocationOverride);
    for (const QString &name : folder.entryList(QDir::Files)) {
        // Files with "clipboard" in their name, in any case, outlast the sweep and so remain when
        // the window is emptied.
        if (name.contains(QLatin1String("clipboard"), Qt::CaseInsensitive))
            continue;
        QFile::remove(folder.filePath(name)); // one in use or read-only stays
    }
}

void frmVelourEdit::showFullEditorLayout(bool full)
{
    if (full) {
        ctlEditor->setVisible(true);
        ctlEditor->raise();
        // Raised after the surface, so that it ends up on top of it.
        picEditorCrashProtector->setVisible(true);
        picEditorCrashProtector->raise();
        pnlAudioEditorCover->setVisible(false);
        toolAudioEditor->setVisible(true);
        toolAudioPreview->setVisible(false);
    } else {
        toolAudioEditor->setVisible(false);
        toolAudioPreview->setVisible(true);
        pnlAudioEditorCover->setVisible(true);
        // The cover takes the focus before the surface is hidden, because Qt hands the focus on to
        // some other widget when the one holding it disappears.
        pnlAudioEditorCover->setFocus();
        ctlEditor->setVisible(false);
        picEditorCrashProtector->setVisible(false);
    }
}

void frmVelourEdit::ClearDetails(int32_t Flags)
{
    qlGeneral::WriteTrace(QStringLiteral("Start frmVelourEdit:ClearDetails"), qlGeneral::kTraceEntryLevel,
                          qlGeneral::tiIndent);
    if (bEdited) {
        QString prompt;
        // The question names the cart unless the window is in standalone mode with an item, when
        // it names the file, or calls it new if it has no file name.
        if (!mclsAudioInformation || !mbStandaloneMode)
            prompt = QStringLiteral("Do you want to save the changes you made to Cart ") + EditHDRef + QLatin1Char('?');
        else if (mclsAudioInformation->FileName().isEmpty())
            prompt = QStringLiteral("Do you want to save the changes you made to your new audio file?");
        else
            prompt = QStringLiteral("Do you want to save the changes you made to \"") +
                     mclsAudioInformation->FileName() + QStringLiteral("\"?");
        // With bit 2 set, unsaved changes are dropped without a question.
        if (!(Flags & 2)) {
            const int answer = services::msgBox(prompt, services::vbYesNoCancel | services::vbExclamation);
            // Cancel, and a Yes whose save fails, leave before anything is emptied and before the
            // guards go up. Each way out writes an outdent to match the indent at the start of the
            // trace. No goes on and drops the changes.
            if (answer == services::vbCancel) {
                qlGeneral::WriteTrace(QStringLiteral("Exit frmVelourEdit:ClearDetails - Cancelled Save changes dialog"),
                                      qlGeneral::kTraceEntryLevel, qlGeneral::tiOutdent);
                return;
            }
            if (answer == services::vbYes && !SaveItem()) {
                qlGeneral::WriteTrace(QStringLiteral("Exit frmVelourEdit:ClearDetails - Failed to Save"),
                                      qlGeneral::kTraceEntryLevel, qlGeneral::tiOutdent);
                return;
            }
        }
    }
    HighlightTimingButtons(1);
    // Filling the controls below sets off their handlers. With bLoadingInfo up, for instance,
    // comboContentType_Click arranges the category list but does not write to the item or mark it
    // edited.
    bUpdatingTimes = bLoadingInfo = bValidatingTimes = true;

    // A new object is made instead of resetting the old one, so whoever still shares the old item
    // keeps it unchanged.
    mclsAudioInformation = std::make_shared<audiostore::HDItem>();
    makePeakFile();
    ctlWaveForm->AttachItem(mclsAudioInformation, false);
    ctlWaveForm->AttachPeakFile(clsPeakFile, false);
    ctlWaveForm->setVisible(false);
    ctlWaveForm->raise();
    hovScanAudio->setVisible(false);

    SelectedStart = SelectedLength = 0;
    EditHDRef.clear();
    CurrentPicture = 0;
    DisplayPictures();
    ctlWaveForm->Redraw();

    UpdateCaption();
    lblCartNumber->setText(QString());

    {
        // The tab's handling is held back here; it is called directly near the end, and only when
        // Flags is 0.
        const QSignalBlocker quiet(tbsDetails);
        tbsDetails->setCurrentIndex(0);
    }
    tbsOther->setCurrentIndex(0);
    listCopyrightCode->setCurrentIndex(0);

    // Intro start, intro end, extro, hook start, hook end.
    const size_t pairs[] = {0, 1, 4, 2, 3};
    for (size_t pair : pairs)
        FillHardwareCommandCombo(comboHWLine[pair], comboHWType[pair]);
    for (size_t pair : pairs) {
        comboHWLine[pair]->setCurrentIndex(0);
        comboHWType[pair]->setCurrentIndex(0);
    }

    for (QAction *action : toolAudioEditor->actions())
        action->setEnabled(false);
    // Only actions whose "tag" property is "edit" are switched off; one without the property gives
    // an empty text and stays as it was.
    for (QAction *action : toolMain->actions())
        if (action->property("tag").toString() == QLatin1String("edit"))
            action->setEnabled(false);

    // The surface lets go of its file before the temporary folder is swept, since a file still in
    // use may not be deleted.
    ctlEditor->CloseFile();
    m_placeMarkersWhenOpened = false;
    mlngEditorMode = emPreviewPlayer;
    SetPlayModeImage(2);

    emptyTemporaryFolder();

    const auto user = loggedOnUser();
    // The full editor needs three things: bit 4 clear, a logged-on user, and that user's
    // OpenInFullEditor preference, which counts as off when unset.
    const bool full =
        !(Flags & 4) && user && user->Preferences().GetValue(QStringLiteral("OpenInFullEditor"), false).toBool();
    showFullEditorLayout(full);

    for (size_t i = 1; i <= 3; ++i) {
        QLineEdit *line = txtDescription[i];
        line->setText(QString());
        QPalette palette = line->palette();
        palette.setColor(QPalette::Text, ql::oleColourToQColor(kButtonText));
        palette.setColor(QPalette::Base, ql::oleColourToQColor(kWindowBackground));
        line->setPalette(palette);
        if (user) {
            // The user's description font, as its text; empty for the window's own.
            QFont chosen;
            const QString text = user->Preferences().GetValue(QStringLiteral("DescriptionFont"), QString()).toString();
            // Only the boldness of the preferred font is taken over; its family and size are
            // ignored. Empty or unreadable text gives a normal weight.
            const bool bold = !text.isEmpty() && chosen.fromString(text) && chosen.bold();
            QFont font = line->font();
            font.setBold(bold);
            line->setFont(font);
        }
        line->setMaxLength(50);
    }
    lblAudioFormat->setText(QString());
    lblOriginalFileName->setText(QString());

    const auto &store = programObjects().DuzoRazAudio;
    const auto wall = store ? store->DarirarerSettings() : nullptr;
    if (store && wall) {
        {
            const QSignalBlocker quiet(comboContentType);
            comboContentType->clear();
            // The 1000 spaces push the match text out of sight in the list. comboContentType_Click
            // cuts the name at the "|", so the two must keep the same form.
            for (int32_t i = 0; i < wall->ContentTypeCount(); ++i)
                comboContentType->addItem(wall->ContentTypeName(i) + QString(1000, QLatin1Char(' ')) +
                                              QLatin1Char('|') + wall->ContentTypeMatchText(i),
                                          int(i));
            // Clears the entry Qt chose by itself, so that the selection below counts as a change
            // and sends its signal.
            comboContentType->setCurrentIndex(-1);
        }
        int contentType = 18;
        // Without categories the two controls are hidden and the settings' own default content
        // type replaces 18.
        if (!wall->UseCategories()) {
            comboCategory->setVisible(false);
            lblCategoryDesc->setVisible(false);
            contentType = wall->DefaultContentType();
        }
        const int index = ql::userInterfaceUtility().FindItemData(comboContentType, contentType);
        comboContentType->setCurrentIndex(index);
    }

    const auto &general = programObjects().DuzoRazGeneral;
    const QStringList names = general ? general->CommandNames() : QStringList();
    for (QComboBox *commands : CommandCombos()) {
        commands->clear();
        commands->setEditText(QString());
        // This entry takes row 0, the place of the name left out, so each later row equals its
        // index in the names: names.at(1) is row 1.
        commands->addItem(QStringLiteral("<No Command>"));
        // Entry 0 of the names is not offered.
        for (qsizetype i = 1; i < names.size(); ++i)
            commands->addItem(names.at(i));
    }

    static_cast<QCheckBox *>(chkDefaultColours)->setChecked(true);

    auto &item = *mclsAudioInformation;
    item.setAudioEnd(0);
    item.setIntroStart(0);
    item.setIntroMid(0);
    item.setIntroEnd(0);
    item.setExtro(0);
    item.setLoopStart(0);
    item.setLoopEnd(0);
    item.setHookStart(0);
    item.setHookEnd(0);
    item.setBackColour(kButtonFace);
    item.setForeColour(kButtonText);
    // The same 10 is written to txtMaxLoop below; change the two together.
    item.setLoopCount(10);

    const QString zero = ql::formatSeconds(0, ql::tsHundredths);
    for (QLineEdit *field : {mtxtTiming[7], mtxtTiming[2], mtxtTiming[3], mtxtTiming[4], mtxtLoopStart, mtxtLoopEnd,
                             mtxtTiming[5], mtxtTiming[6]})
        field->setText(zero);

    txtMaxLoop->setText(QStringLiteral("10"));
    chkMaxLoop->setChecked(true);
    chkLoopJump->setChecked(false);
    chkLoop->setChecked(false);
    // Called directly because setChecked sends no signal when the box is already unticked, and
    // whatever hangs on it must be reset in any case.
    chkLoop_Click();

    for (size_t pair : pairs) {
        comboHWLine[pair]->setCurrentIndex(0);
        // The row is usually 0 already after the fill above, and Qt would then send nothing, so
        // the handling is called by hand.
        comboHWLine_Change(pair);
        comboHWType[pair]->setCurrentIndex(0);
    }

    lblLength->setText(QStringLiteral("00:00:00.00"));
    imgComboEndType->setCurrentIndex(0);

    chkCopyrightCode->setChecked(false);
    listCopyrightCode->setCurrentIndex(0);
    for (QLineEdit *text : {txtProductTitle, txtMusicTitle, txtRecordLabel, txtRecordNumber, txtISRC, txtComposer,
                            txtPerformer, txtPublisher, txtRightsManagementRef})
        text->setText(QString());
    const QString noDuration = ql::formatSeconds(0, ql::tsHMS);
    chkCopyrightTotalDuration->setChecked(false);
    mtxtCopyrightTotalDuration->setText(noDuration);
    chkCopyrightMusicDuration->setChecked(false);
    mtxtCopyrightMusicDuration->setText(noDuration);

    txtURL->setText(QString());
    txtOnlineStoreRef->setText(QString());
    txtWebNotes->setPlainText(QString());
    for (size_t n = 1; n <= 3; ++n) {
        txtCustomField[n]->setText(QString());
        // The captions come from the settings; without them the fields are emptied but the old
        // captions stay.
        if (wall)
            lblCustomFieldDesc[n]->setText(wall->CustomFieldName(int32_t(n)) + QLatin1Char(':'));
    }
    txtNotes->setPlainText(QString());

    chkKillDate->setChecked(false);
    // One year from today, with English month names whatever the system's language, as in "05
    // March" and the year. From 29 February, Qt gives 28 February of the next year.
    txtKillDate->setText(
        QLocale(QLocale::English).toString(services::nowLocal().date().addYears(1), QStringLiteral("dd MMMM yyyy")));
    // Setting the text moves no focus, so the handling that normally follows typing is started
    // here.
    txtKillDate_LostFocus();

    if (Flags == 0) {
        tbsDetails->setCurrentIndex(0);
        tbsDetails_Click();
    }
    // The guards come down only once the controls are filled, and before ClearEdits and
    // UpdateButtons, so that those two work on the window in its ordinary state.
    bUpdatingTimes = bLoadingInfo = bValidatingTimes = false;
    ClearEdits();
    UpdateButtons();
    if (Flags & 1)
        SetupEditor(Flags);
    // A plain file's position and selection readouts follow the emptied
    // surface.
    if (mbStandaloneMode)
        ctlEditor_CursorChanged();
    qlGeneral::WriteTrace(QStringLiteral("Finish frmVelourEdit:ClearDetails"), qlGeneral::kTraceEntryLevel,
                          qlGeneral::tiOutdent);
}

} // namespace desk
