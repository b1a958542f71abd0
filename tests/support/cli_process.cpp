/*
 * Starts the vexlo-cli whose path was fixed at build time through VEXLO_CLI_PATH as a child
 * process, always with --home before the test's arguments. It gathers the exit status and the
 * non-empty lines of its two output streams.
 */
#include "cli_process.h"

#include <QProcess>

CliRun runCli(const QString& programFolder, const QStringList& arguments, const QProcessEnvironment& environment,
              int timeoutMs)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProgram(QStringLiteral(VEXLO_CLI_PATH));
    process.setArguments(QStringList{QStringLiteral("--home"), programFolder} + arguments);
    process.start();
    // Closing standard input gives a program that waits for input end of file, instead of a hang
    // until the timeout.
    process.closeWriteChannel();
    CliRun r;
    // On timeout the process is killed and reaped, and the default CliRun comes back: status -1,
    // no lines.
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        return r;
    }
    // A crash gives -1, like a timeout.
    r.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    r.out = QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString& line :
         QString::fromUtf8(process.readAllStandardError()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        // Lines from Qt's QStandardPaths warnings are dropped.
        if (!line.startsWith(QLatin1String("QStandardPaths:")))
            r.err << line;
    }
    return r;
}
