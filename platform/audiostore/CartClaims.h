#pragma once
// The carts a store object has been given as empty and has not filled yet.
// Taking "the next empty cart" finds the cart and claims it in one
// transaction, so no other workstation is given it; a cart with a catalogue
// row or another's live claim is not empty. A claim is filled (and goes)
// when its holder writes the cart; it is let go when its holder lets it go or
// closes the store, and it lapses when its holder is gone: a process of this
// machine that no longer runs, or another machine's object that has not shown
// itself for kClaimLifetimeSeconds (an open store shows itself whenever it
// claims or writes, and through Keep).
//
// A claim also remembers that its cart was empty when it was given out: a
// holder whose cart has meanwhile been filled by someone else is told so
// rather than overwriting what the other put there (DuzoRazAudio refuses).

#include <QDateTime>
#include <QString>
#include <cstdint>
#include <memory>

namespace database {
class Connection;
}

namespace audiostore {

// How long another machine's claims stand after their holder last showed
// itself.
inline constexpr int kClaimLifetimeSeconds = 15 * 60;

// Who holds a claim: one store object of one process of one workstation.
struct Claimant {
    QString owner;
    QString workstation;
    int64_t process = 0;
};

class CartClaims {
public:
    CartClaims(std::shared_ptr<database::Connection> connection, Claimant me);

    const Claimant &me() const { return m_me; }
    QString lastError() const { return m_lastError; }

    // The first cart from `from` to `to` (whole numbers, written `width`
    // digits wide) without a catalogue row or a live claim, claimed for this
    // object; "" when there is none. False when the catalogue failed.
    bool claimNext(int64_t from, int64_t to, int width, QString *cart) { return nextEmpty(from, to, width, true, cart); }
    // The same cart without claiming it: what a look would be given now.
    bool findNext(int64_t from, int64_t to, int width, QString *cart) { return nextEmpty(from, to, width, false, cart); }

    enum class Outcome { Claimed, Taken, Failed };
    // Claims a named cart: Taken when it has a catalogue row or someone
    // else's live claim; Claimed also when this object holds it already.
    Outcome claim(const QString &cart);

    // Lets this object's claim of a cart go (none is no failure).
    bool release(const QString &cart);
    bool releaseAll();
    // Shows that this object is still there: its claims' times are renewed.
    bool keep();
    // Removes every claim that has lapsed.
    bool purgeLapsed();

    // Inside a transaction the caller holds: whether this object claims the
    // cart, and the claim's removal when the cart is filled.
    bool heldByMe(const QString &cart, bool *held);
    bool dropMine(const QString &cart);

    // Whether a claim of the row's holder still stands at `nowUtc`.
    bool isLive(const QString &owner, const QString &workstation, int64_t process, const QDateTime &seenUtc,
                const QDateTime &nowUtc) const;

private:
    bool fail();
    bool nextEmpty(int64_t from, int64_t to, int width, bool take, QString *cart);
    bool insertMine(const QString &cart, const QDateTime &nowUtc, bool *inserted);

    std::shared_ptr<database::Connection> m_connection;
    Claimant m_me;
    QString m_lastError;
};

} // namespace audiostore
