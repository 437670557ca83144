#include "PasswordHash.h"

#include <sodium.h>

#include <QByteArray>

namespace directory {

namespace {

constexpr unsigned long long kOpsLimit = crypto_pwhash_OPSLIMIT_INTERACTIVE;
constexpr size_t kMemLimit = crypto_pwhash_MEMLIMIT_INTERACTIVE;

bool sodiumReady()
{
    static const bool ready = sodium_init() >= 0;
    return ready;
}

// The password's UTF-8 bytes, wiped when they go out of scope.
class SecretBytes {
public:
    explicit SecretBytes(const QString &text)
        : m_bytes(text.toUtf8())
    {
    }
    ~SecretBytes() { sodium_memzero(m_bytes.data(), size_t(m_bytes.size())); }
    SecretBytes(const SecretBytes &) = delete;
    SecretBytes &operator=(const SecretBytes &) = delete;
    const char *data() const { return m_bytes.constData(); }
    unsigned long long size() const { return static_cast<unsigned long long>(m_bytes.size()); }

private:
    QByteArray m_bytes;
};

// The stored text as the NUL-terminated buffer libsodium reads, or empty when
// it cannot be one of its hashes.
QByteArray hashBuffer(const QString &hash)
{
    const QByteArray bytes = hash.trimmed().toLatin1();
    if (bytes.isEmpty() || bytes.size() >= crypto_pwhash_STRBYTES)
        return {};
    return bytes;
}

} // namespace

QString PasswordHash::Hash(const QString &password)
{
    if (password.isEmpty() || !sodiumReady())
        return {};
    const SecretBytes secret(password);
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str_alg(out, secret.data(), secret.size(), kOpsLimit, kMemLimit,
                              crypto_pwhash_ALG_ARGON2ID13) != 0)
        return {};
    return QString::fromLatin1(out);
}

bool PasswordHash::Verify(const QString &hash, const QString &password)
{
    const QByteArray stored = hashBuffer(hash);
    if (stored.isEmpty() || password.isEmpty() || !sodiumReady())
        return false;
    const SecretBytes secret(password);
    return crypto_pwhash_str_verify(stored.constData(), secret.data(), secret.size()) == 0;
}

bool PasswordHash::NeedsRehash(const QString &hash)
{
    const QByteArray stored = hashBuffer(hash);
    if (stored.isEmpty() || !sodiumReady())
        return true;
    // A hash of another algorithm (argon2i) is made anew as well.
    if (!stored.startsWith(crypto_pwhash_argon2id_STRPREFIX))
        return true;
    return crypto_pwhash_str_needs_rehash(stored.constData(), kOpsLimit, kMemLimit) != 0;
}

} // namespace directory
