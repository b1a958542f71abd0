#pragma once

#include "activity_row.h"
#include "animal_values.h"

#include <QList>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <optional>

class Database;

/**
 * The animal transfer file: a flat zip archive of four SQLite files, each holding one table of the current layout
 * cut down to one animal (docs/transfer_file.md describes it for other programs).
 *
 * Writing makes the four files from the keeper's data without touching it. Reading treats the files as outside
 * input: every table, column, value type and width is checked, and so is that each row belongs to the one animal,
 * before anything is handed on to be stored.
 */
namespace TransferFile {

/** One table of the file: the table's name and the name of the database file that holds it. */
struct Member
{
    QString table;
    QString fileName;
};

/** The four tables in the order they are written: Master.db, Master2.db, Activity.db, Clutch.DB. */
const QList<Member>& members();

/** The name the archive is written under: exportanimal.qvx. */
QString archiveName();

/** The most data an archive may unpack to, all entries together. */
constexpr qint64 maxArchiveBytes = 256LL * 1024 * 1024;
/** The most activity rows and clutch rows one animal's file may hold. */
constexpr int maxActivityRows = 200000;
constexpr int maxClutchRows = 10000;

/** What a checked file holds, shaped as it is stored: the animal record, its activities and its clutches. */
struct Content
{
    AnimalValues animal;
    QList<ActivityRow> activities;
    QList<QVariantMap> clutches; // each with the `Clutch` fields the file gives, by name
};

/** Receives the gauge's position as the writing goes on. */
using StepFn = std::function<void(int position)>;

/**
 * Makes the four files of the animal in the folder (which must exist and hold none of them yet), each with its table,
 * and fills them, the gauge's position going 1 to 7 through step: the clutches of the animal by its sex (as female,
 * as male, none for any other sex) 1, its activities 2, its `Master2` row 3 and that row cleared of the sale and
 * status data 5, its `Master` row 6 and that row cleared of the financial and status data 7. The keeper's data is
 * read in one read transaction and never written. False with the reason in error.
 */
bool write(Database& source, const QString& animalId, const QString& folder, const StepFn& step, QString* error);

/**
 * Reads and checks the four files in the folder. The folder must hold exactly the four files; each must be a
 * database holding its one table with the current layout's columns and values of their fields' types and widths;
 * `Master.db` exactly one animal whose ID the ID rules allow, `Master2.db` exactly its row, `Activity.db` only its
 * rows (each with a stamp, none twice, at most maxActivityRows), `Clutch.DB` only its clutches by its sex (at most
 * maxClutchRows). The content with the fields the import takes (the rest empty), or nullopt with the reason.
 */
std::optional<Content> read(const QString& folder, QString* error);

} // namespace TransferFile
