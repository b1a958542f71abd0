#include "open_installation.h"

#include "installation.h"
#include "settings_files.h"
#include "staged_restore.h"
#include "workspace.h"

#include <QDir>
#include <QSysInfo>

namespace Cli {

bool openInstallation(Workspace& ws, const QString& path, QString* error)
{
    ws.setInstallationPath(QDir(path).absolutePath());
    const QString problem = Installation::checkExistingPath(ws.installationPath());
    if (!problem.isEmpty()) {
        *error = problem;
        return false;
    }
    if (!StagedRestore::finishInterrupted(ws.installationPath(), error))
        return false;
    if (!ws.db().open(ws.databaseFile(), false, error))
        return false;
    // As the program starts: the setup's date format and feeder inventory tracking, the scanning settings, and this
    // computer's name for its printer settings.
    const ZvIni zv = ZvIni::load(ws.files());
    ws.usDateFormat = zv.usDateFormat();
    ws.feederTracking = zv.feederTrackingOn();
    ws.scan = ScanSettings::load(ws.files());
    if (ws.workstation().isEmpty())
        ws.setWorkstation(QSysInfo::machineHostName());
    return true;
}

} // namespace Cli
