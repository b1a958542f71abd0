// The main window's File menu commands of the web inventory.
#include "main_window.h"

#include <QMenu>

void MainWindow::buildWebInventoryCommands(QMenu* file)
{
    (void)file;
}
