#include "codes.h"

namespace Codes {

QString counterField(Series series)
{
    switch (series) {
    case Series::Animal:
        return QStringLiteral("nextcode");
    case Series::Rack:
        return QStringLiteral("nextrackcode");
    case Series::Shared:
        return QStringLiteral("nextmorphcode");
    }
    Q_UNREACHABLE();
}

int width(Series series)
{
    return series == Series::Animal ? 9 : 5;
}

QString pad(qint64 number, int w)
{
    return QString::number(number).rightJustified(w, QLatin1Char('0'));
}

std::optional<QString> takeNextLocked(Database& db, Series series, QString* error)
{
    const QString field = counterField(series);
    QString readError;
    // The field name comes from the fixed list above, never from outside.
    const QVariant value = db.scalar(QStringLiteral("SELECT \"%1\" FROM usersetup LIMIT 1").arg(field), {}, &readError);
    if (!readError.isEmpty()) {
        if (error)
            *error = readError;
        return std::nullopt;
    }
    const QString text = value.toString().trimmed();
    qint64 number = 1;
    if (!text.isEmpty()) {
        bool ok = false;
        number = text.toLongLong(&ok);
        if (!ok || number < 0) {
            if (error)
                *error = QStringLiteral("The counter %1 holds \"%2\", which is not a number. Correct it before "
                                        "new codes are given out.")
                             .arg(field, text);
            return std::nullopt;
        }
    }
    const int w = width(series);
    const QString code = pad(number, w);
    if (code.size() > w) {
        if (error)
            *error = QStringLiteral("The code series %1 has reached %2, which no longer fits its %3-digit field. "
                                    "No code was given out.")
                         .arg(field, QString::number(number), QString::number(w));
        return std::nullopt;
    }
    if (!db.exec(QStringLiteral("UPDATE usersetup SET \"%1\" = ?").arg(field), {QString::number(number + 1)}, error))
        return std::nullopt;
    return code;
}

std::optional<QString> takeNext(Database& db, Series series, QString* error)
{
    Transaction tx(db, Transaction::Mode::Immediate);
    if (!tx.isActive()) {
        if (error)
            *error = tx.error();
        return std::nullopt;
    }
    std::optional<QString> code = takeNextLocked(db, series, error);
    if (!code || !tx.commit(error))
        return std::nullopt;
    return code;
}

} // namespace Codes
