#include "bench_collection.h"

#include "workspace.h"

#include <QDir>
#include <cstdio>

namespace BenchCollection {

bool open(Workspace& ws, const QString& installation, const char* program)
{
    ws.setInstallationPath(QDir(installation).absolutePath());
    QString error;
    if (!ws.db().open(ws.databaseFile(), false, &error)) {
        std::fprintf(stderr, "%s: %s\n", program, error.toUtf8().constData());
        return false;
    }
    std::printf("%d animals, %d activity rows\n", ws.db().rowCount(QStringLiteral("Master")),
                ws.db().rowCount(QStringLiteral("Activity")));
    return true;
}

} // namespace BenchCollection
