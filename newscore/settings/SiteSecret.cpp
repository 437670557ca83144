#include "SiteSecret.h"

#include "config/SiteKey.h"

#include <QByteArray>
#include <sodium.h>

namespace newscore {

namespace {

static_assert(config::kSiteKeyBytes == crypto_secretbox_KEYBYTES);

const QString kPrefix = QStringLiteral("sb1:");

QByteArray readKey()
{
    return config::ReadSiteKey();
}

bool ready(QString *error)
{
    if (sodium_init() < 0) {
        *error = QStringLiteral("The encryption library could not be started");
        return false;
    }
    return true;
}

} // namespace

bool SiteSecret::Encrypt(const QString &clear, QString *stored, QString *error)
{
    if (!ready(error))
        return false;
    QByteArray key = readKey();
    if (key.isEmpty()) {
        key = config::NewSiteKey();
        QString why;
        if (!config::WriteSiteKey(key, &why)) {
            sodium_memzero(key.data(), size_t(key.size()));
            *error = why + QStringLiteral("; the password was not saved");
            return false;
        }
    }
    const QByteArray plain = clear.toUtf8();
    QByteArray sealed(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + plain.size(), '\0');
    auto *out = reinterpret_cast<unsigned char *>(sealed.data());
    randombytes_buf(out, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(out + crypto_secretbox_NONCEBYTES, reinterpret_cast<const unsigned char *>(plain.constData()),
                          size_t(plain.size()), out, reinterpret_cast<const unsigned char *>(key.constData()));
    sodium_memzero(key.data(), size_t(key.size()));
    *stored = kPrefix + QString::fromLatin1(sealed.toBase64());
    return true;
}

bool SiteSecret::Decrypt(const QString &stored, QString *clear, QString *error)
{
    clear->clear();
    if (!ready(error))
        return false;
    if (!stored.startsWith(kPrefix)) {
        *error = QStringLiteral("The stored password is not in the encrypted form of this system");
        return false;
    }
    const QByteArray sealed = QByteArray::fromBase64(stored.mid(kPrefix.size()).toLatin1());
    const qsizetype overhead = crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES;
    if (sealed.size() < overhead) {
        *error = QStringLiteral("The stored password is damaged");
        return false;
    }
    QByteArray key = readKey();
    if (key.isEmpty()) {
        *error = QStringLiteral("This workstation has no site key, so the stored password cannot be read. A "
                                "station with several workstations keeps its key in the file \"SiteKey\" of its "
                                "shared data folder: run the setup wizard again (/SETUPWIZARD) with that folder as "
                                "the data folder, or copy the value SiteKey under [SOFTWARE\\Quenlow\\Newsroom] "
                                "from the machine configuration of the workstation that saved the password");
        return false;
    }
    QByteArray plain(sealed.size() - overhead, '\0');
    const auto *in = reinterpret_cast<const unsigned char *>(sealed.constData());
    const bool ok =
        crypto_secretbox_open_easy(reinterpret_cast<unsigned char *>(plain.data()), in + crypto_secretbox_NONCEBYTES,
                                   size_t(sealed.size() - crypto_secretbox_NONCEBYTES), in,
                                   reinterpret_cast<const unsigned char *>(key.constData())) == 0;
    sodium_memzero(key.data(), size_t(key.size()));
    if (!ok) {
        *error = QStringLiteral("The stored password was sealed with another site key or is damaged: every "
                                "workstation of the station needs the key of the file \"SiteKey\" in its shared "
                                "data folder");
        return false;
    }
    *clear = QString::fromUtf8(plain);
    sodium_memzero(plain.data(), size_t(plain.size()));
    return true;
}

} // namespace newscore
