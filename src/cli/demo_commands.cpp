/*
 * Registers the demo command, which builds a new installation and fills it in four steps: the
 * animals, their history, hatchlings from the clutches, and housing in racks. Each step runs only
 * if the one before it succeeded. A failure after the first step names the installation and says
 * which part is missing. On success, four lines report the counts the collection and the step
 * summaries give.
 */
#include "cli_command.h"
#include "demo_collection.h"
#include "demo_hatchlings.h"
#include "demo_history.h"
#include "demo_racks.h"
#include "workspace.h"

namespace {

int demo(CliContext& c)
{
    QString error;
    // Unlike the commands that open an existing folder, demo starts from create; the later steps
    // and messages work on the workspace that create leaves.
    if (!DemoCollection::create(c.ws, c.installation, &error))
        return Cli::failWith(error);
    DemoHistory::Summary history;
    if (!DemoHistory::fill(c.ws, &error, &history))
        return Cli::failWith(QStringLiteral("The demo animals were added to %1, but their history could not be: %2")
                                 .arg(c.ws.installationPath(), error));
    DemoHatchlings::Summary young;
    if (!DemoHatchlings::hatch(c.ws, &error, &young))
        return Cli::failWith(QStringLiteral("The demo collection in %1 is complete but for its newest young: %2")
                                 .arg(c.ws.installationPath(), error));
    DemoRacks::Summary racks;
    if (!DemoRacks::house(c.ws, &error, &racks))
        return Cli::failWith(QStringLiteral("The demo collection in %1 is complete but for its racks: %2")
                                 .arg(c.ws.installationPath(), error));
    // The animal count comes from the collection's own definition, not from the summaries of the
    // later steps.
    Cli::printLine(QStringLiteral("Created a new installation with %1 demo animals in %2")
                       .arg(DemoCollection::animalCount())
                       .arg(c.ws.installationPath()));
    Cli::printLine(QStringLiteral("Their history holds %1 activity records with %2 feedings and %3 clutches; %4 "
                                  "feeder items are in stock")
                       .arg(history.activities)
                       .arg(history.feedings)
                       .arg(history.clutches)
                       .arg(history.stockedItems));
    // With clutches A and B, this line reads "N hatchlings were generated from A and B and sexed".
    Cli::printLine(QStringLiteral("%1 hatchlings were generated from %2 and sexed")
                       .arg(young.hatchlings)
                       .arg(young.clutches.join(QStringLiteral(" and "))));
    Cli::printLine(QStringLiteral("%1 living animals were housed in %2 racks").arg(racks.housed).arg(racks.racks));
    return 0;
}

} // namespace

QList<CliCommand> Cli::demoCommands()
{
    return {{QStringLiteral("demo"),
             {},
             QStringLiteral("make a new installation holding a small demo collection and its history"),
             {},
             demo}};
}
