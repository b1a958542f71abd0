#pragma once

#include "feeder_inventory.h"

#include <QString>
#include <optional>

class Prompter;
class Workspace;

/** What the last feeding of an animal proposes for the next one. */
struct ProposedFeeding
{
    bool found = false; // the animal has a "Feed" row
    QString foodType;
    QString foodState; // "L" when the last feeding gave none, or there is none
    QString quantity;
};

/** What a feeding stored inside a write transaction was charged. */
struct FeedingCharge
{
    double cost = 0.0;
    /** The stock was below the quantity: to be shown once the transaction is committed. */
    QString shortageMessage;
};

/**
 * The feeding rules every feeding writer shares (the activity dialog, bulk activity; rack feeding and scan posting
 * later): propose the animal's last feeding, price a quantity of a food item at the stock's average value, and draw
 * the fed quantity and its charge from the stock. Prices and draw-downs apply only with feeder inventory tracking on.
 */
class Feeding
{
public:
    Feeding(Workspace& ws, Prompter& prompter);

    /** The food, state and quantity of the animal's "Feed" row with the greatest stamp. */
    ProposedFeeding proposeLast(const QString& animalId) const;

    /**
     * The charge for a quantity (as typed) of the food: Value / Onhand x quantity to two decimals. nullopt when
     * tracking is off, the quantity is not a whole number above nothing, the item has no stock row, its `Onhand` or
     * `Value` is zero, or the stock is below the quantity (then its message is shown).
     */
    std::optional<double> price(const QString& food, const QString& quantity);

    /**
     * Inside the caller's write transaction: a "Feed" row stored with tracking on takes its quantity and charge from
     * the food's stock row. Other names, and tracking off, change nothing; a food without a stock row is not drawn.
     */
    bool drawDownLocked(const QString& activity, const QString& food, int quantity, double cost, QString* error);

    /**
     * Inside the caller's write transaction, for a "Feed" row of a batch (rack feeding, scan posting): with tracking
     * on and a stock row for the food, prices the quantity against the stock as the feedings before it left it and
     * draws the quantity and the charge from it. On a shortage the charge is 0 and the stock is still drawn (it may go
     * below zero); the message comes back for showing after the commit. Tracking off or no stock row: no charge and
     * no change. nullopt with the database's message when the stock could not be written.
     */
    std::optional<FeedingCharge> chargeLocked(const QString& food, int quantity, ZeroQuantity zero, QString* error);

private:
    Workspace& m_ws;
    Prompter& m_prompter;
};
