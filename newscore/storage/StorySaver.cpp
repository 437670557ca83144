/*
 * Saves one story in three stages: it works out everything to be stored, writes it in one
 * transaction, then brings the story object up to date and runs follow-up steps that no longer
 * change the result. Inside the transaction `ok` passes from step to step, so the first failure
 * skips the remaining writes and ends in a rollback. The reasons for stopping are kept in separate
 * flags and acted on once the transaction has closed. Each of those exits puts back the cart
 * entries, which are refreshed before the transaction; the other story fields are set only after
 * the commit.
 */
#include "StorySaver.h"

#include "ChangeNotices.h"
#include "EditHistory.h"
#include "FirstCartCopy.h"
#include "SideRecord.h"
#include "StoryAttachments.h"
#include "StoryCartsWriter.h"
#include "StoryDestinationsWriter.h"
#include "StoryRowWriter.h"
#include "StoryTextChecks.h"

#include "newscore/EngineError.h"
#include "newscore/database/CartRanges.h"
#include "newscore/database/NewsSchema.h"
#include "newscore/items/cNewsStory.h"
#include "newscore/rights/WriteGuard.h"
#include "newscore/settings/cNewsDBSettings.h"

#include "audiostore/DuzoRazAudio.h"
#include "audiostore/HDItemList.h"
#include "database/Connection.h"
#include "database/Transaction.h"
#include "directory/Caller.h"
#include "directory/DirectoryUser.h"
#include "errors/ErrorReporting.h"
#include "services/Interaction.h"
#include "trace/Trace.h"
#include "utility/UtilityObjects.h"

#include <QList>

namespace newscore {

using database::Connection;

namespace {

void trace(const QString &text, int32_t level = -1)
{
    qlGeneral::WriteTrace(text, level);
}

// The story's cart entries, to be put back when the save fails.
QList<std::shared_ptr<audiostore::HDItem>> cartEntries(const cNewsStory &story)
{
    // Holds the item pointers in list order, so putBack can restore which item stands at each
    // place.
    QList<std::shared_ptr<audiostore::HDItem>> entries;
    for (int i = 1; i <= story.HDItems()->Count(); ++i)
        entries << story.HDItems()->Item(i);
    return entries;
}

void putBack(cNewsStory &story, const QList<std::shared_ptr<audiostore::HDItem>> &entries)
{
    // The list counts from 0 and the story's carts from 1, so entry 0 goes to place 1. Places are
    // replaced, not added or removed, so the cart list must be as long as it was when the entries
    // were taken.
    for (int i = 0; i < entries.size(); ++i)
        story.HDItems()->Replace(i + 1, entries.at(i), false);
}

} // namespace

// Also decides in Save whether the audio rights are tested for a person or for the system.
bool StorySaver::mayShow() const
{
    return m_context.applicationType == natEdit;
}

void StorySaver::refuse(qlGeneral::TraceScope &trace, const QString &action, const QString &traceText) const
{
    // Other programs get no message, but the trace scope is closed with the reason in either case.
    if (mayShow())
        qlGeneral::ErrorMessage(action, 0, m_context.silentMode);
    trace.closeWith(traceText);
}

bool StorySaver::Save(const std::shared_ptr<cNewsStory> &story, bool *wasEdited, qlGeneral::TraceScope &scope)
{
    const auto info = m_context.databaseInfo;
    const auto connection = m_context.connection;
    if (!info || !connection) {
        refuse(scope, QStringLiteral("saving a story because no Story Database has been opened"),
               QStringLiteral("No Database File so exiting"));
        return false;
    }
    if (info->DatabaseName().isEmpty()) {
        refuse(scope, QStringLiteral("saving a story because no Story Database has been opened (#2)"),
               QStringLiteral("No Database File so exiting"));
        return false;
    }
    if (!story) {
        refuse(scope, QStringLiteral("saving a story because no Story was supplied to save"),
               QStringLiteral("Exit cNewsDB:SaveStory - No Story Object supplied"));
        return false;
    }
    // The row write sets every column but the key, so a story holding only some of its fields
    // would overwrite the stored rest.
    if (!story->FullStory()) {
        refuse(scope, QStringLiteral("saving a story because the supplied Story was not a 'Full' story"),
               QStringLiteral("Not full story so can't save"));
        return false;
    }
    cNewsDBSettings &settings = *m_context.settings;
    // Read now because a successful save clears the flag. The refusals above return before
    // `wasEdited` is filled, so the caller's variable then keeps its old value.
    const bool edited = story->IsEdited();
    if (wasEdited)
        *wasEdited = edited;

    // What is stored, decided before anything is written.
    StoryRowWriter::SaveValues values;
    // One reading of the clock serves the row, the edit history and the change notice, so their
    // times agree.
    const double now = ql::dateUtility().CurrentDateTime();
    values.lastModified = now;
    values.created = story->Created() > 0 ? story->Created() : now;
    const bool untitled = StoryTextChecks::TitleMissing(story->Title());
    values.title = untitled ? StoryTextChecks::kUntitledStory : story->Title();
    // A GUID of nothing but white space counts as missing; any other is stored without being
    // trimmed.
    const bool newGuid = story->GUID().trimmed().isEmpty();
    values.guid = newGuid ? ql::globalUtility().NewGUID(true) : story->GUID();
    const bool checkHighlights = !settings.HighlightWords().isEmpty();
    // Without a list of highlight words the story's own flag is stored unchanged.
    values.hasHighlightWords = story->HasHighlightWords();
    if (checkHighlights) {
        trace(QStringLiteral("Checking for Highlight words"));
        // Works on a local copy: only the answer is used, and the story's body is left as it was.
        QString body = story->Body();
        values.hasHighlightWords = settings.MarkHighlightWords(body);
    }
    trace(QStringLiteral("Checking for Empty Story"));
    values.plainBody = StoryTextChecks::PlainText(story->Body());
    // Checks the story's own title, not values.title: a blank one has already become "Untitled
    // Story" there, and "No story title" would never be reported.
    const QString corruptedReason = StoryTextChecks::CorruptedReason(story->Title(), values.plainBody);

    // The carts as the audio store has them now, before the transaction.
    const auto store = m_context.audioStore;
    // Must come before GetAudioDuration, which works on the story's own cart list; entries taken
    // afterwards might not be those the caller gave.
    const auto entriesBefore = cartEntries(*story);
    story->GetAudioDuration(store.get());
    const CartRangeTest rangeTest = store ? AudioStoreRangeTest() : CartRangeTest();
    const directory::Caller caller = mayShow() ? directory::Caller::Person(m_context.currentUser)
                                               : directory::Caller::System(m_context.currentUser);
    const CartRange alterRange{settings.AlterAudioRangeStart(), settings.AlterAudioRangeEnd()};
    QList<StoryCartsWriter::Cart> carts;
    // Runs after the refresh and keeps the story's order, so carts.first() below is the story's
    // first cart. Without an audio store the numbers are taken as the story has them.
    for (int i = 1; i <= story->HDItems()->Count(); ++i) {
        const auto item = story->HDItems()->Item(i);
        StoryCartsWriter::Cart cart;
        cart.number = store ? store->NormaliseCart(item->Reference()) : item->Reference();
        cart.alterable = CanAutoAlterAudio(rangeTest, caller, alterRange, cart.number);
        cart.extro = item->Extro(1);
        carts << cart;
    }
    StoryCartsWriter::AudioDetails audio;
    audio.title = values.title;
    if (settings.SoundExTitle()) {
        trace(QStringLiteral("Setting Audio Item Title SoundEx"));
        audio.titleSoundEx = ql::globalUtility().SoundEx(values.title, true);
    }
    // Without a tree or a first category in it, the audio category keeps its default.
    if (const auto &categories = m_audioCategories; categories && categories->Item(1))
        audio.category = categories->Item(1)->ItemNumber();
    audio.outCue = story->OutCue();
    audio.author = story->Author();
    QList<std::shared_ptr<cStoryDestination>> destinations;
    for (int16_t i = 1; i <= story->NumberDestinations(); ++i)
        destinations << story->Destination(i);
    // Built before the transaction, so that filtering HTML and making SoundEx codes do not
    // lengthen the time it stays open.
    const StoryRowWriter::Row row =
        StoryRowWriter::Columns(*story, values, StoryRowWriter::SoundExSwitches::of(settings));

    // A story whose row has gone comes back as a new one: that needs the
    // right to create stories.
    const bool mayAdd = WriteGuard::Permits(m_context.caller, GuardedWrite::NewStory);
    int32_t reference = 0;
    bool saved = false;
    bool conflicted = false;
    bool refused = false;
    SaveConflict lockedOut;
    int64_t stamp = 0;
    QString failure;
    {
        // Declared before the transaction and so destroyed after it; both are gone by the time a
        // message below can appear.
        services::BusyPointer busy;
        trace(QStringLiteral("Saving Story in database"));
        database::Transaction transaction(*connection);
        bool ok = transaction.isOpen();
        // A lock a colleague set since this object was read keeps every save
        // of it out: only the lock command of a window showing the lock
        // takes it off.
        if (ok && story->Reference() > 0 && story->HasRowStamp() && !story->RowLocked()) {
            const auto lock = SaveConflicts::CheckLockFlag(*connection, schema::Stories::Table, schema::Stories::Reference,
                                                           schema::Stories::Flags, sfLocked, nitStory, story->Reference());
            // No value means the check itself failed, which is reported as a failed save; a lock
            // that was found is kept in `lockedOut` to get its own message.
            ok = lock.has_value();
            if (lock && lock->kind == SaveConflict::Kind::Locked) {
                lockedOut = *lock;
                ok = false;
            }
        }
        // Runs only when the caller asked for it through checkConflicts, and after the lock check,
        // so a lock is reported ahead of a changed stamp. Without it, a save overwrites what came
        // in between.
        if (ok && m_conflict && story->Reference() > 0 && story->HasRowStamp()) {
            const auto found = SaveConflicts::Check(*connection, schema::Stories::Table, schema::Stories::Reference,
                                                    schema::Stories::LastModified, nitStory, story->Reference(),
                                                    story->RowStamp());
            ok = found.has_value();
            if (found && found->kind != SaveConflict::Kind::None) {
                *m_conflict = *found;
                conflicted = true;
                ok = false;
            }
        }
        // Has to come before Write, which would insert a missing row without asking.
        if (ok && !mayAdd && story->Reference() > 0) {
            const std::optional<bool> exists = StoryRowWriter::RowExists(*connection, story->Reference());
            // There are three answers: false is a refusal, true lets the save go on, and an empty
            // one is a failed query, which leaves `refused` false and is reported as a database
            // failure. Testing `!exists` would mix up the first and the last.
            refused = exists == false;
            ok = exists == true;
        }
        if (ok) {
            const auto written = StoryRowWriter::Write(*connection, story->Reference(), row);
            ok = written.has_value();
            reference = written.value_or(0);
        }
        // From here on the key is `reference`, not story->Reference(): a new story still has no
        // key of its own, and one whose row had gone still has the old one. The row must therefore
        // be written first.
        ok = ok && StoryDestinationsWriter::Write(*connection, reference, destinations);
        ok = ok && StoryCartsWriter::Write(*connection, reference, carts, audio);
        ok = ok && WriteSideRecord(*connection, "edit history", [&] {
                 trace(QStringLiteral("Adding to Edit History"));
                 return EditHistory::Log(m_context, nitStory, reference, now, QString(), EditHistory::kStorySaved);
             });
        ok = ok && WriteSideRecord(*connection, "story change notice", [&] {
                 trace(QStringLiteral("Setting LastStoryFiled"));
                 return ChangeNotices::WriteNotice(settings, nitStory, now);
             });
        // Read inside the transaction, so it is the stamp of this write. Read after the commit, it
        // could be that of a colleague's later save, and the next conflict check would miss that
        // save.
        if (ok)
            stamp = SaveConflicts::ReadStamp(*connection, schema::Stories::Table, schema::Stories::Reference,
                                             schema::Stories::LastModified, reference);
        // The commit can fail too, so the story counts as saved only once it has succeeded.
        saved = ok && transaction.commit();
        if (!saved) {
            // Taken before the rollback, which uses the same connection and could replace the
            // error text.
            failure = connection->lastError();
            transaction.rollback();
        }
    }
    // In this case and the next two `saved` is false as well, so they have to be handled before
    // the general failure, which would report them as a database error.
    if (refused) {
        putBack(*story, entriesBefore);
        WriteGuard::ReportRefusal(m_context.caller, GuardedWrite::NewStory, m_context.silentMode);
        return false;
    }
    if (lockedOut.kind == SaveConflict::Kind::Locked) {
        putBack(*story, entriesBefore);
        trace(QStringLiteral("Not saved - the story was locked after it was read"));
        // A caller that asked for conflicts gets the lock through its own variable and no message
        // is shown; otherwise it is reported here.
        if (m_conflict)
            *m_conflict = lockedOut;
        else
            qlGeneral::ReportProblem(QStringLiteral("saving the story \"%1\"").arg(values.title),
                                     SaveConflicts::LockedSentence(lockedOut, QStringLiteral("story")) +
                                         QStringLiteral(", so it was not saved."),
                                     m_context.silentMode || !mayShow());
        return false;
    }
    // `m_conflict` was filled when the conflict was found, so telling the user is left to the
    // caller.
    if (conflicted) {
        putBack(*story, entriesBefore);
        trace(QStringLiteral("Not saved - another save or a deletion came in after the story was read"));
        return false;
    }
    if (!saved) {
        putBack(*story, entriesBefore);
        trace(QStringLiteral("Couldn't save story - ") + failure);
        qlGeneral::ReportProblem(QStringLiteral("saving the story \"%1\"").arg(values.title), failure,
                                 m_context.silentMode || !mayShow());
        return false;
    }

    // The story takes what was stored. A story whose row had gone (another
    // workstation deleted it, and its attachment rows and copies with it) is
    // stored under a new key: its attachments are then those stored under
    // that key, while its destinations stay, since the save wrote them.
    const bool rowHadGone = story->Reference() > 0 && reference != story->Reference();
    if (reference != story->Reference())
        story->AssignReference(reference);
    if (rowHadGone) {
        trace(QStringLiteral("The story's row had gone - stored anew as Story %1").arg(reference),
              qlGeneral::kTraceStepLevel);
        story->ClearAttachments();
        try {
            StoryAttachments::ReadNames(connection.get(), story.get());
        } catch (const EngineError &error) {
            // The story is already committed, so the error is only traced; letting it out would
            // make a stored story look unsaved.
            trace(QStringLiteral("Couldn't read the story's attachments - ") + error.Description(),
                  qlGeneral::kTraceStepLevel);
        }
    }
    story->setLastModified(values.lastModified);
    // Gives the object the stamp of its own write; with the old one, the next save would take this
    // one for a colleague's.
    story->setRowStamp(stamp);
    // Follows the flags just written. A story stored as locked skips the lock check on its next
    // save, while one stored unlocked is checked again.
    story->setRowLocked((story->flags() & sfLocked) != 0);
    story->setCreated(values.created);
    if (untitled)
        story->setTitle(values.title);
    if (newGuid)
        story->setGUID(values.guid);
    if (checkHighlights)
        story->setHasHighlightWords(values.hasHighlightWords);
    story->setCorruptedReason(corruptedReason);
    // Comes after the setters, so that none of them can leave the story marked as edited.
    story->setEdited(false);

    // Only a cart the caller may alter is touched. The copy gets the stored title, so a blank one
    // arrives as "Untitled Story", and a failure is reported without changing the answer of Save.
    if (!carts.isEmpty() && settings.UpdateAudioWithStoryDetails() && store && carts.first().alterable) {
        QString error;
        if (!FirstCartCopy::Copy(*store, carts.first().number, values.title, values.plainBody, &error))
            qlGeneral::ReportProblem(
                QStringLiteral("copying the story's details into its cart %1").arg(carts.first().number), error,
                m_context.silentMode || !mayShow());
    }

    trace(QStringLiteral("Adding Story to User Read list"));
    // Uses the stored key, which a new story has only now. A failure is traced and the save still
    // counts.
    if (const auto &user = m_context.currentUser; user && !user->Preferences().MarkStoryRead(reference))
        trace(QStringLiteral("Couldn't add the story to the read list - ") + user->Preferences().LastError(),
              qlGeneral::kTraceStepLevel);
    return true;
}

} // namespace newscore
