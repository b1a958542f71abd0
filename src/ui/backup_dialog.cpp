/*
 * Runs the "Backup/Restore" dialog. `showFolder` is the central step: it cleans the path, picks
 * the mount point holding it in the drive box, roots the folder tree there, selects the folder and
 * reloads its archive list and size. Changing the drive box or the tree's current item calls
 * `showFolder` again. Each command builds a `BackupService` on the shared workspace and prompter.
 * Backup and restore run between `setBusy(true)` and `setBusy(false)`, which lock the buttons
 * while two gauges report progress. The dialog deletes itself on close.
 */
#include "backup_dialog.h"

#include "backup_service.h"
#include "prompter.h"
#include "workspace.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QStorageInfo>
#include <QTreeView>

namespace {

/** The mount point holding the folder: the "drive" of the folder. */
QString driveOf(const QString& folder, const QStringList& drives)
{
    // Picks the longest root that is a prefix of the folder, starting from "/". For example,
    // "/media/usb/backups" with roots "/" and "/media/usb" gives "/media/usb". Adding a slash to
    // both sides keeps "/media/usb2/x" from matching "/media/usb" and lets a folder equal to a
    // root match itself.
    QString best = QStringLiteral("/");
    for (const QString& root : drives) {
        const QString withSlash = root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/');
        if ((folder + QLatin1Char('/')).startsWith(withSlash) && root.size() > best.size())
            best = root;
    }
    return best;
}

} // namespace

BackupDialog::BackupDialog(Workspace& workspace, Prompter& prompter, QWidget* parent)
    : QDialog(parent), m_ws(workspace), m_prompter(prompter)
{
    setObjectName(QStringLiteral("backupDialog"));
    setWindowTitle(QStringLiteral("Backup/Restore"));
    // After `close()` the dialog is deleted, so `close()` must be the last step of any handler
    // that calls it.
    setAttribute(Qt::WA_DeleteOnClose);
    buildWidgets();
    showFolder(BackupService(m_ws, m_prompter).backupFolder());
}

BackupDialog::~BackupDialog() = default;

void BackupDialog::buildWidgets()
{
    auto* layout = new QGridLayout(this);

    m_drive = new QComboBox;
    m_drive->setObjectName(QStringLiteral("backupDrive"));
    QStringList drives;
    const QList<QStorageInfo> volumes = QStorageInfo::mountedVolumes();
    for (const QStorageInfo& v : volumes) {
        // Invalid or not-ready volumes are skipped, and a root listed twice appears once.
        if (v.isValid() && v.isReady() && !drives.contains(v.rootPath()))
            drives << v.rootPath();
    }
    // "/" is always an item, so the value `driveOf` returns is always in the box.
    if (!drives.contains(QStringLiteral("/")))
        drives.prepend(QStringLiteral("/"));
    drives.sort();
    m_drive->addItems(drives);
    layout->addWidget(m_drive, 0, 0);

    m_folders = new QFileSystemModel(this);
    m_folders->setFilter(QDir::Dirs | QDir::NoDotAndDotDot);
    m_tree = new QTreeView;
    m_tree->setObjectName(QStringLiteral("backupFolderTree"));
    m_tree->setModel(m_folders);
    // Only the name column is left, so the tree shows names without size, type or date.
    for (int column = 1; column < m_folders->columnCount(); ++column)
        m_tree->hideColumn(column);
    m_tree->setHeaderHidden(true);
    layout->addWidget(m_tree, 1, 0, 3, 1);

    m_archives = new QListWidget;
    m_archives->setObjectName(QStringLiteral("backupArchiveList"));
    layout->addWidget(m_archives, 0, 1, 2, 2);

    layout->addWidget(new QLabel(QStringLiteral("Folder Size:")), 2, 1);
    m_size = new QLabel;
    m_size->setObjectName(QStringLiteral("backupFolderSize"));
    layout->addWidget(m_size, 2, 2);

    m_whole = new QProgressBar;
    m_whole->setObjectName(QStringLiteral("backupWholeProgress"));
    m_file = new QProgressBar;
    m_file->setObjectName(QStringLiteral("backupFileProgress"));
    for (QProgressBar* bar : {m_whole, m_file}) {
        bar->setRange(0, 100);
        bar->setValue(0);
    }
    layout->addWidget(m_whole, 3, 1, 1, 2);
    layout->addWidget(m_file, 4, 1, 1, 2);

    auto* buttons = new QHBoxLayout;
    // Each command's caption, object name and handler are kept together. Every button goes into
    // `m_buttons` so that `setBusy` can lock all four.
    const struct
    {
        const char* caption;
        const char* name;
        void (BackupDialog::*run)();
    } commands[] = {
        {"Backup Database", "backupButton", &BackupDialog::runBackup},
        {"Restore Database", "restoreButton", &BackupDialog::runRestore},
        {"Delete Selected Backup", "deleteBackupButton", &BackupDialog::runDelete},
        {"Set  Location", "setLocationButton", &BackupDialog::runSetLocation},
    };
    for (const auto& c : commands) {
        auto* button = new QPushButton(QString::fromLatin1(c.caption));
        button->setObjectName(QString::fromLatin1(c.name));
        // Without this, Enter could trigger one of the commands through the default-button rule.
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, c.run);
        buttons->addWidget(button);
        m_buttons << button;
    }
    layout->addLayout(buttons, 5, 0, 1, 3);

    connect(m_drive, &QComboBox::textActivated, this, [this](const QString& drive) { showFolder(drive); });
    // The folder is chosen by the current item, so the arrow keys choose as a click does.
    connect(m_tree->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& index) {
        // `showFolder` itself sets the current index; comparing with `m_folder` stops that change
        // from reloading the same folder again.
        if (index.isValid() && QDir::cleanPath(m_folders->filePath(index)) != m_folder)
            showFolder(m_folders->filePath(index));
    });
    // The model reads folders in the background: once a folder above the shown one is read, the shown one is
    // brought into view (folders the keeper opens elsewhere leave the view where it is).
    connect(m_folders, &QFileSystemModel::directoryLoaded, this, [this](const QString& loaded) {
        QString above = QDir::cleanPath(loaded);
        // The trailing slash keeps "/home/ab" from counting as lying under "/home/a".
        if (!above.endsWith(QLatin1Char('/')))
            above += QLatin1Char('/');
        if (!(m_folder + QLatin1Char('/')).startsWith(above))
            return;
        // The shown folder may still have no index until its own parents are loaded; in that case
        // this waits for a later load.
        const QModelIndex index = m_folders->index(m_folder);
        if (index.isValid())
            m_tree->scrollTo(index, QAbstractItemView::PositionAtCenter);
    });
    resize(760, 460);
}

void BackupDialog::showFolder(const QString& folder)
{
    // The folder is cleaned so that it compares equal to paths taken from the tree.
    m_folder = QDir::cleanPath(folder);
    QStringList drives;
    for (int i = 0; i < m_drive->count(); ++i)
        drives << m_drive->itemText(i);
    const QString drive = driveOf(m_folder, drives);
    m_drive->setCurrentText(drive);
    // The tree shows the drive of the folder, the folder chosen and in view.
    const QModelIndex root = m_folders->index(drive);
    // The root path is reset only when the drive changes, since `setRootPath` makes the model
    // start reading that drive.
    if (m_tree->rootIndex() != root) {
        m_folders->setRootPath(drive);
        m_tree->setRootIndex(root);
    }
    const QModelIndex index = m_folders->index(m_folder);
    // A folder that does not exist or is not loaded yet is left unselected, but its archives and
    // size are still read below.
    if (index.isValid()) {
        m_tree->setCurrentIndex(index);
        m_tree->scrollTo(index, QAbstractItemView::PositionAtCenter);
    }
    refresh();
}

void BackupDialog::refresh()
{
    m_archives->clear();
    m_archives->addItems(BackupService::archives(m_folder));
    m_size->setText(BackupService::folderSizeText(BackupService::folderBytes(m_folder)));
}

QString BackupDialog::selectedArchive() const
{
    const QListWidgetItem* item = m_archives->currentItem();
    // A current item that is not selected counts as no choice, and an empty path is returned.
    if (!item || !item->isSelected())
        return QString();
    return QDir(m_folder).filePath(item->text());
}

void BackupDialog::setBusy(bool busy)
{
    // Override cursors stack, so each `setBusy(true)` must be followed by exactly one
    // `setBusy(false)`. Clearing busy also empties both gauges.
    for (QPushButton* b : std::as_const(m_buttons))
        b->setEnabled(!busy);
    if (busy) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
    } else {
        QApplication::restoreOverrideCursor();
        m_whole->setValue(0);
        m_file->setValue(0);
    }
}

namespace {

BackupService::Gauges gaugesOf(QProgressBar* whole, QProgressBar* file)
{
    BackupService::Gauges gauges;
    // Progress arrives as a fraction; 0.375 sets the bar to 37. Events are pumped so the bars
    // repaint during the work, while keyboard and mouse input stays queued. Only the whole gauge
    // pumps, so the file bar repaints at the next whole update.
    gauges.whole = [whole](double done) {
        whole->setValue(int(done * 100));
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    gauges.file = [file](double done) { file->setValue(int(done * 100)); };
    return gauges;
}

} // namespace

void BackupDialog::runBackup()
{
    // Backups go to the backup folder whatever folder is being looked at; "Set  Location" changes that folder.
    BackupService service(m_ws, m_prompter);
    setBusy(true);
    const std::optional<QString> made = service.backup(service.backupFolder(), gaugesOf(m_whole, m_file));
    setBusy(false);
    // The list is reloaded whether or not the backup was made; a new archive appears only when the
    // shown folder is the backup folder.
    refresh();
    if (made)
        close();
}

void BackupDialog::runRestore()
{
    BackupService service(m_ws, m_prompter);
    setBusy(true);
    const BackupService::Outcome outcome = service.restore(selectedArchive(), gaugesOf(m_whole, m_file));
    setBusy(false);
    // The database was closed and opened again even when the swap failed halfway: views read it again.
    if (outcome == BackupService::Outcome::Done || outcome == BackupService::Outcome::Failed)
        Q_EMIT dataRestored();
    if (outcome == BackupService::Outcome::Done)
        close();
}

void BackupDialog::runDelete()
{
    // The list is reloaded so that a deleted archive disappears from it.
    BackupService(m_ws, m_prompter).deleteArchive(selectedArchive());
    refresh();
}

void BackupDialog::runSetLocation()
{
    // The signal is sent only when the service accepts the new location.
    if (BackupService(m_ws, m_prompter).setLocation(m_folder))
        Q_EMIT backupFolderChanged(m_folder);
}
