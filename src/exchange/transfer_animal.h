#pragma once

#include <QString>
#include <optional>

class Progress;
class Prompter;
class Workspace;

/**
 * The commands "Export Animal to QVX User" and "Import Animal from QVX User": an animal sold to another keeper goes
 * with its record, its activity history and its clutches as a transfer file (TransferFile), which the buyer imports
 * as a new animal. Both work in folders of their own below the installation path, `Data/export` and `Data/import`,
 * which are emptied of their files before each use and keep the last run's files until the next.
 *
 * The interactive commands ask and tell through the Prompter with the gauge going; the headless ones (the command
 * line) ask nothing and give their reason on failure.
 */
class TransferAnimal
{
public:
    TransferAnimal(Workspace& ws, Prompter& prompter, Progress& progress);

    /** `Data/export` and `Data/import` below the installation path. */
    QString exportFolder() const;
    QString importFolder() const;

    /**
     * Export: asks to go on, makes the four cut-down tables and the archive in the export folder with the gauge and
     * the messages of the command, then offers to save the archive elsewhere. True when the archive was made.
     */
    bool exportAnimal(const QString& id, const QString& name);

    /** Export without questions: the archive is made in the export folder and copied to target. */
    bool exportTo(const QString& id, const QString& target, QString* error);

    /**
     * Import: asks for the file and to go on, checks the whole file, then stores the animal with its activities,
     * clutches and a new animal code in one transaction, or nothing. The imported animal's ID, or nullopt when
     * nothing was stored (the reason has been shown, or the keeper stopped).
     */
    std::optional<QString> importAnimal();

    /**
     * Import without questions. Nobody presses Save here, so an empty feeding interval is stored as 0 with the rest.
     * The animal's ID, or nullopt with the reason.
     */
    std::optional<QString> importFrom(const QString& file, QString* error);

    /** The messages of the commands, for the windows and tests that show or check them. */
    static QString exportQuestion(const QString& id, const QString& name);
    static QString cannotCreateMessage(const QString& folder);

private:
    bool prepareFolder(const QString& folder, QString* error);
    bool makeArchive(const QString& id, bool interactive, QString* archive, QString* error);
    std::optional<QString> extractAndStore(const QString& file, bool settleFeedingInterval, QString* error);

    Workspace& m_ws;
    Prompter& m_prompter;
    Progress& m_progress;
};
