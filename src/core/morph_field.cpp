/*
 * Backs the morph field. morphsFor reads the list for a common name, and complete matches typed
 * text against that list. On leaving the field, addIfMissing hands the morph to MorphList::add,
 * which does the look-up and insert under one lock.
 */
#include "morph_field.h"

#include "database.h"
#include "morph_list.h"

#include <QSqlQuery>

QStringList MorphField::morphsFor(Database& db, const QString& commonName, QString* error)
{
    QStringList list;
    QSqlQuery q;
    // COALESCE lets an empty common name match the rows whose CommonName is NULL.
    if (!db.select(q,
                   QStringLiteral("SELECT Morph FROM morph WHERE COALESCE(CommonName, '') = ? ORDER BY %1")
                       .arg(Database::tableOrder()),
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
                              QString* error, QString* stored)
{
    *added = false;
    const std::optional<MorphList::Result> result = MorphList::add(db, commonName, morph, error);
    if (!result)
        return false;
    *added = result->added;
    if (stored)
        *stored = result->morph.isEmpty() ? morph : result->morph;
    return true;
}
