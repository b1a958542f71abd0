#include "test_home.h"

#include "installation.h"
#include "line_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

TestHome::TestHome()
{
    QDir().mkpath(programFolder());
}

void TestHome::createInstallation()
{
    QString error;
    ASSERT_TRUE(Installation::create(installationPath(), &error)) << error.toStdString();
}

Workspace& TestHome::workspace()
{
    if (!m_ws) {
        if (!Installation::holdsDatabase(installationPath()))
            createInstallation();
        m_ws = std::make_unique<Workspace>(programFolder());
        m_ws->setInstallationPath(installationPath());
        m_ws->setWorkstation(QStringLiteral("TESTPC"));
        m_ws->clock().setFixed(QDateTime(QDate(2026, 12, 13), QTime(10, 42, 7)));
        m_ws->defaultActivityDate = m_ws->clock().today();
        QString error;
        EXPECT_TRUE(m_ws->db().open(m_ws->databaseFile(), false, &error)) << error.toStdString();
    }
    return *m_ws;
}

void TestHome::writeLines(const QString& path, const QStringList& lines)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QString error;
    ASSERT_TRUE(LineFile::write(path, lines, &error)) << error.toStdString();
}

QStringList TestHome::readLines(const QString& path)
{
    return LineFile::read(path);
}

void TestHome::touch(const QString& path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}
