/*
 * Runs one named worker operation in its own process for the hardening tests. It reads an optional
 * --home DIR, then an optional --now stamp, and picks the operation by name from the crash and
 * sharing lists. It then opens the named installation in a workspace on that home and returns the
 * operation's status as the exit code.
 */
#include "cli_prompter.h"
#include "open_installation.h"
#include "paths.h"
#include "worker.h"
#include "workspace.h"

#include <QApplication>
#include <QDateTime>
#include <cstdio>

namespace Worker {

int fail(const QString& reason)
{
    // Prints the reason to stderr and returns 1, so every caller can end main with return
    // fail(...).
    std::fprintf(stderr, "vexlo-worker: %s\n", reason.toUtf8().constData());
    std::fflush(stderr);
    return 1;
}

void print(const QString& line)
{
    // Flushed at once so that a process reading stdout sees each result line as soon as it is
    // printed.
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

} // namespace Worker

int main(int argc, char* argv[])
{
    // Falls back to the offscreen platform so the worker starts without a display, unless the
    // caller already chose a platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("vexlo-worker"));

    QStringList args = app.arguments().mid(1);
    QString home;
    // --home is recognized only in first place and --now only after it, so "--now X --home D OP"
    // is rejected because --home is then taken as the operation name.
    if (args.size() >= 2 && args.at(0) == QStringLiteral("--home")) {
        home = args.at(1);
        args = args.mid(2);
    }
    // A fixed clock, as vexlo-cli's --now: runs of a command interrupted and run again stamp alike.
    QDateTime now;
    if (args.size() >= 2 && args.at(0) == QStringLiteral("--now")) {
        now = QDateTime::fromString(args.at(1), Qt::ISODate);
        if (!now.isValid())
            return Worker::fail(QStringLiteral("--now takes yyyy-MM-ddTHH:mm:ss, not %1").arg(args.at(1)));
        args = args.mid(2);
    }
    const QList<WorkerOp> ops = Worker::crashOps() + Worker::sharingOps();
    if (args.size() < 2) {
        QString usage =
            QStringLiteral("usage: vexlo-worker --home DIR [--now yyyy-MM-ddTHH:mm:ss] OP INSTALL [ARGS...]; OP is one of:");
        for (const WorkerOp& op : ops)
            usage += QStringLiteral("\n  ") + op.name + QStringLiteral(" INSTALL ") + op.usage;
        return Worker::fail(usage);
    }
    const WorkerOp* chosen = nullptr;
    // If two operations share a name, the later one in the list wins.
    for (const WorkerOp& op : ops) {
        if (op.name == args.at(0))
            chosen = &op;
    }
    if (!chosen)
        return Worker::fail(QStringLiteral("unknown operation %1").arg(args.at(0)));

    Workspace ws(Paths::programFolder(home));
    // The fixed clock is set before the installation is opened.
    if (now.isValid())
        ws.clock().setFixed(now);
    QString error;
    if (!Cli::openInstallation(ws, args.at(1), &error))
        return Worker::fail(error);
    CliPrompter prompter(true, stderr);
    // Hands the operation the workspace, the prompter, the installation name and every argument
    // after it.
    WorkerContext context{ws, prompter, args.at(1), args.mid(2)};
    return chosen->run(context);
}
