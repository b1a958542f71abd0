#include "navigation_tree.h"
#include "progress.h"
#include "scripted_prompter.h"
#include "startup.h"
#include "table_rows.h"
#include "test_home.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

void addAnimal(Database& db, const char* id, const QVariant& species, const QVariant& inactive,
               const QVariant& sold = QVariant())
{
    TableRows::insert(db, QStringLiteral("Master"),
                      {{"Id", id}, {"Species", species}, {"Inactive", inactive}, {"Sold", sold}});
}

QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("missing");
}

class NavigationTreeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Database& db = ws.db();
        addAnimal(db, "P3", "Python regius", 0);
        addAnimal(db, "B2", "Boa constrictor", QVariant());
        addAnimal(db, "P1", "Python regius", QVariant(), 1);
        addAnimal(db, "X1", QVariant(), 0);
        addAnimal(db, "P2", "Python regius", 1);
        addAnimal(db, "X0", QString(), QVariant());
        addAnimal(db, "M1", "Morelia spilota", 1);
    }

    QString treeFile() const { return home.dataDirectory() + QStringLiteral("tree.ini"); }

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
    ws.db().exec(QStringLiteral("UPDATE Master SET Inactive = 1"));
    EXPECT_EQ(tree.load().size(), 3) << "later changes appear only after the next build";
    ASSERT_TRUE(tree.build());
    EXPECT_EQ(fileBytes(treeFile()), QByteArray()) << "no active animals: an empty file";
    EXPECT_TRUE(tree.load().isEmpty());
    QFile::remove(treeFile());
    EXPECT_TRUE(tree.load().isEmpty());
}

TEST_F(NavigationTreeTest, ClickingAnAnimalMakesItCurrentUnlessHiddenOrNotAnAnimal)
{
    ws.currentAnimalId = QStringLiteral("B2");
    EXPECT_TRUE(tree.jumpTo(QStringLiteral("P3")));
    EXPECT_EQ(ws.currentAnimalId, QStringLiteral("P3"));
    EXPECT_FALSE(tree.jumpTo(QStringLiteral("Python regius")));
    EXPECT_FALSE(tree.jumpTo(QStringLiteral("p1"))) << "IDs compare exactly";
    ws.filter.toggle(AnimalFilter::Hide::Sold);
    EXPECT_FALSE(tree.jumpTo(QStringLiteral("P1")));
    EXPECT_EQ(ws.currentAnimalId, QStringLiteral("P3"));
    ws.filter.showAll();
    EXPECT_TRUE(tree.jumpTo(QStringLiteral("P1")));
}

TEST_F(NavigationTreeTest, FirstShowingOfTheMainWindowBuildsTheTree)
{
    ScriptedPrompter prompter;
    NullProgress progress;
    Startup startup(ws, prompter, progress);
    QString error;
    ASSERT_TRUE(startup.firstShow(&error)) << error.toStdString();
    EXPECT_EQ(tree.load().size(), 3);
}

} // namespace
