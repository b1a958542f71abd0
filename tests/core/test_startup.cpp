/*
 * Drives Startup against a TestHome the way the main window does. A Start fixes the clock, runs
 * Startup::prepare, then SystemSetup's work at start, and keeps the first error. The tests check
 * several things: a first start makes an installation and writes its paths into zv.ini; zv.ini,
 * filter.ini, scankey.ini, the activity list and the switch files are read, with defaults for
 * missing parts; an unreadable, busy or empty database or an unusable named path stops the start
 * and creates nothing; and firstShow runs its upgrades in order, stopping at the first that fails.
 */
#include "database.h"
#include "installation.h"
#include "progress.h"
#include "scripted_prompter.h"
#include "settings_files.h"
#include "startup.h"
#include "system_setup.h"
#include "test_home.h"

#include <QDir>
#include <QFileInfo>
#include <QSysInfo>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <optional>

namespace {

/** One start of the program on the test home, as the main window's creation runs it. */
struct Start
{
    // Members are built in declaration order, so ws, prompter and progress exist before startup is
    // given references to them.
    explicit Start(TestHome& home) : ws(home.programFolder()), startup(ws, prompter, progress, home.programFolder())
    {
        // A fixed moment makes the default activity date checked later equal to that day, whenever
        // the test runs.
        ws.clock().setFixed(QDateTime(QDate(2026, 12, 13), QTime(9, 0)));
        // The prompter collects the messages the start shows; texts() and shown() read them back
        // in the tests.
        prompter.watch(ws.db());
    }
    /** The main window's creation, then the setup's work at start that does not ask (the setup dialog's creation). */
    bool prepare()
    {
        // SystemSetup's steps run only when prepare succeeded, so error keeps the message of the
        // first step that failed.
        ok = startup.prepare(&error);
        if (ok) {
            SystemSetup setup(ws);
            // Success here means an optional holding a value, not a bool.
            ok = setup.backupFolderAtStart(&error).has_value();
            setup.loadZv();
            // The short-circuit adds report rows only after the backup folder step succeeded.
            ok = ok && setup.addWorkstationReportRows(&error);
        }
        return ok;
    }

    Workspace ws;
    ScriptedPrompter prompter;
    NullProgress progress;
    Startup startup;
    QString error;
    bool ok = false;
};

// zv.ini always lives in the program folder, not in the installation.
QString zvPath(TestHome& home)
{
    return home.programFolder() + QStringLiteral("zv.ini");
}

} // namespace

// On an empty home, the default installation is created without a single message. zv.ini is then
// written with the date format, the installation path, the export folder under it, and a blank
// fourth line.
TEST(Startup, FirstStartMakesAnInstallationAndWritesItsPathsIntoZvIni)
{
    TestHome home;
    Start start(home);
    ASSERT_TRUE(start.prepare()) << start.error.toStdString();
    EXPECT_TRUE(start.prompter.texts().isEmpty());
    EXPECT_EQ(start.ws.installationPath(), home.installationPath());
    EXPECT_TRUE(Installation::holdsDatabase(home.installationPath()));
    EXPECT_EQ(TestHome::readLines(zvPath(home)),
              (QStringList{"usadate", home.installationPath(), home.installationPath() + "exportreports/", " "}));
    EXPECT_EQ(start.ws.reportExportPath(), home.installationPath() + QStringLiteral("exportreports/"));
    EXPECT_TRUE(start.ws.db().isOpen());
    EXPECT_TRUE(start.ws.usDateFormat);
    EXPECT_FALSE(start.ws.feederTracking);
    EXPECT_EQ(start.ws.defaultActivityDate, QDate(2026, 12, 13));
    EXPECT_EQ(TestHome::readLines(home.programFolder() + QStringLiteral("backup2.ini")),
              QStringList{home.installationPath() + QStringLiteral("backups")});
    // The workstation name is the machine's host name, and it is the Pc value of the report rows
    // counted below.
    EXPECT_EQ(start.ws.workstation(), QSysInfo::machineHostName());
    // This workstation got its own copy of every template row.
    EXPECT_EQ(start.ws.db()
                  .scalar(QStringLiteral("SELECT COUNT(*) FROM reports WHERE Pc = ?"), {start.ws.workstation()})
                  .toInt(),
              11);
}

// zv.ini names no installation (a blank line, then an empty one), but it sets eurodate and feeder
// tracking on, which the first start must take up.
TEST(Startup, APathWrittenBackIsReadFromZvIniAtTheNextStart)
{
    TestHome home;
    TestHome::writeLines(zvPath(home), {"eurodate", " ", "", "true"});
    {
        Start first(home);
        ASSERT_TRUE(first.prepare()) << first.error.toStdString();
        EXPECT_FALSE(first.ws.usDateFormat);
        EXPECT_TRUE(first.ws.feederTracking);
        ASSERT_TRUE(first.ws.db().exec(QStringLiteral("INSERT INTO Master (Id) VALUES ('A1')")));
        first.startup.finish();
    }
    // After finish, the second line of zv.ini holds the installation path that was used, so the
    // next start reads it instead of falling back to the default.
    EXPECT_EQ(TestHome::readLines(zvPath(home)).value(1), home.installationPath());
    // A later template row reaches the workstation at its next start; nothing else is copied twice.
    {
        // A separate workspace adds one template row with no Pc. The second start copies only that
        // row, making 11 + 1 = 12 for this workstation, while the Master count of 1 shows the data
        // from the first start was kept.
        Workspace& ws = home.workspace();
        ASSERT_TRUE(ws.db().exec(QStringLiteral("INSERT INTO reports (Report, Orientation, Preview) VALUES "
                                                "('New Title', 'orLandscape', 'No')")));
    }
    Start second(home);
    ASSERT_TRUE(second.prepare()) << second.error.toStdString();
    EXPECT_EQ(second.ws.db().rowCount(QStringLiteral("Master")), 1);
    EXPECT_EQ(second.ws.db()
                  .scalar(QStringLiteral("SELECT COUNT(*) FROM reports WHERE Pc = ?"), {second.ws.workstation()})
                  .toInt(),
              12);
}

TEST(Startup, ANamedInstallationPathThatCannotBeUsedStopsTheStartAndCreatesNothing)
{
    TestHome home;
    QDir().mkpath(home.root() + QStringLiteral("share/Data"));
    TestHome::writeLines(home.root() + QStringLiteral("share/Data/notes.txt"), {"keep me"});
    // Two unusable named paths: one does not exist, the other has a Data folder holding no
    // database. Each must fail with the path in the message, create neither a database there nor
    // the default installation, and leave zv.ini still naming it.
    for (const QString& named : {home.root() + QStringLiteral("unmounted/"), home.root() + QStringLiteral("share/")}) {
        SCOPED_TRACE(named.toStdString());
        TestHome::writeLines(zvPath(home), {"usadate", named, " ", " "});
        Start start(home);
        EXPECT_FALSE(start.prepare());
        EXPECT_TRUE(start.error.contains(named)) << start.error.toStdString();
        EXPECT_FALSE(QFileInfo::exists(named + QStringLiteral("Data/zv.sqlite")));
        EXPECT_FALSE(QFileInfo::exists(home.installationPath()));
        EXPECT_EQ(TestHome::readLines(zvPath(home)).value(1), named);
    }
    // After both passes, the missing folder was never created, and the existing Data folder still
    // holds only its own file.
    EXPECT_FALSE(QFileInfo::exists(home.root() + QStringLiteral("unmounted")));
    EXPECT_EQ(QDir(home.root() + QStringLiteral("share/Data")).entryList(QDir::Files), QStringList{"notes.txt"});
}

// Fields follow filter.ini's line order. The cases show that Show All clears every hide, that only
// the last hide line set to true counts, that missing lines count as false, and that only the
// exact text true turns a mark on.
TEST(Startup, FilterIniRestoresTheCheckMarksInOrder)
{
    const struct
    {
        const char* name;
        QStringList lines; // empty: no file
        bool sold, deceased, inactive, showAll;
    } cases[] = {
        {"show all wins", {"true", "false", "false", "true"}, false, false, false, true},
        {"hide sold", {"true", "false", "false", "false"}, true, false, false, false},
        {"last hide wins", {"true", "true", "true", "false"}, false, false, true, false},
        {"missing file", {}, false, false, false, false},
        {"short", {"false", "true"}, false, true, false, false},
        {"junk", {"yes", "TRUE", "1", "true "}, false, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestHome home;
        home.createInstallation();
        // createInstallation leaves a filter.ini, which is removed so the missing-file case really
        // has no file.
        QFile::remove(home.installationPath() + QStringLiteral("filter.ini"));
        if (!c.lines.isEmpty())
            TestHome::writeLines(home.installationPath() + QStringLiteral("filter.ini"), c.lines);
        Start start(home);
        ASSERT_TRUE(start.prepare()) << start.error.toStdString();
        EXPECT_EQ(start.ws.filter.hideSold(), c.sold);
        EXPECT_EQ(start.ws.filter.hideDeceased(), c.deceased);
        EXPECT_EQ(start.ws.filter.hideInactive(), c.inactive);
        EXPECT_EQ(start.ws.filter.showAllChecked(), c.showAll);
        // At close the marks are stored as four lines.
        ASSERT_TRUE(start.startup.storeFilters(nullptr));
        // The stored file holds exactly the lines the filter gives, so the marks survive a close
        // and a later start.
        EXPECT_EQ(TestHome::readLines(home.installationPath() + QStringLiteral("filter.ini")), start.ws.filter.lines());
    }
}

TEST(Startup, AZvIniThatCannotBeReadStopsTheStartAndChangesNothing)
{
    TestHome home;
    // A folder where the file should be cannot be read, whoever runs the test.
    ASSERT_TRUE(QDir().mkpath(zvPath(home)));
    Start start(home);
    EXPECT_FALSE(start.prepare());
    EXPECT_TRUE(start.error.contains(QStringLiteral("cannot be read"))) << start.error.toStdString();
    EXPECT_TRUE(start.error.contains(zvPath(home))) << start.error.toStdString();
    EXPECT_TRUE(QFileInfo(zvPath(home)).isDir());
    EXPECT_FALSE(QFileInfo::exists(home.installationPath()));
    EXPECT_FALSE(start.ws.db().isOpen());
}

TEST(Startup, ADataDirectoryLockedByAnotherWorkstationIsReportedBusy)
{
    TestHome home;
    home.createInstallation();
    // Both the path named in zv.ini and the default reached through a blank line must report a
    // busy database the same way.
    for (const bool named : {true, false}) {
        SCOPED_TRACE(named ? "named in zv.ini" : "default installation");
        TestHome::writeLines(zvPath(home), {"usadate", named ? home.installationPath() : " ", " ", "false"});
        // Another workstation's upgrade holds the database with an exclusive lock.
        Database other;
        ASSERT_TRUE(other.open(home.dataDirectory() + QStringLiteral("zv.sqlite"), false, nullptr));
        // Each pass builds its own connection and exclusive transaction, and both end with the
        // pass.
        Transaction upgrade(other, Transaction::Mode::Exclusive);
        ASSERT_TRUE(upgrade.isActive());
        Start start(home);
        EXPECT_FALSE(start.prepare());
        EXPECT_TRUE(start.error.contains(QStringLiteral("is busy: another workstation is working on it")))
            << start.error.toStdString();
        // The time really waited: at least the busy timeout, a little more on a loaded machine.
        const QRegularExpressionMatch waited =
            QRegularExpression(QStringLiteral("Waited (\\d+) seconds")).match(start.error);
        ASSERT_TRUE(waited.hasMatch()) << start.error.toStdString();
        // The reported wait is at least the database's busy timeout and at most five seconds more.
        EXPECT_GE(waited.captured(1).toInt(), Database::busyTimeoutSeconds());
        EXPECT_LE(waited.captured(1).toInt(), Database::busyTimeoutSeconds() + 5);
        // A locked database must not be mistaken for an empty one.
        EXPECT_FALSE(start.error.contains(QStringLiteral("holds no")));
        // Rolling back frees the lock, so the next pass and the check after the loop can open the
        // file.
        upgrade.rollback();
    }
    EXPECT_TRUE(Installation::holdsDatabase(home.installationPath()));
}

TEST(Startup, AnEmptyDatabaseFileIsReportedAsHoldingNoTables)
{
    for (const bool named : {true, false}) {
        SCOPED_TRACE(named ? "named in zv.ini" : "default installation");
        TestHome home;
        // A zero-byte database file, reached both through a path named in zv.ini and through the
        // default path.
        TestHome::touch(home.dataDirectory() + QStringLiteral("zv.sqlite"));
        TestHome::writeLines(zvPath(home), {"usadate", named ? home.installationPath() : " ", " ", "false"});
        Start start(home);
        EXPECT_FALSE(start.prepare());
        EXPECT_TRUE(start.error.contains(QStringLiteral("holds no tables"))) << start.error.toStdString();
        // The file stays at zero bytes and no other file appears beside it, so the failed start
        // wrote nothing into the data folder.
        EXPECT_EQ(QFileInfo(home.dataDirectory() + QStringLiteral("zv.sqlite")).size(), 0);
        EXPECT_EQ(QDir(home.dataDirectory()).entryList(QDir::Files), QStringList{"zv.sqlite"});
    }
}

TEST(Startup, AMissingActivityListIsWrittenFromTheBuiltInNames)
{
    TestHome home;
    home.createInstallation();
    const QString list = home.dataDirectory() + QStringLiteral("activityitems.ini");
    ASSERT_TRUE(QFile::remove(list));
    Start start(home);
    ASSERT_TRUE(start.prepare()) << start.error.toStdString();
    // The missing list is written with the twenty built-in names, in this order.
    EXPECT_EQ(TestHome::readLines(list), (QStringList{"Feed",
                                                      "Regurge",
                                                      "Observation",
                                                      "Cage Maintenance",
                                                      "Defecate",
                                                      "Urate",
                                                      "Opaque",
                                                      "Shed",
                                                      "Measurements",
                                                      "Medication",
                                                      "Cycled",
                                                      "Cooling",
                                                      "Burmation",
                                                      "Pairing",
                                                      "Courting",
                                                      "Copulation",
                                                      "Follicles",
                                                      "Ovulation",
                                                      "Clutch (Eggs Laid)",
                                                      "Clutch (Live Birth)"}));
    // A list the keeper keeps is left as it is.
    TestHome::writeLines(list, {"Feed", "Soak"});
    Start next(home);
    ASSERT_TRUE(next.prepare()) << next.error.toStdString();
    // A list that exists, even a short one, is not rewritten at the next start.
    EXPECT_EQ(TestHome::readLines(list), (QStringList{"Feed", "Soak"}));
}

// Each scan setting takes its default on its own: in the empty middle line case the mark falls
// back to @ while the third line's N is kept.
TEST(Startup, ScanningSettingsTakeTheirDefaultForEveryMissingOrEmptyLine)
{
    const struct
    {
        const char* name;
        std::optional<QStringList> file; // nullopt: no file
        const char* separator;
        const char* mark;
        const char* caseMode;
    } cases[] = {
        {"no file", std::nullopt, "^", "@", "Y"},
        {"empty file", QStringList{}, "^", "@", "Y"},
        {"one line", QStringList{"~"}, "~", "@", "Y"},
        {"empty middle line", QStringList{"~", "", "N"}, "~", "@", "N"},
        {"all three", QStringList{"~", "#", "X"}, "~", "#", "X"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestHome home;
        home.createInstallation();
        const QString path = home.dataDirectory() + QStringLiteral("scankey.ini");
        // An empty list is planted as a zero-byte file, and a missing optional list as no file at
        // all.
        if (c.file && c.file->isEmpty())
            TestHome::touch(path);
        else if (c.file)
            TestHome::writeLines(path, *c.file);
        Start start(home);
        ASSERT_TRUE(start.prepare()) << start.error.toStdString();
        EXPECT_EQ(start.ws.scan.tokenSeparator, QString::fromLatin1(c.separator));
        EXPECT_EQ(start.ws.scan.morphKeyMark, QString::fromLatin1(c.mark));
        EXPECT_EQ(start.ws.scan.codeCaseMode, QString::fromLatin1(c.caseMode));
    }
}

TEST(Startup, SwitchesScanSettingsAndDebugMessages)
{
    TestHome home;
    home.createInstallation();
    // Four empty switch files in the program folder turn on the debug, tablet, activity colour and
    // breeding-only flags.
    for (const char* name : {"debug.ini", "tab.ini", "acolor.ini", "breedonly.ini"})
        TestHome::touch(home.programFolder() + QString::fromLatin1(name));
    TestHome::writeLines(home.dataDirectory() + QStringLiteral("scankey.ini"), {"~", "#", "X"});
    Start start(home);
    ASSERT_TRUE(start.prepare()) << start.error.toStdString();
    EXPECT_TRUE(start.ws.flags.debug);
    EXPECT_TRUE(start.ws.flags.tabletMode);
    EXPECT_TRUE(start.ws.flags.activityColours);
    EXPECT_TRUE(start.ws.flags.breedingOnly);
    EXPECT_EQ(start.ws.scan.tokenSeparator, QStringLiteral("~"));
    EXPECT_EQ(start.ws.scan.morphKeyMark, QStringLiteral("#"));
    EXPECT_EQ(start.ws.scan.codeCaseMode, QStringLiteral("X"));
    const QStringList texts = start.prompter.texts();
    // With debug on, the first four messages come in this fixed order, including the program
    // folder and the date format; the later ones need only appear somewhere.
    ASSERT_GE(texts.size(), 6);
    EXPECT_EQ(texts.mid(0, 4), (QStringList{"Start main form debug.", "super slimey debug version.",
                                            "path to exe is " + home.programFolder(), "date format is usadate"}));
    EXPECT_TRUE(texts.contains("Client Installation Path not set.  Using Default."));
    EXPECT_TRUE(texts.contains("database connection has been established."));
    // Every message shown is of the Plain kind, so none of the debug messages asks a question.
    for (const auto& shown : start.prompter.shown())
        EXPECT_EQ(shown.kind, Prompter::Kind::Plain);
}

TEST(Startup, FirstShowingRunsTheListAndAnimalUpgrades)
{
    TestHome home;
    home.createInstallation();
    // Without v481.ini, firstShow has upgrades to run; filter.ini starts with Hide Sold checked,
    // so the effect on the marks can be seen.
    QFile::remove(home.dataDirectory() + QStringLiteral("v481.ini"));
    TestHome::writeLines(home.installationPath() + QStringLiteral("filter.ini"), {"true", "false", "false", "false"});
    Start start(home);
    ASSERT_TRUE(start.prepare()) << start.error.toStdString();
    EXPECT_TRUE(start.prompter.texts().isEmpty());
    ASSERT_TRUE(start.startup.firstShow(&start.error)) << start.error.toStdString();
    // prepare showed nothing, and all four messages come from firstShow.
    EXPECT_EQ(start.prompter.texts().size(), 4);
    // The upgrade shows all animals and leaves "Show All" checked.
    EXPECT_FALSE(start.ws.filter.hideSold());
    EXPECT_TRUE(start.ws.filter.showAllChecked());
}

TEST(Startup, AFailedUpgradeAtFirstShowingStopsThere)
{
    TestHome home;
    home.createInstallation();
    // With both files removed, firstShow must run its steps from the list step on.
    for (const char* marker : {"vactlist305.ini", "v481.ini"})
        QFile::remove(home.dataDirectory() + QString::fromLatin1(marker));
    // A folder where the list file should be: the list step cannot write it, whoever runs the test.
    const QString list = home.dataDirectory() + QStringLiteral("activityitems.ini");
    ASSERT_TRUE(QFile::remove(list));
    // A folder at the list's path makes the list step fail, whoever runs the test.
    ASSERT_TRUE(QDir().mkpath(list));
    Start start(home);
    ASSERT_TRUE(start.prepare()) << start.error.toStdString();
    EXPECT_FALSE(start.startup.firstShow(&start.error));
    EXPECT_TRUE(start.error.contains(list)) << start.error.toStdString();
    // A failed step does not write its file, so the next firstShow tries it again.
    EXPECT_FALSE(QFileInfo::exists(home.dataDirectory() + QStringLiteral("vactlist305.ini")));
    // The steps after it did not run.
    EXPECT_FALSE(QFileInfo::exists(home.dataDirectory() + QStringLiteral("v481.ini")));
}
