/*
 * Applies the feeding rules on top of the activity store and FeederInventory's static stock
 * functions. price() gives the proposal shown without a lock, while drawDownLocked() and
 * chargeLocked() run inside the caller's write transaction. Every method except proposeLast() does
 * nothing when feeder tracking is off.
 */
#include "feeding.h"

#include "activity_store.h"
#include "activity_vocabulary.h"
#include "feeder_inventory.h"
#include "number_text.h"
#include "prompter.h"
#include "workspace.h"

Feeding::Feeding(Workspace& ws, Prompter& prompter) : m_ws(ws), m_prompter(prompter) {}

ProposedFeeding Feeding::proposeLast(const QString& animalId) const
{
    ProposedFeeding p;
    if (const std::optional<ActivityRow> last = ActivityStore(m_ws).lastFeeding(animalId)) {
        p.found = true;
        p.foodType = last->foodType;
        p.foodState = last->foodState;
        p.quantity = last->foodQty ? QString::number(*last->foodQty) : QString();
    }
    // A last feeding with an empty state, and no feeding at all, both propose "L".
    if (p.foodState.isEmpty())
        p.foodState = QStringLiteral("L");
    return p;
}

std::optional<double> Feeding::price(const QString& food, const QString& quantity)
{
    if (!m_ws.feederTracking)
        return std::nullopt;
    const NumberText::IntResult qty = NumberText::toInt(quantity);
    // An empty or non-integer quantity gives no price and no message.
    if (!qty.ok || !qty.value)
        return std::nullopt;
    const FeedingPrice price = FeederInventory::price(m_ws.db(), food, *qty.value);
    if (price.shortage) {
        m_prompter.message(price.shortageMessage);
        return std::nullopt;
    }
    return price.cost;
}

bool Feeding::drawDownLocked(const QString& activity, const QString& food, int quantity, double cost, QString* error)
{
    if (activity != ActivityVocabulary::feed() || !m_ws.feederTracking)
        return true;
    return FeederInventory::drawDownLocked(m_ws.db(), food, quantity, cost, error);
}

std::optional<FeedingCharge> Feeding::chargeLocked(const QString& food, int quantity, ZeroQuantity zero, QString* error)
{
    FeedingCharge charge;
    if (!m_ws.feederTracking)
        return charge;
    // Priced inside the caller's transaction, so earlier feedings of the same batch have already
    // lowered the stock it reads.
    const FeedingPrice price = FeederInventory::price(m_ws.db(), food, quantity, zero);
    if (!price.itemFound)
        return charge;
    // On a shortage the charge stays 0, but the quantity is still drawn below.
    if (price.shortage)
        charge.shortageMessage = price.shortageMessage;
    else
        charge.cost = price.cost.value_or(0.0);
    if (!FeederInventory::drawDownLocked(m_ws.db(), food, quantity, charge.cost, error))
        return std::nullopt;
    return charge;
}
