#pragma once

#include <QString>

class Workspace;
class Prompter;
class Progress;

/**
 * The start and the close of a run, apart from the windows: finding the installation, connecting the database,
 * running the upgrade chain, restoring filters and switches, and storing the filters at close.
 */
class Startup
{
public:
    Startup(Workspace& workspace, Prompter& prompter, Progress& progress, QString homeOverride = QString());

    /**
     * Everything done while the main window is made: on false the start stops and error says why
     * (nothing was created in a wrong place).
     */
    bool prepare(QString* error);

    /** The upgrades run when the main window is first shown (the activity list and the second animal halves). */
    bool firstShow(QString* error);

    /** Stores the filter check marks in filter.ini. */
    bool storeFilters(QString* error);

    /** Closes the database. */
    void finish();

private:
    void debug(const QString& text);
    bool findInstallation(QString* error);
    bool connectDatabase(QString* error);
    bool setupStartWork(QString* error);

    Workspace& m_ws;
    Prompter& m_prompter;
    Progress& m_progress;
    QString m_homeOverride;
};
