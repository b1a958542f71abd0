// The main window's File menu commands of backup and restore.
#include "main_window.h"

#include <QMenu>

void MainWindow::buildBackupCommands(QMenu* file)
{
    (void)file;
}
