/*
 * Tests of moving between records and of the commands the main window reaches, on a home seeded
 * with animals A1, B2 and C3 named "Snake <id>". The Navigation fixture seeds the database through
 * home.workspace() in SetUp and builds the window only in start(), so a test can change rows or
 * files first, then close and reset the window and call start() again to see what a restart keeps.
 * Dialogs are driven by whenShown steps queued before the command that opens them, and prompts
 * take the answers queued on the ScriptedPrompter in order. ShortCuts adds a pass that presses
 * every command's key in every focusable control on every tab.
 */
#include "activity_dialog.h"
#include "activity_page.h"
#include "animal_record.h"
#include "database.h"
#include "main_window.h"
#include "main_window_start.h"
#include "scripted_prompter.h"
#include "table_rows.h"
#include "test_animals.h"
#include "test_home.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

/** The main window on an installation with three animals, started as the program starts it. */
class Navigation : public ::testing::Test
{
protected:
    // Animals are added before writeZvIni runs, through home.workspace() rather than ws.
    void SetUp() override
    {
        Workspace& seed = home.workspace();
        for (const char* id : {"A1", "B2", "C3"})
            addAnimal(seed.db(), QString::fromLatin1(id), {{"Name", QStringLiteral("Snake %1").arg(id)}});
        writeZvIni(home, false);
    }
    // Each call makes a new window on the same ws, so anything a restart must keep has to reach
    // the database or files.
    void start()
    {
        prompter.watch(ws.db());
        window = std::make_unique<MainWindow>(ws, prompter, home.programFolder());
        startMainWindow(*window);
    }
    // The current record's ID as idEdit shows it.
    QString shownId() { return window->findChild<QLineEdit*>(QStringLiteral("idEdit"))->text(); }
    /** Runs a step on the next modal window of that name once it is shown. */
    static void whenShown(const char* name, std::function<void(QWidget*)> step)
    {
        // Checks once after 100 ms, not repeatedly, so the dialog must be open by then; only the
        // first visible match gets the step, and no match records a failure without stopping the
        // test.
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
    // Constructed with the fixture, before SetUp runs.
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
    // Row 2 is the third animal, C3, as the check below expects.
    grid->selectRow(2);
    find->findChild<QAction*>(QStringLiteral("actionFindSelect"))->trigger();
    // Choosing a row hides the find window and makes that animal current.
    EXPECT_FALSE(find->isVisible());
    EXPECT_EQ(shownId(), QStringLiteral("C3"));
}

TEST_F(Navigation, AnimalIdChangeRunsThroughTheNewIdWindow)
{
    start();
    // Moves from A1 to B2.
    window->findChild<QAction*>(QStringLiteral("actionNextRecord"))->trigger();
    ASSERT_EQ(shownId(), QStringLiteral("B2"));
    // Ok answers the prompt that ends with "ID Change is complete.".
    prompter.queueAnswer(Prompter::Answer::Ok);
    whenShown("newIdWindow", [](QWidget* w) {
        w->findChild<QLineEdit*>(QStringLiteral("newIdEdit"))->setText(QStringLiteral("B9"));
        w->findChild<QPushButton*>(QStringLiteral("newIdOk"))->click();
    });
    window->findChild<QAction*>(QStringLiteral("actionEditAnimalId"))->trigger();
    // Read through home.workspace().db(): B2 is stored as B9, the other IDs unchanged.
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
    // Removing both files makes both list upgrades run at the first start, each reporting its
    // message.
    QFile::remove(home.dataDirectory() + QStringLiteral("vactlist.ini"));
    QFile::remove(home.dataDirectory() + QStringLiteral("vactlist305.ini"));
    start();
    EXPECT_EQ(prompter.texts(),
              (QStringList{"Data upgrade to activity list complete.", "Data upgrade 305 to activity list complete."}));
    auto* box = window->activityDialog()->findChild<QComboBox*>(QStringLiteral("activityBox"));
    ASSERT_NE(box, nullptr);
    // In the run where the upgrades happen, the box still has only the two names.
    EXPECT_EQ(box->count(), 2);
    window->close();
    // The window is closed, then destroyed, before start() builds a new one on the same ws.
    window.reset();

    start();
    box = window->activityDialog()->findChild<QComboBox*>(QStringLiteral("activityBox"));
    // After the restart the box holds eight names, the upgrades' names after the two built-in
    // ones, ending with "Post Ovulation Shed".
    EXPECT_EQ(box->count(), 8);
    EXPECT_EQ(box->itemText(7), QStringLiteral("Post Ovulation Shed"));
}

/**
 * The record short cuts, as the main window's commands name them, must reach their command from every control of the
 * window. Run under X11 as well (see tests/ui/CMakeLists.txt): its key bindings give a line edit Ctrl+E ("end of
 * line") and Ctrl+A ("start of line"), which the offscreen platform does not.
 */
class ShortCuts : public Navigation
{
protected:
    // If VEXLO_TEST_PLATFORM is set, the run must really be on that platform, so a misconfigured
    // run fails instead of quietly testing another platform.
    void SetUp() override
    {
        Navigation::SetUp();
        const QByteArray platform = qgetenv("VEXLO_TEST_PLATFORM");
        if (!platform.isEmpty()) {
            ASSERT_EQ(QGuiApplication::platformName(), QString::fromLatin1(platform));
        }
        start();
        // Key clicks reach window shortcuts only while their window is active, so the start waits
        // for activation.
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    /** Presses every short cut in every control that takes the focus, on every tab. */
    void pressEveryKeyInEveryControl()
    {
        // Each command's object name and the key sequence it must carry.
        const struct
        {
            const char* action;
            QKeySequence keys;
        } commands[] = {
            {"actionNewMasterRecord", QKeySequence(Qt::Key_Insert)},
            {"actionSave", QKeySequence(Qt::CTRL | Qt::Key_S)},
            {"actionEditRecord", QKeySequence(Qt::CTRL | Qt::Key_E)},
            {"actionCancelEdits", QKeySequence(Qt::Key_Escape)},
            {"actionDeleteRecord", QKeySequence(Qt::CTRL | Qt::Key_Delete)},
            {"actionFirstRecord", QKeySequence(Qt::Key_F9)},
            {"actionLastRecord", QKeySequence(Qt::Key_F12)},
            {"actionPreviousRecord", QKeySequence(Qt::Key_F10)},
            {"actionNextRecord", QKeySequence(Qt::Key_F11)},
            {"actionNextTab", QKeySequence(Qt::CTRL | Qt::Key_Tab)},
            {"actionPreviousTab", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_Tab)},
            {"actionExit", QKeySequence(Qt::CTRL | Qt::Key_F4)},
            {"actionHelp", QKeySequence(Qt::Key_F1)},
            {"actionFind", QKeySequence(Qt::CTRL | Qt::Key_F)},
            {"actionEditAnimalId", QKeySequence(Qt::ALT | Qt::Key_E)},
            {"actionNewActivity", QKeySequence(Qt::CTRL | Qt::Key_Insert)},
            {"actionBulkActivity", QKeySequence(Qt::CTRL | Qt::Key_A)},
            {"actionChangeDefaultActivityDate", QKeySequence(Qt::ALT | Qt::Key_D)},
            {"actionCustomReportViewer", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_V)},
            {"actionSaveClutchInfo", QKeySequence(Qt::CTRL | Qt::Key_Minus)},
            {"actionGenTrack", QKeySequence(Qt::CTRL | Qt::Key_T)},
        };
        // The commands themselves are tested elsewhere: here each one only counts that its key reached it.
        std::vector<std::unique_ptr<QSignalSpy>> spies;
        for (const auto& c : commands) {
            auto* action = window->findChild<QAction*>(QString::fromLatin1(c.action));
            ASSERT_NE(action, nullptr) << c.action;
            // The action must carry exactly the listed key.
            EXPECT_EQ(action->shortcut(), c.keys) << c.action;
            // Every slot is cut off, so Exit, Delete, Next Tab and the rest change nothing while
            // keys are pressed; only the spy sees the trigger.
            QObject::disconnect(action, &QAction::triggered, nullptr, nullptr);
            // Enabled so a command that is off in the current state still takes its key.
            action->setEnabled(true);
            // Spies are pushed in table order, so spies[i] belongs to commands[i].
            spies.push_back(std::make_unique<QSignalSpy>(action, &QAction::triggered));
        }

        auto* tabs = window->findChild<QTabWidget*>(QStringLiteral("tabs"));
        QStringList reached;
        for (int tab = 0; tab < tabs->count(); ++tab) {
            tabs->setCurrentIndex(tab);
            // Lets the new tab's widgets become visible before the visibility filter below.
            QApplication::processEvents();
            for (QWidget* control : window->findChildren<QWidget*>()) {
                // Skips widgets of other windows such as dialogs, hidden, disabled or unfocusable
                // ones, and those handing focus to a proxy; the proxy is tried as a control
                // itself.
                if (control->window() != window.get() || !control->isVisible() || !control->isEnabled() ||
                    control->focusPolicy() == Qt::NoFocus || control->focusProxy())
                    continue;
                control->setFocus();
                // A control that does not end up with the focus is skipped, not counted as
                // reached.
                if (QApplication::focusWidget() != control)
                    continue;
                // Falls back to the class name for controls without an object name, for the
                // failure messages.
                const QString name = control->objectName().isEmpty()
                                         ? QString::fromLatin1(control->metaObject()->className())
                                         : control->objectName();
                reached << name;
                for (size_t i = 0; i < std::size(commands); ++i) {
                    // Each listed sequence holds a single combination.
                    const QKeyCombination key = commands[i].keys[0];
                    const qsizetype before = spies[i]->size();
                    // Each key must fire its command exactly once more, not zero times and not
                    // twice.
                    QTest::keyClick(control, key.key(), key.keyboardModifiers());
                    EXPECT_EQ(spies[i]->size(), before + 1)
                        << commands[i].keys.toString().toStdString() << " did not reach " << commands[i].action
                        << " from " << name.toStdString() << " on tab " << tab;
                }
            }
        }
        // Among them the fields a keeper types in most.
        for (const char* name : {"scanBox", "idEdit", "nameEdit", "morphCombo", "notesEdit", "activityGrid"})
            EXPECT_TRUE(reached.contains(QString::fromLatin1(name))) << name << " was not tried";
    }
};

TEST_F(ShortCuts, ReachTheirCommandsFromEveryControlWhileBrowsing)
{
    pressEveryKeyInEveryControl();
}

TEST_F(ShortCuts, ReachTheirCommandsFromEveryControlWhileEditing)
{
    // In edit mode the fields become editable, and the same keys must still reach their commands.
    window->findChild<QAction*>(QStringLiteral("actionEditRecord"))->trigger();
    ASSERT_TRUE(window->animalRecord().isEditing());
    pressEveryKeyInEveryControl();
}

TEST_F(ShortCuts, AKeyOfADisabledCommandStaysWithTheControl)
{
    // While the record is edited, Edit is disabled: Ctrl+E is the line edit's again, and Alt+E has one command.
    window->findChild<QAction*>(QStringLiteral("actionEditRecord"))->trigger();
    // Ctrl+E is sent with the cursor at 0 of "Monty".
    auto* name = window->findChild<QLineEdit*>(QStringLiteral("nameEdit"));
    name->setFocus();
    ASSERT_FALSE(name->isReadOnly());
    name->setText(QStringLiteral("Monty"));
    name->setCursorPosition(0);
    QTest::keyClick(name, Qt::Key_E, Qt::ControlModifier);
    // The record stays in edit mode: the key did not start an edit through the disabled command.
    EXPECT_TRUE(window->animalRecord().isEditing());
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        // Only on xcb does the line edit act on Ctrl+E, moving the cursor to 5, the length of
        // "Monty".
        EXPECT_EQ(name->cursorPosition(), 5) << "Ctrl+E moves to the end of the line on X11";
    }
}

TEST_F(Navigation, WindowShortCutsReachTheirCommandsFromTheScanBox)
{
    start();
    auto* scan = window->findChild<QLineEdit*>(QStringLiteral("scanBox"));
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    scan->setFocus();
    // A partial code, which the scan box keeps while it waits for the rest.
    scan->setText(QStringLiteral("0000"));
    // Ctrl+A opens the bulk activity window instead of selecting the scan box text.
    QTest::keyClick(scan, Qt::Key_A, Qt::ControlModifier);
    auto* bulk = window->findChild<QDialog*>(QStringLiteral("bulkActivityWindow"));
    ASSERT_NE(bulk, nullptr);
    EXPECT_TRUE(bulk->isVisible());
    // The text was not selected by the line edit's own select-all.
    EXPECT_FALSE(scan->hasSelectedText());
    // Rejected so the dialog is closed before the test ends.
    bulk->reject();
}

TEST_F(Navigation, GridColumnLayoutsAreKeptAcrossRuns)
{
    start();
    auto* grid = window->findChild<QTableView*>(QStringLiteral("activityGrid"));
    ASSERT_NE(grid, nullptr);
    ASSERT_GT(grid->model()->columnCount(), 2);
    // Widths 251 and 173 are distinct values checked again after the restart.
    grid->setColumnWidth(1, 251);
    const auto findGrid = [this] {
        window->findChild<QAction*>(QStringLiteral("actionFind"))->trigger();
        return window->findChild<QDialog*>(QStringLiteral("findWindow"))
            ->findChild<QTableView*>(QStringLiteral("findGrid"));
    };
    findGrid()->setColumnWidth(1, 173);
    window->findChild<QAction*>(QStringLiteral("actionFindClose"))->trigger();
    window->close();
    window.reset();
    // Closing writes these three layout files into the program folder.
    EXPECT_TRUE(QFile::exists(home.programFolder() + QStringLiteral("ACTgridv47DBGrid1.ini")));
    EXPECT_TRUE(QFile::exists(home.programFolder() + QStringLiteral("DBGrid4.ini")));
    EXPECT_TRUE(QFile::exists(home.programFolder() + QStringLiteral("V47GLDBSortGrid1.ini")));

    // The new window reads back both widths, the find grid's once Find is opened again.
    start();
    grid = window->findChild<QTableView*>(QStringLiteral("activityGrid"));
    EXPECT_EQ(grid->columnWidth(1), 251);
    EXPECT_EQ(findGrid()->columnWidth(1), 173);
}

TEST_F(Navigation, ClosingFindWithoutChoosingMovesTheActivityViewToItsEnd)
{
    // Three Activity rows for A1, 1 to 3 November 2026; arg fills both %1 markers, so day "01"
    // gives the stamp "202611012026-11-01 08:00:00".
    for (const char* day : {"01", "02", "03"})
        TableRows::insert(home.workspace().db(), QStringLiteral("Activity"),
                          {{"Id", "A1"},
                           {"Date", QStringLiteral("2026-11-%1").arg(day)},
                           {"Activity", "Shed"},
                           {"Stamp", QStringLiteral("202611%12026-11-%1 08:00:00").arg(day)}});
    start();
    auto* grid = window->findChild<QTableView*>(QStringLiteral("activityGrid"));
    ASSERT_EQ(grid->model()->rowCount(), 3);
    // The first row is made current so the move to the end can be seen.
    grid->setCurrentIndex(grid->model()->index(0, 0));

    window->findChild<QAction*>(QStringLiteral("actionFind"))->trigger();
    auto* find = window->findChild<QDialog*>(QStringLiteral("findWindow"));
    ASSERT_TRUE(find->isVisible());
    find->findChild<QAction*>(QStringLiteral("actionFindClose"))->trigger();
    EXPECT_FALSE(find->isVisible());
    EXPECT_EQ(shownId(), QStringLiteral("A1"));
    // Closing Find without a choice keeps A1 current and moves the activity view to its last row,
    // index 2.
    EXPECT_EQ(grid->currentIndex().row(), 2);
}

TEST_F(Navigation, IdChangeSettlesAPendingEditFirst)
{
    start();
    // B2 becomes current before the edit.
    window->findChild<QAction*>(QStringLiteral("actionNextRecord"))->trigger();
    window->findChild<QAction*>(QStringLiteral("actionEditRecord"))->trigger();
    auto* name = window->findChild<QLineEdit*>(QStringLiteral("nameEdit"));
    name->setFocus();
    name->selectAll();
    QTest::keyClicks(name, QStringLiteral("Renamed"));

    // Yes: the edit is stored under the old ID first, then the ID changes with it.
    prompter.queueAnswer(Prompter::Answer::Yes);
    // Ok answers the completion message after the save and the ID change.
    prompter.queueAnswer(Prompter::Answer::Ok);
    whenShown("newIdWindow", [](QWidget* w) {
        w->findChild<QLineEdit*>(QStringLiteral("newIdEdit"))->setText(QStringLiteral("B9"));
        w->findChild<QPushButton*>(QStringLiteral("newIdOk"))->click();
    });
    window->findChild<QAction*>(QStringLiteral("actionEditAnimalId"))->trigger();
    // The save question is the first prompt.
    EXPECT_EQ(prompter.texts().value(0), QStringLiteral("Would you like to save changes?"));
    Database& db = home.workspace().db();
    EXPECT_EQ(TableRows::column(db, QStringLiteral("SELECT Id || ' ' || Name FROM Master ORDER BY Id")),
              (QStringList{"A1 Snake A1", "B9 Renamed", "C3 Snake C3"}));
    // Master2 carries the new ID too, so the change reaches both tables.
    EXPECT_EQ(TableRows::column(db, QStringLiteral("SELECT Id FROM Master2 ORDER BY Id")),
              (QStringList{"A1", "B9", "C3"}));
    EXPECT_FALSE(window->animalRecord().isEditing());

    // No: the edit is dropped, and the change goes on without it.
    window->findChild<QAction*>(QStringLiteral("actionEditRecord"))->trigger();
    name->setFocus();
    name->selectAll();
    QTest::keyClicks(name, QStringLiteral("Dropped"));
    prompter.clear();
    // After the first change A1 is current, so "Dropped" is typed over A1's name; No drops it and
    // Abort answers the second prompt.
    prompter.queueAnswer(Prompter::Answer::No);
    prompter.queueAnswer(Prompter::Answer::Abort);
    window->findChild<QAction*>(QStringLiteral("actionEditAnimalId"))->trigger();
    EXPECT_EQ(prompter.texts().size(), 2);
    // A1's stored name is unchanged and the field shows it again.
    EXPECT_EQ(TableRows::column(db, QStringLiteral("SELECT Name FROM Master WHERE Id = 'A1'")),
              QStringList{"Snake A1"});
    EXPECT_EQ(name->text(), QStringLiteral("Snake A1"));
    // Every queued answer was used, so each prompt came in the expected order.
    EXPECT_EQ(prompter.pendingAnswers(), 0u);
}

TEST_F(Navigation, HeaderNamesTheAnimalEveryTabShows)
{
    Database& db = home.workspace().db();
    ASSERT_TRUE(db.exec(QStringLiteral("UPDATE Master SET Species = 'Python regius', CommonName = 'Ball Python', "
                                       "Morph = 'Pastel', Sex = 'F' WHERE Id = 'A1'")));
    ASSERT_TRUE(db.exec(QStringLiteral("UPDATE Master SET Sex = 'U' WHERE Id = 'B2'")));
    start();
    auto* header = window->findChild<QLabel*>(QStringLiteral("animalHeader"));
    ASSERT_NE(header, nullptr);
    // Two spaces, a middle dot and two spaces join the header parts.
    const QString dot = QStringLiteral("  \u00b7  ");
    EXPECT_EQ(header->text(),
              QStringList({"A1", "Snake A1", "Python regius (Ball Python)", "Pastel", "Female"}).join(dot));
    EXPECT_TRUE(header->isVisible());
    auto* tabs = window->findChild<QTabWidget*>(QStringLiteral("tabs"));
    // Index 3 is the Genealogy tab, and the header stays visible there.
    tabs->setCurrentIndex(3);
    EXPECT_TRUE(header->isVisible());
    window->findChild<QAction*>(QStringLiteral("actionNextRecord"))->trigger();
    // B2 has no species or morph, so those parts are left out, and U reads Unsexed.
    EXPECT_EQ(header->text(), QStringList({"B2", "Snake B2", "Unsexed"}).join(dot));
}

TEST_F(Navigation, ClutchStoredFromTheActivityDialogShowsAtOnceOnClutchData)
{
    Database& db = home.workspace().db();
    // A1 is made female before the start, so it has a reproductive history.
    ASSERT_TRUE(db.exec(QStringLiteral("UPDATE Master SET Sex = 'F' WHERE Id = 'A1'")));
    start();
    auto* history = window->findChild<QTableView*>(QStringLiteral("reproductiveHistory"));
    ASSERT_EQ(history->model()->rowCount(), 0);
    // What the dialog's Save does: the clutch row is stored, then the page reports the clutch.
    TableRows::insert(db, QStringLiteral("Clutch"),
                      {{"FemaleID", "A1"}, {"ClutchID", "BP26-7*A1"}, {"Date", "2026-12-13"}, {"N_eggslaidgood", 5}});
    Q_EMIT window->activityPage()->activityFinished(true);
    // Reporting the finished activity switches to the Clutch Data tab and reloads the history.
    EXPECT_EQ(window->findChild<QTabWidget*>(QStringLiteral("tabs"))->currentWidget()->objectName(),
              QStringLiteral("ClutchDataTab"));
    ASSERT_EQ(history->model()->rowCount(), 1);
    // Columns read as a keeper names them.
    const QAbstractItemModel* model = history->model();
    QStringList titles;
    for (int c = 0; c < model->columnCount(); ++c)
        titles << model->headerData(c, Qt::Horizontal).toString();
    EXPECT_TRUE(titles.contains(QStringLiteral("Eggs Good"))) << titles.join(QLatin1Char('|')).toStdString();
    // The Clutch ID column is found by its title, so the check does not depend on column order.
    EXPECT_EQ(model->index(0, int(titles.indexOf(QStringLiteral("Clutch ID")))).data().toString(),
              QStringLiteral("BP26-7*A1"));
}

// The Genealogy tab: the ancestors' IDs are links with the hand cursor to their records, an ancestor the window
// does not show gives the locate message, the morph labels are filled when the tab opens, and Bacon Bits writes
// the first rows of the family tree.
TEST_F(Navigation, GenealogyLinksJumpToShownAncestors)
{
    Database& db = home.workspace().db();
    // A1's sire is C3.
    ASSERT_TRUE(db.exec(QStringLiteral("UPDATE Master SET SireID = 'C3', SireName = 'Snake C3' WHERE Id = 'A1'")));
    // Master2's GrandDamID holds A1's sire's dam, whose morph the siresDamMorph label shows.
    ASSERT_TRUE(db.exec(QStringLiteral("UPDATE Master2 SET GrandDamID = 'B2' WHERE Id = 'A1'")));
    ASSERT_TRUE(db.exec(QStringLiteral("UPDATE Master SET Morph = 'Pastel' WHERE Id = 'C3'")));
    // B2 is both the grand dam and sold.
    ASSERT_TRUE(db.exec(QStringLiteral("UPDATE Master SET Morph = 'Mojave', Sold = 1 WHERE Id = 'B2'")));
    start();
    auto* tabs = window->findChild<QTabWidget*>(QStringLiteral("tabs"));
    auto* genealogy = window->findChild<QWidget*>(QStringLiteral("GenealogyTab"));
    tabs->setCurrentWidget(genealogy);
    const auto label = [&](const char* name) { return window->findChild<QLabel*>(QString::fromLatin1(name))->text(); };
    const auto idEdit = [&](const char* name) {
        return window->findChild<QLineEdit*>(QString::fromLatin1(name) + QStringLiteral("IdEdit"));
    };
    EXPECT_EQ(label("sireMorph"), QStringLiteral("Pastel"));
    EXPECT_EQ(label("siresDamMorph"), QStringLiteral("Mojave"));
    // A1 has no dam, so the dam's morph label is empty.
    EXPECT_EQ(label("damMorph"), QString());

    // An empty ID keeps the normal cursor and a click does nothing.
    EXPECT_NE(idEdit("dam")->cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseClick(idEdit("dam"), Qt::LeftButton);
    EXPECT_EQ(shownId(), QStringLiteral("A1"));
    EXPECT_TRUE(prompter.shown().isEmpty());

    // The grand dam is sold: hidden by "Hide Sold Animals", she cannot be reached.
    window->findChild<QAction*>(QStringLiteral("actionHideSold"))->trigger();
    ASSERT_EQ(shownId(), QStringLiteral("A1"));
    // The non-empty ID still gets the hand cursor, but the click cannot reach a hidden animal and
    // shows a Plain message.
    EXPECT_EQ(idEdit("siresDam")->cursor().shape(), Qt::PointingHandCursor);
    prompter.clear();
    QTest::mouseClick(idEdit("siresDam"), Qt::LeftButton);
    EXPECT_EQ(prompter.texts(), QStringList{"Locate Record Failed.  Animal may be inactive."});
    EXPECT_EQ(prompter.shown().value(0).kind, Prompter::Kind::Plain);
    EXPECT_EQ(shownId(), QStringLiteral("A1"));

    prompter.clear();
    window->findChild<QPushButton*>(QStringLiteral("baconBitsButton"))->click();
    EXPECT_EQ(prompter.texts(), (QStringList{"start", "end"}));
    // group_concat gives one row per animal: A1 on side A with no morph, COALESCE turning a
    // missing morph into an empty string, and C3 on side S with Pastel.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT group_concat(id || ':' || side || ':' || COALESCE(morph, ''), ',') "
                                       "FROM treedata"))
                  .toString(),
              QStringLiteral("A1:A:,C3:S:Pastel"));

    // The sire is shown: a click makes him current, on the same tab, with his own lineage.
    EXPECT_EQ(idEdit("sire")->cursor().shape(), Qt::PointingHandCursor);
    // C3 has no sire of his own, so once he is current the sire field is empty, without the hand
    // cursor or a morph.
    QTest::mouseClick(idEdit("sire"), Qt::LeftButton);
    EXPECT_EQ(shownId(), QStringLiteral("C3"));
    EXPECT_EQ(tabs->currentWidget(), genealogy);
    EXPECT_EQ(idEdit("sire")->text(), QString());
    EXPECT_NE(idEdit("sire")->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(label("sireMorph"), QString());
}
