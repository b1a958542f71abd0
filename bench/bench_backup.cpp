// A backup of a large collection made by bench_generate (10,000 animals, 1,000,000 activities) beside `zip -9 -r`
// of the same data directory in the same run. The goal is the backup within 1.2 x the zip tool's time. Both
// archives are written into a temporary folder, so the collection is not changed; prints timings only.
//
//   bench_backup INSTALL

#include "backup_service.h"
#include "bench_collection.h"
#include "bench_table.h"
#include "prompter.h"
#include "workspace.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: bench_backup INSTALL\n");
        return 2;
    }
    Workspace ws(QDir::tempPath() + QStringLiteral("/vexlo-bench-backup-home"));
    if (!BenchCollection::open(ws, args.at(1), "bench_backup"))
        return 1;
    QTemporaryDir out;
    SilentPrompter prompter;

    QElapsedTimer timer;
    timer.start();
    QString error;
    const std::optional<QString> archive = BackupService(ws, prompter).backup(out.path(), {}, &error);
    const qint64 backupMs = timer.elapsed();
    if (!archive) {
        std::fprintf(stderr, "bench_backup: %s\n", error.toUtf8().constData());
        return 1;
    }

    ws.db().close();
    const QString zipped = out.filePath(QStringLiteral("reference.zip"));
    QProcess zip;
    zip.setWorkingDirectory(ws.dataDirectory());
    timer.restart();
    zip.start(QStringLiteral("zip"), {QStringLiteral("-9"), QStringLiteral("-r"), QStringLiteral("-q"), zipped,
                                      QStringLiteral(".")});
    if (!zip.waitForFinished(-1) || zip.exitCode() != 0) {
        std::fprintf(stderr, "bench_backup: zip failed: %s\n", zip.readAllStandardError().constData());
        return 1;
    }
    const qint64 zipMs = timer.elapsed();

    const qint64 data = QFileInfo(ws.databaseFile()).size();
    std::printf("data directory: database %.1f MB\n", double(data) / 1048576.0);
    std::printf("backup (snapshot + libzip level 9): %lld ms, archive %.1f MB\n", static_cast<long long>(backupMs),
                double(QFileInfo(*archive).size()) / 1048576.0);
    std::printf("zip -9 -r of the data directory:    %lld ms, archive %.1f MB\n", static_cast<long long>(zipMs),
                double(QFileInfo(zipped).size()) / 1048576.0);
    std::printf("ratio %.2f x (goal: within 1.20 x)\n", zipMs > 0 ? double(backupMs) / double(zipMs) : 0.0);
    BenchTable::againstReference("backup of the collection", double(backupMs), QStringLiteral("zip -9 -r"),
                                 double(zipMs), 1.2);
    return 0;
}
