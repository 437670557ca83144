#pragma once
// Passwords of the database-wide settings, kept in the shared [Settings]
// table encrypted (libsodium secretbox) with the site key: a random key kept
// in the machine scope of the configuration store, so only workstations
// given the key can read them. Stored form: "sb1:" and the base64 of the
// nonce followed by the sealed text.

#include <QString>

namespace newscore {

class SiteSecret {
public:
    // Seals the clear text, making the site key first when there is none;
    // false and `error` when the key can be neither read nor made.
    static bool Encrypt(const QString &clear, QString *stored, QString *error);
    // Opens a stored text; false and `error` without the site key or for a
    // text sealed with another key or damaged.
    static bool Decrypt(const QString &stored, QString *clear, QString *error);
};

} // namespace newscore
