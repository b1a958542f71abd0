#pragma once

#include "database.h"
#include "qt_printers.h"

#include <QStringList>
#include <QVariantMap>

/** Small builders and readers of table rows for tests. */
namespace TableRows {

/** Inserts one row with the given fields; the test fails when the insert does. */
void insert(Database& db, const QString& table, const QVariantMap& fields);

/** Every row of a table in rowid order, each as "field=value|..." text, so that whole tables can be compared. */
QStringList dump(Database& db, const QString& table);

/** dump() of every table of the data model. */
QStringList dumpAll(Database& db);

/** The values of one column of the rows matching a condition with bound values, in rowid order. */
QStringList column(Database& db, const QString& sql, const QVariantList& values = {});

} // namespace TableRows
