// The command line killed at bad moments: whatever it leaves behind must be whole, and the next run must finish.

#include "database.h"
#include "installation.h"
#include "test_home.h"
#include "upgrade_chain.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QSqlQuery>
#include <QThread>
#include <functional>
#include <gtest/gtest.h>
#include <signal.h>

namespace {

/** Starts vexlo-cli, waits until the condition holds, then kills it with SIGKILL. False when it ended first. */
bool killWhen(TestHome& home, const QStringList& arguments, const std::function<bool()>& condition)
{
    QProcess process;
    process.setProgram(QStringLiteral(VEXLO_CLI_PATH));
    process.setArguments(QStringList{QStringLiteral("--home"), home.programFolder()} + arguments);
    // Output goes to the null device rather than a pipe, so the child cannot stall on a full pipe
    // that this loop, which only polls, never reads.
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start();
    EXPECT_TRUE(process.waitForStarted());
    QElapsedTimer timer;
    timer.start();
    bool met = false;
    // The condition is polled every 100 microseconds for up to 60 seconds. met keeps the last
    // result, so the value returned is what was seen just before the kill, not after it.
    while (!(met = condition()) && timer.elapsed() < 60000) {
        // waitForFinished(0) only checks whether the child has already exited. If it has, there is
        // nothing to kill, so the condition is read once more and returned; that is false when the
        // child ended before the moment appeared.
        if (process.waitForFinished(0))
            return condition();
        QThread::usleep(100);
    }
    ::kill(pid_t(process.processId()), SIGKILL);
    // Waiting for the killed child to be reaped means the file checks that follow see a stopped
    // process.
    process.waitForFinished(10000);
    return met;
}

// Runs the CLI to completion with its standard input closed, so a command that reads input gets
// end-of-file instead of hanging. Returns the exit code, or -1 when the process crashed or was
// killed, and hands standard error back through err when err is given.
int runCli(TestHome& home, const QStringList& arguments, QString* err = nullptr)
{
    QProcess process;
    process.setProgram(QStringLiteral(VEXLO_CLI_PATH));
    process.setArguments(QStringList{QStringLiteral("--home"), home.programFolder()} + arguments);
    process.start();
    process.closeWriteChannel();
    EXPECT_TRUE(process.waitForFinished(60000));
    if (err)
        *err = QString::fromUtf8(process.readAllStandardError());
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

// Reads the first column of the first row as text. The check queries yield SQLite booleans as
// integers, so a passing check reads back as "1".
QString text(Database& db, const QString& sql)
{
    return db.scalar(sql).toString();
}

/** The oldest layout with a few rows that the code-numbering and rack steps work on. */
void fillOldestLayout(TestHome& home)
{
    // Rows whose shape later steps transform: three animals, a tub in rack R1 holding B2, two
    // racks, two morphs, two food items, three clutches (two from A1) and one activity.
    home.createOldestLayout();
    Database db;
    ASSERT_TRUE(db.open(home.dataDirectory() + QStringLiteral("zv.sqlite"), false, nullptr));
    for (const char* sql : {
             "INSERT INTO Master (Id) VALUES ('C3'), ('A1'), ('B2')",
             "INSERT INTO tubs (Rackid, Tubid, Animalid) VALUES ('R1', 4, 'B2')",
             "INSERT INTO rack (Rackid, C, R) VALUES ('R1', 2, 3), ('R2', 1, 1)",
             "INSERT INTO morph (CommonName, Morph) VALUES ('Ball Python', 'Pastel'), ('Ball Python', 'Spider')",
             "INSERT INTO fooditems (Itemname) VALUES ('Small Rat'), ('Adult Mouse')",
             "INSERT INTO Clutch (FemaleID, ClutchID) VALUES ('A1', 'x1'), ('A1', 'x2'), ('C3', 'x3')",
             "INSERT INTO Activity (Id, Stamp) VALUES ('A1', 's1')",
         })
        ASSERT_TRUE(db.exec(QString::fromLatin1(sql))) << sql;
}

/** One column each step adds, and the work that must be stored once its marker is there. */
struct StepWork
{
    // File name in the data directory that the step writes once it is done.
    const char* marker;
    // An empty table means the step adds no column to look for.
    const char* table;
    const char* column;
    const char* check; // a select giving 1 when the step's work is stored; empty when the column is the work
};

// Expected numbers follow fillOldestLayout. Three Master rows give three mastercodes and nextcode
// '4'. Two racks, two morphs and two food items each get codes 00001 and 00002. The three clutches
// get barcodes 00006 to 00008.
const StepWork kSteps[] = {
    {"v13.ini", "Activity", "Scented", "SELECT COUNT(*) = 1 FROM Activity WHERE Scented = 0"},
    {"v19.ini", "Master", "Market", ""},
    {"v22.ini", "usersetup", "s4prompt", "SELECT s1num = 0 AND s4prompt = 0 FROM usersetup"},
    {"v222.ini", "", "", ""},
    {"v227.ini", "Photos", "cofo", ""},
    {"v228.ini", "feedpick", "blue", ""},
    {"v229.ini", "Master", "tubid", ""},
    {"v2210.ini", "Master", "rackid", "SELECT rackid = 'R1' AND tubid = 4 FROM Master WHERE Id = 'B2'"},
    {"v2211.ini", "Clutch", "malemorph", ""},
    {"v2212.ini", "Species", "NextClutchNo", ""},
    {"v2213.ini", "Species", "ClutchPrefix", ""},
    {"v2215.ini", "rack", "subdue", ""},
    {"v23.ini", "usersetup", "nextcode",
     "SELECT (SELECT COUNT(*) FROM mastercodes) = 3 AND nextcode = '4' FROM usersetup"},
    {"v231.ini", "rack", "code", "SELECT COUNT(*) = 2 FROM rack WHERE code IN ('00001', '00002')"},
    {"v232.ini", "usersetup", "nextmorphcode", "SELECT COUNT(*) = 2 FROM morph WHERE Code IN ('00001', '00002')"},
    {"v303.ini", "fooditems", "code", "SELECT COUNT(*) = 2 FROM fooditems WHERE code IN ('00001', '00002')"},
    {"v37.ini", "Master", "location", ""},
    {"v39.ini", "Master", "cagetype", ""},
    {"v4.ini", "Master", "soldto", ""},
    {"v45.ini", "Clutch", "barcode", "SELECT COUNT(*) = 3 FROM Clutch WHERE barcode IN ('00006', '00007', '00008')"},
    {"v47.ini", "Species", "Hatchling", ""},
    {"v48.ini", "tubs", "morph", ""},
    {"vactlist.ini", "", "", ""},
    {"vactlist305.ini", "", "", ""},
    {"v481.ini", "", "", "SELECT COUNT(*) = 3 FROM Master2 WHERE FeedingInterval = 0"},
};

/** Every marker present has its work stored; the list steps appended their names exactly once. */
void expectEveryMarkerHasItsWork(TestHome& home)
{
    Database db;
    ASSERT_TRUE(db.open(home.dataDirectory() + QStringLiteral("zv.sqlite"), false, nullptr));
    for (const StepWork& step : kSteps) {
        const QString marker = QString::fromLatin1(step.marker);
        // An absent marker means the step may not have run or finished, so nothing is required of
        // it. A present marker requires the step's work to be stored already.
        if (!QFileInfo::exists(home.dataDirectory() + marker))
            continue;
        SCOPED_TRACE(step.marker);
        // Dereferencing tests for an empty string: an empty table or check means there is nothing
        // to test.
        if (*step.table) {
            EXPECT_TRUE(db.columns(QString::fromLatin1(step.table)).contains(QString::fromLatin1(step.column)));
        }
        if (*step.check) {
            EXPECT_EQ(text(db, QString::fromLatin1(step.check)), QStringLiteral("1"));
        }
    }
    // The two list steps append names to this file. Exactly one copy is required, so a step rerun
    // after a kill must not append its name again.
    const QStringList list = TestHome::readLines(home.dataDirectory() + QStringLiteral("activityitems.ini"));
    const bool first = QFileInfo::exists(home.dataDirectory() + QStringLiteral("vactlist.ini"));
    const bool second = QFileInfo::exists(home.dataDirectory() + QStringLiteral("vactlist305.ini"));
    if (first) {
        EXPECT_EQ(list.count(QStringLiteral("Spot Clean")), 1);
    }
    if (second) {
        EXPECT_EQ(list.count(QStringLiteral("Post Ovulation Shed")), 1);
    }
}

} // namespace

// For each step, copies the filled oldest database into a fresh home and kills an upgrade as soon
// as that step's marker appears. It checks the partial state, then reruns the upgrade, which must
// finish with every marker and every step's work present.
TEST(CliInterrupted, UpgradeKilledAfterAnyStepKeepsEveryMarkersWorkAndTheNextUpgradeFinishes)
{
    TestHome fixture;
    // Filled once and copied for each case, so every case starts from the same data.
    fillOldestLayout(fixture);
    // A step added to the chain without a row in kSteps fails here.
    ASSERT_EQ(std::size(kSteps), size_t(UpgradeChain::markerFiles().size()));

    for (const StepWork& killed : kSteps) {
        SCOPED_TRACE(std::string("killed after ") + killed.marker);
        TestHome home;
        // The data directory is made first because QFile::copy does not create folders.
        QDir().mkpath(home.dataDirectory());
        ASSERT_TRUE(QFile::copy(fixture.dataDirectory() + QStringLiteral("zv.sqlite"),
                                home.dataDirectory() + QStringLiteral("zv.sqlite")));
        const QString marker = home.dataDirectory() + QString::fromLatin1(killed.marker);
        // Fails the case when the marker never appeared before the run ended or the time ran out,
        // since the kill point was then never reached.
        ASSERT_TRUE(killWhen(home, {QStringLiteral("upgrade"), home.installationPath()},
                             [&] { return QFileInfo::exists(marker); }));
        expectEveryMarkerHasItsWork(home);
        // Comparing addresses picks out the first iteration.
        if (&killed == &kSteps[0]) {
            // Killed at once after the first step: the rest of the chain really was cut off.
            EXPECT_FALSE(QFileInfo::exists(home.dataDirectory() + QStringLiteral("v481.ini")));
        }

        QString err;
        // The rerun on the cut-off state must exit 0; its standard error is printed when it does
        // not.
        ASSERT_EQ(runCli(home, {QStringLiteral("upgrade"), home.installationPath()}, &err), 0) << err.toStdString();
        for (const StepWork& step : kSteps)
            EXPECT_TRUE(QFileInfo::exists(home.dataDirectory() + QString::fromLatin1(step.marker))) << step.marker;
        expectEveryMarkerHasItsWork(home);
        Database db;
        ASSERT_TRUE(db.open(home.dataDirectory() + QStringLiteral("zv.sqlite"), false, nullptr));
        // The shared series moved on once for the food items and once for the clutches.
        EXPECT_EQ(text(db, QStringLiteral("SELECT nextmorphcode FROM usersetup")), QStringLiteral("15"));
        // The list ends at 26 lines whether the chain ran once or was resumed.
        EXPECT_EQ(TestHome::readLines(home.dataDirectory() + QStringLiteral("activityitems.ini")).size(), 26);
    }
}

namespace {

/** Whether a database file has appeared anywhere below the folder, in the target or in a folder built aside. */
bool databaseFileBelow(const QString& folder)
{
    // Subfolders and hidden files are searched, so a database made in a folder built aside also
    // counts; hasNext is true as soon as one match exists.
    QDirIterator it(folder, {QStringLiteral("zv.sqlite")}, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    return it.hasNext();
}

bool markerBelow(const QString& folder)
{
    // The first marker's appearance anywhere below the folder is taken as the sign that marker
    // writing has begun.
    QDirIterator it(folder, {QStringLiteral("v13.ini")}, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    return it.hasNext();
}

} // namespace

// Kills init at each of two moments, into a new folder and into one that already holds a user
// file. Each time the target must hold either a whole installation with every marker or no
// database. An existing file must survive, and a second init must leave a database in place.
TEST(CliInterrupted, InitKilledWhileBuildingLeavesNothingOrAWholeInstallation)
{
    const struct
    {
        const char* name;
        bool (*moment)(const QString&);
    } moments[] = {{"database file made", databaseFileBelow}, {"marker files being written", markerBelow}};
    for (const auto& m : moments) {
        for (const bool targetExists : {false, true}) {
            SCOPED_TRACE(std::string(m.name) + (targetExists ? ", into an existing folder" : ", new folder"));
            TestHome home;
            // The parent is watched rather than the target, so files built in a sibling folder
            // under farms/ also trigger the kill.
            const QString parent = home.root() + QStringLiteral("farms/");
            const QString install = parent + QStringLiteral("main/");
            QDir().mkpath(parent);
            if (targetExists)
                TestHome::writeLines(install + QStringLiteral("notes.txt"), {"keep me"});
            ASSERT_TRUE(killWhen(home, {QStringLiteral("init"), install}, [&] { return m.moment(parent); }));

            const bool whole = Installation::holdsDatabase(install);
            // Fails when a database file sits at the target but the installation is not whole.
            EXPECT_TRUE(whole || !QFileInfo::exists(install + QStringLiteral("Data/zv.sqlite")));
            if (whole) {
                for (const QString& marker : UpgradeChain::markerFiles())
                    EXPECT_TRUE(QFileInfo::exists(install + QStringLiteral("Data/") + marker)) << marker.toStdString();
            }
            if (targetExists) {
                EXPECT_EQ(TestHome::readLines(install + QStringLiteral("notes.txt")), QStringList{"keep me"});
            }

            // The next init makes the installation (or finds the whole one already there).
            QString err;
            const int status = runCli(home, {QStringLiteral("init"), install}, &err);
            // A whole installation left by the kill may make the second init refuse with "already
            // holds", which counts as a pass.
            EXPECT_TRUE(status == 0 || (whole && err.contains(QStringLiteral("already holds")))) << err.toStdString();
            EXPECT_TRUE(Installation::holdsDatabase(install));
        }
    }
}
