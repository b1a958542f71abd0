// The main window's File menu commands of the animal transfer file.
#include "main_window.h"

#include <QMenu>

void MainWindow::buildTransferCommands(QMenu* file)
{
    (void)file;
}
