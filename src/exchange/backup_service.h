#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class Prompter;
class Workspace;

/**
 * Backup and restore of the data directory: dated zip archives in a backup folder, the archive list and the folder's
 * size, restore from an archive, delete, and the backup folder setting. Every message the keeper sees is here.
 *
 * A backup is a consistent snapshot: the database is copied by the engine's online backup into a temporary file
 * (other workstations may go on working), then zipped with every other file of the data directory. A restore checks
 * the whole archive, extracts it into a staging folder, brings its database to the current layout there, and only
 * then puts the files in place; the database's content is replaced in one transaction.
 */
class BackupService
{
public:
    /** The gauges of the dialog: the share done of the whole work and of the current file, each from 0 to 1. */
    struct Gauges
    {
        std::function<void(double)> whole;
        std::function<void(double)> file;
        /** Asked now and then; true stops the work (nothing is changed). */
        std::function<bool()> stopRequested;
    };

    /** What a command did. */
    enum class Outcome { Done, Declined, Refused, Failed };

    BackupService(Workspace& workspace, Prompter& prompter);

    // Texts the keeper sees.
    static QString backupCompleteText() { return QStringLiteral("Backup process is complete."); }
    static QString folderTooLargeText()
    {
        return QStringLiteral("Backups have exceeded 512 MB of disk space.  You may want to delete some.");
    }
    static QString selectToRestoreText() { return QStringLiteral("Please Select a Backup to Restore."); }
    static QString restoreStartingText() { return QStringLiteral("Restore Process Starting."); }
    /**
     * The restore question: which archive (and the moment it was made) replaces which data, ending in the
     * confirmation text.
     */
    static QString restoreQuestion(const QString& archive, const QString& made, const QString& dataDirectory,
                                   int animalsNow);
    static QString restoreFromText(const QString& archive)
    {
        return QStringLiteral("Data will be Restored from ") + archive;
    }
    static QString restoreConfirmText() { return QStringLiteral("Are you sure you want to restore from this backup?"); }
    static QString restoreCompleteText() { return QStringLiteral("Restore process is complete."); }
    static QString selectToDeleteText() { return QStringLiteral("You did not select a file to delete"); }
    static QString deleteConfirmText()
    {
        return QStringLiteral("Are you sure you want to permenantly delete this backup?");
    }
    static QString locationSetText(const QString& folder)
    {
        return QStringLiteral("Backup Path has been is set to: ") + folder;
    }
    static QString backupNowQuestion() { return QStringLiteral("Would you like to backup the database now?"); }

    /** The folder size above which a backup ends with a warning: 512 MB. */
    static constexpr qint64 warningBytes = 512LL * 1048576LL;
    /** The name of the database file inside the data directory and the archive. */
    static QString databaseName() { return QStringLiteral("zv.sqlite"); }

    /**
     * The archive's file name for a moment: `QVX47_`, the year, the month abbreviated in the locale's language
     * (English when the locale has none that can be part of a file name), the day, `at`, hours, minutes, seconds,
     * `.qvx`.
     */
    static QString archiveName(const QDateTime& moment, const QLocale& locale);
    /** The backup folder: line 1 of backup2.ini, or the installation path followed by `backups` without it. */
    QString backupFolder() const;
    /** The files of the folder (not its subfolders) whose names end in `.zip` or `.qvx`, by name. */
    static QStringList archives(const QString& folder);
    /** The total size of the files directly in the folder, leaving out what an unfinished backup left there. */
    static qint64 folderBytes(const QString& folder);
    /**
     * Removes what backups that were killed or failed left in the folder (their working folders with the database
     * copy and the partial archive), except the working folder of a backup still running. Run before every backup
     * and at start.
     */
    static void removeLeftovers(const QString& folder);
    /** Whether a file name is one of the files a data directory of this program holds (any letter case). */
    static bool isDataDirectoryFile(const QString& name);
    /**
     * The moment an archive was made, as its name tells (names of this program, in the given language or in
     * English); invalid when the name tells none.
     */
    static QDateTime archiveMoment(const QString& fileName, const QLocale& locale);
    /**
     * The most the files of an archive besides its database may hold together when unpacked: 32 MB. The other files
     * of a data directory are short lists and one picture; an archive whose other files unpack to more is refused.
     */
    static constexpr qint64 otherFilesLimit = 32LL * 1048576LL;
    /** The folder size as shown beside "Folder Size:": megabytes with two decimals and " MBytes". */
    static QString folderSizeText(qint64 bytes);
    /** The files of the data directory a backup holds, by name (the database file among them). */
    QStringList filesToBackUp() const;
    /** The files of the data directory that are not the program's: a backup leaves them out. */
    QStringList filesNotOurs() const;

    /**
     * Backs the data directory up into a new archive in the folder, named from the workspace clock and the
     * workstation's language. Shows "Backup process is complete." and, when the folder then holds more than 512 MB,
     * the warning. Returns the archive's path, or nullopt after telling why (the error is also put in error).
     */
    std::optional<QString> backup(const QString& folder, const Gauges& gauges = {}, QString* error = nullptr,
                                  const QLocale& locale = QLocale::system());

    /**
     * Restores the data directory from the archive after asking (the question names the archive, when it was made and
     * the data it replaces). The workspace's
     * database is closed meanwhile and open again afterwards (the caller re-reads what it shows). A refused or
     * failed restore leaves the data directory as it was and says why.
     */
    Outcome restore(const QString& archive, const Gauges& gauges = {}, QString* error = nullptr,
                    const QLocale& locale = QLocale::system());

    /** Deletes the archive after asking. */
    Outcome deleteArchive(const QString& archive);

    /** Makes the folder the backup folder (line 1 of backup2.ini) and says so. */
    bool setLocation(const QString& folder);

    /**
     * The most data a restore takes out of one archive (64 GB, or less when the installation's volume has less
     * free space): an archive that unpacks to more is refused before anything is written.
     */
    void setArchiveDataLimit(qint64 bytes) { m_dataLimit = bytes; }

private:
    bool snapshotDatabase(const QString& target, QString* error);
    bool stageArchive(const QString& archive, const QString& staging, const Gauges& gauges, QStringList* held,
                      QString* error);
    bool upgradeStaged(const QString& stagingRoot, QStringList* dropped, QString* error);
    bool swapIn(const QString& stagingRoot, QString* error);
    void fail(const QString& text, QString* error);

    Workspace& m_ws;
    Prompter& m_prompter;
    qint64 m_dataLimit = 64LL * 1024 * 1024 * 1024;
};
