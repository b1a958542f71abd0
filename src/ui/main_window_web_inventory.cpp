// The main window's File menu commands of the web inventory.
#include "animal_record.h"
#include "main_window.h"
#include "web_inventory.h"
#include "workspace.h"

#include <QApplication>
#include <QMenu>

void MainWindow::buildWebInventoryCommands(QMenu* file)
{
    QAction* create = file->addAction(QStringLiteral("Create Web Inventory"));
    create->setObjectName(QStringLiteral("actionCreateWebInventory"));
    connect(create, &QAction::triggered, this, &MainWindow::onCreateWebInventory);
}

void MainWindow::onCreateWebInventory()
{
    commitEdits();
    // The run reads the animals from the tables, not from this window's view, so the filter stays as it is.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const WebInventory::Result result = WebInventory(m_ws, m_prompter).run(m_progress);
    QApplication::restoreOverrideCursor();
    // The animal processed last becomes the current one, when the window's filter shows it.
    if (!result.lastAnimalId.isEmpty() && m_record->moveTo(result.lastAnimalId)) {
        showCurrentAnimal();
        return;
    }
    setCurrentAnimal(m_record->currentId());
}
