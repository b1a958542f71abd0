/*
 * Registers the commands that create, upgrade and inspect an installation. init creates a folder
 * without opening it, while upgrade and info first open an existing installation. upgrade runs
 * every phase of the upgrade chain and then makes sure the database indexes exist. info prints
 * each schema table with its row count, followed by the marker files found in the data directory.
 */
#include "cli_command.h"
#include "cli_prompter.h"
#include "installation.h"
#include "schema.h"
#include "upgrade_chain.h"
#include "workspace.h"

#include <QDir>
#include <QFileInfo>

namespace {

int init(CliContext& c)
{
    QString error;
    // Fails with the reason create gives; on success the folder is printed as an absolute path
    // against the current directory.
    if (!Installation::create(c.installation, &error))
        return Cli::failWith(error);
    Cli::printLine(QStringLiteral("Created a new installation in %1").arg(QDir(c.installation).absolutePath()));
    return 0;
}

int upgrade(CliContext& c)
{
    QString error;
    if (!Cli::openInstallation(c.ws, c.installation, &error))
        return Cli::failWith(error);
    CliProgress progress;
    UpgradeChain chain(c.ws, c.prompter, progress);
    // The indexes are ensured only after the whole chain succeeds; a failure of either step
    // reports its error, and success prints nothing.
    if (!chain.run(UpgradeChain::Phase::All, &error) || !Installation::ensureIndexes(c.ws.db(), &error))
        return Cli::failWith(error);
    return 0;
}

int info(CliContext& c)
{
    QString error;
    if (!Cli::openInstallation(c.ws, c.installation, &error))
        return Cli::failWith(error);
    Cli::printLine(QStringLiteral("Installation %1").arg(c.ws.installationPath()));
    for (const Schema::Table& t : Schema::tables()) {
        // A negative count marks a table the database lacks, and it is shown as missing instead of
        // a number.
        const int rows = c.ws.db().rowCount(t.name);
        Cli::printLine(
            QStringLiteral("table %1 %2").arg(t.name, rows < 0 ? QStringLiteral("missing") : QString::number(rows)));
    }
    for (const QString& marker : UpgradeChain::markerFiles()) {
        // Marker names are joined to the data directory path by plain concatenation.
        if (QFileInfo::exists(c.ws.dataDirectory() + marker))
            Cli::printLine(QStringLiteral("marker %1").arg(marker));
    }
    return 0;
}

} // namespace

QList<CliCommand> Cli::installationCommands()
{
    return {
        {QStringLiteral("init"), {}, QStringLiteral("make a new installation in the folder INSTALL"), {}, init},
        {QStringLiteral("upgrade"),
         {},
         QStringLiteral("bring INSTALL's data directory to the current layout"),
         {},
         upgrade},
        {QStringLiteral("info"),
         {},
         QStringLiteral("list the tables with their row counts and the marker files present"),
         {},
         info},
    };
}
