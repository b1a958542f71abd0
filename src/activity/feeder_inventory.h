#pragma once

#include <QString>
#include <QStringList>
#include <optional>

class Database;
class Prompter;
class Workspace;

/** One `fooditems` stock row as the Feeder Inventory window shows it. */
struct StockRow
{
    QString itemName;
    int onhand = 0;
    double value = 0.0;
    int reorder = 0;
    QString vendor;
    int reorderQty = 0; // `User2`: "Number of Items to ReOrder "
    QString code;
};

/**
 * The texts typed into the window's data fields, stored when another item is chosen or the window closes. Only the
 * fields the keeper changed are given: the others keep what the row holds then (feedings stored meanwhile included).
 */
struct StockEdit
{
    std::optional<QString> onhand;
    std::optional<QString> value;
    std::optional<QString> reorder;
    std::optional<QString> reorderQty;
    std::optional<QString> vendor;

    bool isEmpty() const { return !onhand && !value && !reorder && !reorderQty && !vendor; }
};

/** What a feeding of some quantity of a food item costs at the stock's average value. */
struct FeedingPrice
{
    bool itemFound = false;
    /** The stock is below the quantity: `shortageMessage` is to be shown and the cost left as it is. */
    bool shortage = false;
    QString shortageMessage;
    /** Value / Onhand x quantity to two decimals; none when `Onhand` or `Value` is zero or on a shortage. */
    std::optional<double> cost;
};

/** How a feeding of no items is priced: the dialog and rack feeding charge nothing, a scan batch charges one item. */
enum class ZeroQuantity { PricedAsNothing, PricedAsOne };

/**
 * The feeder inventory: the stock row of each food item valued at moving average cost, the Feeder Inventory
 * window's opening checks, its receive / sell off / waste transactions and direct edits, and the feeding cost and
 * draw-down every feeding writer uses. Stock is changed under BEGIN IMMEDIATE so workstations never lose an update.
 */
class FeederInventory
{
public:
    enum class Move { Receive, SellOff, Waste };

    FeederInventory(Workspace& ws, Prompter& prompter);

    /**
     * Opening the window: refused with its message while tracking is off; otherwise every name of the food list
     * without a stock row is announced and added with zero stock (no code), then the summary follows.
     */
    bool open();
    /**
     * The `Itemname` of the food item with the scanned food code, the code compared without regard to letter case
     * (the first in table order when several share it). nullopt when none has it; a database failure goes to error.
     */
    static std::optional<QString> itemForCode(Database& db, const QString& code, QString* error = nullptr);
    /** The item selector: the food item list. */
    QStringList items() const;
    /** The first stock row with the name. */
    std::optional<StockRow> row(const QString& item) const;
    /** The vendors of the "Preferred Vendor" pop-up: feeder vendors by name. */
    QStringList vendors() const;

    /** "Add Qty to Inventory", "Sell off Inventory", "Waste Feeders": needs a selected item with a stock row. */
    bool startTransaction(const QString& item);
    /**
     * "Commit to Inventory": receive adds q at c each, sell off takes q and c x q, waste takes q only (c is 0).
     * `Value` is written to two decimals. A non-numeric quantity or cost gives the conversion message and stores
     * nothing (the transaction stays open). An item without a stock row is refused with noStockRowMessage().
     */
    bool commit(const QString& item, Move move, const QString& quantity, const QString& costEach);
    /**
     * Stores the typed data fields of the item's row, read afresh under the write lock: only the fields given are
     * written. A non-numeric field gives the conversion message, a vendor name wider than its field the width
     * message, an item without a stock row noStockRowMessage(); nothing is then stored.
     */
    bool saveEdit(const QString& item, const StockEdit& edit);
    /** The checks and the update of saveEdit() inside the caller's write transaction; false with the message. */
    static bool saveEditLocked(Database& db, const QString& item, const StockEdit& edit, QString* error);

    /**
     * The feeding cost rule, read without a lock (the dialog's proposal). The shortage test compares the stock with
     * the quantity as given; zero says what a quantity of 0 is charged for.
     */
    static FeedingPrice price(Database& db, const QString& item, int quantity,
                              ZeroQuantity zero = ZeroQuantity::PricedAsNothing);
    /**
     * One receive, sell off or waste of the item's first stock row inside the caller's Immediate transaction, by
     * the arithmetic of commit(). An item without a stock row fails with noStockRowMessage().
     */
    static bool moveLocked(Database& db, const QString& item, Move move, int quantity, double costEach, QString* error);
    /** Takes the quantity and the charged cost from the item's first stock row; no row is no change. */
    static bool drawDownLocked(Database& db, const QString& item, int quantity, double cost, QString* error);

    /**
     * At start: when tracking was never set in zv.ini, asks whether to switch it on, stores the answer and
     * updates the workspace.
     */
    static void offerInitialisation(Workspace& ws, Prompter& prompter);

    static QString trackingOffMessage();
    static QString mustSelectMessage();
    static QString shortageMessage(int onhand, int quantity);
    static QString noStockRowMessage(const QString& item);

private:
    Workspace& m_ws;
    Prompter& m_prompter;
};
