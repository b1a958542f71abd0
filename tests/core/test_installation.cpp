/*
 * Tests how an installation is laid down and when creating one is refused. The first test reads
 * the usersetup, reports and fooditems rows and the files and folders of a fresh TestHome. It
 * compares the food names with BuiltinLists::foodItemNames and the marker files with
 * UpgradeChain::markerFiles instead of repeating those lists. The remaining tests call
 * Installation::create and Installation::checkNamedPath on prepared paths: an existing
 * installation, a missing folder, a bare Data folder, an empty database file, a folder already
 * holding user files, a path blocked by a file and a read-only folder. Each refusal must put a
 * reason in the error text and leave what was there untouched.
 */
#include "builtin_lists.h"
#include "installation.h"
#include "test_home.h"
#include "upgrade_chain.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QSqlQuery>
#include <cstdio>
#include <gtest/gtest.h>

// Nothing is created explicitly here; the workspace of a fresh TestHome is read as the new
// installation.
TEST(Installation, NewInstallationHoldsItsFirstRowsFilesAndFolders)
{
    TestHome home;
    Workspace& ws = home.workspace();
    Database& db = ws.db();

    QSqlQuery setup;
    // usersetup must hold exactly one row, which the second next() returning false confirms.
    ASSERT_TRUE(db.select(setup, QStringLiteral("SELECT nextcode, nextrackcode, nextmorphcode, NextIDNumber, "
                                                "Weightunits, Lengthunits FROM usersetup")));
    ASSERT_TRUE(setup.next());
    // The code counters are compared as text, while NextIDNumber is compared as an integer.
    EXPECT_EQ(setup.value(0).toString(), QStringLiteral("1"));
    EXPECT_EQ(setup.value(1).toString(), QStringLiteral("1"));
    // Twenty food items took the first twenty numbers of the shared series.
    EXPECT_EQ(setup.value(2).toString(), QStringLiteral("21"));
    EXPECT_EQ(setup.value(3).toInt(), 1);
    EXPECT_EQ(setup.value(4).toString(), QStringLiteral("grams"));
    EXPECT_EQ(setup.value(5).toString(), QStringLiteral("cm"));
    EXPECT_FALSE(setup.next());
    // finish releases the active query before further selects run on the same database.
    setup.finish();

    QSqlQuery reports;
    ASSERT_TRUE(
        db.select(reports, QStringLiteral("SELECT Report, Pc, Orientation, Preview FROM reports ORDER BY rowid")));
    // The settings titles the program uses, each with the orientation its reports are drawn in.
    const QList<QStringList> expected{{"Activity and Financial Reports", "orPortrait"},
                                      {"Barcode Labels", "orPortrait"},
                                      {"Main Screen Barcode Label", "orPortrait"},
                                      {"Main Screen Atl Barcode Label", "orPortrait"},
                                      {"Clutch Label", "orPortrait"},
                                      {"Cage Card 4x6", "orLandscape"},
                                      {"Cage Card 4x6 All", "orLandscape"},
                                      {"Cage Card 5x7", "orLandscape"},
                                      {"Cage Card 5x7 All", "orLandscape"},
                                      {"Cage Label 5164", "orPortrait"},
                                      {"Charts", "orLandscape"}};
    QList<QStringList> rows;
    // Every seeded reports row must have an empty Pc and Preview set to Yes.
    while (reports.next()) {
        rows << QStringList{reports.value(0).toString(), reports.value(2).toString()};
        EXPECT_TRUE(reports.value(1).toString().isEmpty());
        EXPECT_EQ(reports.value(3).toString(), QStringLiteral("Yes"));
    }
    EXPECT_EQ(rows, expected);

    QSqlQuery food;
    ASSERT_TRUE(db.select(food, QStringLiteral("SELECT Itemname, code, Onhand FROM fooditems ORDER BY rowid")));
    QStringList names;
    while (food.next()) {
        names << food.value(0).toString();
        // The arg call pads names.size() to width 5 with zeros, so the third item read must carry
        // code 00003 and the twentieth 00020.
        EXPECT_EQ(food.value(1).toString(), QStringLiteral("%1").arg(names.size(), 5, 10, QLatin1Char('0')));
        EXPECT_EQ(food.value(2).toInt(), 0);
    }
    EXPECT_EQ(names, BuiltinLists::foodItemNames());
    // fooditems.ini in the data directory lists the same names, in the same order, as the table.
    EXPECT_EQ(TestHome::readLines(home.dataDirectory() + QStringLiteral("fooditems.ini")), names);
    EXPECT_GT(db.rowCount(QStringLiteral("Species")), 10);
    // Every seeded species has a ClutchPrefix; a NULL in any row fails the count.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Species WHERE ClutchPrefix IS NULL")).toInt(), 0);

    const QStringList activities = TestHome::readLines(home.dataDirectory() + QStringLiteral("activityitems.ini"));
    EXPECT_EQ(activities.size(), 26);
    // activityitems.ini holds 26 lines with Follicles twice, so the list is written with its
    // duplicate kept.
    EXPECT_EQ(activities.count(QStringLiteral("Follicles")), 2);
    EXPECT_EQ(activities.last(), QStringLiteral("Post Ovulation Shed"));

    for (const QString& marker : UpgradeChain::markerFiles())
        EXPECT_TRUE(QFileInfo::exists(home.dataDirectory() + marker)) << marker.toStdString();
    // noimage.jpg must load as an image, not merely exist.
    EXPECT_FALSE(QImage(home.dataDirectory() + QStringLiteral("noimage.jpg")).isNull());
    for (const char* folder : {"Reports", "customreports", "backups"})
        EXPECT_TRUE(QFileInfo(home.installationPath() + QString::fromLatin1(folder)).isDir()) << folder;
    // filter.ini lives in the installation folder, not in Data, and holds four lines of false.
    EXPECT_EQ(TestHome::readLines(home.installationPath() + QStringLiteral("filter.ini")),
              QStringList(4, QStringLiteral("false")));
    // These files mean something by their absence.
    for (const char* absent : {"segs.ini", "segsdelimit.ini", "scankey.ini"})
        EXPECT_FALSE(QFileInfo::exists(home.dataDirectory() + QString::fromLatin1(absent))) << absent;
}

// A second create on a folder that already has a data directory fails with an "already holds"
// reason and leaves the Master row inserted beforehand in place.
TEST(Installation, RefusesAFolderThatAlreadyHoldsADataDirectory)
{
    TestHome home;
    home.createInstallation();
    Workspace& ws = home.workspace();
    ASSERT_TRUE(ws.db().exec(QStringLiteral("INSERT INTO Master (Id) VALUES ('KEEP')")));
    QString error;
    EXPECT_FALSE(Installation::create(home.installationPath(), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("already holds")));
    EXPECT_EQ(ws.db().rowCount(QStringLiteral("Master")), 1);
}

// checkNamedPath returns an empty string for a usable installation and otherwise the reason. A
// missing path and a Data folder with no database file get different wordings.
TEST(Installation, NamedPathsThatAreMissingOrHoldNoDatabaseAreRefusedWithAReason)
{
    TestHome home;
    EXPECT_TRUE(Installation::checkNamedPath(home.root() + QStringLiteral("nowhere/"))
                    .contains(QStringLiteral("does not exist")));
    QDir().mkpath(home.root() + QStringLiteral("bare/Data"));
    EXPECT_TRUE(Installation::checkNamedPath(home.root() + QStringLiteral("bare/"))
                    .contains(QStringLiteral("holds no Vexlo database")));
    home.createInstallation();
    EXPECT_TRUE(Installation::checkNamedPath(home.installationPath()).isEmpty());
}

// An empty zv.sqlite in Data is reported as holding no tables by both checkNamedPath and create,
// without the "already holds" wording. The file must stay empty, and it must be the only file in
// Data afterwards.
TEST(Installation, ADatabaseFileWithoutTablesIsReportedAsSuchAndKept)
{
    TestHome home;
    const QString inst = home.root() + QStringLiteral("empty/");
    TestHome::touch(inst + QStringLiteral("Data/zv.sqlite"));
    EXPECT_TRUE(Installation::checkNamedPath(inst).contains(QStringLiteral("holds no tables")));
    QString error;
    EXPECT_FALSE(Installation::create(inst, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("holds no tables"))) << error.toStdString();
    EXPECT_FALSE(error.contains(QStringLiteral("already holds")));
    EXPECT_EQ(QFileInfo(inst + QStringLiteral("Data/zv.sqlite")).size(), 0);
    EXPECT_EQ(QDir(inst + QStringLiteral("Data")).entryList(QDir::Files), QStringList{"zv.sqlite"});
}

// create runs on a folder that already holds user files. notes.txt, a non-default filter.ini and
// Data/scankey.ini must keep their contents, even though scankey.ini is otherwise absent from a
// new installation. The marker files are still added.
TEST(Installation, IsBuiltAsideAndMovedIntoAnExistingFolderKeepingItsFiles)
{
    TestHome home;
    const QString parent = home.root() + QStringLiteral("farms/");
    const QString inst = parent + QStringLiteral("main/");
    TestHome::writeLines(inst + QStringLiteral("notes.txt"), {"keep me"});
    TestHome::writeLines(inst + QStringLiteral("filter.ini"), {"true", "false", "false", "false"});
    TestHome::writeLines(inst + QStringLiteral("Data/scankey.ini"), {"~"});
    QString error;
    ASSERT_TRUE(Installation::create(inst, &error)) << error.toStdString();
    EXPECT_TRUE(Installation::holdsDatabase(inst));
    EXPECT_EQ(TestHome::readLines(inst + QStringLiteral("notes.txt")), QStringList{"keep me"});
    EXPECT_EQ(TestHome::readLines(inst + QStringLiteral("filter.ini")),
              (QStringList{"true", "false", "false", "false"}));
    EXPECT_EQ(TestHome::readLines(inst + QStringLiteral("Data/scankey.ini")), QStringList{"~"});
    for (const QString& marker : UpgradeChain::markerFiles())
        EXPECT_TRUE(QFileInfo::exists(inst + QStringLiteral("Data/") + marker)) << marker.toStdString();
    // Nothing of the folder it was built in is left beside it.
    EXPECT_EQ(QDir(parent).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"main"});
}

// The target lies under a plain file, so the folder cannot be made. create must fail with a
// "Cannot create" reason.
TEST(Installation, AFolderThatCannotBeMadeGivesAReasonAndLeavesNothing)
{
    TestHome home;
    // A file stands where a folder of the installation would have to be made.
    TestHome::touch(home.root() + QStringLiteral("blocker"));
    QString error;
    EXPECT_FALSE(Installation::create(home.root() + QStringLiteral("blocker/inst"), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("Cannot create")));
    // The blocking file is neither removed nor replaced by a folder.
    EXPECT_TRUE(QFileInfo(home.root() + QStringLiteral("blocker")).isFile());
}

// Write permission is removed for owner, group and others, so nothing can be added inside. create
// runs inside runUnprivileged, and the lambda's bool comes back as the result.
TEST(Installation, AReadOnlyFolderGivesAReasonAndLeavesNothing)
{
    TestHome home;
    const QString locked = home.root() + QStringLiteral("locked/");
    QDir().mkpath(locked);
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup |
                                      QFile::ReadOther | QFile::ExeOther);
    const bool refused = home.runUnprivileged([&] {
        QString error;
        const bool made = Installation::create(locked + QStringLiteral("inst"), &error);
        // The outcome and the reason are printed to stderr because only the bool leaves the
        // lambda.
        std::fprintf(stderr, "made: %d, error: %s\n", int(made), qPrintable(error));
        return !made && !error.isEmpty();
    });
    EXPECT_TRUE(refused);
    // Nothing, hidden entries included, may be left in the locked folder after the refused create.
    EXPECT_TRUE(QDir(locked).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
    // Gives owner write back once the checks are done.
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}
