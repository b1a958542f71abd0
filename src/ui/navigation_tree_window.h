#pragma once

#include "navigation_tree.h"

#include <QWidget>

class QTreeWidget;
class QTreeWidgetItem;

/** "Vexlo Navigation Tree": the active animals grouped by species, as of the last start. */
class NavigationTreeWindow : public QWidget
{
    Q_OBJECT
public:
    explicit NavigationTreeWindow(Workspace& workspace, QWidget* parent = nullptr);

Q_SIGNALS:
    /** Emitted when a click on an animal made it the current animal. */
    void animalChosen(const QString& id);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void reload();
    void onClicked(QTreeWidgetItem* item);

    NavigationTree m_tree;
    QTreeWidget* m_view;
};
