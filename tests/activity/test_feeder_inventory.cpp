/*
 * Checks feeder stock, kept for each food item as an on-hand count and a total value, and the food
 * item list that creates and deletes those stock rows. FeederInventory applies receives, sales,
 * waste and direct edits, prices a feeding from the moving average unit value, and reports each
 * refusal through the ScriptedPrompter. drawDownLocked, moveLocked, price and noStockRowMessage
 * are static and take the database or item directly. FoodItemList keeps the names in fooditems.ini
 * in step with the stock table while tracking is on. Each test reads stock back through onhandOf
 * and valueOf and messages through the prompter's record.
 */
#include "activity_fixture.h"
#include "feeder_inventory.h"
#include "food_item_list.h"
#include "scripted_prompter.h"
#include "test_home.h"

#include <gtest/gtest.h>

namespace {

const QString kMouse = QStringLiteral("Small Mouse");

class FeederInventoryTest : public ::testing::Test
{
protected:
    // Tracking is on for every test unless the test turns it off itself.
    void SetUp() override
    {
        ws = &home.workspace();
        prompter.watch(ws->db());
        ws->feederTracking = true;
    }
    // Keeps only the cost of the FeedingPrice result, which is empty whenever the stock cannot
    // price a feeding of qty items.
    std::optional<double> price(int qty) { return FeederInventory::price(ws->db(), kMouse, qty).cost; }

    TestHome home;
    Workspace* ws = nullptr;
    ScriptedPrompter prompter;
};

} // namespace

// Moving average cost through receive, feeding, waste and sale.
TEST_F(FeederInventoryTest, StockIsValuedAtMovingAverageCost)
{
    // Receiving 10 at 1.25 each gives 12.50; feeding 2 then draws 2 × 1.25 = 2.50, leaving 8 items
    // worth 10.00.
    FeederInventory inventory(*ws, prompter);
    Database& db = ws->db();
    ASSERT_TRUE(inventory.commit(kMouse, FeederInventory::Move::Receive, QStringLiteral("10"), QStringLiteral("1.25")));
    EXPECT_EQ(onhandOf(db, kMouse), 10);
    EXPECT_DOUBLE_EQ(valueOf(db, kMouse), 12.50);

    ASSERT_EQ(price(2), 2.50);
    ASSERT_TRUE(FeederInventory::drawDownLocked(db, kMouse, 2, 2.50, nullptr));
    EXPECT_EQ(onhandOf(db, kMouse), 8);
    EXPECT_DOUBLE_EQ(valueOf(db, kMouse), 10.00);

    // Wasting takes items, not value: the rest carry the value of the wasted ones.
    ASSERT_TRUE(inventory.commit(kMouse, FeederInventory::Move::Waste, QStringLiteral("2"), QStringLiteral("9.99")));
    // The price typed for waste, 9.99, is not used: 2 items leave and the value stays at 10.00.
    EXPECT_EQ(onhandOf(db, kMouse), 6);
    EXPECT_DOUBLE_EQ(valueOf(db, kMouse), 10.00);
    // 10.00 over 6 items is 1.666…, which the price rounds to 1.67.
    EXPECT_EQ(price(1), 1.67);

    // Selling takes the price given, whatever the unit value.
    ASSERT_TRUE(inventory.commit(kMouse, FeederInventory::Move::SellOff, QStringLiteral("3"), QStringLiteral("2.00")));
    EXPECT_EQ(onhandOf(db, kMouse), 3);
    // 3 sold at 2.00 each remove 6.00, leaving 3 items worth 4.00, although the unit value was
    // 1.67.
    EXPECT_DOUBLE_EQ(valueOf(db, kMouse), 4.00);
    // None of these moves raises a prompt.
    EXPECT_TRUE(prompter.shown().isEmpty());
}

TEST_F(FeederInventoryTest, ValueIsWrittenToTwoDecimals)
{
    FeederInventory inventory(*ws, prompter);
    // 3 × 0.333 = 0.999, which is stored rounded to 1.00.
    ASSERT_TRUE(inventory.commit(kMouse, FeederInventory::Move::Receive, QStringLiteral("3"), QStringLiteral("0.333")));
    EXPECT_DOUBLE_EQ(valueOf(ws->db(), kMouse), 1.00);
    // The edit fields run on hand, value, reorder point, reorder quantity and vendor, as the
    // checks below show; 3.14159 is stored as 3.14.
    ASSERT_TRUE(inventory.saveEdit(kMouse, {QStringLiteral("7"), QStringLiteral("3.14159"), QStringLiteral("4"),
                                            QStringLiteral("20"), QStringLiteral("Mice Direct")}));
    const std::optional<StockRow> row = inventory.row(kMouse);
    ASSERT_TRUE(row.has_value());
    EXPECT_EQ(row->onhand, 7);
    EXPECT_DOUBLE_EQ(row->value, 3.14);
    EXPECT_EQ(row->reorder, 4);
    EXPECT_EQ(row->reorderQty, 20);
    EXPECT_EQ(row->vendor, QStringLiteral("Mice Direct"));
}

// A feeding has no cost when on hand is 0 or the value is 0. With fewer on hand than the quantity
// fed, the result reports a shortage and a message naming both counts. An item with no stock row
// reports itemFound false.
TEST_F(FeederInventoryTest, FeedingIsPricedOnlyFromAStockThatCoversIt)
{
    Database& db = ws->db();
    EXPECT_FALSE(price(1).has_value()); // Onhand 0
    setStock(db, kMouse, 5, 0.0);
    EXPECT_FALSE(price(1).has_value()); // Value 0
    setStock(db, kMouse, 1, 3.0);
    const FeedingPrice shortage = FeederInventory::price(db, kMouse, 2);
    EXPECT_TRUE(shortage.shortage);
    EXPECT_FALSE(shortage.cost.has_value());
    EXPECT_EQ(shortage.shortageMessage, QStringLiteral("You do not have enough inventory to preform this action. Items "
                                                       "on hand is 1 and feed qty is 2"));
    EXPECT_FALSE(FeederInventory::price(db, QStringLiteral("Cricket"), 1).itemFound);
}

// Bad input gives the conversion message and changes nothing; the transaction stays open for correction.
TEST_F(FeederInventoryTest, BadTransactionInputChangesNothing)
{
    // Each refused call adds one message, in call order, and none changes the 4 on hand worth 8.0.
    FeederInventory inventory(*ws, prompter);
    setStock(ws->db(), kMouse, 4, 8.0);
    EXPECT_FALSE(inventory.commit(kMouse, FeederInventory::Move::Receive, QStringLiteral("ten"), QStringLiteral("1")));
    // A comma is not accepted inside the price.
    EXPECT_FALSE(inventory.commit(kMouse, FeederInventory::Move::SellOff, QStringLiteral("1"), QStringLiteral("2,x")));
    // An empty item name gives only the selection message, even though the price is empty too.
    EXPECT_FALSE(inventory.commit(QString(), FeederInventory::Move::Waste, QStringLiteral("1"), QString()));
    EXPECT_FALSE(inventory.saveEdit(kMouse, {QStringLiteral("many"), {}, {}, {}, {}}));
    EXPECT_EQ(prompter.texts(), (QStringList{QStringLiteral("'ten' is not a valid integer value"),
                                             QStringLiteral("'2,x' is not a valid floating point value"),
                                             QStringLiteral("You MUST Select an Inventory Item."),
                                             QStringLiteral("'many' is not a valid integer value")}));
    EXPECT_EQ(onhandOf(ws->db(), kMouse), 4);
    EXPECT_DOUBLE_EQ(valueOf(ws->db(), kMouse), 8.0);
}

// A direct edit writes the fields the keeper typed into and nothing else: a feeding stored since the window showed
// the row keeps its draw-down.
TEST_F(FeederInventoryTest, DirectEditWritesOnlyTheTypedFields)
{
    // The fixture starts this test with 10 items worth 12.50.
    FeederInventory inventory(*ws, prompter);
    Database& db = ws->db();
    setStock(db, kMouse, 10, 12.50);
    // The draw-down leaves 8 worth 10.00 in the row. The edit below types only a reorder point and
    // a vendor, so on hand and value must stay as the draw-down left them rather than being
    // overwritten.
    ASSERT_TRUE(FeederInventory::drawDownLocked(db, kMouse, 2, 2.50, nullptr)); // another workstation feeds
    StockEdit edit;
    edit.reorder = QStringLiteral("4");
    edit.vendor = QStringLiteral("Mice Direct");
    ASSERT_TRUE(inventory.saveEdit(kMouse, edit));
    const std::optional<StockRow> row = inventory.row(kMouse);
    ASSERT_TRUE(row.has_value());
    EXPECT_EQ(row->onhand, 8);
    EXPECT_DOUBLE_EQ(row->value, 10.00);
    EXPECT_EQ(row->reorder, 4);
    EXPECT_EQ(row->vendor, QStringLiteral("Mice Direct"));

    // Vendor holds at most 100 characters. 101 is refused with that message, and the vendor stored
    // by the first edit stays.
    StockEdit tooLong;
    tooLong.vendor = QString(101, QLatin1Char('v'));
    EXPECT_FALSE(inventory.saveEdit(kMouse, tooLong));
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("Vendor can hold at most 100 characters.")});
    EXPECT_EQ(inventory.row(kMouse)->vendor, QStringLiteral("Mice Direct"));
}

// An item whose stock row is gone (another workstation deleted it): every change says why and reports failure.
TEST_F(FeederInventoryTest, ChangesToAnItemWithoutAStockRowFailWithTheirReason)
{
    FeederInventory inventory(*ws, prompter);
    Database& db = ws->db();
    // Only the stock table row is deleted, so every call below meets a known name without a row.
    ASSERT_TRUE(db.exec(QStringLiteral("DELETE FROM fooditems WHERE Itemname = ?"), {kMouse}));
    const QString why = FeederInventory::noStockRowMessage(kMouse);
    EXPECT_TRUE(why.startsWith(kMouse + QStringLiteral(" has no stock row")));

    EXPECT_FALSE(inventory.startTransaction(kMouse));
    for (const FeederInventory::Move move :
         {FeederInventory::Move::Receive, FeederInventory::Move::SellOff, FeederInventory::Move::Waste})
        EXPECT_FALSE(inventory.commit(kMouse, move, QStringLiteral("3"), QStringLiteral("1.00")));
    StockEdit edit;
    edit.onhand = QStringLiteral("5");
    EXPECT_FALSE(inventory.saveEdit(kMouse, edit));
    // Five failing calls (one startTransaction, three commits and one saveEdit) each show the same
    // message, and the first and last are shown as errors.
    EXPECT_EQ(prompter.texts(), QStringList(5, why));
    for (const Prompter::Kind kind : {prompter.shown().first().kind, prompter.shown().last().kind})
        EXPECT_EQ(kind, Prompter::Kind::Error);

    QString error;
    // moveLocked gives the reason through its out parameter instead of the prompter, and it does
    // not create a row for the item.
    EXPECT_FALSE(FeederInventory::moveLocked(db, kMouse, FeederInventory::Move::Receive, 3, 1.0, &error));
    EXPECT_EQ(error, why);
    EXPECT_EQ(countOf(db, QStringLiteral("SELECT COUNT(*) FROM fooditems WHERE Itemname = ?"), {kMouse}), 0);
}

// A name listed twice has two stock rows; the first holds the stock. Deleting either entry while the other stays
// keeps that row; deleting the last entry asks with the stock it takes.
TEST_F(FeederInventoryTest, DeletingOneOfTwoEntriesOfANameKeepsTheStock)
{
    // 16 items worth 12.5 go into the first row; the add below gives the name a second entry and a
    // second, empty row.
    Database& db = ws->db();
    FoodItemList list(*ws, prompter);
    list.open();
    setStock(db, kMouse, 16, 12.5);
    ASSERT_TRUE(list.add(kMouse)); // the second entry and a second, empty stock row
    ASSERT_EQ(countOf(db, QStringLiteral("SELECT COUNT(*) FROM fooditems WHERE Itemname = ?"), {kMouse}), 2);
    ASSERT_EQ(onhandOf(db, kMouse), 16); // the first row, the one every feeding uses

    // Looked up afresh on each use because removals and re-adds shift the positions; indexOf finds
    // the first entry and lastIndexOf the second.
    const auto firstRow = [&] { return int(list.items().indexOf(kMouse)); };
    const auto lastRow = [&] { return int(list.items().lastIndexOf(kMouse)); };
    const QString withStock =
        QStringLiteral("Are you sure? The stock of Small Mouse (16 on hand, worth 12.50) will be deleted with it.");
    // The second entry is removed first; after a re-add, the first entry is removed. Either way
    // the empty row is the one dropped, and the 16 worth 12.5 stay.
    for (const bool deleteFirst : {false, true}) {
        SCOPED_TRACE(deleteFirst ? "first entry" : "second entry");
        if (deleteFirst) {
            ASSERT_TRUE(list.add(kMouse)); // the second entry and its empty row again
        }
        prompter.clear();
        prompter.queueAnswer(Prompter::Answer::Yes);
        ASSERT_TRUE(list.removeAt(deleteFirst ? firstRow() : lastRow()));
        // While another entry of the name remains, the plain question is asked without the stock
        // figures.
        EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("Are you sure?")});
        EXPECT_EQ(list.items().count(kMouse), 1);
        EXPECT_EQ(countOf(db, QStringLiteral("SELECT COUNT(*) FROM fooditems WHERE Itemname = ?"), {kMouse}), 1);
        EXPECT_EQ(onhandOf(db, kMouse), 16);
        EXPECT_DOUBLE_EQ(valueOf(db, kMouse), 12.5);
    }

    // Only deleting the last entry names the stock it takes. No keeps the entry and returns false;
    // Yes removes the row and removes the name from fooditems.ini.
    prompter.clear();
    prompter.queueAnswer(Prompter::Answer::No);
    EXPECT_FALSE(list.removeAt(firstRow()));
    prompter.queueAnswer(Prompter::Answer::Yes);
    ASSERT_TRUE(list.removeAt(firstRow()));
    EXPECT_EQ(prompter.texts(), (QStringList{withStock, withStock}));
    EXPECT_EQ(countOf(db, QStringLiteral("SELECT COUNT(*) FROM fooditems WHERE Itemname = ?"), {kMouse}), 0);
    EXPECT_FALSE(TestHome::readLines(home.dataDirectory() + QStringLiteral("fooditems.ini")).contains(kMouse));
}

// With tracking off, open refuses and says where to turn tracking on. With tracking on, each name
// in fooditems.ini without a stock row is announced and added with 0 on hand and an empty code,
// followed by one Information summary.
TEST_F(FeederInventoryTest, OpeningRefusesWithoutTrackingAndAddsMissingItems)
{
    ws->feederTracking = false;
    FeederInventory inventory(*ws, prompter);
    EXPECT_FALSE(inventory.open());
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("Please open the setup screen from the main window and "
                                                           "check the Use Feeder Inventory Tracking Box.")});

    ws->feederTracking = true;
    prompter.clear();
    TestHome::writeLines(home.dataDirectory() + QStringLiteral("fooditems.ini"),
                         {QStringLiteral("Cricket"), kMouse, QStringLiteral("Quail")});
    EXPECT_TRUE(inventory.open());
    EXPECT_EQ(prompter.texts(),
              (QStringList{QStringLiteral("Cricket was not found in the inventory table.  It will be added for you."),
                           QStringLiteral("Quail was not found in the inventory table.  It will be added for you."),
                           QStringLiteral("New Items were added to the Feeder Inventory Database.  Please update QTY "
                                          "on hand, Value and ReOrder at #.")}));
    EXPECT_EQ(prompter.shown().last().kind, Prompter::Kind::Information);
    const std::optional<StockRow> cricket = inventory.row(QStringLiteral("Cricket"));
    ASSERT_TRUE(cricket.has_value());
    EXPECT_EQ(cricket->onhand, 0);
    EXPECT_TRUE(cricket->code.isEmpty());
    EXPECT_EQ(inventory.items(), (QStringList{QStringLiteral("Cricket"), kMouse, QStringLiteral("Quail")}));

    prompter.clear();
    // All names now have rows, so a second open has nothing to announce.
    EXPECT_TRUE(inventory.open());
    EXPECT_TRUE(prompter.shown().isEmpty());

    // A name wider than the stock row's field, typed into the list file by hand, is left out with the reason.
    const QString wide(51, QLatin1Char('W'));
    TestHome::writeLines(home.dataDirectory() + QStringLiteral("fooditems.ini"), {QStringLiteral("Cricket"), wide});
    // open still succeeds; only the too-wide name is skipped, with the field's limit as the
    // reason.
    EXPECT_TRUE(inventory.open());
    EXPECT_EQ(prompter.texts(),
              QStringList{wide + QStringLiteral(" was not added to the inventory table: Itemname can hold at most 50 "
                                                "characters.")});
    EXPECT_EQ(countOf(ws->db(), QStringLiteral("SELECT COUNT(*) FROM fooditems WHERE Itemname = ?"), {wide}), 0);
}

// Only vendors with FVendor 1 are listed, sorted by name: Rodent Pro is inserted first but comes
// after Mice Direct.
TEST_F(FeederInventoryTest, VendorsAreTheFeederVendorsByName)
{
    Database& db = ws->db();
    for (const auto& [name, feeder] : {std::pair{"Rodent Pro", 1}, {"Cage Co", 0}, {"Mice Direct", 1}})
        ASSERT_TRUE(db.exec(QStringLiteral("INSERT INTO vendor (Name, FVendor) VALUES (?, ?)"),
                            {QString::fromLatin1(name), feeder}));
    FeederInventory inventory(*ws, prompter);
    EXPECT_EQ(inventory.vendors(), (QStringList{QStringLiteral("Mice Direct"), QStringLiteral("Rodent Pro")}));
}

// With tracking on, a new name gets a stock row whose code is nextmorphcode padded to five digits
// with zeros (42 becomes 00042). The counter then goes up by one, and the name is appended to
// fooditems.ini.
TEST_F(FeederInventoryTest, FoodItemAddedWithTrackingGetsAStockRowAndTheNextSharedCode)
{
    Database& db = ws->db();
    const QString before = db.scalar(QStringLiteral("SELECT nextmorphcode FROM usersetup")).toString();
    FoodItemList list(*ws, prompter);
    list.open();
    ASSERT_TRUE(list.add(QStringLiteral("Cricket")));
    const std::optional<StockRow> row = FeederInventory(*ws, prompter).row(QStringLiteral("Cricket"));
    ASSERT_TRUE(row.has_value());
    EXPECT_EQ(row->code, before.rightJustified(5, QLatin1Char('0')));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT nextmorphcode FROM usersetup")).toInt(), before.toInt() + 1);
    EXPECT_EQ(TestHome::readLines(home.dataDirectory() + QStringLiteral("fooditems.ini")).last(),
              QStringLiteral("Cricket"));

    // With tracking off, the name is still added but gets no stock row.
    ws->feederTracking = false;
    ASSERT_TRUE(list.add(QStringLiteral("Quail")));
    EXPECT_FALSE(FeederInventory(*ws, prompter).row(QStringLiteral("Quail")).has_value());
    // The empty name is refused without any message, as the empty text list checked next shows.
    EXPECT_FALSE(list.add(QString()));

    // Feedings store the name as their FoodType (25 characters), so a name must fit there too.
    EXPECT_TRUE(prompter.texts().isEmpty());
    // 26 characters is refused and 25 accepted, so the limit includes 25 itself.
    EXPECT_FALSE(list.add(QString(26, QLatin1Char('x'))));
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("A food item name may have at most 25 characters.")});
    EXPECT_TRUE(list.add(QString(25, QLatin1Char('x'))));
}

// Deleting a name with tracking on asks first. No leaves the entry and returns false; Yes removes
// both the stock row and the name's line in fooditems.ini.
TEST_F(FeederInventoryTest, FoodItemDeletedWithTrackingLosesItsStockRowAfterTheQuestion)
{
    FoodItemList list(*ws, prompter);
    list.open();
    const int row = int(list.items().indexOf(kMouse));
    ASSERT_GE(row, 0);
    prompter.queueAnswer(Prompter::Answer::No);
    EXPECT_FALSE(list.removeAt(row));
    prompter.queueAnswer(Prompter::Answer::Yes);
    ASSERT_TRUE(list.removeAt(row));
    EXPECT_EQ(prompter.texts(), (QStringList{QStringLiteral("Are you sure?"), QStringLiteral("Are you sure?")}));
    EXPECT_FALSE(FeederInventory(*ws, prompter).row(kMouse).has_value());
    EXPECT_FALSE(TestHome::readLines(home.dataDirectory() + QStringLiteral("fooditems.ini")).contains(kMouse));
}

// The offer is made while zv.ini has no fourth line. A Yes turns tracking on, confirms it in a
// second message and writes true as that fourth line (index 3), so the next call asks nothing.
TEST_F(FeederInventoryTest, TrackingNeverSetIsOfferedOnceAndStored)
{
    // zv.ini without a fourth line: tracking was never set.
    TestHome::writeLines(home.programFolder() + QStringLiteral("zv.ini"), {QStringLiteral("usadate")});
    ws->feederTracking = false;
    prompter.queueAnswer(Prompter::Answer::Yes);
    FeederInventory::offerInitialisation(*ws, prompter);
    EXPECT_TRUE(ws->feederTracking);
    EXPECT_EQ(prompter.texts(),
              (QStringList{QStringLiteral("Feeder Inventory Tracking is now available in Vexlo.  Would you like to "
                                          "initialize it now?"),
                           QStringLiteral("Feeder Inventory Tracking has been Activated. Please select Feeder "
                                          "Inventory from the Edit Menu.")}));
    EXPECT_EQ(TestHome::readLines(home.programFolder() + QStringLiteral("zv.ini")).value(3), QStringLiteral("true"));
    prompter.clear();
    FeederInventory::offerInitialisation(*ws, prompter); // asked no more
    EXPECT_TRUE(prompter.shown().isEmpty());
}
