// The commands of the web inventory.
#include "cli_command.h"
#include "cli_prompter.h"
#include "web_inventory.h"
#include "workspace.h"

namespace {

int webInventory(CliContext& c)
{
    // The run deletes the previous site: it is never started by a question nobody saw.
    if (!c.parser.isSet(QStringLiteral("yes")))
        return Cli::failWith(QStringLiteral("web-inventory rebuilds the inventory folder; give --yes to go ahead"));
    QString error;
    if (!Cli::openInstallation(c.ws, c.installation, &error))
        return Cli::failWith(error);
    CliProgress progress;
    const WebInventory::Result result = WebInventory(c.ws, c.prompter).run(progress);
    switch (result.outcome) {
    case WebInventory::Outcome::Built:
        // A build with no animal pages still succeeds, and the message states the rule an animal
        // must meet to be offered.
        if (result.animals == 0)
            Cli::printLine(QStringLiteral("No animal is offered for sale (active, with an animal code and an asking "
                                          "price other than 0); the inventory holds no animal pages."));
        else
            Cli::printLine(QStringLiteral("%1 %2 written to the web inventory.")
                               .arg(result.animals)
                               .arg(result.animals == 1 ? QStringLiteral("animal") : QStringLiteral("animals")));
        return 0;
    // Declined: the prompter's question was answered with something other than yes, so nothing was
    // written.
    case WebInventory::Outcome::Declined:
        return Cli::failWith(QStringLiteral("nothing was written: the question was not answered yes"));
    // Refused stops before the old site is touched. Failed stops part-way through, which is why
    // its message says the earlier pages remain.
    case WebInventory::Outcome::Refused:
        return Cli::failWith(result.reason + QStringLiteral(" Nothing was deleted or written."));
    case WebInventory::Outcome::Failed:
        break;
    }
    // Failed, and any outcome not listed here, ends with the run's reason.
    return Cli::failWith(result.reason + QStringLiteral("; the pages made before it stay"));
}

} // namespace

// One command with no arguments and no options of its own; --yes is read from the shared parser.
QList<CliCommand> Cli::webInventoryCommands()
{
    return {{QStringLiteral("web-inventory"),
             {},
             QStringLiteral("build the web inventory of the animals for sale in the folder Data/webinv.ini names "
                            "(needs --yes)"),
             {},
             webInventory}};
}
