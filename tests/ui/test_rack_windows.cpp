/*
 * Exercises the rack operations window, the rack picker and the main window's rack lists against a
 * database built fresh for each test. The RackWindows fixture creates two racks, three coded
 * animals and one housed animal, then starts a MainWindow on a ScriptedPrompter, so each message
 * is recorded as text and each question takes the next queued answer. Tests act through buttons,
 * named actions, keys and synthetic mouse and context-menu events. They then check grid text and
 * colours, widget states and the rows left in Master, tubs, rack and Activity. TearDown closes any
 * open rack window and requires every queued answer to have been used.
 */
#include "animal_record.h"
#include "answering_keeper.h"
#include "gui_prompter.h"
#include "gui_test.h"
#include "main_window.h"
#include "main_window_start.h"
#include "rack_find_window.h"
#include "rack_grid.h"
#include "rack_maintenance_panel.h"
#include "rack_operations_window.h"
#include "rack_store.h"
#include "recording_output.h"
#include "report_launcher.h"
#include "scripted_prompter.h"
#include "table_rows.h"
#include "test_animals.h"
#include "test_home.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

using GuiTest::child;

// The shades of the grid: pale grey, green and red under dark text.
const QColor kEmpty(0xdd, 0xdd, 0xdd);
// Green marks a flagged tub and the reddish shade an occupied tub that is not flagged, as the
// selected and unselected checks below expect.
const QColor kSelected(0xbf, 0xe6, 0xbf);
const QColor kUnselected(0xf4, 0xc7, 0xc3);

/** The contrast ratio of two colours as the web accessibility guidelines work it out (1 to 21). */
double contrast(const QColor& a, const QColor& b)
{
    // Each channel, from 0 to 1, is linearised: values up to 0.03928 by a straight division, the
    // rest by the 2.4 power curve. The three are then weighted 0.2126, 0.7152 and 0.0722.
    const auto luminance = [](const QColor& c) {
        const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    // The brighter luminance goes on top, so the ratio is never below 1. For example, white on
    // black gives (1 + 0.05) / (0 + 0.05) = 21, and a colour against itself gives 1.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

/**
 * The main window on racks X (3 x 2) and Y (2 x 2) and three ball pythons with codes: A1 in tub 4 of X, B2 and C3
 * not housed.
 */
class RackWindows : public ::testing::Test
{
protected:
    // Racks, animals, codes and A1's housing are all written before the MainWindow is built and
    // started; only then is A1 made the current record.
    void SetUp() override
    {
        // When the platform variable is set, the run stops unless Qt picked that platform, so the
        // offscreen and xcb branches below run where intended.
        const QByteArray platform = qgetenv("VEXLO_TEST_PLATFORM");
        if (!platform.isEmpty()) {
            ASSERT_EQ(QGuiApplication::platformName(), QString::fromLatin1(platform));
        }
        // create takes the id, then columns, then rows: X is 3 columns by 2 rows, as the grid
        // sizes checked in the first test show.
        ASSERT_TRUE(store.create(QStringLiteral("X"), QStringLiteral("3"), QStringLiteral("2")));
        ASSERT_TRUE(store.create(QStringLiteral("Y"), QStringLiteral("2"), QStringLiteral("2")));
        int n = 0;
        for (const char* id : {"A1", "B2", "C3"}) {
            const QString animal = QString::fromLatin1(id);
            addAnimal(db, animal,
                      keptAnimal(animal, QStringLiteral("F"), QStringLiteral("Python regius"),
                                 QStringLiteral("Ball Python"), QStringLiteral("Pastel")));
            // Codes are nine characters: ++n makes them 000000001 for A1, 000000002 for B2 and
            // 000000003 for C3, which the scanner and picker tests type in.
            TableRows::insert(
                db, QStringLiteral("mastercodes"),
                {{QStringLiteral("Code"), QStringLiteral("00000000%1").arg(++n)}, {QStringLiteral("Id"), animal}});
        }
        // A1's place is written on both sides, in its tub row and in its Master record, so the
        // grid and placeOf agree that A1 is in X/4.
        ASSERT_TRUE(db.exec(QStringLiteral("UPDATE tubs SET Animalid = 'A1' WHERE Rackid = 'X' AND Tubid = 4")));
        ASSERT_TRUE(db.exec(QStringLiteral("UPDATE Master SET rackid = 'X', tubid = 4 WHERE Id = 'A1'")));
        // The ini file and the prompter's watch on the database are in place before the window
        // that uses them is constructed.
        writeZvIni(home, false);
        prompter.watch(db);
        window = std::make_unique<MainWindow>(ws, prompter, home.programFolder());
        startMainWindow(*window);
        ASSERT_TRUE(window->animalRecord().moveTo(QStringLiteral("A1")));
        window->showCurrentAnimal();
    }
    void TearDown() override
    {
        // A rack window still open at the end of a test is closed here, while the main window that
        // owns it still exists.
        if (window && window->rackWindow())
            window->rackWindow()->close();
        // An answer still queued means a question the test expected was never asked.
        EXPECT_EQ(prompter.pendingAnswers(), 0u);
    }

    RackOperationsWindow* openRacks()
    {
        GuiTest::trigger(window.get(), "actionRackOperations");
        RackOperationsWindow* racks = window->rackWindow();
        // When the action opens no window, the failure is recorded and nullptr is returned, which
        // the callers' ASSERT_TRUE then stops on.
        EXPECT_NE(racks, nullptr);
        if (racks) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(racks));
        }
        return racks;
    }
    QString placeOf(const QString& id)
    {
        // COALESCE turns a missing rack or tub into an empty part, so A1 reads "X/4" at the start
        // and an unhoused animal reads "/". An Id with no Master row gives an empty string through
        // value(0).
        return TableRows::column(db,
                                 QStringLiteral("SELECT COALESCE(rackid, '') || '/' || COALESCE(tubid, '') FROM "
                                                "Master WHERE Id = ?"),
                                 {id})
            .value(0);
    }
    QStringList occupants(const QString& rackId)
    {
        // Gives one entry per tub in tub order, with '-' for an empty tub. A rack with no tub rows
        // gives an empty list, which tells a deleted rack from an emptied one.
        return TableRows::column(
            db, QStringLiteral("SELECT COALESCE(Animalid, '-') FROM tubs WHERE Rackid = ? ORDER BY Tubid"), {rackId});
    }
    /** The centre of a tub's cell in the grid's viewport. */
    QPoint tubCentre(RackGrid* grid, int tub)
    {
        QTableWidgetItem* item = grid->tubItem(tub);
        EXPECT_NE(item, nullptr) << tub;
        // A tub with no cell yields a null point once the failure is recorded.
        return item ? grid->visualItemRect(item).center() : QPoint();
    }
    /** A double-click is the second press of a pair at the same place. */
    static void doubleClick(QWidget* viewport, const QPoint& pos)
    {
        QTest::mouseClick(viewport, Qt::LeftButton, {}, pos);
        QTest::mouseDClick(viewport, Qt::LeftButton, {}, pos);
    }
    // Processes events while polling done, for up to 5000 ms, and returns whether it became true.
    // It is used wherever a window closes or focus moves some time after the event that causes it.
    static bool waitFor(const std::function<bool()>& done) { return QTest::qWaitFor(done, 5000); }
    /** Right-clicks a tub (the context menu event the platform sends for it) and chooses a command of its menu. */
    void tubCommand(RackGrid* grid, int tub, const char* action)
    {
        const QPoint pos = tubCentre(grid, tub);
        // The event carries both the viewport-local position and its global equivalent, as a
        // platform's right-click would, and goes straight to the viewport without a real pointer.
        QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, pos, grid->viewport()->mapToGlobal(pos));
        QApplication::sendEvent(grid->viewport(), &menuEvent);
        // menuTub records the tub the menu was opened on; the action triggered next works on that
        // tub.
        ASSERT_EQ(grid->menuTub(), tub);
        // The menu is hidden and its action triggered directly, so no popup is left open waiting
        // for a click.
        grid->tubMenu()->hide();
        GuiTest::trigger(grid->tubMenu(), action);
    }

    // Declaration order is construction order: home comes first, then its workspace and database,
    // the prompter, and store, which needs both db and prompter. window is built later, in SetUp.
    TestHome home;
    Workspace& ws = home.workspace();
    Database& db = ws.db();
    ScriptedPrompter prompter;
    RackStore store{db, prompter};
    std::unique_ptr<MainWindow> window;
};

TEST_F(RackWindows, OpensOnTheCurrentAnimalsRackWhileTheMainWindowWaits)
{
    RackOperationsWindow* racks = openRacks();
    ASSERT_TRUE(racks);
    EXPECT_EQ(racks->windowTitle(), QStringLiteral("Rack Operations"));
    EXPECT_EQ(racks->currentRack(), QStringLiteral("X"));
    // The main window stays disabled while the rack window is open, and is enabled again once it
    // closes.
    EXPECT_FALSE(window->isEnabled());
    RackGrid* grid = racks->grid();
    // A 3 x 2 rack gives a grid one larger each way: a title row and a title column, hence 3 rows
    // and 4 columns. The corner cell holds the rack id.
    ASSERT_EQ(grid->rowCount(), 3);
    ASSERT_EQ(grid->columnCount(), 4);
    EXPECT_EQ(grid->item(0, 0)->text(), QStringLiteral("X"));
    EXPECT_EQ(grid->item(0, 3)->text(), QStringLiteral("Column 3"));
    EXPECT_EQ(grid->item(2, 0)->text(), QStringLiteral("Row 2"));
    // The titles take a narrow band; the tubs share the rest.
    EXPECT_LT(grid->rowHeight(0) * 2, grid->rowHeight(1));
    EXPECT_LT(grid->columnWidth(0), grid->columnWidth(1));
    // 3 x 2: tubs 1 2 3 above 4 5 6.
    EXPECT_EQ(grid->item(1, 3)->text(), QStringLiteral("Bin 3"));
    // Animal, food type, food state, quantity and morph, single blanks between them; no quantity while no feeding is
    // prepared (a stray "0" in every occupied tub).
    EXPECT_EQ(grid->item(2, 1)->text(), QStringLiteral("Bin 4 A1    "));
    // Tubs run row by row, so tub n sits at row (n - 1) / 3 + 1 and column (n - 1) % 3 + 1. Tub 4
    // is at (2, 1); it is occupied and unflagged, so it gets the unselected shade, while the empty
    // tub 5 at (2, 2) is grey. The four blanks after A1 come from the four empty fields that
    // follow it.
    EXPECT_EQ(grid->item(2, 1)->background().color(), kUnselected);
    EXPECT_EQ(grid->item(2, 2)->background().color(), kEmpty);
    // The main window's own list of racks is the window's.
    EXPECT_EQ(child<QComboBox>(racks, "rackList")->count(), 2);

    // Another workstation prepares rack Y meanwhile; this window prepares X.
    ASSERT_TRUE(db.exec(QStringLiteral("UPDATE tubs SET Flagged = 1, Foodtype = 'Rat', Foodqty = 1 WHERE Rackid = "
                                       "'Y' AND Tubid = 1")));
    // Select All flags only the occupied tubs of this rack: tub 4 turns green, while the empty tub
    // 1 at (1, 1) stays grey.
    QTest::mouseClick(child<QPushButton>(racks, "selectAllButton"), Qt::LeftButton);
    EXPECT_EQ(grid->item(2, 1)->background().color(), kSelected);
    EXPECT_EQ(grid->item(1, 1)->background().color(), kEmpty);
    QTest::mouseClick(child<QPushButton>(racks, "prepFeedingsButton"), Qt::LeftButton);

    racks->close();
    // The query lists Rackid, Tubid, ':', Flagged, food type and quantity. The only row left,
    // Y1:1Rat1, is Y's tub 1, flagged with one rat and untouched by X's close.
    EXPECT_TRUE(window->isEnabled());
    // Closing drops what this window prepared, and only that.
    EXPECT_EQ(TableRows::column(db, QStringLiteral("SELECT Rackid || Tubid || ':' || Flagged || COALESCE(Foodtype, '') "
                                                   "|| Foodqty FROM tubs WHERE Flagged OR Foodqty <> 0 OR "
                                                   "COALESCE(Foodtype, '') <> ''")),
              QStringList{QStringLiteral("Y1:1Rat1")});
}

TEST_F(RackWindows, OpensOnTheFirstRackOrSaysHowToChooseOneWithTheCommandsDisabled)
{
    // B2 lives in no rack: the first rack is shown, ready to work with.
    ASSERT_TRUE(window->animalRecord().moveTo(QStringLiteral("B2")));
    window->showCurrentAnimal();
    RackOperationsWindow* racks = openRacks();
    ASSERT_TRUE(racks);
    EXPECT_EQ(racks->currentRack(), QStringLiteral("X"));
    EXPECT_EQ(child<QComboBox>(racks, "rackList")->currentText(), QStringLiteral("X"));
    EXPECT_EQ(racks->grid()->rowCount(), 3);
    EXPECT_TRUE(child<QPushButton>(racks, "selectAllButton")->isEnabled());
    EXPECT_FALSE(child<QLabel>(racks, "noRackHint")->isVisible());
    racks->close();
    // Each round waits until the main window has let go of the closed rack window, so the next
    // openRacks gets a new one.
    ASSERT_TRUE(waitFor([this] { return window->rackWindow() == nullptr; }));

    // An animal whose rack is gone, and then no rack at all: a hint, and nothing that needs a rack can be pressed.
    ASSERT_TRUE(db.exec(QStringLiteral("UPDATE Master SET rackid = 'Gone', tubid = 1 WHERE Id = 'B2'")));
    // refresh re-reads the record, so the window sees the rack id that was changed directly in the
    // database.
    window->animalRecord().refresh();
    window->showCurrentAnimal();
    // Every button and menu action listed needs a current rack, and each must be disabled in both
    // rounds.
    const char* buttons[] = {"selectAllButton", "prepFeedingsButton", "postFeedingsButton", "printRackLabelButton"};
    const char* actions[] = {"actionClearRack",    "actionDeleteRack",   "actionBuildRackWithScanner",
                             "actionUpdateMorphs", "actionCageCards5x7", "actionPrintRackSheet"};
    // The first round keeps both racks, so only B2's missing rack leaves nothing chosen. The
    // second deletes every rack row, which changes the hint's wording.
    for (const bool anyRack : {true, false}) {
        SCOPED_TRACE(anyRack ? "racks exist" : "no rack");
        if (!anyRack) {
            ASSERT_TRUE(db.exec(QStringLiteral("DELETE FROM rack")));
        }
        racks = openRacks();
        ASSERT_TRUE(racks);
        // An empty currentRack means no rack is chosen; unlike the unhoused case above, neither
        // round falls back to X.
        EXPECT_EQ(racks->currentRack(), QString());
        auto* hint = child<QLabel>(racks, "noRackHint");
        EXPECT_TRUE(hint->isVisible());
        EXPECT_EQ(hint->text(), anyRack ? QStringLiteral("No rack is chosen.  Choose one under \"Select Rack\", scan "
                                                         "a rack label, or make a new one with File > New Rack.")
                                        : QStringLiteral("No rack has been made yet.  Make one with File > New Rack."));
        for (const char* name : buttons)
            EXPECT_FALSE(child<QPushButton>(racks, name)->isEnabled()) << name;
        for (const char* name : actions)
            EXPECT_FALSE(racks->findChild<QAction*>(QString::fromLatin1(name))->isEnabled()) << name;
        EXPECT_FALSE(racks->maintenancePanel()->isEnabled());
        if (anyRack) {
            // Choosing a rack brings the commands back.
            racks->selectRack(QStringLiteral("Y"));
            EXPECT_FALSE(hint->isVisible());
            EXPECT_TRUE(child<QPushButton>(racks, "selectAllButton")->isEnabled());
            EXPECT_TRUE(racks->findChild<QAction*>(QStringLiteral("actionClearRack"))->isEnabled());
        }
        racks->close();
        ASSERT_TRUE(waitFor([this] { return window->rackWindow() == nullptr; }));
    }
    // Nothing went through the prompter in either round; the hint is the only thing the keeper is
    // shown.
    EXPECT_TRUE(prompter.shown().isEmpty());
}

TEST_F(RackWindows, GridCellsAreCalmReadableAndOfASensibleSize)
{
    // A 6 x 2 rack in the window's usual size: cells must not swell into blocks.
    ASSERT_TRUE(store.create(QStringLiteral("Six"), QStringLiteral("6"), QStringLiteral("2")));
    // In Six, tub 1 holds B2, flagged and with a morph, and tub 2 holds C3, unflagged. Tubs 1, 2
    // and 3 therefore give one cell of each shade.
    ASSERT_TRUE(
        db.exec(QStringLiteral("UPDATE tubs SET Animalid = 'B2', Flagged = 1, morph = 'Pastel' WHERE Rackid = 'Six' "
                               "AND Tubid = 1")));
    ASSERT_TRUE(db.exec(QStringLiteral("UPDATE tubs SET Animalid = 'C3' WHERE Rackid = 'Six' AND Tubid = 2")));
    RackOperationsWindow* racks = openRacks();
    ASSERT_TRUE(racks);
    racks->selectRack(QStringLiteral("Six"));
    RackGrid* grid = racks->grid();
    // Row heights are judged in lines of the grid's own font, between 3 and 5 line spacings plus 8
    // pixels, so the bounds follow whatever font is in use.
    const int line = grid->fontMetrics().lineSpacing();
    // Each of the six tub columns must be 110 to 190 pixels wide; column 0 is the title column and
    // is not checked.
    for (int c = 1; c <= 6; ++c) {
        EXPECT_LE(grid->columnWidth(c), 190) << c;
        EXPECT_GE(grid->columnWidth(c), 110) << c;
    }
    for (int r = 1; r <= 2; ++r) {
        EXPECT_LE(grid->rowHeight(r), 5 * line + 8) << r;
        EXPECT_GE(grid->rowHeight(r), 3 * line + 8) << r;
    }
    // Same meanings, calmer colours: no pure red or lime, and dark text that reads well on every shade.
    const QTableWidgetItem* selected = grid->tubItem(1);
    const QTableWidgetItem* unselected = grid->tubItem(2);
    const QTableWidgetItem* empty = grid->tubItem(3);
    EXPECT_EQ(selected->background().color(), kSelected);
    EXPECT_EQ(unselected->background().color(), kUnselected);
    EXPECT_EQ(empty->background().color(), kEmpty);
    // hsvSaturation runs from 0 to 255, so anything below 80 is a muted shade. The empty cell is
    // left out of the contrast check.
    for (const QTableWidgetItem* cell : {selected, unselected, empty}) {
        const QColor back = cell->background().color();
        EXPECT_NE(back, QColor(Qt::red));
        EXPECT_NE(back, QColor(0x00, 0xff, 0x00));
        EXPECT_LT(back.hsvSaturation(), 80) << back.name().toStdString();
        if (cell != empty) {
            EXPECT_GE(contrast(back, cell->foreground().color()), 7.0) << back.name().toStdString();
        }
    }
    EXPECT_NE(kSelected, kUnselected);
    // Tub 1 shows B2, then the blank food type, state and quantity, then the morph.
    EXPECT_EQ(selected->text(), QStringLiteral("Bin 1 B2    Pastel"));
}

TEST_F(RackWindows, FoodForAllSelectedTubsAndTheKeyboardBackOnTheGridAfterOk)
{
    // B2 joins A1 in rack X, so Select All flags two tubs. waterdue 7 is a marker, checked again
    // after a stray key later on.
    ASSERT_TRUE(db.exec(QStringLiteral("UPDATE tubs SET Animalid = 'B2' WHERE Rackid = 'X' AND Tubid = 5")));
    ASSERT_TRUE(db.exec(QStringLiteral("UPDATE rack SET waterdue = 7 WHERE Rackid = 'X'")));
    RackOperationsWindow* racks = openRacks();
    ASSERT_TRUE(racks);
    RackGrid* grid = racks->grid();
    QTest::mouseClick(child<QPushButton>(racks, "selectAllButton"), Qt::LeftButton);
    QTest::mouseClick(child<QPushButton>(racks, "prepFeedingsButton"), Qt::LeftButton);
    // Neither animal was ever fed: the message names both tubs.
    EXPECT_TRUE(prompter.texts().last().endsWith(QStringLiteral(
        "2 selected tubs have no food item (tubs 4, 5).  Choose one with \"Set food for selected tubs\" or \"Change "
        "Food Item\": a tub without a food item is not posted.")))
        << prompter.texts().last().toStdString();

    // The rack window is made active before the tub menu is used, so the focus checks after OK
    // concern this window.
    racks->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(racks));
    tubCommand(grid, 5, "actionSetFoodForSelected");
    auto* editor = child<QWidget>(racks, "foodEditor");
    ASSERT_TRUE(editor->isVisible());
    auto* type = child<QComboBox>(racks, "foodTypeCombo");
    type->setCurrentIndex(type->findText(QStringLiteral("Small Mouse")));
    child<QComboBox>(racks, "foodStateCombo")->setCurrentIndex(2); // FT
    child<QSpinBox>(racks, "foodQtyBox")->setValue(2);
    QTest::mouseClick(child<QPushButton>(racks, "foodOkButton"), Qt::LeftButton);
    EXPECT_FALSE(editor->isVisible());
    // Set food for selected tubs writes the same type, state and quantity into every flagged tub,
    // not only into tub 5 where the menu was opened.
    EXPECT_EQ(TableRows::column(db, QStringLiteral("SELECT Tubid || ':' || Foodtype || '|' || Foodstate || '|' || "
                                                   "Foodqty FROM tubs WHERE Rackid = 'X' AND Flagged ORDER BY Tubid")),
              (QStringList{QStringLiteral("4:Small Mouse|FT|2"), QStringLiteral("5:Small Mouse|FT|2")}));

    // A stray key after OK lands on the grid, not in a schedule box where it would be stored.
    const auto press = [racks](int key) {
        // Keys go to whatever widget has focus, as a keeper's typing would, and fall back to the
        // rack window when nothing has focus.
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : racks, Qt::Key(key));
    };
    // On failure, the name of the widget holding focus is printed, or "none".
    EXPECT_TRUE(waitFor([grid] { return QApplication::focusWidget() == grid; }))
        << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "none");
    tubCommand(grid, 4, "actionChangeFoodItem");
    ASSERT_TRUE(editor->isVisible());
    child<QSpinBox>(racks, "foodQtyBox")->setValue(3);
    QTest::mouseClick(child<QPushButton>(racks, "foodOkButton"), Qt::LeftButton);
    // The 5 must not reach the water schedule box: waterdue still reads 7, and tub 4 keeps the
    // quantity 3 set just before.
    press(Qt::Key_5);
    EXPECT_EQ(TableRows::column(db, QStringLiteral("SELECT waterdue FROM rack WHERE Rackid = 'X'")),
              QStringList{QStringLiteral("7")});
    EXPECT_EQ(TableRows::column(db, QStringLiteral("SELECT Foodqty FROM tubs WHERE Rackid = 'X' AND Tubid = 4")),
              QStringList{QStringLiteral("3")});

    // Both tubs now post.
    prompter.queueAnswer(Prompter::Answer::Yes);
    // Posting is confirmed with Yes. It writes one Activity row per flagged tub and closes the
    // rack window: A1 gets the changed 3, and B2 keeps 2.
    QTest::mouseClick(child<QPushButton>(racks, "postFeedingsButton"), Qt::LeftButton);
    ASSERT_TRUE(waitFor([this] { return window->rackWindow() == nullptr; }));
    EXPECT_EQ(TableRows::column(db, QStringLiteral("SELECT Id || ':' || FoodType || '|' || FoodQty FROM Activity "
                                                   "ORDER BY Id")),
              (QStringList{QStringLiteral("A1:Small Mouse|3"), QStringLiteral("B2:Small Mouse|2")}));
}

TEST_F(RackWindows, ClearRackDisablesPostFeedingsAndDropsTheRacksPreparationOnly)
{
    // Y's tub 1 is prepared outside this window, and clearing X must leave it alone.
    ASSERT_TRUE(db.exec(QStringLiteral("UPDATE tubs SET Flagged = 1, Foodtype = 'Rat', Foodqty = 1 WHERE Rackid = "
                                       "'Y' AND Tubid = 1")));
    RackOperationsWindow* racks = openRacks();
    ASSERT_TRUE(racks);
    auto* post = child<QPushButton>(racks, "postFeedingsButton");
    QTest::mouseClick(child<QPushButton>(racks, "selectAllButton"), Qt::LeftButton);
    QTest::mouseClick(child<QPushButton>(racks, "prepFeedingsButton"), Qt::LeftButton);
    ASSERT_TRUE(post->isEnabled());

    // Ok confirms the clear.
    prompter.queueAnswer(Prompter::Answer::Ok);
    GuiTest::trigger(racks, "actionClearRack");
    EXPECT_FALSE(post->isEnabled());
    // The query also picks up any tub holding an animal. Only Y1 remains, with '-' for no animal,
    // so clearing X removed A1 from tub 4 along with X's flags and food.
    EXPECT_EQ(TableRows::column(db, QStringLiteral("SELECT Rackid || Tubid || ':' || Flagged || COALESCE(Foodtype, '') "
                                                   "|| Foodqty || COALESCE(Animalid, '-') FROM tubs WHERE Flagged OR "
                                                   "Foodqty <> 0 OR COALESCE(Animalid, '') <> ''")),
              QStringList{QStringLiteral("Y1:1Rat1-")});
    // Coming back to the cleared rack does not bring Post Feedings back.
    racks->selectRack(QStringLiteral("Y"));
    // Switching to Y and back reloads X, and Post Feedings stays off because X has nothing
    // prepared any more.
    racks->selectRack(QStringLiteral("X"));
    EXPECT_FALSE(post->isEnabled());
}

TEST_F(RackWindows, EmptyTub999IsPaintedGrey)
{
    // 37 columns by 27 rows make 37 x 27 = 999 tubs. The last one, tub 999, sits in the bottom row
    // 27 and the rightmost column 37, because the title row and column take index 0.
    ASSERT_TRUE(store.create(QStringLiteral("Big"), QStringLiteral("37"), QStringLiteral("27")));
    RackOperationsWindow* racks = openRacks();
    ASSERT_TRUE(racks);
    racks->selectRack(QStringLiteral("Big"));
    QTableWidgetItem* tub = racks->grid()->tubItem(999);
    ASSERT_TRUE(tub);
    EXPECT_EQ(racks->grid()->row(tub), 27);
    EXPECT_EQ(racks->grid()->column(tub), 37);
    EXPECT_EQ(tub->text(), QStringLiteral("Bin 999"));
    EXPECT_EQ(tub->background().color(), kEmpty);
}

TEST_F(RackWindows, NewRackIsRefusedUntilItsIdAndSizeAreRight)
{
    RackOperationsWindow* racks = openRacks();
    ASSERT_TRUE(racks);
    // New Rack turns the window into an entry form and disables the rack list until a rack is
    // created.
    GuiTest::trigger(racks, "actionNewRack");
    auto* id = child<QLineEdit>(racks, "rackIdEdit");
    auto* columns = child<QLineEdit>(racks, "columnsEdit");
    auto* rows = child<QLineEdit>(racks, "rowsEdit");
    ASSERT_TRUE(id && columns && rows);
    EXPECT_TRUE(id->isEnabled());
    // The id box starts with prompt text that counts as no id, so the first Create press is
    // refused with a request for one.
    EXPECT_EQ(id->text(), QStringLiteral("Enter Rack ID Here"));
    EXPECT_FALSE(child<QComboBox>(racks, "rackList")->isEnabled());
    // This snapshot of every table must be unchanged after the three refused presses.
    const QStringList before = TableRows::dumpAll(db);

    GuiTest::click(racks, "createRackButton");
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("Please enter a Rack ID for the new rack.")});
    id->setText(QStringLiteral("Z"));
    columns->clear();
    QTest::keyClicks(columns, QStringLiteral("40"));
    rows->clear();
    // 40 x 25 = 1000 tubs is refused, while the Big rack of 37 x 27 = 999 is accepted through
    // RackStore elsewhere in this file.
    QTest::keyClicks(rows, QStringLiteral("25"));
    prompter.clear();
    GuiTest::click(racks, "createRackButton");
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("Rack is too Large.")});
    rows->clear();
    // A row count that is not a number gives a single message, whose text begins as checked.
    QTest::keyClicks(rows, QStringLiteral("two"));
    prompter.clear();
    GuiTest::click(racks, "createRackButton");
    ASSERT_EQ(prompter.texts().size(), 1);
    EXPECT_TRUE(prompter.texts().first().startsWith(QStringLiteral("The number of columns and the number of rows")));
    EXPECT_EQ(TableRows::dumpAll(db), before);

    // Typing a size redraws the grid; "Create Rack" stores the rack and shows it.
    columns->clear();
    QTest::keyClicks(columns, QStringLiteral("2"));
    rows->clear();
    QTest::keyClicks(rows, QStringLiteral("3"));
    // Typing 2 columns and 3 rows redraws the grid at once: 3 tub rows plus the title row make 4.
    EXPECT_EQ(racks->grid()->rowCount(), 4);
    prompter.clear();
    GuiTest::click(racks, "createRackButton");
    EXPECT_TRUE(prompter.texts().isEmpty()) << prompter.texts().join('|').toStdString();
    EXPECT_EQ(racks->currentRack(), QStringLiteral("Z"));
    // The new rack gets one tubs row per tub, 2 x 3 = 6, all of them empty.
    EXPECT_EQ(occupants(QStringLiteral("Z")).size(), 6);
    EXPECT_TRUE(child<QComboBox>(racks, "rackList")->isEnabled());
    EXPECT_EQ(child<QComboBox>(racks, "rackList")->currentText(), QStringLiteral("Z"));
}

TEST_F(RackWindows, DeletingTheRackEmptiesItsAnimalsPlacesAndClosesTheWindow)
{
    RackOperationsWindow* racks = openRacks();
    ASSERT_TRUE(racks);
    prompter.queueAnswer(Prompter::Answer::Ok);
    GuiTest::trigger(racks, "actionDeleteRack");
    // Ok answers the confirmation, which is the only message shown.
    EXPECT_EQ(prompter.texts(),
              QStringList{QStringLiteral("Are you sure you want to delete the rack X and all of the tub info?")});
    // A1 loses its place ("/"), and X's tub rows are gone entirely: an empty list, not six dashes.
    EXPECT_EQ(placeOf(QStringLiteral("A1")), QStringLiteral("/"));
    EXPECT_TRUE(occupants(QStringLiteral("X")).isEmpty());
    EXPECT_TRUE(waitFor([&] { return !window->rackWindow(); }));
    EXPECT_TRUE(window->isEnabled());
    // The record held by the main window also shows no rack id.
    EXPECT_TRUE(window->animalRecord().values().text(AnimalValues::Part::Master, QStringLiteral("rackid")).isEmpty());
}

TEST_F(RackWindows, BuildingWithTheScannerTakesOneCodeALine)
{
    RackOperationsWindow* racks = openRacks();
    ASSERT_TRUE(racks);
    racks->selectRack(QStringLiteral("Y"));
    GuiTest::trigger(racks, "actionBuildRackWithScanner");
    // Two instructions are shown before the scan box opens.
    EXPECT_EQ(prompter.texts(),
              QStringList({QStringLiteral("Start Scanning at Tub 1 {in the top row} and scan from left to right, then "
                                          "move to the next row."),
                           QStringLiteral("If you need to leave a tub empty, press enter to create a blank line.")}));
    auto* scans = child<QPlainTextEdit>(racks, "buildScansEdit");
    ASSERT_TRUE(scans);
    EXPECT_TRUE(scans->isVisible());
    scans->setFocus();
    // Each line is one tub: B2's code, an empty line for tub 2, then A1's code with no final
    // Return. Tub 4 gets no line and stays empty.
    QTest::keyClicks(scans, QStringLiteral("000000002"));
    QTest::keyClick(scans, Qt::Key_Return);
    QTest::keyClick(scans, Qt::Key_Return);
    QTest::keyClicks(scans, QStringLiteral("000000001"));
    GuiTest::click(racks, "processScansButton");
    // Y now reads B2, -, A1, -, and A1 has left X/4 for Y/3, so processing also takes an animal
    // out of its old tub.
    EXPECT_EQ(occupants(QStringLiteral("Y")), QStringList({"B2", "-", "A1", "-"}));
    EXPECT_EQ(occupants(QStringLiteral("X")), QStringList({"-", "-", "-", "-", "-", "-"}));
    EXPECT_EQ(placeOf(QStringLiteral("A1")), QStringLiteral("Y/3"));
    // Processing the scans closes the rack window.
    EXPECT_TRUE(waitFor([&] { return !window->rackWindow(); }));
}

TEST_F(RackWindows, RackScanBoxChoosesARackByCode)
{
    RackOperationsWindow* racks = openRacks();
    ASSERT_TRUE(racks);
    auto* scan = child<QLineEdit>(racks, "rackScanEdit");
    ASSERT_TRUE(scan);
    racks->activateWindow();
    scan->setFocus();
    // A rack code typed into the box chooses Y without Enter, and the box clears for the next
    // scan.
    QTest::keyClicks(scan, QStringLiteral("rack00002"));
    EXPECT_EQ(racks->currentRack(), QStringLiteral("Y"));
    EXPECT_TRUE(scan->text().isEmpty());
    // An unknown rack code shows one message and leaves Y chosen.
    QTest::keyClicks(scan, QStringLiteral("RACK00077"));
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("no fucking rack was found. what the shit?")});
    EXPECT_EQ(racks->currentRack(), QStringLiteral("Y"));
    // An animal code, here A1's, typed into the rack box is cleared without any new message; the
    // count stays at one.
    QTest::keyClicks(scan, QStringLiteral("000000001"));
    EXPECT_TRUE(scan->text().isEmpty());
    EXPECT_EQ(prompter.texts().size(), 1);
}

TEST_F(RackWindows, ShiftOverATubShowsItsAnimalsName)
{
    RackOperationsWindow* racks = openRacks();
    ASSERT_TRUE(racks);
    RackGrid* grid = racks->grid();
    auto* tubLabel = child<QLabel>(racks, "tubNumberLabel");
    auto* name = child<QLabel>(racks, "animalNameLabel");
    racks->activateWindow();
    grid->setFocus();
    const QPoint over = tubCentre(grid, 4);
    QTest::mouseMove(grid->viewport(), over);
    // The offscreen platform has no pointer to move: the move reaches the grid as the pointer's event would.
    if (QGuiApplication::platformName() == QLatin1String("offscreen")) {
        // The event carries no buttons and no modifiers, as a bare pointer move does.
        QMouseEvent move(QEvent::MouseMove, over, grid->viewport()->mapToGlobal(over), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(grid->viewport(), &move);
    }
    // Hovering names the tub under the pointer; the animal's name stays blank until Shift is held
    // down.
    EXPECT_TRUE(waitFor([&] { return tubLabel->text() == QStringLiteral("4"); })) << tubLabel->text().toStdString();
    EXPECT_TRUE(name->text().isEmpty());
    // Holding Shift fills in the name of tub 4's animal. The key is released afterwards, so no
    // modifier is left held down.
    QTest::keyPress(grid, Qt::Key_Shift, Qt::ShiftModifier);
    EXPECT_TRUE(waitFor([&] { return name->text() == QStringLiteral("Name of A1"); })) << name->text().toStdString();
    QTest::keyRelease(grid, Qt::Key_Shift);
}

TEST_F(RackWindows, DoubleClickShowsTheTubsAnimalInTheMainWindow)
{
    // B2 is made current first, so the final check proves that the double-click moved the record
    // to A1.
    ASSERT_TRUE(window->animalRecord().moveTo(QStringLiteral("B2")));
    RackOperationsWindow* racks = openRacks();
    ASSERT_TRUE(racks);
    racks->selectRack(QStringLiteral("X"));
    // Tub 1 is empty: the message is shown and the rack window stays open.
    doubleClick(racks->grid()->viewport(), tubCentre(racks->grid(), 1));
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("Animal not found. Possibly Marked Inactive.")});
    EXPECT_TRUE(window->rackWindow());
    // Tub 4 holds A1: the rack window closes and the main window moves to A1.
    doubleClick(racks->grid()->viewport(), tubCentre(racks->grid(), 4));
    EXPECT_TRUE(waitFor([&] { return !window->rackWindow(); }));
    EXPECT_EQ(window->animalRecord().currentId(), QStringLiteral("A1"));
}

TEST_F(RackWindows, PickerPlacesByScanAndReportsWhereAnAnimalIs)
{
    RackOperationsWindow* racks = openRacks();
    ASSERT_TRUE(racks);
    racks->selectRack(QStringLiteral("Y"));
    // Place Animal on Y's tub 2 opens the picker, a window the main window owns.
    tubCommand(racks->grid(), 2, "actionPlaceAnimal");
    RackFindWindow* picker = window->rackFind();
    ASSERT_TRUE(picker->isVisible());
    EXPECT_EQ(picker->windowTitle(), QStringLiteral("RackFind"));
    auto* list = child<QTableWidget>(picker, "pickerList");
    // The list holds all three animals, housed or not, with A1 first.
    ASSERT_EQ(list->rowCount(), 3);
    EXPECT_EQ(list->item(0, 0)->text(), QStringLiteral("A1"));
    auto* species = child<QComboBox>(picker, "speciesCombo");
    EXPECT_EQ(species->itemText(0), QStringLiteral("Show All Species"));
    // By name and one species; "Show All Species" lifts the species filter again.
    ASSERT_TRUE(db.exec(QStringLiteral("UPDATE Master SET Species = 'Boa imperator', Name = 'Aaron' WHERE Id = 'C3'")));
    // showFor reloads the picker after the direct Master update, which gives C3 another species
    // and a name that sorts first.
    picker->showFor(QStringLiteral("Y"), 2);
    auto* filter = child<QCheckBox>(picker, "speciesFilterCheck");
    QTest::mouseClick(child<QRadioButton>(picker, "sortByNameRadio"), Qt::LeftButton);
    EXPECT_EQ(list->item(0, 0)->text(), QStringLiteral("C3"));
    species->setCurrentIndex(species->findText(QStringLiteral("Python regius")));
    // setCurrentIndex does not emit activated, which Qt keeps for user choices, so the signal is
    // emitted by hand as a user's pick would.
    emit species->activated(species->currentIndex());
    EXPECT_EQ(list->rowCount(), 3) << "the species counts only with the check box";
    // With the check box on, the species filter drops C3, leaving A1 and B2.
    QTest::mouseClick(filter, Qt::LeftButton);
    ASSERT_EQ(list->rowCount(), 2);
    EXPECT_EQ(list->item(0, 0)->text(), QStringLiteral("A1"));
    // Going back to Show All Species clears the check box as well.
    species->setCurrentIndex(0);
    emit species->activated(0);
    EXPECT_FALSE(filter->isChecked());
    EXPECT_EQ(list->rowCount(), 3);
    // Sorting by Id again puts A1 at row 0 for the double-click below.
    QTest::mouseClick(child<QRadioButton>(picker, "sortByIdRadio"), Qt::LeftButton);

    // Scanned: nothing until nine characters; the code is found and the animal placed.
    auto* scan = child<QLineEdit>(picker, "pickerScanEdit");
    picker->activateWindow();
    scan->setFocus();
    // Eight characters do nothing. The ninth completes C3's code 000000003, and the animal is
    // placed in Y/2 without Enter.
    QTest::keyClicks(scan, QStringLiteral("00000000"));
    EXPECT_TRUE(picker->isVisible());
    QTest::keyClicks(scan, QStringLiteral("3"));
    EXPECT_FALSE(picker->isVisible());
    EXPECT_TRUE(scan->text().isEmpty());
    EXPECT_EQ(occupants(QStringLiteral("Y")), QStringList({"-", "C3", "-", "-"}));
    EXPECT_EQ(placeOf(QStringLiteral("C3")), QStringLiteral("Y/2"));
    // The grid cell shows the new occupant at once.
    EXPECT_EQ(racks->grid()->tubItem(2)->text(), QStringLiteral("Bin 2 C3    Pastel"));

    // A double-click on an animal housed elsewhere says where it is.
    tubCommand(racks->grid(), 3, "actionPlaceAnimal");
    ASSERT_TRUE(picker->isVisible());
    // A1 is in X/4, so the picker refuses it, names that place and hides, leaving Y unchanged.
    doubleClick(list->viewport(), list->visualItemRect(list->item(0, 0)).center());
    EXPECT_EQ(prompter.texts(), QStringList({QStringLiteral("This Animal is already in another location.  You must "
                                                            "remove it from the current location first."),
                                             QStringLiteral("The current location is Rack X Bin 4.")}));
    EXPECT_FALSE(picker->isVisible());
    EXPECT_EQ(occupants(QStringLiteral("Y")), QStringList({"-", "C3", "-", "-"}));

    // An unknown code, cased by the setting, is reported.
    prompter.clear();
    tubCommand(racks->grid(), 3, "actionPlaceAnimal");
    picker->activateWindow();
    scan->setFocus();
    // Nine unknown characters are looked up as soon as the last one arrives, and the message shows
    // them upper-cased.
    QTest::keyClicks(scan, QStringLiteral("abcdefghi"));
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("Scan Code Not Found in System for ABCDEFGHI")});
    EXPECT_FALSE(picker->isVisible());

    // Remove Animal empties Y's tub 2 and clears C3's place in Master.
    tubCommand(racks->grid(), 2, "actionRemoveAnimal");
    EXPECT_EQ(occupants(QStringLiteral("Y")), QStringList({"-", "-", "-", "-"}));
    EXPECT_EQ(placeOf(QStringLiteral("C3")), QStringLiteral("/"));
}

TEST_F(RackWindows, GeneralTabListsMoveTheCurrentAnimal)
{
    auto* rackList = child<QComboBox>(window.get(), "rackList");
    auto* binList = child<QComboBox>(window.get(), "binList");
    ASSERT_TRUE(rackList && binList);
    // The popup is opened and closed once before the count check, which expects both racks listed.
    rackList->showPopup();
    rackList->hidePopup();
    EXPECT_EQ(rackList->count(), 2);
    rackList->setCurrentIndex(rackList->findText(QStringLiteral("Y")));
    // As with the picker's combo box, activated is emitted by hand because setCurrentIndex does
    // not send it.
    emit rackList->activated(rackList->currentIndex());
    ASSERT_EQ(binList->count(), 4);
    EXPECT_EQ(binList->itemText(3), QStringLiteral("4"));
    // Bins run from 1 to 4, as index 3 holding "4" shows, so index 1 is bin 2 and A1 moves from
    // X/4 to Y/2.
    binList->setCurrentIndex(1);
    emit binList->activated(1);
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("Location changed from Rack X Bin 4.")});
    EXPECT_EQ(occupants(QStringLiteral("X")), QStringList({"-", "-", "-", "-", "-", "-"}));
    EXPECT_EQ(occupants(QStringLiteral("Y")), QStringList({"-", "A1", "-", "-"}));
    EXPECT_EQ(placeOf(QStringLiteral("A1")), QStringLiteral("Y/2"));
    EXPECT_EQ(child<QLineEdit>(window.get(), "rackEdit")->text(), QStringLiteral("Y"));
    // After the move, both lists are emptied.
    EXPECT_EQ(rackList->count(), 0);
    EXPECT_EQ(binList->count(), 0);
}

TEST_F(RackWindows, SavingASoldAnimalOffersItsRack)
{
    AnimalRecord& record = window->animalRecord();
    // Setting a SoldPrice on a housed animal makes save ask about its rack. Yes stores the sale
    // and opens the rack window on A1's rack, X.
    ASSERT_TRUE(record.edit());
    ASSERT_TRUE(record.setValue(AnimalValues::Part::Master2, QStringLiteral("SoldPrice"), QStringLiteral("150")));
    prompter.queueAnswer(Prompter::Answer::Yes);
    ASSERT_TRUE(record.save());
    EXPECT_EQ(prompter.texts(),
              QStringList{QStringLiteral("Would you like to remove this animal from the rack location?")});
    ASSERT_TRUE(window->rackWindow());
    EXPECT_EQ(window->rackWindow()->currentRack(), QStringLiteral("X"));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT Sold FROM Master WHERE Id = 'A1'")).toInt(), 1);
    window->rackWindow()->close();
    EXPECT_TRUE(waitFor([&] { return !window->rackWindow(); }));

    // No is a plain store; an animal in no tub is not asked about.
    prompter.clear();
    ASSERT_TRUE(record.edit());
    ASSERT_TRUE(record.setValue(AnimalValues::Part::Master2, QStringLiteral("SoldPrice"), QStringLiteral("160")));
    // No stores the change with the question as the only message, and no rack window opens.
    prompter.queueAnswer(Prompter::Answer::No);
    ASSERT_TRUE(record.save());
    EXPECT_EQ(prompter.texts().size(), 1);
    EXPECT_FALSE(window->rackWindow());
    // B2 is in no tub, so saving its sale asks nothing.
    ASSERT_TRUE(record.moveTo(QStringLiteral("B2")));
    ASSERT_TRUE(record.edit());
    ASSERT_TRUE(record.setValue(AnimalValues::Part::Master2, QStringLiteral("SoldPrice"), QStringLiteral("90")));
    prompter.clear();
    ASSERT_TRUE(record.save());
    EXPECT_TRUE(prompter.texts().isEmpty());
}

} // namespace

namespace {

/** The standard output of a poppler tool run on a PDF file. */
QString popplerText(const QString& tool, const QStringList& arguments)
{
    // An empty string comes back when the tool does not finish within 30 seconds, which includes a
    // tool that cannot be started; the text checks then fail.
    QProcess process;
    process.start(tool, arguments);
    if (!process.waitForFinished(30000))
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

/** A1's last meal, two frozen-thawed small mice on 10 January, which Prep. Feedings takes up. */
void insertLastFeedingOfA1(Database& db)
{
    // Small Mouse, FT, quantity 2 is what Prep. Feedings is expected to copy into A1's tub in the
    // tests that call this.
    TableRows::insert(db, QStringLiteral("Activity"),
                      {{"Id", "A1"},
                       {"Stamp", "202601102026-01-10 09:00:00"},
                       {"Date", "2026-01-10"},
                       {"Activity", "Feed"},
                       {"FoodType", "Small Mouse"},
                       {"FoodState", "FT"},
                       {"FoodQty", 2},
                       {"Regurge", 0},
                       {"FoodRefused", 0}});
}

} // namespace

TEST_F(RackWindows, FeedingTheRackIsPreparedAdjustedAndPostedFromTheSidePanel)
{
    // With feederTracking on, posting is expected to take the food out of the fooditems stock,
    // which is checked at the end.
    ws.feederTracking = true;
    insertLastFeedingOfA1(db);
    ASSERT_TRUE(db.exec(QStringLiteral("UPDATE fooditems SET Onhand = 10, Value = 5 WHERE Itemname = 'Small Mouse'")));
    RackOperationsWindow* racks = openRacks();
    ASSERT_TRUE(racks);
    RackGrid* grid = racks->grid();
    auto* post = child<QPushButton>(racks, "postFeedingsButton");
    // Nothing is prepared yet, so Post Feedings starts disabled.
    EXPECT_FALSE(post->isEnabled());

    QTest::mouseClick(child<QPushButton>(racks, "selectAllButton"), Qt::LeftButton);
    // Select All flags only tub 4, the one occupied tub of X.
    EXPECT_EQ(
        TableRows::column(db, QStringLiteral("SELECT Tubid FROM tubs WHERE Rackid = 'X' AND Flagged ORDER BY Tubid")),
        QStringList{QStringLiteral("4")});
    QTest::mouseClick(child<QPushButton>(racks, "prepFeedingsButton"), Qt::LeftButton);
    EXPECT_TRUE(prompter.texts().contains(QStringLiteral(
        "Feedings have been generated for selected animals in the rack.  Please verify the data before posting to "
        "activity history.")));
    EXPECT_TRUE(post->isEnabled());
    // Prep. Feedings copied A1's last meal into tub 4, and the cell shows it.
    EXPECT_TRUE(grid->tubItem(4)->text().contains(QStringLiteral("Small Mouse")))
        << grid->tubItem(4)->text().toStdString();

    // The keeper gives this animal one more mouse.
    tubCommand(grid, 4, "actionChangeFoodItem");
    auto* editor = child<QWidget>(racks, "foodEditor");
    ASSERT_TRUE(editor->isVisible());
    // While the food editor is open the grid is disabled; it is enabled again after OK.
    EXPECT_FALSE(grid->isEnabled());
    EXPECT_EQ(child<QComboBox>(racks, "foodTypeCombo")->currentText(), QStringLiteral("Small Mouse"));
    EXPECT_EQ(child<QComboBox>(racks, "foodStateCombo")->currentText(), QStringLiteral("FT"));
    auto* qty = child<QSpinBox>(racks, "foodQtyBox");
    EXPECT_EQ(qty->value(), 2);
    qty->setFocus();
    qty->selectAll();
    // Key Up raises the quantity by one, from the prepared 2 to 3.
    QTest::keyClick(qty, Qt::Key_Up);
    QTest::mouseClick(child<QPushButton>(racks, "foodOkButton"), Qt::LeftButton);
    EXPECT_FALSE(editor->isVisible());
    EXPECT_TRUE(grid->isEnabled());
    EXPECT_EQ(TableRows::column(db, QStringLiteral("SELECT Foodqty FROM tubs WHERE Rackid = 'X' AND Tubid = 4")),
              QStringList{QStringLiteral("3")});

    // The record date sets the Stamp of the posted rows, which the Activity query below matches by
    // its prefix.
    racks->setRecordDate(QDate(2026, 3, 2));
    prompter.queueAnswer(Prompter::Answer::Yes);
    QTest::mouseClick(post, Qt::LeftButton);
    ASSERT_TRUE(waitFor([this] { return window->rackWindow() == nullptr; }));
    EXPECT_TRUE(window->isEnabled());
    EXPECT_TRUE(prompter.texts().contains(QStringLiteral("Posting of Feeding Records is Complete.")));
    // The expected figures fit a unit cost of Value / Onhand: 5 / 10 = 0.50 a mouse, so 3 mice
    // cost 1.50. The stock falls to 10 - 3 = 7, worth 5 - 1.50 = 3.50.
    EXPECT_EQ(TableRows::column(
                  db, QStringLiteral("SELECT FoodType || '|' || FoodState || '|' || FoodQty || '|' || "
                                     "printf('%.2f', TotalAssociatedCost) FROM Activity WHERE Id = 'A1' AND Stamp LIKE "
                                     "'20260302%'")),
              QStringList{QStringLiteral("Small Mouse|FT|3|1.50")});
    EXPECT_EQ(TableRows::column(db, QStringLiteral("SELECT Onhand || ' / ' || printf('%.2f', Value) FROM fooditems "
                                                   "WHERE Itemname = 'Small Mouse'")),
              QStringList{QStringLiteral("7 / 3.50")});
    // Closing the window dropped the preparation of every tub.
    EXPECT_EQ(TableRows::column(db, QStringLiteral("SELECT COUNT(*) FROM tubs WHERE Flagged OR Foodqty <> 0 OR "
                                                   "COALESCE(Foodtype, '') <> ''")),
              QStringList{QStringLiteral("0")});
}

TEST_F(RackWindows, TubMenuSelectsSingleTubsAndAFlaggedEmptyTubFindsNoRecord)
{
    RackOperationsWindow* racks = openRacks();
    ASSERT_TRUE(racks);
    RackGrid* grid = racks->grid();
    const QString flagged = QStringLiteral("SELECT Tubid FROM tubs WHERE Rackid = 'X' AND Flagged ORDER BY Tubid");

    // An unflagged tub has no feeding to change: nothing opens and nothing is said.
    tubCommand(grid, 4, "actionChangeFoodItem");
    EXPECT_FALSE(child<QWidget>(racks, "foodEditor")->isVisible());
    EXPECT_TRUE(prompter.shown().isEmpty());

    // Select/Deselect toggles one tub's flag: tubs 1 and 4 are turned on, then tub 4 off again.
    // Tub 1 has no animal.
    tubCommand(grid, 1, "actionSelectDeselect");
    tubCommand(grid, 4, "actionSelectDeselect");
    EXPECT_EQ(TableRows::column(db, flagged), (QStringList{QStringLiteral("1"), QStringLiteral("4")}));
    tubCommand(grid, 4, "actionSelectDeselect");
    EXPECT_EQ(TableRows::column(db, flagged), QStringList{QStringLiteral("1")});

    // Prep runs on tub 1 alone, and its message is cleared before posting.
    QTest::mouseClick(child<QPushButton>(racks, "prepFeedingsButton"), Qt::LeftButton);
    prompter.clear();
    prompter.queueAnswer(Prompter::Answer::Yes);
    QTest::mouseClick(child<QPushButton>(racks, "postFeedingsButton"), Qt::LeftButton);
    // The message ends in a blank with nothing after it, which fits the flagged tub that holds no
    // animal.
    EXPECT_TRUE(prompter.texts().contains(QStringLiteral("Could not locate Master Record for ")));
    // Nothing was posted: the window stays with its preparation, ready to post again.
    EXPECT_EQ(window->rackWindow(), racks);
    EXPECT_TRUE(child<QPushButton>(racks, "postFeedingsButton")->isEnabled());
    EXPECT_EQ(TableRows::column(db, QStringLiteral("SELECT COUNT(*) FROM Activity")), QStringList{QStringLiteral("0")});
}

TEST_F(RackWindows, PrintCommandsRunTheRackReportsAndTheSheet)
{
    RackOperationsWindow* racks = openRacks();
    ASSERT_TRUE(racks);
    std::vector<RecordedRun> runs;
    // Each report run is captured in runs, with its request and page count, instead of going to a
    // printer.
    racks->reports()->setOutputFactory([&runs](std::function<void()> finished) {
        return std::unique_ptr<ReportOutput>(std::make_unique<RecordingOutput>(runs, std::move(finished)));
    });
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("sheet.pdf"));
    // The rack sheet is printed to a PDF in the temporary directory, so its text, title and page
    // size can be read back.
    racks->setSheetPrinterFactory([pdf] {
        auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(pdf);
        return printer;
    });
    racks->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(racks));
    // The grid gets focus so that the function keys reach the rack window's shortcuts.
    racks->grid()->setFocus();
    const auto press = [racks](int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : racks, Qt::Key(key), modifiers);
    };
    // F5, F4, Ctrl+R, the label action and the label button must give five runs in that order,
    // matching expected row by row.
    press(Qt::Key_F5);
    press(Qt::Key_F4);
    press(Qt::Key_R, Qt::ControlModifier);
    GuiTest::trigger(racks, "actionPrintRackIdLabel");
    QTest::mouseClick(child<QPushButton>(racks, "printRackLabelButton"), Qt::LeftButton);
    ASSERT_EQ(runs.size(), 5u) << prompter.texts().join(QLatin1Char('\n')).toStdString();
    const struct
    {
        QString report;
        QString selection;
        QString settingsTitle;
    } expected[] = {
        {"cagecards5x7.rpt", R"({Master.Id} in ["A1"])", ""},
        {"cagecards4x6.rpt", R"({Master.Id} in ["A1"])", ""},
        {"rackmaint.rpt", "", "Activity and Financial Reports"},
        {"rackbarcode.rpt", R"({Rack.rackId} = "X")", "Barcode Labels"},
        {"rackbarcode.rpt", R"({Rack.rackId} = "X")", "Barcode Labels"},
    };
    for (size_t i = 0; i < runs.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(runs[i].request.report.endsWith(expected[i].report, Qt::CaseInsensitive))
            << runs[i].request.report.toStdString();
        // An unset selection counts as empty, which is what the rack maintenance report is
        // expected to have.
        EXPECT_EQ(runs[i].request.selection.value_or(QString()), expected[i].selection);
        EXPECT_EQ(runs[i].request.settingsTitle, expected[i].settingsTitle);
        EXPECT_GE(runs[i].pages, 1);
    }

    // Ctrl+P prints the rack sheet itself rather than a report, so the PDF file must now exist.
    press(Qt::Key_P, Qt::ControlModifier);
    ASSERT_TRUE(QFileInfo::exists(pdf));
    const QString text =
        popplerText(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    EXPECT_TRUE(text.contains(QStringLiteral("Bin 1"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("A1"))) << text.toStdString();
    const QString info = popplerText(QStringLiteral("pdfinfo"), {pdf});
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Title:\\s+X\\n")))) << info.toStdString();
    // One landscape page: wider than it is high.
    const QRegularExpressionMatch size =
        QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+)")).match(info);
    ASSERT_TRUE(size.hasMatch()) << info.toStdString();
    // pdfinfo gives the page size as width x height, so a landscape page has the first number
    // larger.
    EXPECT_GT(size.captured(1).toDouble(), size.captured(2).toDouble());
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))));

    // A printer that cannot be used: the keeper is told why and offered the sheet as a PDF file instead.
    racks->setSheetPrinterFactory([] {
        auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setPrinterName(QStringLiteral("No Such Printer"));
        return printer;
    });
    const QString saved = dir.filePath(QStringLiteral("saved sheet.pdf"));
    prompter.clear();
    prompter.queueAnswer(Prompter::Answer::Yes);
    prompter.queueText(saved);
    press(Qt::Key_P, Qt::ControlModifier);
    ASSERT_FALSE(prompter.texts().isEmpty());
    EXPECT_TRUE(prompter.texts().constFirst().startsWith(QStringLiteral("The rack sheet of rack X could not be printed: ")))
        << prompter.texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(prompter.texts().constFirst().endsWith(QStringLiteral("Save it as a PDF file instead?")));
    ASSERT_TRUE(QFileInfo::exists(saved));
    const QString savedText =
        popplerText(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), saved, QStringLiteral("-")});
    EXPECT_TRUE(savedText.contains(QStringLiteral("Bin 1"))) << savedText.toStdString();
    EXPECT_TRUE(popplerText(QStringLiteral("pdfinfo"), {saved}).contains(QRegularExpression(QStringLiteral("Title:\\s+X\\n"))));
}

TEST_F(RackWindows, MaintenancePanelShowsDaysStoresSchedulesAndMarksTasksDone)
{
    const QDate today = ws.clock().today();
    // Water and spot work are dated three days back in yyyyMMdd form, and water is due every 10
    // days; substrate has no date at all.
    ASSERT_TRUE(db.exec(QStringLiteral("UPDATE rack SET lastwater = ?, lastspot = ?, waterdue = 10 WHERE Rackid = 'X'"),
                        {today.addDays(-3).toString(QStringLiteral("yyyyMMdd")),
                         today.addDays(-3).toString(QStringLiteral("yyyyMMdd"))}));
    RackOperationsWindow* racks = openRacks();
    ASSERT_TRUE(racks);
    RackMaintenancePanel* panel = racks->maintenancePanel();
    EXPECT_EQ(panel->dayLabel(RackTask::Water)->text(), QStringLiteral("3 Days."));
    EXPECT_EQ(panel->dayLabel(RackTask::Spot)->text(), QStringLiteral("3 days"));
    EXPECT_EQ(panel->dayLabel(RackTask::Substrate)->text(), QStringLiteral("Never"));
    EXPECT_EQ(panel->scheduleBox(RackTask::Water)->value(), 10);

    // Marking spot work complete stores today's date and resets its day count.
    QTest::mouseClick(panel->completeButton(RackTask::Spot), Qt::LeftButton);
    EXPECT_EQ(panel->dayLabel(RackTask::Spot)->text(), QStringLiteral("0 Days."));
    const QString stored = QStringLiteral("SELECT COALESCE(lastspot, '') || '|' || COALESCE(waterdue, '') FROM rack "
                                          "WHERE Rackid = 'X'");
    EXPECT_EQ(TableRows::column(db, stored), QStringList{today.toString(QStringLiteral("yyyyMMdd")) + "|10"});

    // Typing a schedule stores it at once; taking it down to 0 does not overwrite it.
    QSpinBox* water = panel->scheduleBox(RackTask::Water);
    water->setFocus();
    water->selectAll();
    // Typing 7 is stored as soon as the value changes, with no separate save.
    QTest::keyClicks(water, QStringLiteral("7"));
    EXPECT_EQ(TableRows::column(db, stored).value(0).section(QLatin1Char('|'), 1), QStringLiteral("7"));
    water->selectAll();
    QTest::keyClicks(water, QStringLiteral("0"));
    EXPECT_EQ(water->value(), 0);
    EXPECT_EQ(TableRows::column(db, stored).value(0).section(QLatin1Char('|'), 1), QStringLiteral("7"));

    // A click on the panel's labels switches between the wide and the narrow form.
    ASSERT_TRUE(panel->isWide());
    // The toggle label collapses the panel, and the narrow form hides the schedule boxes.
    QTest::mouseClick(panel->findChild<QLabel*>(QStringLiteral("rackMaintToggle")), Qt::LeftButton);
    EXPECT_FALSE(panel->isWide());
    EXPECT_FALSE(water->isVisible());
    // A click on a day label brings the wide form back.
    QTest::mouseClick(panel->dayLabel(RackTask::Water), Qt::LeftButton);
    EXPECT_TRUE(panel->isWide());
    EXPECT_TRUE(water->isVisible());
}

TEST_F(RackWindows, UpdateMorphsCopiesTheRecordsMorphIntoTheTubs)
{
    // Only the Master record's morph is changed; Update Morphs is expected to copy it into A1's
    // tub 4 row and into the grid text.
    ASSERT_TRUE(db.exec(QStringLiteral("UPDATE Master SET Morph = 'Banana' WHERE Id = 'A1'")));
    RackOperationsWindow* racks = openRacks();
    ASSERT_TRUE(racks);
    GuiTest::trigger(racks, "actionUpdateMorphs");
    EXPECT_EQ(prompter.texts(), (QStringList{QStringLiteral("Click ok to contine and WAIT for completion message"),
                                             QStringLiteral("Morph descriptions for tubs updated for this rack.")}));
    EXPECT_EQ(TableRows::column(db, QStringLiteral("SELECT morph FROM tubs WHERE Rackid = 'X' AND Tubid = 4")),
              QStringList{QStringLiteral("Banana")});
    EXPECT_TRUE(racks->grid()->tubItem(4)->text().contains(QStringLiteral("Banana")));
}

// Under a window manager, with the program's own message boxes answered by Enter as a keeper answers them: the
// rack window's messages belong to it, and it stays in front of the disabled main window until posting closes it.
TEST_F(RackWindows, MessagesOfTheRackWindowBelongToIt)
{
    // A1 needs a past meal so that Prep. Feedings has food to fill in and posting goes through.
    insertLastFeedingOfA1(db);
    // The fixture's window runs on the ScriptedPrompter. It is destroyed here, before a window on
    // real message boxes takes its place.
    window.reset();
    GuiPrompter boxes;
    window = std::make_unique<MainWindow>(ws, boxes, home.programFolder());
    boxes.setParent(window.get());
    startMainWindow(*window);
    ASSERT_TRUE(window->animalRecord().moveTo(QStringLiteral("A1")));
    window->showCurrentAnimal();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    RackOperationsWindow* racks = openRacks();
    ASSERT_TRUE(racks);
    ASSERT_TRUE(QTest::qWaitForWindowActive(racks));

    // The keeper presses Enter on each box that appears. The lines it records end in " | " and the
    // class name of the window the box belongs to.
    AnsweringKeeper keeper;
    QTest::mouseClick(child<QPushButton>(racks, "selectAllButton"), Qt::LeftButton);
    QTest::mouseClick(child<QPushButton>(racks, "prepFeedingsButton"), Qt::LeftButton);
    // Between the messages the window manager hands the keyboard back: the rack window is the one in front.
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        // These checks run only on xcb, where a window manager stacks the windows. A short wait
        // lets it settle before activation and stacking order are checked.
        QTest::qWait(200);
        EXPECT_TRUE(waitFor([racks] { return QApplication::activeWindow() == racks; }));
        const QList<WId> stack = GuiTest::stackingOrder();
        EXPECT_GT(stack.indexOf(racks->winId()), stack.indexOf(window->winId()))
            << "the rack window sank behind the main window";
    }
    racks->setRecordDate(QDate(2026, 3, 2));
    QTest::mouseClick(child<QPushButton>(racks, "postFeedingsButton"), Qt::LeftButton);
    ASSERT_TRUE(waitFor([this] { return window->rackWindow() == nullptr; }));
    // The keeper is stopped before its answers are read.
    keeper.stop();

    const QStringList answered = keeper.answered();
    ASSERT_FALSE(answered.isEmpty());
    // Every message shown during prep and post must belong to the rack window.
    for (const QString& line : answered)
        EXPECT_TRUE(line.endsWith(QStringLiteral(" | RackOperationsWindow"))) << line.toStdString();
    EXPECT_TRUE(answered.contains(QStringLiteral("Posting of Feeding Records is Complete. | RackOperationsWindow")))
        << answered.join('\n').toStdString();
    // The posted quantity is A1's last meal, 2, unchanged because nothing was edited.
    EXPECT_EQ(TableRows::column(db, QStringLiteral("SELECT FoodType || '|' || FoodQty FROM Activity WHERE Id = 'A1' "
                                                   "AND Stamp LIKE '20260302%'")),
              QStringList{QStringLiteral("Small Mouse|2")});
    // The main window takes over again, in front with the keyboard.
    EXPECT_TRUE(window->isEnabled());
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        EXPECT_TRUE(waitFor([this] { return QApplication::activeWindow() == window.get(); }));
    }
    // The window built on boxes is destroyed here, before boxes leaves scope at the end of the
    // test.
    window.reset();
}
