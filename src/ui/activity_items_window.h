#pragma once

#include "activity_list.h"
#include "list_editor_window.h"

class Prompter;

/** "Activity Items": the editor of the activity list. */
class ActivityItemsWindow : public ListEditorWindow<ActivityList>
{
    Q_OBJECT
public:
    /** currentList is the activity box's list, shown when the list file does not exist. */
    ActivityItemsWindow(const SettingsFiles& files, Prompter& prompter, const QStringList& currentList,
                        QWidget* parent = nullptr);
};
