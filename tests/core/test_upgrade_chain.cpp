/*
 * Drives UpgradeChain over data directories in known states and checks the table layout, counters,
 * list files and marker files it leaves behind. Each step is tracked by a marker file in the data
 * directory. Removing one marker makes only that step run again, and a step whose work is already
 * present just writes its marker back. runChain builds a fresh chain with a NullProgress for every
 * call. The ScriptedPrompter records each message, so tests compare texts and kinds.
 */
#include "chain_messages.h"
#include "installation.h"
#include "progress.h"
#include "schema.h"
#include "scripted_prompter.h"
#include "test_home.h"
#include "upgrade_chain.h"

#include <QFileInfo>
#include <QSet>
#include <QSqlQuery>
#include <cstdio>
#include <gtest/gtest.h>

namespace {

// Collects the first column of every row as strings. A failing select fails the calling test, and
// the helper then returns whatever was read.
QStringList column(Database& db, const QString& sql)
{
    QStringList values;
    QSqlQuery q;
    EXPECT_TRUE(db.select(q, sql));
    while (q.next())
        values << q.value(0).toString();
    return values;
}

// The field name is pasted into the SQL, so only column names written in the tests go here; scalar
// gives the value from the first row.
QString counter(Database& db, const char* field)
{
    return db.scalar(QStringLiteral("SELECT %1 FROM usersetup").arg(QString::fromLatin1(field))).toString();
}

bool runChain(Workspace& ws, ScriptedPrompter& prompter, UpgradeChain::Phase phase, QString* error = nullptr)
{
    prompter.watch(ws.db());
    NullProgress progress;
    UpgradeChain chain(ws, prompter, progress);
    QString e;
    // The error is collected locally and copied out only when the caller passed somewhere to put
    // it.
    const bool ok = chain.run(phase, &e);
    if (error)
        *error = e;
    return ok;
}

} // namespace

TEST(UpgradeChain, OldestLayoutIsBroughtToTheCurrentOneStepByStep)
{
    TestHome home;
    // The oldest table layout gives every step of the chain work to do.
    home.createOldestLayout();
    Workspace& ws = home.workspace();
    Database& db = ws.db();
    // Animals are inserted out of alphabetical order, so the order of their codes shows that codes
    // follow rowid, not Id.
    for (const char* id : {"C3", "A1", "B2"})
        ASSERT_TRUE(db.exec(QStringLiteral("INSERT INTO Master (Id) VALUES (?)"), {QString::fromLatin1(id)}));
    ASSERT_TRUE(db.exec(QStringLiteral("INSERT INTO Master2 (Id, FeedingInterval) VALUES ('B2', 9)")));
    // B2 sits in two tubs of rack R1, and the upgrade must pick tub 4, the first one.
    ASSERT_TRUE(
        db.exec(QStringLiteral("INSERT INTO tubs (Rackid, Tubid, Animalid) VALUES ('R1', 4, 'B2'), ('R1', 5, 'B2')")));
    ASSERT_TRUE(db.exec(QStringLiteral("INSERT INTO rack (Rackid, C, R) VALUES ('R1', 2, 3), ('R2', 1, 1)")));
    ASSERT_TRUE(db.exec(QStringLiteral("INSERT INTO morph (CommonName, Morph) VALUES ('Ball Python', 'Pastel'), "
                                       "('Ball Python', 'Spider')")));
    ASSERT_TRUE(db.exec(QStringLiteral("INSERT INTO fooditems (Itemname) VALUES ('Small Rat'), ('Adult Mouse')")));
    ASSERT_TRUE(db.exec(QStringLiteral("INSERT INTO Clutch (FemaleID, ClutchID) VALUES ('A1', 'x1'), ('A1', 'x2'), "
                                       "('C3', 'x3')")));
    ASSERT_TRUE(db.exec(QStringLiteral("INSERT INTO Activity (Id, Stamp) VALUES ('A1', 's1')")));
    ASSERT_TRUE(db.exec(QStringLiteral("INSERT INTO Photos (Id, Stamp) VALUES ('A1', '20070315104207')")));

    ScriptedPrompter prompter; // runChain watches the database: nothing may be shown inside a transaction
    QString error;
    // Both phases run on the same prompter, so its texts hold the two phases' messages in order.
    // Taken together, they must equal the whole chain's list.
    ASSERT_TRUE(runChain(ws, prompter, UpgradeChain::Phase::Creation, &error)) << error.toStdString();
    ASSERT_TRUE(runChain(ws, prompter, UpgradeChain::Phase::FirstShow, &error)) << error.toStdString();
    EXPECT_EQ(prompter.texts(), wholeChainMessages());
    for (const auto& shown : prompter.shown())
        EXPECT_EQ(shown.kind, Prompter::Kind::Information);

    // Columns are compared as sets, so only the names count, not their position in the table.
    for (const Schema::Table& t : Schema::tables()) {
        const QStringList have = db.columns(t.name);
        const QStringList want = t.fieldNames();
        EXPECT_EQ(QSet<QString>(have.begin(), have.end()), QSet<QString>(want.begin(), want.end()))
            << t.name.toStdString();
    }
    // Every step must have left its marker, or the next start would run that step again.
    for (const QString& marker : UpgradeChain::markerFiles())
        EXPECT_TRUE(QFileInfo::exists(home.dataDirectory() + marker)) << marker.toStdString();

    EXPECT_EQ(column(db, QStringLiteral("SELECT Scented FROM Activity")), QStringList{"0"});
    EXPECT_EQ(column(db, QStringLiteral("SELECT cofo FROM Photos")), QStringList{"0"});
    EXPECT_EQ(counter(db, "s3alpha"), QStringLiteral("0"));
    // The first tub holding the animal gives its rack and tub.
    EXPECT_EQ(column(db, QStringLiteral("SELECT rackid || '/' || tubid FROM Master WHERE Id = 'B2'")),
              QStringList{"R1/4"});
    // Animal codes in table order.
    EXPECT_EQ(column(db, QStringLiteral("SELECT Code || '=' || Id FROM mastercodes ORDER BY rowid")),
              (QStringList{"000000001=C3", "000000002=A1", "000000003=B2"}));
    // The three animals took codes 1 to 3, so the counter holds the next free code, 4. In the same
    // way, two racks leave nextrackcode at 3.
    EXPECT_EQ(counter(db, "nextcode"), QStringLiteral("4"));
    EXPECT_EQ(column(db, QStringLiteral("SELECT code FROM rack ORDER BY rowid")), (QStringList{"00001", "00002"}));
    EXPECT_EQ(counter(db, "nextrackcode"), QStringLiteral("3"));
    // Morph codes draw on nextmorphcode, and the two morphs leave it at 3 before the food items
    // and clutches use it.
    EXPECT_EQ(column(db, QStringLiteral("SELECT Code FROM morph ORDER BY rowid")), (QStringList{"00001", "00002"}));
    // Food items count from 1 again; the shared counter moves on by the next number (3 + 3).
    EXPECT_EQ(column(db, QStringLiteral("SELECT code FROM fooditems ORDER BY rowid")), (QStringList{"00001", "00002"}));
    // Clutches start at the shared counter (6) and move it on by the next number (6 + 9).
    EXPECT_EQ(column(db, QStringLiteral("SELECT barcode FROM Clutch ORDER BY rowid")),
              (QStringList{"00006", "00007", "00008"}));
    EXPECT_EQ(counter(db, "nextmorphcode"), QStringLiteral("15"));
    // Every animal has its second half; an interval already set stays.
    EXPECT_EQ(column(db, QStringLiteral("SELECT Id || ':' || FeedingInterval FROM Master2 ORDER BY Id")),
              (QStringList{"A1:0", "B2:9", "C3:0"}));
    const QStringList activities = TestHome::readLines(home.dataDirectory() + QStringLiteral("activityitems.ini"));
    // The list step's marker file holds a copy of the list, line for line.
    EXPECT_EQ(activities.size(), 26);
    EXPECT_EQ(TestHome::readLines(home.dataDirectory() + QStringLiteral("vactlist305.ini")), activities);
    EXPECT_TRUE(ws.filter.showAllChecked());
}

TEST(UpgradeChain, ACurrentDataDirectoryRunsNoStep)
{
    TestHome home;
    Workspace& ws = home.workspace();
    ScriptedPrompter prompter;
    // A TestHome workspace is already at the current layout with every marker present, so
    // Phase::All shows nothing.
    ASSERT_TRUE(runChain(ws, prompter, UpgradeChain::Phase::All));
    EXPECT_TRUE(prompter.texts().isEmpty());
}

TEST(UpgradeChain, DeletingOneMarkerRunsOnlyThatStep)
{
    TestHome home;
    Workspace& ws = home.workspace();
    ASSERT_TRUE(ws.db().exec(QStringLiteral("INSERT INTO Master (Id) VALUES ('A1'), ('A2')")));
    // Only this marker is removed, so only the tail of the whole message list, from index 26 on,
    // is expected.
    ASSERT_TRUE(QFile::remove(home.dataDirectory() + QStringLiteral("v481.ini")));
    ScriptedPrompter prompter;
    ASSERT_TRUE(runChain(ws, prompter, UpgradeChain::Phase::All));
    EXPECT_EQ(prompter.texts(), wholeChainMessages().mid(26));
    // Two animals in Master give two rows in Master2: the step adds a second half for each animal
    // that lacks one.
    EXPECT_EQ(ws.db().rowCount(QStringLiteral("Master2")), 2);
    // The second halves the step starts store their flags as false, never empty.
    EXPECT_EQ(ws.db().scalar(QStringLiteral("SELECT COUNT(*) FROM Master2 WHERE Sold = 0 AND Inactive = 0 AND "
                                            "FeedingInterval = 0"))
                  .toInt(),
              2);
    EXPECT_TRUE(QFileInfo::exists(home.dataDirectory() + QStringLiteral("v481.ini")));

    // A step whose columns are all there counts as done: its marker is written, nothing else happens.
    ASSERT_TRUE(QFile::remove(home.dataDirectory() + QStringLiteral("v19.ini")));
    prompter.clear();
    ASSERT_TRUE(runChain(ws, prompter, UpgradeChain::Phase::All));
    EXPECT_TRUE(prompter.texts().isEmpty());
    EXPECT_TRUE(QFileInfo::exists(home.dataDirectory() + QStringLiteral("v19.ini")));
}

TEST(UpgradeChain, AnimalCodesAreWrittenOnlyWhileThereAreNone)
{
    TestHome home;
    Workspace& ws = home.workspace();
    Database& db = ws.db();
    ASSERT_TRUE(db.exec(QStringLiteral("INSERT INTO Master (Id) VALUES ('A1'), ('A2')")));
    ASSERT_TRUE(db.exec(QStringLiteral("INSERT INTO mastercodes (Code, Id) VALUES ('000000050', 'A1')")));
    // Dropping both counters and the v23 marker makes step 23 run again against a mastercodes
    // table that already holds a code.
    ASSERT_TRUE(db.exec(QStringLiteral("ALTER TABLE usersetup DROP COLUMN nextcode")));
    ASSERT_TRUE(db.exec(QStringLiteral("ALTER TABLE usersetup DROP COLUMN nextrackcode")));
    ASSERT_TRUE(QFile::remove(home.dataDirectory() + QStringLiteral("v23.ini")));
    ScriptedPrompter prompter;
    ASSERT_TRUE(runChain(ws, prompter, UpgradeChain::Phase::All));
    EXPECT_EQ(prompter.texts(), QStringList{"Data upgrade to version 23 complete."});
    // The existing code is kept and no new codes are written. nextcode comes back empty rather
    // than counted, and nextrackcode is added back by the step.
    EXPECT_EQ(column(db, QStringLiteral("SELECT Code FROM mastercodes")), QStringList{"000000050"});
    EXPECT_TRUE(counter(db, "nextcode").isEmpty());
    EXPECT_TRUE(db.columns(QStringLiteral("usersetup")).contains(QStringLiteral("nextrackcode")));
}

TEST(UpgradeChain, ClutchBarcodesContinueTheSharedSeries)
{
    TestHome home;
    Workspace& ws = home.workspace();
    Database& db = ws.db();
    // SQLite will not drop an indexed column, so the index goes first. Removing the v45 marker
    // then makes the barcode step run again.
    ASSERT_TRUE(db.exec(QStringLiteral("DROP INDEX Clutch_barcode")));
    ASSERT_TRUE(db.exec(QStringLiteral("ALTER TABLE Clutch DROP COLUMN barcode")));
    // Worked through: the three clutches take 7, 8 and 9, so the next number is 10, and the
    // counter moves on to 7 + 10 = 17.
    ASSERT_TRUE(db.exec(QStringLiteral("UPDATE usersetup SET nextmorphcode = '7'")));
    ASSERT_TRUE(db.exec(QStringLiteral("INSERT INTO Clutch (FemaleID) VALUES ('F1'), ('F2'), ('F3')")));
    ASSERT_TRUE(QFile::remove(home.dataDirectory() + QStringLiteral("v45.ini")));
    ScriptedPrompter prompter;
    ASSERT_TRUE(runChain(ws, prompter, UpgradeChain::Phase::All));
    EXPECT_EQ(column(db, QStringLiteral("SELECT barcode FROM Clutch ORDER BY rowid")),
              (QStringList{"00007", "00008", "00009"}));
    EXPECT_EQ(counter(db, "nextmorphcode"), QStringLiteral("17"));
}

TEST(UpgradeChain, FoodItemListMovesIntoTheDataDirectoryWhenThereIsOne)
{
    // Runs the food item step once with an old list beside the installation and once without. In
    // both runs the old location ends up empty, and the data directory holds a list.
    for (const bool oldFile : {true, false}) {
        SCOPED_TRACE(oldFile ? "old file beside the installation" : "no old file");
        TestHome home;
        Workspace& ws = home.workspace();
        if (oldFile)
            TestHome::writeLines(home.installationPath() + QStringLiteral("fooditems.ini"), {"Quail", "Chick"});
        ASSERT_TRUE(QFile::remove(home.dataDirectory() + QStringLiteral("v222.ini")));
        ScriptedPrompter prompter;
        ASSERT_TRUE(runChain(ws, prompter, UpgradeChain::Phase::All));
        EXPECT_EQ(prompter.texts(), QStringList{"Data upgrade to version 222 complete."});
        EXPECT_FALSE(QFileInfo::exists(home.installationPath() + QStringLiteral("fooditems.ini")));
        const QStringList list = TestHome::readLines(home.dataDirectory() + QStringLiteral("fooditems.ini"));
        // An old list is moved as it is; without one, the step writes a default list whose first
        // item is Pinky Mouse.
        EXPECT_EQ(list.first(), oldFile ? QStringLiteral("Quail") : QStringLiteral("Pinky Mouse"));
    }
}

TEST(UpgradeChain, AFailingStepWritesNoMarkerAndStopsWithTheDatabaseMessage)
{
    TestHome home;
    home.createOldestLayout();
    Workspace& ws = home.workspace();
    // With Photos gone, the first step that touches it fails with SQLite's no such table error;
    // neither v227 nor v228 gets a marker.
    ASSERT_TRUE(ws.db().exec(QStringLiteral("DROP TABLE Photos")));
    ScriptedPrompter prompter;
    QString error;
    EXPECT_FALSE(runChain(ws, prompter, UpgradeChain::Phase::Creation, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("no such table"))) << error.toStdString();
    EXPECT_FALSE(QFileInfo::exists(home.dataDirectory() + QStringLiteral("v227.ini")));
    EXPECT_FALSE(QFileInfo::exists(home.dataDirectory() + QStringLiteral("v228.ini")));
    // The steps before it are stored with their markers.
    EXPECT_TRUE(QFileInfo::exists(home.dataDirectory() + QStringLiteral("v222.ini")));
    EXPECT_TRUE(ws.db().columns(QStringLiteral("Master")).contains(QStringLiteral("Market")));
    EXPECT_EQ(prompter.texts().last(), QStringLiteral("Data upgrade to version 222 complete."));
}

TEST(UpgradeChain, AReadOnlyDataDirectoryStopsBeforeTheStep)
{
    TestHome home;
    home.createInstallation();
    ASSERT_TRUE(QFile::remove(home.dataDirectory() + QStringLiteral("v48.ini")));
    // Read and execute only, for owner, group and others: the data directory can be listed but not
    // written.
    ASSERT_TRUE(QFile::setPermissions(home.dataDirectory(), QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup |
                                                                QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther));
    // The work runs through runUnprivileged with its own Workspace and Database and hands back
    // only a bool. The fprintf lines leave a trace on stderr for a failing run.
    const bool refused = home.runUnprivileged([&home] {
        Workspace ws(home.programFolder());
        ws.setInstallationPath(home.installationPath());
        QString error;
        if (!ws.db().open(ws.databaseFile(), false, &error)) {
            std::fprintf(stderr, "open: %s\n", qPrintable(error));
            return false;
        }
        ScriptedPrompter prompter;
        NullProgress progress;
        const bool ran = UpgradeChain(ws, prompter, progress).run(UpgradeChain::Phase::All, &error);
        std::fprintf(stderr, "ran: %d, error: %s, messages: %d\n", int(ran), qPrintable(error),
                     int(prompter.texts().size()));
        // Success here means the chain refused: it did not run, said the directory cannot be
        // written, and showed no message.
        return !ran && error.contains(QStringLiteral("cannot be written")) && prompter.texts().isEmpty();
    });
    // Write permission is given back before any check, so the later reads and the removal of the
    // test home work whatever the outcome.
    QFile::setPermissions(home.dataDirectory(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_TRUE(refused);
    EXPECT_FALSE(QFileInfo::exists(home.dataDirectory() + QStringLiteral("v48.ini")));
    // tubs still has its morph column, so the refused step made no change to the database.
    EXPECT_TRUE(home.workspace().db().columns(QStringLiteral("tubs")).contains(QStringLiteral("morph")));
}

TEST(UpgradeChain, AListStepStoppedBeforeItsMarkerIsNotAppliedTwice)
{
    TestHome home;
    Workspace& ws = home.workspace();
    const QString list = home.dataDirectory() + QStringLiteral("activityitems.ini");
    const QStringList stored = TestHome::readLines(list);
    // The current layout's list already ends with the name the 305 step adds; that ending is how
    // the step tells that it ran.
    ASSERT_EQ(stored.last(), QStringLiteral("Post Ovulation Shed"));
    // The list was written, the marker was not: the step is done.
    ASSERT_TRUE(QFile::remove(home.dataDirectory() + QStringLiteral("vactlist305.ini")));
    ScriptedPrompter prompter;
    ASSERT_TRUE(runChain(ws, prompter, UpgradeChain::Phase::All));
    EXPECT_TRUE(prompter.texts().isEmpty());
    EXPECT_EQ(TestHome::readLines(list), stored);
    EXPECT_TRUE(QFileInfo::exists(home.dataDirectory() + QStringLiteral("vactlist305.ini")));

    // A list that does not end with the step's names takes them.
    TestHome::writeLines(list, {QStringLiteral("Feed"), QStringLiteral("Shed")});
    ASSERT_TRUE(QFile::remove(home.dataDirectory() + QStringLiteral("vactlist305.ini")));
    ASSERT_TRUE(runChain(ws, prompter, UpgradeChain::Phase::All));
    // The existing lines stay in place, and the step's name is added after them.
    EXPECT_EQ(TestHome::readLines(list), (QStringList{"Feed", "Shed", "Post Ovulation Shed"}));
    EXPECT_EQ(prompter.texts(), QStringList{"Data upgrade 305 to activity list complete."});
}
