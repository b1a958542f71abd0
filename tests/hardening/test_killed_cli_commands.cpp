// The multi-row commands of vexlo-cli, killed part-way: the data is wholly before or wholly after.

#include "killed_commands.h"

TEST_P(KilledPartWay, LeavesTheDataWholeAndTheNextRunFinishes)
{
    runCase(GetParam(), 8);
}

INSTANTIATE_TEST_SUITE_P(CliCommands, KilledPartWay, ::testing::ValuesIn(cliCommands()), killedCommandName);

// Known fault, not fixed yet: a restore killed after its database was replaced and before every other file of the
// archive was put in place leaves the restored database beside the files as they were (the activity list among
// them). Put in place by a roll-forward at the next start, this case is to be enabled.
INSTANTIATE_TEST_SUITE_P(DISABLED_CliRestore, KilledPartWay, ::testing::Values(restoreCommand()), killedCommandName);
