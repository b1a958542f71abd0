// The commands of backup and restore.
#include "cli_command.h"

QList<CliCommand> Cli::backupCommands()
{
    return {};
}
