#pragma once

#include "animal_values.h"

#include <QDate>
#include <QString>
#include <optional>

class Database;

/** Reads and writes animal records (`Master` with its `Master2` row) as plain values; every value is bound. */
namespace AnimalStore {

/** A record with every field of both tables present and empty. */
AnimalValues blank();

/**
 * The animal's `Master` row and its `Master2` row. A missing `Master2` row gives empty second-half fields and
 * master2Stored false. nullopt when there is no such animal (error stays empty) or the read failed (error set).
 */
std::optional<AnimalValues> load(Database& db, const QString& id, QString* error);

/** Whether an animal with this `Id` is stored (exact comparison). */
bool exists(Database& db, const QString& id);

/**
 * Puts a value into a field the way it is stored: empty texts become null, a date given as QDate becomes ISO text,
 * a date given as text is read in the keeper's date format. false with the message when the field is unknown, the
 * text is too long for the field or the date or number cannot be read.
 */
bool setValue(AnimalValues& values, AnimalValues::Part part, const QString& field, const QVariant& value,
              bool usDateFormat, QString* error);

/** The widths of every text field of both halves; false with the message for the first that does not fit. */
bool checkWidths(const AnimalValues& values, QString* error);

/** The Save rule: `Sold` is true when there is a sold price, `Dead` when there is a date of death. */
void applySaveRule(AnimalValues& values);

/** The message for a record whose animal is no longer stored. */
QString goneMessage(const QString& id);

/**
 * Stores a new animal: inserts the `Master` row, with `Sold` and `Dead` by the Save rule, and the `Master2` row with
 * the same `Id`. Runs inside the caller's transaction. Fails (with the database's message) when another animal has
 * the `Id`.
 */
bool insert(Database& db, const AnimalValues& values, QString* error);

enum class SaveRule { Apply, Skip };

/**
 * Stores the keeper's edits of a stored animal: the fields where values differ from original (the record as it was
 * read) are written over the rows as they are stored now, read afresh, so that fields changed meanwhile by another
 * workstation stay. A missing `Master2` row is started. With SaveRule::Apply, `Sold` and `Dead` follow the sold price
 * and the date of death of the result. Runs inside the caller's transaction. Fails with goneMessage() when the
 * animal is no longer stored; nothing is written then.
 */
bool update(Database& db, const AnimalValues& values, const AnimalValues& original, SaveRule rule, QString* error);

} // namespace AnimalStore
