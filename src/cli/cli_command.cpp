/*
 * Writes command output: failures as one prefixed line on standard error, ordinary lines on
 * standard output.
 */
#include "cli_command.h"

#include <cstdio>

namespace Cli {

int failWith(const QString& reason)
{
    std::fprintf(stderr, "vexlo-cli: %s\n", reason.toUtf8().constData());
    return 1;
}

void printLine(const QString& text)
{
    std::printf("%s\n", text.toUtf8().constData());
}

} // namespace Cli
