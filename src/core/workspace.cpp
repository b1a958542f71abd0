#include "workspace.h"

#include "paths.h"

#include <QDir>

Workspace::Workspace(QString programFolder)
    : m_programFolder(Paths::asFolder(programFolder))
{
}

void Workspace::setInstallationPath(const QString& path)
{
    m_installationPath = Paths::asFolder(path);
}

QString Workspace::dataDirectory() const
{
    return m_installationPath + QStringLiteral("Data/");
}

QString Workspace::databaseFile() const
{
    return dataDirectory() + QStringLiteral("zv.sqlite");
}
