#pragma once
// What a save changes of an entry's login and rights, compared with the
// entry as stored: the parts only a directory administrator may change, and
// the words the event log records them in.

#include "store/UserStore.h"

#include <QString>
#include <QStringList>

namespace directory {

struct EntryChanges {
    bool loginName = false;  // given, changed or taken away
    bool account = false;    // the operating-system account of a direct login
    bool disabled = false;
    bool exempt = false;     // free of cart rights
    bool rights = false;
    bool personalArea = false;

    // Whether a person needs the right to administer the directory for it;
    // a user's own personal edit area is the user's to choose.
    bool needsAdministrator(bool ownEntry) const
    {
        return loginName || account || disabled || exempt || rights || (personalArea && !ownEntry);
    }
    bool any() const { return loginName || account || disabled || exempt || rights || personalArea; }
};

// `stored` is null for an entry not yet in the directory; `withLoginName`
// says whether the save writes the login name.
EntryChanges CompareEntries(const UserRecord *stored, const UserRecord &next, bool withLoginName);

// An enabled user with a login name who may administer the directory.
bool IsAdministrator(const UserRecord &record);

// "News administration granted; Edit stories taken away; audio rights 0 to
// 2": the rights that differ, for the event log.
QString DescribeRightsChange(const UserRecord &before, const UserRecord &after);

} // namespace directory
