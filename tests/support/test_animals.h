#pragma once

#include "database.h"

#include <QString>
#include <QVariantMap>

/** Whether an animal built for a test has its `Master2` row (older data may lack it). */
enum class SecondHalf { Stored, Missing };

/**
 * Inserts an animal straight into the tables: its `Master` row with the given fields and its `Master2` row with the
 * given fields, both keyed by id. Fields not given stay NULL. The test fails when an insert does.
 */
void addAnimal(Database& db, const QString& id, const QVariantMap& master = {}, const QVariantMap& master2 = {},
               SecondHalf half = SecondHalf::Stored);

/**
 * `Master` fields of an animal as the activity tests keep it: named "Name of <id>", of the sex given, active
 * unless told otherwise; species, common name and morph only when given.
 */
QVariantMap keptAnimal(const QString& id, const QString& sex, const QString& species = QString(),
                       const QString& commonName = QString(), const QString& morph = QString(), bool inactive = false);
