#pragma once

#include <QString>

class Workspace;

namespace Cli {

/**
 * Opens an existing installation's database into the workspace as a workstation does on start: its date format,
 * feeder inventory tracking and scanning settings, and this computer's name as the workstation.
 */
bool openInstallation(Workspace& ws, const QString& path, QString* error);

} // namespace Cli
