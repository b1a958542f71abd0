#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

/** Dates as the keeper sees and types them (US or European order) and as they are stored (ISO). */
namespace DateText {

/** The Qt date format of the settings: MM/dd/yyyy with the US format, dd/MM/yyyy without (date pickers, charts). */
QString displayFormat(bool usFormat);
/** mm/dd/yyyy with the US format, dd/mm/yyyy without. */
QString display(const QDate& date, bool usFormat);
/** The date as display() writes it, a blank, then the time as HH:mm:ss (a pick list's date, a report's print time). */
QString displayDateTime(const QDateTime& moment, bool usFormat);
/** Reads a typed date in the format of the settings; invalid when it is not one. */
QDate parse(const QString& text, bool usFormat);
/** The stored form, yyyy-MM-dd; empty for an invalid date. */
QString stored(const QDate& date);
QDate fromStored(const QString& text);
/** The compact form of the rack maintenance dates, yyyymmdd. */
QString compact(const QDate& date);
/** Reads exactly eight digits yyyymmdd; invalid otherwise. */
QDate fromCompact(const QString& text);
/** Reads a stored date in either form, blanks around it ignored (Database::daysSinceSql reads the same texts). */
QDate fromAny(const QString& text);

} // namespace DateText
