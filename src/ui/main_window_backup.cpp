// The main window's File menu commands of backup and restore, the backup at close and the backup dialog at start.
#include "main_window.h"

#include "activity_dialog.h"
#include "animal_record.h"
#include "backup_dialog.h"
#include "backup_service.h"
#include "general_page.h"
#include "prompter.h"
#include "settings_files.h"
#include "setup_dialog.h"
#include "workspace.h"

#include <QAction>
#include <QMenu>

void MainWindow::buildBackupCommands(QMenu* file)
{
    QAction* backup = file->addAction(QStringLiteral("Backup/Restore Database"));
    backup->setObjectName(QStringLiteral("actionBackupRestore"));
    backup->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_B));
    connect(backup, &QAction::triggered, this, [this] { openBackupDialog(); });
}

void MainWindow::connectBackupToSetup()
{
    // At start the dialog opens once the main window is on screen, as the command opens it.
    connect(m_setupDialog, &SetupDialog::backupAtStartRequested, this, [this] { openBackupDialog(); },
            Qt::QueuedConnection);
    connect(m_setupDialog, &SetupDialog::backupDialogRequested, this, [this] { openBackupDialog(); });
}

BackupDialog* MainWindow::openBackupDialog()
{
    // One backup dialog at a time: opening it again while it is open does nothing.
    if (m_backupDialog)
        return nullptr;
    commitEdits();
    m_backupDialog = new BackupDialog(m_ws, m_prompter, this);
    connect(m_backupDialog, &BackupDialog::dataRestored, this, &MainWindow::onDataRestored);
    connect(m_backupDialog, &BackupDialog::backupFolderChanged, m_setupDialog, &SetupDialog::showBackupFolder);
    m_backupDialog->show();
    return m_backupDialog;
}

void MainWindow::onDataRestored()
{
    // Every view reads the restored database afresh; the lists of the data directory may have changed too.
    m_general->reloadLists();
    m_activityDialog->reloadActivityList();
    m_record->refresh();
    showCurrentAnimal();
}

void MainWindow::backupAtClose()
{
    const SettingsFiles files = m_ws.files();
    if (files.isOn(SettingFile::BackupOnClose)) {
        if (BackupDialog* dialog = openBackupDialog())
            dialog->runBackup();
    } else if (files.isOn(SettingFile::BackupReminder)) {
        if (m_prompter.confirm(BackupService::backupNowQuestion())) {
            if (BackupDialog* dialog = openBackupDialog())
                dialog->runBackup();
        }
    }
}
