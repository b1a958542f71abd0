#include "morph_field.h"

#include "codes.h"
#include "database.h"
#include "schema.h"

#include <QSqlQuery>

QStringList MorphField::morphsFor(Database& db, const QString& commonName, QString* error)
{
    QStringList list;
    QSqlQuery q;
    if (!db.select(q, QStringLiteral("SELECT Morph FROM morph WHERE COALESCE(CommonName, '') = ? ORDER BY rowid"),
                   {commonName}, error))
        return list;
    while (q.next())
        list << q.value(0).toString();
    return list;
}

MorphField::Completion MorphField::complete(const QStringList& morphs, const QString& typed, bool lastKeyWasBackspace)
{
    // An emptied field stays empty rather than jumping to the first morph of the list.
    if (!lastKeyWasBackspace && !typed.isEmpty()) {
        for (const QString& morph : morphs) {
            if (morph.startsWith(typed, Qt::CaseInsensitive))
                return {morph, int(typed.size()), true};
        }
    }
    return {typed, int(typed.size()), false};
}

bool MorphField::addIfMissing(Database& db, const QString& commonName, const QString& morph, bool* added,
                              QString* error)
{
    *added = false;
    if (morph.isEmpty())
        return true;
    const Schema::Table* t = Schema::table(QStringLiteral("morph"));
    for (const auto& [field, value] :
         {std::pair{QStringLiteral("Morph"), morph}, std::pair{QStringLiteral("CommonName"), commonName}}) {
        const Schema::Field* f = t->field(field);
        if (!Schema::fits(*f, value)) {
            if (error)
                *error = QStringLiteral("%1 can hold at most %2 characters.").arg(field, QString::number(f->width));
            return false;
        }
    }
    // The look-up and the new row share the write lock, so that two workstations cannot add the morph twice.
    Transaction tx(db, Transaction::Mode::Immediate);
    if (!tx.isActive()) {
        if (error)
            *error = tx.error();
        return false;
    }
    QString readError;
    const bool listed = db.scalar(QStringLiteral("SELECT 1 FROM morph WHERE COALESCE(CommonName, '') = ? AND "
                                                 "Morph = ?"),
                                  {commonName, morph}, &readError)
                            .isValid();
    if (!readError.isEmpty()) {
        if (error)
            *error = readError;
        return false;
    }
    if (listed)
        return true;
    const std::optional<QString> code = Codes::takeNextLocked(db, Codes::Series::Shared, error);
    if (!code)
        return false;
    if (!db.exec(QStringLiteral("INSERT INTO morph (CommonName, Morph, Code) VALUES (?, ?, ?)"),
                 {commonName.isEmpty() ? QVariant() : QVariant(commonName), morph, *code}, error) ||
        !tx.commit(error))
        return false;
    *added = true;
    return true;
}
