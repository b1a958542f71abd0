#pragma once

#include <QString>
#include <QStringList>

struct AnimalValues;
class Database;
class Prompter;

/** The Genealogy tab's commands: jumping to an ancestor's record and writing the first rows of the family tree. */
namespace Genealogy {

/** Shown when an ancestor's ID names no animal among those the main window shows. */
QString locateFailedMessage();

/**
 * Where a click on an ancestor's ID goes: true when the ID names one of the shown animals (shownIds); false with
 * the locate message otherwise. An empty ID is no link and gives false without a message.
 */
bool canLocate(const QStringList& shownIds, const QString& ancestorId, QString* message);

/**
 * "Bacon Bits": after the message "start", empties `treedata` and writes the row of the animal (level 0, side "A")
 * and the row of its sire (level -1, side "S", the sire's morph) in one transaction, then shows "end". A failure is
 * shown as an error instead of "end" and leaves the table as it was.
 */
bool baconBits(Database& db, Prompter& prompter, const AnimalValues& animal);

} // namespace Genealogy
