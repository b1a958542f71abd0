/*
 * Runs the command-line program as a separate process against a throwaway installation to test
 * backup and restore end to end. The local runCli adds a C locale to the environment, and
 * animals() reopens the installation's database to count Master rows after each run. The single
 * test builds on its own earlier steps in order. It adds one animal, backs up, is refused a second
 * backup in the same second, and backs up again without --to. It then adds a second animal, checks
 * that a restore without --yes changes nothing, checks that one with --yes brings back one animal,
 * and checks that a bogus archive is refused.
 */
#include "table_rows.h"
#include "test_animals.h"
#include "cli_process.h"
#include "test_home.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

/** Runs the real vexlo-cli with a program folder of its own, in the C locale (no month names of its own). */
CliRun runCli(TestHome& home, const QStringList& arguments)
{
    // Starts from the current process environment and overrides only LC_ALL, so the month name in
    // the archive name does not follow the machine's language.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    // The leading :: selects the global runCli; an unqualified call would find this overload first
    // and fail to match three arguments.
    return ::runCli(home.programFolder(), arguments, env);
}

// Opens the database anew on each call so it sees what the child process wrote; it uses EXPECT
// rather than ASSERT because ASSERT_* only works in functions returning void.
int animals(const QString& installation)
{
    Database db;
    QString error;
    EXPECT_TRUE(db.open(installation + QStringLiteral("Data/zv.sqlite"), false, &error)) << error.toStdString();
    return db.scalar(QStringLiteral("SELECT count(*) FROM Master")).toInt();
}

// backup names its archive from --now with English month names, writes into --to, refuses a second one in the same
// second; restore asks, refuses without --yes off a terminal, and restores with it.
TEST(CliBackup, BackupAndRestore)
{
    TestHome home;
    home.createInstallation();
    const QString install = home.installationPath();
    {
        // The braces end db's lifetime before the CLI runs, so the test does not hold the database
        // open during the backup.
        Database db;
        QString error;
        ASSERT_TRUE(db.open(install + QStringLiteral("Data/zv.sqlite"), false, &error));
        addAnimal(db, QStringLiteral("BP-001"));
    }
    const QString to = home.root() + QStringLiteral("out");
    ASSERT_TRUE(QDir().mkpath(to));
    // A fixed clock makes the archive name predictable: 2008-03-15T14:25:30 becomes
    // 2008Mar15at142530 in the name checked just below.
    const QStringList at{QStringLiteral("--now"), QStringLiteral("2008-03-15T14:25:30")};

    CliRun r = runCli(home, at + QStringList{QStringLiteral("backup"), install, QStringLiteral("--to"), to});
    ASSERT_EQ(r.status, 0) << r.err.join(QLatin1Char('\n')).toStdString();
    const QString archive = to + QStringLiteral("/QVX47_2008Mar15at142530.qvx");
    EXPECT_TRUE(r.out.contains(archive)) << r.out.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("Backup process is complete.")));
    EXPECT_TRUE(QFileInfo::exists(archive));

    // The same --now yields the same archive name, so this run must fail with exactly one error
    // line naming the clash.
    r = runCli(home, at + QStringList{QStringLiteral("backup"), install, QStringLiteral("--to"), to});
    EXPECT_NE(r.status, 0);
    ASSERT_EQ(r.err.size(), 1);
    EXPECT_TRUE(r.err.at(0).startsWith(QStringLiteral("vexlo-cli: A backup named QVX47_2008Mar15at142530.qvx")));

    // Without --to: the installation's backups folder (no backup2.ini in this program folder).
    r = runCli(home, {QStringLiteral("--now"), QStringLiteral("2008-11-02T08:00:01"), QStringLiteral("backup"),
                      install});
    ASSERT_EQ(r.status, 0) << r.err.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(QFileInfo::exists(install + QStringLiteral("backups/QVX47_2008Nov02at080001.qvx")));

    {
        Database db;
        QString error;
        ASSERT_TRUE(db.open(install + QStringLiteral("Data/zv.sqlite"), false, &error));
        addAnimal(db, QStringLiteral("BP-002"));
    }
    // Run without --yes on a stdin that is not a terminal, the restore must refuse; the count
    // stays 2, so the second animal added above survives.
    r = runCli(home, {QStringLiteral("restore"), install, archive});
    EXPECT_NE(r.status, 0);
    ASSERT_FALSE(r.err.isEmpty());
    EXPECT_EQ(r.err.last(),
              QStringLiteral("vexlo-cli: the restore was not confirmed (run with --yes); nothing was changed"));
    EXPECT_EQ(animals(install), 2);

    // With --yes the database returns to the archived state, so BP-002 disappears and one animal
    // is left.
    r = runCli(home, {QStringLiteral("--yes"), QStringLiteral("restore"), install, archive});
    ASSERT_EQ(r.status, 0) << r.err.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(r.out.last(), QStringLiteral("Restore process is complete."));
    EXPECT_EQ(animals(install), 1);

    QFile bad(to + QStringLiteral("/bad.qvx"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    // A file with the archive extension whose bytes are not a valid archive; the restore must fail
    // and leave the count at 1.
    bad.write("PK\x03\x04 not really");
    bad.close();
    r = runCli(home, {QStringLiteral("--yes"), QStringLiteral("restore"), install, bad.fileName()});
    EXPECT_NE(r.status, 0);
    ASSERT_FALSE(r.err.isEmpty());
    EXPECT_TRUE(r.err.last().startsWith(QStringLiteral("vexlo-cli: Nothing was restored from ")));
    EXPECT_EQ(animals(install), 1);
}

} // namespace
