#pragma once
// The catalogue of carts in the store database: one Carts row per cart that
// holds anything, with its actions and log in their own tables. Cart numbers
// come here already normalised. Writes of more than one row run in one
// transaction; nothing here calls back into the program.

#include "audiostore/CartSummary.h"
#include "database/ConnectionFailure.h"

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <optional>

namespace database {
class Connection;
}

namespace audiostore {

class CartClaims;
class HDItem;

class Catalogue {
public:
    explicit Catalogue(std::shared_ptr<database::Connection> connection);

    QString lastError() const { return m_lastError; }
    // The kind of the database's failure behind lastError (None for the
    // catalogue's own refusals): a lost connection, a busy or a full
    // database have the program's own sentence in lastError.
    database::FailureKind lastFailure() const { return m_lastFailure; }
    database::Connection &connection() { return *m_connection; }

    // The claims of the store object this catalogue belongs to: a write
    // fills (removes) the writer's own claim of the cart in its transaction.
    void setClaims(CartClaims *claims) { m_claims = claims; }

    // Reads the cart into `item` (whole); `found` false, item untouched, when
    // the catalogue has no such cart. False only when the database failed.
    // `identity`, when given, receives the identity of the audio file the
    // row describes (CartFileIdentity.h).
    bool read(const QString &cart, HDItem &item, bool *found, QString *identity = nullptr);
    bool exists(const QString &cart, bool *found);

    // Inside a transaction: holds the cart's row until the transaction ends
    // (a row lock on the server; the file database's immediate transaction
    // holds everything), making a bare row for a cart that has none, which
    // the transaction must fill or roll back. `existed`: the cart had a row.
    bool lockRow(const QString &cart, bool *existed);

    // Writes the fields of `groups` (CartFieldGroup bits), the last-modified
    // time and, for a new row, the creation time, in one transaction that
    // holds the cart's row. A cart without a row gets one only when
    // `allowCreate`; `created` says whether it did. `identity`, when given,
    // is written as the identity of the file the row describes. ClaimBroken:
    // the writer was given the cart as empty and someone else has filled it
    // since (nothing is written).
    enum class WriteResult { Written, NotFound, ClaimBroken, Failed };
    WriteResult write(const QString &cart, const HDItem &item, int32_t groups, const QDateTime &nowUtc,
                      bool allowCreate, bool *created, const std::optional<QString> &identity = std::nullopt);
    // The same inside a transaction the caller holds, the row locked by it.
    bool writeLocked(const QString &cart, const HDItem &item, int32_t groups, const QDateTime &nowUtc, bool existed,
                     const std::optional<QString> &identity);
    // Whether the writer's claim of the cart was broken: it claims the cart
    // and the cart had a row (inside the caller's transaction).
    bool claimBroken(const QString &cart, bool existed, bool *broken);
    // Sets only the identity of the file the row describes.
    bool setFileIdentity(const QString &cart, const QString &identity);

    bool remove(const QString &cart);
    // Renumbers the cart and, when given, points its audio file name at the
    // moved file; refused (false, `occupied` true) when the new number has a
    // row, decided in the transaction that moves.
    bool move(const QString &from, const QString &to, const QString &newFileName = {}, bool *occupied = nullptr);

    // The carts of the catalogue between two numbers, as text, in order
    // (both given in the same width, so text order is number order).
    bool cartsBetween(const QString &first, const QString &last, QStringList *carts);
    // The same carts with their titles and lengths, from one read.
    bool summariesBetween(const QString &first, const QString &last, QList<CartSummary> *carts);
    // The same carts with the audio file names their rows hold, from one read.
    bool fileNamesBetween(const QString &first, const QString &last, QList<QPair<QString, QString>> *carts);
    // The carts from `first` to `last` (as above) whose title begins with
    // `prefix`, letter case aside, in order, at most `limit` of them.
    bool titledBetween(const QString &prefix, const QString &first, const QString &last, int limit,
                       QStringList *carts);

private:
    bool readActions(const QString &cart, HDItem &item);
    bool readLog(const QString &cart, HDItem &item);
    bool writeActions(const QString &cart, const HDItem &item);
    bool writeLog(const QString &cart, const HDItem &item);
    bool fail();
    // A refusal of the catalogue's own (no database failure): `why` kept.
    bool refuse(const QString &why);

    std::shared_ptr<database::Connection> m_connection;
    CartClaims *m_claims = nullptr;
    QString m_lastError;
    database::FailureKind m_lastFailure = database::FailureKind::None;
};

} // namespace audiostore
