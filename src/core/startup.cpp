/*
 * Runs the non-window part of a session's start in a fixed order. It reads the program-folder
 * switches, finds the installation through zv.ini, finishes any interrupted restore and opens the
 * database, runs the creation upgrades and indexes, resets the run flags, restores the filters,
 * and makes sure the activity list file exists. firstShow builds the navigation tree and runs the
 * first-show upgrades against what prepare set up, and storeFilters and finish run at close. Each
 * step returns false with its reason, and prepare stops at the first failure, so no later step
 * runs without an installation or a database.
 */
#include "startup.h"

#include "builtin_lists.h"
#include "installation.h"
#include "navigation_tree.h"
#include "paths.h"
#include "progress.h"
#include "prompter.h"
#include "settings_files.h"
#include "staged_restore.h"
#include "upgrade_chain.h"
#include "workspace.h"

#include <QDir>
#include <QElapsedTimer>
#include <QSysInfo>

namespace {
// Sets the message only when the caller passed an error pointer, and always returns false so that
// a failure fits in one return statement.
bool fail(QString* error, const QString& text)
{
    if (error)
        *error = text;
    return false;
}
} // namespace

Startup::Startup(Workspace& workspace, Prompter& prompter, Progress& progress, QString homeOverride)
    : m_ws(workspace), m_prompter(prompter), m_progress(progress), m_homeOverride(std::move(homeOverride))
{
}

void Startup::debug(const QString& text)
{
    // Nothing is shown until prepare has read debug.ini, so calls made before that point are
    // dropped.
    if (m_ws.flags.debug)
        m_prompter.message(text);
}

bool Startup::prepare(QString* error)
{
    m_ws.flags.saleMode = false;
    m_ws.setWorkstation(QSysInfo::machineHostName());

    if (!QDir().mkpath(m_ws.programFolder()))
        return fail(error, QStringLiteral("Cannot create the program folder %1.").arg(m_ws.programFolder()));
    // The switches live in the program folder, which does not depend on the installation path.
    const SettingsFiles switches(m_ws.programFolder(), QString());
    if (switches.isOn(SettingFile::Debug)) {
        // This message is shown unconditionally, because debug() would still ignore it until the
        // flag is set on the next line.
        m_prompter.message(QStringLiteral("Start main form debug."));
        m_ws.flags.debug = true;
    }
    m_ws.flags.tabletMode = switches.isOn(SettingFile::Tablet);
    m_ws.flags.activityColours = switches.isOn(SettingFile::ActivityColours);
    m_ws.flags.breedingOnly = switches.isOn(SettingFile::BreedingOnly);
    debug(QStringLiteral("super slimey debug version."));

    // The database is opened only after zv.ini has yielded an installation path, since the
    // database file is located from that path.
    if (!findInstallation(error) || !connectDatabase(error))
        return false;

    UpgradeChain chain(m_ws, m_prompter, m_progress);
    // A failure in either step stops the start before any run flag or filter is set.
    if (!chain.run(UpgradeChain::Phase::Creation, error) || !Installation::ensureIndexes(m_ws.db(), error))
        return false;

    m_ws.flags.skipIdPrompt = false;
    m_ws.flags.stampingSuspended = false;
    m_ws.flags.rackPosting = false;
    m_ws.flags.scanPosting = false;
    m_ws.defaultActivityDate = m_ws.clock().today();
    debug(QStringLiteral("tables have been activated."));

    // filter.ini lives at the installation path, and when it is absent its four "false" defaults
    // are restored.
    m_ws.filter.restore(m_ws.files().lines(SettingFile::FilterIni));
    debug(QStringLiteral("Data filters initialized"));
    debug(QStringLiteral("report Data connections made"));

    return setupStartWork(error);
}

// zv.ini is read from the program folder only. A file completed in memory is saved back before its
// lines are used, and a read error stops the start before anything is written.
bool Startup::findInstallation(QString* error)
{
    const SettingsFiles programFiles(m_ws.programFolder(), QString());
    bool completed = false;
    QString readError;
    ZvIni zv = ZvIni::load(programFiles, &completed, &readError);
    if (!readError.isEmpty())
        return fail(error, readError);
    QString writeError;
    if (completed && !zv.save(programFiles, &writeError))
        return fail(error, writeError);
    debug(QStringLiteral("path to exe is ") + m_ws.programFolder());
    debug(QStringLiteral("date format is ") + zv.line(1));

    if (!zv.isBlank(2)) {
        const QString path = Paths::asFolder(zv.line(2));
        debug(QStringLiteral("Path according to ini is ") + path);
        const QString problem = Installation::checkNamedPath(path);
        if (!problem.isEmpty())
            return fail(error, problem);
        m_ws.setInstallationPath(path);
    } else {
        debug(QStringLiteral("Client Installation Path not set.  Using Default."));
        debug(QStringLiteral("If this is a Client Installation please go to the setup screen and select the "
                             "appropriate path."));
        const QString path = Paths::defaultInstallationPath(m_ws.programFolder(), m_homeOverride);
        // A new installation is made only here, where zv.ini names none, and only where there is no database file.
        const Installation::Inspection found = Installation::inspect(path);
        // Only a missing folder or a missing database counts as absent and gets created. Any other
        // state except Ready stops the start with its explanation.
        const bool absent = found.state == Installation::Inspection::State::NoFolder ||
                            found.state == Installation::Inspection::State::NoDatabase;
        if (absent && !Installation::create(path, error))
            return false;
        if (!absent && found.state != Installation::Inspection::State::Ready)
            return fail(error, Installation::explain(path, found, false));
        zv.setLine(2, path);
        debug(QStringLiteral("Path is being set to :") + path);
        if (!zv.save(programFiles, &writeError))
            return fail(error, writeError);
        m_ws.setInstallationPath(path);
    }

    if (!zv.isBlank(3)) {
        m_ws.setReportExportPath(Paths::asFolder(zv.line(3)));
    } else {
        debug(QStringLiteral("Report export Path not set.  Using Default."));
        debug(QStringLiteral("If this is a Client Installation please go to the setup screen and select the "
                             "appropriate path."));
        const QString path = m_ws.installationPath() + QStringLiteral("exportreports/");
        zv.setLine(3, path);
        if (!zv.save(programFiles, &writeError))
            return fail(error, writeError);
        m_ws.setReportExportPath(path);
    }

    // A missing file, and any missing or empty line of it, takes the default scanning settings.
    m_ws.scan = ScanSettings::load(m_ws.files());
    return true;
}

bool Startup::connectDatabase(QString* error)
{
    debug(QStringLiteral("set database path"));
    debug(QStringLiteral("set"));
    debug(QStringLiteral("file lock paths have been set"));
    debug(QStringLiteral("database session has been started."));
    // Timed so that a busy-database message can say how long the open waited, rounded to whole
    // seconds: 1499 ms gives 1 and 1500 ms gives 2.
    QElapsedTimer waited;
    waited.start();
    // A restore stopped after its data was ready is finished before anything reads the data.
    if (!StagedRestore::finishInterrupted(m_ws.installationPath(), error))
        return false;
    bool busy = false;
    if (!m_ws.db().open(m_ws.databaseFile(), false, error, &busy)) {
        // busy separates a database held elsewhere from other open failures, which return with
        // error as open left it.
        if (busy)
            return fail(error, Installation::busyMessage(m_ws.dataDirectory(), int((waited.elapsed() + 500) / 1000)));
        return false;
    }
    debug(QStringLiteral("database connection has been established."));
    return true;
}

bool Startup::setupStartWork(QString* error)
{
    // The setup dialog's own start-up work (backup folder, zv.ini, feeder tracking question, this workstation's
    // report settings rows) runs when the main window creates it, after this.
    const SettingsFiles files = m_ws.files();
    // The activity entry dialog needs its list file: a missing one gets the built-in names.
    if (!files.exists(SettingFile::ActivityItemsIni) &&
        !files.writeLines(SettingFile::ActivityItemsIni, BuiltinLists::activityNames(), error))
        return false;
    return true;
}

bool Startup::firstShow(QString* error)
{
    // The tree shows the collection as it is at start; a tree that cannot be written must not stop the start.
    QString treeError;
    // A failed tree build only warns, so the start goes on. An upgrade failure below does stop it.
    if (!NavigationTree(m_ws).build(&treeError))
        m_prompter.warning(QStringLiteral("The navigation tree could not be built: ") + treeError);
    UpgradeChain chain(m_ws, m_prompter, m_progress);
    return chain.run(UpgradeChain::Phase::FirstShow, error);
}

bool Startup::storeFilters(QString* error)
{
    // With no installation path there is no place for filter.ini, so nothing is written and the
    // call counts as a success.
    if (m_ws.installationPath().isEmpty())
        return true;
    return m_ws.files().writeLines(SettingFile::FilterIni, m_ws.filter.lines(), error);
}

void Startup::finish()
{
    m_ws.db().close();
}
