#pragma once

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

private:
    Workspace& m_ws;
    Prompter& m_prompter;
};
