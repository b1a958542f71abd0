#pragma once

#include "database.h"

#include <QString>
#include <optional>

class Progress;

/** The counters of `usersetup` that hand out short codes, and the padding of a number into a code. */
namespace Codes {

enum class Series {
    Animal, // nextcode: 9-digit animal codes
    Rack,   // nextrackcode: 5-digit rack codes
    Shared, // nextmorphcode: 5-digit morph, food item and clutch codes
};

QString counterField(Series series);
int width(Series series);

/** The number with zeros put in front until it has the width; a longer number is left as it is. */
QString pad(qint64 number, int width);

/**
 * Reads the counter, advances it by one and returns the padded code of the value read. Runs inside the caller's
 * transaction, which must hold the write lock (Transaction::Mode::Immediate). An empty rack or shared counter counts
 * as 1. nullopt with a message, and the counter unchanged, when the counter holds no number, when the animal
 * counter is empty (it has no default: counting it as 1 would hand out codes that animals already carry), or when
 * the code would not fit its field (a 5-digit series past 99999, the animal series past nine digits).
 */
std::optional<QString> takeNextLocked(Database& db, Series series, QString* error);

/** takeNextLocked in a transaction of its own. */
std::optional<QString> takeNext(Database& db, Series series, QString* error);

/**
 * Gives the animal the next animal code: takes it from `nextcode` and inserts its `mastercodes` row. Runs inside the
 * caller's Immediate transaction, so that the code and the animal are stored together or not at all.
 */
std::optional<QString> assignAnimalCodeLocked(Database& db, const QString& animalId, QString* error);

/** assignAnimalCodeLocked in a transaction of its own. */
std::optional<QString> assignAnimalCode(Database& db, const QString& animalId, QString* error);

/** How a code case mode other than "Y", "N" and "X" is treated: the live scan and the male box match nothing, a
 *  scan batch matches as scanned. */
enum class UnknownCaseMode { MatchNothing, AsScanned };

/**
 * The scanned text as it is matched against `mastercodes`: "Y" upper case, "N" lower case, "X" unchanged; any other
 * mode as the second parameter says (nullopt: matches nothing).
 */
std::optional<QString> casedForLookup(const QString& scanned, const QString& caseMode,
                                      UnknownCaseMode unknown = UnknownCaseMode::MatchNothing);

/**
 * The `Id` of the animal a scanned code stands for: the first `mastercodes` row (table order) whose `Code` equals
 * the cased text exactly. nullopt when no row matches or the mode matches nothing; a database failure is put into
 * error. The animal itself is not looked for: callers tell a code without its animal apart themselves.
 */
std::optional<QString> lookupAnimalId(Database& db, const QString& scanned, const QString& caseMode,
                                      UnknownCaseMode unknown = UnknownCaseMode::MatchNothing,
                                      QString* error = nullptr);

/** A scanned code no `mastercodes` row has: "Scan Code Not Found in System for " and the cased code. */
QString codeNotFoundMessage(const QString& casedCode);
/** A code whose animal is not among those the main window shows (or has no `Master` row), with its `Id`. */
QString animalNotShownMessage(const QString& id);

/**
 * Gives the rows, in the order listed, the running numbers from start padded to the width: the statement is run for
 * each with the code and then the row's key bound. next receives the number after the last one given. With tooMany
 * set, a code wider than the width stops the numbering with tooMany as the error; without it a longer code is stored
 * as it is. The gauge, when given, counts the rows. Runs inside the caller's transaction.
 */
bool numberRows(Database& db, const QString& sql, const QList<QVariant>& keys, int width, qint64 start, qint64* next,
                QString* error, Progress* progress = nullptr, const QString& tooMany = {});

/**
 * Numbers every animal again in one transaction: `mastercodes` is emptied, each animal of `Master` in table order
 * gets the running number from 1 padded to nine digits, and `nextcode` becomes the next number. The gauge, when
 * given, counts the animals. On failure nothing is changed. count receives the number of animals.
 */
bool renumberAnimals(Database& db, QString* error, int* count = nullptr, Progress* progress = nullptr);

/**
 * Numbers every rack again in one transaction: each `rack` row in table order gets the running number from 1 padded
 * to five digits, and `nextrackcode` becomes the next number. With no racks nothing changes. On failure (a rack
 * number past 99999 included) nothing is changed.
 */
bool renumberRacks(Database& db, QString* error, int* count = nullptr, Progress* progress = nullptr);

} // namespace Codes
