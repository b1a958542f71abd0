/*
 * Builds test animals. addAnimal writes a Master row and, unless the second half is marked
 * missing, a Master2 row, both under the same id. keptAnimal makes the Master fields to pass to
 * it.
 */
#include "test_animals.h"

#include "table_rows.h"

void addAnimal(Database& db, const QString& id, const QVariantMap& master, const QVariantMap& master2, SecondHalf half)
{
    QVariantMap first = master;
    first.insert(QStringLiteral("Id"), id);
    TableRows::insert(db, QStringLiteral("Master"), first);
    // With SecondHalf::Missing the animal has only its Master row, as older data may.
    if (half == SecondHalf::Missing)
        return;
    QVariantMap second = master2;
    second.insert(QStringLiteral("Id"), id);
    TableRows::insert(db, QStringLiteral("Master2"), second);
}

QVariantMap keptAnimal(const QString& id, const QString& sex, const QString& species, const QString& commonName,
                       const QString& morph, bool inactive)
{
    // An empty sex is stored as a NULL variant rather than as empty text. Inactive is stored as 1
    // or 0.
    QVariantMap fields{{QStringLiteral("Name"), QStringLiteral("Name of ") + id},
                       {QStringLiteral("Sex"), sex.isEmpty() ? QVariant() : QVariant(sex)},
                       {QStringLiteral("Inactive"), inactive ? 1 : 0}};
    if (!species.isEmpty())
        fields.insert(QStringLiteral("Species"), species);
    if (!commonName.isEmpty())
        fields.insert(QStringLiteral("CommonName"), commonName);
    if (!morph.isEmpty())
        fields.insert(QStringLiteral("Morph"), morph);
    return fields;
}
