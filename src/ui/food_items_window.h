#pragma once

#include "food_item_list.h"
#include "name_list_window.h"

class Prompter;
class Workspace;

/** "Food Items": the editor of the food item list (with its stock rows while feeder inventory tracking is on). */
class FoodItemsWindow : public NameListWindow
{
    Q_OBJECT
public:
    FoodItemsWindow(Workspace& ws, Prompter& prompter, QWidget* parent = nullptr);

protected:
    QStringList items() const override { return m_list.items(); }
    bool add(const QString& text) override { return m_list.add(text); }
    bool removeAt(int row) override { return m_list.removeAt(row); }
    int moveUp(int row) override { return m_list.moveUp(row); }
    int moveDown(int row) override { return m_list.moveDown(row); }
    bool save() override { return m_list.save(); }

private:
    FoodItemList m_list;
};
