/*
 * Checks RackFeeding against rack R1 of 3 columns by 2 rows, which gives six tubs numbered 1 to 6,
 * with the workspace clock fixed on 2007-03-16 10:42:07. The fixture helpers write straight to the
 * tables: feeding() stores a past feeding in Activity, setStock() sets a food item's stock, and
 * prepared() flags a tub with its food. posted() and stock() read the results back as joined text.
 * The tests drive selection, preparation, food editing and posting, then compare the tub rows,
 * stored feedings, stock and the prompter's texts with what a keeper should see.
 */
#include "rack_feeding.h"
#include "rack_fixture.h"

#include <QDateTime>

namespace {

// The food whose stock the pricing tests set and read; the home's fooditems table holds a row for
// it, which setStock() and stock() rely on.
const QString kMouse = QStringLiteral("Small Mouse");
const QString kRack = QStringLiteral("R1");

class RackFeedingTest : public RackFixture
{
protected:
    void SetUp() override
    {
        RackFixture::SetUp();
        // Six tubs: flags() lists them in Tubid order, messages number them 1 to 6, and the
        // progress gauge runs to 6.
        addRack(kRack, 3, 2);
        // Posting stamps a row with the record date followed by this clock time, so a post for
        // 2007-03-15 gives "200703152007-03-16 10:42:07", which the expected strings can spell
        // out.
        ws->clock().setFixed(QDateTime(QDate(2007, 3, 16), QTime(10, 42, 7)));
    }

    void feeding(const QString& id, const QString& stamp, const QString& food, const QString& state, int qty)
    {
        // Date comes from the stamp's first eight characters: "200702012007-02-01 19:00:00" gives
        // "2007-02-01". Regurge and FoodRefused are stored as 0.
        TableRows::insert(ws->db(), QStringLiteral("Activity"),
                          {{"Id", id},
                           {"Stamp", stamp},
                           {"Date", stamp.left(4) + "-" + stamp.mid(4, 2) + "-" + stamp.mid(6, 2)},
                           {"Activity", "Feed"},
                           {"FoodType", food},
                           {"FoodState", state},
                           {"FoodQty", qty},
                           {"Regurge", 0},
                           {"FoodRefused", 0}});
    }

    void setStock(const QString& item, int onhand, double value)
    {
        // Only changes a food item that already has a fooditems row.
        ASSERT_TRUE(ws->db().exec(QStringLiteral("UPDATE fooditems SET Onhand = ?, Value = ? WHERE Itemname = ?"),
                                  {onhand, value, item}));
    }
    QString stock(const QString& item)
    {
        QSqlQuery q;
        EXPECT_TRUE(
            ws->db().select(q, QStringLiteral("SELECT Onhand, Value FROM fooditems WHERE Itemname = ?"), {item}));
        // Reads "Onhand / Value" with the value at two decimals, for example "8 / 12.00", or
        // "none" when the item has no stock row.
        return q.next() ? q.value(0).toString() + QStringLiteral(" / ") + QString::number(q.value(1).toDouble(), 'f', 2)
                        : QStringLiteral("none");
    }

    /** Flags the tubs and prepares their food as the keeper would have set it. */
    void prepared(int tub, const QString& food, const QString& state, int qty)
    {
        // Writes what prepare would leave in the tub without running it, so that post can be
        // tested on its own.
        ASSERT_TRUE(ws->db().exec(QStringLiteral("UPDATE tubs SET Flagged = 1, Foodtype = ?, Foodstate = ?, "
                                                 "Foodqty = ? WHERE Rackid = ? AND Tubid = ?"),
                                  {food, state, qty, kRack, tub}));
    }

    /** The stored feedings as "Id|Date|Stamp|Month|Year|FoodType|FoodState|FoodQty|Cost", in stamp order. */
    QStringList posted()
    {
        // Only rows whose stamp starts with 20070315, the record date every post here uses, are
        // read. The trailing five digits join the Regurge, ForceFeed, OverNight, FoodRefused and
        // Scented columns, and a missing cost shows as NULL rather than as an empty field. Rows
        // come back ordered by Id.
        return TableRows::column(
            ws->db(), QStringLiteral("SELECT Id || '|' || Date || '|' || Stamp || '|' || Month || '|' || Year || '|' "
                                     "|| COALESCE(FoodType, '') || '|' || COALESCE(FoodState, '') || '|' || FoodQty || "
                                     "'|' || CASE WHEN TotalAssociatedCost IS NULL THEN 'NULL' "
                                     "ELSE printf('%.2f', TotalAssociatedCost) END || '|' || "
                                     "Regurge || ForceFeed || OverNight || FoodRefused || Scented FROM Activity "
                                     "WHERE Stamp LIKE '20070315%' ORDER BY Id"));
    }

    // Shared by every prepare and post in a test: each start() overwrites the range, while values
    // keep accumulating.
    RecordingProgress progress;
};

} // namespace

// A sits in tub 1 and B in tub 5, so Select All flags positions 1 and 5 only. Toggling tub 2 on
// and tub 5 off then gives 1,1,0,0,0,0 without any message.
TEST_F(RackFeedingTest, SelectAllFlagsOccupiedTubsOnlyAndSelectDeselectTurnsAnyTubOver)
{
    place(QStringLiteral("A"), kRack, 1);
    place(QStringLiteral("B"), kRack, 5);
    RackFeeding feeding(*ws, prompter);
    ASSERT_TRUE(feeding.selectAll(kRack));
    EXPECT_EQ(flags(kRack), (QStringList{"1", "0", "0", "0", "1", "0"}));

    ASSERT_TRUE(feeding.toggleSelection(kRack, 2)); // an empty tub can be flagged by hand
    ASSERT_TRUE(feeding.toggleSelection(kRack, 5));
    EXPECT_EQ(flags(kRack), (QStringList{"1", "1", "0", "0", "0", "0"}));
    EXPECT_TRUE(prompter.texts().isEmpty());

    // Tub 7 lies beyond the six tubs, so it is refused with one message naming the rack.
    EXPECT_FALSE(feeding.toggleSelection(kRack, 7));
    EXPECT_EQ(prompter.texts(), QStringList{"Rack R1 has no tub 7."});
}

TEST_F(RackFeedingTest, SelectAllOnARackWithoutAnimalsSaysSo)
{
    RackFeeding feeding(*ws, prompter);
    // An empty rack and an unknown rack both return false with a message, and no tub flag of R1
    // changes.
    EXPECT_FALSE(feeding.selectAll(kRack));
    EXPECT_EQ(prompter.texts(), QStringList{"Rack R1 holds no animals to select."});
    EXPECT_FALSE(feeding.selectAll(QStringLiteral("nope")));
    EXPECT_EQ(prompter.texts().last(), QStringLiteral("Rack nope not found."));
    EXPECT_EQ(flags(kRack), QStringList(6, "0"));
}

TEST_F(RackFeedingTest, PrepareTakesEachFlaggedAnimalsLastFeeding)
{
    place(QStringLiteral("A"), kRack, 1);
    place(QStringLiteral("B"), kRack, 2); // never fed
    place(QStringLiteral("C"), kRack, 4); // not flagged
    // Of A's two feedings the February one is the later, and it supplies Small Mouse, FT, 2. C's
    // feeding is ignored because tub 4 is not flagged.
    feeding(QStringLiteral("A"), QStringLiteral("200701012007-01-01 19:00:00"), QStringLiteral("Fuzzy Mouse"),
            QStringLiteral("L"), 1);
    feeding(QStringLiteral("A"), QStringLiteral("200702012007-02-01 19:00:00"), kMouse, QStringLiteral("FT"), 2);
    feeding(QStringLiteral("C"), QStringLiteral("200702012007-02-01 19:00:00"), kMouse, QStringLiteral("FT"), 3);
    // Flags tubs 1 and 2 straight in the table, so prepare runs without selectAll.
    ASSERT_TRUE(ws->db().exec(QStringLiteral("UPDATE tubs SET Flagged = 1 WHERE Tubid IN (1, 2)")));

    RackFeeding rack(*ws, prompter);
    ASSERT_TRUE(rack.prepare(kRack, progress));
    const auto food = [&](int tub) {
        return QStringList{tubValue(kRack, tub, "Foodtype"), tubValue(kRack, tub, "Foodstate"),
                           tubValue(kRack, tub, "Foodqty")};
    };
    EXPECT_EQ(food(1), (QStringList{"Small Mouse", "FT", "2"}));
    // B has no feeding to copy, so its tub stays without food type or state, with quantity 0.
    EXPECT_EQ(food(2), (QStringList{"", "", "0"}));
    EXPECT_EQ(food(4), (QStringList{"", "", "0"}));
    // One message: the tub prepared without food is named with it.
    EXPECT_EQ(prompter.texts(),
              QStringList{"Feedings have been generated for selected animals in the rack.  Please verify the data "
                          "before posting to activity history.\n\n1 selected tub has no food item (tub 2).  Choose "
                          "one with \"Set food for selected tubs\" or \"Change Food Item\": a tub without a food "
                          "item is not posted."});
    EXPECT_EQ(progress.maximum, 6); // the gauge counts every tub
    EXPECT_EQ(progress.values.last(), 6);
    EXPECT_TRUE(progress.finished);
}

TEST_F(RackFeedingTest, PrepareCountsEveryTubLeftWithoutFoodAndSaysNothingMoreWhenAllHaveFood)
{
    place(QStringLiteral("A"), kRack, 1);
    place(QStringLiteral("B"), kRack, 3);
    place(QStringLiteral("C"), kRack, 6);
    RackFeeding rack(*ws, prompter);
    ASSERT_TRUE(rack.selectAll(kRack));
    ASSERT_TRUE(rack.prepare(kRack, progress));
    // All three animals are unfed, so every flagged tub is named in the one message, in tub order.
    EXPECT_TRUE(prompter.texts().value(0).endsWith(
        "\n\n3 selected tubs have no food item (tubs 1, 3, 6).  Choose one with \"Set food for selected tubs\" or "
        "\"Change Food Item\": a tub without a food item is not posted."))
        << prompter.texts().value(0).toStdString();

    // Cleared so that the texts below come from the second prepare alone; once each animal has a
    // feeding, only preparedMessage() is shown.
    prompter.clear();
    for (const char* id : {"A", "B", "C"})
        feeding(QString::fromLatin1(id), QStringLiteral("200702012007-02-01 19:00:00"), kMouse, QStringLiteral("FT"),
                1);
    ASSERT_TRUE(rack.prepare(kRack, progress));
    EXPECT_EQ(prompter.texts(), QStringList{RackFeeding::preparedMessage()});
}

TEST_F(RackFeedingTest, PrepareWithNothingFlaggedPreparesNothingAndSaysWhy)
{
    place(QStringLiteral("A"), kRack, 1);
    RackFeeding rack(*ws, prompter);
    // With nothing flagged, prepare returns false and explains how to select tubs.
    EXPECT_FALSE(rack.prepare(kRack, progress));
    EXPECT_EQ(prompter.texts(),
              QStringList{"No tub of rack R1 is selected for feeding.  Use Select All or Select/Deselect first."});
}

TEST_F(RackFeedingTest, FoodEditorOpensOnFlaggedTubsOnlyAndRefusesTooWideTexts)
{
    place(QStringLiteral("A"), kRack, 1);
    prepared(1, kMouse, QStringLiteral("FT"), 2);
    RackFeeding rack(*ws, prompter);
    // Tub 2 is not flagged, so no editor opens for it even though it exists.
    EXPECT_FALSE(rack.foodEditor(kRack, 2).has_value());
    const std::optional<TubFoodEditor> editor = rack.foodEditor(kRack, 1);
    ASSERT_TRUE(editor.has_value());
    EXPECT_EQ(editor->states, (QStringList{"L", "PK", "FT"}));
    EXPECT_TRUE(editor->foods.contains(kMouse));
    EXPECT_EQ(editor->current.foodType, kMouse);
    EXPECT_EQ(editor->current.quantity, 2);

    // 26 characters is one past Foodtype's limit of 25, and "LIV" is one past Foodstate's limit of
    // 2. Each is refused with its own message, and the tub keeps quantity 2.
    EXPECT_FALSE(rack.changeFood(kRack, 1, {QString(26, 'x'), QStringLiteral("L"), 1}));
    EXPECT_FALSE(rack.changeFood(kRack, 1, {kMouse, QStringLiteral("LIV"), 1}));
    EXPECT_EQ(prompter.texts(),
              (QStringList{"Foodtype can hold at most 25 characters.", "Foodstate can hold at most 2 characters."}));
    EXPECT_EQ(tubValue(kRack, 1, "Foodqty"), QStringLiteral("2"));
    // Within the limits, type, state and quantity are replaced together.
    ASSERT_TRUE(rack.changeFood(kRack, 1, {QStringLiteral("Rat Pup"), QStringLiteral("PK"), 3}));
    EXPECT_EQ(tubValue(kRack, 1, "Foodtype") + tubValue(kRack, 1, "Foodstate") + tubValue(kRack, 1, "Foodqty"),
              QStringLiteral("Rat PupPK3"));
}

TEST_F(RackFeedingTest, SetFoodForSelectedGivesEveryFlaggedTubTheFood)
{
    place(QStringLiteral("A"), kRack, 1);
    place(QStringLiteral("B"), kRack, 2);
    place(QStringLiteral("C"), kRack, 4);
    prepared(1, kMouse, QStringLiteral("FT"), 2);
    prepared(2, QString(), QString(), 0);
    // Tub 4 carries food but is not flagged, to show that setFoodForSelected leaves it alone.
    ASSERT_TRUE(ws->db().exec(QStringLiteral("UPDATE tubs SET Foodtype = 'Rat Pup', Foodqty = 1 WHERE Tubid = 4")));
    RackFeeding rack(*ws, prompter);

    // The return value is the number of tubs changed. An empty food item and a 26-character one
    // are each refused with 0 and a message, leaving tub 2 empty.
    EXPECT_EQ(rack.setFoodForSelected(kRack, {QString(), QStringLiteral("L"), 1}), 0);
    EXPECT_EQ(rack.setFoodForSelected(kRack, {QString(26, 'x'), QStringLiteral("L"), 1}), 0);
    EXPECT_EQ(prompter.texts(),
              (QStringList{"Choose a food item for the selected tubs.", "Foodtype can hold at most 25 characters."}));
    EXPECT_EQ(tubValue(kRack, 2, "Foodtype"), QString());

    // Tubs 1 and 2 are flagged, so 2 tubs change, and tub 1's earlier food is overwritten.
    EXPECT_EQ(rack.setFoodForSelected(kRack, {QStringLiteral("Fuzzy Mouse"), QStringLiteral("PK"), 3}), 2);
    const auto food = [&](int tub) {
        return tubValue(kRack, tub, "Flagged") + "|" + tubValue(kRack, tub, "Foodtype") + "|" +
               tubValue(kRack, tub, "Foodstate") + "|" + tubValue(kRack, tub, "Foodqty");
    };
    EXPECT_EQ(food(1), QStringLiteral("1|Fuzzy Mouse|PK|3"));
    EXPECT_EQ(food(2), QStringLiteral("1|Fuzzy Mouse|PK|3"));
    EXPECT_EQ(food(4), QStringLiteral("0|Rat Pup||1")) << "a tub not selected keeps its own";

    prompter.clear();
    ASSERT_TRUE(ws->db().exec(QStringLiteral("UPDATE tubs SET Flagged = 0")));
    // With no tub flagged it returns 0 and names the missing selection.
    EXPECT_EQ(rack.setFoodForSelected(kRack, {kMouse, QStringLiteral("FT"), 1}), 0);
    EXPECT_EQ(prompter.texts(),
              QStringList{"No tub of rack R1 is selected for feeding.  Use Select All or Select/Deselect first."});
}

TEST_F(RackFeedingTest, ATubWithoutFoodIsNotPostedAndIsNamed)
{
    place(QStringLiteral("A"), kRack, 1);
    place(QStringLiteral("B"), kRack, 2);
    place(QStringLiteral("C"), kRack, 5);
    prepared(1, kMouse, QStringLiteral("FT"), 2);
    prepared(2, QString(), QString(), 0); // never fed
    // Quantity 1 but no food item: a quantity alone does not make a tub postable.
    prepared(5, QString(), QString(), 1);
    // The queued Yes answers post's confirmation question, which is why the texts are compared
    // from index 1.
    prompter.queueAnswer(Prompter::Answer::Yes);
    RackFeeding rack(*ws, prompter);
    ASSERT_EQ(rack.post(kRack, QDate(2007, 3, 15), progress), RackFeeding::PostOutcome::Posted);
    EXPECT_EQ(rack.postedCount(), 1);
    // Only A is stored: the stamp is the record date followed by the clock time, Month and Year
    // come from the record date, and the cost is NULL because feeder tracking is not turned on in
    // this test.
    EXPECT_EQ(posted(), QStringList{"A|2007-03-15|200703152007-03-16 10:42:07|03|2007|Small Mouse|FT|2|NULL|00000"});
    EXPECT_EQ(prompter.texts().mid(1),
              (QStringList{"No food item was chosen for tubs 2, 5 of rack R1: their feedings were not posted.",
                           "Posting of Feeding Records is Complete."}));

    // Only tubs without food: nothing is stored, and the reason is the missing food.
    prompter.clear();
    // Leaves only tub 2 flagged, so nothing new is stored and the earlier row remains the only
    // one.
    ASSERT_TRUE(ws->db().exec(QStringLiteral("UPDATE tubs SET Flagged = 0 WHERE Tubid IN (1, 5)")));
    prompter.queueAnswer(Prompter::Answer::Yes);
    EXPECT_EQ(rack.post(kRack, QDate(2007, 3, 15), progress), RackFeeding::PostOutcome::NothingPosted);
    EXPECT_EQ(prompter.texts().mid(1),
              QStringList{"No feeding records were posted: no selected tub of rack R1 has a food item chosen."});
    EXPECT_EQ(posted().size(), 1);
}

TEST_F(RackFeedingTest, PostStampsByRecordDateAndTheSecondTubShortOfStockCostsNothing)
{
    // With tracking on, post draws stock and prices each feeding.
    ws->feederTracking = true;
    ws->usDateFormat = false;
    place(QStringLiteral("A"), kRack, 1);
    place(QStringLiteral("B"), kRack, 3);
    setStock(kMouse, 2, 3.00);
    prepared(1, kMouse, QStringLiteral("FT"), 1);
    prepared(3, kMouse, QStringLiteral("L"), 2);
    prompter.queueAnswer(Prompter::Answer::Yes);

    RackFeeding rack(*ws, prompter);
    ASSERT_EQ(rack.post(kRack, QDate(2007, 3, 15), progress), RackFeeding::PostOutcome::Posted);
    EXPECT_EQ(rack.postedCount(), 2);
    EXPECT_EQ(posted(), (QStringList{"A|2007-03-15|200703152007-03-16 10:42:07|03|2007|Small Mouse|FT|1|1.50|00000",
                                     "B|2007-03-15|200703152007-03-16 10:42:07|03|2007|Small Mouse|L|2|0.00|00000"}));
    // 2 on hand worth 3.00: the first takes 1 at 1.50; the second finds 1 and takes 2 anyway, at no charge.
    EXPECT_EQ(stock(kMouse), QStringLiteral("-1 / 1.50"));
    // The shortage warning comes between the question and the completion message and does not stop
    // B's row from being stored.
    EXPECT_EQ(prompter.texts(),
              (QStringList{"Are you sure all information on feedings is correct and that you want to post the feeding "
                           "records?",
                           "You do not have enough inventory to preform this action. Items on hand is 1 and feed qty "
                           "is 2",
                           "Posting of Feeding Records is Complete."}));
    // The workspace's rackPosting flag is off once the post has returned, as it also is after the
    // failed post below.
    EXPECT_FALSE(ws->flags.rackPosting);
    // The gauge again spans all six tubs, though only two are flagged.
    EXPECT_EQ(progress.maximum, 6);
}

TEST_F(RackFeedingTest, PostPricesByTheStockRule)
{
    // Each case: stock before (none: no stock row for the food), the tub's food and quantity, the cost posted and
    // the stock after.
    struct Case
    {
        const char* food;
        int onhand;
        double value;
        int qty;
        const char* cost;
        const char* after;
    };
    // Traced through these cases, the cost is quantity times Value / Onhand. 10 on hand at 15.00
    // is 1.50 each, so 2 cost 3.00 and leave 8 / 12.00. 3 on hand at 10.00 is 3.333 each, so 1
    // costs 3.33 and leaves 2 / 6.67.
    const Case cases[] = {
        {"Small Mouse", 10, 15.00, 2, "3.00", "8 / 12.00"}, {"Small Mouse", 3, 10.00, 1, "3.33", "2 / 6.67"},
        {"Small Mouse", 0, 0.00, 0, "0.00", "0 / 0.00"}, // nothing on hand, nothing fed: nothing changes
        {"Small Mouse", 4, 0.00, 2, "0.00", "2 / 0.00"}, // stock without value costs nothing but is drawn
        {"Unlisted Feeder", 0, 0.0, 2, "0.00", "none"},  // no stock row: cost 0, no stock touched
    };
    ws->feederTracking = true;
    place(QStringLiteral("A"), kRack, 1);
    RackFeeding rack(*ws, prompter);
    int day = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2/%3 x%4").arg(c.food).arg(c.onhand).arg(c.value).arg(c.qty).toStdString());
        // Only Small Mouse has a stock row to set; the unlisted food has none, so stock() reads
        // "none" for it.
        if (QString::fromLatin1(c.food) == kMouse)
            setStock(kMouse, c.onhand, c.value);
        prepared(1, QString::fromLatin1(c.food), QStringLiteral("FT"), c.qty);
        prompter.queueAnswer(Prompter::Answer::Yes);
        ASSERT_EQ(rack.post(kRack, QDate(2007, 3, 15), progress), RackFeeding::PostOutcome::Posted);
        // Field 8 of a posted() line is the cost.
        EXPECT_EQ(posted().last().section('|', 8, 8), QString::fromLatin1(c.cost));
        EXPECT_EQ(stock(QString::fromLatin1(c.food)), QString::fromLatin1(c.after));
        // Emptied so that the next case's row is the only one read back; the clock is then moved
        // on before that case.
        ASSERT_TRUE(ws->db().exec(QStringLiteral("DELETE FROM Activity")));
        ws->clock().advance(++day);
    }
}

// feederTracking is left unset here, so the cost is stored as NULL and the stock stays at 10 /
// 15.00.
TEST_F(RackFeedingTest, PostWithoutTrackingLeavesCostEmptyAndStockAlone)
{
    place(QStringLiteral("A"), kRack, 1);
    setStock(kMouse, 10, 15.00);
    prepared(1, kMouse, QStringLiteral("FT"), 2);
    prompter.queueAnswer(Prompter::Answer::Yes);
    RackFeeding rack(*ws, prompter);
    ASSERT_EQ(rack.post(kRack, QDate(2007, 3, 15), progress), RackFeeding::PostOutcome::Posted);
    EXPECT_EQ(posted(), QStringList{"A|2007-03-15|200703152007-03-16 10:42:07|03|2007|Small Mouse|FT|2|NULL|00000"});
    EXPECT_EQ(stock(kMouse), QStringLiteral("10 / 15.00"));
}

TEST_F(RackFeedingTest, FlaggedTubsWithoutAShownAnimalAreSkippedWithTheirMessage)
{
    // With inactive animals hidden, Z in tub 4 is not shown in the main window, so its tub is
    // skipped even though it has food.
    ws->filter.toggle(AnimalFilter::Hide::Inactive);
    place(QStringLiteral("A"), kRack, 1);
    place(QStringLiteral("Z"), kRack, 4, {}, true); // inactive: the main window does not show it
    prepared(1, kMouse, QStringLiteral("FT"), 1);
    // Flagged with no animal in it, this tub's message ends in an empty name after "for ".
    prepared(2, QString(), QString(), 0); // flagged by hand while empty
    prepared(4, kMouse, QStringLiteral("FT"), 1);
    prompter.queueAnswer(Prompter::Answer::Yes);
    RackFeeding rack(*ws, prompter);
    ASSERT_EQ(rack.post(kRack, QDate(2007, 3, 15), progress), RackFeeding::PostOutcome::Posted);
    EXPECT_EQ(rack.postedCount(), 1);
    EXPECT_EQ(posted().size(), 1);
    // One message per skipped tub, in tub order, then the completion message for A's single row.
    EXPECT_EQ(prompter.texts().mid(1),
              (QStringList{"Could not locate Master Record for ", "Could not locate Master Record for Z",
                           "Posting of Feeding Records is Complete."}));
}

TEST_F(RackFeedingTest, PostOfOnlyAnEmptyTubReportsNoSuccess)
{
    prepared(2, QString(), QString(), 0);
    prompter.queueAnswer(Prompter::Answer::Yes);
    RackFeeding rack(*ws, prompter);
    // With only an empty tub flagged, the reason given is that no shown animal was found, not
    // missing food, and nothing is stored.
    EXPECT_EQ(rack.post(kRack, QDate(2007, 3, 15), progress), RackFeeding::PostOutcome::NothingPosted);
    EXPECT_EQ(prompter.texts().mid(1),
              (QStringList{"Could not locate Master Record for ",
                           "No feeding records were posted: no selected tub of rack R1 holds an animal shown in the "
                           "main window."}));
}

TEST_F(RackFeedingTest, NoToTheQuestionPostsNothingAndKeepsThePreparation)
{
    place(QStringLiteral("A"), kRack, 1);
    prepared(1, kMouse, QStringLiteral("FT"), 1);
    prompter.queueAnswer(Prompter::Answer::No);
    RackFeeding rack(*ws, prompter);
    // Answering No returns Cancelled: no row is stored, the tub keeps its food, and the question
    // is the only text shown.
    EXPECT_EQ(rack.post(kRack, QDate(2007, 3, 15), progress), RackFeeding::PostOutcome::Cancelled);
    EXPECT_TRUE(posted().isEmpty());
    EXPECT_EQ(tubValue(kRack, 1, "Foodtype"), kMouse);
    EXPECT_EQ(prompter.texts().size(), 1);
}

TEST_F(RackFeedingTest, AFailureMidPostStoresNothing)
{
    ws->feederTracking = true;
    place(QStringLiteral("A"), kRack, 1);
    place(QStringLiteral("B"), kRack, 2);
    setStock(kMouse, 10, 15.00);
    prepared(1, kMouse, QStringLiteral("FT"), 2);
    prepared(2, kMouse, QStringLiteral("FT"), 2);
    // The database refuses B's feeding: its insert fails after A's succeeded.
    ASSERT_TRUE(ws->db().exec(QStringLiteral("CREATE TRIGGER refuse_b BEFORE INSERT ON Activity WHEN NEW.Id = 'B' "
                                             "BEGIN SELECT RAISE(ABORT, 'disk I/O error'); END")));
    // A snapshot of every table, compared after the failed post to show that nothing changed, A's
    // feeding and its stock draw included.
    const QStringList before = TableRows::dumpAll(ws->db());
    prompter.queueAnswer(Prompter::Answer::Yes);
    RackFeeding rack(*ws, prompter);
    EXPECT_EQ(rack.post(kRack, QDate(2007, 3, 15), progress), RackFeeding::PostOutcome::Failed);
    EXPECT_EQ(TableRows::dumpAll(ws->db()), before);
    EXPECT_EQ(rack.postedCount(), 0);
    EXPECT_FALSE(ws->flags.rackPosting);
    // Two prompts: the question, then the error shown once the transaction has closed.
    ASSERT_EQ(prompter.shown().size(), 2);
    EXPECT_EQ(prompter.shown().last().kind, Prompter::Kind::Error);
    EXPECT_TRUE(prompter.texts().last().startsWith(QStringLiteral("No feeding records were posted: ")));
}

// The tubs are read inside the write transaction: a failure there comes back as the error shown after it ended
// (the prompter fails the test on a message while a transaction is open).
TEST_F(RackFeedingTest, TubsThatCannotBeReadAreReportedAfterTheTransaction)
{
    place(QStringLiteral("A"), kRack, 1);
    prepared(1, kMouse, QStringLiteral("FT"), 2);
    // With the table renamed, every read of tubs fails, both in prepare and in post.
    ASSERT_TRUE(ws->db().exec(QStringLiteral("ALTER TABLE tubs RENAME TO tubs_away")));
    RackFeeding rack(*ws, prompter);
    EXPECT_FALSE(rack.prepare(kRack, progress));
    prompter.queueAnswer(Prompter::Answer::Yes);
    EXPECT_EQ(rack.post(kRack, QDate(2007, 3, 15), progress), RackFeeding::PostOutcome::Failed);
    // No transaction is left open after the failure.
    EXPECT_FALSE(ws->db().inTransaction());
    ASSERT_EQ(prompter.shown().size(), 3); // prepare's error, the question, post's error
    EXPECT_EQ(prompter.shown().at(0).kind, Prompter::Kind::Error);
    EXPECT_TRUE(prompter.texts().at(0).contains(QStringLiteral("tubs"))) << prompter.texts().at(0).toStdString();
    EXPECT_EQ(prompter.shown().at(2).kind, Prompter::Kind::Error);
    EXPECT_TRUE(prompter.texts().at(2).startsWith(QStringLiteral("No feeding records were posted: ")));
    EXPECT_TRUE(posted().isEmpty());
}

TEST_F(RackFeedingTest, ResetClearsOnlyWhatThisWindowPrepared)
{
    // Two workstations: the first feeds R1, the second R2 and marks empty tub 3 of R1 by hand.
    addRack(QStringLiteral("R2"), 1, 2);
    // Two RackFeeding objects on one workspace stand for two windows sharing the data.
    place(QStringLiteral("A"), kRack, 1);
    place(QStringLiteral("C"), kRack, 4);
    place(QStringLiteral("B"), QStringLiteral("R2"), 2);
    feeding(QStringLiteral("A"), QStringLiteral("200702012007-02-01 19:00:00"), kMouse, QStringLiteral("FT"), 2);
    feeding(QStringLiteral("B"), QStringLiteral("200702012007-02-01 19:00:00"), QStringLiteral("Rat Pup"),
            QStringLiteral("L"), 1);
    RackFeeding first(*ws, prompter);
    RackFeeding second(*ws, prompter);
    ASSERT_TRUE(first.selectAll(kRack));
    // Turns tub 4 off again, so C is not prepared.
    ASSERT_TRUE(first.toggleSelection(kRack, 4)); // C is left out
    ASSERT_TRUE(first.prepare(kRack, progress));
    ASSERT_TRUE(second.selectAll(QStringLiteral("R2")));
    ASSERT_TRUE(second.prepare(QStringLiteral("R2"), progress));
    // The second window flags empty tub 3 of R1 by hand, a rack it did not prepare.
    ASSERT_TRUE(second.toggleSelection(kRack, 3));
    const QString tubs = QStringLiteral("SELECT Rackid || Tubid || ':' || Flagged || COALESCE(Foodtype, '') || "
                                        "COALESCE(Foodstate, '') || Foodqty FROM tubs WHERE Flagged OR Foodqty <> 0 "
                                        "ORDER BY Rackid, Tubid");
    // Each entry is rack, tub, ':', flag, food type, state and quantity: R1 tub 1 prepared by the
    // first window, R1 tub 3 flagged empty by the second, and R2 tub 2 prepared by the second.
    ASSERT_EQ(TableRows::column(ws->db(), tubs), (QStringList{"R11:1Small MouseFT2", "R13:10", "R22:1Rat PupL1"}));

    // The first window's reset clears only tub 1 of R1, leaving the second window's flag on tub 3
    // of the same rack.
    ASSERT_TRUE(first.resetPreparation());
    EXPECT_EQ(TableRows::column(ws->db(), tubs), (QStringList{"R13:10", "R22:1Rat PupL1"}));
    EXPECT_EQ(tubValue(kRack, 1, "Animalid"), QStringLiteral("A")); // the animals stay where they are

    // The second reset clears its own rack and the tub it flagged on R1, leaving no flagged or fed
    // tub.
    ASSERT_TRUE(second.resetPreparation());
    EXPECT_TRUE(TableRows::column(ws->db(), tubs).isEmpty());
    // "rror" matches both "Error" and "error", so this shows that no error text appeared at any
    // step.
    EXPECT_TRUE(prompter.texts().filter("rror").isEmpty());
}
