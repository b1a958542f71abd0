/*
 * Tests NavigationTree and the first showing of the main window. build writes tree.ini in the data
 * directory from the active animals in Master. load parses that file back into groups, and jumpTo
 * makes an ID the workspace's current animal unless the filter hides it. The fixture seeds seven
 * animals covering NULL, 0 and 1 in Inactive, NULL and empty species, and one sold animal, so each
 * rule shows in the file's exact bytes. The last test checks that Startup::firstShow leaves a
 * built tree behind.
 */
#include "navigation_tree.h"
#include "progress.h"
#include "scripted_prompter.h"
#include "startup.h"
#include "table_rows.h"
#include "test_animals.h"
#include "test_home.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// Returns the bytes "missing" for an unreadable file, so a missing file never compares equal to
// the empty file that a build writes when no animal is active.
QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("missing");
}

class NavigationTreeTest : public ::testing::Test
{
protected:
    // Inactive NULL and 0 both count as active, while 1 leaves the animal out. P2 and M1 drop out,
    // and Morelia spilota drops with M1. X1 with a NULL species and X0 with an empty one both land
    // in the unheaded group.
    void SetUp() override
    {
        Database& db = ws.db();
        addAnimal(db, QStringLiteral("P3"), {{"Species", "Python regius"}, {"Inactive", 0}}, {}, SecondHalf::Missing);
        addAnimal(db, QStringLiteral("B2"), {{"Species", "Boa constrictor"}, {"Inactive", QVariant()}}, {},
                  SecondHalf::Missing);
        addAnimal(db, QStringLiteral("P1"), {{"Species", "Python regius"}, {"Inactive", QVariant()}, {"Sold", 1}}, {},
                  SecondHalf::Missing);
        addAnimal(db, QStringLiteral("X1"), {{"Species", QVariant()}, {"Inactive", 0}}, {}, SecondHalf::Missing);
        addAnimal(db, QStringLiteral("P2"), {{"Species", "Python regius"}, {"Inactive", 1}}, {}, SecondHalf::Missing);
        addAnimal(db, QStringLiteral("X0"), {{"Species", QString()}, {"Inactive", QVariant()}}, {},
                  SecondHalf::Missing);
        addAnimal(db, QStringLiteral("M1"), {{"Species", "Morelia spilota"}, {"Inactive", 1}}, {}, SecondHalf::Missing);
    }

    QString treeFile() const { return home.dataDirectory() + QStringLiteral("tree.ini"); }

    // home is declared before ws and tree, so it is constructed first and ws can bind to its
    // workspace; reordering these members would break that.
    TestHome home;
    Workspace& ws = home.workspace();
    NavigationTree tree{ws};
};

TEST_F(NavigationTreeTest, ActiveAnimalsWithoutSpeciesComeFirstThenEachSpeciesWithItsIds)
{
    QString error;
    ASSERT_TRUE(tree.build(&error)) << error.toStdString();
    // Inactive animals are left out, and with them a species that has no active animal.
    EXPECT_EQ(fileBytes(treeFile()),
              QByteArray("\tX0\r\n\tX1\r\nBoa constrictor\r\n\tB2\r\nPython regius\r\n\tP1\r\n\tP3\r\n"));

    // Expects one unheaded group for the animals without a species, then one headed group per
    // species in name order. Each group's IDs are sorted, so P1 comes before P3 although P3 was
    // added first.
    const QList<NavigationTree::Group> groups = tree.load();
    ASSERT_EQ(groups.size(), 3);
    EXPECT_FALSE(groups[0].headed);
    EXPECT_EQ(groups[0].ids, (QStringList{"X0", "X1"}));
    EXPECT_TRUE(groups[1].headed);
    EXPECT_EQ(groups[1].species, QStringLiteral("Boa constrictor"));
    EXPECT_EQ(groups[2].species, QStringLiteral("Python regius"));
    EXPECT_EQ(groups[2].ids, (QStringList{"P1", "P3"}));
}

TEST_F(NavigationTreeTest, FileShowsTheCollectionAsAtTheLastBuild)
{
    ASSERT_TRUE(tree.build());
    // All animals are made inactive in the database, yet the next load still shows the old file.
    ws.db().exec(QStringLiteral("UPDATE Master SET Inactive = 1"));
    EXPECT_EQ(tree.load().size(), 3) << "later changes appear only after the next build";
    ASSERT_TRUE(tree.build());
    EXPECT_EQ(fileBytes(treeFile()), QByteArray()) << "no active animals: an empty file";
    EXPECT_TRUE(tree.load().isEmpty());
    // A missing file loads as no groups, the same as the empty one.
    QFile::remove(treeFile());
    EXPECT_TRUE(tree.load().isEmpty());
}

TEST_F(NavigationTreeTest, ClickingAnAnimalMakesItCurrentUnlessHiddenOrNotAnAnimal)
{
    ws.currentAnimalId = QStringLiteral("B2");
    EXPECT_TRUE(tree.jumpTo(QStringLiteral("P3")));
    EXPECT_EQ(ws.currentAnimalId, QStringLiteral("P3"));
    // A species heading is not an animal ID, so jumping to it fails.
    EXPECT_FALSE(tree.jumpTo(QStringLiteral("Python regius")));
    EXPECT_FALSE(tree.jumpTo(QStringLiteral("p1"))) << "IDs compare exactly";
    // Once sold animals are hidden, P1 cannot be reached and the current animal stays P3; showAll
    // lets P1 through again.
    ws.filter.toggle(AnimalFilter::Hide::Sold);
    EXPECT_FALSE(tree.jumpTo(QStringLiteral("P1")));
    EXPECT_EQ(ws.currentAnimalId, QStringLiteral("P3"));
    ws.filter.showAll();
    EXPECT_TRUE(tree.jumpTo(QStringLiteral("P1")));
}

TEST_F(NavigationTreeTest, FirstShowingOfTheMainWindowBuildsTheTree)
{
    ScriptedPrompter prompter;
    prompter.watch(ws.db());
    NullProgress progress;
    Startup startup(ws, prompter, progress);
    QString error;
    ASSERT_TRUE(startup.firstShow(&error)) << error.toStdString();
    EXPECT_EQ(tree.load().size(), 3);
}

} // namespace
