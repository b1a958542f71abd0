/*
 * Normalises the installation path as a folder, so the data directory and database file are built
 * by plain string concatenation. It also loads the three scanning settings from the first three
 * lines of the scan key settings file.
 */
#include "workspace.h"

#include "paths.h"

#include <QDir>

Workspace::Workspace(QString programFolder) : m_programFolder(Paths::asFolder(programFolder)) {}

void Workspace::setInstallationPath(const QString& path)
{
    m_installationPath = Paths::asFolder(path);
}

QString Workspace::dataDirectory() const
{
    // This relies on the stored installation path ending in '/'. Before setInstallationPath is
    // called, that path is an empty string, so the result is the relative "Data/".
    return m_installationPath + QStringLiteral("Data/");
}

QString Workspace::databaseFile() const
{
    return dataDirectory() + QStringLiteral("zv.sqlite");
}

ScanSettings ScanSettings::load(const SettingsFiles& files)
{
    ScanSettings s;
    s.tokenSeparator = files.lineOrDefault(SettingFile::ScanKeyIni, 1);
    s.morphKeyMark = files.lineOrDefault(SettingFile::ScanKeyIni, 2);
    s.codeCaseMode = files.lineOrDefault(SettingFile::ScanKeyIni, 3);
    return s;
}
