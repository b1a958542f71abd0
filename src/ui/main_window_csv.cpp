// The main window's File menu commands of CSV import and export.
#include "main_window.h"

#include <QMenu>

void MainWindow::buildCsvCommands(QMenu* file)
{
    (void)file;
}
