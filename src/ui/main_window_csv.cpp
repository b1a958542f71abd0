// The main window's File menu commands of CSV import and export.
#include "csv_wizard.h"
#include "main_window.h"
#include "table_chooser.h"

#include <QAction>
#include <QMenu>

void MainWindow::buildCsvCommands(QMenu* file)
{
    QAction* action = file->addAction(QStringLiteral("Import/Export (csv external source)"));
    action->setObjectName(QStringLiteral("actionCsvImportExport"));
    connect(action, &QAction::triggered, this, &MainWindow::onCsvImportExport);
}

void MainWindow::onCsvImportExport()
{
    if (!m_tableChooser) {
        m_tableChooser = new TableChooser(m_prompter, this);
        m_tableChooser->setAttribute(Qt::WA_DeleteOnClose);
        // OK opens the wizard, or points an open one at the new table.
        connect(m_tableChooser, &TableChooser::tableChosen, this, [this](const QString& table) {
            if (!m_csvWizard)
                m_csvWizard = new CsvWizard(m_ws, m_prompter, this);
            m_csvWizard->setTable(table);
            m_csvWizard->show();
            m_csvWizard->raise();
        });
    }
    m_tableChooser->show();
    m_tableChooser->raise();
    m_tableChooser->activateWindow();
}
