// The commands of CSV import and export.
#include "cli_command.h"

QList<CliCommand> Cli::csvCommands()
{
    return {};
}
