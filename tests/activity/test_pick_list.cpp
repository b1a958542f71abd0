/*
 * Checks the feeding pick lists that PickList::compute writes into the feedpick table. Each row
 * gives an animal, its last counted feeding day, food, quantity, interval, days since that feeding
 * and a blue flag. The fixture fixes the workspace clock, adds animals with a feeding interval and
 * inserts Activity rows directly, using the Stamp to order rows of one day; compute then reads
 * feedpick back as one text line per row. The Daily, Future and Problem kinds differ in which
 * feedings count, how days are counted and which columns they fill, and the last test covers each
 * kind's report file and titles.
 */
#include "pick_list.h"
#include "progress.h"
#include "table_rows.h"
#include "test_animals.h"
#include "test_home.h"

#include <gtest/gtest.h>

#include <ctime>

namespace {

// The pick lists over a small collection whose last feedings sit around 10 December 2026.
class PickListTest : public ::testing::Test
{
protected:
    // Every test starts at 9:00 on 13 December 2026; at() changes only the time of day.
    void SetUp() override { at(QTime(9, 0)); }

    void at(const QTime& time) { ws.clock().setFixed(QDateTime(QDate(2026, 12, 13), time)); }

    // Name and Species are always set, and Inactive defaults to 0 unless the first map gives it.
    // The interval goes into the second map, which tests also use for DOD and DateOut.
    void animal(const QString& id, const QVariant& interval, const QVariantMap& master = {}, QVariantMap master2 = {})
    {
        QVariantMap m = master;
        m.insert(QStringLiteral("Name"), QStringLiteral("Name of ") + id);
        m.insert(QStringLiteral("Species"), QStringLiteral("Python regius"));
        if (!m.contains(QStringLiteral("Inactive")))
            m.insert(QStringLiteral("Inactive"), 0);
        master2.insert(QStringLiteral("FeedingInterval"), interval);
        addAnimal(ws.db(), id, m, master2);
    }

    // One activity row; flags default to stored false, seq orders rows of one day.
    void row(const QString& id, const QString& date, const QString& activity, int seq, const QVariantMap& extra = {})
    {
        // The stamp is the date without dashes, then the date, then 08:00 with seq as the seconds.
        // For example, 2026-12-10 with seq 2 gives 202612102026-12-10 08:00:02, so a higher seq is
        // a later row on that day.
        QVariantMap fields{{"Id", id},
                           {"Date", date},
                           {"Activity", activity},
                           {"Regurge", 0},
                           {"FoodRefused", 0},
                           {"Stamp", QString(date).remove(QLatin1Char('-')) + date +
                                         QStringLiteral(" 08:00:%1").arg(seq, 2, 10, QLatin1Char('0'))}};
        // Extra fields replace the defaults, so a test can store a flag as 1 or as NULL.
        for (auto it = extra.cbegin(); it != extra.cend(); ++it)
            fields.insert(it.key(), it.value());
        TableRows::insert(ws.db(), QStringLiteral("Activity"), fields);
    }

    void feed(const QString& id, const QString& date, const QString& food, const QVariant& qty, int seq,
              const QVariantMap& extra = {})
    {
        // The food state is always F/T unless extra overrides it.
        QVariantMap fields{{"FoodType", food}, {"FoodState", "F/T"}, {"FoodQty", qty}};
        for (auto it = extra.cbegin(); it != extra.cend(); ++it)
            fields.insert(it.key(), it.value());
        row(id, date, QStringLiteral("Feed"), seq, fields);
    }

    // feedpick as "Id Ldate Ftype Fqty Interval Daydiff blue" lines, in table order (an animal's rows from its latest
    // back).
    QStringList compute(PickList::Kind kind, const QDate& processing = {})
    {
        PickList list(ws, progress);
        QString error;
        PickList::Result result;
        // An EXPECT rather than an ASSERT, so a failed compute prints its error and the function
        // still returns whatever feedpick holds.
        EXPECT_TRUE(list.compute(kind, processing, &result, &error)) << error.toStdString();
        // NULL columns print as "-", so the expected lines can tell an empty blue from 0.
        return TableRows::column(ws.db(),
                                 QStringLiteral("SELECT Id || ' ' || Ldate || ' ' || COALESCE(Ftype, '-') || ' ' || "
                                                "COALESCE(Fqty, '-') || ' ' || COALESCE(Interval, '-') || ' ' || "
                                                "Daydiff || ' ' || COALESCE(blue, '-') FROM feedpick ORDER BY rowid"));
    }

    TestHome home;
    Workspace& ws = home.workspace();
    NullProgress progress;
};

TEST_F(PickListTest, DailyListTakesEveryCountedFeedingOfTheLastFeedingDay)
{
    // Day counts below are taken from the 13th. A1's last feeding day, 12-10, gives two lines, the
    // later row (seq 2) first, 3 days back.
    animal(QStringLiteral("A1"), 7);
    feed(QStringLiteral("A1"), QStringLiteral("2026-12-01"), QStringLiteral("Adult Mouse"), 1, 1);
    feed(QStringLiteral("A1"), QStringLiteral("2026-12-10"), QStringLiteral("Small Mouse"), 2, 1);
    feed(QStringLiteral("A1"), QStringLiteral("2026-12-10"), QStringLiteral("Fuzzy Rat"), 1, 2);
    // The last feeding refused: the accepted one before it counts.
    animal(QStringLiteral("B2"), 14);
    feed(QStringLiteral("B2"), QStringLiteral("2026-12-05"), QStringLiteral("Hopper"), 1, 1);
    feed(QStringLiteral("B2"), QStringLiteral("2026-12-12"), QStringLiteral("Hopper"), 1, 1, {{"FoodRefused", 1}});
    // A feeding whose flags were never stored as false does not count; one stored with quantity 0 counts as 1.
    animal(QStringLiteral("C3"), 0);
    feed(QStringLiteral("C3"), QStringLiteral("2026-12-08"), QStringLiteral("Pinky"), 0, 1);
    feed(QStringLiteral("C3"), QStringLiteral("2026-12-11"), QStringLiteral("Pinky"), 1, 1, {{"Regurge", QVariant()}});
    // Never listed: no interval, dead, gone out, inactive, never fed.
    animal(QStringLiteral("D4"), QVariant());
    animal(QStringLiteral("E5"), 7, {}, {{"DOD", "2026-11-01"}});
    animal(QStringLiteral("F6"), 7, {}, {{"DateOut", "2026-11-01"}});
    animal(QStringLiteral("G7"), 7, {{"Inactive", 1}});
    animal(QStringLiteral("H8"), 7);
    for (const char* id : {"D4", "E5", "F6", "G7"})
        feed(QString::fromLatin1(id), QStringLiteral("2026-12-10"), QStringLiteral("Pinky"), 1, 1);

    // Blue is 0 on every daily line. On the problem list C3 is at index 3, after A1's two lines
    // and B2's one, and keeps its stored quantity 0.
    EXPECT_EQ(compute(PickList::Kind::Daily), (QStringList{
                                                  "A1 2026-12-10 Fuzzy Rat 1 7 3 0",
                                                  "A1 2026-12-10 Small Mouse 2 7 3 0",
                                                  "B2 2026-12-05 Hopper 1 14 8 0",
                                                  "C3 2026-12-08 Pinky 1 0 5 0",
                                              }));
    // The future and problem lists keep the stored quantity and leave blue empty.
    EXPECT_EQ(compute(PickList::Kind::Problem).at(3), QStringLiteral("C3 2026-12-08 Pinky 0 0 5 -"));
}

// The daily list walks each animal's rows from the latest. An Opaque ends the walk with nothing
// listed (A1, and D4 once its refused feeding is passed). A later Shed lifts that (B2, 12 days
// since 12-01), and a feeding after the Opaque is listed (C3, 7 days).
TEST_F(PickListTest, AnOpaqueHidesTheAnimalFromTheDailyListUntilItsShed)
{
    animal(QStringLiteral("A1"), 7); // Feed, Opaque
    feed(QStringLiteral("A1"), QStringLiteral("2026-12-01"), QStringLiteral("Small Mouse"), 1, 1);
    row(QStringLiteral("A1"), QStringLiteral("2026-12-05"), QStringLiteral("Opaque"), 1);
    animal(QStringLiteral("B2"), 7); // Feed, Opaque, Shed
    feed(QStringLiteral("B2"), QStringLiteral("2026-12-01"), QStringLiteral("Small Mouse"), 1, 1);
    row(QStringLiteral("B2"), QStringLiteral("2026-12-05"), QStringLiteral("Opaque"), 1);
    row(QStringLiteral("B2"), QStringLiteral("2026-12-09"), QStringLiteral("Shed"), 1);
    animal(QStringLiteral("C3"), 7); // Feed, Opaque, Feed: the newer feeding is listed
    feed(QStringLiteral("C3"), QStringLiteral("2026-12-01"), QStringLiteral("Small Mouse"), 1, 1);
    row(QStringLiteral("C3"), QStringLiteral("2026-12-05"), QStringLiteral("Opaque"), 1);
    feed(QStringLiteral("C3"), QStringLiteral("2026-12-06"), QStringLiteral("Small Mouse"), 1, 1);
    animal(QStringLiteral("D4"), 7); // Opaque, refused Feed, Feed: the opaque ends the walk before the feeding
    feed(QStringLiteral("D4"), QStringLiteral("2026-12-01"), QStringLiteral("Small Mouse"), 1, 1);
    row(QStringLiteral("D4"), QStringLiteral("2026-12-05"), QStringLiteral("Opaque"), 1);
    feed(QStringLiteral("D4"), QStringLiteral("2026-12-06"), QStringLiteral("Small Mouse"), 1, 1, {{"FoodRefused", 1}});

    EXPECT_EQ(compute(PickList::Kind::Daily),
              (QStringList{"B2 2026-12-01 Small Mouse 1 7 12 0", "C3 2026-12-06 Small Mouse 1 7 7 0"}));
    // The future list ignores Opaque rows and lists all four animals with their last accepted
    // feeding.
    EXPECT_EQ(compute(PickList::Kind::Future, QDate(2026, 12, 13)),
              (QStringList{"A1 2026-12-01 Small Mouse 1 7 12 -", "B2 2026-12-01 Small Mouse 1 7 12 -",
                           "C3 2026-12-06 Small Mouse 1 7 7 -", "D4 2026-12-01 Small Mouse 1 7 12 -"}));
}

// A1 was fed on 12-12. The daily list counts 1 day at any hour of the 13th. The problem list adds
// the time of day and rounds half days up: 11:59 gives just under 1.5 days and so 1, while 12:01
// gives just over and so 2. The future list counts to the processing date: 16 − 12 = 4.
TEST_F(PickListTest, DaysAreCountedAsEachListSays)
{
    animal(QStringLiteral("A1"), 7);
    feed(QStringLiteral("A1"), QStringLiteral("2026-12-12"), QStringLiteral("Small Mouse"), 1, 1);
    const QString yesterday = QStringLiteral("A1 2026-12-12 Small Mouse 1 7 %1 %2");

    const struct
    {
        QTime time;
        PickList::Kind kind;
        QDate processing;
        int dayDiff;
    } cases[] = {
        {QTime(0, 5), PickList::Kind::Daily, {}, 1},
        {QTime(23, 55), PickList::Kind::Daily, {}, 1},
        {QTime(11, 59), PickList::Kind::Problem, {}, 1},
        {QTime(12, 1), PickList::Kind::Problem, {}, 2},
        {QTime(9, 0), PickList::Kind::Future, QDate(2026, 12, 16), 4}, // three days ahead: three more than daily
    };
    for (const auto& c : cases) {
        at(c.time);
        // Blue is 0 only on the daily list; the other kinds leave it NULL.
        const QString blue = c.kind == PickList::Kind::Daily ? QStringLiteral("0") : QStringLiteral("-");
        EXPECT_EQ(compute(c.kind, c.processing), QStringList{yesterday.arg(c.dayDiff).arg(blue)})
            << c.time.toString().toStdString();
    }
}

TEST_F(PickListTest, ProblemListCountsCalendarDaysAcrossDaylightSavingChanges)
{
    // Local time in Berlin: summer time began on 29 March 2026 and ended on 25 October 2026.
    const QByteArray oldTz = qgetenv("TZ");
    // tzset makes the C library reread TZ after the change; the end of the test puts the previous
    // value back.
    qputenv("TZ", "Europe/Berlin");
    tzset();
    animal(QStringLiteral("A1"), 7);
    animal(QStringLiteral("B2"), 7);
    feed(QStringLiteral("A1"), QStringLiteral("2026-03-28"), QStringLiteral("Small Mouse"), 1, 1);
    feed(QStringLiteral("B2"), QStringLiteral("2026-10-23"), QStringLiteral("Small Mouse"), 1, 1);

    // From midnight on 28 March to 12:40 on 30 March is 2 calendar days and 12:40, which rounds to
    // 3. Only 59 hours 40 minutes really pass because an hour is skipped, and that would round to
    // 2. On 29 March at 12:00, 1.5 calendar days round up to 2, while the 35 real hours would give
    // 1. In autumn, 23 to 26 October at 11:20 is 3 days and 11:20, so 3, while 84 hours 20 minutes
    // really pass, which would round to 4.
    const struct
    {
        QDateTime now;
        QString line;
    } cases[] = {
        // Two calendar days after the spring change, after midday: three (not two).
        {QDateTime(QDate(2026, 3, 30), QTime(12, 40)), "A1 2026-03-28 Small Mouse 1 7 3 -"},
        {QDateTime(QDate(2026, 3, 30), QTime(11, 59)), "A1 2026-03-28 Small Mouse 1 7 2 -"},
        {QDateTime(QDate(2026, 3, 29), QTime(12, 0)), "A1 2026-03-28 Small Mouse 1 7 2 -"},
        // Three calendar days after the autumn change, before midday: three (not four).
        {QDateTime(QDate(2026, 10, 26), QTime(11, 20)), "B2 2026-10-23 Small Mouse 1 7 3 -"},
        {QDateTime(QDate(2026, 10, 26), QTime(12, 0)), "B2 2026-10-23 Small Mouse 1 7 4 -"},
    };
    for (const auto& c : cases) {
        ws.clock().setFixed(c.now);
        EXPECT_TRUE(compute(PickList::Kind::Problem).contains(c.line))
            << c.now.toString(Qt::ISODate).toStdString() << " " << c.line.toStdString();
    }
    // Restores the previous TZ, or unsets it if it was not set before the test.
    if (oldTz.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", oldTz);
    tzset();
}

// Both animals are listed until Hide::Sold is toggled in the workspace filter, which removes A1,
// the animal marked Sold.
TEST_F(PickListTest, MainWindowFilterApplies)
{
    animal(QStringLiteral("A1"), 7, {{"Sold", 1}});
    animal(QStringLiteral("B2"), 7, {{"Sold", 0}});
    for (const char* id : {"A1", "B2"})
        feed(QString::fromLatin1(id), QStringLiteral("2026-12-12"), QStringLiteral("Small Mouse"), 1, 1);
    EXPECT_EQ(compute(PickList::Kind::Daily).size(), 2);
    ws.filter.toggle(AnimalFilter::Hide::Sold);
    EXPECT_EQ(compute(PickList::Kind::Daily), QStringList{"B2 2026-12-12 Small Mouse 1 7 1 0"});
}

// B2's feeding has no Date and the stamp x. compute fails with an error naming both and leaves
// feedpick as the earlier run wrote it; a null result pointer is accepted.
TEST_F(PickListTest, AFeedingWithoutADateStopsAndKeepsThePreviousList)
{
    animal(QStringLiteral("A1"), 7);
    feed(QStringLiteral("A1"), QStringLiteral("2026-12-12"), QStringLiteral("Small Mouse"), 1, 1);
    const QStringList before = compute(PickList::Kind::Daily);
    ASSERT_EQ(before.size(), 1);
    animal(QStringLiteral("B2"), 7);
    TableRows::insert(ws.db(), QStringLiteral("Activity"),
                      {{"Id", "B2"}, {"Activity", "Feed"}, {"Regurge", 0}, {"FoodRefused", 0}, {"Stamp", "x"}});

    PickList list(ws, progress);
    QString error;
    EXPECT_FALSE(list.compute(PickList::Kind::Daily, {}, nullptr, &error));
    EXPECT_EQ(error, QStringLiteral("The feeding of B2 stored at x has no valid date; the pick list was not made."));
    EXPECT_EQ(TableRows::column(ws.db(), QStringLiteral("SELECT Id FROM feedpick")), QStringList{"A1"});
}

// Daily and Future share one report file. The title's bool picks month-first (true) or day-first
// (false) date order; the problem list has no title, and only the daily list has a settings title.
TEST(PickListTexts, ReportFileTitleAndSettingsOfEachList)
{
    const QDateTime moment(QDate(2026, 12, 13), QTime(9, 5, 1));
    EXPECT_EQ(PickList::reportFile(PickList::Kind::Daily), QStringLiteral("picklistnew.rpt"));
    EXPECT_EQ(PickList::reportFile(PickList::Kind::Future), QStringLiteral("picklistnew.rpt"));
    EXPECT_EQ(PickList::reportFile(PickList::Kind::Problem), QStringLiteral("picklist2.rpt"));
    EXPECT_EQ(PickList::reportTitle(PickList::Kind::Daily, moment, true),
              QStringLiteral("Pick List Date is: 12/13/2026 09:05:01"));
    EXPECT_EQ(PickList::reportTitle(PickList::Kind::Future, moment, false),
              QStringLiteral("Pick List Date is: 13/12/2026 09:05:01"));
    EXPECT_EQ(PickList::reportTitle(PickList::Kind::Problem, moment, true), QString());
    EXPECT_EQ(PickList::settingsTitle(PickList::Kind::Daily), QStringLiteral("Activity and Financial Reports"));
    EXPECT_EQ(PickList::settingsTitle(PickList::Kind::Future), QString());
    EXPECT_EQ(PickList::settingsTitle(PickList::Kind::Problem), QString());
}

} // namespace
