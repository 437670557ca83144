#pragma once
// What the storage modules need of the open news database, handed to them by
// cNewsDB (which builds one for each call): the connection and what the
// database says about itself, its settings, the audio store, who is working
// and where, and how the program wants failures shown. The modules read it and
// write through it; they never call back up into cNewsDB, and return what the
// news database object then raises as its events.

#include "newscore/NewsEnums.h"
#include "newscore/database/DatabaseInfo.h"

#include "directory/Caller.h"

#include <QSet>
#include <QString>
#include <memory>

namespace audiostore {
class DuzoRazAudio;
}
namespace database {
class Connection;
}

namespace newscore {

class cNewsDBSettings;

struct StorageContext {
    std::shared_ptr<database::Connection> connection;
    std::shared_ptr<newscore::DatabaseInfo> databaseInfo;
    cNewsDBSettings *settings = nullptr;
    std::shared_ptr<audiostore::DuzoRazAudio> audioStore;
    // The person logged on (may be none), and the account and computer the
    // program runs under.
    std::shared_ptr<directory::DirectoryUser> currentUser;
    QString windowsUserName;
    QString computerName;
    bool silentMode = false;
    enNewsAppType applicationType = natNone;
    // True only while housekeeping runs: its deletions are the system's.
    bool houseKeeping = false;
    // Who the writes are for (see newscore/rights/WriteGuard.h).
    directory::Caller caller = directory::Caller::Person(nullptr);
    // The bulletins whose lock this workstation's news database object
    // holds: it may save over and delete them; nobody else may.
    QSet<int32_t> heldBulletinLocks;
    // Only this workstation's own lock, or the system, saves over or
    // deletes a locked bulletin.
    bool mayOverBulletinLock(int32_t reference) const
    {
        return caller.isSystem() || heldBulletinLocks.contains(reference);
    }

    // A database is open: its information names it and the connection is set.
    bool databaseOpen() const { return databaseInfo && !databaseInfo->DatabaseName().isEmpty() && connection; }
};

} // namespace newscore
