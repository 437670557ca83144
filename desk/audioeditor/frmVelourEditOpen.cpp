// Opening a cart of the audio store in the window, and whether the players
// hold the cart being edited.
#include "frmVelourEdit.h"

#include "dispatch/DispatcherState.h"
#include "dispatch/ItemWindows.h"
#include "players/AudioPlayer_FN.h"
#include "run/ProgramObjects.h"

#include "audio/MultimediaNCTAdditions.h"
#include "text/TextRoutines.h"
#include "trace/Trace.h"
#include "widgets/ui/UserInterfaceUtility.h"

#include "audiofile/AudioFormat.h"
#include "audiostore/DuzoRazAudio.h"
#include "audiostore/HDItem.h"
#include "audiostore/RunAudioSettings.h"
#include "hoverbutton/uHoverButton.h"
#include "services/Interaction.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>

namespace desk {

namespace {
void step(const QString &text)
{
    qlGeneral::WriteTrace(text, qlGeneral::kTraceEntryLevel);
}
// Closes the indent that OpenHDItem opens with its Start line. Each return after that line must
// come through here, or later trace lines stay indented too deep.
void leave(const QString &text)
{
    qlGeneral::WriteTrace(text, qlGeneral::kTraceEntryLevel, qlGeneral::tiOutdent);
}
} // namespace

// Without a store it returns false and leaves the window as it was. With an empty reference or an
// unknown cart it also returns false, but by then the window has been cleared and EditHDRef
// changed.
bool frmVelourEdit::OpenHDItem(const QString &HDRef, int32_t OpenAudio, bool bShowBeforeWaveDisplay)
{
    qlGeneral::WriteTrace(QStringLiteral("Start frmVelourEdit:OpenHDItem"), qlGeneral::kTraceEntryLevel,
                          qlGeneral::tiIndent);
    const auto store = programObjects().DuzoRazAudio;
    if (!store) {
        leave(QStringLiteral("Exit frmVelourEdit:OpenHDItem - No Playout System Audio"));
        return false;
    }
    ClearDetails(OpenAudio == emFullEditor ? 2 : 6);
    EditHDRef = HDRef.trimmed();
    lblCartNumber->setText(QStringLiteral(" Cart No: ") + EditHDRef);
    // Both stay off until the end of a successful open, so a click handled by letEventsRun below
    // cannot start another open halfway through this one.
    hovNavPrevious->setEnabled(false);
    hovNavNext->setEnabled(false);
    UpdateCaption();
    if (EditHDRef.isEmpty()) {
        leave(QStringLiteral("Exit frmVelourEdit:OpenHDItem - No Edit HD Reference"));
        return false;
    }
    const auto found = store->GetHDItem(HDRef, audiostore::kLoadEverything);
    if (!found) {
        leave(QStringLiteral("Exit frmVelourEdit:OpenHDItem - No HD Item Object"));
        return false;
    }
    services::BusyPointer busy;
    mclsAudioInformation = found;
    auto &item = *mclsAudioInformation;
    // Marked while the window holds the cart; the window's release clears it.
    store->MarkCartFileBeingEdited(EditHDRef, true);

    const auto &settings = programObjects().AudioSettings;
    const auto storeFormat = settings ? settings->DefaultAudioFormat() : std::make_shared<audiofile::AudioFormat>();
    // Written as a negated test so that zero, negative and NaN lengths all come here. Such an item
    // takes the store's default type and the file name the cart has in that type, which is the
    // file measured below.
    if (!(item.Length() > 0)) {
        item.setFileType(storeFormat->FileType());
        item.setFileName(store->CartFileName(EditHDRef, storeFormat->FileType()));
        if (item.AudioFormat())
            item.AudioFormat()->setFormatKey(storeFormat->FormatKey());
    }

    // Kept before the measured length overwrites it; the choices below compare the two.
    const float oldLength = item.Length();
    step(QStringLiteral("Getting AudioFileLength"));
    item.setLength(float(MultimediaNCTAdditions::GetAudioFileDuration(item.FileName())));
    // A stored length of 0 with a measured -1 becomes 0, so the cart is not taken for a new one
    // and its points are not reset.
    if (oldLength == 0 && item.Length() < 0)
        item.setLength(0);
    item.setAudioEnd(item.Length());

    // A negative length on either side makes the stored points meaningless, so they go to 0 and
    // the extro to the measured end. With a stored -1 and a measured 12.5, the extro becomes 12.5.
    if (oldLength < 0 || item.Length() < 0) {
        item.setIntroStart(0);
        item.setIntroMid(0);
        item.setIntroEnd(0);
        item.setHookStart(0);
        item.setHookEnd(0);
        item.setLoopStart(0);
        item.setLoopEnd(0);
        item.setExtro(item.Length());
        if (item.Length() == -1) {
            // A new cart: news audio in the user's category.
            item.setContentTypeNumber(18);
            item.setCategoryNumber(Desk4_FN::audioDefaultCategory());
            // The lists show what the item now holds; showing it is no edit.
            const bool loading = bLoadingInfo;
            // The old value is put back afterwards rather than false, so a load already under way
            // around this call stays marked as loading.
            bLoadingInfo = true;
            const auto &ui = ql::userInterfaceUtility();
            comboContentType->setCurrentIndex(ui.FindItemData(comboContentType, 18));
            comboCategory->setCurrentIndex(ui.FindItemData(comboCategory, int(item.CategoryNumber())));
            bLoadingInfo = loading;
        }
    } else if (!qlGeneral::IsWithinTolerance(oldLength, item.Length(), 0.05)) {
        // For an old length of 30.0 and a measured 30.5, an extro at 29.98 moves to 30.5, while
        // one at 20.0 stays.
        step(QStringLiteral("Updating Cart header due to length mismatch"));
        // An extro at or near the old end (or at 0) follows the new end; one
        // inside the audio stays.
        if (!(oldLength - 0.05 > item.Extro() && item.Extro() > 0.05))
            item.setExtro(item.Length());
        // A result other than zero is only traced; the cart still opens with the corrected length
        // in memory.
        if (const int32_t result = store->StoreHDItem(EditHDRef, item, audiostore::kSaveAudioItem, 0, true))
            step(QStringLiteral("Storing the corrected length gave %1").arg(result));
    }

    // One colour differing from these two values is enough to untick the box. Nothing here ticks
    // it again.
    if (item.BackColour() != int32_t(0x8000000F) || item.ForeColour() != int32_t(0x80000012))
        static_cast<QCheckBox *>(chkDefaultColours)->setChecked(false);

    step(QStringLiteral("Reading any Pictures"));
    // Needs mclsAudioInformation, which it uses without a check, and EditHDRef; both are set
    // above. It also takes the picture count from the store.
    DisplayPictures();

    if (bShowBeforeWaveDisplay) {
        step(QStringLiteral("Showing before Wave Display"));
        ItemWindows::Show(*this);
        step(QStringLiteral("Setting focus to Description1 If possible"));
        if (txtDescription[1]->isVisible())
            txtDescription[1]->setFocus();
    }
    // Gives a window just shown the chance to paint before the details are loaded.
    letEventsRun();
    step(QStringLiteral("Calling DisplayDetails (%1)").arg(OpenAudio));
    DisplayDetails(OpenAudio);

    // Comes after the fields are filled, so that changes marked while filling them do not count as
    // the user's edits.
    ClearEdits();
    update();
    hovNavPrevious->setEnabled(!store->PreviousCart(HDRef).isEmpty());
    hovNavNext->setEnabled(!store->NextCart(HDRef).isEmpty());
    leave(QStringLiteral("Finish frmVelourEdit:OpenHDItem"));
    return true;
}

// Asks the recorder first, then each player, and stops at the first that holds the cart. Without a
// players object the answer is false.
bool frmVelourEdit::IsCartInUse() const
{
    const auto players = AudioPlayer_FN::Players();
    if (!players)
        return false;
    if (const auto *recorder = players->Recorder(); recorder && recorder->HoldsCart(EditHDRef))
        return true;
    // Players are numbered from 1 to Count inclusive, and a number without a player is skipped.
    for (int16_t n = 1; n <= players->Count(); ++n)
        if (const auto *player = players->Item(n); player && player->HoldsCart(EditHDRef))
            return true;
    return false;
}

} // namespace desk
