#pragma once

#include <QDialog>

class BackupService;
class Prompter;
class QComboBox;
class QFileSystemModel;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QTreeView;
class Workspace;

/**
 * "Backup/Restore": the archives of a folder chosen by drive and folder tree, the folder's size, two gauges and the
 * four commands. The work is the backup service's; the dialog shows the folder and calls it.
 */
class BackupDialog : public QDialog
{
    Q_OBJECT
public:
    BackupDialog(Workspace& workspace, Prompter& prompter, QWidget* parent = nullptr);
    ~BackupDialog() override;

    /** The folder whose archives are listed. */
    QString shownFolder() const { return m_folder; }
    /** Shows another folder: its archives and size. */
    void showFolder(const QString& folder);

    /** "Backup Database": backs up into the backup folder; the dialog closes when the backup is made. */
    void runBackup();
    /** "Restore Database" from the selected archive; the dialog closes when the data is restored. */
    void runRestore();
    /** "Delete Selected Backup". */
    void runDelete();
    /** "Set  Location": the folder shown becomes the backup folder. */
    void runSetLocation();

Q_SIGNALS:
    /** Emitted after a restore: the database holds other data now and every view must read it again. */
    void dataRestored();
    /** Emitted when the backup folder was set to the folder. */
    void backupFolderChanged(const QString& folder);

private:
    void buildWidgets();
    void refresh();
    QString selectedArchive() const;
    void setBusy(bool busy);

    Workspace& m_ws;
    Prompter& m_prompter;
    QString m_folder;
    QComboBox* m_drive = nullptr;
    QTreeView* m_tree = nullptr;
    QFileSystemModel* m_folders = nullptr;
    QListWidget* m_archives = nullptr;
    QLabel* m_size = nullptr;
    QProgressBar* m_whole = nullptr;
    QProgressBar* m_file = nullptr;
    QList<QPushButton*> m_buttons;
};
