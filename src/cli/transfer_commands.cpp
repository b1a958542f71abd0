// The commands of the animal transfer file.
#include "cli_command.h"

QList<CliCommand> Cli::transferCommands()
{
    return {};
}
