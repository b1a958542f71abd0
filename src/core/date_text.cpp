/*
 * Converts dates between the screen text (month or day first), the stored ISO text and the compact
 * yyyymmdd text. An invalid date gives an empty text, and an unreadable text gives an invalid
 * date.
 */
#include "date_text.h"

namespace DateText {

QString displayFormat(bool usFormat)
{
    return usFormat ? QStringLiteral("MM/dd/yyyy") : QStringLiteral("dd/MM/yyyy");
}

QString display(const QDate& date, bool usFormat)
{
    if (!date.isValid())
        return {};
    return date.toString(displayFormat(usFormat));
}

QString displayDateTime(const QDateTime& moment, bool usFormat)
{
    if (!moment.isValid())
        return {};
    return display(moment.date(), usFormat) + QLatin1Char(' ') + moment.time().toString(QStringLiteral("HH:mm:ss"));
}

QDate parse(const QString& text, bool usFormat)
{
    const QString t = text.trimmed();
    // One- or two-digit day and month with a four-digit year: "3/5/2024" is 5 March in the US
    // format and 3 May otherwise.
    QDate d = QDate::fromString(t, usFormat ? QStringLiteral("M/d/yyyy") : QStringLiteral("d/M/yyyy"));
    return d;
}

QString stored(const QDate& date)
{
    return date.isValid() ? date.toString(Qt::ISODate) : QString();
}

QDate fromStored(const QString& text)
{
    // Only the date part is read, so "2024-03-05 10:00:00" gives 5 March 2024.
    return QDate::fromString(text.left(10), Qt::ISODate);
}

QString compact(const QDate& date)
{
    return date.isValid() ? date.toString(QStringLiteral("yyyyMMdd")) : QString();
}

QDate fromCompact(const QString& text)
{
    if (text.size() != 8)
        return {};
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return {};
    }
    // An impossible day such as "20240230" makes QDate invalid instead of rolling over.
    return QDate(text.left(4).toInt(), text.mid(4, 2).toInt(), text.mid(6, 2).toInt());
}

QDate fromAny(const QString& text)
{
    const QString t = text.trimmed();
    const QDate compactDate = fromCompact(t);
    // Exactly eight digits can never be an ISO date, so trying the compact form first takes
    // nothing from the ISO path.
    return compactDate.isValid() ? compactDate : fromStored(t);
}

} // namespace DateText
