/*
 * Checks ActivityEntry against a workspace holding five animals and one listed morph. Each test
 * opens an entry with beginNew, beginQuickPost or beginRawEdit, fills its draft, then calls save,
 * postEdit or deleteRecord and checks the returned Outcome, the prompter's messages and the rows
 * left in the database. The ScriptedPrompter records every message shown and answers questions
 * from a queue, so a test queues its answers before the call that asks. Feeder tracking is on, so
 * stored feedings draw stock from fooditems. The workspace clock is advanced between stores so
 * that later rows of one animal carry later times.
 */
#include "activity_entry.h"
#include "activity_fixture.h"
#include "scripted_prompter.h"
#include "test_home.h"

#include <gtest/gtest.h>

namespace {

using Outcome = ActivityEntry::Outcome;
const QString kMouse = QStringLiteral("Small Mouse");
const QString kPinky = QStringLiteral("Pinky Mouse");
// The species of F1, M1, M3 and U1; the clutch tests expect ids built for it to start with "BP".
const QString kBall = QStringLiteral("Python regius");

class ActivityEntryTest : public ::testing::Test
{
protected:
    // Every test starts from a fresh TestHome workspace. Feeder tracking is switched on here, so
    // the feedings stored in each test draw stock.
    void SetUp() override
    {
        ws = &home.workspace();
        prompter.watch(ws->db());
        ws->feederTracking = true;
        Database& db = ws->db();
        addAnimal(db, QStringLiteral("F1"),
                  keptAnimal(QStringLiteral("F1"), QStringLiteral("F"), kBall, QStringLiteral("Ball Python")));
        addAnimal(db, QStringLiteral("M1"),
                  keptAnimal(QStringLiteral("M1"), QStringLiteral("M"), kBall, QStringLiteral("Ball Python"),
                             QStringLiteral("Pastel")));
        addAnimal(db, QStringLiteral("M2"),
                  keptAnimal(QStringLiteral("M2"), QStringLiteral("M"), QStringLiteral("Pantherophis guttatus"),
                             QStringLiteral("Corn Snake"), QStringLiteral("Amel")));
        // M3 is a Ball Python male with its last flag set; the male-list test expects it in
        // neither list, even with the species filter off.
        addAnimal(
            db, QStringLiteral("M3"),
            keptAnimal(QStringLiteral("M3"), QStringLiteral("M"), kBall, QStringLiteral("Ball Python"), {}, true));
        // U1 has sex "U": the sex rules let it pair but refuse it a clutch. It also has no
        // feedings, so a quick-post feeding for it proposes quantity 1.
        addAnimal(db, QStringLiteral("U1"),
                  keptAnimal(QStringLiteral("U1"), QStringLiteral("U"), kBall, QStringLiteral("Ball Python")));
        // Pastel for Ball Python is the only morph row at the start, so morph counts begin at 1
        // and M1's morph adds no row when a clutch is stored.
        ASSERT_TRUE(db.exec(QStringLiteral("INSERT INTO morph (CommonName, Morph, Code) VALUES (?, ?, ?)"),
                            {QStringLiteral("Ball Python"), QStringLiteral("Pastel"), QStringLiteral("00090")}));
    }

    // A feeding stored earlier through the entry itself, before the stock was counted.
    void feedEarlier(const QString& id, const QDate& date, const QString& food, const QString& state, int qty)
    {
        // Tracking is off while this history is stored, so no stock is drawn and no short-stock
        // message is shown; it is switched back on once the row is in.
        ws->feederTracking = false;
        ActivityEntry e(*ws, prompter);
        e.beginNew(id);
        e.setDate(date);
        e.changeActivity(QStringLiteral("Feed"));
        e.draft().foodType = food;
        e.draft().foodState = state;
        e.draft().foodQty = QString::number(qty);
        e.draft().cost = QStringLiteral("0");
        // ASSERT_EQ leaves only this helper when the store fails; the caller still runs with the
        // history feeding missing.
        ASSERT_EQ(e.save(), Outcome::Stored);
        // Moves the clock on so that the next row stored for the same animal has a later time than
        // this one.
        ws->clock().advance(1);
        ws->feederTracking = true;
    }

    int activityRows() { return countOf(ws->db(), QStringLiteral("SELECT COUNT(*) FROM Activity")); }
    // The shared code counter in usersetup: the clutch tests expect both a clutch barcode and a
    // new morph's code to be taken from it.
    QString counter() { return ws->db().scalar(QStringLiteral("SELECT nextmorphcode FROM usersetup")).toString(); }
    // Kept as a QVariant so that a NULL counter can be told apart from 0 when it is read back.
    QVariant nextClutchNo()
    {
        return ws->db().scalar(QStringLiteral("SELECT NextClutchNo FROM Species WHERE Species = ?"), {kBall});
    }
    // scalar yields the first matching row's Stamp, so this is used where the animal has only one
    // activity row.
    QString onlyStamp(const QString& id)
    {
        return ws->db().scalar(QStringLiteral("SELECT Stamp FROM Activity WHERE Id = ?"), {id}).toString();
    }

    TestHome home;
    // Set in SetUp to point into home's workspace. Home is declared first, so it is destroyed
    // after the pointer and the prompter.
    Workspace* ws = nullptr;
    ScriptedPrompter prompter;
};

} // namespace

TEST_F(ActivityEntryTest, FeedQuickPostProposesTheLastFeedingAndPricesIt)
{
    feedEarlier(QStringLiteral("F1"), QDate(2026, 12, 10), kMouse, QStringLiteral("FT"), 2);
    feedEarlier(QStringLiteral("F1"), QDate(2026, 11, 1), kPinky, QStringLiteral("L"), 1); // older event, later entry
    // Ten mice worth 12.50 cost 1.25 each. The proposal is taken from the 10 December feeding, the
    // later date, and not from the pinky feeding stored after it: Small Mouse, FT, 2, priced 2 ×
    // 1.25 = 2.50.
    setStock(ws->db(), kMouse, 10, 12.50);

    ActivityEntry entry(*ws, prompter);
    ASSERT_EQ(entry.beginQuickPost(QStringLiteral("F1"), QStringLiteral("Feed")), Outcome::Open);
    EXPECT_EQ(entry.draft().foodType, kMouse);
    EXPECT_EQ(entry.draft().foodState, QStringLiteral("FT"));
    EXPECT_EQ(entry.draft().foodQty, QStringLiteral("2"));
    EXPECT_EQ(entry.draft().cost, QStringLiteral("2.50"));
    EXPECT_EQ(entry.draft().date, ws->defaultActivityDate);
    EXPECT_EQ(entry.controls().measurementTitle, QStringLiteral("Feeder Weight"));
    EXPECT_EQ(entry.controls().weightCaption, QStringLiteral("Feeder total"));
    EXPECT_FALSE(entry.controls().lengthShown);

    // Another quantity is priced again.
    entry.setFoodQty(QStringLiteral("4"));
    // Four at 1.25 each gives 5.00. Setting the quantity back to 2 reprices the draft to 2.50
    // before it is stored.
    EXPECT_EQ(entry.draft().cost, QStringLiteral("5.00"));
    entry.setFoodQty(QStringLiteral("2"));
    ASSERT_EQ(entry.save(), Outcome::Stored);
    // Storing draws the quantity and its cost from the item: 10 − 2 = 8 on hand, and 12.50 − 2.50
    // = 10.00 of value.
    EXPECT_EQ(onhandOf(ws->db(), kMouse), 8);
    EXPECT_DOUBLE_EQ(valueOf(ws->db(), kMouse), 10.00);
    EXPECT_DOUBLE_EQ(entry.lastSave().row.totalAssociatedCost.value_or(-1), 2.50);
    EXPECT_TRUE(prompter.shown().isEmpty());
}

TEST_F(ActivityEntryTest, AnimalWithoutFeedingsGetsLiveAndOne)
{
    ActivityEntry entry(*ws, prompter);
    ASSERT_EQ(entry.beginQuickPost(QStringLiteral("F1"), QStringLiteral("Feed")), Outcome::Open);
    // With no earlier feeding there is nothing to copy: the state is "L", the quantity 1, the food
    // empty and the cost "0".
    EXPECT_EQ(entry.draft().foodState, QStringLiteral("L"));
    EXPECT_EQ(entry.draft().foodQty, QStringLiteral("1"));
    EXPECT_TRUE(entry.draft().foodType.isEmpty());
    EXPECT_EQ(entry.draft().cost, QStringLiteral("0"));
}

TEST_F(ActivityEntryTest, PendingScannedFoodIsStoredAtOnceWithQuantityOne)
{
    feedEarlier(QStringLiteral("F1"), QDate(2026, 12, 1), kPinky, QStringLiteral("PK"), 3);
    setStock(ws->db(), kMouse, 4, 6.00);
    ActivityEntry entry(*ws, prompter);
    // A food set as pending before the quick post makes the feeding store at once. The food is the
    // scanned item and the quantity 1, while the state "PK" still comes from the last feeding.
    entry.setPendingScannedFood(kMouse);
    ASSERT_EQ(entry.beginQuickPost(QStringLiteral("F1"), QStringLiteral("Feed")), Outcome::Stored);
    const ActivityRow& row = entry.lastSave().row;
    EXPECT_EQ(row.foodType, kMouse);
    EXPECT_EQ(row.foodQty, 1);
    EXPECT_EQ(row.foodState, QStringLiteral("PK"));
    // The price is 6.00 / 4 = 1.50 for one item; the stock falls from 4 to 3, and the pending food
    // is cleared once it is used.
    EXPECT_DOUBLE_EQ(row.totalAssociatedCost.value_or(-1), 1.50);
    EXPECT_EQ(onhandOf(ws->db(), kMouse), 3);
    EXPECT_TRUE(entry.pendingScannedFood().isEmpty());
    EXPECT_FALSE(entry.isOpen());
}

TEST_F(ActivityEntryTest, ShortStockIsAnnouncedAndTheFeedingStillStored)
{
    feedEarlier(QStringLiteral("F1"), QDate(2026, 12, 1), kMouse, QStringLiteral("FT"), 2);
    setStock(ws->db(), kMouse, 1, 1.50);
    ActivityEntry entry(*ws, prompter);
    entry.beginQuickPost(QStringLiteral("F1"), QStringLiteral("Feed"));
    // The proposed quantity 2 exceeds the single item on hand, so the message is shown as soon as
    // the quick post opens, before any save.
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("You do not have enough inventory to preform this action. "
                                                           "Items on hand is 1 and feed qty is 2")});
    // No price is set for short stock, so the cost stays at "0".
    EXPECT_EQ(entry.draft().cost, QStringLiteral("0"));
    ASSERT_EQ(entry.save(), Outcome::Stored);
    // The feeding is stored anyway, and the stock goes below zero: 1 − 2 = −1.
    EXPECT_EQ(onhandOf(ws->db(), kMouse), -1);
}

TEST_F(ActivityEntryTest, RegurgeCostsNothingSetsItsFlagAndLeavesTheStock)
{
    feedEarlier(QStringLiteral("F1"), QDate(2026, 12, 1), kMouse, QStringLiteral("FT"), 1);
    setStock(ws->db(), kMouse, 4, 6.00);
    ActivityEntry entry(*ws, prompter);
    // Regurge opens with the last feeding copied, yet its cost is "0" and storing it draws
    // nothing, so the stock stays at 4.
    entry.beginQuickPost(QStringLiteral("F1"), QStringLiteral("Regurge"));
    EXPECT_EQ(entry.draft().cost, QStringLiteral("0"));
    EXPECT_TRUE(entry.draft().regurge);
    ASSERT_EQ(entry.save(), Outcome::Stored);
    EXPECT_TRUE(entry.lastSave().row.regurge);
    EXPECT_EQ(onhandOf(ws->db(), kMouse), 4);
}

TEST_F(ActivityEntryTest, SexRulesRefuseAndCloseWithTheirMessages)
{
    const struct
    {
        const char* id;
        const char* name;
        Outcome outcome;
        const char* message;
    } cases[] = {
        {"M1", "Pairing", Outcome::Closed,
         "Pairing, Separate, Courting and Copulation records may only be entered on female activity record."},
        {"M1", "Cycled", Outcome::Open, nullptr},
        {"U1", "Pairing", Outcome::Open, nullptr},
        {"U1", "Clutch (Eggs Laid)", Outcome::Closed,
         "Eggs Laid or Live Birth records may only be entered on female activity record."},
        {"M1", "Clutch (Live Birth)", Outcome::Closed,
         "Eggs Laid or Live Birth records may only be entered on female activity record."},
    };
    // Refused cases show one Information message and close the entry. The others open with no
    // message and show the breeding controls. U1 may pair but not lay, and M1 may cycle but
    // neither pair nor give birth.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.id) + " " + c.name);
        prompter.clear();
        ActivityEntry entry(*ws, prompter);
        EXPECT_EQ(entry.beginQuickPost(QString::fromLatin1(c.id), QString::fromLatin1(c.name)), c.outcome);
        if (c.message) {
            ASSERT_EQ(prompter.shown().size(), 1);
            EXPECT_EQ(prompter.shown().first().kind, Prompter::Kind::Information);
            EXPECT_EQ(prompter.shown().first().text, QString::fromLatin1(c.message));
            EXPECT_FALSE(entry.isOpen());
        } else {
            EXPECT_TRUE(prompter.shown().isEmpty());
            EXPECT_TRUE(entry.controls().breedingShown);
        }
    }
    // No case in the table stores a row, the open ones included, since none of them is saved.
    EXPECT_EQ(activityRows(), 0);
}

TEST_F(ActivityEntryTest, ClutchIdTakesTheSpeciesCounterWhichAdvancesOnSave)
{
    // The species counter is set to 7, so the clutch number in the id is 7 and the counter reads 8
    // after the save.
    ASSERT_TRUE(ws->db().exec(QStringLiteral("UPDATE Species SET NextClutchNo = 7 WHERE Species = ?"), {kBall}));
    ActivityEntry entry(*ws, prompter);
    entry.beginNew(QStringLiteral("F1"));
    entry.setDate(QDate(2007, 3, 15));
    ASSERT_EQ(entry.changeActivity(QStringLiteral("Clutch (Eggs Laid)")), Outcome::Open);
    // The id is built as BP, then the date's two-digit year, then "-", the species counter, "*"
    // and the female's id: 15 March 2007 with counter 7 gives BP07-7*F1.
    EXPECT_EQ(entry.draft().clutchId, QStringLiteral("BP07-7*F1"));
    EXPECT_TRUE(entry.draft().sameSpeciesOnly);
    EXPECT_TRUE(entry.controls().eggFieldsShown);
    EXPECT_TRUE(entry.controls().numberKeysShown);
    entry.setDate(QDate(2008, 1, 2)); // the date recomposes it
    EXPECT_EQ(entry.draft().clutchId, QStringLiteral("BP08-7*F1"));

    // Each egg count recomputes eggsLaid: 5 good + 1 bad + an empty questionable count (stored as
    // 0) gives 6.
    EXPECT_TRUE(entry.setEggCount(EntryField::EggsGood, QStringLiteral("5")));
    EXPECT_TRUE(entry.setEggCount(EntryField::EggsBad, QStringLiteral("1")));
    EXPECT_TRUE(entry.setEggCount(EntryField::EggsQuestionable, QString()));
    EXPECT_EQ(entry.draft().eggsLaid, QStringLiteral("6"));

    // A known sire's morph adds no morph row; the barcode is the next shared code.
    entry.selectMale(QStringLiteral("M1"));
    EXPECT_EQ(entry.draft().maleMorph, QStringLiteral("Pastel"));
    const QString code = counter();
    ASSERT_TRUE(ws->files().setSwitch(SettingFile::PrintClutch, true));
    ASSERT_EQ(entry.save(), Outcome::Stored);
    EXPECT_EQ(nextClutchNo().toInt(), 8);
    EXPECT_EQ(countOf(ws->db(), QStringLiteral("SELECT COUNT(*) FROM morph")), 1);
    // The barcode is the counter as read before the save, padded to five digits with leading
    // zeros.
    EXPECT_EQ(entry.lastSave().clutchBarcode, code.rightJustified(5, QLatin1Char('0')));
    EXPECT_TRUE(entry.lastSave().clutchCreated);
    // The PrintClutch switch is on and the clutch is of eggs, so a label is asked for; a live
    // birth never asks, as the next test shows.
    EXPECT_TRUE(entry.lastSave().printClutchLabel);

    // Reads the single stored Clutch row, one column per index below, in the order of the SELECT.
    QSqlQuery q;
    ASSERT_TRUE(ws->db().select(q, QStringLiteral("SELECT ClutchID, FemaleID, MaleID, malemorph, Date, LiveOrEggs, "
                                                  "N_eggslaidgood, N_eggslaidbad, N_eggslaidq, N_eggslaidtotal, "
                                                  "barcode, ProjectedHatchDate, N_totallive FROM Clutch")));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("BP08-7*F1"));
    EXPECT_EQ(q.value(1).toString(), QStringLiteral("F1"));
    EXPECT_EQ(q.value(2).toString(), QStringLiteral("M1"));
    EXPECT_EQ(q.value(3).toString(), QStringLiteral("Pastel"));
    EXPECT_EQ(q.value(4).toString(), QStringLiteral("2008-01-02"));
    EXPECT_EQ(q.value(5).toString(), QStringLiteral("Eggs"));
    EXPECT_EQ(q.value(6).toInt(), 5);
    EXPECT_EQ(q.value(7).toInt(), 1);
    EXPECT_EQ(q.value(8).toInt(), 0);
    EXPECT_EQ(q.value(9).toInt(), 6);
    EXPECT_EQ(q.value(10).toString(), entry.lastSave().clutchBarcode);
    // From 2 January, 29 days reach 31 January and 29 more reach 29 February, as 2008 is a leap
    // year.
    EXPECT_EQ(q.value(11).toString(), QStringLiteral("2008-02-29")); // 58 incubation days
    // An egg clutch leaves the live count NULL; a live birth puts its good count there instead.
    EXPECT_TRUE(q.value(12).isNull());
    const ActivityRow& row = entry.lastSave().row;
    EXPECT_EQ(row.clutchId, QStringLiteral("BP08-7*F1"));
    EXPECT_EQ(row.pairedWith, QStringLiteral("M1"));
    EXPECT_EQ(row.numEggsLaid, 6);
}

TEST_F(ActivityEntryTest, EmptySpeciesCounterStartsAtOne)
{
    ASSERT_TRUE(ws->db().exec(QStringLiteral("UPDATE Species SET NextClutchNo = NULL WHERE Species = ?"), {kBall}));
    ActivityEntry entry(*ws, prompter);
    entry.beginQuickPost(QStringLiteral("F1"), QStringLiteral("Clutch (Live Birth)"));
    EXPECT_EQ(entry.draft().clutchId, QStringLiteral("BP26-1*F1"));
    // The empty counter gives clutch number 1. The year digits come from the draft's date, which a
    // quick post takes from defaultActivityDate. The test expects the counter to read 1 once the
    // clutch is begun, with no save.
    EXPECT_EQ(nextClutchNo().toInt(), 1);
}

TEST_F(ActivityEntryTest, NewMaleMorphIsAddedWithTheNextCodeAndLiveBirthsGetNoBarcode)
{
    ActivityEntry entry(*ws, prompter);
    entry.beginQuickPost(QStringLiteral("F1"), QStringLiteral("Clutch (Live Birth)"));
    entry.selectMale(QStringLiteral("M1"));
    // A typed morph not listed for Ball Python replaces the chosen sire, so the clutch is stored
    // with no MaleID and no pairedWith.
    entry.typeMaleMorph(QStringLiteral("Banana"));
    EXPECT_TRUE(entry.draft().selectedSire.isEmpty()); // typing a morph clears the sire
    // For a live birth the good count becomes the clutch's N_totallive (8) rather than an egg
    // count.
    entry.setEggCount(EntryField::EggsGood, QStringLiteral("8"));
    const QString code = counter();
    ASSERT_TRUE(ws->files().setSwitch(SettingFile::PrintClutch, true));
    ASSERT_EQ(entry.save(), Outcome::Stored);
    EXPECT_FALSE(entry.lastSave().printClutchLabel); // labels are for egg clutches
    EXPECT_EQ(ws->db()
                  .scalar(QStringLiteral("SELECT Code FROM morph WHERE Morph = 'Banana' AND CommonName = "
                                         "'Ball Python'"))
                  .toString(),
              code.rightJustified(5, QLatin1Char('0')));
    // Only the new morph takes a code from the counter, so it rises by exactly one; a live birth
    // takes no barcode.
    EXPECT_EQ(counter().toInt(), code.toInt() + 1); // no barcode taken for a live birth
    EXPECT_TRUE(entry.lastSave().clutchBarcode.isEmpty());
    EXPECT_EQ(ws->db().scalar(QStringLiteral("SELECT N_totallive FROM Clutch")).toInt(), 8);
    EXPECT_TRUE(ws->db().scalar(QStringLiteral("SELECT MaleID FROM Clutch")).isNull());
    EXPECT_EQ(entry.lastSave().row.user2, QStringLiteral("Banana"));
    EXPECT_TRUE(entry.lastSave().row.pairedWith.isEmpty());
}

// A morph listed for the species, typed in another letter case, is that morph: no second row and no code.
TEST_F(ActivityEntryTest, ListedMaleMorphTypedInAnotherCaseKeepsTheListedSpelling)
{
    Database& db = ws->db();
    // Spider is listed only for Corn Snake, so the second entry below sees "spider" as a new Ball
    // Python morph.
    ASSERT_TRUE(db.exec(QStringLiteral("INSERT INTO morph (CommonName, Morph, Code) VALUES (?, ?, ?)"),
                        {QStringLiteral("Corn Snake"), QStringLiteral("Spider"), QStringLiteral("00091")}));
    ActivityEntry entry(*ws, prompter);
    entry.beginQuickPost(QStringLiteral("F1"), QStringLiteral("Clutch (Live Birth)"));
    // The typed letters match the listed Pastel regardless of case, so the listed spelling is
    // stored in Activity.User2 and in Clutch.malemorph.
    entry.typeMaleMorph(QStringLiteral("pASTEL"));
    const QString code = counter();
    ASSERT_EQ(entry.save(), Outcome::Stored);
    // Neither a barcode nor a morph code was taken, so the counter is unchanged.
    EXPECT_EQ(counter(), code); // a live birth takes no barcode, and the morph no code
    EXPECT_EQ(countOf(db, QStringLiteral("SELECT COUNT(*) FROM morph WHERE lower(Morph) = 'pastel'")), 1);
    EXPECT_EQ(entry.lastSave().row.user2, QStringLiteral("Pastel"));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT User2 FROM Activity WHERE Id = 'F1'")).toString(),
              QStringLiteral("Pastel"));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT malemorph FROM Clutch")).toString(), QStringLiteral("Pastel"));

    // The same name under another species is a morph of its own.
    ActivityEntry second(*ws, prompter);
    second.beginQuickPost(QStringLiteral("F1"), QStringLiteral("Clutch (Live Birth)"));
    // The clock is moved on after the begin and before the save, so this row is stored at a later
    // time than the first one for F1.
    ws->clock().advance(1);
    second.typeMaleMorph(QStringLiteral("spider"));
    ASSERT_EQ(second.save(), Outcome::Stored);
    EXPECT_EQ(countOf(db, QStringLiteral("SELECT COUNT(*) FROM morph WHERE CommonName = 'Ball Python' AND Morph = "
                                         "'spider'")),
              1);
    // The morph "spider" is stored as typed under Ball Python and takes one code, while the Corn
    // Snake row stays as it was.
    EXPECT_EQ(counter().toInt(), code.toInt() + 1);
}

// Texts wider than their fields are refused where the row is stored, naming the field; nothing at all is stored
// (no stock drawn, no species counter or code taken, no morph, clutch or activity row).
TEST_F(ActivityEntryTest, TextsWiderThanTheirFieldsStoreNothing)
{
    // Ten mice are in stock, so a feeding that got through would show as a drawn-down Onhand.
    Database& db = ws->db();
    setStock(db, kMouse, 10, 10.0);
    const struct
    {
        const char* name;
        QString activity;
        QString foodType;
        QString foodState;
        QString maleMorph;
        const char* message;
    } cases[] = {
        {"activity name", QString(150, QLatin1Char('a')), {}, {}, {}, "Activity can hold at most 100 characters."},
        {"food type",
         QStringLiteral("Feed"),
         QString(40, QLatin1Char('f')),
         QStringLiteral("L"),
         {},
         "FoodType can hold at most 25 characters."},
        {"food state",
         QStringLiteral("Feed"),
         kMouse,
         QStringLiteral("FROZEN12"),
         {},
         "FoodState can hold at most 2 characters."},
        {"male morph",
         QStringLiteral("Clutch (Eggs Laid)"),
         {},
         {},
         QString(70, QLatin1Char('m')),
         "Morph can hold at most 50 characters."},
    };
    // The counter and clutch number are taken before any case so the end of the test can show that
    // every refusal left them alone.
    const QString code = counter();
    const int clutchNo = nextClutchNo().toInt();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        prompter.clear();
        ActivityEntry entry(*ws, prompter);
        entry.beginNew(QStringLiteral("F1"));
        ASSERT_EQ(entry.changeActivity(c.activity), Outcome::Open);
        if (!c.foodType.isEmpty())
            entry.setFoodType(c.foodType);
        if (!c.foodState.isEmpty())
            entry.draft().foodState = c.foodState;
        if (!c.maleMorph.isEmpty())
            entry.typeMaleMorph(c.maleMorph);
        // Each case is refused at save with exactly one message naming the field and its width,
        // and the entry stays open for correcting.
        EXPECT_EQ(entry.save(), Outcome::Open);
        EXPECT_EQ(prompter.texts(), QStringList{QString::fromLatin1(c.message)});
        EXPECT_TRUE(entry.isOpen());
    }
    // Across all four cases nothing was stored: no activity or clutch row, no stock drawn, no
    // counter moved, and only the Pastel morph row remains.
    EXPECT_EQ(activityRows(), 0);
    EXPECT_EQ(onhandOf(db, kMouse), 10);
    EXPECT_EQ(counter(), code);
    EXPECT_EQ(nextClutchNo().toInt(), clutchNo);
    EXPECT_EQ(countOf(db, QStringLiteral("SELECT COUNT(*) FROM Clutch")), 0);
    EXPECT_EQ(countOf(db, QStringLiteral("SELECT COUNT(*) FROM morph")), 1);
}

// Stock, the species counter, a new morph, the clutch and the row go together: a refused row leaves all as it was.
TEST_F(ActivityEntryTest, SaveStoresAllOrNothing)
{
    // A first clutch is stored so that the second one must leave exactly one Clutch row and the
    // counters as they are now.
    ActivityEntry first(*ws, prompter);
    first.beginQuickPost(QStringLiteral("F1"), QStringLiteral("Clutch (Eggs Laid)"));
    ASSERT_EQ(first.save(), Outcome::Stored);
    const QString code = counter();
    const int clutchNo = nextClutchNo().toInt();

    // The database refuses the second clutch row (a disk that fills up, a file that went read-only).
    ASSERT_TRUE(ws->db().exec(QStringLiteral("CREATE TRIGGER refuse_row BEFORE INSERT ON Activity "
                                             "BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END")));
    // With every Activity insert refused, this save would otherwise have stored a new morph, taken
    // a barcode and advanced the species counter.
    ActivityEntry second(*ws, prompter);
    second.beginQuickPost(QStringLiteral("F1"), QStringLiteral("Clutch (Eggs Laid)"));
    second.typeMaleMorph(QStringLiteral("Spider"));
    EXPECT_EQ(second.save(), Outcome::Open);
    ASSERT_EQ(prompter.shown().size(), 1);
    EXPECT_EQ(prompter.shown().first().kind, Prompter::Kind::Error);
    // The Error message carries the database's own text from the trigger.
    EXPECT_TRUE(prompter.shown().first().text.contains(QStringLiteral("disk is full")));
    // Counter, clutch number, clutch rows and morph rows are checked together: the refused
    // activity row undid all of them.
    EXPECT_EQ(counter(), code);
    EXPECT_EQ(nextClutchNo().toInt(), clutchNo);
    EXPECT_EQ(countOf(ws->db(), QStringLiteral("SELECT COUNT(*) FROM Clutch")), 1);
    EXPECT_EQ(countOf(ws->db(), QStringLiteral("SELECT COUNT(*) FROM morph WHERE Morph = 'Spider'")), 0);
    EXPECT_TRUE(second.isOpen());

    // A feeding refused the same way draws nothing down: the second feeding of U1 is refused.
    ASSERT_TRUE(ws->db().exec(QStringLiteral("DROP TRIGGER refuse_row")));
    // This trigger refuses a Feed row only for an animal that already has one, so the first U1
    // feeding stores and the second is refused.
    ASSERT_TRUE(ws->db().exec(
        QStringLiteral("CREATE TRIGGER refuse_feed BEFORE INSERT ON Activity WHEN EXISTS (SELECT 1 FROM Activity "
                       "WHERE Id = NEW.Id AND Activity = 'Feed') BEGIN SELECT RAISE(ABORT, 'disk is full'); END")));
    setStock(ws->db(), kMouse, 5, 5.0);
    // Both feedings take U1's default quantity of 1, at 5.0 / 5 = 1.0 each.
    for (int i = 0; i < 2; ++i) {
        ActivityEntry e(*ws, prompter);
        e.beginQuickPost(QStringLiteral("U1"), QStringLiteral("Feed"));
        e.setFoodType(kMouse);
        e.save();
    }
    // Only the first feeding drew stock: 5 − 1 = 4 on hand and 5.0 − 1.0 = 4.0 of value.
    EXPECT_EQ(onhandOf(ws->db(), kMouse), 4);
    EXPECT_DOUBLE_EQ(valueOf(ws->db(), kMouse), 4.0);
}

TEST_F(ActivityEntryTest, BadNumbersGiveTheirMessagesAndLeaveTheRowPending)
{
    ActivityEntry entry(*ws, prompter);
    entry.beginNew(QStringLiteral("F1"));
    // A save with no activity chosen is refused with the first message; the entry stays open.
    EXPECT_EQ(entry.save(), Outcome::Open);
    entry.changeActivity(QStringLiteral("Feed"));
    // Text that is no number is kept in the draft; the save after it gives the second message.
    entry.setFoodQty(QStringLiteral("two"));
    EXPECT_EQ(entry.save(), Outcome::Open);
    // Stepping cannot start from "two", so it fails and shows the third message.
    EXPECT_FALSE(entry.stepFoodQty(1));
    entry.setFoodQty(QStringLiteral("2"));
    // A cost with two decimal points is refused at save with the fourth message, and nothing is
    // stored until it is corrected to 0.75.
    entry.draft().cost = QStringLiteral("1.2.3");
    EXPECT_EQ(entry.save(), Outcome::Open);
    EXPECT_EQ(prompter.texts(), (QStringList{QStringLiteral("You did not enter an activity type."),
                                             QStringLiteral("Food Qty Must be a Numeric Value."),
                                             QStringLiteral("'two' is not a valid integer value"),
                                             QStringLiteral("'1.2.3' is not a valid floating point value")}));
    EXPECT_EQ(prompter.shown().at(0).kind, Prompter::Kind::Plain);
    EXPECT_EQ(prompter.shown().at(1).kind, Prompter::Kind::Plain);
    EXPECT_EQ(activityRows(), 0);
    EXPECT_TRUE(entry.isOpen());
    entry.draft().cost = QStringLiteral("0.75");
    EXPECT_EQ(entry.save(), Outcome::Stored);
    EXPECT_EQ(entry.lastSave().row.foodQty, 2);

    prompter.clear();
    ActivityEntry clutch(*ws, prompter);
    clutch.beginQuickPost(QStringLiteral("F1"), QStringLiteral("Clutch (Eggs Laid)"));
    clutch.setEggCount(EntryField::EggsGood, QStringLiteral("4"));
    // A count that is no integer is refused: the field keeps the text, and the total stays at the
    // 4 good eggs.
    EXPECT_FALSE(clutch.setEggCount(EntryField::EggsBad, QStringLiteral("x")));
    EXPECT_EQ(clutch.draft().eggsBad, QStringLiteral("x")); // the field keeps its text
    EXPECT_EQ(clutch.draft().eggsLaid, QStringLiteral("4"));
    // The save shows the same integer message a second time and stores no clutch row.
    EXPECT_EQ(clutch.save(), Outcome::Open);
    EXPECT_EQ(prompter.texts(), (QStringList{QStringLiteral("'x' is not a valid integer value"),
                                             QStringLiteral("'x' is not a valid integer value")}));
    EXPECT_EQ(countOf(ws->db(), QStringLiteral("SELECT COUNT(*) FROM Clutch")), 0);
}

TEST_F(ActivityEntryTest, PostEditStoresTheChangeWithANewStampAndLeavesTheStock)
{
    setStock(ws->db(), kMouse, 10, 10.0);
    ActivityEntry entry(*ws, prompter);
    entry.beginQuickPost(QStringLiteral("F1"), QStringLiteral("Feed"));
    entry.setFoodType(kMouse);
    ASSERT_EQ(entry.save(), Outcome::Stored);
    // The feeding drew one mouse at 10.0 / 10 = 1.0, so the stored cost is "1" and 9 remain on
    // hand.
    const QString stamp = entry.lastSave().row.stamp;
    ASSERT_EQ(onhandOf(ws->db(), kMouse), 9);

    ws->clock().advance(30);
    // beginRawEdit asks for confirmation first; the queued Yes lets the edit open.
    prompter.queueAnswer(Prompter::Answer::Yes);
    ASSERT_EQ(entry.beginRawEdit(QStringLiteral("F1"), stamp), Outcome::Open);
    EXPECT_EQ(prompter.texts().last(), QStringLiteral("Are you sure you want to edit the existing activity record?"));
    // While the edit is open, the workspace flag is set, OK and the activity choice are disabled,
    // and only Post Edit stores.
    EXPECT_TRUE(ws->flags.editActivity);
    EXPECT_FALSE(entry.controls().okEnabled);
    EXPECT_FALSE(entry.controls().activityEnabled);
    EXPECT_TRUE(entry.controls().postEditEnabled);
    EXPECT_EQ(entry.draft().foodType, kMouse); // the stored values are kept
    EXPECT_EQ(entry.draft().cost, QStringLiteral("1"));
    entry.setFoodQty(QStringLiteral("5")); // no pricing while editing
    EXPECT_EQ(entry.draft().cost, QStringLiteral("1"));
    // save refuses the edit and leaves the entry open.
    EXPECT_EQ(entry.save(), Outcome::Open); // OK is not the way to store an edit
    // Another writer sets a field the dialog does not show while it is open: Post Edit keeps it.
    ASSERT_TRUE(ws->db().exec(QStringLiteral("UPDATE Activity SET WeightUnit = 'oz', User1 = 'scale 2'")));
    ASSERT_EQ(entry.postEdit(), Outcome::Stored);
    EXPECT_EQ(ws->db().scalar(QStringLiteral("SELECT WeightUnit || '|' || User1 FROM Activity")).toString(),
              QStringLiteral("oz|scale 2"));
    EXPECT_FALSE(ws->flags.editActivity);
    // Post Edit neither draws nor returns stock: the quantity changed from 1 to 5, yet the stock
    // stays at 9 with value 9.0.
    EXPECT_EQ(onhandOf(ws->db(), kMouse), 9);
    EXPECT_DOUBLE_EQ(valueOf(ws->db(), kMouse), 9.0);
    EXPECT_EQ(activityRows(), 1);
    EXPECT_EQ(ws->db().scalar(QStringLiteral("SELECT FoodQty FROM Activity")).toInt(), 5);
    // The edited row replaces the old one (still a single row) under a new stamp taken from the
    // clock moved on by 30.
    EXPECT_NE(onlyStamp(QStringLiteral("F1")), stamp);
}

// The row went while the dialog was open: Post Edit and Delete Record say so and stay open.
TEST_F(ActivityEntryTest, EditOfARowThatIsGoneSaysSo)
{
    ActivityEntry entry(*ws, prompter);
    entry.beginQuickPost(QStringLiteral("F1"), QStringLiteral("Shed"));
    ASSERT_EQ(entry.save(), Outcome::Stored);
    QString stamp = entry.lastSave().row.stamp;
    // The same round runs once for Post Edit and once for Delete Record; each round deletes every
    // activity row after the edit has opened.
    for (const bool post : {true, false}) {
        SCOPED_TRACE(post ? "Post Edit" : "Delete Record");
        prompter.clear();
        prompter.queueAnswer(Prompter::Answer::Yes);
        ASSERT_EQ(entry.beginRawEdit(QStringLiteral("F1"), stamp), Outcome::Open);
        ASSERT_TRUE(ws->db().exec(QStringLiteral("DELETE FROM Activity")));
        EXPECT_EQ(post ? entry.postEdit() : entry.deleteRecord(), Outcome::Open);
        EXPECT_EQ(prompter.texts().last(),
                  QStringLiteral("The activity record was not found; another workstation may have deleted it."));
        EXPECT_EQ(activityRows(), 0);
        // Cancel closes the failed edit; a fresh Shed row is then stored and its stamp kept for
        // the next round.
        entry.cancel();
        ASSERT_EQ(entry.beginQuickPost(QStringLiteral("F1"), QStringLiteral("Shed")), Outcome::Open);
        ws->clock().advance(1);
        ASSERT_EQ(entry.save(), Outcome::Stored); // put a row back for the next round
        stamp = entry.lastSave().row.stamp;
    }
}

TEST_F(ActivityEntryTest, DeclinedRawEditChangesNothing)
{
    ActivityEntry entry(*ws, prompter);
    entry.beginQuickPost(QStringLiteral("F1"), QStringLiteral("Shed"));
    ASSERT_EQ(entry.save(), Outcome::Stored);
    // Answering No to the edit question closes the entry without setting the edit flag.
    prompter.queueAnswer(Prompter::Answer::No);
    EXPECT_EQ(entry.beginRawEdit(QStringLiteral("F1"), entry.lastSave().row.stamp), Outcome::Closed);
    EXPECT_FALSE(ws->flags.editActivity);
    EXPECT_FALSE(entry.isOpen());
}

TEST_F(ActivityEntryTest, DeletingAClutchActivityAsksAndNoKeepsBoth)
{
    ActivityEntry entry(*ws, prompter);
    entry.beginQuickPost(QStringLiteral("F1"), QStringLiteral("Clutch (Eggs Laid)"));
    ASSERT_EQ(entry.save(), Outcome::Stored);
    const QString stamp = entry.lastSave().row.stamp;

    prompter.queueAnswer(Prompter::Answer::Yes);
    ASSERT_EQ(entry.beginRawEdit(QStringLiteral("F1"), stamp), Outcome::Open);
    EXPECT_EQ(entry.draft().clutchId, entry.lastSave().row.clutchId); // kept in the edit
    // The first queued Yes opened the edit; this No answers the question about the clutch row, and
    // both rows stay.
    prompter.queueAnswer(Prompter::Answer::No);
    EXPECT_EQ(entry.deleteRecord(), Outcome::Closed);
    EXPECT_EQ(prompter.texts().last(), QStringLiteral("There is a Clutch Record for this activity that will be deleted "
                                                      "also. Are you sure you want to delete?"));
    EXPECT_FALSE(ws->flags.editActivity);
    EXPECT_EQ(activityRows(), 1);
    EXPECT_EQ(countOf(ws->db(), QStringLiteral("SELECT COUNT(*) FROM Clutch")), 1);

    // Two answers are needed: one for the edit question and one for the clutch question asked by
    // deleteRecord.
    prompter.queueAnswer(Prompter::Answer::Yes);
    entry.beginRawEdit(QStringLiteral("F1"), stamp);
    prompter.queueAnswer(Prompter::Answer::Yes);
    EXPECT_EQ(entry.deleteRecord(), Outcome::Deleted);
    EXPECT_EQ(activityRows(), 0);
    EXPECT_EQ(countOf(ws->db(), QStringLiteral("SELECT COUNT(*) FROM Clutch")), 0);
}

TEST_F(ActivityEntryTest, DeletingAFeedingAsksNothingAndRestoresNoStock)
{
    setStock(ws->db(), kMouse, 3, 3.0);
    ActivityEntry entry(*ws, prompter);
    entry.beginQuickPost(QStringLiteral("F1"), QStringLiteral("Feed"));
    entry.setFoodType(kMouse);
    ASSERT_EQ(entry.save(), Outcome::Stored);
    prompter.queueAnswer(Prompter::Answer::Yes);
    entry.beginRawEdit(QStringLiteral("F1"), entry.lastSave().row.stamp);
    EXPECT_EQ(entry.deleteRecord(), Outcome::Deleted);
    // The only message shown is the edit question; deleting a feeding asks nothing more.
    EXPECT_EQ(prompter.shown().size(), 1);
    EXPECT_EQ(activityRows(), 0);
    // The stock drawn when the feeding was stored (3 − 1) is not given back when it is deleted.
    EXPECT_EQ(onhandOf(ws->db(), kMouse), 2);
}

TEST_F(ActivityEntryTest, QuickPostsStoreTheirNameAndWhatTheKeeperAdds)
{
    // A quick post takes this date for its draft, so each plain row below is stored with it.
    ws->defaultActivityDate = QDate(2026, 12, 1);
    const char* plain[] = {"Defecate", "Urate", "Opaque", "Shed"};
    for (const char* name : plain) {
        ActivityEntry entry(*ws, prompter);
        ASSERT_EQ(entry.beginQuickPost(QStringLiteral("F1"), QString::fromLatin1(name)), Outcome::Open);
        ASSERT_EQ(entry.save(), Outcome::Stored) << name;
        const ActivityRow& row = entry.lastSave().row;
        EXPECT_EQ(row.activity, QString::fromLatin1(name));
        EXPECT_EQ(row.date, QDate(2026, 12, 1));
        EXPECT_EQ(row.totalAssociatedCost, 0.0);
        EXPECT_FALSE(row.foodQty.has_value());
        EXPECT_FALSE(row.regurge || row.forceFeed || row.overNight || row.foodRefused || row.scented);
        ws->clock().advance(1);
    }

    ActivityEntry measure(*ws, prompter);
    measure.beginQuickPost(QStringLiteral("F1"), QStringLiteral("Measurements"));
    EXPECT_TRUE(measure.controls().numberKeysShown);
    EXPECT_TRUE(measure.controls().measurementEnabled);
    // Number keys append digits to the weight field: 1, 2 and 5 give "125", and the backspace
    // leaves "12".
    EXPECT_TRUE(measure.numberKey(EntryField::Weight, 1));
    EXPECT_TRUE(measure.numberKey(EntryField::Weight, 2));
    EXPECT_TRUE(measure.numberKey(EntryField::Weight, 5));
    EXPECT_TRUE(measure.backspaceKey(EntryField::Weight));
    // A key with no field selected, or the backspace on a field other than weight or length, is
    // refused with a message, in that order.
    EXPECT_FALSE(measure.numberKey(EntryField::None, 3));
    EXPECT_FALSE(measure.backspaceKey(EntryField::EggsGood));
    measure.draft().length = QStringLiteral("91.5");
    ASSERT_EQ(measure.save(), Outcome::Stored);
    // The weight of 12 comes from the keys; the length of 91.5 was written into the draft
    // directly.
    EXPECT_EQ(measure.lastSave().row.weight, 12.0);
    EXPECT_EQ(measure.lastSave().row.length, 91.5);
    EXPECT_EQ(prompter.texts(), (QStringList{QStringLiteral("Available field not selected."),
                                             QStringLiteral("Weight or Length not selected.")}));
    ws->clock().advance(1);

    ActivityEntry pairing(*ws, prompter);
    pairing.beginQuickPost(QStringLiteral("F1"), QStringLiteral("Pairing"));
    // Choosing M1 fills the male's morph, so the pairing row stores M1 in pairedWith and Pastel in
    // User2, with no clutch id and no clutch row.
    pairing.selectMale(QStringLiteral("M1"));
    ASSERT_EQ(pairing.save(), Outcome::Stored);
    EXPECT_EQ(pairing.lastSave().row.pairedWith, QStringLiteral("M1"));
    EXPECT_EQ(pairing.lastSave().row.user2, QStringLiteral("Pastel"));
    EXPECT_TRUE(pairing.lastSave().row.clutchId.isEmpty());
    EXPECT_EQ(countOf(ws->db(), QStringLiteral("SELECT COUNT(*) FROM Clutch")), 0);
    ws->clock().advance(1);

    // A name that is in no list is stored as typed and treated as plain.
    ActivityEntry typed(*ws, prompter);
    typed.beginNew(QStringLiteral("F1"));
    ASSERT_EQ(typed.changeActivity(QStringLiteral("Snake Show")), Outcome::Open);
    // A name found in no list opens in Plain mode, with the food, breeding and egg controls all
    // off.
    EXPECT_EQ(typed.controls().mode, ActivityVocabulary::Mode::Plain);
    EXPECT_FALSE(typed.controls().foodEnabled || typed.controls().breedingShown || typed.controls().eggFieldsShown);
    ASSERT_EQ(typed.save(), Outcome::Stored);
    EXPECT_EQ(typed.lastSave().row.activity, QStringLiteral("Snake Show"));
}

TEST_F(ActivityEntryTest, FollicleSizeIsStoredAsLength)
{
    ActivityEntry entry(*ws, prompter);
    entry.beginQuickPost(QStringLiteral("F1"), QStringLiteral("Follicles"));
    EXPECT_TRUE(entry.controls().follicleShown);
    EXPECT_TRUE(entry.controls().numberKeysShown);
    // Stepping gives 1, the key 8 appends to make 18, and stepping down gives 17, which is stored
    // as the length.
    EXPECT_TRUE(entry.stepFollicleSize(1));
    EXPECT_TRUE(entry.numberKey(EntryField::FollicleSize, 8));
    EXPECT_TRUE(entry.stepFollicleSize(-1));
    EXPECT_EQ(entry.draft().follicleSize, QStringLiteral("17"));
    ASSERT_EQ(entry.save(), Outcome::Stored);
    EXPECT_EQ(entry.lastSave().row.length, 17.0);
}

TEST_F(ActivityEntryTest, MaleListShowsActiveMalesOfTheSpeciesWhenAsked)
{
    ActivityEntry entry(*ws, prompter);
    entry.beginQuickPost(QStringLiteral("F1"), QStringLiteral("Pairing"));
    auto ids = [&] {
        QStringList list;
        for (const MaleRow& m : entry.males())
            list << m.id;
        return list;
    };
    // M2 is a Corn Snake and M3 is left out, so with the filter on only M1 is listed.
    EXPECT_EQ(ids(), QStringList{QStringLiteral("M1")}); // "Show Same Species Only" starts checked
    entry.setSameSpeciesOnly(false);
    // With the filter off the list holds males of any species, but M3 is still left out.
    EXPECT_EQ(ids(), (QStringList{QStringLiteral("M1"), QStringLiteral("M2")}));
    // The morph items are those listed for the female's species, so only Pastel is offered.
    EXPECT_EQ(entry.maleMorphItems(), QStringList{QStringLiteral("Pastel")});
    // The completion is the listed morph as the list spells it, not the typed letters followed by the rest.
    EXPECT_EQ(ActivityEntry::completeMorph({QStringLiteral("Albino"), QStringLiteral("Pastel")}, QStringLiteral("pa")),
              QStringLiteral("Pastel"));
}

TEST_F(ActivityEntryTest, EnglishUnitsConvertToGramsAndCentimetres)
{
    ActivityEntry entry(*ws, prompter);
    entry.beginQuickPost(QStringLiteral("F1"), QStringLiteral("Measurements"));
    // Two pounds at 453.592 g each give 907.184 g, and 3 feet 6 inches are 42 inches at 2.54 cm,
    // giving 106.68 cm.
    ASSERT_TRUE(entry.convertEnglish(QStringLiteral("2"), QString(), QStringLiteral("3"), QStringLiteral("6")));
    EXPECT_DOUBLE_EQ(entry.draft().weight.toDouble(), 907.184);
    EXPECT_DOUBLE_EQ(entry.draft().length.toDouble(), 106.68);
    // Text that is no number fails the whole conversion and leaves the weight already converted.
    EXPECT_FALSE(entry.convertEnglish(QStringLiteral("a lot"), {}, {}, {}));
    EXPECT_DOUBLE_EQ(entry.draft().weight.toDouble(), 907.184);
}

TEST_F(ActivityEntryTest, ScannedSireCodeSelectsTheMale)
{
    ASSERT_TRUE(ws->db().exec(QStringLiteral("INSERT INTO mastercodes (Code, Id) VALUES ('000000042', 'M1')")));
    ActivityEntry entry(*ws, prompter);
    entry.beginQuickPost(QStringLiteral("F1"), QStringLiteral("Clutch (Eggs Laid)"));
    // A scan of "^" clears the scan text and stores nothing.
    EXPECT_EQ(entry.scan(QStringLiteral("^")), Outcome::Open);
    EXPECT_TRUE(entry.scanText().isEmpty());
    EXPECT_EQ(entry.scan(QStringLiteral("000000099")), Outcome::Open);
    EXPECT_EQ(prompter.texts().last(), QStringLiteral("Scan Code Not Found in System for 000000099"));
    EXPECT_EQ(entry.scan(QStringLiteral("000000042")), Outcome::Open);
    // A code found in mastercodes selects its animal as the sire, and the entry then wants the
    // good-egg count next.
    EXPECT_TRUE(entry.scanWantsGoodEggs());
    EXPECT_EQ(entry.draft().selectedSire, QStringLiteral("M1"));

    ActivityEntry pairing(*ws, prompter);
    pairing.beginQuickPost(QStringLiteral("F1"), QStringLiteral("Pairing"));
    // In a pairing, a scanned sire code stores the row at once with that male.
    EXPECT_EQ(pairing.scan(QStringLiteral("000000042")), Outcome::Stored);
    EXPECT_EQ(pairing.lastSave().row.pairedWith, QStringLiteral("M1"));
}
