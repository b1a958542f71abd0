#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

/**
 * Writes comma-separated lines as RFC 4180 has them: fields separated by ",", lines ended by CR LF; a field is put in
 * double quotes when asked, and always when it holds a comma, a quote or a line break; a quote inside is doubled.
 * A field that begins with a byte-order mark is quoted too: at the start of a file the mark would be taken for the
 * file's own and dropped on reading.
 */
namespace CsvWriter {

/** One field as it stands in a line. */
QString field(const QString& value, bool quote);
/** Appends one field given as UTF-8, as it stands in a line (no separator, no line end). */
void appendField(QByteArray& out, QByteArrayView utf8, bool quote);
/** Appends the fields, each given as UTF-8, as one line, CR LF included. */
void appendLine(QByteArray& out, const QList<QByteArrayView>& values, bool quote);
/** Appends the fields as one line, CR LF included, in UTF-8. */
void appendLine(QByteArray& out, const QStringList& values, bool quote);

} // namespace CsvWriter
