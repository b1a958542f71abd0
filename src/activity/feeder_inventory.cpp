/*
 * Keeps one `fooditems` stock row for each food item name and changes it through SQL updates aimed
 * at the first row of that name in table order, as built by firstRow() and applied by
 * updateFirstRow(). The instance methods serve the Feeder Inventory window and report to the user
 * through the Prompter. The static "Locked" methods take a Database and expect the caller to hold
 * an Immediate transaction, so feeding writers can combine a draw-down with their own writes. Each
 * instance write opens its own Immediate transaction, rolls back after any failed step and shows
 * the database's message, or the transaction's when there is none.
 */
#include "feeder_inventory.h"

#include "contact_book.h"
#include "database.h"
#include "food_item_list.h"
#include "number_text.h"
#include "prompter.h"
#include "schema.h"
#include "workspace.h"

#include <QSqlQuery>

namespace {

// Several rows may carry one name (names are not checked for duplicates): the first one in table order counts.
QString firstRow()
{
    // Gives a WHERE condition with one placeholder for the item name. The subquery picks the
    // lowest table-order key of that name, so an update touches at most one row.
    return QStringLiteral("%1 = (SELECT %1 FROM fooditems WHERE Itemname = ? ORDER BY %1 LIMIT 1)")
        .arg(Database::tableOrder());
}

/** Runs an update of the item's first stock row; a missing row fails with its message. */
bool updateFirstRow(Database& db, const QString& assignments, QVariantList values, const QString& item, QString* error)
{
    // The name goes last because the firstRow() condition follows the placeholders of the SET
    // assignments in the statement.
    values << item;
    QSqlQuery q;
    if (!db.select(q, QStringLiteral("UPDATE fooditems SET %1 WHERE %2").arg(assignments, firstRow()), values, error))
        return false;
    // No row carries the name, so the update ran but changed nothing; this is reported as a
    // missing stock row, not as success.
    if (q.numRowsAffected() < 1) {
        if (error)
            *error = FeederInventory::noStockRowMessage(item);
        return false;
    }
    return true;
}

} // namespace

FeederInventory::FeederInventory(Workspace& ws, Prompter& prompter) : m_ws(ws), m_prompter(prompter) {}

QString FeederInventory::noStockRowMessage(const QString& item)
{
    return QStringLiteral("%1 has no stock row in the feeder inventory, so nothing was changed. Close the Feeder "
                          "Inventory window and open it again to add the row.")
        .arg(item);
}

QString FeederInventory::trackingOffMessage()
{
    return QStringLiteral("Please open the setup screen from the main window and check the Use Feeder Inventory "
                          "Tracking Box.");
}

QString FeederInventory::mustSelectMessage()
{
    return QStringLiteral("You MUST Select an Inventory Item.");
}

QString FeederInventory::shortageMessage(int onhand, int quantity)
{
    return QStringLiteral("You do not have enough inventory to preform this action. Items on hand is %1 and feed "
                          "qty is %2")
        .arg(onhand)
        .arg(quantity);
}

bool FeederInventory::open()
{
    // With tracking off the window is refused before anything is read or written.
    if (!m_ws.feederTracking) {
        m_prompter.message(trackingOffMessage());
        return false;
    }
    QStringList missing;
    // Collects each listed name without a stock row once, even when the list repeats it. Example:
    // the list "Mice, Rats, Mice" with no rows gives missing = "Mice, Rats".
    for (const QString& name : items()) {
        if (!row(name) && !missing.contains(name))
            missing << name;
    }
    // A name typed into the list file by hand may be wider than the stock row's field: it is left out, with the
    // reason, rather than stored cut short.
    for (const QString& name : QStringList(missing)) {
        const QString wide = Schema::widthError(QStringLiteral("fooditems"), {{QStringLiteral("Itemname"), name}});
        if (!wide.isEmpty()) {
            missing.removeAll(name);
            m_prompter.warning(QStringLiteral("%1 was not added to the inventory table: %2").arg(name, wide));
        }
    }
    // When every listed name already has a row, nothing is announced or written.
    if (missing.isEmpty())
        return true;
    for (const QString& name : missing)
        m_prompter.message(name + QStringLiteral(" was not found in the inventory table.  It will be added for you."));
    QString error;
    // Immediate takes the write lock at BEGIN, so no other workstation's stock change can come
    // between these inserts and the commit.
    Transaction tx(m_ws.db(), Transaction::Mode::Immediate);
    bool ok = tx.isActive();
    for (const QString& name : missing) {
        if (!ok)
            break;
        // The rows were looked up before the lock was taken, so NOT EXISTS checks again under it:
        // a row that another workstation added in the meantime is not doubled. New rows get zero
        // stock and no code.
        ok = m_ws.db().exec(QStringLiteral("INSERT INTO fooditems (Itemname, Onhand, Value, Reorder, User2, User3) "
                                           "SELECT ?, 0, 0, 0, 0, 0 WHERE NOT EXISTS "
                                           "(SELECT 1 FROM fooditems WHERE Itemname = ?)"),
                            {name, name}, &error);
    }
    // A failed insert stops the loop, and the rollback keeps none of the batch.
    if (!ok || !tx.commit(&error)) {
        tx.rollback();
        m_prompter.error(error.isEmpty() ? tx.error() : error);
        return true;
    }
    m_prompter.information(QStringLiteral("New Items were added to the Feeder Inventory Database.  Please update QTY "
                                          "on hand, Value and ReOrder at #."));
    return true;
}

std::optional<QString> FeederInventory::itemForCode(Database& db, const QString& code, QString* error)
{
    QString readError;
    const QVariant item =
        db.scalar(QStringLiteral("SELECT Itemname FROM fooditems WHERE LOWER(code) = LOWER(?) ORDER BY %1 LIMIT 1")
                      .arg(Database::tableOrder()),
                  {code}, &readError);
    // Always overwritten, so a lookup that succeeds or finds nothing leaves it empty.
    if (error)
        *error = readError;
    // An invalid QVariant means no row matched. A read failure also gives nullopt and is told
    // apart only by `error`.
    if (!readError.isEmpty() || !item.isValid())
        return std::nullopt;
    return item.toString();
}

QStringList FeederInventory::items() const
{
    // The selector offers the list file's names, not the table's rows, so a row whose name is no
    // longer listed is not offered.
    return FoodItemList::load(m_ws.files());
}

std::optional<StockRow> FeederInventory::row(const QString& item) const
{
    QSqlQuery q;
    // A failed query and a missing row both give nullopt. NULL columns become 0 or an empty string
    // through QVariant's conversions.
    if (!m_ws.db().select(q,
                          QStringLiteral("SELECT Itemname, Onhand, Value, Reorder, Vendor, User2, code FROM fooditems "
                                         "WHERE Itemname = ? ORDER BY %1 LIMIT 1")
                              .arg(Database::tableOrder()),
                          {item}) ||
        !q.next())
        return std::nullopt;
    return StockRow{q.value(0).toString(), q.value(1).toInt(), q.value(2).toDouble(), q.value(3).toInt(),
                    q.value(4).toString(), q.value(5).toInt(), q.value(6).toString()};
}

QStringList FeederInventory::vendors() const
{
    return ContactBook::vendorNames(m_ws.db(), ContactBook::VendorFlag::Feeder);
}

bool FeederInventory::startTransaction(const QString& item)
{
    // An empty item means nothing is selected.
    if (item.isEmpty()) {
        m_prompter.message(mustSelectMessage());
        return false;
    }
    // The row is read now, so a row deleted since the window opened is caught before any field is
    // typed.
    if (!row(item)) {
        m_prompter.error(noStockRowMessage(item));
        return false;
    }
    return true;
}

bool FeederInventory::commit(const QString& item, Move move, const QString& quantity, const QString& costEach)
{
    if (!startTransaction(item))
        return false;
    const NumberText::IntResult q = NumberText::toInt(quantity);
    // Blank text parses as ok but has no value, and is refused with the integer message built from
    // that text. A quantity of 0 passes, because only the value's presence is tested.
    if (!q.ok || !q.value) {
        m_prompter.error(q.ok ? NumberText::notIntegerMessage(quantity) : q.error);
        return false;
    }
    double c = 0.0;
    // Waste ignores the cost field entirely, so a non-numeric cost is not checked.
    if (move != Move::Waste) {
        const NumberText::RealResult r = NumberText::toReal(costEach);
        if (!r.ok || !r.value) {
            m_prompter.error(r.ok ? NumberText::notRealMessage(costEach) : r.error);
            return false;
        }
        c = *r.value;
    }
    QString error;
    Transaction tx(m_ws.db(), Transaction::Mode::Immediate);
    // startTransaction() ran without the lock, so updateFirstRow() checks again that the row
    // exists, this time inside the transaction.
    if (!tx.isActive() || !moveLocked(m_ws.db(), item, move, *q.value, c, &error) || !tx.commit(&error)) {
        tx.rollback();
        m_prompter.error(error.isEmpty() ? tx.error() : error);
        return false;
    }
    return true;
}

bool FeederInventory::saveEdit(const QString& item, const StockEdit& edit)
{
    // When nothing was typed there is nothing to store, and this counts as success even with no
    // item selected.
    if (edit.isEmpty())
        return true;
    if (item.isEmpty()) {
        m_prompter.message(mustSelectMessage());
        return false;
    }
    // Under the write lock, so the fields left alone keep what the row holds now, not what the window once read.
    QString error;
    Transaction tx(m_ws.db(), Transaction::Mode::Immediate);
    if (!tx.isActive() || !saveEditLocked(m_ws.db(), item, edit, &error) || !tx.commit(&error)) {
        tx.rollback();
        m_prompter.error(error.isEmpty() ? tx.error() : error);
        return false;
    }
    return true;
}

bool FeederInventory::saveEditLocked(Database& db, const QString& item, const StockEdit& edit, QString* error)
{
    if (edit.isEmpty())
        return true;
    QStringList assignments;
    QVariantList values;
    QString why;
    // Adds "column = ?" only for a field that was given. Blank text stores NULL, and unparsable
    // text stops the edit with its conversion message in `why`.
    const auto integer = [&](const std::optional<QString>& text, const char* column) {
        if (!text)
            return true;
        const NumberText::IntResult r = NumberText::toInt(*text);
        if (!r.ok) {
            why = r.error;
            return false;
        }
        assignments << QLatin1String(column) + QStringLiteral(" = ?");
        values << (r.value ? QVariant(*r.value) : QVariant());
        return true;
    };
    // Assignments are added in the order Onhand, Value, Reorder, User2, Vendor, and `values` keeps
    // the same order as their placeholders.
    bool ok = integer(edit.onhand, "Onhand");
    if (ok && edit.value) {
        const NumberText::RealResult r = NumberText::toReal(*edit.value);
        if (r.ok) {
            assignments << QStringLiteral("Value = ?");
            // Value is rounded to cents before it is stored, e.g. "12.345" becomes 12.35.
            values << (r.value ? QVariant(NumberText::roundMoney(*r.value)) : QVariant());
        } else {
            why = r.error;
            ok = false;
        }
    }
    // && stops at the first failing field, so that field's message is the one reported.
    ok = ok && integer(edit.reorder, "Reorder") && integer(edit.reorderQty, "User2");
    if (ok && edit.vendor) {
        // An over-wide vendor name sets ok to false. The assignment added just after it is never
        // run, because the function returns before the update.
        why = Schema::widthError(QStringLiteral("fooditems"), {{QStringLiteral("Vendor"), *edit.vendor}});
        ok = why.isEmpty();
        assignments << QStringLiteral("Vendor = ?");
        // An empty vendor name clears the field to NULL.
        values << (edit.vendor->isEmpty() ? QVariant() : QVariant(*edit.vendor));
    }
    if (!ok) {
        if (error)
            *error = why;
        return false;
    }
    return updateFirstRow(db, assignments.join(QStringLiteral(", ")), values, item, error);
}

FeedingPrice FeederInventory::price(Database& db, const QString& item, int quantity, ZeroQuantity zero)
{
    FeedingPrice p;
    QSqlQuery q;
    // Without a row, itemFound stays false and every other field keeps its default.
    if (!db.select(q,
                   QStringLiteral("SELECT COALESCE(Onhand, 0), COALESCE(Value, 0) FROM fooditems WHERE Itemname = ? "
                                  "ORDER BY %1 LIMIT 1")
                       .arg(Database::tableOrder()),
                   {item}) ||
        !q.next())
        return p;
    p.itemFound = true;
    const int onhand = q.value(0).toInt();
    const double value = q.value(1).toDouble();
    // The shortage test uses the quantity as given, before a zero is priced as one. Example: 2 on
    // hand and a quantity of 3 is a shortage with no cost.
    if (onhand < quantity) {
        p.shortage = true;
        p.shortageMessage = shortageMessage(onhand, quantity);
        return p;
    }
    // Only the charged count changes for a zero quantity: with PricedAsOne, 0 items is charged as
    // 1.
    const int charged = quantity == 0 && zero == ZeroQuantity::PricedAsOne ? 1 : quantity;
    // Average cost per item times the items charged. Example: Value 25.00 and Onhand 10 with 3
    // items gives 7.50. A zero Onhand or Value leaves cost empty, which also avoids dividing by
    // zero.
    if (onhand != 0 && value != 0.0)
        p.cost = NumberText::roundMoney(value / onhand * charged);
    return p;
}

bool FeederInventory::moveLocked(Database& db, const QString& item, Move move, int quantity, double costEach,
                                 QString* error)
{
    // Receive adds to the stock; sell off and waste subtract from it.
    const int sign = move == Move::Receive ? 1 : -1;
    // Waste removes items without removing value, so the average cost of the items left goes up.
    const double cost = move == Move::Waste ? 0.0 : costEach;
    // COALESCE counts NULL stock as zero, and Value is rounded in SQL. Example: receiving 5 at
    // 2.40 adds 5 to Onhand and 12.00 to Value; selling off 5 at 2.40 takes both away.
    return updateFirstRow(db,
                          QStringLiteral("Onhand = COALESCE(Onhand, 0) + ?, Value = ROUND(COALESCE(Value, 0) + ?, 2)"),
                          {sign * quantity, sign * cost * quantity}, item, error);
}

bool FeederInventory::drawDownLocked(Database& db, const QString& item, int quantity, double cost, QString* error)
{
    // Affected rows are not checked, so a name without a stock row succeeds and changes nothing.
    // `cost` is the total charge, not a price per item.
    return db.exec(QStringLiteral("UPDATE fooditems SET Onhand = COALESCE(Onhand, 0) - ?, "
                                  "Value = ROUND(COALESCE(Value, 0) - ?, 2) WHERE %1")
                       .arg(firstRow()),
                   {quantity, cost, item}, error);
}

void FeederInventory::offerInitialisation(Workspace& ws, Prompter& prompter)
{
    const SettingsFiles files = ws.files();
    ZvIni zv = ZvIni::load(files);
    if (!zv.isBlank(4))
        return;
    const bool yes = prompter.confirm(QStringLiteral("Feeder Inventory Tracking is now available in Vexlo.  Would you "
                                                     "like to initialize it now?"));
    // The answer is stored even when it is no, so later starts do not ask again.
    zv.setLine(4, yes ? QStringLiteral("true") : QStringLiteral("false"));
    QString error;
    if (!zv.save(files, &error)) {
        prompter.error(error);
        return;
    }
    // The workspace changes only after the file is saved, so a failed save leaves tracking as it
    // was.
    ws.feederTracking = yes;
    if (yes)
        prompter.information(QStringLiteral("Feeder Inventory Tracking has been Activated. Please select Feeder "
                                            "Inventory from the Edit Menu."));
    else
        prompter.information(QStringLiteral("You may activate Feeder Inventory Tracking from the system setup menu at "
                                            "any time."));
}
