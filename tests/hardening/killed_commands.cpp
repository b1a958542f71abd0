/*
 * Parameterised tests that run vexlo-cli and vexlo-worker commands on a copied demo collection,
 * kill them before chosen events, and require each killed run to leave a whole state that the next
 * start completes. SetUpTestSuite builds one shared collection holding the IDs, files and archive
 * every case needs. It records the first problem in s_setupError instead of asserting, so runCase
 * reports that problem in each case. runCase copies the collection and applies the command's
 * prepare. It then records an uninterrupted reference run with its event log, and for each kill
 * point runs a fresh copy up to the kill and compares snapshots. windowCommands and cliCommands
 * list the cases.
 */
#include "killed_commands.h"

#include "cli_process.h"
#include "database.h"
#include "kill_harness.h"
#include "test_home.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <algorithm>
#include <cctype>
#include <memory>

using KillHarness::Snapshot;

namespace {

// Every run reads one fixed clock, so that a command run again stamps as its first run did.
const QString kNow = QStringLiteral("2024-05-20T10:00:00");
// The record date given to rack feeding and to scan posting.
const QString kRecordDate = QStringLiteral("2024-05-20");
// The new ID given to change-id.
const QString kNewId = QStringLiteral("Renamed-By-Kill-Test");

// Shared by the whole suite: s_dir holds the shared home and files, s_fixture holds what setup
// found, and s_setupError holds the first failure, which later notes never replace.
std::unique_ptr<QTemporaryDir> s_dir;
KillFixture s_fixture;
QString s_setupError;

// Program folders end with a slash, so plain appending builds paths: /tmp/x/home/ gives
// /tmp/x/home/installation/.
QString installationOf(const QString& programFolder)
{
    return programFolder + QStringLiteral("installation/");
}

QString dataOf(const QString& programFolder)
{
    return installationOf(programFolder) + QStringLiteral("Data/");
}

/** The first column of the first row, or a failure note in setupError. */
QString pick(Database& db, const char* what, const QString& sql, const QVariantList& values = {})
{
    QString error;
    const QString value = db.scalar(sql, values, &error).toString();
    // An empty answer counts as missing; only the first note is kept.
    if (value.isEmpty() && s_setupError.isEmpty())
        s_setupError = QStringLiteral("the demo collection holds no %1 %2").arg(QString::fromLatin1(what), error);
    return value;
}

bool exec(Database& db, const QString& sql, const QVariantList& values = {})
{
    QString error;
    if (db.exec(sql, values, &error))
        return true;
    if (s_setupError.isEmpty())
        s_setupError = sql + QStringLiteral(": ") + error;
    return false;
}

bool cli(const QString& programFolder, const QStringList& arguments)
{
    // Every setup command runs at the fixed kNow, like the runs under test.
    const CliRun r = runCli(programFolder, QStringList{QStringLiteral("--now"), kNow} + arguments);
    if (r.status == 0)
        return true;
    if (s_setupError.isEmpty())
        s_setupError = arguments.join(QLatin1Char(' ')) + QStringLiteral(": ") + r.errText();
    return false;
}

// Builds --home F --now kNow, the command's before part, the installation path, then its after
// part. For delete animal this is --home F --now kNow delete-animal F/installation/ deleteId.
QStringList argumentsOf(const KilledCommand& command, const KillFixture& f, const QString& programFolder)
{
    return QStringList{QStringLiteral("--home"), programFolder, QStringLiteral("--now"), kNow} + command.before(f) +
           QStringList{installationOf(programFolder)} + command.after(f);
}

/** A statement that writes, run on its own outside a transaction (the indexes made after the upgrade steps). */
bool isWrite(const QString& event)
{
    for (const char* verb : {"sql UPDATE", "sql INSERT", "sql DELETE", "sql CREATE", "sql DROP", "sql ALTER"}) {
        if (event.startsWith(QLatin1String(verb)))
            return true;
    }
    return false;
}

QString programOf(const KilledCommand& command)
{
    return command.worker ? QStringLiteral(VEXLO_WORKER_PATH) : QStringLiteral(VEXLO_CLI_PATH);
}

/** Deletes an animal through the window's Delete, run to its end. */
bool deleteAnimal(const QString& programFolder, const QString& id)
{
    // Runs with killAt 0 and no log, so it is never killed; a timeout leaves status -1 and counts
    // as failure.
    const KillHarness::Run r = KillHarness::run(QStringLiteral(VEXLO_WORKER_PATH),
                                                {QStringLiteral("--home"), programFolder, QStringLiteral("--now"), kNow,
                                                 QStringLiteral("delete-animal"), installationOf(programFolder), id},
                                                0);
    return r.status == 0;
}

} // namespace

// Builds the demo collection once for all cases. After a failed pick or exec the later queries
// still run, with only the first failure recorded. The command-line steps after db.close are
// skipped once any error exists.
void KilledPartWay::SetUpTestSuite()
{
    s_dir = std::make_unique<QTemporaryDir>();
    s_setupError.clear();
    KillFixture& f = s_fixture;
    f = KillFixture();
    f.home = s_dir->path() + QStringLiteral("/home/");
    const QString install = installationOf(f.home);
    if (!cli(f.home, {QStringLiteral("demo"), install}))
        return;

    Database db;
    if (!db.open(dataOf(f.home) + QStringLiteral("zv.sqlite"), false, &s_setupError))
        return;
    // The dam with the most clutches, the lowest ID on a tie, is the animal the delete cases
    // remove.
    f.deleteId = pick(db, "dam with clutches",
                      QStringLiteral("SELECT FemaleID FROM Clutch WHERE FemaleID IN (SELECT Id FROM Master) GROUP BY "
                                     "FemaleID ORDER BY COUNT(*) DESC, FemaleID LIMIT 1"));
    // The ID that changes belongs to a housed animal that is no clutch's dam or sire; among those,
    // the one with the most activity rows comes first.
    f.changeId = pick(db, "housed animal without clutches",
                      QStringLiteral("SELECT m.Id FROM Master m JOIN tubs t ON t.Animalid = m.Id WHERE NOT EXISTS "
                                     "(SELECT 1 FROM Clutch c WHERE c.FemaleID = m.Id OR c.MaleID = m.Id) ORDER BY "
                                     "(SELECT COUNT(*) FROM Activity a WHERE a.Id = m.Id) DESC, m.Id LIMIT 1"));
    // Photos for both, and a pairing that names the animal whose ID changes as the male.
    exec(db,
         QStringLiteral("INSERT INTO Photos (Id, Stamp, Photo) VALUES (?, 'kill test 1', X'FFD8FFD9'), "
                        "(?, 'kill test 2', X'FFD8FFD9')"),
         {f.deleteId, f.changeId});
    // The pairing row is stored under deleteId and names changeId in PairedWith.
    exec(db,
         QStringLiteral("INSERT INTO Activity (Id, Stamp, Date, Activity, PairedWith) VALUES (?, 'kill test', "
                        "'2024-05-01', 'Paired', ?)"),
         {f.deleteId, f.changeId});

    // A hatched egg clutch whose young are not recorded yet.
    QSqlQuery clutch;
    // The newest egg clutch not yet generated, whose dam is not the deleted one and with no young
    // in Master2, is set to 6 eggs laid and 5 hatchlings; an existing piping date is kept.
    if (db.select(clutch,
                  QStringLiteral("SELECT c.FemaleID, c.ClutchID FROM Clutch c JOIN Master f ON f.Id = c.FemaleID "
                                 "WHERE c.LiveOrEggs = 'Eggs' AND COALESCE(c.TrackingGenerated, 0) = 0 AND "
                                 "c.FemaleID <> ? AND NOT EXISTS (SELECT 1 FROM Master2 t WHERE t.ClutchID = "
                                 "c.ClutchID) ORDER BY c.Date DESC LIMIT 1"),
                  {f.deleteId}) &&
        clutch.next()) {
        f.damId = clutch.value(0).toString();
        f.clutchId = clutch.value(1).toString();
        exec(db,
             QStringLiteral("UPDATE Clutch SET N_eggslaidtotal = 6, FinalNumberHatchlings = 5, FirstEggPiping = "
                            "COALESCE(FirstEggPiping, '2024-05-01') WHERE FemaleID = ? AND ClutchID = ?"),
             {f.damId, f.clutchId});
    } else if (s_setupError.isEmpty()) {
        s_setupError = QStringLiteral("the demo collection holds no egg clutch to generate");
    }

    // Only tubs holding an animal other than changeId are counted; among racks with three or more
    // of them, the rack with the fewest comes first, then the lowest ID.
    f.rackId = pick(db, "rack with three animals or more",
                    QStringLiteral("SELECT Rackid FROM tubs WHERE COALESCE(Animalid, '') <> '' AND Animalid <> ? "
                                   "GROUP BY Rackid HAVING COUNT(*) >= 3 ORDER BY COUNT(*), Rackid LIMIT 1"),
                    {f.changeId});

    // Scans of three animals: a feeding, a shed and a weight each.
    const QString food = pick(db, "coded food item",
                              QStringLiteral("SELECT code FROM fooditems WHERE code IS NOT "
                                             "NULL ORDER BY code LIMIT 1"));
    QSqlQuery codes;
    QStringList lines;
    // Up to three active animals other than the two above, each giving three lines: code A1 and
    // food M give A1FEEDM^, A1SHED^ and A1WGHT^350.
    if (db.select(codes,
                  QStringLiteral("SELECT c.Code FROM mastercodes c JOIN Master m ON m.Id = c.Id WHERE "
                                 "COALESCE(m.Inactive, 0) = 0 AND m.Id NOT IN (?, ?) ORDER BY c.Code LIMIT 3"),
                  {f.deleteId, f.changeId})) {
        while (codes.next()) {
            const QString code = codes.value(0).toString();
            lines << code + QStringLiteral("FEED") + food + QLatin1Char('^') << code + QStringLiteral("SHED^")
                  << code + QStringLiteral("WGHT^350");
        }
    }
    f.scanFile = s_dir->path() + QStringLiteral("/scans.txt");
    TestHome::writeLines(f.scanFile, lines);

    // An animal with no tub, and none of the IDs above, is exported; the transfer case's prepare
    // deletes it, so the import must add it back.
    f.transferId = pick(db, "animal to transfer",
                        QStringLiteral("SELECT Id FROM Master WHERE Id NOT IN (?, ?, ?) AND Id NOT IN (SELECT Animalid "
                                       "FROM tubs WHERE Animalid IS NOT NULL) ORDER BY Id LIMIT 1"),
                        {f.deleteId, f.changeId, f.damId});
    db.close();
    if (!s_setupError.isEmpty())
        return;
    f.transferFile = s_dir->path() + QStringLiteral("/animal.qvx");
    // The export and the backup come after the edits above, so both carry them.
    if (!cli(f.home, {QStringLiteral("export-animal"), install, f.transferId, f.transferFile}))
        return;
    const QString backups = s_dir->path() + QStringLiteral("/backups/");
    QDir().mkpath(backups);
    if (!cli(f.home, {QStringLiteral("backup"), install, QStringLiteral("--to"), backups}))
        return;
    // The backups folder starts empty, so exactly one archive must appear, and the restore case is
    // given that file.
    const QStringList archives = QDir(backups).entryList(QDir::Files);
    if (archives.size() == 1)
        f.archive = backups + archives.first();
    else
        s_setupError = QStringLiteral("the backup wrote %1 archives").arg(archives.size());
}

void KilledPartWay::TearDownTestSuite()
{
    // Destroying the temporary directory removes the shared home, the scan file, the transfer file
    // and the archive.
    s_dir.reset();
}

const KillFixture& KilledPartWay::fixture()
{
    return s_fixture;
}

// budget bounds the spread of kill points; points from mustKillBefore come on top of it.
void KilledPartWay::runCase(const KilledCommand& command, int budget)
{
    ASSERT_TRUE(s_setupError.isEmpty()) << s_setupError.toStdString();
    const KillFixture& f = fixture();
    // scratch holds every copy made for this case and the reference run's log; it is removed when
    // the case ends.
    QTemporaryDir scratch;
    int copies = 0;
    // A fresh copy of the case's collection, as its program folder.
    TestHome base;
    // prepare is applied once, to base, so the reference run and every killed run start from the
    // same prepared state.
    ASSERT_TRUE(KillHarness::copyFolder(f.home, base.programFolder()));
    if (command.prepare) {
        ASSERT_TRUE(command.prepare(f, base.programFolder()));
    }
    // Each copy gets its own numbered folder, scratch/1/home/, scratch/2/home/ and so on, because
    // copyFolder does not overwrite.
    const auto freshCopy = [&] {
        const QString home = scratch.path() + QStringLiteral("/%1/home/").arg(++copies);
        EXPECT_TRUE(KillHarness::copyFolder(base.programFolder(), home));
        return home;
    };
    // before is captured from base itself, which no command ever runs on.
    const Snapshot before = KillHarness::capture(base.dataDirectory());
    ASSERT_EQ(before.integrity, QStringLiteral("ok"));

    // The uninterrupted run: the state after, and the events to kill it at.
    const QString reference = freshCopy();
    const QString log = scratch.path() + QStringLiteral("/events.log");
    // Its events fix where the killed runs stop; the same starting copy and the fixed clock make
    // each rerun log the same sequence.
    const KillHarness::Run whole = KillHarness::run(programOf(command), argumentsOf(command, f, reference), 0, log);
    ASSERT_EQ(whole.status, 0) << whole.err.toStdString();
    const Snapshot after = KillHarness::capture(dataOf(reference));
    ASSERT_EQ(after.integrity, QStringLiteral("ok"));
    ASSERT_FALSE(after == before) << "the command changed nothing";
    const QStringList events = KillHarness::readEvents(log);
    ASSERT_FALSE(events.isEmpty());
    // A negative transactions value skips the commit count check.
    if (command.transactions >= 0) {
        EXPECT_EQ(KillHarness::commits(events), command.transactions);
    }

    // Where a command of steps stands on its own: after each commit, and after each write outside a transaction.
    QList<int> stepEnds; // 0-based events
    // depth returns to 0 on any COMMIT or ROLLBACK. With the events BEGIN, INSERT, COMMIT, CREATE
    // INDEX, stepEnds holds 2 and 3.
    if (command.steps) {
        int depth = 0;
        for (int i = 0; i < int(events.size()); ++i) {
            const QString& e = events.at(i);
            if (e.startsWith(QLatin1String("sql BEGIN")))
                ++depth;
            else if (e == QLatin1String("sql COMMIT") || e == QLatin1String("sql ROLLBACK"))
                depth = 0, stepEnds << i;
            else if (depth == 0 && isWrite(e))
                stepEnds << i;
        }
    }
    // The state a run killed just after a step's end leaves, read once.
    QMap<int, Snapshot> stepStates;
    // Killing at end + 2 stops the run just before the event at index end + 1, so the events up to
    // index end have run. When end is the last event, that point lies past the log and the run
    // ends by itself, which the check allows.
    const auto stateAfterStep = [&](int end) -> const Snapshot& {
        if (!stepStates.contains(end)) {
            const QString home = freshCopy();
            const KillHarness::Run step = KillHarness::run(programOf(command), argumentsOf(command, f, home), end + 2);
            EXPECT_TRUE(step.killed || end + 1 == int(events.size())) << "not killed after event " << end + 1;
            stepStates.insert(end, KillHarness::capture(dataOf(home)));
        }
        return stepStates[end];
    };

    // A mustKillBefore match at index i adds point i + 1, a kill just before that event, even
    // where the spread left it out.
    QList<int> points = KillHarness::killPoints(events, budget);
    if (command.mustKillBefore) {
        for (int i = 0; i < int(events.size()); ++i) {
            if (command.mustKillBefore(events.at(i)))
                points << i + 1;
        }
        std::sort(points.begin(), points.end());
        points.erase(std::unique(points.begin(), points.end()), points.end());
    }
    for (const int point : std::as_const(points)) {
        // Point n kills before event n, whose text is at index n - 1.
        const QString event = events.at(point - 1);
        SCOPED_TRACE(QStringLiteral("killed before event %1 of %2: %3")
                         .arg(point)
                         .arg(events.size())
                         .arg(event.left(160))
                         .toStdString());
        const QString home = freshCopy();
        const KillHarness::Run killed = KillHarness::run(programOf(command), argumentsOf(command, f, home), point);
        // A run that ends by itself fails here, so every point must lie within the events the
        // reference run logged.
        ASSERT_TRUE(killed.killed) << "the kill point did not fire: " << killed.err.toStdString();
        const Snapshot left = KillHarness::capture(dataOf(home));
        EXPECT_EQ(left.integrity, QStringLiteral("ok"));
        // Before, after, or (for a command of steps) as the last step that ended before the kill left it.
        QList<std::pair<QString, Snapshot>> states{{QStringLiteral("before"), before},
                                                   {QStringLiteral("after"), after}};
        // end + 2 <= point means the event at end has run. With stepEnds 4 and 9 and point 8,
        // lastStep is 4 and the expected state comes from a run killed at 6. At point 6 the run
        // itself is that state and is added as it stands.
        int lastStep = -1;
        for (const int end : std::as_const(stepEnds)) {
            if (end + 2 <= point)
                lastStep = end;
        }
        if (lastStep >= 0 && lastStep + 2 < point)
            states.append({QStringLiteral("after event %1").arg(lastStep + 1), stateAfterStep(lastStep)});
        else if (lastStep >= 0)
            states.append({QStringLiteral("after event %1").arg(lastStep + 1), left});
        // Only items are compared, so a state with a failed integrity check can still match; that
        // failure is reported just above.
        const auto found = std::find_if(states.cbegin(), states.cend(),
                                        [&](const std::pair<QString, Snapshot>& s) { return s.second == left; });
        if (found == states.cend()) {
            ADD_FAILURE() << "a half state: differs from before in [" << left.difference(before).toStdString()
                          << "] and from after in [" << left.difference(after).toStdString() << "]";
            // A half state is not run again; the loop moves to the next point.
            continue;
        }
        // A station a killed scanning run held stays taken until its lock file is deleted, as the keeper does.
        for (const QString& lock : QDir(dataOf(home)).entryList({QStringLiteral("Station*.ini")}, QDir::Files))
            QFile::remove(dataOf(home) + lock);

        // The next start runs normally: a command that was done opens as usual, one that was not runs to its end.
        if (found->first == QLatin1String("after")) {
            // A run whose work was done need only open normally, which info checks.
            const CliRun info = runCli(home, {QStringLiteral("info"), installationOf(home)});
            EXPECT_EQ(info.status, 0) << info.errText().toStdString();
            continue;
        }
        // Starting from before or from a step's state, an unkilled run must end exactly where the
        // reference run ended; the fixed clock makes the stamps equal.
        const KillHarness::Run again = KillHarness::run(programOf(command), argumentsOf(command, f, home), 0);
        EXPECT_EQ(again.status, 0) << "run again after the kill, " << found->first.toStdString() << ": "
                                   << again.err.toStdString();
        const Snapshot done = KillHarness::capture(dataOf(home));
        EXPECT_TRUE(done == after) << "run again, it differs from the uninterrupted run in ["
                                   << done.difference(after).toStdString() << "]";
    }
}

// gtest accepts only letters, digits and underscores in parameter names: "change ID" becomes
// "change_ID".
std::string killedCommandName(const ::testing::TestParamInfo<KilledCommand>& info)
{
    std::string name;
    for (const char* c = info.param.name; *c; ++c)
        name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return name;
}

namespace {

// For commands that take nothing after the installation path.
QStringList none(const KillFixture&)
{
    return {};
}

} // namespace

// Each entry puts its command word before the installation path and its IDs after it; none has a
// prepare step.
QList<KilledCommand> windowCommands()
{
    return {
        {"delete animal", true, false, 1,
         [](const KillFixture&) { return QStringList{QStringLiteral("delete-animal")}; },
         [](const KillFixture& f) { return QStringList{f.deleteId}; }, nullptr},
        {"change ID", true, false, 1, [](const KillFixture&) { return QStringList{QStringLiteral("change-id")}; },
         [](const KillFixture& f) {
             // The housed animal with a photo and a pairing row that names it receives kNewId.
             return QStringList{f.changeId, kNewId};
         },
         nullptr},
        {"generate hatchlings", true, false, 1,
         [](const KillFixture&) { return QStringList{QStringLiteral("generate-hatchlings")}; },
         [](const KillFixture& f) {
             // The egg clutch prepared in SetUpTestSuite, given by its dam and clutch ID.
             return QStringList{f.damId, f.clutchId};
         },
         nullptr},
        // Select All and the preparation are steps of their own: the rack window shows them before the post.
        {"rack feeding", true, true, -1, [](const KillFixture&) { return QStringList{QStringLiteral("feed-rack")}; },
         [](const KillFixture& f) {
             // The rack found in SetUpTestSuite, fed on kRecordDate.
             return QStringList{f.rackId, kRecordDate};
         },
         nullptr},
    };
}

QList<KilledCommand> cliCommands()
{
    return {
        // The parse is stored before the post, as the scanning window's "Process Data" stores it.
        {"scan posting", false, true, 2,
         [](const KillFixture&) {
             // A killed scanning run can leave the station's Station*.ini lock file in the data
             // directory; capture skips it and runCase deletes it.
             return QStringList{QStringLiteral("scan"), QStringLiteral("--station"), QStringLiteral("Station01"),
                                QStringLiteral("--date"), kRecordDate};
         },
         [](const KillFixture& f) { return QStringList{f.scanFile}; }, nullptr},
        {"transfer import", false, false, 1,
         [](const KillFixture&) { return QStringList{QStringLiteral("import-animal")}; },
         [](const KillFixture& f) { return QStringList{f.transferFile}; },
         [](const KillFixture& f, const QString& home) { return deleteAnimal(home, f.transferId); }},
        {"upgrade", false, true, -1, [](const KillFixture&) { return QStringList{QStringLiteral("upgrade")}; }, none,
         [](const KillFixture&, const QString& home) {
             // Works on the case's base copy before any run. A failed open returns false, and a
             // fatal gtest failure inside dropUpgradeColumns also turns into false, failing the
             // prepare assertion.
             Database db;
             if (!db.open(dataOf(home) + QStringLiteral("zv.sqlite"), false, nullptr))
                 return false;
             TestHome::dropUpgradeColumns(db, dataOf(home));
             return !::testing::Test::HasFatalFailure();
         }},
        // The archive holds the collection as it was before later work, which the restore replaces.
        {"restore", false, false, -1,
         [](const KillFixture&) {
             // --yes goes ahead of the command word, among the before arguments.
             return QStringList{QStringLiteral("--yes"), QStringLiteral("restore")};
         },
         [](const KillFixture& f) { return QStringList{f.archive}; },
         [](const KillFixture& f, const QString& home) {
             // Work done since the backup: an animal deleted and a name added to the activity list.
             const QString list = dataOf(home) + QStringLiteral("activityitems.ini");
             // activityitems.ini lies beside the database, so the added line shows in the snapshot
             // under "file activityitems.ini".
             TestHome::writeLines(list, TestHome::readLines(list) << QStringLiteral("Added Since The Backup"));
             // The prepare succeeds only if the delete runs to its end with status 0.
             return deleteAnimal(home, f.deleteId);
         },
         // Each file of the archive moved into the data directory after the database's pages went in.
         [](const QString& event) {
             // Each match adds a point just before that rename, since the budget's spread can pass
             // over single file moves.
             return event.startsWith(QLatin1String("rename ")) && event.contains(QLatin1String("/.vexlo-restore-")) &&
                    event.contains(QLatin1String("/Data/"));
         }},
    };
}

// gtest prints a failing parameter by its name instead of as raw bytes.
void PrintTo(const KilledCommand& command, std::ostream* out)
{
    *out << command.name;
}
