// Posting a station's scan batch: feedings priced and drawn from stock, the feeding flags, batch refusals, breeding
// rows with male and morph key, clutch records, observations, the stamps, the log and the messages after the commit,
// and a failure that posts nothing and keeps the station's rows.
#include "scan_posting.h"
#include "scan_words.h"
#include "scripted_prompter.h"
#include "table_rows.h"
#include "test_home.h"

#include <gtest/gtest.h>

namespace {

// Tests that post Station01's scan batch into a seeded in-memory workspace and check the rows,
// stock, clutch records, log lines and prompts that result. The fixture fixes the clock, turns
// feeder tracking on, and offers helpers: animal, food and scan insert rows, post posts S1's
// batch, and rows, stock and scanRows read the results back as strings. Each test seeds Master,
// mastercodes, fooditems and scan rows, calls post once or more, then compares the Activity,
// fooditems, Clutch and scan tables with the prompter's texts, the error log and ws.flags.
const QString S1 = QStringLiteral("Station01");
const QString S2 = QStringLiteral("Station02");

// Members are built in declaration order, so home exists before ws and db bind into it, and
// posting gets ws and prompter after both are built. Moving a member above what it uses would bind
// a reference to an unbuilt object.
struct ScanPostingTest : ::testing::Test
{
    TestHome home;
    Workspace& ws = home.workspace();
    Database& db = ws.db();
    ScriptedPrompter prompter;
    ScanPosting posting{ws, prompter};
    QStringList log;
    // Numbers each scan row from 1 for the whole test, including rows added between two posts, so
    // Num never repeats.
    int num = 0;

    void SetUp() override
    {
        prompter.watch(db);
        // Every stamp is built from this moment unless a test sets its own, for example
        // "202403152024-03-15 21:30:000" in the same-second test.
        ws.clock().setFixed(QDateTime(QDate(2024, 3, 15), QTime(21, 30)));
        // On by default so feedings are priced and drawn from stock; the test that checks the
        // untracked case turns it off.
        ws.feederTracking = true;
    }

    // Scans name an animal by its code, and activity rows by its Id, so each animal gets a Master
    // row and a mastercodes row joining the two. Inactive is stored as 0 or 1.
    void animal(const QString& id, const QString& code, const QString& species = QString(),
                const QString& morph = QString(), bool inactive = false)
    {
        TableRows::insert(db, QStringLiteral("Master"),
                          {{QStringLiteral("Id"), id},
                           {QStringLiteral("Species"), species},
                           {QStringLiteral("Morph"), morph},
                           {QStringLiteral("Inactive"), int(inactive)}});
        TableRows::insert(db, QStringLiteral("mastercodes"),
                          {{QStringLiteral("Code"), code}, {QStringLiteral("Id"), id}});
    }
    // Value is the worth of all items on hand, so one item costs Value / Onhand: 20.00 over 10
    // mice gives 2.00 each.
    void food(const QString& name, const QString& code, int onhand, double value)
    {
        TableRows::insert(db, QStringLiteral("fooditems"),
                          {{QStringLiteral("Itemname"), name},
                           {QStringLiteral("code"), code},
                           {QStringLiteral("Onhand"), onhand},
                           {QStringLiteral("Value"), value}});
    }
    void scan(const QString& station, const QString& codeid, const QString& act, int qty = 1,
              const QVariantMap& more = {})
    {
        // Num comes first so scans are posted in the order a test adds them.
        QVariantMap fields{{QStringLiteral("Num"), ++num},
                           {QStringLiteral("Station"), station},
                           {QStringLiteral("Codeid"), codeid},
                           {QStringLiteral("Act"), act},
                           {QStringLiteral("Qty"), qty}};
        // QMap::insert of a map replaces keys it shares with fields, so a test could override a
        // base field as well as add Fstate, Male, Mmorph or the flag columns.
        fields.insert(more);
        TableRows::insert(db, QStringLiteral("scan"), fields);
    }
    // Always posts S1, so a row for S2 shows what a post leaves alone. The date is the batch date,
    // which sets Date, Month and Year, and state is the feeder state for feedings without an
    // Fstate.
    ScanPosting::Outcome post(const QDate& date = QDate(2024, 3, 15), FeederState state = FeederState::Live)
    {
        return posting.post(S1, date, state, log);
    }
    /** The animal's activity rows in table order, as "field=value|..." of the fields asked for. */
    QStringList rows(const QString& id, const QString& fields)
    {
        QStringList parts;
        // Each field becomes 'f=' || COALESCE(f, ''), so NULL prints as an empty value. "FoodType,
        // FoodQty" gives rows such as "FoodType=Test Mouse|FoodQty=2", and SQLite prints a REAL
        // such as 4 as "4.0".
        for (const QString& f : fields.split(QLatin1Char(',')))
            parts << QStringLiteral("'%1=' || COALESCE(%1, '')").arg(f.trimmed());
        return TableRows::column(
            db, QStringLiteral("SELECT %1 FROM Activity WHERE Id = ? ORDER BY rowid").arg(parts.join(" || '|' || ")),
            {id});
    }
    QString stock(const QString& name)
    {
        // Prints on hand and value as "5 / 10.00", so a drawn count and a lowered value are
        // checked in one string.
        return db
            .scalar(QStringLiteral("SELECT Onhand || ' / ' || printf('%.2f', Value) FROM fooditems WHERE Itemname = ?"),
                    {name})
            .toString();
    }
    int scanRows(const QString& station)
    {
        // A successful post deletes the station's rows, so 0 for S1 after a post shows the batch
        // was used up.
        return db.scalar(QStringLiteral("SELECT COUNT(*) FROM scan WHERE Station = ?"), {station}).toInt();
    }
};

// Only the command words shown get a name. FEED keeps its name with a food code after it, the flag
// words REFU, SENT and FORC give none, and "shed" gives none while "SHED" gives one, so matching
// is case-sensitive.
TEST(ScanWordsTest, EachCommandWordPostsItsActivityName)
{
    const QList<std::pair<QString, QString>> table{{"FEED00012", "Feed"},
                                                   {"FEED", "Feed"},
                                                   {"WGHT", "Measurements"},
                                                   {"SHED", "Shed"},
                                                   {"DEFE", "Defecate"},
                                                   {"URAT", "Urate"},
                                                   {"OPAQ", "Opaque"},
                                                   {"SPOT", "Spot Clean"},
                                                   {"SUBC", "Substrate Change"},
                                                   {"WATR", "Water Change"},
                                                   {"PAIR", "Pairing"},
                                                   {"COUR", "Courting"},
                                                   {"COPU", "Copulation"},
                                                   {"FOLL", "Follicles"},
                                                   {"OVUL", "Ovulation"},
                                                   {"SEPA", "Separate"},
                                                   {"POVS", "Post Ovulation Shed"},
                                                   {"KLCH", "Clutch (Eggs Laid)"},
                                                   {"LTTR", "Clutch (Live Birth)"},
                                                   {"REFU", ""},
                                                   {"SENT", ""},
                                                   {"FORC", ""},
                                                   {"STATEFT", ""},
                                                   {"RACK00003", ""},
                                                   {"EGG00001", ""},
                                                   {"PRINT", ""},
                                                   {"shed", ""},
                                                   {"XYZW", ""}};
    for (const auto& [word, name] : table)
        EXPECT_EQ(ScanWords::activityName(word), name) << word.toStdString();
}

// Trace for the mouse: 2 at 2.00 costs 4.0 and leaves 8 / 16.00, then 3 costs 6.0 and leaves 5 /
// 10.00. The rat has 1 on hand against 2 asked for: a warning is shown, the row is still written
// with cost 0.0, and on hand goes to -1 while the value stays 5.00. The chick's zero quantity
// costs one item, so 20.00 drops to 18.00, on hand stays 10, and FoodQty keeps 0.
TEST_F(ScanPostingTest, FeedingsArePricedAndDrawnFromStock)
{
    animal("F1", "000000001");
    food("Test Mouse", "90012", 10, 20.00);
    food("Test Rat", "90013", 1, 5.00);
    food("Test Chick", "90014", 10, 20.00);
    scan(S1, "000000001", "FEED90012", 2);
    scan(S1, "000000001", "FEED90012", 3, {{"Fstate", "LV"}});
    scan(S1, "000000001", "FEED90013", 2, {{"Fstate", "FT"}});
    scan(S1, "000000001", "FEED90014", 0); // a quantity of none is charged as one item
    scan(S2, "000000001", "FEED90012", 4);

    // Scans with no Fstate take the batch state, stored as PK. Fstate LV is stored as L, and FT is
    // kept as it is.
    ASSERT_EQ(post(QDate(2024, 3, 15), FeederState::PreKilled), ScanPosting::Outcome::Complete);

    EXPECT_EQ(rows("F1", "Activity, FoodType, FoodState, FoodQty, TotalAssociatedCost"),
              QStringList({"Activity=Feed|FoodType=Test Mouse|FoodState=PK|FoodQty=2|TotalAssociatedCost=4.0",
                           "Activity=Feed|FoodType=Test Mouse|FoodState=L|FoodQty=3|TotalAssociatedCost=6.0",
                           "Activity=Feed|FoodType=Test Rat|FoodState=FT|FoodQty=2|TotalAssociatedCost=0.0",
                           "Activity=Feed|FoodType=Test Chick|FoodState=PK|FoodQty=0|TotalAssociatedCost=2.0"}));
    EXPECT_EQ(stock("Test Mouse"), "5 / 10.00");
    EXPECT_EQ(stock("Test Rat"), "-1 / 5.00");
    EXPECT_EQ(stock("Test Chick"), "10 / 18.00");
    // The shortage warning is shown during posting, before the completion message, and is not
    // written to the log.
    EXPECT_EQ(prompter.texts(),
              QStringList({"You do not have enough inventory to preform this action. Items on hand is 1 and feed "
                           "qty is 2",
                           "Data Processing is Complete."}));
    EXPECT_TRUE(log.isEmpty());
    EXPECT_EQ(scanRows(S1), 0);
    EXPECT_EQ(scanRows(S2), 1); // another station's batch is not touched
    // The posting flag is clear again once post returns.
    EXPECT_FALSE(ws.flags.scanPosting);
}

// With tracking off, the known food costs 0.0 and its stock stays 10 / 20.00. FEED00555 has no
// food item, so it writes no row and puts a log line naming the code after FEED, which turns the
// outcome into CheckLog.
TEST_F(ScanPostingTest, TrackingOffChargesNothingAndAnUnknownFoodIsLoggedNotWritten)
{
    ws.feederTracking = false;
    animal("F1", "000000001");
    food("Test Mouse", "90012", 10, 20.00);
    scan(S1, "000000001", "FEED90012", 2);
    scan(S1, "000000001", "FEED00555", 1);

    EXPECT_EQ(post(), ScanPosting::Outcome::CheckLog);
    EXPECT_EQ(rows("F1", "FoodType, TotalAssociatedCost"),
              QStringList({"FoodType=Test Mouse|TotalAssociatedCost=0.0"}));
    EXPECT_EQ(stock("Test Mouse"), "10 / 20.00");
    EXPECT_EQ(log, QStringList({"Scan error.  No Food Item 00555"}));
    // A non-empty log adds "Check error log." after the completion message.
    EXPECT_EQ(prompter.texts(), QStringList({"Data Processing is Complete.", "Check error log."}));
}

// When a scan carries several flags only one is set, taken in the order refused, scented, force
// fed. The first two cases show refused beating scented and scented beating force fed.
TEST_F(ScanPostingTest, OneFeedingFlagIsSetRefusalFirst)
{
    animal("F1", "000000001");
    food("Test Mouse", "90012", 10, 20.00);
    const QList<std::pair<QVariantMap, QString>> cases{
        {{{"Refu", "Y"}, {"Sent", "Y"}}, "FoodRefused=1|Scented=0|ForceFeed=0"},
        {{{"Sent", "Y"}, {"Forc", "Y"}}, "FoodRefused=0|Scented=1|ForceFeed=0"},
        {{{"Forc", "Y"}}, "FoodRefused=0|Scented=0|ForceFeed=1"},
        {{}, "FoodRefused=0|Scented=0|ForceFeed=0"},
    };
    QStringList expected;
    // One scan per case; rows() reads in rowid order, so the expected rows line up with the cases.
    for (const auto& [flags, row] : cases) {
        scan(S1, "000000001", "FEED90012", 1, flags);
        expected << row;
    }
    ASSERT_EQ(post(), ScanPosting::Outcome::Complete);
    EXPECT_EQ(rows("F1", "FoodRefused, Scented, ForceFeed"), expected);
}

// A REFU scan writes no row of its own. It sets FoodRefused on the animal's feeding with the
// latest Date. F2 has only a shed, which is left alone, and F3 is inactive and hidden by the
// filter, so her feeding is not marked.
TEST_F(ScanPostingTest, BatchRefusalMarksTheLatestFeedingOfAShownAnimal)
{
    animal("F1", "000000001");
    animal("F2", "000000002");
    animal("F3", "000000003", QString(), QString(), true);
    food("Test Mouse", "90012", 10, 20.00);
    // Writes feedings straight into Activity, so the refusal has earlier rows to find without
    // posting any food.
    const auto feeding = [&](const QString& id, const QString& date, const QString& stamp) {
        TableRows::insert(db, "Activity",
                          {{"Id", id}, {"Date", date}, {"Activity", "Feed"}, {"Stamp", stamp}, {"FoodRefused", 0}});
    };
    feeding("F1", "2024-03-10", "20240310-b");
    feeding("F1", "2024-03-12", "20240312-a"); // the latest by date, though not by stamp
    feeding("F3", "2024-03-12", "20240312-a");
    TableRows::insert(db, "Activity",
                      {{"Id", "F2"}, {"Date", "2024-03-12"}, {"Activity", "Shed"}, {"Stamp", "s"}, {"FoodRefused", 0}});
    ws.filter.toggle(AnimalFilter::Hide::Inactive); // the main window hides F3
    scan(S1, "000000001", "REFU");
    scan(S1, "000000002", "REFU");
    scan(S1, "000000003", "REFU");

    // F1's older feeding keeps FoodRefused=0 even though its stamp sorts after the marked one.
    ASSERT_EQ(post(), ScanPosting::Outcome::Complete);
    EXPECT_EQ(rows("F1", "Date, FoodRefused, Stamp"), QStringList({"Date=2024-03-10|FoodRefused=0|Stamp=20240310-b",
                                                                   "Date=2024-03-12|FoodRefused=1|Stamp=20240312-a"}));
    EXPECT_EQ(rows("F2", "Activity, FoodRefused"), QStringList({"Activity=Shed|FoodRefused=0"}));
    EXPECT_EQ(rows("F3", "FoodRefused"), QStringList({"FoodRefused=0"}));
}

TEST_F(ScanPostingTest, ARefusedOlderFeedingKeepsItsMonthAndYear)
{
    // A May feeding refused by a scan posted in June still counts in May; only FoodRefused changes.
    ws.clock().setFixed(QDateTime(QDate(2024, 6, 2), QTime(20, 0)));
    animal("F1", "000000001");
    TableRows::insert(db, "Activity",
                      {{"Id", "F1"},
                       {"Date", "2024-05-28"},
                       {"Activity", "Feed"},
                       {"FoodType", "Test Mouse"},
                       {"FoodQty", 1},
                       {"Stamp", "202405282024-05-28 19:00:00"},
                       {"Month", "05"},
                       {"Year", "2024"},
                       {"FoodRefused", 0}});
    scan(S1, "000000001", "REFU");

    // The batch date and the clock are in June, yet the marked row keeps its May date, stamp,
    // Month and Year.
    ASSERT_EQ(post(QDate(2024, 6, 2)), ScanPosting::Outcome::Complete);
    EXPECT_EQ(rows("F1", "Date, FoodType, FoodQty, FoodRefused, Stamp, Month, Year"),
              QStringList({"Date=2024-05-28|FoodType=Test Mouse|FoodQty=1|FoodRefused=1|"
                           "Stamp=202405282024-05-28 19:00:00|Month=05|Year=2024"}));
}

// The male's code is turned into his Id for PairedWith. User2 takes the morph named by Mmorph in
// the morph table (00012 is Piebald), else the male's own Master morph (Albino). Hidden M2 gets
// his Id but no morph. The unknown male and morph key are logged and left blank. Qty goes to
// Length for breeding words and to Weight for WGHT and SHED, and SHED keeps PairedWith but not
// User2. SENT alone and the unknown animal write no row, so ten scans give eight rows.
TEST_F(ScanPostingTest, BreedingAndObservationRowsCarryMaleMorphAndCount)
{
    animal("F1", "000000001");
    animal("M1", "000000009", QString(), "Albino");
    animal("M2", "000000008", QString(), "Pastel", true);
    TableRows::insert(db, "morph", {{"CommonName", "Ball Python"}, {"Morph", "Piebald"}, {"Code", "00012"}});
    ws.filter.toggle(AnimalFilter::Hide::Inactive);
    scan(S1, "000000001", "PAIR");
    scan(S1, "000000001", "COPU", 1, {{"Male", "000000009"}});
    scan(S1, "000000001", "OVUL", 1, {{"Male", "000000009"}, {"Mmorph", "00012"}});
    scan(S1, "000000001", "SEPA", 1, {{"Male", "000000008"}}); // a hidden male: his Id, not his morph
    scan(S1, "000000001", "COUR", 1, {{"Male", "000000777"}, {"Mmorph", "00099"}});
    scan(S1, "000000001", "FOLL", 12);
    scan(S1, "000000001", "WGHT", 350);
    scan(S1, "000000001", "SHED", 2, {{"Male", "000000009"}, {"Mmorph", "00012"}});
    scan(S1, "000000001", "SENT");
    scan(S1, "000000999", "SHED");

    ASSERT_EQ(post(), ScanPosting::Outcome::CheckLog);
    EXPECT_EQ(rows("F1", "Activity, PairedWith, User2, Length, Weight, TotalAssociatedCost"),
              QStringList({"Activity=Pairing|PairedWith=|User2=|Length=1.0|Weight=|TotalAssociatedCost=0.0",
                           "Activity=Copulation|PairedWith=M1|User2=Albino|Length=1.0|Weight=|TotalAssociatedCost=0.0",
                           "Activity=Ovulation|PairedWith=M1|User2=Piebald|Length=1.0|Weight=|TotalAssociatedCost=0.0",
                           "Activity=Separate|PairedWith=M2|User2=|Length=1.0|Weight=|TotalAssociatedCost=0.0",
                           "Activity=Courting|PairedWith=|User2=|Length=1.0|Weight=|TotalAssociatedCost=0.0",
                           "Activity=Follicles|PairedWith=|User2=|Length=12.0|Weight=|TotalAssociatedCost=0.0",
                           "Activity=Measurements|PairedWith=|User2=|Length=|Weight=350.0|TotalAssociatedCost=0.0",
                           "Activity=Shed|PairedWith=M1|User2=|Length=|Weight=2.0|TotalAssociatedCost=0.0"}));
    // Log lines follow the scan order, and the morph line names the female's Id with the key.
    EXPECT_EQ(log, QStringList({"Scan error.  No Male Record for 000000777", "Scan error.  No Morph Key for F1 00099",
                                "Scan error.  No Master Record for 000000999"}));
}

// A clutch ID is the species prefix, the two-digit year of the batch date, "-", the species
// counter and "*" with the female's Id. With NextClutchNo 4, F1 gets BP07-4 and F2 gets BP07-5,
// leaving the counter at 6. F3 has no species row, so her ID has no prefix, starts at 1 and is
// logged.
TEST_F(ScanPostingTest, ClutchesGetTheComposedIdAndRaiseTheSpeciesCounter)
{
    animal("F1", "000000001", "Test regius");
    animal("F2", "000000002", "Test regius");
    animal("F3", "000000003", "Unlisted species");
    animal("M1", "000000009", QString(), "Albino");
    TableRows::insert(db, "Species",
                      {{"Species", "Test regius"},
                       {"CommonName", "Test Python"},
                       {"ClutchPrefix", "BP"},
                       {"NextClutchNo", 4},
                       {"IncubationDays", 60}});
    scan(S1, "000000001", "KLCH", 7, {{"Male", "000000009"}});
    scan(S1, "000000002", "LTTR", 12);
    scan(S1, "000000003", "KLCH", 3);

    // The 2007 batch date supplies the "07" in each ID and the clutch Date.
    ASSERT_EQ(post(QDate(2007, 6, 1)), ScanPosting::Outcome::CheckLog);
    EXPECT_EQ(db.scalar("SELECT NextClutchNo FROM Species WHERE Species = 'Test regius'").toInt(), 6);
    // Qty fills both NumEggsLaid and NumEggsGood for a laid clutch, and NumEggsBad stays blank.
    EXPECT_EQ(rows("F1", "Activity, PairedWith, User2, NumEggsLaid, NumEggsGood, NumEggsBad, ClutchID"),
              QStringList({"Activity=Clutch (Eggs Laid)|PairedWith=M1|User2=Albino|NumEggsLaid=7|NumEggsGood=7|"
                           "NumEggsBad=|ClutchID=BP07-4*F1"}));
    EXPECT_EQ(rows("F2", "ClutchID"), QStringList({"ClutchID=BP07-5*F2"}));
    EXPECT_EQ(rows("F3", "ClutchID"), QStringList({"ClutchID=07-1*F3"}));
    const QString clutchFields = "ClutchID, FemaleID, MaleID, malemorph, Date, LiveOrEggs, TrackingGenerated, "
                                 "N_eggslaidgood, N_eggslaidbad, N_eggslaidq, N_eggslaidtotal, N_goodlive, N_badlive, "
                                 "N_qlive, N_totallive, ProjectedHatchDate, IncubationType, barcode";
    QStringList parts;
    for (const QString& f : clutchFields.split(", "))
        parts << QStringLiteral("COALESCE(%1, '')").arg(f);
    // An egg clutch zeroes the three egg counts and puts qty in N_eggslaidtotal, while a live
    // birth does the same with the live counts. ProjectedHatchDate is the date plus
    // IncubationDays: 2007-06-01 plus 60 days is 2007-07-31. F3 has no species, so her hatch date
    // is blank. Eggs are Artificial and live births Maternal.
    EXPECT_EQ(
        TableRows::column(db, QStringLiteral("SELECT %1 FROM Clutch ORDER BY rowid").arg(parts.join(" || '|' || "))),
        QStringList({"BP07-4*F1|F1|M1|Albino|2007-06-01|Eggs|0|0|0|0|7|||||2007-07-31|Artificial|",
                     "BP07-5*F2|F2|||2007-06-01|Live|0|||||0|0|0|12|2007-07-31|Maternal|",
                     "07-1*F3|F3|||2007-06-01|Eggs|0|0|0|0|3||||||Artificial|"}));
    EXPECT_EQ(log, QStringList({"Scan error.  No Species Record for F3.  Clutch ID 07-1*F3 has no prefix."}));
}

TEST_F(ScanPostingTest, AClutchIdNeverRepeatsForAFemale)
{
    // F5's species has no row: her clutches of one year are numbered 1, 2, ... F1 already has BP24-4*F1 (the counter
    // was set back by hand), so her new clutch passes over 4 and the counter moves on past the number taken.
    animal("F5", "000000005", "Unlisted species");
    animal("F1", "000000001", "Test regius");
    TableRows::insert(db, "Species", {{"Species", "Test regius"}, {"ClutchPrefix", "BP"}, {"NextClutchNo", 4}});
    TableRows::insert(db, "Clutch", {{"FemaleID", "F1"}, {"ClutchID", "BP24-4*F1"}, {"Date", "2024-01-10"}});
    scan(S1, "000000005", "KLCH", 6);
    scan(S1, "000000005", "KLCH", 4);
    scan(S1, "000000001", "KLCH", 8);
    // The first batch gives F5 24-1 and 24-2. F1's counter points at 4, which she already has, so
    // she gets 5 and the counter ends at 6.
    ASSERT_EQ(post(QDate(2024, 3, 15)), ScanPosting::Outcome::CheckLog);
    scan(S1, "000000005", "LTTR", 9); // a later batch of the same year
    // The second post goes on from the clutches already stored, so F5's live birth is 24-3 and not
    // 24-1 again.
    ASSERT_EQ(post(QDate(2024, 3, 15)), ScanPosting::Outcome::CheckLog);

    // In rowid order, so the hand-inserted BP24-4*F1 comes first and the posted clutches follow in
    // scan order.
    EXPECT_EQ(TableRows::column(db, "SELECT FemaleID || ' ' || ClutchID FROM Clutch ORDER BY rowid"),
              QStringList({"F1 BP24-4*F1", "F5 24-1*F5", "F5 24-2*F5", "F1 BP24-5*F1", "F5 24-3*F5"}));
    EXPECT_EQ(rows("F5", "ClutchID"), QStringList({"ClutchID=24-1*F5", "ClutchID=24-2*F5", "ClutchID=24-3*F5"}));
    EXPECT_EQ(rows("F1", "ClutchID"), QStringList({"ClutchID=BP24-5*F1"}));
    EXPECT_EQ(db.scalar("SELECT NextClutchNo FROM Species WHERE Species = 'Test regius'").toInt(), 6);
    EXPECT_EQ(log.first(), "Scan error.  No Species Record for F5.  Clutch ID 24-1*F5 has no prefix.");
}

TEST_F(ScanPostingTest, StampCarriesTheRowCounterAndMonthYearFollowTheDate)
{
    // The clock is in April while the batch date is March 31, which shows the stamp following the
    // clock and Month and Year following the batch date.
    ws.clock().setFixed(QDateTime(QDate(2024, 4, 1), QTime(8, 5, 9)));
    animal("F1", "000000001");
    scan(S1, "000000999", "SHED"); // not found: still counted
    scan(S1, "000000001", "SHED");
    scan(S1, "000000001", "DEFE");

    // Each stamp is the clock's yyyyMMdd, its "yyyy-MM-dd HH:mm:ss" and then the row counter. The
    // counter starts at 0 and the unfound scan takes it, so the shed ends in 1 and the defecation
    // in 2.
    ASSERT_EQ(post(QDate(2024, 3, 31)), ScanPosting::Outcome::CheckLog);
    EXPECT_EQ(rows("F1", "Activity, Date, Stamp, Month, Year"),
              QStringList({"Activity=Shed|Date=2024-03-31|Stamp=202404012024-04-01 08:05:091|Month=03|Year=2024",
                           "Activity=Defecate|Date=2024-03-31|Stamp=202404012024-04-01 08:05:092|Month=03|Year=2024"}));
}

// One animal and a fixed clock give each batch the same stamp ending in 0. The second gets "-2"
// and the third "-3" added, so all three rows are stored.
TEST_F(ScanPostingTest, TwoBatchesInOneSecondBothPost)
{
    // Three batches posted in the same second: the same animal, the same row counter, the same moment.
    animal("F1", "000000001");
    scan(S1, "000000001", "SHED");
    ASSERT_EQ(post(), ScanPosting::Outcome::Complete);
    scan(S1, "000000001", "DEFE");
    ASSERT_EQ(post(), ScanPosting::Outcome::Complete);
    scan(S1, "000000001", "URAT");
    ASSERT_EQ(post(), ScanPosting::Outcome::Complete);

    EXPECT_EQ(rows("F1", "Activity, Stamp"), QStringList({"Activity=Shed|Stamp=202403152024-03-15 21:30:000",
                                                          "Activity=Defecate|Stamp=202403152024-03-15 21:30:000-2",
                                                          "Activity=Urate|Stamp=202403152024-03-15 21:30:000-3"}));
    EXPECT_EQ(scanRows(S1), 0);
}

// The trigger makes the shed insert fail after the feeding was written. The whole post is undone:
// every table matches its earlier dump, S1 keeps both scans, stock is unchanged, one error prompt
// is shown, the log stays empty and the posting flag is clear again.
TEST_F(ScanPostingTest, AFailurePartWayPostsNothingAndKeepsTheRows)
{
    animal("F1", "000000001");
    food("Test Mouse", "90012", 10, 20.00);
    // The database refuses the shed, so its insert fails after the first feeding was stored.
    ASSERT_TRUE(db.exec("CREATE TRIGGER refuse_shed BEFORE INSERT ON Activity WHEN NEW.Activity = 'Shed' "
                        "BEGIN SELECT RAISE(ABORT, 'disk I/O error'); END"));
    scan(S1, "000000001", "FEED90012", 2);
    scan(S1, "000000001", "SHED");
    scan(S2, "000000001", "SHED");
    // Taken after all seeding, so any write left behind by the failed post shows as a difference.
    const QStringList before = TableRows::dumpAll(db);

    EXPECT_EQ(post(), ScanPosting::Outcome::Failed);
    EXPECT_EQ(TableRows::dumpAll(db), before);
    EXPECT_EQ(scanRows(S1), 2);
    ASSERT_EQ(prompter.shown().size(), 1);
    EXPECT_EQ(prompter.shown().first().kind, Prompter::Kind::Error);
    EXPECT_TRUE(prompter.texts().first().startsWith("Nothing was posted; the scans of Station01 are kept"));
    EXPECT_TRUE(log.isEmpty());
    EXPECT_FALSE(ws.flags.scanPosting);
}

TEST_F(ScanPostingTest, NothingFoundOrNothingToPostIsSaid)
{
    scan(S1, "000000998", "SHED");
    // No fooditems row exists, yet only the missing animal is logged, not the food code.
    scan(S1, "000000999", "FEED90012");
    EXPECT_EQ(post(), ScanPosting::Outcome::CheckLog);
    EXPECT_EQ(log, QStringList(
                       {"Scan error.  No Master Record for 000000998", "Scan error.  No Master Record for 000000999"}));
    EXPECT_EQ(prompter.texts(), QStringList({"Data Processing is Complete.", "Check error log."}));
    // Scans that match no animal are still used up.
    EXPECT_EQ(scanRows(S1), 0);

    prompter.clear();
    log.clear();
    // An empty batch gives NothingToPost and a message naming the station, not a log line.
    EXPECT_EQ(post(), ScanPosting::Outcome::NothingToPost);
    EXPECT_EQ(prompter.texts(), QStringList({"Nothing was posted: Station01 has no scanned rows."}));

    prompter.clear();
    // This station name fails with the select-a-station prompt.
    EXPECT_EQ(posting.post("../zv", QDate(2024, 3, 15), FeederState::Live, log), ScanPosting::Outcome::Failed);
    EXPECT_EQ(prompter.texts(), QStringList({"You Must Select a Station."}));
}

} // namespace
