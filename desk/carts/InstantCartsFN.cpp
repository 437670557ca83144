/*
 * Reads, saves and deletes instant-cart sets in the personal and shared set files. A set is known
 * only by its position, so saving past the end fills the gap with blank records and deleting
 * renumbers the sets behind. Saving and deleting hold a lock file for the whole change, while
 * reading takes no lock and copes with a file that changes under it. Failures come back as false
 * or an empty name, which callers must test.
 */
#include "InstantCartsFN.h"

#include "run/ProgramObjects.h"

#include "files/TempFiles.h"
#include "text/TextRoutines.h"
#include "trace/Trace.h"

#include "audiostore/DuzoRazAudio.h"
#include "directory/Directory.h"
#include "directory/DirectoryUser.h"
#include "config/FileModes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <cmath>

namespace InstantCartsFN {

namespace {

// How long a save or delete waits for another workstation's.
constexpr int kLockWaitMs = 5000;

void trace(const QString &line, int32_t indent = qlGeneral::tiNone)
{
    qlGeneral::WriteTrace(line, qlGeneral::kTraceEntryLevel, indent);
}

// A missing file has size 0, so callers treat missing and empty files alike.
qint64 fileLength(const QString &fileName)
{
    return fileName.isEmpty() ? 0 : QFileInfo(fileName).size();
}

// Guards one change of a set file against the other workstations' changes.
class SetFileLock {
public:
    // The lock is a file of its own beside the set file, so the set file can be renamed while the
    // lock is held. The constructor waits up to five seconds and may fail, so locked() must be
    // asked before any change. The lock is given up when the object goes out of scope.
    explicit SetFileLock(const QString &fileName) : m_lock(fileName + QStringLiteral(".lock"))
    {
        m_locked = m_lock.tryLock(kLockWaitMs);
    }
    bool locked() const { return m_locked; }

private:
    QLockFile m_lock;
    bool m_locked = false;
};

QString setFileOf(const ICSetEntry &entry)
{
    return GetICSetFileName(entry.ICType == ICTypeShared);
}

// Reads by record number but writes at the current end of `to`, so successive calls close up the
// records. A short read or write is a failure.
bool copyRecord(QFile &from, int record, QFile &to)
{
    if (!from.seek(qint64(record - 1) * kRecordSize))
        return false;
    const QByteArray bytes = from.read(kRecordSize);
    return bytes.size() == kRecordSize && to.write(bytes) == kRecordSize;
}

} // namespace

QString FieldText(const QString &field)
{
    // Cut at the zero first and trimmed second, so spaces before the zero go too: "News", two
    // spaces, a zero and leftovers show as "News".
    const qsizetype zero = field.indexOf(QChar(0));
    return (zero < 0 ? field : field.left(zero)).trimmed();
}

bool IsEmptyCart(const ICSetRecord &record, int index)
{
    // A number outside 1 to 20 counts as empty, which also protects the array access below.
    if (index < 1 || index > kCartsPerSet)
        return true;
    const QString &cart = record.Carts[size_t(index - 1)];
    return cart.isEmpty() || cart.at(0) == QChar(0) || cart.trimmed().isEmpty();
}

// A kind that is neither shared nor network gets "p"; shared set 12 gives "s12".
QString SetKey(int32_t icType, int32_t reference)
{
    const char *kind = icType == ICTypeShared ? "s" : icType == ICTypeNetwork ? "n" : "p";
    return QString::fromLatin1(kind) + QString::number(reference);
}

ICSetEntry &CurrentICSet()
{
    // Made on the first call and kept until the program ends. Decoding an empty array gives a
    // record of zeros, in which IsEmptyCart finds all twenty carts empty. Callers share this one
    // object, so a change through the reference is seen by all of them.
    static ICSetEntry current{0, ICTypePersonal, ICSetRecord::fromBytes(QByteArray())};
    return current;
}

QString PersonalSetFolder()
{
    const auto &store = desk::programObjects().DuzoRazAudio;
    const auto user = desk::loggedOnUser();
    if (!store || !user || store->AudioStoreFolder().isEmpty())
        return {};
    return QDir(store->AudioStoreFolder()).filePath(QStringLiteral("PersonalSets/") +
                                                    QString::number(user->UserNumber()));
}

QString GetICSetFileName(bool Shared)
{
    const auto &store = desk::programObjects().DuzoRazAudio;
    if (!store)
        return {};
    if (Shared)
        return store->AudioStoreFolder().isEmpty()
                   ? QString()
                   : QDir(store->AudioStoreFolder()).filePath(QStringLiteral("SharedICs.ic3"));
    const QString folder = PersonalSetFolder();
    return folder.isEmpty() ? QString() : folder + QStringLiteral("/PersonalICs.ic3");
}

int SetCount(const QString &fileName)
{
    // A damaged tail counts as a set when it is more than half a record: 13752 bytes are 2.56
    // records and count as 3.
    return int(std::nearbyint(double(fileLength(fileName)) / kRecordSize));
}

bool GetICSet(int16_t Reference, bool Shared, ICSetRecord &Set)
{
    trace(QStringLiteral("Start GetICSet %1,%2").arg(Reference).arg(Shared ? QStringLiteral("True") : QStringLiteral("False")),
          qlGeneral::tiIndent);
    if (Reference < 1) {
        trace(QStringLiteral("Exit GetICSet:Invalid Reference"), qlGeneral::tiOutdent);
        return false;
    }
    const QString fileName = GetICSetFileName(Shared);
    const qint64 length = fileLength(fileName);
    if (length <= 0) {
        trace(QStringLiteral("Exit GetICSet:File is empty/missing (") + fileName + QLatin1Char(')'),
              qlGeneral::tiOutdent);
        return false;
    }
    // Compared as a fraction and not through SetCount, so a partial last record is refused: 2.56
    // is below 3, while exactly 10752 bytes still hold set 2.
    if (double(length) / kRecordSize < Reference) {
        trace(QStringLiteral("Exit GetICSet:Reference is outside of file"), qlGeneral::tiOutdent);
        return false;
    }
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly) || !file.seek(qint64(Reference - 1) * kRecordSize)) {
        trace(QStringLiteral("Exit GetICSet:File cannot be read (") + fileName + QLatin1Char(')'),
              qlGeneral::tiOutdent);
        return false;
    }
    const QByteArray bytes = file.read(kRecordSize);
    // Without a lock the file can shrink after its length was taken, so the read is checked again.
    // Set is assigned only once a whole record is in hand.
    if (bytes.size() != kRecordSize) {
        trace(QStringLiteral("Exit GetICSet:File cannot be read (") + fileName + QLatin1Char(')'),
              qlGeneral::tiOutdent);
        return false;
    }
    Set = ICSetRecord::fromBytes(bytes);
    trace(QStringLiteral("Finish GetICSet"), qlGeneral::tiOutdent);
    return true;
}

bool SaveICSet(const ICSetEntry &Entry)
{
    if (Entry.Reference < 1)
        return false;
    const QString fileName = setFileOf(Entry);
    // The folder has to exist before the lock is tried, because the lock file is created in it.
    if (fileName.isEmpty() || !config::MakeFolder(QFileInfo(fileName).absolutePath()))
        return false;
    // Declared before the file, so it is destroyed after it: the set file is closed before another
    // workstation gets the lock.
    const SetFileLock lock(fileName);
    if (!lock.locked())
        return false;
    QFile file(fileName);
    // ReadWrite creates a missing file but keeps the contents of an existing one.
    if (!file.open(QIODevice::ReadWrite))
        return false;
    // The number of the first record behind the present ones. With two sets on file and Reference
    // 5, first is 3, so records 3 and 4 are filled with zeros before 5 is written. For a set
    // already on file the loop does not run and the record is overwritten in place.
    const int first = int(std::nearbyint(double(file.size()) / kRecordSize + 1));
    const QByteArray filler(kRecordSize, '\0');
    for (int n = first; n < Entry.Reference; ++n)
        if (!file.seek(qint64(n - 1) * kRecordSize) || file.write(filler) != kRecordSize)
            return false;
    if (!file.seek(qint64(Entry.Reference - 1) * kRecordSize) ||
        file.write(Entry.Record.toBytes()) != kRecordSize)
        return false;
    if (!file.flush())
        return false;
    file.close();
    // Closing can itself fail to write, so the error state is asked after it.
    return file.error() == QFileDevice::NoError;
}

bool DeleteICSet(const ICSetEntry &Entry)
{
    if (Entry.Reference < 1)
        return false;
    const QString fileName = setFileOf(Entry);
    if (fileName.isEmpty())
        return false;
    const SetFileLock lock(fileName);
    if (!lock.locked())
        return false;
    // Counted under the lock, so another save or delete cannot change the number before the copy
    // is made.
    const int count = SetCount(fileName);
    if (Entry.Reference > count)
        return false;

    // The sets that stay go into a new file beside the old one, which then
    // takes the old one's place.
    const QFileInfo info(fileName);
    // Made in the set file's own folder, so that moving it into place is a rename within one
    // volume.
    const QString temporary = qlGeneral::GetTempFile(info.absolutePath(), QStringLiteral("TMP"));
    if (temporary.isEmpty())
        return false;
    bool copied = false;
    {
        // The inner block ends the life of both files before the renames below, which Windows can
        // refuse for an open file.
        QFile from(fileName);
        QFile to(temporary);
        if (from.open(QIODevice::ReadOnly) && to.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            copied = true;
            // The remaining records keep their order: deleting set 2 of 3 writes records 1 and 3,
            // which become 1 and 2.
            for (int n = 1; n <= count && copied; ++n)
                if (n != Entry.Reference)
                    copied = copyRecord(from, n, to);
            copied = copied && to.flush();
            to.close();
            copied = copied && to.error() == QFileDevice::NoError;
        }
    }
    if (!copied) {
        QFile::remove(temporary);
        return false;
    }
    const QString backup = info.absolutePath() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral(".old");
    // QFile::rename does not overwrite, so a backup left by an earlier delete would block the next
    // step.
    QFile::remove(backup);
    qlGeneral::WriteTrace(QStringLiteral("Moving the old Instant Carts file"), qlGeneral::kTraceEntryLevel);
    if (!QFile::rename(fileName, backup)) {
        QFile::remove(temporary);
        return false;
    }
    qlGeneral::WriteTrace(QStringLiteral("Moving the new Instant Carts file into place"), qlGeneral::kTraceEntryLevel);
    // Between the two renames no file has the set file's name; if the second fails, the backup
    // gets its name back.
    if (!QFile::rename(temporary, fileName)) {
        qlGeneral::WriteTrace(QStringLiteral("Restoring the old Instant Carts file"), qlGeneral::kTraceEntryLevel);
        QFile::rename(backup, fileName);
        QFile::remove(temporary);
        return false;
    }
    qlGeneral::WriteTrace(QStringLiteral("Deleting the old Instant Carts file"), qlGeneral::kTraceEntryLevel);
    // The result is not needed: a backup that stays behind is removed by the next delete.
    QFile::remove(backup);
    return true;
}

// Answers the question of rights on its own; SaveICSet and DeleteICSet do not ask it.
bool CanEditICSet(const ICSetEntry &Entry)
{
    if (Entry.ICType == ICTypeNetwork)
        return false;
    if (Entry.ICType == ICTypePersonal)
        return true;
    const auto user = desk::loggedOnUser();
    return user && user->Rights().SaveSharedInstantCarts();
}

} // namespace InstantCartsFN
