// The commands of backup and restore.
#include "backup_service.h"
#include "cli_command.h"
#include "cli_prompter.h"
#include "workspace.h"

#include <QDir>
#include <QFileInfo>

namespace {

// A relative folder is made absolute against the current directory before the service sees it.
const QCommandLineOption kTo(QStringLiteral("to"),
                             QStringLiteral("backup: the folder the archive is written into (the backup folder of "
                                            "backup2.ini if not given)."),
                             QStringLiteral("FOLDER"));

/** The command line's gauge fed from the service's share done. */
BackupService::Gauges textGauge(CliProgress& progress)
{
    // The gauge runs from 0 to 100, and whole maps the service's fraction onto it: 0.375 done
    // draws 37%.
    progress.start(0, 100, QString());
    BackupService::Gauges gauges;
    // The lambda holds progress by reference, so the CliProgress must outlive every call the
    // service makes through the gauges.
    gauges.whole = [&progress](double done) { progress.setValue(int(done * 100)); };
    return gauges;
}

int backup(CliContext& c)
{
    QString error;
    if (!Cli::openInstallation(c.ws, c.installation, &error))
        return Cli::failWith(error);
    BackupService service(c.ws, c.prompter);
    // Without --to, the folder is the one the service reports as its backup folder.
    const QString folder =
        c.parser.isSet(kTo) ? QDir(c.parser.value(kTo)).absolutePath() : service.backupFolder();
    CliProgress progress;
    // Month names as the workstation's language gives them; English where it gives none fit for a file name.
    const std::optional<QString> archive = service.backup(folder, textGauge(progress), &error);
    // finish ends the gauge's line on standard error before the archive path or the error is
    // printed.
    progress.finish();
    if (!archive)
        return Cli::failWith(error);
    // The archive's path is printed alone on standard output.
    Cli::printLine(*archive);
    return 0;
}

int restore(CliContext& c)
{
    QString error;
    if (!Cli::openInstallation(c.ws, c.installation, &error))
        return Cli::failWith(error);
    CliProgress progress;
    // The archive path is made absolute against the current directory; main has already checked
    // that exactly one argument follows INSTALL.
    const BackupService::Outcome outcome =
        BackupService(c.ws, c.prompter).restore(QFileInfo(c.arguments.at(0)).absoluteFilePath(), textGauge(progress),
                                                 &error);
    progress.finish();
    switch (outcome) {
    case BackupService::Outcome::Done:
        return 0;
    // Declined gets its own message pointing at --yes; Refused and Failed report the error the
    // service gave.
    case BackupService::Outcome::Declined:
        return Cli::failWith(QStringLiteral("the restore was not confirmed (run with --yes); nothing was changed"));
    case BackupService::Outcome::Refused:
    case BackupService::Outcome::Failed:
        break;
    }
    // Reached by Refused and Failed, and by any outcome the switch does not list.
    return Cli::failWith(error);
}

} // namespace

// ARCHIVE is the positional argument main counts for restore; backup takes none after INSTALL.
QList<CliCommand> Cli::backupCommands()
{
    return {
        {QStringLiteral("backup"),
         {},
         QStringLiteral("back the data directory up into a dated archive (QVX47_...qvx)"),
         {kTo},
         backup},
        {QStringLiteral("restore"),
         {QStringLiteral("ARCHIVE")},
         QStringLiteral("restore the data directory from a backup archive (asks; --yes answers)"),
         {},
         restore},
    };
}
