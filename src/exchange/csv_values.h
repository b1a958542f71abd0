#pragma once

#include "schema.h"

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

/** The text written for a stored value; pictures are not written. */
QString toText(const QVariant& value);

/** The message for a table name that is not one of ours. */
QString notOurTable(const QString& name);

} // namespace CsvValues
