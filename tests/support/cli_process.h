#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

/** What a run of the real vexlo-cli gave. */
struct CliRun
{
    int status = -1;  // the exit code; -1 when it did not finish in time or did not end normally
    QStringList out;  // the lines of standard output, empty ones left out
    QStringList err;  // the lines of standard error the program wrote, without Qt's notes about the environment

    QString outText() const { return out.join(QLatin1Char('\n')); }
    QString errText() const { return err.join(QLatin1Char('\n')); }
};

/**
 * Runs the vexlo-cli the tests were built with, with DIR as its program folder (--home DIR) and the arguments, its
 * standard input closed, in the environment given (the test's own by default).
 */
CliRun runCli(const QString& programFolder, const QStringList& arguments,
              const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment(),
              int timeoutMs = 120000);
