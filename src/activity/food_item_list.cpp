/*
 * Edits the food item list held in a ListEditor and keeps the list file in step with it, together
 * with the `fooditems` stock rows when feeder tracking is on. open() loads the list and must run
 * first. add() and removeAt() write the file, and the stock row, before they change the list in
 * memory, so the editor shows only what was stored. moveUp() and moveDown() change only memory;
 * save() writes the current order.
 */
#include "food_item_list.h"

#include "builtin_lists.h"
#include "codes.h"
#include "number_text.h"
#include "prompter.h"
#include "schema.h"
#include "workspace.h"

#include <QSqlQuery>
#include <algorithm>

FoodItemList::FoodItemList(Workspace& ws, Prompter& prompter) : m_ws(ws), m_prompter(prompter) {}

QStringList FoodItemList::load(const SettingsFiles& files)
{
    // Without the file, the built-in names are offered.
    if (!files.exists(SettingFile::FoodItemsIni))
        return BuiltinLists::foodItemNames();
    return files.lines(SettingFile::FoodItemsIni);
}

void FoodItemList::open()
{
    m_list = ListEditor(load(m_ws.files()));
}

bool FoodItemList::write(const QStringList& items, QString* error)
{
    return m_ws.files().writeLines(SettingFile::FoodItemsIni, items, error);
}

bool FoodItemList::add(const QString& text)
{
    if (text.isEmpty())
        return false;
    // A name is stored as the item's `Itemname` and as the `FoodType` of its feedings: it must fit both.
    const int width = std::min(Schema::table(QStringLiteral("fooditems"))->field(QStringLiteral("Itemname"))->width,
                               Schema::table(QStringLiteral("Activity"))->field(QStringLiteral("FoodType"))->width);
    // A name longer than the narrower of the two fields is refused before anything is written.
    if (text.size() > width) {
        m_prompter.message(QStringLiteral("A food item name may have at most %1 characters.").arg(width));
        return false;
    }
    // The file receives the whole list with the new name, while m_list changes only after the
    // write succeeds.
    QStringList next = m_list.items();
    next << text;
    QString error;
    if (!m_ws.feederTracking) {
        if (!write(next, &error)) {
            m_prompter.error(error);
            return false;
        }
        m_list.append(text);
        return true;
    }
    // The stock row, its code and the list file go together: a failure leaves all three as they were.
    Transaction tx(m_ws.db(), Transaction::Mode::Immediate);
    std::optional<QString> code;
    // Each step runs only if the one before it succeeded. The code is taken inside the same
    // transaction as the insert.
    const bool ok =
        tx.isActive() && (code = Codes::takeNextLocked(m_ws.db(), Codes::Series::Shared, &error)) &&
        m_ws.db().exec(QStringLiteral("INSERT INTO fooditems (Itemname, Onhand, Value, Reorder, Vendor, "
                                      "User1, User2, User3, code) VALUES (?, 0, 0, 0, NULL, NULL, 0, 0, ?)"),
                       {text, *code}, &error) &&
        write(next, &error) && tx.commit(&error);
    if (!ok) {
        tx.rollback();
        m_prompter.error(error.isEmpty() ? tx.error() : error);
        return false;
    }
    m_list.append(text);
    return true;
}

std::optional<FoodItemList::StockRowToDelete> FoodItemList::stockRowToDelete(const QString& name, int entriesLeft) const
{
    QList<StockRowToDelete> rows;
    QSqlQuery q;
    if (m_ws.db().select(q,
                         QStringLiteral("SELECT %1, COALESCE(Onhand, 0), COALESCE(Value, 0) FROM fooditems WHERE "
                                        "Itemname = ? ORDER BY %1")
                             .arg(Database::tableOrder()),
                         {name})) {
        // A failed query leaves `rows` empty, so nothing is deleted.
        while (q.next())
            rows << StockRowToDelete{q.value(0), q.value(1).toInt(), q.value(2).toDouble()};
    }
    if (rows.isEmpty())
        return std::nullopt;
    // With no entry left, only the first row goes; any further rows of the name stay.
    if (entriesLeft == 0)
        return rows.first();
    // Another entry of the name stays listed: it goes on using the first row, which holds the stock. Only a row
    // beyond one for each entry left may go.
    if (rows.size() > entriesLeft)
        return rows.last();
    // Example: one row with one entry left comes here and nothing is deleted, while two rows with
    // one entry left delete the last row above.
    return std::nullopt;
}

QString FoodItemList::deleteQuestion(const QString& name, const std::optional<StockRowToDelete>& stock)
{
    QString question = QStringLiteral("Are you sure?");
    // The stock is mentioned only when the row holds items or value.
    if (stock && (stock->onhand != 0 || stock->value != 0.0))
        question += QStringLiteral(" The stock of %1 (%2 on hand, worth %3) will be deleted with it.")
                        .arg(name, QString::number(stock->onhand), NumberText::money(stock->value));
    return question;
}

bool FoodItemList::removeAt(int row)
{
    if (row < 0 || row >= m_list.items().size())
        return false;
    const QString name = m_list.items().at(row);
    QStringList next = m_list.items();
    next.removeAt(row);
    const std::optional<StockRowToDelete> stock =
        m_ws.feederTracking ? stockRowToDelete(name, int(next.count(name))) : std::nullopt;
    if (!m_prompter.confirm(deleteQuestion(name, stock)))
        return false;
    // The stock row and the list file go together.
    QString error;
    Transaction tx(m_ws.db(), Transaction::Mode::Immediate);
    const bool ok =
        tx.isActive() &&
        (!stock || m_ws.db().exec(QStringLiteral("DELETE FROM fooditems WHERE %1 = ?").arg(Database::tableOrder()),
                                  {stock->key}, &error)) &&
        write(next, &error) && tx.commit(&error);
    if (!ok) {
        tx.rollback();
        m_prompter.error(error.isEmpty() ? tx.error() : error);
        return false;
    }
    m_list.removeAt(row);
    return true;
}

int FoodItemList::moveUp(int row)
{
    return m_list.moveUp(row);
}

int FoodItemList::moveDown(int row)
{
    return m_list.moveDown(row);
}

bool FoodItemList::save()
{
    QString error;
    if (write(m_list.items(), &error))
        return true;
    m_prompter.error(error);
    return false;
}
