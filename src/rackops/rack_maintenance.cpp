/*
 * Reads and writes the maintenance fields of one rack row: three tasks, each with a last-done date
 * and a schedule in days. The three static mappings tie each task to its caption and its two rack
 * columns. panel() reads all six columns in one query and turns each date into a days-ago text by
 * the workspace clock. The writing methods, setSchedule() and markComplete(), both end in
 * updateRack(), which writes one named column. Database errors go to the prompter's error box, and
 * a missing rack gets its own message.
 */
#include "rack_maintenance.h"

#include "database.h"
#include "date_text.h"
#include "prompter.h"
#include "rack_ops_messages.h"
#include "workspace.h"

RackMaintenance::RackMaintenance(Workspace& ws, Prompter& prompter) : m_ws(ws), m_prompter(prompter) {}

const QList<RackTask>& RackMaintenance::tasks()
{
    static const QList<RackTask> all = {RackTask::Water, RackTask::Spot, RackTask::Substrate};
    return all;
}

QString RackMaintenance::caption(RackTask task)
{
    // Substrate leaves the switch, so the return after it covers Substrate and any other value of
    // the enum.
    switch (task) {
    case RackTask::Water:
        return QStringLiteral("Last Water Change:");
    case RackTask::Spot:
        return QStringLiteral("Last Spot Clean:");
    case RackTask::Substrate:
        break;
    }
    return QStringLiteral("Last Substrate Change:");
}

QString RackMaintenance::dateField(RackTask task)
{
    switch (task) {
    case RackTask::Water:
        return QStringLiteral("lastwater");
    case RackTask::Spot:
        return QStringLiteral("lastspot");
    case RackTask::Substrate:
        break;
    }
    return QStringLiteral("lastsub");
}

QString RackMaintenance::scheduleField(RackTask task)
{
    switch (task) {
    case RackTask::Water:
        return QStringLiteral("waterdue");
    case RackTask::Spot:
        return QStringLiteral("spotdue");
    case RackTask::Substrate:
        break;
    }
    return QStringLiteral("subdue");
}

QString RackMaintenance::dayText(RackTask task, const QString& lastDone, const QDate& today)
{
    if (lastDone.trimmed().isEmpty())
        return QStringLiteral("Never");
    // The stored text is trimmed before parsing, but an unparsable value is returned untrimmed, as
    // stored.
    const QDate done = DateText::fromCompact(lastDone.trimmed());
    if (!done.isValid())
        return lastDone; // a date typed elsewhere in another form: shown as it is stored
    // daysTo counts from the done date to today, so a date three days back gives "3 Days." (or "3
    // days" for Spot) and a future date gives a negative number.
    const qint64 days = done.daysTo(today);
    if (days == 0)
        return QStringLiteral("0 Days.");
    return QString::number(days) + (task == RackTask::Spot ? QStringLiteral(" days") : QStringLiteral(" Days."));
}

std::optional<QList<RackTaskLine>> RackMaintenance::panel(const QString& rack)
{
    QSqlQuery q;
    QString error;
    // The column order of this SELECT must match tasks(): the loop reads columns 0/1 for Water,
    // 2/3 for Spot and 4/5 for Substrate.
    if (!m_ws.db().select(q,
                          QStringLiteral("SELECT lastwater, waterdue, lastspot, spotdue, lastsub, subdue FROM rack "
                                         "WHERE Rackid = ?"),
                          {rack}, &error)) {
        m_prompter.error(error);
        return std::nullopt;
    }
    if (!q.next()) {
        m_prompter.message(RackOpsMessages::noSuchRack(rack));
        return std::nullopt;
    }
    const QDate today = m_ws.clock().today();
    QList<RackTaskLine> lines;
    int column = 0;
    for (RackTask task : tasks()) {
        RackTaskLine line;
        line.task = task;
        line.caption = caption(task);
        line.lastDone = q.value(column).toString();
        line.dayText = dayText(task, line.lastDone, today);
        // A NULL schedule converts to 0, the "none stored" value of the line.
        line.schedule = q.value(column + 1).toInt();
        lines << line;
        column += 2;
    }
    return lines;
}

// A zero is refused silently, with no message, while a negative value is refused with one.
bool RackMaintenance::setSchedule(const QString& rack, RackTask task, int days)
{
    // The counter passes through 0 on its way down; storing that would lose the keeper's schedule.
    if (days == 0)
        return false;
    if (days < 0) {
        m_prompter.message(QStringLiteral("A schedule can not be below 0 days."));
        return false;
    }
    return updateRack(rack, scheduleField(task), days);
}

bool RackMaintenance::markComplete(const QString& rack, RackTask task)
{
    return updateRack(rack, dateField(task), DateText::compact(m_ws.clock().today()));
}

bool RackMaintenance::updateRack(const QString& rack, const QString& field, const QVariant& value)
{
    // field is one of the names above, never the keeper's text.
    QSqlQuery q = m_ws.db().query();
    // The column name is put into the SQL text because a column name cannot be bound. Only the two
    // values are bound.
    q.prepare(QStringLiteral("UPDATE rack SET %1 = ? WHERE Rackid = ?").arg(field));
    q.addBindValue(value);
    q.addBindValue(rack);
    if (!q.exec()) {
        m_prompter.error(Database::errorText(q));
        return false;
    }
    // An UPDATE that matched no row is taken to mean the rack does not exist.
    if (q.numRowsAffected() == 0) {
        m_prompter.message(RackOpsMessages::noSuchRack(rack));
        return false;
    }
    return true;
}
