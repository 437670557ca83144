// The import wizard's carts in a store other workstations share: the
// summary claims the carts it proposes, so two wizards never propose one
// cart, gives them back when it is left or rebuilt, and the run asks the
// person before it replaces a cart that has been filled since.
#include "frmImportAudio.h"

#include "audiostore/DuzoRazAudio.h"
#include "audiostore/HDItem.h"
#include "audiostore/StoreFlags.h"
#include "services/Interaction.h"

#include <QFileInfo>
#include <QTreeWidgetItem>

namespace desk {

namespace {

// The person's choices for a cart filled since the summary, in this order.
enum FilledChoice { fcReplace, fcSkip, fcNextEmpty };

} // namespace

void frmImportAudio::takeSummaryCart(const QString &cart)
{
    if (!cart.isEmpty() && m_store && !m_claimedCarts.contains(m_store->NormaliseCart(cart)))
        m_claimedCarts << m_store->NormaliseCart(cart);
}

bool frmImportAudio::claimSummaryCart(const QString &cart)
{
    if (!m_store || !m_store->ClaimCart(cart))
        return false;
    takeSummaryCart(cart);
    return true;
}

void frmImportAudio::GiveBackCarts()
{
    if (m_store) {
        // A cart that was filled has no claim left: letting it go is nothing.
        for (const QString &cart : std::as_const(m_claimedCarts))
            m_store->ReleaseCart(cart);
    }
    m_claimedCarts.clear();
}

bool frmImportAudio::claimedHere(const QString &cart) const
{
    return m_store && m_claimedCarts.contains(m_store->NormaliseCart(cart));
}

QString frmImportAudio::askForFilledCart(QTreeWidgetItem *row, const QString &source, const QString &cart)
{
    const auto item = m_store->GetHDItem(cart, audiostore::kLoadForReading);
    const QString title = item ? item->Title().trimmed() : QString();
    // A cart the summary showed with audio was changed, not filled.
    const bool heldAudio = !SummaryValue(row, QStringLiteral("SEEN")).isEmpty();
    const QString prompt =
        (heldAudio ? QStringLiteral("Cart %1 has been changed since this import was set up: it now holds '%2'.\n\n"
                                    "What should be done with '%3'?")
                   : QStringLiteral("Cart %1 was free when this import was set up, but '%2' has been put into it "
                                    "since.\n\nWhat should be done with '%3'?"))
            .arg(cart, title, QFileInfo(source).fileName());
    const QStringList choices{QStringLiteral("Replace"), QStringLiteral("Skip"), QStringLiteral("Next Empty Cart")};
    const std::optional<int> choice =
        services::interaction().chooseFromList(prompt, QStringLiteral("Cart Filled Meanwhile"), choices, fcSkip);
    const int answer = choice.value_or(fcSkip);
    if (answer == fcReplace) {
        // The person has seen what is there: the claim no longer stands in
        // the way.
        m_store->ReleaseCart(cart);
        m_claimedCarts.removeAll(m_store->NormaliseCart(cart));
        seeSummaryCart(row);
        AppendResult(QStringLiteral("Cart ") + cart + QStringLiteral(" was filled meanwhile; replacing it as asked"),
                     true);
        return cart;
    }
    if (answer == fcNextEmpty) {
        m_store->ReleaseCart(cart);
        m_claimedCarts.removeAll(m_store->NormaliseCart(cart));
        const QString next = m_store->GetNextEmptyCart(cart, 0);
        if (next.isEmpty()) {
            AppendResult(QStringLiteral("Couldn't import '") + source +
                             QStringLiteral("' because there is no empty cart after cart ") + cart,
                         true);
            return QString();
        }
        takeSummaryCart(next);
        setSummaryCart(row, next);
        AppendResult(QStringLiteral("Cart ") + cart + QStringLiteral(" was filled meanwhile; importing into cart ") +
                         next + QStringLiteral(" instead"),
                     true);
        return next;
    }
    AppendResult(QStringLiteral("Skipped '") + source + QStringLiteral("' because cart ") + cart +
                     QStringLiteral(" has been filled since the summary"),
                 true);
    return QString();
}

} // namespace desk
