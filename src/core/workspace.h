#pragma once

#include "animal_filter.h"
#include "clock.h"
#include "database.h"
#include "settings_files.h"

#include <QDate>
#include <QString>

/** The scanning settings read at start from scankey.ini. */
struct ScanSettings
{
    QString tokenSeparator = QStringLiteral("^");
    QString morphKeyMark = QStringLiteral("@");
    QString codeCaseMode = QStringLiteral("Y");

    /** The settings of `Data/scankey.ini`; a missing file, and any missing or empty line, takes the default. */
    static ScanSettings load(const SettingsFiles& files);
};

/** The run-time flags other windows raise while they work. */
struct RunFlags
{
    bool saleMode = false;
    bool skipIdPrompt = false;
    bool stampingSuspended = false;
    bool rackPosting = false;
    bool scanPosting = false;
    bool editActivity = false;
    bool debug = false;
    bool tabletMode = false;
    bool activityColours = false;
    bool breedingOnly = false;
};

/** The state of one run: where the data is, the open database, the settings held in memory, the flags and the clock. */
class Workspace
{
public:
    explicit Workspace(QString programFolder);

    const QString& programFolder() const { return m_programFolder; }
    /** The installation path, ending with '/'. */
    const QString& installationPath() const { return m_installationPath; }
    void setInstallationPath(const QString& path);
    /** The installation path followed by `Data/`. */
    QString dataDirectory() const;
    QString databaseFile() const;
    const QString& reportExportPath() const { return m_reportExportPath; }
    void setReportExportPath(const QString& path) { m_reportExportPath = path; }

    QString workstation() const { return m_workstation; }
    void setWorkstation(const QString& name) { m_workstation = name.left(255); }

    Database& db() { return m_db; }
    SettingsFiles files() const { return SettingsFiles(m_programFolder, m_installationPath); }
    Clock& clock() { return m_clock; }
    const Clock& clock() const { return m_clock; }

    // Settings held in memory for the whole run.
    bool usDateFormat = true;
    bool feederTracking = false;
    ScanSettings scan;
    RunFlags flags;
    QDate defaultActivityDate;
    QString currentAnimalId;
    AnimalFilter filter;

private:
    QString m_programFolder;
    QString m_installationPath;
    QString m_reportExportPath;
    QString m_workstation;
    Database m_db;
    Clock m_clock;
};
