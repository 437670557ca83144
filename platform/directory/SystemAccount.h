#pragma once
// The operating-system account that runs this program. A directory user
// mapped to it may log in without a password: whoever runs the program as
// that account has already proved who they are to the system. The name comes
// from the account database for the effective user id, never from the
// environment, which the caller controls.

#include <QString>

namespace directory {

class SystemAccount {
public:
    // The login name of the effective user; "" when the system knows none.
    static QString Current();
};

} // namespace directory
