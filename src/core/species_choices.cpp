/*
 * Loads the common name and species of every Species row, ordered by Database::tableOrder(), as
 * the choices the main window offers.
 */
#include "species_choices.h"

#include "database.h"

#include <QSqlQuery>

namespace SpeciesChoices {

QList<Choice> all(Database& db, QString* error)
{
    QList<Choice> choices;
    QSqlQuery q;
    // A failed select returns the list still empty.
    if (!db.select(q, QStringLiteral("SELECT CommonName, Species FROM Species ORDER BY %1").arg(Database::tableOrder()),
                   {}, error))
        return choices;
    while (q.next())
        choices << Choice{q.value(0).toString(), q.value(1).toString()};
    return choices;
}

} // namespace SpeciesChoices
