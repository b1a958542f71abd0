// The multi-row commands of the windows that vexlo-cli does not run, each called as its window calls it, so that the
// kill tests can stop them part-way.

#include "animal_id_change.h"
#include "animal_record.h"
#include "hatchling_generation.h"
#include "progress.h"
#include "rack_feeding.h"
#include "worker.h"
#include "workspace.h"

#include <QDate>

namespace Worker {

namespace {

/** "Delete" of the main window on the animal: both questions answered, the animal and its own rows removed. */
int deleteAnimal(WorkerContext& c)
{
    const QString id = c.arguments.at(0);
    NullProgress progress;
    AnimalRecord record(c.ws, c.prompter, progress);
    if (!record.refresh() || !record.moveTo(id))
        return fail(QStringLiteral("%1 is not an animal of the animal view").arg(id));
    if (!record.deleteCurrent())
        return fail(QStringLiteral("%1 was not deleted").arg(id));
    print(QStringLiteral("deleted %1").arg(id));
    return 0;
}

/** "Edit Current Record Animal ID": the announcement, then OK of the new-ID window with the new ID typed. */
int changeId(WorkerContext& c)
{
    const QString oldId = c.arguments.at(0);
    const QString newId = c.arguments.at(1);
    NullProgress progress;
    AnimalIdChange change(c.ws, c.prompter, progress);
    if (!change.begin(oldId))
        return fail(QStringLiteral("the ID of %1 may not be changed").arg(oldId));
    if (change.submit(oldId, newId) != AnimalIdChange::Outcome::Changed)
        return fail(QStringLiteral("the ID of %1 was not changed to %2").arg(oldId, newId));
    print(QStringLiteral("changed %1 to %2").arg(oldId, newId));
    return 0;
}

/** "Generate Tracking Records" of the clutch window on the dam's clutch. */
int generateHatchlings(WorkerContext& c)
{
    NullProgress progress;
    const GenerationResult result = HatchlingGeneration(c.ws, c.prompter, progress).run(c.arguments.at(0),
                                                                                           c.arguments.at(1));
    if (result.outcome != GenerationResult::Outcome::Generated)
        return fail(QStringLiteral("no hatchlings were generated from %1").arg(c.arguments.at(1)));
    print(QStringLiteral("generated %1").arg(result.createdIds.join(QLatin1Char(' '))));
    return 0;
}

/** The rack window's "Select All", "Prep. Feedings" and "Post Feedings" on the rack, dated the day given. */
int feedRack(WorkerContext& c)
{
    const QString rack = c.arguments.at(0);
    const QDate date = QDate::fromString(c.arguments.at(1), Qt::ISODate);
    if (!date.isValid())
        return fail(QStringLiteral("the date takes yyyy-MM-dd, not %1").arg(c.arguments.at(1)));
    NullProgress progress;
    RackFeeding feeding(c.ws, c.prompter);
    if (!feeding.selectAll(rack) || !feeding.prepare(rack, progress))
        return fail(QStringLiteral("no feedings were prepared on rack %1").arg(rack));
    if (feeding.post(rack, date, progress) != RackFeeding::PostOutcome::Posted)
        return fail(QStringLiteral("no feedings were posted on rack %1").arg(rack));
    print(QStringLiteral("posted %1 feedings on rack %2").arg(feeding.postedCount()).arg(rack));
    return 0;
}

/** Runs the operation when it was given its arguments. */
std::function<int(WorkerContext&)> taking(qsizetype count, int (*run)(WorkerContext&))
{
    return [count, run](WorkerContext& c) {
        if (c.arguments.size() != count)
            return fail(QStringLiteral("expected %1 arguments after the installation").arg(count));
        return run(c);
    };
}

} // namespace

QList<WorkerOp> crashOps()
{
    return {
        {QStringLiteral("delete-animal"), QStringLiteral("ID"), taking(1, deleteAnimal)},
        {QStringLiteral("change-id"), QStringLiteral("OLD NEW"), taking(2, changeId)},
        {QStringLiteral("generate-hatchlings"), QStringLiteral("DAM CLUTCH"), taking(2, generateHatchlings)},
        {QStringLiteral("feed-rack"), QStringLiteral("RACK yyyy-MM-dd"), taking(2, feedRack)},
    };
}

} // namespace Worker
