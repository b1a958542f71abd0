// CSV export of the Activity table of a large collection made by bench_generate (10,000 animals, 1,000,000
// activities), every field in table order, timed beside the sqlite3 shell's csv mode exporting the same table in the
// same run. The goal is the export within 1.5 x the shell's time. The files are written into a temporary folder, so
// the collection is not changed; prints timings only.
//
//   bench_csv INSTALL

#include "bench_collection.h"
#include "bench_table.h"
#include "csv_export.h"
#include "prompter.h"
#include "schema.h"
#include "workspace.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <cstdio>

namespace {

struct Timed
{
    qint64 ms = -1;
    qint64 lines = 0;
    qint64 bytes = 0;
};

Timed exportActivity(Workspace& ws, const QString& path, bool quotes)
{
    SilentPrompter prompter;
    const Schema::Table* table = Schema::table(QStringLiteral("Activity"));
    CsvExportRequest request;
    request.table = table->name;
    request.path = path;
    request.fields = table->fieldNames();
    request.header = true;
    request.quotes = quotes;
    QElapsedTimer timer;
    timer.start();
    const CsvExport::Result result =
        CsvExport(ws, prompter).run(request, [](const QString&, int) { return true; });
    Timed t;
    if (result.outcome != CsvExport::Outcome::Exported) {
        std::fprintf(stderr, "bench_csv: the export failed: %s\n", result.message.toUtf8().constData());
        return t;
    }
    t.ms = timer.elapsed();
    t.lines = result.written;
    t.bytes = QFileInfo(path).size();
    return t;
}

Timed shellExport(const QString& database, const QString& path)
{
    QProcess shell;
    shell.setStandardOutputFile(path);
    QElapsedTimer timer;
    timer.start();
    shell.start(QStringLiteral("sqlite3"), {QStringLiteral("-readonly"), QStringLiteral("-csv"),
                                            QStringLiteral("-header"), database,
                                            QStringLiteral("SELECT * FROM Activity ORDER BY rowid")});
    Timed t;
    if (!shell.waitForFinished(-1) || shell.exitStatus() != QProcess::NormalExit || shell.exitCode() != 0) {
        std::fprintf(stderr, "bench_csv: sqlite3 failed: %s\n", shell.readAllStandardError().constData());
        return t;
    }
    t.ms = timer.elapsed();
    t.bytes = QFileInfo(path).size();
    return t;
}

void print(const char* what, const Timed& t)
{
    std::printf("%-44s %7lld ms  %7.1f MB\n", what, static_cast<long long>(t.ms), double(t.bytes) / 1048576.0);
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: bench_csv INSTALL\n");
        return 2;
    }
    QTemporaryDir home;
    Workspace ws(home.path());
    if (!BenchCollection::open(ws, args.at(1), "bench_csv"))
        return 1;
    QTemporaryDir out;

    // The shell first, so that both read the database file from a warm page cache.
    const Timed shell = shellExport(ws.databaseFile(), out.filePath(QStringLiteral("shell.csv")));
    const Timed quoted = exportActivity(ws, out.filePath(QStringLiteral("quoted.csv")), true);
    const Timed plain = exportActivity(ws, out.filePath(QStringLiteral("plain.csv")), false);
    if (shell.ms < 0 || quoted.ms < 0 || plain.ms < 0)
        return 1;

    std::printf("%lld activity lines exported\n", static_cast<long long>(quoted.lines));
    print("sqlite3 -csv -header SELECT * FROM Activity", shell);
    print("export, every field in quotes (the default)", quoted);
    print("export, quotes only where needed", plain);
    const double ratio = shell.ms > 0 ? double(quoted.ms) / double(shell.ms) : 0.0;
    const double plainRatio = shell.ms > 0 ? double(plain.ms) / double(shell.ms) : 0.0;
    std::printf("ratio %.2f x in quotes, %.2f x without (goal: within 1.50 x): %s\n", ratio, plainRatio,
                ratio <= 1.5 ? "met" : "MISSED");
    BenchTable::againstReference("CSV export of Activity", double(quoted.ms), QStringLiteral("sqlite3 -csv"),
                                 double(shell.ms), 1.5);
    return 0;
}
