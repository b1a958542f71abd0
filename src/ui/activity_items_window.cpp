#include "activity_items_window.h"

ActivityItemsWindow::ActivityItemsWindow(const SettingsFiles& files, Prompter& prompter, const QStringList& currentList,
                                         QWidget* parent)
    : NameListWindow(QStringLiteral("Activity Items"), QStringLiteral("activityItemsWindow"), parent),
      m_list(files, prompter)
{
    m_list.open(currentList);
    showItems();
}
