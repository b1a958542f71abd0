/*
 * Checks bulk activity entry, which stores one activity row for each ticked animal and, for
 * feedings with tracking on, draws the fed items out of feeder stock. Each test builds a
 * BulkActivity over the fixture's workspace and a ScriptedPrompter that records every message
 * shown. It then calls costPerAnimal, chooseActivity, animals or store and checks the Activity
 * table, the stock row and the recorded prompts. Together the tests require that a store writes
 * every ticked row and its stock draw or none of them, and that each refused store shown here
 * leaves exactly one message.
 */
#include "activity_fixture.h"
#include "activity_store.h"
#include "bulk_activity.h"
#include "scripted_prompter.h"
#include "test_home.h"

#include <gtest/gtest.h>

namespace {

// Used both as the request's food type and as the name of the stock row that feedings draw from,
// so the two must match exactly.
const QString kMouse = QStringLiteral("Small Mouse");

class BulkActivityTest : public ::testing::Test
{
protected:
    // Tracking is switched on so that feedings are priced and draw stock. The ids go in out of
    // order, C3 before A1, so the animals() list can be checked for sorting rather than insertion
    // order. Z9 is built with extra keptAnimal arguments and is the one id that list must leave
    // out. M1 is the male used where chooseActivity must refuse Separate.
    void SetUp() override
    {
        ws = &home.workspace();
        prompter.watch(ws->db());
        ws->feederTracking = true;
        for (const char* id : {"C3", "A1", "B2", "D4"})
            addAnimal(ws->db(), QString::fromLatin1(id), keptAnimal(QString::fromLatin1(id), QStringLiteral("F")));
        addAnimal(ws->db(), QStringLiteral("Z9"),
                  keptAnimal(QStringLiteral("Z9"), QStringLiteral("M"), {}, {}, {}, true));
        addAnimal(ws->db(), QStringLiteral("M1"), keptAnimal(QStringLiteral("M1"), QStringLiteral("M")));
    }
    // Counts every Activity row; most tests end on it to prove that a refused store wrote nothing.
    int rows() { return countOf(ws->db(), QStringLiteral("SELECT COUNT(*) FROM Activity")); }

    TestHome home;
    // Points into home and is set in SetUp, so it stays valid for as long as the fixture lives.
    Workspace* ws = nullptr;
    ScriptedPrompter prompter;
};

} // namespace

// Stock of 20 items worth 30.00 gives a unit value of 1.50, so a quantity of 2 costs 3.00 per
// animal. Three animals draw 6 items (20 to 14) and 3 × 3.00 = 9.00 of value (30.00 to 21.00).
TEST_F(BulkActivityTest, ThreeAnimalsFedAtOneFiftyEach)
{
    setStock(ws->db(), kMouse, 20, 30.00);
    BulkActivity bulk(*ws, prompter);
    // The quantity is passed as typed text and the cost comes back as text with two decimals,
    // ready to go into the request unchanged.
    const std::optional<QString> cost = bulk.costPerAnimal(kMouse, QStringLiteral("2"));
    ASSERT_EQ(cost, QStringLiteral("3.00"));
    BulkRequest request{QDate(2026, 12, 12),
                        QStringLiteral("Feed"),
                        QStringLiteral("weekly"),
                        kMouse,
                        QStringLiteral("FT"),
                        QStringLiteral("2"),
                        *cost,
                        {QStringLiteral("A1"), QStringLiteral("B2"), QStringLiteral("C3")}};
    ASSERT_TRUE(bulk.store(request));
    EXPECT_EQ(bulk.storedCount(), 3);
    EXPECT_EQ(onhandOf(ws->db(), kMouse), 14);
    EXPECT_DOUBLE_EQ(valueOf(ws->db(), kMouse), 21.00);
    ActivityStore store(*ws);
    for (const char* id : {"A1", "B2", "C3"}) {
        const std::optional<ActivityRow> last = store.lastFeeding(QString::fromLatin1(id));
        ASSERT_TRUE(last.has_value()) << id;
        EXPECT_EQ(last->totalAssociatedCost, 3.0);
        EXPECT_EQ(last->foodQty, 2);
        EXPECT_EQ(last->foodState, QStringLiteral("FT"));
        EXPECT_EQ(last->notes, QStringLiteral("weekly"));
        // The stamp is the activity date's digits followed by a separate date and time, here a day
        // later than the row's own date.
        EXPECT_EQ(last->stamp, QStringLiteral("202612122026-12-13 10:42:07"));
        EXPECT_FALSE(last->foodRefused || last->regurge); // they count as feedings for the pick lists
    }
    // Exactly three rows: D4 and M1 were not ticked and get none.
    EXPECT_EQ(rows(), 3);
}

TEST_F(BulkActivityTest, ListHandlingLeavesOutBreedingNamesAndInactiveAnimals)
{
    // The output keeps the input order and drops Regurge, Pairing and Clutch (Eggs Laid), while
    // Follicles and Separate stay.
    const QStringList choices = BulkActivity::activityChoices(
        {QStringLiteral("Feed"), QStringLiteral("Regurge"), QStringLiteral("Pairing"), QStringLiteral("Follicles"),
         QStringLiteral("Clutch (Eggs Laid)"), QStringLiteral("Separate"), QStringLiteral("Shed")});
    EXPECT_EQ(choices, (QStringList{QStringLiteral("Feed"), QStringLiteral("Follicles"), QStringLiteral("Separate"),
                                    QStringLiteral("Shed")}));
    BulkActivity bulk(*ws, prompter);
    QStringList ids;
    for (const BulkAnimal& a : bulk.animals())
        ids << a.id;
    // Sorted by id, with Z9 left out; each entry also carries the animal's name, checked below for
    // A1.
    EXPECT_EQ(ids, (QStringList{"A1", "B2", "C3", "D4", "M1"}));
    EXPECT_EQ(bulk.animals().first().name, QStringLiteral("Name of A1"));
}

// The same BulkActivity is reused while the current animal changes, so each choice is judged
// against whichever animal is current at the time of the call.
TEST_F(BulkActivityTest, ChoosingANameAppliesTheDialogRulesToTheCurrentAnimal)
{
    BulkActivity bulk(*ws, prompter);
    ws->currentAnimalId = QStringLiteral("M1");
    // For M1, Separate is refused and exactly one Information prompt is shown.
    EXPECT_TRUE(bulk.chooseActivity(QStringLiteral("Separate")).refused);
    EXPECT_EQ(prompter.shown().size(), 1);
    EXPECT_EQ(prompter.shown().first().kind, Prompter::Kind::Information);

    ws->currentAnimalId = QStringLiteral("A1");
    ActivityRow earlier;
    earlier.id = QStringLiteral("A1");
    earlier.date = QDate(2026, 12, 1);
    earlier.activity = QStringLiteral("Feed");
    earlier.foodType = kMouse;
    earlier.foodState = QStringLiteral("PK");
    ASSERT_TRUE(ActivityStore(*ws).insert(earlier, nullptr));
    // With an earlier Feed of state PK stored for A1, choosing Feed enables the quantity and fills
    // food type and state from that feeding.
    const BulkChoice feed = bulk.chooseActivity(QStringLiteral("Feed"));
    EXPECT_FALSE(feed.refused);
    EXPECT_TRUE(feed.quantityEnabled);
    EXPECT_EQ(feed.foodType, kMouse);
    EXPECT_EQ(feed.foodState, QStringLiteral("PK"));
    // Shed is not a feeding, so the quantity stays disabled.
    EXPECT_FALSE(bulk.chooseActivity(QStringLiteral("Shed")).quantityEnabled);
}

// A non-feeding name stores the typed cost of 0.25 on both ticked rows, while the typed quantity 0
// and the empty food type are stored as NULL.
TEST_F(BulkActivityTest, TypedCostGoesOnEveryRowOfAnyName)
{
    BulkActivity bulk(*ws, prompter);
    ASSERT_TRUE(bulk.store({QDate(2026, 12, 13),
                            QStringLiteral("Defecate"),
                            {},
                            {},
                            {},
                            QStringLiteral("0"),
                            QStringLiteral("0.25"),
                            {QStringLiteral("A1"), QStringLiteral("D4")}}));
    EXPECT_EQ(countOf(ws->db(), QStringLiteral("SELECT COUNT(*) FROM Activity WHERE TotalAssociatedCost = 0.25 AND "
                                               "FoodQty IS NULL AND FoodType IS NULL")),
              2);
}

// Only the three refusals after the first call show a message, in call order, and nothing reaches
// the table.
TEST_F(BulkActivityTest, NothingIsStoredOnBadInputOrNoTicks)
{
    BulkActivity bulk(*ws, prompter);
    const QStringList two{QStringLiteral("A1"), QStringLiteral("B2")};
    EXPECT_TRUE(bulk.store({QDate(2026, 12, 13), QString(), {}, {}, {}, {}, {}, {}})); // nothing ticked: closes
    // An empty activity name with animals ticked is refused.
    EXPECT_FALSE(bulk.store({QDate(2026, 12, 13), QString(), {}, {}, {}, {}, {}, two}));
    // Quantity "two" fails integer parsing, and this call adds only that one message.
    EXPECT_FALSE(bulk.store({QDate(2026, 12, 13),
                             QStringLiteral("Feed"),
                             {},
                             kMouse,
                             QStringLiteral("L"),
                             QStringLiteral("two"),
                             {},
                             two}));
    // A cost of "cheap" fails floating point parsing for a non-feeding name too.
    EXPECT_FALSE(
        bulk.store({QDate(2026, 12, 13), QStringLiteral("Shed"), {}, {}, {}, {}, QStringLiteral("cheap"), two}));
    EXPECT_EQ(prompter.texts(), (QStringList{QStringLiteral("You did not enter an activity type."),
                                             QStringLiteral("'two' is not a valid integer value"),
                                             QStringLiteral("'cheap' is not a valid floating point value")}));
    EXPECT_EQ(rows(), 0);
}

// A row that can not be stored (its key is taken) stores none of the others and draws no stock.
TEST_F(BulkActivityTest, OneRefusedRowStoresNone)
{
    // 10 items worth 10.0, so each feeding of 1 would cost 1.00.
    setStock(ws->db(), kMouse, 10, 10.0);
    // The database refuses B2's row, after A1's was stored.
    ASSERT_TRUE(ws->db().exec(QStringLiteral("CREATE TRIGGER refuse_b2 BEFORE INSERT ON Activity WHEN NEW.Id = 'B2' "
                                             "BEGIN SELECT RAISE(ABORT, 'disk I/O error'); END")));
    BulkActivity bulk(*ws, prompter);
    EXPECT_FALSE(bulk.store({QDate(2026, 12, 13),
                             QStringLiteral("Feed"),
                             {},
                             kMouse,
                             QStringLiteral("L"),
                             QStringLiteral("1"),
                             QStringLiteral("1.00"),
                             {QStringLiteral("A1"), QStringLiteral("B2"), QStringLiteral("C3")}}));
    // A1's row was written before B2's failed, so no rows afterwards shows that the whole store is
    // rolled back, and the unchanged 10 on hand shows the stock draw went with it.
    EXPECT_EQ(rows(), 0);
    EXPECT_EQ(onhandOf(ws->db(), kMouse), 10);
    // The database failure reaches the keeper as one prompt.
    EXPECT_EQ(prompter.shown().size(), 1);
}

// Bulk rows go through the one storing rule: a text wider than its field stores no row and draws no stock.
TEST_F(BulkActivityTest, TextsWiderThanTheirFieldsStoreNothing)
{
    setStock(ws->db(), kMouse, 20, 30.00);
    BulkActivity bulk(*ws, prompter);
    // Each case breaks one field limit (Activity 100, FoodType 25, FoodState 2 characters) while
    // every other field is valid.
    const struct
    {
        QString activity, food, state;
        const char* message;
    } cases[] = {
        {QString(150, QLatin1Char('a')), {}, {}, "Activity can hold at most 100 characters."},
        {QStringLiteral("Feed"), QString(40, QLatin1Char('f')), QStringLiteral("L"),
         "FoodType can hold at most 25 characters."},
        {QStringLiteral("Feed"), kMouse, QStringLiteral("FROZEN12"), "FoodState can hold at most 2 characters."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        // Cleared for each case so that only that case's message is compared.
        prompter.clear();
        const BulkRequest request{QDate(2026, 12, 12),
                                  c.activity,
                                  {},
                                  c.food,
                                  c.state,
                                  QStringLiteral("2"),
                                  QStringLiteral("1.50"),
                                  {QStringLiteral("A1"), QStringLiteral("B2")}};
        EXPECT_FALSE(bulk.store(request));
        EXPECT_EQ(prompter.texts(), QStringList{QString::fromLatin1(c.message)});
    }
    // After all three cases nothing is stored and the 20 on hand were never drawn.
    EXPECT_EQ(rows(), 0);
    EXPECT_EQ(onhandOf(ws->db(), kMouse), 20);
}
