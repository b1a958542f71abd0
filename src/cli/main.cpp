#include "cli_prompter.h"
#include "demo_collection.h"
#include "demo_history.h"
#include "installation.h"
#include "paths.h"
#include "schema.h"
#include "upgrade_chain.h"
#include "workspace.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <cstdio>

namespace {

int failWith(const QString& reason)
{
    std::fprintf(stderr, "vexlo-cli: %s\n", reason.toUtf8().constData());
    return 1;
}

void printLine(const QString& text)
{
    std::printf("%s\n", text.toUtf8().constData());
}

/** Opens an existing installation's database into the workspace. */
bool openInstallation(Workspace& ws, const QString& path, QString* error)
{
    ws.setInstallationPath(QDir(path).absolutePath());
    const QString problem = Installation::checkExistingPath(ws.installationPath());
    if (!problem.isEmpty()) {
        *error = problem;
        return false;
    }
    return ws.db().open(ws.databaseFile(), false, error);
}

int commandInit(const QString& path)
{
    QString error;
    if (!Installation::create(path, &error))
        return failWith(error);
    printLine(QStringLiteral("Created a new installation in %1").arg(QDir(path).absolutePath()));
    return 0;
}

int commandDemo(Workspace& ws, const QString& path)
{
    QString error;
    if (!DemoCollection::create(ws, path, &error))
        return failWith(error);
    DemoHistory::Summary history;
    if (!DemoHistory::fill(ws, &error, &history))
        return failWith(QStringLiteral("The demo animals were added to %1, but their history could not be: %2")
                            .arg(ws.installationPath(), error));
    printLine(QStringLiteral("Created a new installation with %1 demo animals in %2")
                  .arg(DemoCollection::animalCount())
                  .arg(ws.installationPath()));
    printLine(QStringLiteral("Their history holds %1 activity records with %2 feedings and %3 clutches; %4 feeder "
                             "items are in stock")
                  .arg(history.activities)
                  .arg(history.feedings)
                  .arg(history.clutches)
                  .arg(history.stockedItems));
    return 0;
}

int commandUpgrade(Workspace& ws, CliPrompter& prompter, const QString& path)
{
    QString error;
    if (!openInstallation(ws, path, &error))
        return failWith(error);
    CliProgress progress;
    UpgradeChain chain(ws, prompter, progress);
    if (!chain.run(UpgradeChain::Phase::All, &error) || !Installation::ensureIndexes(ws.db(), &error))
        return failWith(error);
    return 0;
}

int commandInfo(Workspace& ws, const QString& path)
{
    QString error;
    if (!openInstallation(ws, path, &error))
        return failWith(error);
    printLine(QStringLiteral("Installation %1").arg(ws.installationPath()));
    for (const Schema::Table& t : Schema::tables()) {
        const int rows = ws.db().rowCount(t.name);
        printLine(
            QStringLiteral("table %1 %2").arg(t.name, rows < 0 ? QStringLiteral("missing") : QString::number(rows)));
    }
    for (const QString& marker : UpgradeChain::markerFiles()) {
        if (QFileInfo::exists(ws.dataDirectory() + marker))
            printLine(QStringLiteral("marker %1").arg(marker));
    }
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    // Pictures and, later, reports are drawn without a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("vexlo-cli"));
    QGuiApplication::setApplicationVersion(QStringLiteral(VEXLO_VERSION));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Vexlo Husbandry Database, headless commands:\n"
                       "  init INSTALL      make a new installation in the folder INSTALL\n"
                       "  demo INSTALL      make a new installation holding a small demo collection and its history\n"
                       "  upgrade INSTALL   bring INSTALL's data directory to the current layout\n"
                       "  info INSTALL      list the tables with their row counts and the marker files present"));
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
    parser.addPositionalArgument(QStringLiteral("command"), QStringLiteral("init, demo, upgrade or info"));
    parser.addPositionalArgument(QStringLiteral("INSTALL"), QStringLiteral("the installation folder"));
    parser.process(app);

    const QStringList args = parser.positionalArguments();
    if (args.size() != 2)
        return failWith(QStringLiteral("expected a command and an installation folder; see --help"));

    Workspace ws(Paths::programFolder(parser.value(home)));
    if (parser.isSet(now)) {
        const QDateTime moment = QDateTime::fromString(parser.value(now), Qt::ISODate);
        if (!moment.isValid())
            return failWith(QStringLiteral("--now takes yyyy-MM-ddTHH:mm:ss, not %1").arg(parser.value(now)));
        ws.clock().setFixed(moment);
    }
    CliPrompter prompter(parser.isSet(yes));

    const QString command = args.at(0);
    int status = 1;
    if (command == QLatin1String("init"))
        status = commandInit(args.at(1));
    else if (command == QLatin1String("demo"))
        status = commandDemo(ws, args.at(1));
    else if (command == QLatin1String("upgrade"))
        status = commandUpgrade(ws, prompter, args.at(1));
    else if (command == QLatin1String("info"))
        status = commandInfo(ws, args.at(1));
    else
        return failWith(QStringLiteral("unknown command %1; see --help").arg(command));
    if (status == 0 && prompter.unanswered())
        return failWith(QStringLiteral("a question could not be answered; run again with --yes or at a terminal"));
    return status;
}
