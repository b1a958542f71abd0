/*
 * Works out this workstation's folders. An explicit home override, else the VEXLO_HOME variable,
 * puts settings and the default installation under one home folder. Without one, the standard
 * config and data locations are used. asFolder gives every returned folder '/' separators and a
 * trailing '/'.
 */
#include "paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace Paths {

QString asFolder(const QString& path)
{
    QString p = QDir::fromNativeSeparators(path);
    // An empty path stays empty rather than becoming "/".
    if (!p.isEmpty() && !p.endsWith(QLatin1Char('/')))
        p += QLatin1Char('/');
    return p;
}

QString effectiveHomeOverride(const QString& homeOverride)
{
    if (!homeOverride.isEmpty())
        return QDir(homeOverride).absolutePath();
    const QString env = qEnvironmentVariable("VEXLO_HOME");
    if (!env.isEmpty())
        return QDir(env).absolutePath();
    return {};
}

QString programFolder(const QString& homeOverride)
{
    const QString home = effectiveHomeOverride(homeOverride);
    if (!home.isEmpty())
        return asFolder(home);
    return asFolder(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/vexlo"));
}

QString defaultInstallationPath(const QString& programFolder, const QString& homeOverride)
{
    const QString home = effectiveHomeOverride(homeOverride);
    // Under an override the installation sits inside the program folder: "/h/" gives
    // "/h/installation/".
    if (!home.isEmpty())
        return asFolder(QDir(programFolder).filePath(QStringLiteral("installation")));
    return asFolder(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/vexlo"));
}

QString installedReportsFolder()
{
    const QString beside = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Reports"));
    // A Reports folder beside the executable takes precedence over the build-time folder.
    if (QFileInfo(beside).isDir())
        return asFolder(beside);
    return asFolder(QStringLiteral(VEXLO_REPORTS_DIR));
}

QString guideFile(QStringList* searched)
{
    const QStringList places{
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("guide/index.html")),
        QDir(QStringLiteral(VEXLO_GUIDE_DIR)).filePath(QStringLiteral("index.html")),
    };
    // Places are recorded in order until one exists, so a hit on the first leaves a single entry
    // in searched.
    for (const QString& place : places) {
        if (searched)
            *searched << QDir::cleanPath(place);
        if (QFileInfo(place).isFile())
            return QDir::cleanPath(place);
    }
    return {};
}

} // namespace Paths
