// The commands of the web inventory.
#include "cli_command.h"

QList<CliCommand> Cli::webInventoryCommands()
{
    return {};
}
