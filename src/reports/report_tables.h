#pragma once

#include "schema.h"

#include <QString>

/**
 * The tables a report can read: the program's own tables, and a few summaries the program computes from them when
 * a report joins one, one row per animal. A summary is read like a table (`{animalcost.Cost}`), but it can only be
 * joined to a report's main table, never be the main table itself.
 *
 * - `animalcost`: `Id`; `Cost`, the sum of "Total Associated Cost" over every activity of the animal; `Feedings`,
 *   its number of "Feed" rows.
 * - `lastfeeding`: `Id`; `Date`, the date of the animal's latest "Feed" row that was not refused (only animals fed
 *   at least once have a row).
 * - `photocount`: `Id`; `Pictures`, the number of the animal's pictures; `Cofo`, how many of them are set as
 *   "CofO Photo" (only animals with a picture have a row).
 * - `buyer`: one row per customer name (`Master.soldto` names the customer), the first customer stored under it:
 *   `Name`, `Address1`, `Address2`, `City`, `State`, `Zip`, `Zip4`, `Country`, `Phone`, `Email`. A name kept twice
 *   in the customer list still gives one receipt.
 */
namespace ReportTables {

/** The table or summary of that name (any letter case, `.db` allowed), or nullptr. */
const Schema::Table* table(const QString& name);

/** Whether the name is one of the summaries. */
bool isSummary(const QString& name);

/** The SELECT that computes a summary, its columns in the order of its fields; empty for any other name. */
QString summarySql(const QString& name);

} // namespace ReportTables
