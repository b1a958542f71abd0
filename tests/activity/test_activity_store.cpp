#include "activity_fixture.h"
#include "activity_store.h"
#include "test_home.h"

#include <QDateTime>
#include <gtest/gtest.h>

namespace {

ActivityRow row(const QString& id, const QDate& date, const QString& activity)
{
    ActivityRow r;
    r.id = id;
    r.date = date;
    r.activity = activity;
    return r;
}

} // namespace

// One table of the four stamping regimes: the event is dated 15 March 2007 and stored at 10:42:07 on 16 March
// 2007; the rack record date is 10 March 2007; a scan batch wrote its own stamp.
TEST(ActivityStore, StampsEachRowByTheFlagsRaisedWhenItIsStored)
{
    TestHome home;
    Workspace& ws = home.workspace();
    ws.clock().setFixed(QDateTime(QDate(2007, 3, 16), QTime(10, 42, 7)));
    const struct
    {
        const char* name;
        bool suspended, rack, scan;
        const char* stamp;
        const char* month;
        const char* year;
    } cases[] = {
        {"dialog", false, false, false, "200703152007-03-16 10:42:07", "03", "2007"},
        {"rack posting", false, true, false, "200703102007-03-16 10:42:07", "03", "2007"},
        {"scan posting", false, false, true, "SCANNED", "03", "2007"},
        {"suspended", true, false, false, "SCANNED", "11", "1999"},
        {"suspension wins over rack posting", true, true, false, "SCANNED", "11", "1999"},
        {"rack posting wins over scan posting", false, true, true, "200703102007-03-16 10:42:07", "03", "2007"},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ws.flags.stampingSuspended = c.suspended;
        ws.flags.rackPosting = c.rack;
        ws.flags.scanPosting = c.scan;
        ActivityStore store(ws);
        store.setRackRecordDate(QDate(2007, 3, 10));
        const QString id = QStringLiteral("A%1").arg(++n);
        ActivityRow r = row(id, QDate(2007, 3, 15), QStringLiteral("Shed"));
        r.stamp = QStringLiteral("SCANNED");
        r.month = QStringLiteral("11");
        r.year = QStringLiteral("1999");
        QString error;
        ASSERT_TRUE(store.insert(r, &error)) << error.toStdString();
        const std::optional<ActivityRow> stored = store.find(id, QString::fromLatin1(c.stamp));
        ASSERT_TRUE(stored.has_value());
        EXPECT_EQ(stored->month, QString::fromLatin1(c.month));
        EXPECT_EQ(stored->year, QString::fromLatin1(c.year));
        EXPECT_EQ(stored->date, QDate(2007, 3, 15));
    }
}

// A scan batch posted today for yesterday's events files them under the events' month, even across a year's end;
// its stamp stays as the batch wrote it.
TEST(ActivityStore, ScanPostedRowOfYesterdayKeepsTheMonthAndYearOfItsDate)
{
    TestHome home;
    Workspace& ws = home.workspace();
    ws.clock().setFixed(QDateTime(QDate(2027, 1, 1), QTime(0, 0, 5)));
    ws.flags.scanPosting = true;
    ActivityStore store(ws);
    ActivityRow r = row(QStringLiteral("F1"), QDate(2026, 12, 31), QStringLiteral("Shed"));
    r.stamp = QStringLiteral("20261231x");
    ASSERT_TRUE(store.insert(r, nullptr));
    const std::optional<ActivityRow> stored = store.find(QStringLiteral("F1"), QStringLiteral("20261231x"));
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->month, QStringLiteral("12"));
    EXPECT_EQ(stored->year, QStringLiteral("2026"));
}

TEST(ActivityStore, RowsOfTheSameSecondGetTheirOwnStamps)
{
    TestHome home;
    Workspace& ws = home.workspace();
    ws.clock().setFixed(QDateTime(QDate(2026, 12, 13), QTime(19, 0, 5)));
    ActivityStore store(ws);
    ActivityRow first = row(QStringLiteral("F1"), QDate(2026, 12, 13), QStringLiteral("Shed"));
    ActivityRow second = row(QStringLiteral("F1"), QDate(2026, 12, 13), QStringLiteral("Defecate"));
    ActivityRow third = row(QStringLiteral("F1"), QDate(2026, 12, 13), QStringLiteral("Urate"));
    ActivityRow other = row(QStringLiteral("F2"), QDate(2026, 12, 13), QStringLiteral("Shed"));
    QString error;
    for (ActivityRow* r : {&first, &second, &third, &other})
        ASSERT_TRUE(store.insert(*r, &error)) << error.toStdString();
    const QString stamp = first.stamp;
    EXPECT_TRUE(stamp.startsWith(QStringLiteral("20261213"))) << stamp.toStdString();
    EXPECT_EQ(second.stamp, stamp + QStringLiteral("-2"));
    EXPECT_EQ(third.stamp, stamp + QStringLiteral("-3"));
    EXPECT_EQ(other.stamp, stamp) << "another animal's rows are keyed apart";
    QStringList activities;
    for (const ActivityRow& r : store.rowsOf(QStringLiteral("F1")))
        activities << r.activity;
    EXPECT_EQ(activities, (QStringList{QStringLiteral("Shed"), QStringLiteral("Defecate"), QStringLiteral("Urate")}));

    // Edited in the same second, a row keeps its own stamp rather than taking the next free one.
    second.notes = QStringLiteral("edited");
    const QString before = second.stamp;
    ASSERT_TRUE(store.update(QStringLiteral("F1"), before, second, &error)) << error.toStdString();
    EXPECT_EQ(second.stamp, before);
    EXPECT_EQ(store.find(QStringLiteral("F1"), before)->notes, QStringLiteral("edited"));

    // A copied row keeps its own stamp: a taken one is refused, nothing overwritten.
    ws.flags.stampingSuspended = true;
    ActivityRow copy = row(QStringLiteral("F1"), QDate(2026, 12, 13), QStringLiteral("Observation"));
    copy.stamp = third.stamp;
    EXPECT_FALSE(store.insert(copy, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("UNIQUE"))) << error.toStdString();
    ws.flags.stampingSuspended = false;
}

TEST(ActivityStore, EditingARowGivesItANewStamp)
{
    TestHome home;
    Workspace& ws = home.workspace();
    ActivityStore store(ws);
    ActivityRow r = row(QStringLiteral("F1"), QDate(2026, 12, 1), QStringLiteral("Observation"));
    ASSERT_TRUE(store.insert(r, nullptr));
    const QString oldStamp = r.stamp;
    ws.clock().advance(60);
    r.notes = QStringLiteral("edited");
    QString error;
    ASSERT_TRUE(store.update(r.id, oldStamp, r, &error)) << error.toStdString();
    EXPECT_EQ(r.stamp, QStringLiteral("202612012026-12-13 10:43:07"));
    EXPECT_FALSE(store.find(r.id, oldStamp).has_value());
    EXPECT_EQ(store.find(r.id, r.stamp)->notes, QStringLiteral("edited"));
    // A row that is gone can not be edited.
    EXPECT_FALSE(store.update(r.id, oldStamp, r, &error));
}

// Key order is stamp order: the last feeding is the one with the greatest stamp, whatever order rows came in.
TEST(ActivityStore, RowsComeInStampOrderAndTheLastFeedingHasTheGreatestStamp)
{
    TestHome home;
    Workspace& ws = home.workspace();
    ActivityStore store(ws);
    auto add = [&](const QDate& d, const QString& name, const QString& food) {
        ActivityRow r = row(QStringLiteral("F1"), d, name);
        r.foodType = food;
        ASSERT_TRUE(store.insert(r, nullptr));
    };
    add(QDate(2026, 12, 10), QStringLiteral("Feed"), QStringLiteral("Small Mouse"));
    add(QDate(2026, 12, 1), QStringLiteral("Feed"), QStringLiteral("Pinky Mouse"));
    add(QDate(2026, 12, 5), QStringLiteral("Pairing"), QString());
    add(QDate(2026, 12, 12), QStringLiteral("Defecate"), QString());
    add(QDate(2026, 12, 11), QStringLiteral("feed"), QStringLiteral("Rabbit")); // not "Feed": case matters

    QStringList dates;
    for (const ActivityRow& r : store.rowsOf(QStringLiteral("F1")))
        dates << r.date.toString(Qt::ISODate);
    EXPECT_EQ(dates, (QStringList{"2026-12-01", "2026-12-05", "2026-12-10", "2026-12-11", "2026-12-12"}));
    EXPECT_EQ(store.lastFeeding(QStringLiteral("F1"))->foodType, QStringLiteral("Small Mouse"));
    EXPECT_FALSE(store.lastFeeding(QStringLiteral("F2")).has_value());

    const QList<ActivityRow> breeding = store.rowsOf(QStringLiteral("F1"), true);
    ASSERT_EQ(breeding.size(), 1);
    EXPECT_EQ(breeding.first().activity, QStringLiteral("Pairing"));
}

// Empty texts and absent numbers are stored as NULL; flags as 0/1.
TEST(ActivityStore, EmptyFieldsAreStoredAsNull)
{
    TestHome home;
    Workspace& ws = home.workspace();
    ActivityStore store(ws);
    ActivityRow r = row(QStringLiteral("F1"), QDate(2026, 12, 13), QStringLiteral("Shed"));
    ASSERT_TRUE(store.insert(r, nullptr));
    Database& db = ws.db();
    EXPECT_EQ(countOf(db, QStringLiteral("SELECT COUNT(*) FROM Activity WHERE Notes IS NULL AND FoodQty IS NULL AND "
                                         "PairedWith IS NULL AND Regurge = 0 AND Scented = 0")),
              1);
}

// The key is compared exactly and NULL equals nothing: a row without a stamp could never be found again. A scan
// batch's rows keep the stamp the batch wrote, so an empty one is refused there. A copied row (stamping suspended)
// that never had a stamp, as older CSV imports stored them, is stamped as a new row is, by its date.
TEST(ActivityStore, RowWithoutStampIsRefusedFromAScanAndStampedWhenCopied)
{
    TestHome home;
    Workspace& ws = home.workspace();
    ws.clock().setFixed(QDateTime(QDate(2026, 12, 14), QTime(9, 30, 5)));
    ActivityStore store(ws);
    ActivityRow kept = row(QStringLiteral("A1"), QDate(2007, 3, 15), QStringLiteral("Shed"));
    QString error;
    ASSERT_TRUE(store.insert(kept, &error)) << error.toStdString();
    const QString refused = QStringLiteral("Stamp is required: the activity record was not stored.");

    ws.flags.scanPosting = true;
    ActivityRow r = row(QStringLiteral("A2"), QDate(2007, 3, 15), QStringLiteral("Shed"));
    r.stamp.clear();
    EXPECT_FALSE(store.insert(r, &error));
    EXPECT_EQ(error, refused);
    ActivityRow edited = kept;
    edited.stamp.clear();
    error.clear();
    EXPECT_FALSE(store.update(kept.id, kept.stamp, edited, &error));
    EXPECT_EQ(error, refused);
    EXPECT_EQ(countOf(ws.db(), QStringLiteral("SELECT COUNT(*) FROM Activity")), 1);
    EXPECT_TRUE(store.find(kept.id, kept.stamp).has_value());

    ws.flags.scanPosting = false;
    ws.flags.stampingSuspended = true;
    r.month.clear();
    r.year.clear();
    ASSERT_TRUE(store.insert(r, &error)) << error.toStdString();
    const std::optional<ActivityRow> stored =
        store.find(QStringLiteral("A2"), QStringLiteral("200703152026-12-14 09:30:05"));
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->month, QStringLiteral("03"));
    EXPECT_EQ(stored->year, QStringLiteral("2007"));
}

// Every text is checked against its field where the row is stored, by insert and by edit alike; the message names
// the field and nothing is stored.
TEST(ActivityStore, TextsWiderThanTheirFieldsAreRefused)
{
    TestHome home;
    Workspace& ws = home.workspace();
    ActivityStore store(ws);
    ActivityRow kept = row(QStringLiteral("A1"), QDate(2007, 3, 15), QStringLiteral("Feed"));
    QString error;
    ASSERT_TRUE(store.insert(kept, &error)) << error.toStdString();
    ws.clock().advance(1);
    const struct
    {
        void (*set)(ActivityRow&);
        const char* message;
    } cases[] = {
        {[](ActivityRow& r) { r.activity = QString(150, QLatin1Char('a')); },
         "Activity can hold at most 100 characters."},
        {[](ActivityRow& r) { r.foodType = QString(40, QLatin1Char('f')); },
         "FoodType can hold at most 25 characters."},
        {[](ActivityRow& r) { r.foodState = QStringLiteral("FROZEN12"); }, "FoodState can hold at most 2 characters."},
        {[](ActivityRow& r) { r.user2 = QString(70, QLatin1Char('m')); }, "User2 can hold at most 50 characters."},
        {[](ActivityRow& r) { r.clutchId = QString(81, QLatin1Char('c')); },
         "ClutchID can hold at most 80 characters."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        ActivityRow r = row(QStringLiteral("A2"), QDate(2007, 3, 15), QStringLiteral("Feed"));
        c.set(r);
        error.clear();
        EXPECT_FALSE(store.insert(r, &error));
        EXPECT_EQ(error, QString::fromLatin1(c.message));
        ActivityRow edited = kept;
        c.set(edited);
        error.clear();
        EXPECT_FALSE(store.update(kept.id, kept.stamp, edited, &error));
        EXPECT_EQ(error, QString::fromLatin1(c.message));
    }
    EXPECT_EQ(countOf(ws.db(), QStringLiteral("SELECT COUNT(*) FROM Activity")), 1);
    EXPECT_EQ(store.find(kept.id, kept.stamp)->activity, QStringLiteral("Feed"));

    // Exactly as wide as the field is fine.
    ActivityRow full = row(QStringLiteral("A3"), QDate(2007, 3, 15), QString(100, QLatin1Char('a')));
    full.foodType = QString(25, QLatin1Char('f'));
    full.foodState = QStringLiteral("PK");
    EXPECT_TRUE(store.insert(full, &error)) << error.toStdString();
}

// A delete that finds no row (another workstation deleted it) says so rather than reporting success.
TEST(ActivityStore, RemovingARowThatIsGoneSaysSo)
{
    TestHome home;
    Workspace& ws = home.workspace();
    ActivityStore store(ws);
    ActivityRow r = row(QStringLiteral("A1"), QDate(2007, 3, 15), QStringLiteral("Shed"));
    QString error;
    ASSERT_TRUE(store.insert(r, &error)) << error.toStdString();
    EXPECT_TRUE(store.remove(r.id, r.stamp, &error)) << error.toStdString();
    EXPECT_FALSE(store.remove(r.id, r.stamp, &error));
    EXPECT_EQ(error, QStringLiteral("The activity record was not found; another workstation may have deleted it."));
}
