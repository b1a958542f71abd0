/*
 * Hands out padded codes from the `usersetup` counters and maps scanned codes to animal ids.
 * takeNextLocked reads a counter, checks it, pads it and writes back the next number. takeNext and
 * assignAnimalCode wrap that step, plus the `mastercodes` insert, in an Immediate transaction of
 * their own; the Locked forms use the caller's transaction. renumberAnimals and renumberRacks
 * collect row keys in table order, give them running codes through numberRows and then set the
 * counter to the following number, all inside one transaction.
 */
#include "codes.h"

#include "progress.h"

#include <QSqlQuery>

namespace Codes {
namespace {

// The error pointer is optional throughout this file, so a message is written only when a target
// exists.
void setError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

// Appends the first column of every row to values without clearing it first. finish lets the
// driver drop the result before the caller's next statement.
bool rowIds(Database& db, const QString& sql, QList<QVariant>* values, QString* error)
{
    QSqlQuery q;
    if (!db.select(q, sql, {}, error))
        return false;
    while (q.next())
        values->append(q.value(0));
    q.finish();
    return true;
}

} // namespace

QString counterField(Series series)
{
    // The switch names every Series. Q_UNREACHABLE marks the exit after it as impossible for valid
    // enum values.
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
    // For example, pad(42, 5) gives "00042". pad(123456, 5) gives "123456" unchanged, and callers
    // detect that overflow by comparing the size with the width.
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
    // Starts at 1, so an empty rack or shared counter hands out "00001". An empty animal counter
    // is refused just below.
    qint64 number = 1;
    if (text.isEmpty() && series == Series::Animal) {
        setError(error, QStringLiteral("The next animal code (nextcode) is empty, so no animal code was given out. "
                                       "\"Re Code All Animals\" numbers every animal again and sets it."));
        return std::nullopt;
    }
    if (!text.isEmpty()) {
        bool ok = false;
        number = text.toLongLong(&ok);
        // Both "abc" (which fails to convert) and "-3" (negative) are refused, and the counter is
        // left as it was.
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
    // For example, a rack counter holding 100000 pads to six characters, more than the width of 5.
    // It is refused here, before the UPDATE, so the counter keeps its value.
    if (code.size() > w) {
        if (error)
            *error = QStringLiteral("The code series %1 has reached %2, which no longer fits its %3-digit field. "
                                    "No code was given out.")
                         .arg(field, QString::number(number), QString::number(w));
        return std::nullopt;
    }
    // The counter is stored as text, which matches how it is read back through toString. Example:
    // a read of 41 writes 42 and returns "00041" for a 5-digit series.
    if (!db.exec(QStringLiteral("UPDATE usersetup SET \"%1\" = ?").arg(field), {QString::number(number + 1)}, error))
        return std::nullopt;
    return code;
}

std::optional<QString> takeNext(Database& db, Series series, QString* error)
{
    // Immediate mode holds the write lock from the start, as takeNextLocked requires, so the read
    // and the advance of the counter happen together. commit is reached only when a code was
    // produced.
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

std::optional<QString> assignAnimalCodeLocked(Database& db, const QString& animalId, QString* error)
{
    std::optional<QString> code = takeNextLocked(db, Series::Animal, error);
    if (!code)
        return std::nullopt;
    // The counter was advanced just before this insert, in the same transaction. The code and its
    // `mastercodes` row are therefore committed together by whoever commits it.
    if (!db.exec(QStringLiteral("INSERT INTO mastercodes (Code, Id) VALUES (?, ?)"), {*code, animalId}, error))
        return std::nullopt;
    return code;
}

std::optional<QString> assignAnimalCode(Database& db, const QString& animalId, QString* error)
{
    Transaction tx(db, Transaction::Mode::Immediate);
    if (!tx.isActive()) {
        setError(error, tx.error());
        return std::nullopt;
    }
    std::optional<QString> code = assignAnimalCodeLocked(db, animalId, error);
    if (!code || !tx.commit(error))
        return std::nullopt;
    return code;
}

std::optional<QString> casedForLookup(const QString& scanned, const QString& caseMode, UnknownCaseMode unknown)
{
    // Modes are compared case-sensitively, so "y" counts as an unknown mode. For a scan of "ab12":
    // "Y" gives "AB12", "N" gives "ab12", "X" gives "ab12", and an unknown mode gives nullopt with
    // MatchNothing or "ab12" with AsScanned.
    if (caseMode == QLatin1String("Y"))
        return scanned.toUpper();
    if (caseMode == QLatin1String("N"))
        return scanned.toLower();
    if (caseMode == QLatin1String("X") || unknown == UnknownCaseMode::AsScanned)
        return scanned;
    return std::nullopt;
}

std::optional<QString> lookupAnimalId(Database& db, const QString& scanned, const QString& caseMode,
                                      UnknownCaseMode unknown, QString* error)
{
    const std::optional<QString> code = casedForLookup(scanned, caseMode, unknown);
    if (!code)
        return std::nullopt;
    QSqlQuery q;
    // LIMIT 1 after the table order means that when several rows share a code, the first stored
    // one wins. When no row matches, q.next is false and error stays untouched.
    if (!db.select(
            q,
            QStringLiteral("SELECT Id FROM mastercodes WHERE Code = ? ORDER BY %1 LIMIT 1").arg(Database::tableOrder()),
            {*code}, error) ||
        !q.next())
        return std::nullopt;
    const QString id = q.value(0).toString();
    q.finish();
    return id;
}

bool numberRows(Database& db, const QString& sql, const QList<QVariant>& keys, int width, qint64 start, qint64* next,
                QString* error, Progress* progress, const QString& tooMany)
{
    // The gauge range is 0 up to the number of keys, and it is advanced once per stored row.
    if (progress)
        progress->start(0, int(keys.size()));
    qint64 number = start;
    int done = 0;
    bool ok = true;
    for (const QVariant& key : keys) {
        const QString code = pad(number, width);
        // Example: with width 5, start 99999 and tooMany set, the first row gets "99999" and the
        // second ("100000") stops the run. Without tooMany, "100000" is stored as is.
        if (!tooMany.isEmpty() && code.size() > width) {
            setError(error, tooMany);
            ok = false;
            break;
        }
        // The code is bound first and the key second, so sql must place the code's placeholder
        // before the key's.
        if (!db.exec(sql, {code, key}, error)) {
            ok = false;
            break;
        }
        if (progress)
            progress->setValue(++done);
        ++number;
    }
    if (progress)
        progress->finish();
    // next is set even after a failure, to the number that was not yet given.
    if (next)
        *next = number;
    return ok;
}

bool renumberAnimals(Database& db, QString* error, int* count, Progress* progress)
{
    Transaction tx(db, Transaction::Mode::Immediate);
    if (!tx.isActive()) {
        setError(error, tx.error());
        return false;
    }
    QList<QVariant> ids;
    // Emptying `mastercodes` first drops every old code. Each animal then gets exactly one new
    // code in `Master` order.
    if (!db.exec(QStringLiteral("DELETE FROM mastercodes"), {}, error) ||
        !rowIds(db, QStringLiteral("SELECT Id FROM Master ORDER BY %1").arg(Database::tableOrder()), &ids, error))
        return false;
    // count is set before numbering starts, so it holds the animal count even when numbering later
    // fails.
    if (count)
        *count = int(ids.size());
    qint64 next = 1;
    // Example: three animals get 000000001, 000000002 and 000000003, and `nextcode` becomes "4".
    return numberRows(db, QStringLiteral("INSERT INTO mastercodes (Code, Id) VALUES (?, ?)"), ids,
                      width(Series::Animal), 1, &next, error, progress,
                      QStringLiteral("There are more animals than nine-digit codes. No code was changed.")) &&
           db.exec(QStringLiteral("UPDATE usersetup SET nextcode = ?"), {QString::number(next)}, error) &&
           tx.commit(error);
}

bool renumberRacks(Database& db, QString* error, int* count, Progress* progress)
{
    Transaction tx(db, Transaction::Mode::Immediate);
    if (!tx.isActive()) {
        setError(error, tx.error());
        return false;
    }
    QList<QVariant> rows;
    if (!rowIds(db, QStringLiteral("SELECT %1 FROM rack ORDER BY %2").arg(Database::rowKey(), Database::tableOrder()),
                &rows, error))
        return false;
    if (count)
        *count = int(rows.size());
    // With no racks this returns before commit, and `nextrackcode` keeps its value.
    if (rows.isEmpty())
        return true;
    qint64 next = 1;
    return numberRows(db, QStringLiteral("UPDATE rack SET code = ? WHERE %1 = ?").arg(Database::rowKey()), rows,
                      width(Series::Rack), 1, &next, error, progress,
                      QStringLiteral("There are more racks than five-digit codes. No rack code was changed.")) &&
           db.exec(QStringLiteral("UPDATE usersetup SET nextrackcode = ?"), {QString::number(next)}, error) &&
           tx.commit(error);
}

QString codeNotFoundMessage(const QString& casedCode)
{
    return QStringLiteral("Scan Code Not Found in System for ") + casedCode;
}

QString animalNotShownMessage(const QString& id)
{
    return QStringLiteral("Master Record NOT Found for ") + id;
}

} // namespace Codes
