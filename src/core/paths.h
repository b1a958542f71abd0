#pragma once

#include <QString>
#include <QStringList>

/** Where the program keeps its files on this workstation. Every folder returned ends with '/'. */
namespace Paths {

/**
 * The program folder (this workstation's settings): the given override, else VEXLO_HOME,
 * else $XDG_CONFIG_HOME/vexlo/.
 */
QString programFolder(const QString& homeOverride = QString());

/** The installation path used when zv.ini names none: DIR/installation/ under an override, else $XDG_DATA_HOME/vexlo/.
 */
QString defaultInstallationPath(const QString& programFolder, const QString& homeOverride = QString());

/** Whether a home override (option or VEXLO_HOME) is in force. */
QString effectiveHomeOverride(const QString& homeOverride);

/** A folder path with '/' separators and a trailing '/'. */
QString asFolder(const QString& path);

/** The folder of the program's own report definitions, shipped beside the executable or in the source tree. */
QString installedReportsFolder();

/**
 * The keeper's guide: `guide/index.html` beside the executable, else `docs/guide/index.html` of the source tree.
 * Empty when neither exists; every place looked at is appended to searched.
 */
QString guideFile(QStringList* searched = nullptr);

} // namespace Paths
