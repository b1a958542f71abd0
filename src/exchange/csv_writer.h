#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

/**
 * Writes comma-separated lines as RFC 4180 has them: fields separated by ",", lines ended by CR LF; a field is put in
 * double quotes when asked, and always when it holds a comma, a quote or a line break; a quote inside is doubled.
 */
namespace CsvWriter {

/** One field as it stands in a line. */
QString field(const QString& value, bool quote);
/** Appends the fields as one line, CR LF included, in UTF-8. */
void appendLine(QByteArray& out, const QStringList& values, bool quote);

} // namespace CsvWriter
