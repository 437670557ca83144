// The news database object's deletions of stories and audio items, and the
// story priority change.

#include "cNewsDB.h"

#include "newscore/storage/ItemDeletion.h"
#include "newscore/storage/StorageContext.h"
#include "newscore/storage/StoryPriority.h"

#include "trace/Trace.h"

namespace newscore {

namespace {

QString trueFalse(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

} // namespace

bool cNewsDB::DeleteStory(int32_t Reference, bool, bool)
{
    qlGeneral::TraceScope scope("cNewsDB", "DeleteStory");
    if (!mayWrite(GuardedWrite::DeleteStory)) {
        scope.exit(QStringLiteral("No permission"));
        return false;
    }
    QList<int32_t> audioTaken;
    if (!ItemDeletion(storageContext()).DeleteStory(Reference, scope, &audioTaken))
        return false;
    for (int32_t audio : std::as_const(audioTaken)) {
        qlGeneral::WriteTrace(QStringLiteral("Raising AudioDeleted"), qlGeneral::kTraceEntryLevel);
        emit ItemDeleted(nitAudio, audio);
    }
    qlGeneral::WriteTrace(QStringLiteral("Raising Story Deleted Event"), qlGeneral::kTraceEntryLevel);
    emit ItemDeleted(nitStory, Reference);
    return true;
}

bool cNewsDB::DeleteAudio(int32_t Reference, bool CheckStories, bool DeleteHDItem, bool TriggerAudioCallbacks)
{
    qlGeneral::TraceScope scope(QStringLiteral("cNewsDB:DeleteAudio"),
                                QStringLiteral("Start cNewsDB:DeleteAudio %1,%2,%3,%4")
                                    .arg(Reference)
                                    .arg(trueFalse(CheckStories), trueFalse(DeleteHDItem),
                                         trueFalse(TriggerAudioCallbacks)));
    if (!mayWrite(GuardedWrite::DeleteAudio)) {
        scope.exit(QStringLiteral("No permission"));
        return false;
    }
    bool deleted = false;
    if (!ItemDeletion(storageContext())
             .DeleteAudio(Reference, CheckStories, DeleteHDItem, TriggerAudioCallbacks, scope, &deleted))
        return false;
    if (deleted) {
        qlGeneral::WriteTrace(QStringLiteral("Raising AudioDeleted"), qlGeneral::kTraceEntryLevel);
        emit ItemDeleted(nitAudio, Reference);
    }
    return true;
}

bool cNewsDB::ChangeStoryPriority(int32_t Reference, int16_t NewPriority)
{
    if (!mayWrite(GuardedWrite::StoryPriority))
        return false;
    if (!StoryPriority::Change(storageContext(), m_storyPriorities, Reference, NewPriority))
        return false;
    emit StorySaved(Reference, nullptr, true);
    return true;
}

} // namespace newscore
