// The commands of the animal transfer file.
#include "animal_store.h"
#include "cli_command.h"
#include "cli_prompter.h"
#include "transfer_animal.h"
#include "workspace.h"

#include <QFileInfo>

namespace {

int exportAnimal(CliContext& c)
{
    const QString id = c.arguments.at(0);
    // Made absolute before anything else, so the path written and the path printed are both the
    // full path resolved against the current directory.
    const QString target = QFileInfo(c.arguments.at(1)).absoluteFilePath();
    QString error;
    if (!Cli::openInstallation(c.ws, c.installation, &error))
        return Cli::failWith(error);
    // Checked here so that an unknown ID gets its own message before any export starts.
    if (!AnimalStore::exists(c.ws.db(), id))
        return Cli::failWith(QStringLiteral("there is no animal %1; nothing was exported").arg(id));
    CliProgress progress;
    TransferAnimal transfer(c.ws, c.prompter, progress);
    if (!transfer.exportTo(id, target, &error))
        return Cli::failWith(error);
    Cli::printLine(QStringLiteral("%1 written with the animal %2").arg(target, id));
    return 0;
}

int importAnimal(CliContext& c)
{
    const QString file = QFileInfo(c.arguments.at(0)).absoluteFilePath();
    // Only a regular file is accepted; a folder or a missing path stops before the installation is
    // opened.
    if (!QFileInfo(file).isFile())
        return Cli::failWith(QStringLiteral("%1 is not a file; nothing was imported").arg(file));
    QString error;
    if (!Cli::openInstallation(c.ws, c.installation, &error))
        return Cli::failWith(error);
    CliProgress progress;
    TransferAnimal transfer(c.ws, c.prompter, progress);
    // On success this holds the ID the animal was stored under, which the line below prints.
    const std::optional<QString> id = transfer.importFrom(file, &error);
    // simplified() joins a multi-line error into one console line.
    if (!id)
        return Cli::failWith(error.simplified());
    Cli::printLine(QStringLiteral("Import process complete. The animal %1 was stored.").arg(*id));
    return 0;
}

} // namespace

// Two commands, neither with options of its own; each takes its file arguments in the order
// listed.
QList<CliCommand> Cli::transferCommands()
{
    return {{QStringLiteral("export-animal"),
             {QStringLiteral("ID"), QStringLiteral("OUT.qvx")},
             QStringLiteral("write the animal's transfer file (its record, activities and clutches, without the "
                            "financial and sale data)"),
             {},
             exportAnimal},
            {QStringLiteral("import-animal"),
             {QStringLiteral("FILE.qvx")},
             QStringLiteral("store the animal of a transfer file as a new animal with its code, or nothing"),
             {},
             importAnimal}};
}
