/*
 * Drives the activity windows of the main window through their named controls and checks what they
 * store. It covers the activity-items list editor, the feeder inventory window with its receive,
 * waste and sell transactions, the bulk activity window, and the length limits of the activity
 * boxes. Each test triggers a named action to open a window, types and clicks into its children,
 * then compares the prompter's recorded messages, the line file and the database with expected
 * values. ActivityWindowsTest runs with feeder tracking on and UntrackedWindowsTest with it off. A
 * last test, outside both fixtures, starts a main window on a settings file whose tracking line is
 * blank and checks when the tracking question appears.
 */
#include "activity_window_fixture.h"
#include "bulk_activity_window.h"
#include "feeder_inventory_window.h"
#include "line_file.h"
#include "setup_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>

namespace {

// The feeder item that every inventory test selects by its exact text and reads stock for.
const QString kMouse = QStringLiteral("Small Mouse");

// Adds two things to the shared fixture: a helper that replaces a line edit's text, and the path
// of the activity items file.
class ActivityWindowsTest : public ActivityWindowTest
{
protected:
    // Tracking defaults to on and the flag is handed to the fixture; the untracked variant passes
    // false.
    explicit ActivityWindowsTest(bool tracking = true) : ActivityWindowTest(tracking) {}
    void retype(QWidget* parent, const char* name, const QString& text)
    {
        auto* edit = child<QLineEdit>(parent, name);
        // A missing field fails the test here, and the helper returns without typing anything.
        ASSERT_NE(edit, nullptr);
        // Selecting everything first makes the typed keys replace the field's text instead of
        // adding to it, so typing 10 over a shown 0 gives 10, not 010.
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
    // Read before and after the editor runs, so a test can compare the file's lines with what it
    // held at the start.
    QString activityItemsFile() { return home.dataDirectory() + QStringLiteral("activityitems.ini"); }
};

class UntrackedWindowsTest : public ActivityWindowsTest
{
protected:
    // Keeps the same helpers with feeder tracking off, for the window that must refuse to open.
    UntrackedWindowsTest() : ActivityWindowsTest(false) {}
};

} // namespace

TEST_F(ActivityWindowsTest, ActivityItemsEditorRefusesFeedAndAppendsOtherNames)
{
    // The starting list comes from the file itself, so the counts below hold whatever entries a
    // new installation ships.
    const QStringList before = LineFile::read(activityItemsFile());
    // Triggering the command twice must not open a second editor: the count of open editors stays
    // at one.
    trigger("actionActivityList");
    trigger("actionActivityList");
    EXPECT_EQ(openWindows("activityItemsWindow"), 1);
    QWidget* editor = openWindow("activityItemsWindow");
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("Activity Items"));
    auto* list = child<QListWidget>(editor, "nameList");
    EXPECT_EQ(list->count(), before.size());

    // Feed is already listed, so the add is refused with one message and neither the list nor the
    // file changes.
    QTest::keyClicks(child<QLineEdit>(editor, "nameEdit"), QStringLiteral("Feed"));
    click(editor, "addToListButton");
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("This activity already exists in the list")});
    EXPECT_EQ(list->count(), before.size());
    EXPECT_EQ(LineFile::read(activityItemsFile()), before);

    // A protected name is not deleted.
    prompter.clear();
    // indexOf gives a qsizetype, hence the cast; the row chosen is the one holding Water Change,
    // which the editor refuses to delete.
    list->setCurrentRow(int(before.indexOf(QStringLiteral("Water Change"))));
    click(editor, "deleteSelectedButton");
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("You may not delete this activity from the list")});

    prompter.clear();
    // Soak replaces the typed Feed and is appended as the last row; Move Up then puts it second to
    // last.
    retype(editor, "nameEdit", QStringLiteral("Soak"));
    click(editor, "addToListButton");
    EXPECT_EQ(list->count(), before.size() + 1);
    EXPECT_EQ(list->item(list->count() - 1)->text(), QStringLiteral("Soak"));
    click(editor, "moveUpButton");
    EXPECT_EQ(list->item(list->count() - 2)->text(), QStringLiteral("Soak"));
    // OK closes the editor and writes the list back to the file.
    click(editor, "okButton");
    EXPECT_EQ(openWindows("activityItemsWindow"), 0);

    // With file lines A, B, C, D the file must now read A, B, C, Soak, D: inserting at size minus
    // one matches the single Move Up.
    QStringList expected = before;
    expected.insert(expected.size() - 1, QStringLiteral("Soak"));
    EXPECT_EQ(LineFile::read(activityItemsFile()), expected);
    // The Record Activity dialog picks up the new name as well, not only the file.
    EXPECT_TRUE(dialog().activityItems().contains(QStringLiteral("Soak")));
    EXPECT_TRUE(prompter.texts().isEmpty());
}

TEST_F(ActivityWindowsTest, FeederInventoryReceivesWastesAndSellsAtMovingAverageCost)
{
    trigger("actionFeederInventory");
    QWidget* w = openWindow("feederInventoryWindow");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Feeder Inventory"));
    // findItems returns an empty list for a missing name, and value(0) then gives a null item.
    auto* items = child<QListWidget>(w, "itemSelector");
    items->setCurrentItem(items->findItems(kMouse, Qt::MatchExactly).value(0));
    auto* qty = child<QLineEdit>(w, "itemQtyEdit");
    auto* cost = child<QLineEdit>(w, "costEachEdit");
    auto* commit = child<QPushButton>(w, "commitButton");
    // Commit is hidden until a transaction starts.
    EXPECT_FALSE(commit->isVisible());

    // One transaction per row: the button that starts it, the typed quantity and unit cost, and
    // the on-hand count and stock value expected after the commit.
    struct Step
    {
        const char* button;
        const char* quantity;
        const char* costEach; // nullptr: the cost field stays hidden
        int onhand;
        const char* value;
    };
    // Receiving 10 at 1.25 gives 10 on hand worth 12.50; wasting 2 leaves 8, still worth 12.50;
    // selling 3 at 2.00 takes 3 × 2.00 = 6.00 off, leaving 5 worth 6.50.
    const Step steps[] = {
        {"addQtyButton", "10", "1.25", 10, "12.50"},
        {"wasteButton", "2", nullptr, 8, "12.50"}, // the rest carries the value of the wasted ones
        {"sellOffButton", "3", "2.00", 5, "6.50"}, // at the typed price, whatever the unit value
    };
    for (const Step& step : steps) {
        // Names the step in any failure message, since all three steps share these expectations.
        SCOPED_TRACE(step.button);
        click(w, step.button);
        // While a transaction is open, Add Quantity is disabled, Commit is shown and the quantity
        // starts at 0; the cost field appears only for the steps that give a unit cost.
        EXPECT_FALSE(child<QPushButton>(w, "addQtyButton")->isEnabled());
        EXPECT_TRUE(commit->isVisible());
        EXPECT_EQ(qty->text(), QStringLiteral("0"));
        EXPECT_EQ(cost->isVisible(), step.costEach != nullptr);
        retype(w, "itemQtyEdit", QString::fromLatin1(step.quantity));
        if (step.costEach)
            retype(w, "costEachEdit", QString::fromLatin1(step.costEach));
        // Committing closes the transaction and re-enables Add Quantity. The stored stock must
        // then match the step's numbers and also the two read-only fields that show them.
        QTest::mouseClick(commit, Qt::LeftButton);
        EXPECT_FALSE(commit->isVisible());
        EXPECT_TRUE(child<QPushButton>(w, "addQtyButton")->isEnabled());
        EXPECT_EQ(onhand(kMouse), step.onhand);
        // Value is compared as text with two decimals, so a stored 6.5 is checked as 6.50.
        EXPECT_EQ(QString::number(value(kMouse), 'f', 2), QString::fromLatin1(step.value));
        EXPECT_EQ(child<QLineEdit>(w, "qtyOnHandEdit")->text(), QString::number(step.onhand));
        EXPECT_EQ(child<QLineEdit>(w, "inventoryValueEdit")->text(), QString::fromLatin1(step.value));
    }

    // A quantity that is no number keeps the transaction open and stores nothing.
    click(w, "addQtyButton");
    // A quantity that is not a number draws one message quoting the typed text and leaves Commit
    // shown.
    retype(w, "itemQtyEdit", QStringLiteral("ten"));
    QTest::mouseClick(commit, Qt::LeftButton);
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("'ten' is not a valid integer value")});
    EXPECT_TRUE(commit->isVisible());
    // Cancel ends the transaction; on-hand stays at the 5 left by the sale.
    click(w, "cancelButton");
    EXPECT_FALSE(commit->isVisible());
    EXPECT_EQ(onhand(kMouse), 5);

    // A direct edit is stored when another item is chosen.
    prompter.clear();
    retype(w, "reorderAtEdit", QStringLiteral("12"));
    // Changing the selected row is what stores the typed reorder level, which is checked straight
    // in fooditems.
    items->setCurrentRow(0);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT Reorder FROM fooditems WHERE Itemname = ?"), {kMouse}).toInt(), 12);
    click(w, "closeButton");
    EXPECT_EQ(openWindows("feederInventoryWindow"), 0);
    // Since the clear, neither the stored edit nor Close may raise a message.
    EXPECT_TRUE(prompter.texts().isEmpty());
}

// Typing into one stock field stores that field only: a feeding stored while the window was open keeps its
// draw-down of Onhand and Value.
TEST_F(ActivityWindowsTest, FeederInventoryDirectEditKeepsFeedingsStoredMeanwhile)
{
    // Starts from 10 on hand worth 12.50 and shows it, so the window holds these numbers when the
    // feeding below is stored behind it.
    setStock(kMouse, 10, 12.50);
    trigger("actionFeederInventory");
    QWidget* w = openWindow("feederInventoryWindow");
    ASSERT_NE(w, nullptr);
    auto* items = child<QListWidget>(w, "itemSelector");
    items->setCurrentItem(items->findItems(kMouse, Qt::MatchExactly).value(0));
    EXPECT_EQ(child<QLineEdit>(w, "qtyOnHandEdit")->text(), QStringLiteral("10"));

    // Stored outside the window: 2 taken off at a total of 2.50, leaving 8 worth 10.00 in the
    // database while the window still shows 10.
    ASSERT_TRUE(FeederInventory::drawDownLocked(db(), kMouse, 2, 2.50, nullptr)); // another workstation feeds
    retype(w, "reorderAtEdit", QStringLiteral("12"));
    // Storing the reorder edit must not write back the shown 10, so the feeding's 8 and 10.00
    // survive.
    items->setCurrentRow(0);
    EXPECT_EQ(onhand(kMouse), 8);
    EXPECT_DOUBLE_EQ(value(kMouse), 10.00);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT Reorder FROM fooditems WHERE Itemname = ?"), {kMouse}).toInt(), 12);

    // Back on the item, another feeding, and a typed vendor stored as the window closes.
    items->setCurrentItem(items->findItems(kMouse, Qt::MatchExactly).value(0));
    // A second outside feeding, 1 at 1.25, brings the row to 7 worth 8.75 before the window stores
    // the vendor on close.
    ASSERT_TRUE(FeederInventory::drawDownLocked(db(), kMouse, 1, 1.25, nullptr));
    retype(w, "preferredVendorEdit", QStringLiteral("Mice Direct"));
    click(w, "closeButton");
    EXPECT_EQ(openWindows("feederInventoryWindow"), 0);
    EXPECT_EQ(onhand(kMouse), 7);
    EXPECT_DOUBLE_EQ(value(kMouse), 8.75);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT Vendor FROM fooditems WHERE Itemname = ?"), {kMouse}).toString(),
              QStringLiteral("Mice Direct"));
    EXPECT_TRUE(prompter.texts().isEmpty());
}

// Another workstation deleted the shown item's stock row: a transaction does not start and a typed field is not
// stored, each saying why, and the window still closes.
TEST_F(ActivityWindowsTest, FeederInventoryItemWhoseStockRowIsGoneSaysWhy)
{
    trigger("actionFeederInventory");
    QWidget* w = openWindow("feederInventoryWindow");
    ASSERT_NE(w, nullptr);
    auto* items = child<QListWidget>(w, "itemSelector");
    items->setCurrentItem(items->findItems(kMouse, Qt::MatchExactly).value(0));
    // The row is removed after the window has shown it, so the window still lists and shows the
    // item.
    ASSERT_TRUE(db().exec(QStringLiteral("DELETE FROM fooditems WHERE Itemname = ?"), {kMouse}));

    // Add Quantity without a stock row opens no transaction: Commit stays hidden and the button
    // stays enabled.
    click(w, "addQtyButton");
    EXPECT_FALSE(child<QPushButton>(w, "commitButton")->isVisible());
    EXPECT_TRUE(child<QPushButton>(w, "addQtyButton")->isEnabled());
    retype(w, "reorderAtEdit", QStringLiteral("12"));
    click(w, "closeButton");
    EXPECT_EQ(openWindows("feederInventoryWindow"), 0);
    // One message for the refused transaction and one for the typed reorder level at close, both
    // the same text.
    const QString why = FeederInventory::noStockRowMessage(kMouse);
    EXPECT_EQ(prompter.texts(), (QStringList{why, why}));
    // Storing the typed field must not create the row again.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM fooditems WHERE Itemname = ?"), {kMouse}), 0);
}

// The editable boxes of "Record Activity" and "Bulk Activity" take no more characters than their fields hold.
TEST_F(ActivityWindowsTest, EditableBoxesTakeNoMoreThanTheirFields)
{
    // Gives the line edit's maximum length, or -1 when the box is missing, so the check fails
    // instead of dereferencing null.
    const auto boxLength = [this](QWidget* parent, const char* name) {
        auto* box = child<QComboBox>(parent, name);
        return box ? box->lineEdit()->maxLength() : -1;
    };
    QWidget* d = &dialog();
    // The Record Activity fields sit on the main dialog: activity 100, food type 25, food state 2
    // and male morph 50 characters, and clutch ID 80.
    EXPECT_EQ(boxLength(d, "activityBox"), 100);
    EXPECT_EQ(boxLength(d, "foodTypeBox"), 25);
    EXPECT_EQ(boxLength(d, "foodStateBox"), 2);
    EXPECT_EQ(boxLength(d, "maleMorphBox"), 50);
    EXPECT_EQ(child<QLineEdit>(d, "clutchIdEdit")->maxLength(), 80);

    // Bulk Activity needs a current animal, so one is added and chosen first.
    addAnimal(db(), QStringLiteral("A1"), keptAnimal(QStringLiteral("A1"), QStringLiteral("F")));
    window.setCurrentAnimal(QStringLiteral("A1"));
    trigger("actionBulkActivity");
    QWidget* w = openWindow("bulkActivityWindow");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(boxLength(w, "bulkActivityBox"), 100);
    EXPECT_EQ(boxLength(w, "bulkFoodTypeBox"), 25);
    EXPECT_EQ(boxLength(w, "bulkFoodStateBox"), 2);
    auto* activity = child<QComboBox>(w, "bulkActivityBox");
    activity->lineEdit()->clear();
    // 150 typed characters are cut to the 100 the field holds.
    QTest::keyClicks(activity->lineEdit(), QString(150, QLatin1Char('a')));
    EXPECT_EQ(activity->currentText().size(), 100);
    w->close();
}

TEST_F(UntrackedWindowsTest, FeederInventoryDoesNotOpenWithoutTracking)
{
    // With tracking off, the command shows a message pointing to the setup screen instead of
    // opening the window.
    trigger("actionFeederInvButton");
    EXPECT_EQ(prompter.texts(),
              QStringList{QStringLiteral("Please open the setup screen from the main window and check "
                                         "the Use Feeder Inventory Tracking Box.")});
    EXPECT_EQ(openWindows("feederInventoryWindow"), 0);
}

TEST_F(ActivityWindowsTest, BulkFeedingOfThreeAnimalsAtOneFiftyEach)
{
    // The animals are added out of order, yet the lists show them sorted by ID, with A1 first and
    // D4 last.
    for (const char* id : {"C3", "A1", "B2", "D4"})
        addAnimal(db(), QString::fromLatin1(id), keptAnimal(QString::fromLatin1(id), QStringLiteral("F")));
    // 10 on hand worth 15.00 gives a unit cost of 1.50, which the cost field fills in for a
    // quantity of 1.
    setStock(kMouse, 10, 15.00);
    window.setCurrentAnimal(QStringLiteral("A1"));

    trigger("actionBulkActivity");
    QWidget* w = openWindow("bulkActivityWindow");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Bulk Activity"));
    // The main window takes no input while it is open.
    EXPECT_EQ(QApplication::activeModalWidget(), w);

    auto* activity = child<QComboBox>(w, "bulkActivityBox");
    EXPECT_TRUE(activity->currentText().isEmpty());
    // The test expects Pairing and Regurge not to be offered in the bulk list.
    EXPECT_EQ(activity->findText(QStringLiteral("Pairing")), -1);
    EXPECT_EQ(activity->findText(QStringLiteral("Regurge")), -1);
    auto* animals = child<QListWidget>(w, "animalCheckList");
    ASSERT_EQ(animals->count(), 4);
    EXPECT_EQ(animals->item(0)->text(), QStringLiteral("A1"));
    EXPECT_EQ(child<QListWidget>(w, "animalNameList")->item(3)->text(), QStringLiteral("Name of D4"));

    // Choosing Feed enables the quantity and sets the food state to L.
    activity->setCurrentIndex(activity->findText(QStringLiteral("Feed")));
    EXPECT_TRUE(child<QLineEdit>(w, "bulkQuantityEdit")->isEnabled());
    EXPECT_EQ(child<QComboBox>(w, "bulkFoodStateBox")->currentText(), QStringLiteral("L"));
    auto* food = child<QComboBox>(w, "bulkFoodTypeBox");
    food->setCurrentIndex(food->findText(kMouse));
    retype(w, "bulkQuantityEdit", QStringLiteral("1"));
    EXPECT_EQ(child<QLineEdit>(w, "bulkCostEdit")->text(), QStringLiteral("1.50"));

    // Clicking a name ticks its animal.
    auto* names = child<QListWidget>(w, "animalNameList");
    // Rows 0, 1 and 3 are A1, B2 and D4; C3, in row 2, stays unticked.
    for (int row : {0, 1, 3}) {
        QTest::mouseClick(names->viewport(), Qt::LeftButton, {}, names->visualItemRect(names->item(row)).center());
    }
    EXPECT_EQ(animals->item(3)->checkState(), Qt::Checked);
    EXPECT_EQ(animals->item(2)->checkState(), Qt::Unchecked);
    // OK writes one Activity row per ticked animal and closes the modal window, so no modal widget
    // remains.
    click(w, "okButton");
    EXPECT_EQ(openWindows("bulkActivityWindow"), 0);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    // Each row is joined into one string, so a single list comparison covers ID, activity, food,
    // quantity, cost and date.
    EXPECT_EQ(TableRows::column(db(), QStringLiteral("SELECT Id || '|' || Activity || '|' || FoodType || '|' || "
                                                     "FoodState || '|' || FoodQty || '|' || TotalAssociatedCost || "
                                                     "'|' || Date FROM Activity ORDER BY Id")),
              (QStringList{"A1|Feed|Small Mouse|L|1|1.5|2026-12-13", "B2|Feed|Small Mouse|L|1|1.5|2026-12-13",
                           "D4|Feed|Small Mouse|L|1|1.5|2026-12-13"}));
    // Three feedings of 1 at 1.50 each: 10 − 3 = 7 on hand, and 15.00 − 4.50 = 10.50 value.
    EXPECT_EQ(onhand(kMouse), 7);
    EXPECT_DOUBLE_EQ(value(kMouse), 10.50);
    // The current animal's log shows its new row.
    EXPECT_EQ(page().grid()->model()->rowCount(), 1);
    EXPECT_TRUE(prompter.texts().isEmpty());
}

// A new installation asks about feeder inventory tracking once the main window is on screen, so that the question
// stands over the window and not alone at the screen's corner before it.
TEST(ActivityStart, TrackingQuestionWhenZvIniNeverSettledIt)
{
    /** Notes, for every message, whether the main window was on screen when it was shown. */
    class WatchingPrompter : public ScriptedPrompter
    {
    public:
        // Records whether the watched window was visible at that moment, then answers as scripted;
        // the record is false while no window is set.
        Answer ask(Kind kind, Buttons buttons, const QString& text) override
        {
            windowShown << (window && window->isVisible());
            return ScriptedPrompter::ask(kind, buttons, text);
        }
        const QWidget* window = nullptr;
        QList<bool> windowShown;
    };
    TestHome home;
    // A settings file whose fourth line is blank: tracking was never decided, so the start must
    // ask about it.
    TestHome::writeLines(home.programFolder() + QStringLiteral("zv.ini"),
                         {QStringLiteral("usadate"), QStringLiteral(" "), QStringLiteral(" "), QStringLiteral(" ")});
    Workspace ws(home.programFolder());
    WatchingPrompter prompter;
    prompter.watch(ws.db());
    MainWindow window(ws, prompter, home.programFolder());
    // Set after construction, so any question asked while the window was being built would have
    // recorded false.
    prompter.window = &window;
    // Yes to the tracking question.
    prompter.queueAnswer(Prompter::Answer::Yes);
    QString error;
    ASSERT_TRUE(window.initialize(&error)) << error.toStdString();
    // initialize must not ask yet; the question waits for the first show.
    EXPECT_TRUE(prompter.texts().isEmpty()) << "asked before the window is shown";
    // The spy waits up to five seconds for the first show to finish, by which time both messages
    // must have appeared.
    QSignalSpy done(&window, &MainWindow::firstShowFinished);
    window.showForStart();
    ASSERT_TRUE(done.wait(5000));
    // Both the question and the confirmation came while the main window was visible.
    EXPECT_EQ(prompter.windowShown, (QList<bool>{true, true}));
    EXPECT_TRUE(window.setupDialog()->findChild<QCheckBox*>(QStringLiteral("setupFeederTracking"))->isChecked());
    EXPECT_EQ(prompter.texts(),
              (QStringList{"Feeder Inventory Tracking is now available in Vexlo.  Would you like to initialize it now?",
                           "Feeder Inventory Tracking has been Activated. Please select Feeder Inventory from the Edit "
                           "Menu."}));
    EXPECT_TRUE(ws.feederTracking);
    // The answer is written back as true on the settings file's fourth line.
    EXPECT_EQ(TestHome::readLines(home.programFolder() + QStringLiteral("zv.ini")).value(3), QStringLiteral("true"));
}
