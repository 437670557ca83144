#pragma once
// The one write path of a story (cNewsDB::SaveStory).
//
// Before anything is written, the save decides what it stores: the current
// time as the last change (and as the creation time of a story without
// one), "Untitled Story" for a blank title, a new GUID for a story without
// one, whether the body holds highlight words (when the database has a
// list), the reasons its texts are faulty (CorruptedReason; the story is
// saved all the same), and the story's carts as the audio store has them
// now, each with whether the news system may alter it.
//
// Then one transaction writes the [Stories] row (a new row for a story
// without one: a new story, or one another workstation deleted), the
// destinations, the cart list with the missing [Audio] rows, the edit
// history entry "Story Saved" and the story change notice. The edit history
// and the notice are side records: when one of them cannot be written, the
// story is saved without it. Any other failure rolls everything back and
// leaves the story object exactly as the caller gave it (no new key, no new
// dates, its carts as they were); the failure is traced and, when the
// editing program opened the database, shown. A story whose row has gone is
// stored anew only for a caller with the right to create stories; anyone
// else is refused (WriteGuard.h) and nothing is written.
//
// Once stored, the story object takes what was saved and is no longer
// edited. A story whose row another workstation deleted takes its new key,
// keeps its destinations (written with it) and lists the attachments stored
// under the new key, since the old ones went with the row. When the database asks for it, the story's details go into its
// first cart (a refusal of the audio store is reported; the story stays
// saved), and the story is marked read for the logged-on user.
//
// No audio store call and no message is made while the transaction is open.

#include "SaveConflicts.h"
#include "StorageContext.h"

#include "directory/DirectoryTree.h"

#include <QString>
#include <memory>
#include <utility>

namespace qlGeneral {
class TraceScope;
}

namespace newscore {

class cNewsStory;

class StorySaver {
public:
    // `audioCategories`: the tree whose first category a new audio row of
    // the story's carts takes.
    StorySaver(StorageContext context, directory::DirectoryTree::Ptr audioCategories)
        : m_context(std::move(context))
        , m_audioCategories(std::move(audioCategories))
    {
    }

    // True when the story was stored (the caller then raises StorySaved);
    // `wasEdited` is the story's edited flag as the call found it. A refused
    // save closes the caller's `trace` with its reason.
    bool Save(const std::shared_ptr<cNewsStory> &story, bool *wasEdited, qlGeneral::TraceScope &trace);

    // Makes the save first compare the row's change stamp with the one the
    // story was read with (SaveConflicts.h): when another save or a deletion
    // came in between, nothing is written, nothing is shown, Save answers
    // false and `conflict` tells what came in between.
    void checkConflicts(SaveConflict *conflict) { m_conflict = conflict; }

private:
    // The precondition reports (no database, no story, no full story).
    void refuse(qlGeneral::TraceScope &trace, const QString &action, const QString &traceText) const;
    bool mayShow() const;

    StorageContext m_context;
    directory::DirectoryTree::Ptr m_audioCategories;
    SaveConflict *m_conflict = nullptr;
};

} // namespace newscore
