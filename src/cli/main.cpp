/*
 * Entry point of the headless tool: it gathers every subsystem's commands and builds one parser
 * whose help lists each command's usage. The parser's options are all the commands' options
 * together, plus --home, --now and --yes. Before running the command named first, it checks the
 * number of positional arguments against what the command declares and refuses any option that
 * belongs only to other commands. The workspace is made from the program folder, with its clock
 * fixed if --now is given, and the command gets a context holding INSTALL and the remaining
 * arguments. A command that succeeds while a question went unanswered still ends with status 1.
 */
#include "cli_command.h"
#include "cli_prompter.h"
#include "paths.h"
#include "workspace.h"

#include <QApplication>
#include <QCommandLineParser>

int main(int argc, char* argv[])
{
    // Pictures, reports and their charts are drawn without a screen when there is none.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Charts are widgets: the application is a QApplication although it shows no window.
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("vexlo-cli"));
    QApplication::setApplicationVersion(QStringLiteral(VEXLO_VERSION));

    // The order here is the order of the help text; if two commands shared a name, the lookup
    // below would pick the later one.
    const QList<CliCommand> commands = Cli::installationCommands() + Cli::demoCommands() + Cli::activityCommands() +
                                       Cli::reportCommands() + Cli::scanCommands() + Cli::backupCommands() +
                                       Cli::transferCommands() + Cli::csvCommands() + Cli::webInventoryCommands();

    QCommandLineParser parser;
    QString description = QStringLiteral("Vexlo Husbandry Database, headless commands:");
    QStringList names;
    QStringList added;
    for (const CliCommand& command : commands) {
        // Builds a usage line such as "csv-export INSTALL TABLE OUT.csv" and pads it to 24
        // characters so the help texts line up.
        const QString usage =
            QStringList{command.name, QStringLiteral("INSTALL")}.join(QLatin1Char(' ')) +
            (command.arguments.isEmpty() ? QString() : QLatin1Char(' ') + command.arguments.join(QLatin1Char(' ')));
        description += QStringLiteral("\n  ") + usage.leftJustified(24) + QLatin1Char(' ') + command.help;
        names << command.name;
        // An option several commands read (--pdf) is added once.
        for (const QCommandLineOption& option : command.options) {
            // Options are keyed by their first name; an option whose first name was already added
            // is skipped.
            if (!added.contains(option.names().first())) {
                parser.addOption(option);
                added << option.names().first();
            }
        }
    }
    parser.setApplicationDescription(description);
    parser.addHelpOption();
    parser.addVersionOption();
    // These three options belong to no command's list, so the check for another command's option
    // never refuses them.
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
    // process handles --help and --version itself and exits on an unknown option, before any
    // command runs.
    parser.process(app);

    const QStringList args = parser.positionalArguments();
    // args[0] is the command and args[1] is INSTALL; anything after them must match the arguments
    // the command declares.
    if (args.size() < 2)
        return Cli::failWith(QStringLiteral("expected a command and an installation folder; see --help"));
    const CliCommand* chosen = nullptr;
    for (const CliCommand& command : commands) {
        if (command.name == args.at(0))
            chosen = &command;
    }
    if (!chosen)
        return Cli::failWith(QStringLiteral("unknown command %1; see --help").arg(args.at(0)));
    // The count must match exactly: restore with no ARCHIVE, or with two, is refused and shown its
    // usage.
    if (args.size() != 2 + chosen->arguments.size())
        return Cli::failWith(QStringLiteral("%1 takes INSTALL%2; see --help")
                                 .arg(chosen->name, chosen->arguments.isEmpty()
                                                        ? QString()
                                                        : QLatin1Char(' ') + chosen->arguments.join(QLatin1Char(' '))));
    // An option of another command is a mistake, not something to ignore silently.
    QStringList own;
    for (const QCommandLineOption& option : chosen->options)
        own << option.names();
    // Options are compared by first name across every command, so a shared option such as --pdf
    // passes when the chosen command lists it too.
    for (const CliCommand& command : commands) {
        for (const QCommandLineOption& option : command.options) {
            if (parser.isSet(option) && !own.contains(option.names().first()))
                return Cli::failWith(
                    QStringLiteral("--%1 is not an option of %2").arg(option.names().first(), chosen->name));
        }
    }

    // Paths::programFolder gets the --home value, which is an empty string when --home is not
    // given.
    Workspace ws(Paths::programFolder(parser.value(home)));
    if (parser.isSet(now)) {
        // An invalid text stops the run before any command starts; a valid one fixes the workspace
        // clock, so commands that read today see that moment's day.
        const QDateTime moment = QDateTime::fromString(parser.value(now), Qt::ISODate);
        if (!moment.isValid())
            return Cli::failWith(QStringLiteral("--now takes yyyy-MM-ddTHH:mm:ss, not %1").arg(parser.value(now)));
        ws.clock().setFixed(moment);
    }
    // Without --yes, questions are put at the terminal or, if there is none, answered no and
    // noted.
    CliPrompter prompter(parser.isSet(yes));
    CliContext context{ws, prompter, args.at(1), parser, args.mid(2)};
    // The context holds INSTALL as given; openInstallation makes it absolute for the commands that
    // open it.
    const int status = chosen->run(context);
    // A non-zero status is returned as it is; only a success is turned into a failure by an
    // unanswered question.
    if (status == 0 && prompter.unanswered())
        return Cli::failWith(QStringLiteral("a question could not be answered; run again with --yes or at a terminal"));
    return status;
}
