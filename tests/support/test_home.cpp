/*
 * Sets up a temporary program folder for tests. createInstallation or createOldestLayout fill its
 * default installation path, and workspace() opens one Workspace on it that later calls reuse. The
 * static helpers write, read and touch files and strip a data directory back to before the upgrade
 * chain. runUnprivileged runs a check in a forked child that drops root first.
 */
#include "test_home.h"

#include "database.h"
#include "installation.h"
#include "line_file.h"
#include "schema.h"
#include "upgrade_chain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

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
    ASSERT_TRUE(
        db.exec(QStringLiteral("INSERT INTO usersetup (Name, NextIDNumber) VALUES ('Old Keeper', 1)"), {}, &error))
        << error.toStdString();
}

Workspace& TestHome::workspace()
{
    // Built once per fixture. The installation is made first only when none holds a database at
    // the path.
    if (!m_ws) {
        if (!Installation::holdsDatabase(installationPath()))
            createInstallation();
        m_ws = std::make_unique<Workspace>(programFolder());
        m_ws->setInstallationPath(installationPath());
        m_ws->setWorkstation(QStringLiteral("TESTPC"));
        // The fixed clock makes today, and so the default activity date, the same in every run.
        m_ws->clock().setFixed(QDateTime(QDate(2026, 12, 13), QTime(10, 42, 7)));
        m_ws->defaultActivityDate = m_ws->clock().today();
        QString error;
        // This uses EXPECT, not ASSERT, because gtest's ASSERT macros return from the function and
        // only compile where it returns void.
        EXPECT_TRUE(m_ws->db().open(m_ws->databaseFile(), false, &error)) << error.toStdString();
    }
    return *m_ws;
}

void TestHome::dropUpgradeColumns(Database& db, const QString& dataDirectory)
{
    QString error;
    // Every index the schema lists is dropped first, because SQLite refuses to drop a column that
    // an index uses.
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

bool TestHome::runUnprivileged(const std::function<bool()>& check)
{
    // The temporary folder is made for its owner only; the unprivileged user must reach the files below it.
    QFile::setPermissions(m_dir.path(), QFile::permissions(m_dir.path()) | QFile::ReadOther | QFile::ExeOther |
                                            QFile::ReadGroup | QFile::ExeGroup);
    // Flushing before fork keeps buffered output from being written once by each process.
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child < 0)
        return false;
    if (child == 0) {
        if (geteuid() == 0) {
            const gid_t nogroup = 65534;
            const uid_t nobody = 65534;
            // Groups are cleared and the group set before the user id, because once the process is
            // no longer root it can change neither.
            if (setgroups(0, nullptr) != 0 || setgid(nogroup) != 0 || setuid(nobody) != 0) {
                std::fprintf(stderr, "cannot drop to the unprivileged user\n");
                // Status 3 marks a failed drop, apart from the 1 of a failed check; the parent
                // reads both as false.
                _exit(3);
            }
        }
        const bool ok = check();
        std::fflush(nullptr);
        // _exit skips atexit handlers and static destructors and does not flush stdio, hence the
        // flush just above.
        _exit(ok ? 0 : 1);
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child)
        return false;
    // True only for a normal exit with status 0. A signal or any other status gives false.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
