#include "cli_command.h"
#include "cli_prompter.h"
#include "paths.h"
#include "workspace.h"

#include <QCommandLineParser>
#include <QGuiApplication>

int main(int argc, char* argv[])
{
    // Pictures and, later, reports are drawn without a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("vexlo-cli"));
    QGuiApplication::setApplicationVersion(QStringLiteral(VEXLO_VERSION));

    const QList<CliCommand> commands = Cli::installationCommands() + Cli::demoCommands() + Cli::activityCommands();

    QCommandLineParser parser;
    QString description = QStringLiteral("Vexlo Husbandry Database, headless commands:");
    QStringList names;
    for (const CliCommand& command : commands) {
        description += QStringLiteral("\n  %1 INSTALL").arg(command.name).leftJustified(21) + command.help;
        names << command.name;
        parser.addOptions(command.options);
    }
    parser.setApplicationDescription(description);
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption home(QStringLiteral("home"), QStringLiteral("Use DIR as the program folder."),
                                  QStringLiteral("DIR"));
    const QCommandLineOption now(QStringLiteral("now"), QStringLiteral("Run as if the clock read TIME."),
                                 QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
    const QCommandLineOption yes(QStringLiteral("yes"), QStringLiteral("Answer yes to every question."));
    parser.addOption(home);
    parser.addOption(now);
    parser.addOption(yes);
    parser.addPositionalArgument(QStringLiteral("command"), names.join(QStringLiteral(", ")));
    parser.addPositionalArgument(QStringLiteral("INSTALL"), QStringLiteral("the installation folder"));
    parser.process(app);

    const QStringList args = parser.positionalArguments();
    if (args.size() != 2)
        return Cli::failWith(QStringLiteral("expected a command and an installation folder; see --help"));
    const CliCommand* chosen = nullptr;
    for (const CliCommand& command : commands) {
        if (command.name == args.at(0))
            chosen = &command;
    }
    if (!chosen)
        return Cli::failWith(QStringLiteral("unknown command %1; see --help").arg(args.at(0)));
    // An option of another command is a mistake, not something to ignore silently.
    QStringList own;
    for (const QCommandLineOption& option : chosen->options)
        own << option.names();
    for (const CliCommand& command : commands) {
        for (const QCommandLineOption& option : command.options) {
            if (parser.isSet(option) && !own.contains(option.names().first()))
                return Cli::failWith(
                    QStringLiteral("--%1 is not an option of %2").arg(option.names().first(), chosen->name));
        }
    }

    Workspace ws(Paths::programFolder(parser.value(home)));
    if (parser.isSet(now)) {
        const QDateTime moment = QDateTime::fromString(parser.value(now), Qt::ISODate);
        if (!moment.isValid())
            return Cli::failWith(QStringLiteral("--now takes yyyy-MM-ddTHH:mm:ss, not %1").arg(parser.value(now)));
        ws.clock().setFixed(moment);
    }
    CliPrompter prompter(parser.isSet(yes));
    CliContext context{ws, prompter, args.at(1), parser};
    const int status = chosen->run(context);
    if (status == 0 && prompter.unanswered())
        return Cli::failWith(QStringLiteral("a question could not be answered; run again with --yes or at a terminal"));
    return status;
}
