// The multi-row commands of vexlo-cli, killed part-way: the data is wholly before or wholly after.

#include "killed_commands.h"

TEST_P(KilledPartWay, LeavesTheDataWholeAndTheNextRunFinishes)
{
    runCase(GetParam(), 8);
}

INSTANTIATE_TEST_SUITE_P(CliCommands, KilledPartWay, ::testing::ValuesIn(cliCommands()), killedCommandName);
