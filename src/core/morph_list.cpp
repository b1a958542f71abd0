/*
 * Keeps one row per morph and common name in the morph table. find looks a morph up under several
 * common names, ignoring letter case. addLocked checks field widths, reuses a listed spelling or
 * inserts a row with the next shared-series code. add wraps addLocked in an Immediate transaction.
 * addLocked relies on its caller already holding the write lock, so that the look-up and the
 * insert cannot be split by another workstation.
 */
#include "morph_list.h"

#include "codes.h"
#include "database.h"
#include "schema.h"

#include <QSqlQuery>

namespace MorphList {

std::optional<QString> find(Database& db, const QStringList& commonNames, const QString& morph, QString* error)
{
    // With no names nothing can be listed, so the query is skipped and error is left untouched.
    if (commonNames.isEmpty())
        return std::nullopt;
    // Compared here rather than with the database's NOCASE, which folds ASCII letters only.
    QSqlQuery q;
    const QString sql =
        QStringLiteral("SELECT Morph FROM morph WHERE COALESCE(CommonName, '') IN (%1) ORDER BY %2")
            .arg(QStringList(commonNames.size(), QStringLiteral("?")).join(QLatin1Char(',')), Database::tableOrder());
    QVariantList values;
    for (const QString& name : commonNames)
        values << name;
    if (!db.select(q, sql, values, error))
        return std::nullopt;
    while (q.next()) {
        const QString listed = q.value(0).toString();
        // The first match in table order wins and is returned in its stored spelling.
        if (listed.compare(morph, Qt::CaseInsensitive) == 0)
            return listed;
    }
    return std::nullopt;
}

std::optional<Result> addLocked(Database& db, const QString& commonName, const QString& morph,
                                const QString& expression, QString* error, const QStringList& alsoListedUnder)
{
    if (morph.isEmpty())
        return Result{};
    const QString tooLong = Schema::widthError(QStringLiteral("morph"), {{QStringLiteral("Morph"), morph},
                                                                         {QStringLiteral("CommonName"), commonName},
                                                                         {QStringLiteral("Expression"), expression}});
    if (!tooLong.isEmpty()) {
        if (error)
            *error = tooLong;
        return std::nullopt;
    }
    // The own common name comes first, then alsoListedUnder without duplicates. A new row is still
    // stored under commonName alone.
    QStringList names{commonName};
    for (const QString& name : alsoListedUnder) {
        if (!names.contains(name))
            names << name;
    }
    QString readError;
    if (const std::optional<QString> listed = find(db, names, morph, &readError))
        return Result{*listed, false};
    // find returns nullopt both for a morph that is not listed and for a failed read; readError
    // tells the two apart.
    if (!readError.isEmpty()) {
        if (error)
            *error = readError;
        return std::nullopt;
    }
    const std::optional<QString> code = Codes::takeNextLocked(db, Codes::Series::Shared, error);
    if (!code)
        return std::nullopt;
    // Empty texts are stored as NULL, which the readers' COALESCE turns back into ''.
    const auto orNull = [](const QString& s) { return s.isEmpty() ? QVariant() : QVariant(s); };
    if (!db.exec(QStringLiteral("INSERT INTO morph (CommonName, Morph, Expression, Code) VALUES (?, ?, ?, ?)"),
                 {orNull(commonName), morph, orNull(expression), *code}, error))
        return std::nullopt;
    return Result{morph, true};
}

std::optional<Result> add(Database& db, const QString& commonName, const QString& morph, QString* error)
{
    if (morph.isEmpty())
        return Result{};
    // The look-up and the new row share the write lock, so that two workstations cannot add the morph twice.
    Transaction tx(db, Transaction::Mode::Immediate);
    if (!tx.isActive()) {
        if (error)
            *error = tx.error();
        return std::nullopt;
    }
    std::optional<Result> result = addLocked(db, commonName, morph, QString(), error);
    // A listed morph adds no row, so commit is only called when a row was inserted.
    if (!result || (result->added && !tx.commit(error)))
        return std::nullopt;
    return result;
}

} // namespace MorphList
