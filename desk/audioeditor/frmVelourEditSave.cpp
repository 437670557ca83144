// Saving what the window shows back into its cart: the checks that refuse
// what the audio store cannot take, the edited audio written in the full
// editor, the timing points tidied, the hardware codes taken from their
// combos, the store, and the news to the window that asked for the edit.
#include "frmVelourEdit.h"

#include "dispatch/Desk4_FN.h"
#include "run/ProgramObjects.h"
#include "startup/Desk4_Common_API.h"

#include "carts/AudioManipulation_FN.h"
#include "errors/ErrorReporting.h"

#include "VelourEditTiming.h"
#include "audiostore/DarirarerSettings.h"
#include "audiostore/DuzoRazAudio.h"
#include "audiostore/HDItem.h"
#include "audiostore/IAudioCallback.h"
#include "audiostore/TimingPointAction.h"
#include "services/Interaction.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QLocale>
#include <QTabBar>

namespace desk {

namespace {

// Takes the edited item from the window to the store. SaveItem is the entry and chooses between a
// plain file and a cart. SaveCart first asks for permission and for a refusal text, both before it
// touches the item. It then holds bSavingInfo while it changes the item in place, writes the audio
// if the full editor is open, tidies the timings and stores the result. The edits are cleared only
// after the store has answered 0, so a failed save still counts as unsaved.
constexpr int32_t kSecurityApplication = 2;
constexpr int32_t kSecurityActionReference = 3;
const QString kSecurityAction = QStringLiteral("VelourEdit Audio");
constexpr int kLongestCommandName = 12;

// Cleared on every way out, so a failure half-way never leaves the window
// unable to close.
class SavingGuard {
public:
    explicit SavingGuard(bool &flag) : m_flag(flag) { m_flag = true; }
    ~SavingGuard() { m_flag = false; }
    // A copy would clear the flag when it died, while the first guard still needed it set.
    SavingGuard(const SavingGuard &) = delete;
    SavingGuard &operator=(const SavingGuard &) = delete;

private:
    bool &m_flag;
};

bool refuse(const QString &message, int icon = services::vbExclamation)
{
    services::msgBox(message, icon);
    return false;
}

// The first blank-separated word of a line combo's text as a number
// ("<N/A>" and other words give 0).
int32_t lineNumberOf(const QComboBox *combo)
{
    // Trimming comes first, since a leading blank would make the first section empty and the line
    // number 0.
    const QString word = combo->currentText().trimmed().section(QLatin1Char(' '), 0, 0);
    // The cast drops any fraction: "3 Relay" gives 3 and "2.7" gives 2.
    return int32_t(word.toDouble());
}

} // namespace

bool frmVelourEdit::SaveItem()
{
    if (mbStandaloneMode)
        return SaveFile();
    return SaveCart();
}

// Returns the reason for the first check that fails, or an empty string when the item may be
// saved. It changes nothing. The store and the item must exist, which SaveCart tests before
// calling.
QString frmVelourEdit::SaveRefusal() const
{
    const auto &item = *mclsAudioInformation;
    const auto wall = programObjects().DuzoRazAudio->DarirarerSettings();
    // Both the item and the combo must hold a choice: category 0 with no combo row selected is
    // still refused.
    if (wall && wall->UseCategories() && item.ContentType() == 1 &&
        (item.Category() < 0 || comboCategory->currentIndex() < 0))
        return QStringLiteral("You must select a Music Category");
    // Exactly 4.5 passes and 4.4 is refused. The locale writes the limit in the message with the
    // user's own decimal sign.
    if (chkLoop->isChecked() && item.LoopStart() < 4.5f)
        return QStringLiteral("You cannot set a Loop-Start earlier than ") + QLocale().toString(4.5) +
               QStringLiteral(" seconds");
    if (item.Title().trimmed().isEmpty() && item.Artist(1).trimmed().isEmpty() &&
        item.Description(1).trimmed().isEmpty())
        return QStringLiteral("You must fill at least one Title/Artist or Description line");
    // Equal points pass, so an item with no intro, both at 0, can be saved.
    if (item.IntroStart() > item.IntroEnd())
        return QStringLiteral("Your Intro Start cannot be greater than the Intro End");
    if (mbExtendedTimings && item.IntroMid() > item.IntroEnd())
        return QStringLiteral("Your Intro Mid cannot be greater than the Intro End");
    const std::pair<std::shared_ptr<audiostore::TimingCommand>, const char *> commands[] = {
        {item.LinkedCommand(), "a 'Linked Command'"},         {item.IntroStartCommand(), "an 'Intro Start Command'"},
        {item.IntroMidCommand(), "a 'Intro Mid Command'"},    {item.IntroEndCommand(), "a 'Intro End Command'"},
        {item.HookStartCommand(), "a 'Hook Start Command'"},  {item.HookEndCommand(), "a 'Hook End Command'"},
        {item.ExtroCommand(), "a 'Extro Command'"}};
    // The first offender in list order is named. Twelve characters pass, thirteen are refused, and
    // a missing command is skipped.
    for (const auto &[command, name] : commands)
        if (command && command->CommandName().length() > kLongestCommandName)
            return QStringLiteral("You cannot select ") + QString::fromLatin1(name) +
                   QStringLiteral(" with a name that is more than ") + QString::number(kLongestCommandName) +
                   QStringLiteral(" characters long");
    return {};
}

bool frmVelourEdit::SaveCart()
{
    const auto store = programObjects().DuzoRazAudio;
    if (!store || !mclsAudioInformation)
        return false;
    if (!AudioManipulation_FN::CanEditCart(EditHDRef, true)) {
        Desk4_Common_API::LogAction(kSecurityApplication, kSecurityActionReference, kSecurityAction,
                                    EditHDRef + QStringLiteral(" - Cannot write to cart"), 0);
        return false;
    }
    if (const QString refusal = SaveRefusal(); !refusal.isEmpty()) {
        // This prefix is how the missing-text refusal is told from the others, so it has to match
        // the wording in SaveRefusal.
        if (refusal.startsWith(QStringLiteral("You must fill"))) {
            services::msgBox(refusal, services::vbInformation);
            tbsDetails->setCurrentIndex(0);
            tbsDetails_Click();
            // Tested after the tab change, because a field on a hidden tab cannot usefully take
            // the focus.
            if (txtDescription[1]->isVisible())
                txtDescription[1]->setFocus();
            return false;
        }
        return refuse(refusal);
    }
    // Must stay ahead of the guard: a nested call that got as far as making one would clear the
    // outer save's flag on its way out.
    if (bSavingInfo)
        return false;
    SavingGuard saving(bSavingInfo);
    auto &item = *mclsAudioInformation;

    // The checks passed: from here the item changes.
    if (txtDescription[1]->text().isEmpty() && !mbDisplayDescriptions) {
        txtDescription[1]->setText(QStringLiteral("New Audio"));
        item.setTitle(QStringLiteral("New Audio"));
        SetTextEdited();
    }
    const auto wall = store->DarirarerSettings();
    // With no settings at all the category is left as it is; it is reset only when categories are
    // known to be off.
    if (wall && !wall->UseCategories())
        item.setCategory(0);
    if (static_cast<QCheckBox *>(chkDefaultColours)->isChecked()) {
        // The constant does not fit a signed 32-bit integer, so the cast keeps its bits as a
        // negative number.
        item.setBackColour(int32_t(0x8000000F));
        item.setForeColour(int32_t(0x80000012));
    }
    // The log comes from the stored cart, not from the window's item. It is cleared first so that
    // entries are not doubled, and entries count from 1. A cart not yet stored keeps the item's
    // own log.
    if (const auto stored = store->GetHDItem(EditHDRef, 3)) {
        item.ClearLog();
        for (int i = 1; i <= stored->LogEntryCount(); ++i)
            item.AddLogEntry(stored->LogEntryDate(i), stored->LogEntryText(i));
        item.setLogTotal(stored->LogTotal());
    }
    if (item.FileName().isEmpty())
        item.setFileName(store->CartFileName(EditHDRef, item.FileType()));

    // Runs before the store call, so a failed audio write leaves the stored entry alone. The item
    // in memory keeps the changes made above.
    if (mlngEditorMode == emFullEditor && !WriteCartAudio())
        return false;

    // A negative length is raised to 0 first, because it is the upper bound below. The order
    // matters from here on: each call uses bounds tidied by the lines before it. With a length of
    // 180 and an audio end of 200, the call gets 200, the tidied audio start and 180.
    item.setLength(std::max(item.Length(), 0.0f));
    const double length = item.Length();
    item.setAudioStart(float(velourtiming::ClampTiming(item.AudioStart(), 0, length)));
    item.setAudioEnd(float(velourtiming::ClampTiming(item.AudioEnd(), item.AudioStart(), length)));
    item.setIntroStart(float(velourtiming::ClampTiming(item.IntroStart(), 0, length)));
    item.setIntroEnd(float(velourtiming::ClampTiming(item.IntroEnd(), item.IntroStart(), length)));
    item.setIntroMid(float(velourtiming::ClampTiming(item.IntroMid(), 0, item.IntroEnd())));
    item.setExtro(float(velourtiming::ClampTiming(item.Extro(), item.IntroEnd(), item.AudioEnd())));

    // The order has to match comboHWLine and comboHWType, which are read with the same index, and
    // neither may grow past this list.
    const std::shared_ptr<audiostore::TimingCommand> coded[] = {item.IntroStartCommand(), item.IntroEndCommand(),
                                                                item.HookStartCommand(), item.HookEndCommand(),
                                                                item.ExtroCommand()};
    for (size_t i = 0; i < comboHWLine.size(); ++i) {
        if (!coded[i] || !comboHWLine[i] || !comboHWType[i])
            continue;
        coded[i]->setHardwareLine(lineNumberOf(comboHWLine[i]));
        // The row number itself is stored as the type, so reordering the combo's rows would change
        // the meaning of saved carts.
        coded[i]->setHardwareType(comboHWType[i]->currentIndex());
    }

    const int32_t result = store->StoreHDItem(EditHDRef, item, -1, 0, true);
    if (result != 0) {
        qlGeneral::ErrorMessage(QStringLiteral("saving cart ") + EditHDRef, result, false);
        return false;
    }
    Desk4_FN::AddToMRUAudio(EditHDRef);
    if (auto *callback = m_callbackForm) {
        // The callback works on a copy, so EditHDRef stays as it is for the log line below.
        QString cart = EditHDRef, none;
        bool cancel = false;
        try {
            callback->Callback(2, cart, none, 0, cancel);
        } catch (...) {
            // The asking window's troubles are its own; the cart is saved.
        }
    }
    // Events run while the guard is still alive, so a save started from one of them stops at the
    // bSavingInfo test.
    letEventsRun();
    show();
    Desk4_Common_API::LogAction(kSecurityApplication, kSecurityActionReference, kSecurityAction, EditHDRef, 1);
    ClearEdits();
    return true;
}

} // namespace desk
