/*
 * Helpers that point a Workspace at an installation folder and open its database. open works on an
 * existing folder, openCopy first copies every file and then opens the copy through open, and
 * createEmpty first makes a new installation. Each one prints a failure on standard error after
 * the program's name and returns false.
 */
#include "bench_collection.h"

#include "installation.h"
#include "workspace.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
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

bool openCopy(Workspace& ws, const QString& installation, const QString& copy, const char* program)
{
    QElapsedTimer timer;
    timer.start();
    // The copy's paths are made relative to an absolute source, so that a relative folder copies as well.
    const QString from = QDir(installation).absolutePath();
    QDirIterator it(from, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        // From /b/inst, the file /b/inst/photos/a.jpg goes to <copy>/photos/a.jpg; folders that
        // hold no files are not made.
        const QString target = QDir(copy).filePath(QDir(from).relativeFilePath(file));
        // QFile::copy does not overwrite, so a file already present in the copy folder makes the
        // run fail.
        if (!QDir().mkpath(QFileInfo(target).absolutePath()) || !QFile::copy(file, target)) {
            std::fprintf(stderr, "%s: cannot copy %s to %s\n", program, file.toUtf8().constData(),
                         target.toUtf8().constData());
            return false;
        }
    }
    std::printf("collection copied in %.1f s\n", double(timer.nsecsElapsed()) / 1e9);
    return open(ws, copy, program);
}

bool createEmpty(Workspace& ws, const QString& installation, const char* program)
{
    QString error;
    if (!Installation::create(installation, &error)) {
        std::fprintf(stderr, "%s: cannot make the installation: %s\n", program, error.toUtf8().constData());
        return false;
    }
    // The path is stored as given, not made absolute as open does.
    ws.setInstallationPath(installation);
    if (!ws.db().open(ws.databaseFile(), false, &error)) {
        std::fprintf(stderr, "%s: cannot open the database: %s\n", program, error.toUtf8().constData());
        return false;
    }
    return true;
}

} // namespace BenchCollection
