#pragma once

#include "database.h"
#include "schema.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QVariant>

/** How a field's value becomes text in a CSV file and back: the one home of those rules for import and export. */
namespace CsvValues {

/**
 * The value to store for a text read from a file, by the field's type: an empty text is NULL (a boolean 0); whole
 * numbers, numbers, dates (yyyy-MM-dd, yyyymmdd or the date format of the settings, stored as yyyy-MM-dd) and
 * booleans (1/0, true/false, yes/no, t/f, y/n) are checked. A text the field cannot take sets reason, which names
 * the field.
 */
QVariant toStored(const Schema::Field& field, const QString& text, bool usDateFormat, QString* reason);

/**
 * Whether a text cell is written behind an apostrophe so that a spreadsheet shows it rather than runs it: it begins
 * with `=`, `+`, `-`, `@`, a tab or a carriage return, after any number of apostrophes (those are guarded too, so
 * that reading back takes off exactly the one the export added).
 */
bool needsGuard(QByteArrayView utf8);
bool needsGuard(const QString& text);
/** A text cell as read from a comma-separated file: the guarding apostrophe taken off where the export adds one. */
QString unguarded(const QString& cell);

/**
 * The text written for a column of the row a walk stands on, as UTF-8 read straight from the engine: nothing for NULL
 * and for pictures (they are not written), whole numbers in digits, numbers to 15 significant digits ("1.5",
 * "1e+20"), texts as stored; with guard (text fields), a text that needsGuard() behind an apostrophe. The view points
 * into the engine's row or into scratch, until the next step.
 */
QByteArrayView toText(const SteppedQuery& row, int column, QByteArray& scratch, bool guard);

/** The message for a table name that is not one of ours. */
QString notOurTable(const QString& name);

} // namespace CsvValues
