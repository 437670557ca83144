#pragma once
// Password hashes: Argon2id through libsodium, salted and slow, in libsodium's
// self-describing text form ("$argon2id$v=19$m=...,t=...,p=1$salt$hash"), so
// the cost can rise later while older hashes still verify. Passwords are
// never stored, traced or compared in the clear.

#include <QString>

namespace directory {

class PasswordHash {
public:
    // The hash of the password (each call draws a new salt); "" when the
    // hash could not be made (no memory for it) or the password is empty.
    static QString Hash(const QString &password);
    // True only when the hash is well formed and was made from this password.
    static bool Verify(const QString &hash, const QString &password);
    // True when the hash was made with weaker settings than Hash uses now.
    static bool NeedsRehash(const QString &hash);
};

} // namespace directory
