#pragma once
// What the logged-on user may do with the directory's contacts: edit any
// contact, keep personal contacts of the user's own (every user who is
// logged on may), edit users (their login, rights and edit area) and read
// the directory's history, the last two being the directory administrator's.
// Nobody logged on may do none of them.

#include "directory/DirectoryUser.h"

namespace desk {

struct ContactRights {
    bool contacts = false;
    bool personalContacts = false;
    bool users = false;
    bool history = false;

    static ContactRights Of(const directory::DirectoryUser *user)
    {
        if (!user)
            return {};
        const directory::UserRights &r = user->Rights();
        return {r.CreateContacts(), true, r.DirectoryAdministration(), r.DirectoryAdministration()};
    }
};

} // namespace desk
