// The preferences dialog's OK and Reset All: the checks, the writing of
// every preference, the save of the user through the directory and the one
// announcement of the change; the unread duration's limits.
#include "frmCustomise.h"

#include "uAudioPreferences.h"

#include "run/ProgramObjects.h"

#include "widgets/controls/uComboImageBox.h"
#include "directory/Directory.h"
#include "directory/DirectoryUser.h"
#include "listsettings/uListSettings.h"
#include "services/Interaction.h"
#include "trace/Trace.h"
#include "utility/GlobalUtility.h"
#include "utility/UtilityObjects.h"
#include "vb/VbMath.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTreeWidget>

namespace setup {

namespace {

// A number box's value: its leading number, 0 when it holds none.
double boxValue(const QLineEdit *box)
{
    // Returns a double so that callers can multiply or compare before they round; each of them
    // does its own rounding to a whole number.
    const QString text = box->text().trimmed();
    return text.isEmpty() ? 0.0 : ql::vbVal(text);
}

// The unread duration's whole minutes, held to 1 to 99.
int32_t unreadMinutes(const QLineEdit *box)
{
    // Rounds first and clamps afterwards, so the result is always in range: an empty box or 0
    // gives 1, and 250 gives 99.
    return ql::globalUtility().ClampLong(ql::vbRoundToInt(boxValue(box)), 1, 99);
}

// Clears the user's update-in-progress flag on every way out.
class UpdateInProgress {
public:
    // The flag is set and cleared outright, not counted or restored, so two of these must not be
    // nested for the same user: the inner one would clear the flag while the outer one is still at
    // work.
    explicit UpdateInProgress(directory::DirectoryUser &user) : m_user(user) { m_user.setUpdateInProgress(true); }
    ~UpdateInProgress() { m_user.setUpdateInProgress(false); }
    // A copy would clear the flag from its own destructor while the original is still in use.
    UpdateInProgress(const UpdateInProgress &) = delete;
    UpdateInProgress &operator=(const UpdateInProgress &) = delete;

private:
    // Held by reference; the user must outlive this object. ValidateAndSave ensures that with its
    // own shared pointer.
    directory::DirectoryUser &m_user;
};

const QString kNotLoggedOn = QStringLiteral("Nobody is logged on to the Directory.");

} // namespace

void frmCustomise::txtRecentUnreadItemsDuration_LostFocus()
{
    // Writes the corrected minutes back into the box, so the user sees the value that will be
    // stored.
    txtRecentUnreadItemsDuration->setText(QString::number(unreadMinutes(txtRecentUnreadItemsDuration)));
}

// Sets no update-in-progress flag itself; ValidateAndSave holds that around the call. Any other
// caller has to decide for itself whether the single writes may be announced.
bool frmCustomise::UpdatePreferencesObject()
{
    m_lastError.clear();
    const std::shared_ptr<directory::DirectoryUser> user = desk::loggedOnUser();
    if (!user) {
        m_lastError = kNotLoggedOn;
        return false;
    }
    directory::UserPreferences &preferences = user->Preferences();
    // Every value is written even after a refusal; the first reason is kept.
    bool stored = true;
    // The write is the argument and has already happened when this runs, so an earlier refusal
    // does not stop later writes. It must wrap each write directly, because LastError is read for
    // the write just made.
    const auto check = [&](bool written) {
        if (!written && stored) {
            stored = false;
            m_lastError = preferences.LastError();
        }
    };

    // A combo without a choice leaves the stored category alone. After the checks in
    // ValidateAndSave that can only be a combo with no entries.
    if (comboDefStoryCategory->ChosenIndex() >= 0)
        check(preferences.setDefaultStoryCategory(int16_t(comboDefStoryCategory->SelectedItemNumber())));
    if (comboDefAudioCat->ChosenIndex() >= 0)
        check(preferences.SetPreference(QStringLiteral("AudioDefaultCategory"), comboDefAudioCat->SelectedItemNumber(),
                                        0));
    if (comboDefBulletinCat->ChosenIndex() >= 0)
        check(preferences.SetPreference(QStringLiteral("BulletinDefaultCategory"),
                                        comboDefBulletinCat->SelectedItemNumber(), 1));

    // The key must be spelled as in kNewsOptions, where fillNewsOptions took it from when it added
    // the row with state 1 or 0.
    const auto ticked = [this](const char *key) { return ctlNewsOptions->ItemState(QLatin1String(key)) > 0; };
    check(preferences.setStoriesListSortCategories(ticked("StoriesListSortCategories")));
    check(preferences.setDisplayItemPreview(ticked("DisplayItemPreview")));
    check(preferences.setStoriesListCategoryColours(ticked("StoriesListCategoryColours")));
    check(preferences.setUseSoundEx(ticked("UseSoundEx")));
    check(preferences.setStoryTickerShowMinimised(ticked("StoryTickerShowMinimised")));
    // name is the stored preference and row the key in the options list; they differ for the audio
    // flash. The defaults repeat those of kNewsOptions and have to stay equal to them.
    const struct {
        const char *name;
        const char *row;
        bool defaultValue;
    } byName[] = {{"OpenWindowsTiled", "OpenWindowsTiled", false},
                  {"AudioFlashOnCapture4", "AudioFlashOnCapture", false},
                  {"AudioAlwaysUseExternalEditor", "AudioAlwaysUseExternalEditor", false},
                  {"StoryUseCartBrowser", "StoryUseCartBrowser", false},
                  {"AudioRecorderDisplay", "AudioRecorderDisplay", true}};
    for (const auto &entry : byName)
        check(preferences.SetPreference(QLatin1String(entry.name), ticked(entry.row), entry.defaultValue));

    // OK pressed with Enter in the box skips its own correction.
    txtRecentUnreadItemsDuration_LostFocus();
    // The stored unit is seconds, so the value lies between 60 and 5940.
    check(preferences.setRecentUnreadItemsSeconds(unreadMinutes(txtRecentUnreadItemsDuration) * 60));

    // Collecting starts at the first top-level node; a tree without one leaves the list empty.
    QString ticker;
    if (QTreeWidgetItem *root = treeStoryCats->topLevelItem(0))
        CollectTickedCategories(root, ticker);
    check(preferences.SetPreference(QStringLiteral("StoryTickerCategories"), ticker, QString()));

    for (int n = 1; n <= 3; ++n) {
        check(preferences.setStoryIndexCaption(n, txtStoryIndexCaption[n]->text()));
        // Without a selected unit the factor is 0 and the filter is written as 0 hours. Otherwise
        // 2 with "Weeks" gives 2 * 168 = 336, rounded only after the multiplication.
        const int hoursPerUnit = comboItemIndexPeriod[n]->currentIndex() >= 0
                                     ? comboItemIndexPeriod[n]->currentData().toInt()
                                     : 0;
        check(preferences.setStoryIndexHours(n, ql::vbRoundToInt(boxValue(txtStoryIndexNumber[n]) * hoursPerUnit)));
    }

    // Only the upper limit is applied here, and it is shown in the box: 90 becomes 60. An empty
    // box hands 0 to the setter.
    if (boxValue(txtUpdateInterval) > 60)
        txtUpdateInterval->setText(QStringLiteral("60"));
    check(preferences.setListUpdateInterval(ql::vbRoundToInt(boxValue(txtUpdateInterval))));

    // A stored order the dialog does not offer stays as it was.
    if (comboItemListSortOrder->currentIndex() >= 0)
        check(preferences.setItemListSortOrder(comboItemListSortOrder->currentData().toInt()));
    return stored;
}

bool frmCustomise::warnNoSelection(ql::uComboImageBox *combo, const QString &message)
{
    // True means the user was warned and saving must stop. A combo without any entries passes,
    // since there would be nothing to select and the dialog could never be saved.
    if (combo->count() == 0 || combo->ChosenIndex() >= 0)
        return false;
    services::msgBox(message, services::vbExclamation);
    return true;
}

// All checks come before the first write, so a rejected selection leaves the preferences
// untouched. A false result makes cmdOK_Click keep the dialog open with the user's entries.
bool frmCustomise::ValidateAndSave()
{
    qlGeneral::TraceScope trace("frmCustomise", "ValidateAndSave");
    if (warnNoSelection(comboDefStoryCategory, tr("You must select a Default Story Category")))
        return false;
    // The story category must have a number above 0: an entry numbered 0 is refused by name, 1 is
    // accepted. The index is tested again because an empty combo gets past the warning above.
    if (comboDefStoryCategory->ChosenIndex() >= 0 && comboDefStoryCategory->SelectedItemNumber() <= 0) {
        services::msgBox(tr("You cannot set the Default Story Category to be the '") +
                             comboDefStoryCategory->currentText() + tr("' category"),
                         services::vbExclamation);
        return false;
    }
    // Any audio category is accepted, the root included.
    if (warnNoSelection(comboDefAudioCat, tr("You must select a Default Audio Category")))
        return false;
    if (warnNoSelection(comboDefBulletinCat, tr("You must select a Default Bulletin Category")))
        return false;

    // The directory is kept in a local because the same object must save the user and then supply
    // the reason if it refuses.
    const std::shared_ptr<directory::Directory> directory = desk::programObjects().Directory;
    const std::shared_ptr<directory::DirectoryUser> user = directory ? directory->CurrentUser() : nullptr;
    bool saved = false;
    {
        // The inner block ends the busy pointer before a message box opens. The update flag is
        // also cleared by then, so the announcement below is made with no update in progress.
        services::BusyPointer busy;
        if (!user) {
            m_lastError = kNotLoggedOn;
        } else {
            // The writes announce nothing one by one: the dialog announces
            // them all once the user is saved.
            UpdateInProgress updating(*user);
            // Each step runs only if the one before it succeeded, so the user is not saved when a
            // preference or the audio page failed. On failure here m_lastError has already been
            // filled in by the call.
            if (UpdatePreferencesObject()) {
                if (!ctlDorededad3Preferences->Apply())
                    m_lastError = tr("The audio preferences could not be stored.");
                else if (!directory->SaveContact(*user))
                    m_lastError = directory->LastError();
                else
                    saved = true;
            }
        }
    }
    if (!saved) {
        qlGeneral::WriteTrace(QStringLiteral("frmCustomise: preferences not saved - ") + m_lastError, 5);
        services::msgBox(tr("Your preferences could not be saved.") + QStringLiteral("\n\n") + m_lastError,
                         services::vbExclamation);
        return false;
    }
    // user cannot be null here, since saved becomes true only in the branch that has one.
    user->AnnounceChange(kAnnounceMask, QString());
    return true;
}

void frmCustomise::cmdOK_Click()
{
    if (!ValidateAndSave())
        return;
    done(Accepted);
    Unload(desk::vbFormCode);
}

void frmCustomise::cmdResetPreferences_Click()
{
    const QString consequence = tr("This will remove any changes you have made to the look and feel of Orvella News!");
    // The second button, No, is the default, so pressing Enter without reading resets nothing. The
    // same style serves both questions.
    const int style = services::vbYesNo | services::vbQuestion | services::vbDefaultButton2;
    if (services::msgBox(tr("Are you sure you want to reset all of your Preferences used in this application to the "
                            "defaults?") +
                             QStringLiteral("\n\n") + consequence,
                         style) != services::vbYes)
        return;
    if (services::msgBox(tr("Are you ABSOLUTELY sure you want to reset all of your Preferences used in this "
                            "application to the defaults?") +
                             QStringLiteral("\n\n") + consequence,
                         style) != services::vbYes)
        return;
    // Does not go through ValidateAndSave: entries changed in the dialog but not yet saved are
    // dropped, and no selection is checked.
    const std::shared_ptr<directory::DirectoryUser> user = desk::loggedOnUser();
    if (!user || !user->ResetPreferences(kResetMask)) {
        services::msgBox(tr("Your preferences could not be reset.") + QStringLiteral("\n\n") +
                             (user ? user->LastError() : kNotLoggedOn),
                         services::vbExclamation);
        return;
    }
    // The dialog closes instead of reloading. Its controls still show the values from before the
    // reset, and a later OK would write them back.
    done(Accepted);
    Unload(desk::vbFormCode);
}

} // namespace setup
