/*
 * Shows the groups loaded by a NavigationTree in a tree view and forwards clicks on animals. The
 * view is rebuilt on every show, so it reflects what load() returns at that moment. A headed group
 * gets a species node holding its ids, and the ids of any other group sit at the top level. A
 * click asks the tree to jump to the animal and emits animalChosen only when the jump succeeds.
 */
#include "navigation_tree_window.h"

#include <QHeaderView>
#include <QTreeWidget>
#include <QVBoxLayout>

NavigationTreeWindow::NavigationTreeWindow(Workspace& workspace, QWidget* parent)
    : QWidget(parent, Qt::Window), m_tree(workspace), m_view(new QTreeWidget(this))
{
    setObjectName(QStringLiteral("navigationTreeWindow"));
    setWindowTitle(NavigationTree::caption());
    auto* layout = new QVBoxLayout(this);
    m_view->setObjectName(QStringLiteral("navigationTree"));
    m_view->setHeaderHidden(true);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(m_view);
    connect(m_view, &QTreeWidget::itemClicked, this, &NavigationTreeWindow::onClicked);
    resize(320, 600);
}

void NavigationTreeWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    reload();
}

void NavigationTreeWindow::reload()
{
    m_view->clear();
    for (const NavigationTree::Group& group : m_tree.load()) {
        QTreeWidgetItem* parent = nullptr;
        if (group.headed) {
            parent = new QTreeWidgetItem(m_view, {group.species});
        }
        for (const QString& id : group.ids) {
            auto* item = parent ? new QTreeWidgetItem(parent, {id}) : new QTreeWidgetItem(m_view, {id});
            // The true flag in UserRole marks animal nodes. Species nodes carry no data, which
            // reads as false in onClicked.
            item->setData(0, Qt::UserRole, true);
        }
    }
    m_view->expandAll();
}

void NavigationTreeWindow::onClicked(QTreeWidgetItem* item)
{
    // Species nodes lead nowhere; only animal nodes are looked up.
    if (!item || !item->data(0, Qt::UserRole).toBool())
        return;
    const QString id = item->text(0);
    // The signal is emitted only when jumpTo reports success, so a failed jump leaves the other
    // windows unchanged.
    if (m_tree.jumpTo(id))
        Q_EMIT animalChosen(id);
}
