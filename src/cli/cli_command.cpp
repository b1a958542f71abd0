#include "cli_command.h"

#include "installation.h"
#include "workspace.h"

#include <QDir>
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

bool openInstallation(Workspace& ws, const QString& path, QString* error)
{
    ws.setInstallationPath(QDir(path).absolutePath());
    const QString problem = Installation::checkExistingPath(ws.installationPath());
    if (!problem.isEmpty()) {
        *error = problem;
        return false;
    }
    return ws.db().open(ws.databaseFile(), false, error);
}

} // namespace Cli
