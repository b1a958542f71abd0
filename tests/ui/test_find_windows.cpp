/*
 * Drives the find window, the new-ID window and the navigation tree window against small
 * workspaces of test animals. The find tests check the grid's sex and species filters and the sort
 * option that decides what the search box matches. They also check that choosing an animal makes
 * it the workspace's current one and saves the sort to fs.ini. The new-ID test runs an
 * AnimalIdChange through its window with a NullProgress. The navigation test builds the tree
 * before opening the window, then checks top-level animals, species groups and which clicks emit
 * animalChosen.
 */
#include "animal_id_change.h"
#include "find_window.h"
#include "navigation_tree.h"
#include "navigation_tree_window.h"
#include "new_id_window.h"
#include "progress.h"
#include "scripted_prompter.h"
#include "table_rows.h"
#include "test_animals.h"
#include "test_home.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// Reads column 0 of each model row in the grid's current order, so filtering and sorting show up
// as lists of ids.
QStringList gridIds(QTableView* grid)
{
    QStringList ids;
    for (int row = 0; row < grid->model()->rowCount(); ++row)
        ids << grid->model()->index(row, 0).data().toString();
    return ids;
}

} // namespace

TEST(FindWindow, FiltersSearchesAndChoosesAnAnimal)
{
    TestHome home;
    Workspace& ws = home.workspace();
    addAnimal(ws.db(), QStringLiteral("F2"),
              {{"Name", QStringLiteral("Zelda")},
               {"Sex", QStringLiteral("F")},
               {"Species", QStringLiteral("Python regius")}});
    addAnimal(ws.db(), QStringLiteral("M1"),
              {{"Name", QStringLiteral("Atlas")},
               {"Sex", QStringLiteral("M")},
               {"Species", QStringLiteral("Python regius")}});
    // F1 is added with SecondHalf::Missing, the case the unfiltered listing must still include.
    addAnimal(ws.db(), QStringLiteral("F1"),
              {{"Name", QStringLiteral("Bella")},
               {"Sex", QStringLiteral("F")},
               {"Species", QStringLiteral("Boa constrictor")}},
              {}, SecondHalf::Missing);

    ScriptedPrompter prompter;

    prompter.watch(ws.db());
    FindWindow find(ws, prompter);
    find.open();
    auto* grid = find.findChild<QTableView*>(QStringLiteral("findGrid"));
    ASSERT_NE(grid, nullptr);
    // With no condition, animals without a second half are listed too.
    EXPECT_EQ(gridIds(grid), (QStringList{"F1", "F2", "M1"}));

    // F1 is also female but drops out once a condition applies, leaving only F2.
    find.findChild<QComboBox*>(QStringLiteral("findSex"))->setCurrentIndex(2); // Female
    EXPECT_EQ(gridIds(grid), QStringList{"F2"});
    // Index 0 clears the sex filter before the next check.
    find.findChild<QComboBox*>(QStringLiteral("findSex"))->setCurrentIndex(0);

    auto* names = find.findChild<QComboBox*>(QStringLiteral("findNames"));
    EXPECT_EQ(names->itemText(0), QStringLiteral("Show All"));
    // F1 is a Boa, so only the two pythons remain.
    names->setCurrentIndex(names->findText(QStringLiteral("Python regius")));
    EXPECT_EQ(gridIds(grid), (QStringList{"F2", "M1"}));
    names->setCurrentIndex(0);

    // Sorting by name: the search box finds by name.
    auto* byName = find.findChild<QAbstractButton*>(QStringLiteral("findSort1"));
    ASSERT_NE(byName, nullptr);
    byName->click();
    // Sorted by name: Atlas (M1), Bella (F1), Zelda (F2).
    EXPECT_EQ(gridIds(grid), (QStringList{"M1", "F1", "F2"}));
    QTest::keyClicks(find.findChild<QLineEdit*>(QStringLiteral("findSearch")), QStringLiteral("ze"));
    // "ze" reaches Zelda, at row 2 of the name order.
    EXPECT_EQ(grid->currentIndex().row(), 2);

    QSignalSpy chosen(&find, &FindWindow::animalChosen);
    // Selecting emits the chosen id, sets the workspace's current animal and hides the window.
    find.findChild<QAction*>(QStringLiteral("actionFindSelect"))->trigger();
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(chosen.at(0).at(0).toString(), QStringLiteral("F2"));
    EXPECT_EQ(ws.currentAnimalId, QStringLiteral("F2"));
    EXPECT_FALSE(find.isVisible());
    // The sort option is kept for the next run.
    EXPECT_EQ(TestHome::readLines(home.programFolder() + QStringLiteral("fs.ini")), (QStringList{"1", "0"}));
    EXPECT_TRUE(prompter.texts().isEmpty());
}

TEST(FindWindow, SearchBoxHasTheFocusAndTheTypedTextFollowsTheSort)
{
    TestHome home;
    Workspace& ws = home.workspace();
    addAnimal(ws.db(), QStringLiteral("A7"), {{"Name", QStringLiteral("Zelda")}, {"Sex", QStringLiteral("F")}});
    addAnimal(ws.db(), QStringLiteral("B3"), {{"Name", QStringLiteral("Atlas")}, {"Sex", QStringLiteral("M")}});
    addAnimal(ws.db(), QStringLiteral("Z1"), {{"Name", QStringLiteral("Bella")}, {"Sex", QStringLiteral("F")}});

    ScriptedPrompter prompter;
    FindWindow find(ws, prompter);
    find.open();
    // Focus is checked only once the window is active, since before that no widget holds focus.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&find));
    auto* search = find.findChild<QLineEdit*>(QStringLiteral("findSearch"));
    EXPECT_EQ(QApplication::focusWidget(), search);
    auto* grid = find.findChild<QTableView*>(QStringLiteral("findGrid"));
    // Reads the id column of whichever row the search moved to.
    const auto currentId = [grid] { return grid->model()->index(grid->currentIndex().row(), 0).data().toString(); };

    // By id, "b" lands on B3 even though the id is upper case.
    QTest::keyClicks(search, QStringLiteral("b"));
    EXPECT_EQ(currentId(), QStringLiteral("B3")) << "by ID";
    // By name, "b" is Bella; the other filters search again the same way.
    find.findChild<QAbstractButton*>(QStringLiteral("findSort1"))->click();
    // Switching the sort reruns the typed search by name, so "b" now reaches Bella.
    EXPECT_EQ(currentId(), QStringLiteral("Z1"));
    find.findChild<QComboBox*>(QStringLiteral("findSex"))->setCurrentIndex(2); // Female
    // Filtering keeps the name order and the current row.
    EXPECT_EQ(gridIds(grid), (QStringList{"Z1", "A7"}));
    EXPECT_EQ(currentId(), QStringLiteral("Z1"));

    // Columns read as a keeper names them; the stored name is the tool tip.
    EXPECT_EQ(grid->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("ID"));
    EXPECT_EQ(grid->model()->headerData(0, Qt::Horizontal, Qt::ToolTipRole).toString(), QStringLiteral("Id"));
    EXPECT_TRUE(prompter.texts().isEmpty());
}

TEST(NewIdWindow, RefusesQuotesAndChangesTheIdOnOk)
{
    TestHome home;
    Workspace& ws = home.workspace();
    addAnimal(ws.db(), QStringLiteral("OLD"), {{"Name", QStringLiteral("Nyx")}, {"Sex", QStringLiteral("F")}});
    ScriptedPrompter prompter;
    prompter.watch(ws.db());
    NullProgress progress;
    AnimalIdChange change(ws, prompter, progress);
    NewIdWindow window(change, QStringLiteral("OLD"));
    window.show();
    auto* edit = window.findChild<QLineEdit*>(QStringLiteral("newIdEdit"));
    EXPECT_EQ(edit->text(), QStringLiteral("Enter your new ID here"));

    // An id with a single quote is refused with a message, and the window stays open.
    edit->setText(QStringLiteral("N'1"));
    window.findChild<QPushButton*>(QStringLiteral("newIdOk"))->click();
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(prompter.texts(), QStringList{"Single quotes cannot be used in animal ID."});

    edit->setText(QStringLiteral("NEW"));
    window.findChild<QPushButton*>(QStringLiteral("newIdOk"))->click();
    EXPECT_FALSE(window.isVisible());
    // The outcome is exposed as an int, so it is compared against the enum's value.
    EXPECT_EQ(window.outcome(), int(AnimalIdChange::Outcome::Changed));
    // The old id is gone; only the new one remains in Master.
    EXPECT_EQ(TableRows::column(ws.db(), QStringLiteral("SELECT Id FROM Master")), QStringList{"NEW"});
}

TEST(NavigationTreeWindow, ShowsSpeciesGroupsAndJumpsToAnimals)
{
    TestHome home;
    Workspace& ws = home.workspace();
    addAnimal(ws.db(), QStringLiteral("B1"),
              {{"Sex", QStringLiteral("F")}, {"Species", QStringLiteral("Boa constrictor")}});
    addAnimal(ws.db(), QStringLiteral("X1"), {{"Sex", QStringLiteral("M")}});
    // build() must succeed before the window is created.
    ASSERT_TRUE(NavigationTree(ws).build());
    NavigationTreeWindow window(ws);
    window.show();
    auto* tree = window.findChild<QTreeWidget*>(QStringLiteral("navigationTree"));
    // X1 has no species, so it sits at top level ahead of the species group; B1 sits under its
    // species.
    ASSERT_EQ(tree->topLevelItemCount(), 2);
    EXPECT_EQ(tree->topLevelItem(0)->text(0), QStringLiteral("X1"));
    QTreeWidgetItem* species = tree->topLevelItem(1);
    EXPECT_EQ(species->text(0), QStringLiteral("Boa constrictor"));
    ASSERT_EQ(species->childCount(), 1);

    QSignalSpy chosen(&window, &NavigationTreeWindow::animalChosen);
    // A species group emits nothing when clicked; only an animal's item emits its id.
    Q_EMIT tree->itemClicked(species, 0);
    EXPECT_EQ(chosen.size(), 0);
    Q_EMIT tree->itemClicked(species->child(0), 0);
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(chosen.at(0).at(0).toString(), QStringLiteral("B1"));
}
