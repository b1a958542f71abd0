/*
 * Opens the Activity Items list editor seeded with the activity box's current list, then shows the
 * items.
 */
#include "activity_items_window.h"

ActivityItemsWindow::ActivityItemsWindow(const SettingsFiles& files, Prompter& prompter, const QStringList& currentList,
                                         QWidget* parent)
    : ListEditorWindow(QStringLiteral("Activity Items"), QStringLiteral("activityItemsWindow"), parent, files, prompter)
{
    m_list.open(currentList);
    showItems();
}
