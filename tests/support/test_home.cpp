#include "test_home.h"

#include "installation.h"
#include "database.h"
#include "line_file.h"
#include "schema.h"
#include "upgrade_chain.h"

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

void TestHome::createOldestLayout()
{
    ASSERT_TRUE(QDir().mkpath(dataDirectory()));
    Database db;
    QString error;
    ASSERT_TRUE(db.open(dataDirectory() + QStringLiteral("zv.sqlite"), true, &error)) << error.toStdString();
    ASSERT_TRUE(Installation::createTables(db, true, &error)) << error.toStdString();
    ASSERT_TRUE(db.exec(QStringLiteral("INSERT INTO usersetup (Name, NextIDNumber) VALUES ('Old Keeper', 1)"), {}, &error))
        << error.toStdString();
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

void TestHome::dropUpgradeColumns(Database& db, const QString& dataDirectory)
{
    QString error;
    for (const Schema::Table& t : Schema::tables()) {
        for (const Schema::Index& index : t.indexes)
            ASSERT_TRUE(db.exec(QStringLiteral("DROP INDEX IF EXISTS \"%1\"").arg(index.name), {}, &error))
                << error.toStdString();
    }
    for (const auto& [table, column] : UpgradeChain::addedColumns())
        ASSERT_TRUE(db.exec(QStringLiteral("ALTER TABLE \"%1\" DROP COLUMN \"%2\"").arg(table, column), {}, &error))
            << error.toStdString();
    for (const QString& marker : UpgradeChain::markerFiles())
        QFile::remove(dataDirectory + marker);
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
