#pragma once
// The temporary files of the store folder. Every one is named after the
// workstation and the process that made it,
//   .<kind>~<workstation>~<process>~<random><suffix>
// hidden, so that listings of carts pass them by. A process killed half-way
// through an import leaves such a file behind; opening the store removes
// those of processes that are gone on this machine, and those older than a
// day whoever made them (another machine's processes cannot be asked).

#include <QFile>
#include <QString>
#include <cstdint>

namespace audiostore {

// Renames a file over another in one step (the store's files are replaced
// only this way, so a reader sees the old file or the new one, whole),
// giving it the mode of a new file of the target's folder first.
bool RenameOver(const QString &from, const QString &to);

// This machine as the store's temporaries and claims name it.
QString ThisWorkstation();
// Whether a process of this machine still runs.
bool ProcessIsAlive(int64_t process);

// A new, empty file in `folder` (made atomically); "" when none can be made.
QString MakeStoreTemporary(const QString &folder, const QString &kind, const QString &suffix = {});

// Whether a file name is that of a store temporary; its workstation and
// process when it is.
bool ParseStoreTemporary(const QString &fileName, QString *workstation, int64_t *process);

// Removes the left-over temporaries of the store folder and of its picture
// and peak-file folders; how many went.
int RemoveLeftTemporaries(const QString &folder);
// The same for one folder of temporaries made by MakeStoreTemporary (the
// news database's attachments too); its sub-folders are not looked at.
int RemoveLeftTemporariesIn(const QString &folder);

// A file that replaces another whole: written as a store temporary beside
// its target and renamed over it by commit(), so a reader of the old file
// keeps reading it and a failure (or a crash) leaves it as it was. An
// uncommitted file goes when the object does.
class ReplacementFile : public QFile {
public:
    ReplacementFile(const QString &target, const QString &kind);
    ~ReplacementFile() override;
    ReplacementFile(const ReplacementFile &) = delete;
    ReplacementFile &operator=(const ReplacementFile &) = delete;

    // Makes and opens the new file for writing.
    bool open();
    bool commit();
    void cancel();
    QString target() const { return m_target; }
    QString failure() const { return m_failure; }

private:
    QString m_target;
    QString m_kind;
    QString m_failure;
};

} // namespace audiostore
