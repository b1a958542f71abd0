#pragma once

#include "open_installation.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>

class CliPrompter;
class Workspace;
struct ParameterValue;
struct ReportRequest;

/** What a command of vexlo-cli works with: the workspace, the prompter, its installation folder and the options. */
struct CliContext
{
    Workspace& ws;
    CliPrompter& prompter;
    QString installation;
    const QCommandLineParser& parser;
    QStringList arguments; // the positional arguments after INSTALL, as the command names them
};

/**
 * One command of vexlo-cli: its name, the positional arguments it takes after INSTALL, its line of help, the options
 * it reads, and what it does.
 */
struct CliCommand
{
    QString name;
    QStringList arguments;
    QString help;
    QList<QCommandLineOption> options;
    std::function<int(CliContext&)> run;
};

namespace Cli {

/** Prints the reason on standard error as one line and gives the failing exit status. */
int failWith(const QString& reason);
void printLine(const QString& text);

/** --pdf FILE: the report written into a PDF file (read by every command that can print its report). */
const QCommandLineOption& pdfOption();
/**
 * Runs the report into the PDF file with the given parameter values (none is asked for), printing the pages written;
 * the exit status, with the reason on standard error on a failure.
 */
int writeReportPdf(CliContext& c, const ReportRequest& request, const QMap<QString, ParameterValue>& given,
                   const QString& pdfPath);

// The commands, one file per subsystem.
QList<CliCommand> installationCommands();
QList<CliCommand> demoCommands();
QList<CliCommand> activityCommands();
QList<CliCommand> reportCommands();
QList<CliCommand> scanCommands();
QList<CliCommand> backupCommands();
QList<CliCommand> transferCommands();
QList<CliCommand> csvCommands();
QList<CliCommand> webInventoryCommands();

} // namespace Cli
