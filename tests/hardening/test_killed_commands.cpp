// The multi-row commands of the windows, killed part-way: the data is wholly before or wholly after.

#include "killed_commands.h"

TEST_P(KilledPartWay, LeavesTheDataWholeAndTheNextRunFinishes)
{
    runCase(GetParam(), 10);
}

INSTANTIATE_TEST_SUITE_P(WindowCommands, KilledPartWay, ::testing::ValuesIn(windowCommands()), killedCommandName);
