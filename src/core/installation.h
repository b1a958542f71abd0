#pragma once

#include <QString>
#include <QStringList>

class Database;

/** A Vexlo installation folder: `Data/` with the database, `Reports/`, `customreports/`, `backups/`, `filter.ini`. */
namespace Installation {

/** Whether the folder holds a Vexlo database (Data/zv.sqlite with the Master and usersetup tables). */
bool holdsDatabase(const QString& installationPath);

/** Why an installation path named in zv.ini cannot be used, or an empty text when it can. */
QString checkNamedPath(const QString& installationPath);

/** Every upgrade marker file a current data directory holds. */
QStringList markerFiles();

/**
 * Makes a new installation in the folder: every table at the current layout with its first rows, every marker
 * file, the list files, noimage.jpg and the folders. Refuses a folder whose Data/ already holds a database.
 * On failure nothing is left behind that was not there before.
 */
bool create(const QString& installationPath, QString* error);

/** Creates the tables in an open, empty database; the layout decides whether the upgrade columns are there. */
bool createTables(Database& db, bool oldestLayout, QString* error);

} // namespace Installation
