/*
 * Turns rack window actions into report requests. Only the cage cards need a query, which gathers
 * the IDs of the animals in the rack's tubs. The label and maintenance reports are passed straight
 * to ReportCommands.
 */
#include "rack_reports.h"

#include "database.h"
#include "prompter.h"
#include "report_commands.h"
#include "workspace.h"

RackReports::RackReports(Workspace& ws, Prompter& prompter) : m_ws(ws), m_prompter(prompter) {}

std::optional<ReportRequest> RackReports::cageCards(const QString& rack, bool fiveBySeven)
{
    QSqlQuery q;
    QString error;
    if (!m_ws.db().select(q,
                          QStringLiteral("SELECT Animalid FROM tubs WHERE Rackid = ? AND COALESCE(Animalid, '') <> '' "
                                         "ORDER BY %1")
                              .arg(Database::tableOrder()),
                          {rack}, &error)) {
        m_prompter.error(error);
        return std::nullopt;
    }
    QStringList ids;
    while (q.next())
        ids << q.value(0).toString();
    if (ids.isEmpty()) {
        // An empty list is no selection at all: the report would print every animal of the collection.
        m_prompter.message(QStringLiteral("Rack %1 holds no animals: there are no cage cards to print.").arg(rack));
        return std::nullopt;
    }
    // fiveBySeven picks the 5x7 cards when true, and the 4x6 cards otherwise.
    return ReportCommands::rackCageCards(fiveBySeven, ids);
}

ReportRequest RackReports::label(const QString& rack)
{
    return ReportCommands::rackLabel(rack);
}

ReportRequest RackReports::maintenance()
{
    return ReportCommands::rackMaintenance();
}
