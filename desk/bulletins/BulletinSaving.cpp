/*
 * Saves a bulletin over its own row, as a new one or over another of the same title, asking the
 * person before something is replaced. SaveNewsBulletin checks rights, then the lock, then looks
 * the title up within the category; the reference found, or 0 for none, is put on the bulletin
 * before the database call. The bulletin passed in is therefore changed along the way, and false
 * covers a refusal or a cancelled question as well as a failed save.
 */
#include "BulletinSaving.h"

#include "dispatch/ColleagueSaves.h"

#include "dispatch/DispatcherState.h"
#include "run/ProgramObjects.h"

#include "trace/Trace.h"
#include "widgets/windows/GoodInputBox.h"
#include "widgets/windows/MainWindowServices.h"
#include "widgets/windows/frmSelectCategory.h"

#include "directory/DirectoryUser.h"
#include "newscore/items/NewsItemTypes.h"
#include "newscore/items/cNewsBulletin.h"
#include "newscore/newsdb/cNewsDB.h"
#include "newscore/rights/WriteGuard.h"
#include "services/Interaction.h"

#include <QRegularExpression>

namespace desk {

namespace {

// Limits both the proposed copy title and what can be typed in its place.
constexpr int kTitleLength = 250;

// True when the person lets the other bulletin of that title go.
bool overwriteAllowed(const QString &title)
{
    return services::msgBox(QStringLiteral("There is already a bulletin with the Title '") + title +
                                QStringLiteral("'\n\nDo you want to Overwrite it?"),
                            services::vbYesNo | services::vbQuestion) == services::vbYes;
}

} // namespace

bool ChooseCopyTitleAndCategory(newscore::cNewsDB &db, QString &title, int16_t &category)
{
    int16_t chosen = Desk4_FN::bulletinDefaultCategory();
    // Works on copies, so a cancelled chooser leaves the caller's title and category untouched.
    // Every "template", in capitals or not, becomes one space, so the name offered for a bulletin
    // made from a template no longer says so.
    QString proposed = title;
    proposed.replace(QRegularExpression(QStringLiteral("template"), QRegularExpression::CaseInsensitiveOption),
                     QStringLiteral(" "));
    ql::frmSelectCategory chooser(ql::mainForm());
    if (!chooser.SelectCategory(db.BulletinCategories(), newscore::nitBulletin, chosen,
                                QStringLiteral("New Bulletin Title"), proposed))
        return false;
    title = proposed;
    category = chosen;
    return true;
}

bool ChooseUnlockedCopy(newscore::cNewsDB &db, newscore::cNewsBulletin &bulletin)
{
    QString title = bulletin.Title();
    int16_t category = 0;
    if (!ChooseCopyTitleAndCategory(db, title, category))
        return false;
    bulletin.setTitle(title);
    bulletin.setCategory(category);
    // With no row of its own, the bulletin treats a title already present in the category as
    // someone else's, so SaveNewsBulletin asks before replacing it.
    bulletin.setReference(0);
    bulletin.setLocked(false);
    return true;
}

bool SaveNewsBulletin(newscore::cNewsDB *db, const std::shared_ptr<newscore::cNewsBulletin> &bulletin, bool saveCopy,
                      const BulletinSaveSteps &steps)
{
    qlGeneral::TraceScope trace("BulletinSaving", "SaveNewsBulletin");
    if (!db || !bulletin) {
        trace.exit(QStringLiteral("No News Database"));
        return false;
    }
    // Which row the save writes is known only once the title is looked up;
    // a person who may write neither a stored nor a new bulletin is refused
    // now, and the database refuses the other in its turn.
    using newscore::GuardedWrite;
    const GuardedWrite likely =
        !saveCopy && bulletin->Reference() > 0 ? GuardedWrite::SaveBulletin : GuardedWrite::NewBulletin;
    const GuardedWrite other = likely == GuardedWrite::SaveBulletin ? GuardedWrite::NewBulletin : GuardedWrite::SaveBulletin;
    // Refuses only when both kinds of write are denied. A person who may create but not overwrite
    // passes here even with a stored bulletin, since a changed title can still turn the save into
    // a new one.
    if (!newscore::WriteGuard::Permits(db->Caller(), other) &&
        !newscore::WriteGuard::Check(db->Caller(), likely, false)) {
        trace.exit(QStringLiteral("No rights"));
        return false;
    }
    if (!saveCopy && bulletin->Locked()) {
        if (services::msgBox(QStringLiteral("This Bulletin is Locked so cannot be overwritten - do you want to save a "
                                            "copy of it instead?"),
                             services::vbYesNo | services::vbQuestion) != services::vbYes)
            return false;
        // A step supplied by the caller replaces the built-in dialog entirely, so it must itself
        // leave the bulletin with the title, category and reference to save under.
        const bool copied = steps.makeUnlockedCopy ? steps.makeUnlockedCopy() : ChooseUnlockedCopy(*db, *bulletin);
        if (!copied)
            return false;
    }
    // Read only now, because making an unlocked copy may have changed the title.
    const QString title = bulletin->Title();
    int32_t target = 0;

    if (saveCopy) {
        QString name;
        // The prefix adds 8 characters, so a title of 245 would reach 253 and is cut to 250 before
        // it is offered.
        const QString proposed = (QStringLiteral("Copy of ") + title).left(kTitleLength);
        if (ql::GoodInputBox(QStringLiteral("What do you want to call this copy of the current Bulletin?"),
                             QStringLiteral("Save As"), proposed, kTitleLength, name, ql::mainForm()))
            return false;
        if (name.isEmpty()) {
            services::msgBox(QStringLiteral("You must enter a title for this Bulletin"), services::vbExclamation);
            return false;
        }
        int32_t found = 0;
        if (db->BulletinTitleExistsInCategory(name, bulletin->Category(), found)) {
            if (!overwriteAllowed(name))
                return false;
            target = found;
        }
        bulletin->setTitle(name);
        if (steps.redraw)
            steps.redraw();
        // Either 0, for a new bulletin, or the row the person has just agreed to overwrite.
        bulletin->setReference(target);
        const bool saved = db->SaveBulletin(bulletin);
        if (saved) {
            // The window goes on with the copy, and says so.
            if (steps.copySaved)
                steps.copySaved(name);
            services::msgBox(QStringLiteral("A copy of this bulletin has been saved as\n\n'") + name +
                                 QLatin1Char('\''),
                             services::vbInformation);
        }
        return saved;
    }

    int32_t found = 0;
    if (db->BulletinTitleExistsInCategory(title, bulletin->Category(), found)) {
        // Finding its own row is no clash: with reference 12, a lookup giving 12 goes on silently,
        // while 30 brings up the question and, on yes, makes 30 the target.
        if (found != bulletin->Reference() && !overwriteAllowed(title))
            return false;
        target = found;
    }
    // Kept before the reference is replaced, since the choice below compares the two. A bulletin
    // read as 12 and given an unused title has target 0 and is saved as a new one.
    const int32_t read = bulletin->Reference();
    bulletin->setReference(target);
    // A new bulletin has no earlier save to clash with, and replacing another row was agreed
    // above, so both are saved directly. Only the bulletin's own row goes through the conflict
    // check.
    if (target == 0 || target != read)
        return db->SaveBulletin(bulletin);
    // Over its own row: a colleague's save since it was read is not
    // overwritten without the person's word.
    return SaveAskingAboutColleagues(
               QStringLiteral("bulletin"),
               [&](newscore::SaveConflict &conflict) { return db->SaveBulletinChecked(bulletin, conflict); },
               [&] { return db->SaveBulletin(bulletin); }) == SaveOutcome::Saved;
}

} // namespace desk
