#pragma once

#include <QString>
#include <QStringList>

/** Small text files read and written whole, one value a line: written with CR LF in UTF-8, read with either ending. */
namespace LineFile {

/**
 * The lines of the file; an empty list when the file is missing or unreadable. error receives the reason when the
 * file exists but cannot be read (and stays untouched otherwise).
 */
QStringList read(const QString& path, bool* exists = nullptr, QString* error = nullptr);
/** Writes all lines, replacing the file. On failure returns false with the reason in error. */
bool write(const QString& path, const QStringList& lines, QString* error = nullptr);

} // namespace LineFile
