/*
 * Opens the food item list, then shows its items in the shared editor.
 */
#include "food_items_window.h"

FoodItemsWindow::FoodItemsWindow(Workspace& ws, Prompter& prompter, QWidget* parent)
    : ListEditorWindow(QStringLiteral("Food Items"), QStringLiteral("foodItemsWindow"), parent, ws, prompter)
{
    m_list.open();
    showItems();
}
