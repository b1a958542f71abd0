#include "activity_dialog.h"
#include "main_window.h"
#include "main_window_start.h"
#include "scripted_prompter.h"
#include "table_rows.h"
#include "test_animals.h"
#include "test_home.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

namespace {

/** The main window on an installation with three animals, started as the program starts it. */
class Navigation : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Workspace& seed = home.workspace();
        for (const char* id : {"A1", "B2", "C3"})
            addAnimal(seed.db(), QString::fromLatin1(id), {{"Name", QStringLiteral("Snake %1").arg(id)}});
        writeZvIni(home, false);
    }
    void start()
    {
        prompter.watch(ws.db());
        window = std::make_unique<MainWindow>(ws, prompter, home.programFolder());
        startMainWindow(*window);
    }
    QString shownId() { return window->findChild<QLineEdit*>(QStringLiteral("idEdit"))->text(); }
    /** Runs a step on the next modal window of that name once it is shown. */
    static void whenShown(const char* name, std::function<void(QWidget*)> step)
    {
        QTimer::singleShot(100, [name, step] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (w->objectName() == QLatin1String(name) && w->isVisible()) {
                    step(w);
                    return;
                }
            }
            ADD_FAILURE() << name << " was not shown";
        });
    }

    TestHome home;
    Workspace ws{home.programFolder()};
    ScriptedPrompter prompter;
    std::unique_ptr<MainWindow> window;
};

} // namespace

TEST_F(Navigation, FindMakesTheChosenAnimalCurrent)
{
    start();
    EXPECT_EQ(shownId(), QStringLiteral("A1"));
    window->findChild<QAction*>(QStringLiteral("actionFind"))->trigger();
    auto* find = window->findChild<QDialog*>(QStringLiteral("findWindow"));
    ASSERT_NE(find, nullptr);
    EXPECT_TRUE(find->isVisible());
    auto* grid = find->findChild<QTableView*>(QStringLiteral("findGrid"));
    grid->selectRow(2);
    find->findChild<QAction*>(QStringLiteral("actionFindSelect"))->trigger();
    EXPECT_FALSE(find->isVisible());
    EXPECT_EQ(shownId(), QStringLiteral("C3"));
}

TEST_F(Navigation, AnimalIdChangeRunsThroughTheNewIdWindow)
{
    start();
    window->findChild<QAction*>(QStringLiteral("actionNextRecord"))->trigger();
    ASSERT_EQ(shownId(), QStringLiteral("B2"));
    prompter.queueAnswer(Prompter::Answer::Ok);
    whenShown("newIdWindow", [](QWidget* w) {
        w->findChild<QLineEdit*>(QStringLiteral("newIdEdit"))->setText(QStringLiteral("B9"));
        w->findChild<QPushButton*>(QStringLiteral("newIdOk"))->click();
    });
    window->findChild<QAction*>(QStringLiteral("actionEditAnimalId"))->trigger();
    EXPECT_EQ(TableRows::column(home.workspace().db(), QStringLiteral("SELECT Id FROM Master ORDER BY Id")),
              (QStringList{"A1", "B9", "C3"}));
    EXPECT_TRUE(prompter.texts().contains(QStringLiteral("ID Change is complete.")));
    // The views are read again and the first animal is current.
    EXPECT_EQ(shownId(), QStringLiteral("A1"));
}

TEST_F(Navigation, NamesAddedByTheListUpgradesReachTheActivityBoxAtTheNextStart)
{
    // An older installation: the activity list has the built-in names and the list upgrades have not run.
    TestHome::writeLines(home.dataDirectory() + QStringLiteral("activityitems.ini"), {"Feed", "Shed"});
    QFile::remove(home.dataDirectory() + QStringLiteral("vactlist.ini"));
    QFile::remove(home.dataDirectory() + QStringLiteral("vactlist305.ini"));
    start();
    EXPECT_EQ(prompter.texts(), (QStringList{"Data upgrade to activity list complete.",
                                             "Data upgrade 305 to activity list complete."}));
    auto* box = window->activityDialog()->findChild<QComboBox*>(QStringLiteral("activityBox"));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->count(), 2);
    window->close();
    window.reset();

    start();
    box = window->activityDialog()->findChild<QComboBox*>(QStringLiteral("activityBox"));
    EXPECT_EQ(box->count(), 8);
    EXPECT_EQ(box->itemText(7), QStringLiteral("Post Ovulation Shed"));
}

TEST_F(Navigation, WindowShortCutsReachTheirCommandsFromTheScanBox)
{
    start();
    auto* scan = window->findChild<QLineEdit*>(QStringLiteral("scanBox"));
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    scan->setFocus();
    scan->setText(QStringLiteral("000000001"));
    QTest::keyClick(scan, Qt::Key_A, Qt::ControlModifier);
    auto* bulk = window->findChild<QDialog*>(QStringLiteral("bulkActivityWindow"));
    ASSERT_NE(bulk, nullptr);
    EXPECT_TRUE(bulk->isVisible());
    // The text was not selected by the line edit's own select-all.
    EXPECT_FALSE(scan->hasSelectedText());
    bulk->reject();
}

TEST_F(Navigation, GridColumnLayoutsAreKeptAcrossRuns)
{
    start();
    auto* grid = window->findChild<QTableView*>(QStringLiteral("activityGrid"));
    ASSERT_NE(grid, nullptr);
    ASSERT_GT(grid->model()->columnCount(), 2);
    grid->setColumnWidth(1, 251);
    window->close();
    window.reset();
    EXPECT_TRUE(QFile::exists(home.programFolder() + QStringLiteral("ACTgridv47DBGrid1.ini")));
    EXPECT_TRUE(QFile::exists(home.programFolder() + QStringLiteral("DBGrid4.ini")));

    start();
    grid = window->findChild<QTableView*>(QStringLiteral("activityGrid"));
    EXPECT_EQ(grid->columnWidth(1), 251);
}
