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
    QDate d = QDate::fromString(t, usFormat ? QStringLiteral("M/d/yyyy") : QStringLiteral("d/M/yyyy"));
    return d;
}

QString stored(const QDate& date)
{
    return date.isValid() ? date.toString(Qt::ISODate) : QString();
}

QDate fromStored(const QString& text)
{
    return QDate::fromString(text.left(10), Qt::ISODate);
}

} // namespace DateText
