#pragma once

#include "list_editor.h"
#include "settings_files.h"

#include <QStringList>
#include <QVariant>
#include <optional>

class Prompter;
class Workspace;

/**
 * The food item list (`Data/fooditems.ini`) and the rules of the "Food Items" editor. With feeder inventory
 * tracking on, adding a name also makes its stock row with a code of the shared series, and deleting a name
 * deletes its stock row. The list is written to the file on every change.
 */
class FoodItemList
{
public:
    FoodItemList(Workspace& ws, Prompter& prompter);

    /** The food box's names: the file's lines, or the built-in food list when there is no file. */
    static QStringList load(const SettingsFiles& files);

    void open();
    const QStringList& items() const { return m_list.items(); }

    /** "Add to List": an empty text adds nothing; names are not checked for duplicates. */
    bool add(const QString& text);
    /**
     * "Delete Selected" after "Are you sure?" (which says how much stock goes when the row to be deleted holds some).
     * With tracking on the name's stock row goes too, unless another entry of the name stays listed: then the row
     * holding the stock stays, and only a surplus row of the name (one more than the entries left) goes.
     */
    bool removeAt(int row);
    int moveUp(int row);
    int moveDown(int row);
    bool save();

private:
    struct StockRowToDelete
    {
        QVariant key; // place in table order
        int onhand = 0;
        double value = 0.0;
    };
    std::optional<StockRowToDelete> stockRowToDelete(const QString& name, int entriesLeft) const;
    static QString deleteQuestion(const QString& name, const std::optional<StockRowToDelete>& stock);
    bool write(const QStringList& items, QString* error);

    Workspace& m_ws;
    Prompter& m_prompter;
    ListEditor m_list;
};
