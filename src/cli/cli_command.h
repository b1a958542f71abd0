#pragma once

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QList>
#include <QString>
#include <functional>

class CliPrompter;
class Workspace;

/** What a command of vexlo-cli works with: the workspace, the prompter, its installation folder and the options. */
struct CliContext
{
    Workspace& ws;
    CliPrompter& prompter;
    QString installation;
    const QCommandLineParser& parser;
};

/** One command of vexlo-cli: its name, its line of help, the options only it reads, and what it does. */
struct CliCommand
{
    QString name;
    QString help;
    QList<QCommandLineOption> options;
    std::function<int(CliContext&)> run;
};

namespace Cli {

/** Prints the reason on standard error as one line and gives the failing exit status. */
int failWith(const QString& reason);
void printLine(const QString& text);
/** Opens an existing installation's database into the workspace. */
bool openInstallation(Workspace& ws, const QString& path, QString* error);

// The commands, one file per subsystem.
QList<CliCommand> installationCommands();
QList<CliCommand> demoCommands();
QList<CliCommand> activityCommands();

} // namespace Cli
