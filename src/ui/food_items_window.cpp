#include "food_items_window.h"

FoodItemsWindow::FoodItemsWindow(Workspace& ws, Prompter& prompter, QWidget* parent)
    : NameListWindow(QStringLiteral("Food Items"), QStringLiteral("foodItemsWindow"), parent), m_list(ws, prompter)
{
    m_list.open();
    showItems();
}
