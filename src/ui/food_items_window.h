#pragma once

#include "food_item_list.h"
#include "list_editor_window.h"

class Prompter;
class Workspace;

/** "Food Items": the editor of the food item list (with its stock rows while feeder inventory tracking is on). */
class FoodItemsWindow : public ListEditorWindow<FoodItemList>
{
    Q_OBJECT
public:
    FoodItemsWindow(Workspace& ws, Prompter& prompter, QWidget* parent = nullptr);
};
