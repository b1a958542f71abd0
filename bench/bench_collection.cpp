#include "bench_collection.h"

#include "installation.h"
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

bool createEmpty(Workspace& ws, const QString& installation, const char* program)
{
    QString error;
    if (!Installation::create(installation, &error)) {
        std::fprintf(stderr, "%s: cannot make the installation: %s\n", program, error.toUtf8().constData());
        return false;
    }
    ws.setInstallationPath(installation);
    if (!ws.db().open(ws.databaseFile(), false, &error)) {
        std::fprintf(stderr, "%s: cannot open the database: %s\n", program, error.toUtf8().constData());
        return false;
    }
    return true;
}

} // namespace BenchCollection
