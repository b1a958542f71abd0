#include "food_item_list.h"

#include "builtin_lists.h"
#include "codes.h"
#include "prompter.h"
#include "schema.h"
#include "workspace.h"

FoodItemList::FoodItemList(Workspace& ws, Prompter& prompter) : m_ws(ws), m_prompter(prompter) {}

QStringList FoodItemList::load(const SettingsFiles& files)
{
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
    const Schema::Field* name = Schema::table(QStringLiteral("fooditems"))->field(QStringLiteral("Itemname"));
    if (!Schema::fits(*name, text)) {
        m_prompter.message(QStringLiteral("A food item name may have at most %1 characters.").arg(name->width));
        return false;
    }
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

bool FoodItemList::removeAt(int row)
{
    if (row < 0 || row >= m_list.items().size())
        return false;
    if (!m_prompter.confirm(QStringLiteral("Are you sure?")))
        return false;
    const QString name = m_list.items().at(row);
    QStringList next = m_list.items();
    next.removeAt(row);
    QString error;
    if (m_ws.feederTracking &&
        !m_ws.db().exec(QStringLiteral("DELETE FROM fooditems WHERE rowid = (SELECT rowid FROM fooditems WHERE "
                                       "Itemname = ? ORDER BY rowid LIMIT 1)"),
                        {name}, &error)) {
        m_prompter.error(error);
        return false;
    }
    if (!write(next, &error)) {
        m_prompter.error(error);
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
