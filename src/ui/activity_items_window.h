#pragma once

#include "activity_list.h"
#include "name_list_window.h"

class Prompter;

/** "Activity Items": the editor of the activity list. */
class ActivityItemsWindow : public NameListWindow
{
    Q_OBJECT
public:
    /** currentList is the activity box's list, shown when the list file does not exist. */
    ActivityItemsWindow(const SettingsFiles& files, Prompter& prompter, const QStringList& currentList,
                        QWidget* parent = nullptr);

protected:
    QStringList items() const override { return m_list.items(); }
    bool add(const QString& text) override { return m_list.add(text); }
    bool removeAt(int row) override { return m_list.removeAt(row); }
    int moveUp(int row) override { return m_list.moveUp(row); }
    int moveDown(int row) override { return m_list.moveDown(row); }
    bool save() override { return m_list.save(); }

private:
    ActivityList m_list;
};
