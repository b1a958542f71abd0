// A restore stopped after its staging folder was ready is carried through by the next opening, whatever step it
// was stopped at; one stopped before that leaves the data as it was.

#include "database.h"
#include "staged_restore.h"
#include "test_home.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSqlQuery>
#include <gtest/gtest.h>

namespace {

/** An installation and, beside its data, a staging folder holding the data as a restore would put it. */
class StagedRestoreTest : public ::testing::Test
{
protected:
    // Gives the live data the row LIVE1 and the list Today, then closes the live database before
    // its file is copied into staging.
    void SetUp() override
    {
        home.createInstallation();
        Database& live = home.workspace().db();
        ASSERT_TRUE(live.exec(QStringLiteral("INSERT INTO Master (Id, Name) VALUES ('LIVE1', 'Kept Today')")));
        TestHome::writeLines(home.dataDirectory() + QStringLiteral("activityitems.ini"), {QStringLiteral("Today")});
        home.workspace().db().close();

        // The staging folder is a hidden folder inside the installation folder, with its own Data
        // folder laid out like the live one.
        staging = home.installationPath() + QStringLiteral(".vexlo-restore-abc123/");
        ASSERT_TRUE(QDir().mkpath(staging + QStringLiteral("Data")));
        ASSERT_TRUE(QFile::copy(home.dataDirectory() + QStringLiteral("zv.sqlite"),
                                staging + QStringLiteral("Data/zv.sqlite")));
        // The staged copy trades LIVE1 for OLD1 and its list reads Archived, so each test can tell
        // from one id and one line which side ended up live.
        Database staged;
        ASSERT_TRUE(staged.open(staging + QStringLiteral("Data/zv.sqlite"), false, nullptr));
        ASSERT_TRUE(staged.exec(QStringLiteral("DELETE FROM Master WHERE Id = 'LIVE1'")));
        ASSERT_TRUE(staged.exec(QStringLiteral("INSERT INTO Master (Id, Name) VALUES ('OLD1', 'From The Archive')")));
        staged.close();
        TestHome::writeLines(staging + QStringLiteral("Data/activityitems.ini"), {QStringLiteral("Archived")});
    }

    // Asks only for the two marker ids, sorted, so the result names exactly which of LIVE1 and
    // OLD1 are in the live database.
    QStringList liveIds()
    {
        Database db;
        EXPECT_TRUE(db.open(home.dataDirectory() + QStringLiteral("zv.sqlite"), false, nullptr));
        QStringList ids;
        QSqlQuery q;
        EXPECT_TRUE(db.select(q, QStringLiteral("SELECT Id FROM Master WHERE Id IN ('LIVE1', 'OLD1') ORDER BY Id")));
        while (q.next())
            ids << q.value(0).toString();
        return ids;
    }

    QStringList liveList() { return TestHome::readLines(home.dataDirectory() + QStringLiteral("activityitems.ini")); }

    TestHome home;
    QString staging;
};

// Without a markReady call, finishInterrupted still succeeds: it deletes the folder and leaves
// both the database and the list as they were.
TEST_F(StagedRestoreTest, AFolderNeverMarkedReadyIsThrownAwayAndTheDataStaysAsItWas)
{
    QString error;
    ASSERT_TRUE(StagedRestore::finishInterrupted(home.installationPath(), &error)) << error.toStdString();
    EXPECT_EQ(liveIds(), QStringList{QStringLiteral("LIVE1")});
    EXPECT_EQ(liveList(), QStringList{QStringLiteral("Today")});
    EXPECT_FALSE(QDir(staging).exists());
}

TEST_F(StagedRestoreTest, AFolderARunningRestoreStillBuildsIsLeftAlone)
{
    // claim returns a lock on the folder, which the unique_ptr holds to the end of the test; while
    // it is held, finishInterrupted passes the folder by, so the staged database stays and the
    // live data is unchanged.
    const std::unique_ptr<QLockFile> building = StagedRestore::claim(staging);
    ASSERT_TRUE(building);
    QString error;
    ASSERT_TRUE(StagedRestore::finishInterrupted(home.installationPath(), &error)) << error.toStdString();
    EXPECT_TRUE(QFileInfo::exists(staging + QStringLiteral("Data/zv.sqlite")));
    EXPECT_EQ(liveIds(), QStringList{QStringLiteral("LIVE1")});
    EXPECT_EQ(liveList(), QStringList{QStringLiteral("Today")});
}

// After markReady, both the database rows and the list come from staging, and the folder is
// removed once they are in place.
TEST_F(StagedRestoreTest, AReadyFolderIsPutInPlaceWholeByTheNextOpening)
{
    QString error;
    ASSERT_TRUE(StagedRestore::markReady(staging, &error));
    ASSERT_TRUE(StagedRestore::finishInterrupted(home.installationPath(), &error)) << error.toStdString();
    EXPECT_EQ(liveIds(), QStringList{QStringLiteral("OLD1")});
    EXPECT_EQ(liveList(), QStringList{QStringLiteral("Archived")});
    EXPECT_FALSE(QDir(staging).exists());
}

TEST_F(StagedRestoreTest, StoppedAfterThePagesWereCopiedOnlyTheFilesAreMovedAndLaterWorkIsKept)
{
    QString error;
    ASSERT_TRUE(StagedRestore::markReady(staging, &error));
    // The pages went in; what another workstation wrote since must not be copied over again.
    {
        // The block closes this connection before finishInterrupted runs, leaving the edit as work
        // written after the pages went in.
        Database live;
        ASSERT_TRUE(live.open(home.dataDirectory() + QStringLiteral("zv.sqlite"), false, nullptr));
        ASSERT_TRUE(live.exec(QStringLiteral("DELETE FROM Master WHERE Id = 'LIVE1'")));
        ASSERT_TRUE(live.exec(QStringLiteral("INSERT INTO Master (Id, Name) VALUES ('OLD1', 'Renamed Since')")));
    }
    // The presence of this file makes finishInterrupted take the database step as done. OLD1
    // therefore keeps the name written since, not the staged one, while the list is still moved
    // in.
    TestHome::writeLines(staging + QStringLiteral("restore-pages-copied"), {QStringLiteral("1")});
    ASSERT_TRUE(StagedRestore::finishInterrupted(home.installationPath(), &error)) << error.toStdString();
    Database db;
    ASSERT_TRUE(db.open(home.dataDirectory() + QStringLiteral("zv.sqlite"), false, nullptr));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT Name FROM Master WHERE Id = 'OLD1'")).toString(),
              QStringLiteral("Renamed Since"));
    EXPECT_EQ(liveList(), QStringList{QStringLiteral("Archived")});
}

TEST_F(StagedRestoreTest, PagesThatCannotBeCopiedChangeNothingAndSaySo)
{
    QString error;
    ASSERT_TRUE(StagedRestore::markReady(staging, &error));
    // With the staged database gone, the page copy cannot happen: finishInterrupted fails with the
    // message below, the live database and list stay as before, and the staging folder is removed
    // even so.
    ASSERT_TRUE(QFile::remove(staging + QStringLiteral("Data/zv.sqlite")));
    EXPECT_FALSE(StagedRestore::finishInterrupted(home.installationPath(), &error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("A restore that was stopped could not be finished: The database could "
                                                "not be replaced")))
        << error.toStdString();
    EXPECT_EQ(liveIds(), QStringList{QStringLiteral("LIVE1")});
    EXPECT_EQ(liveList(), QStringList{QStringLiteral("Today")});
    EXPECT_FALSE(QDir(staging).exists());
}

} // namespace
