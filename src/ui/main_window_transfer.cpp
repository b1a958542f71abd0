// The main window's File menu commands of the animal transfer file.
#include "animal_record.h"
#include "main_window.h"
#include "transfer_animal.h"

#include <QAction>
#include <QApplication>
#include <QMenu>

void MainWindow::buildTransferCommands(QMenu* file)
{
    QAction* exportAnimal = file->addAction(QStringLiteral("Export Animal to QVX User"));
    exportAnimal->setObjectName(QStringLiteral("actionExportAnimal"));
    connect(exportAnimal, &QAction::triggered, this, &MainWindow::onExportAnimal);
    QAction* importAnimal = file->addAction(QStringLiteral("Import Animal from QVX User"));
    importAnimal->setObjectName(QStringLiteral("actionImportAnimal"));
    connect(importAnimal, &QAction::triggered, this, &MainWindow::onImportAnimal);
}

void MainWindow::onExportAnimal()
{
    // The file holds what is stored: pending edits are stored first, as moving to another animal does.
    commitEdits();
    const bool stored = m_record->refresh();
    showCurrentAnimal();
    if (!stored)
        return;
    const QString id = m_record->currentId();
    const QString name = m_record->values().text(AnimalValues::Part::Master, QStringLiteral("Name"));
    QApplication::setOverrideCursor(Qt::WaitCursor);
    TransferAnimal(m_ws, m_prompter, m_progress).exportAnimal(id, name);
    QApplication::restoreOverrideCursor();
}

void MainWindow::onImportAnimal()
{
    commitEdits();
    const bool stored = m_record->refresh();
    showCurrentAnimal();
    if (!stored)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const std::optional<QString> id = TransferAnimal(m_ws, m_prompter, m_progress).importAnimal();
    QApplication::restoreOverrideCursor();
    if (!id)
        return;
    // The new animal is current and in editing with its code; the keeper stores it with Save.
    m_record->editStoredNewAnimal(*id);
    showCurrentAnimal();
}
