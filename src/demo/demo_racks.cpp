#include "demo_racks.h"

#include "database.h"
#include "prompter.h"
#include "rack_maintenance.h"
#include "rack_placement.h"
#include "rack_store.h"
#include "workspace.h"

namespace {

/** Answers every question with its default and keeps the last text shown, which the demo reports on failure. */
class TellingPrompter : public SilentPrompter
{
public:
    Answer ask(Kind kind, Buttons buttons, const QString& text) override
    {
        lastText = text;
        return SilentPrompter::ask(kind, buttons, text);
    }
    QString lastText;
};

bool fail(QString* error, const QString& text)
{
    if (error)
        *error = text;
    return false;
}

/** The living animals, kept and not sold, in ID order; the ball pythons first or the others. */
QStringList living(Database& db, bool ballPythons)
{
    QStringList ids;
    QSqlQuery q;
    if (!db.select(q,
                   QStringLiteral("SELECT Id FROM Master WHERE COALESCE(Dead, 0) = 0 AND COALESCE(Sold, 0) = 0 AND "
                                  "COALESCE(Inactive, 0) = 0 AND (COALESCE(Species, '') = 'Python regius') = ? "
                                  "ORDER BY Id"),
                   {ballPythons ? 1 : 0}))
        return ids;
    while (q.next())
        ids << q.value(0).toString();
    return ids;
}

/** A task done the given number of days before today and kept on a schedule, as the maintenance panel records it. */
bool keepUp(Workspace& ws, Prompter& prompter, const QString& rack, RackTask task, int daysAgo, int schedule)
{
    RackMaintenance maintenance(ws, prompter);
    if (!maintenance.setSchedule(rack, task, schedule))
        return false;
    if (daysAgo < 0)
        return true; // never done
    // "Mark Complete" records today: the clock is set back to the day the task was done.
    const bool wasFixed = ws.clock().isFixed();
    const QDateTime now = ws.clock().now();
    ws.clock().setFixed(now.addDays(-daysAgo));
    const bool done = maintenance.markComplete(rack, task);
    ws.clock().setFixed(wasFixed ? now : QDateTime());
    return done;
}

/** Enough rows of the columns for the animals and one tub more. */
int rowsFor(int animals, int columns)
{
    return animals / columns + 1;
}

} // namespace

namespace DemoRacks {

bool house(Workspace& ws, QString* error, Summary* summary)
{
    Database& db = ws.db();
    TellingPrompter prompter;
    RackStore store(db, prompter);
    RackPlacement placement(db, prompter);
    Summary done;

    // The ball python rack is built with the scanner: one code a line, a blank line for the tub left empty.
    const QStringList pythons = living(db, true);
    const QString pythonRack = QStringLiteral("BP Rack 1");
    if (!store.create(pythonRack, QStringLiteral("6"), QString::number(rowsFor(int(pythons.size()) + 1, 6))))
        return fail(error, prompter.lastText);
    ++done.racks;
    QStringList lines;
    for (const QString& id : pythons) {
        if (lines.size() == 2)
            lines << QString();
        lines << db.scalar(QStringLiteral("SELECT Code FROM mastercodes WHERE Id = ? ORDER BY %1")
                               .arg(Database::tableOrder()),
                           {id})
                     .toString();
    }
    prompter.lastText.clear();
    done.housed += placement.buildWithScanner(pythonRack, lines);
    if (!prompter.lastText.isEmpty())
        return fail(error, prompter.lastText);

    // The other animals go tub by tub through the picker's placement.
    const QStringList others = living(db, false);
    const QString otherRack = QStringLiteral("Colubrid & Boa Rack");
    if (!store.create(otherRack, QStringLiteral("4"), QString::number(rowsFor(int(others.size()), 4))))
        return fail(error, prompter.lastText);
    ++done.racks;
    int tub = 0;
    for (const QString& id : others) {
        if (!placement.placeAnimal(otherRack, ++tub, id))
            return fail(error, prompter.lastText);
        ++done.housed;
    }

    // Their upkeep: some tasks within their schedule, some overdue, one never done.
    const struct
    {
        const QString& rack;
        RackTask task;
        int daysAgo;
        int schedule;
    } upkeep[] = {
        {pythonRack, RackTask::Water, 5, 7},       {pythonRack, RackTask::Spot, 2, 1},
        {pythonRack, RackTask::Substrate, 40, 30}, {otherRack, RackTask::Water, 9, 7},
        {otherRack, RackTask::Spot, 0, 2},         {otherRack, RackTask::Substrate, -1, 60},
    };
    for (const auto& u : upkeep)
        if (!keepUp(ws, prompter, u.rack, u.task, u.daysAgo, u.schedule))
            return fail(error, prompter.lastText);
    if (summary)
        *summary = done;
    return true;
}

} // namespace DemoRacks
