#pragma once

#include <QString>
#include <QStringList>

class Database;

/** A Vexlo installation folder: `Data/` with the database, `Reports/`, `customreports/`, `backups/`, `filter.ini`. */
namespace Installation {

/** What a folder holds, as far as a Vexlo installation goes. */
struct Inspection
{
    enum class State {
        Ready,      // Data/zv.sqlite with the Master and usersetup tables
        NoFolder,   // the folder does not exist (an unmounted share)
        NoDatabase, // no Data/zv.sqlite
        NoTables,   // Data/zv.sqlite holds no tables at all
        NotVexlo,   // Data/zv.sqlite holds tables, but not the animal tables
        Busy,       // another workstation held the database locked past the busy timeout
        Unreadable, // the file cannot be opened or read as a database
    };
    State state = State::NoFolder;
    /** The database's own message (Unreadable). */
    QString detail;
    /** How long was waited for the lock (Busy), in seconds. */
    int waitedSeconds = 0;
};

Inspection inspect(const QString& installationPath);

/** Whether the folder holds a Vexlo database (Data/zv.sqlite with the Master and usersetup tables). */
bool holdsDatabase(const QString& installationPath);

/** Why an installation path with what inspect() found cannot be used, or an empty text when it can. */
QString explain(const QString& installationPath, const Inspection& found, bool namedInZvIni);
/** Why an installation path named in zv.ini cannot be used, or an empty text when it can. */
QString checkNamedPath(const QString& installationPath);
/** Why an existing installation given on the command line cannot be used, or an empty text when it can. */
QString checkExistingPath(const QString& installationPath);
/** The message for a data directory another workstation holds locked, after waiting the given seconds. */
QString busyMessage(const QString& dataDirectory, int waitedSeconds);

/** Every upgrade marker file a current data directory holds. */
QStringList markerFiles();

/**
 * Makes a new installation in the folder: every table at the current layout with its first rows, every marker
 * file, the list files, noimage.jpg and the folders. Refuses a folder whose Data/ already holds a database file.
 * The installation is built in a temporary folder beside the target and moved into place at the end, the database
 * file last: whenever it stops, the target holds either no database or a whole installation.
 */
bool create(const QString& installationPath, QString* error);

/**
 * Makes sure every index of the current layout exists (after an upgrade, whatever layout the data came from).
 * The start-up and the command line both call it.
 */
bool ensureIndexes(Database& db, QString* error);

/**
 * Leaves the database holding our own schema only: every table, view, trigger and index that is not one of the
 * program's tables or indexes is dropped (a database that came from outside, a restored archive). What was dropped
 * goes into dropped ("trigger wipe_master"). False with the reason in error, and then nothing is dropped.
 */
bool dropForeignObjects(Database& db, QStringList* dropped, QString* error);

/** Creates the tables in an open, empty database; the layout decides whether the upgrade columns are there. */
bool createTables(Database& db, bool oldestLayout, QString* error);

} // namespace Installation
