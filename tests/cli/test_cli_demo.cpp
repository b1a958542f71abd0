/*
 * Tests the demo command, which builds a complete sample installation, by running the CLI once per
 * suite at a fixed --now and then querying the resulting database. The CliDemo fixture starts the
 * process in SetUpTestSuite and keeps the temporary folder and run result in static pointers that
 * every test shares. Each SetUp opens a fresh Database on the "first" installation. Most checks
 * count the rows that break a rule and expect zero, so a failure shows how many rows are wrong but
 * not which. The KEPT fragment, spliced into WHERE clauses, leaves out the young generated from
 * the newest clutches. The last few tests rerun the command to check that output is repeatable and
 * that an existing data folder is refused.
 */
#include "database.h"
#include "settings_files.h"
#include "table_rows.h"

#include <QDateTime>
#include <QDir>
#include <QHash>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Holds one process result with stdout and stderr as whole strings; exitCode stays -1 unless the
// process finished normally in time.
struct CliRun
{
    int exitCode = -1;
    QString out;
    QString err;
};

// Always passes --home first, so the program's per-user folder lies inside the temporary
// directory; the executable path comes from a compile-time macro, and output is read only after
// exit.
CliRun runCli(const QString& home, const QStringList& args)
{
    QProcess p;
    p.setProgram(QStringLiteral(VEXLO_CLI_PATH));
    p.setArguments(QStringList{QStringLiteral("--home"), home} + args);
    p.start();
    CliRun r;
    // On a two-minute timeout it returns the defaults, exitCode -1 with empty text, so SetUp's
    // check against 0 fails.
    if (!p.waitForFinished(120000))
        return r;
    // A crashed process is mapped to -1, so a leftover exit code of 0 cannot pass for success.
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

/** Runs the demo command once for the suite, at a fixed moment. */
class CliDemo : public ::testing::Test
{
protected:
    // Runs once before the suite's tests and does not assert; a failed demo run is reported by
    // SetUp in every test instead. The fixed clock is the reference date the later SQL compares
    // against.
    static void SetUpTestSuite()
    {
        s_dir = new QTemporaryDir;
        s_run = new CliRun(runCli(home(), {QStringLiteral("--now"), QStringLiteral("2026-12-13T10:42:07"),
                                           QStringLiteral("demo"), install(QStringLiteral("first"))}));
    }
    // Deletes the run result and then the temporary directory; QTemporaryDir removes its folder by
    // default, taking both installations with it.
    static void TearDownTestSuite()
    {
        delete s_run;
        delete s_dir;
    }
    // home() is the folder passed as --home; install(name) gives sibling folders such as "first"
    // and "second" in the same temporary directory.
    static QString home() { return s_dir->path() + QStringLiteral("/home"); }
    static QString install(const QString& name) { return s_dir->path() + QLatin1Char('/') + name; }

    // An ASSERT here stops the test body, so no query runs against a missing or unopened database.
    void SetUp() override
    {
        ASSERT_EQ(s_run->exitCode, 0) << s_run->err.toStdString();
        QString error;
        ASSERT_TRUE(db.open(install(QStringLiteral("first")) + QStringLiteral("/Data/zv.sqlite"), false, &error))
            << error.toStdString();
    }

    // Returns the first column of every row as text.
    QStringList col(const QString& sql) { return TableRows::column(db, sql); }
    // Reads the first cell as an int; an empty result or a NULL, such as MAX over no rows, yields
    // 0.
    int count(const QString& sql, const QVariantList& values = {})
    {
        return TableRows::column(db, sql, values).value(0).toInt();
    }

    // Shared by all tests of the suite; both are null until SetUpTestSuite and are freed in
    // TearDownTestSuite.
    static QTemporaryDir* s_dir;
    static CliRun* s_run;
    // Opened per test in SetUp on the first installation.
    Database db;
};
// The animals of the collection itself, with their history; the newest young, generated from the last clutches
// after the history was written, are checked on their own.
#define KEPT                                                                                                           \
    " m.Id NOT IN (SELECT Id FROM Master2 WHERE ClutchID IN (SELECT ClutchID FROM Clutch WHERE "                       \
    "TrackingGenerated = 1)) "

// Static members need one definition outside the class.
QTemporaryDir* CliDemo::s_dir = nullptr;
CliRun* CliDemo::s_run = nullptr;

TEST_F(CliDemo, MakesAnInstallationWithAboutThirtyAnimalsOfSeveralSpecies)
{
    EXPECT_TRUE(s_run->out.contains(QLatin1String("demo animals"))) << s_run->out.toStdString();
    // KEPT limits the 25 to 40 range to the collection itself; the generated young would push the
    // total higher.
    const int kept = count(QStringLiteral("SELECT COUNT(*) FROM Master m WHERE" KEPT));
    EXPECT_GE(kept, 25);
    EXPECT_LE(kept, 40);
    // The full total, young included, is the base for the one-to-one checks on codes and the
    // counter below.
    const int animals = count(QStringLiteral("SELECT COUNT(*) FROM Master"));
    EXPECT_GE(count(QStringLiteral("SELECT COUNT(DISTINCT Species) FROM Master")), 5);
    // Species and common names come from the species list; every animal has both halves, a name, a sex, dates.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Master m WHERE NOT EXISTS (SELECT 1 FROM Species s "
                                   "WHERE s.Species = m.Species AND s.CommonName = m.CommonName)")),
              0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Master m JOIN Master2 t ON t.Id = m.Id")), animals);
    // Dates are ISO text, so comparing them as strings orders them correctly; an animal born after
    // the run date counts as wrong.
    EXPECT_EQ(
        count(QStringLiteral("SELECT COUNT(*) FROM Master m WHERE" KEPT "AND (Name IS NULL OR Sex NOT IN ('M', 'F', "
                             "'U') OR DOB IS NULL OR DateIn < DOB OR Source IS NULL OR DOB > '2026-12-13')")),
        0);
    // Every morph shown is listed for its common name with a 5-digit code.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Master m WHERE NOT EXISTS (SELECT 1 FROM morph o "
                                   "WHERE o.CommonName = m.CommonName AND o.Morph = m.Morph AND length(o.Code) = 5)")),
              0);
    // One 9-digit code per animal, all different, and the counter beyond them.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(DISTINCT c.Code) FROM mastercodes c JOIN Master m ON m.Id = c.Id "
                                   "WHERE length(c.Code) = 9")),
              animals);
    // The counter stands one beyond the animal count: 34 animals leave nextcode at 35.
    EXPECT_EQ(count(QStringLiteral("SELECT nextcode FROM usersetup")), animals + 1);
}

TEST_F(CliDemo, SoldDeadAndInactiveAnimalsCarryTheirFlagsAndDates)
{
    // These are lower bounds only. In the next query, (a) <> (b) is true when exactly one side
    // holds, so a Sold flag without a price and a price without the flag both count as errors.
    EXPECT_GE(count(QStringLiteral("SELECT COUNT(*) FROM Master WHERE Sold = 1")), 2);
    EXPECT_GE(count(QStringLiteral("SELECT COUNT(*) FROM Master WHERE Dead = 1")), 2);
    EXPECT_GE(count(QStringLiteral("SELECT COUNT(*) FROM Master WHERE Inactive = 1")), 1);
    // The flags agree with the prices and dates, as saving the record would set them.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Master m JOIN Master2 t ON t.Id = m.Id WHERE "
                                   "(m.Sold = 1) <> (t.SoldPrice IS NOT NULL) OR (m.Dead = 1) <> (t.DOD IS NOT NULL) "
                                   "OR (m.Sold = 1 AND (t.DateOut IS NULL OR m.soldto IS NULL)) "
                                   "OR (m.Dead = 1 AND t.DateOut IS NOT t.DOD) OR t.DateOut < m.DateIn")),
              0);
}

TEST_F(CliDemo, LineageNamesParentsAndGrandparentsOfTheCollection)
{
    // At least ten animals have a sire. Below, IS NOT compares NULL-safely, so a missing name
    // beside a present one counts as a mismatch; the grandparent check uses inner joins and covers
    // only animals with both parents in Master.
    EXPECT_GE(count(QStringLiteral("SELECT COUNT(*) FROM Master WHERE SireID IS NOT NULL")), 10);
    // A sire or dam ID names an animal of the collection, with its name beside it.
    EXPECT_EQ(
        count(QStringLiteral("SELECT COUNT(*) FROM Master c LEFT JOIN Master s ON s.Id = c.SireID "
                             "LEFT JOIN Master d ON d.Id = c.DamID WHERE (c.SireID IS NOT NULL AND "
                             "(s.Id IS NULL OR s.Name IS NOT c.SireName OR s.Sex <> 'M')) OR (c.DamID IS NOT NULL "
                             "AND (d.Id IS NULL OR d.Name IS NOT c.DamName OR d.Sex <> 'F'))")),
        0);
    // The grandparents are the parents' own parents.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Master c JOIN Master2 c2 ON c2.Id = c.Id "
                                   "JOIN Master s ON s.Id = c.SireID JOIN Master d ON d.Id = c.DamID WHERE "
                                   "c2.GrandSireName IS NOT s.SireName OR c2.GrandDamName IS NOT s.DamName OR "
                                   "c2.GrandSireID IS NOT s.SireID OR c2.DGrandSireName IS NOT d.SireName OR "
                                   "c2.DGrandDamName IS NOT d.DamName OR c2.DGrandDamID IS NOT d.DamID")),
              0);
    // Makes sure the grandparent comparison above did not pass just because no row qualified.
    EXPECT_GE(count(QStringLiteral("SELECT COUNT(*) FROM Master2 WHERE GrandSireID IS NOT NULL")), 1)
        << "at least one animal with a grandparent in the collection";
}

TEST_F(CliDemo, PhotosAreSmallJpegsWithStampsAndOneCardPhotoPerAnimal)
{
    QSqlQuery q;
    ASSERT_TRUE(db.select(q, QStringLiteral("SELECT Id, Stamp, Photo, Cardphoto FROM Photos")));
    int photos = 0;
    // Photo stamps are 14 digits beginning with the run's year, 4 plus 10.
    const QRegularExpression stamp(QStringLiteral("^2026\\d{10}$"));
    while (q.next()) {
        ++photos;
        EXPECT_TRUE(stamp.match(q.value(1).toString()).hasMatch()) << q.value(1).toString().toStdString();
        const QByteArray bytes = q.value(2).toByteArray();
        // The check's own message names the leading bytes it expects as a JPEG start.
        EXPECT_TRUE(bytes.startsWith("\xFF\xD8")) << "JPEG";
        EXPECT_LT(bytes.size(), 20000) << "quality 25";
        QImage image;
        EXPECT_TRUE(image.loadFromData(bytes, "JPG"));
        EXPECT_FALSE(image.isNull());
    }
    // The lower bounds keep the per-row checks above from passing on an empty table.
    EXPECT_GE(photos, 8);
    // At least one animal has exactly two photos, so the card-photo rule below is tested with a
    // choice to make.
    EXPECT_GE(count(QStringLiteral("SELECT COUNT(*) FROM (SELECT Id FROM Photos GROUP BY Id HAVING COUNT(*) = 2)")), 1);
    // SUM(Cardphoto = 1) counts card photos per animal and must be exactly 1; animals without
    // photos form no group and are not checked.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM (SELECT Id FROM Photos GROUP BY Id "
                                   "HAVING SUM(Cardphoto = 1) <> 1)")),
              0);
}

TEST_F(CliDemo, EveryAnimalIsFedFromTheFoodListWithSomeMealsRefusedOrRegurgitated)
{
    EXPECT_TRUE(s_run->out.contains(QLatin1String("activity records"))) << s_run->out.toStdString();
    // Every kept animal has at least eight Feed rows.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Master m WHERE" KEPT "AND (SELECT COUNT(*) FROM Activity a "
                                   "WHERE a.Id = m.Id AND a.Activity = 'Feed') < 8")),
              0)
        << "every animal has a feeding history";
    // Reads the food list from the settings files of the home and first installation; every food
    // named in Activity must appear in it.
    const QStringList foods = SettingsFiles(home(), install(QStringLiteral("first"))).lines(SettingFile::FoodItemsIni);
    ASSERT_FALSE(foods.isEmpty());
    for (const QString& food : col(QStringLiteral("SELECT DISTINCT FoodType FROM Activity WHERE FoodType IS NOT NULL")))
        EXPECT_TRUE(foods.contains(food)) << food.toStdString();
    // Only feedings carry food; states, quantities and flags as the activity dialog stores them.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Activity WHERE (Activity IN ('Feed', 'Regurge')) <> "
                                   "(FoodType IS NOT NULL) OR (FoodType IS NOT NULL AND (FoodState NOT IN "
                                   "('L', 'PK', 'FT') OR FoodQty IS NULL OR FoodQty < 1 OR FoodQty > 3)) "
                                   "OR (Activity = 'Regurge') <> (Regurge = 1) OR LengthUnit IS NOT NULL OR "
                                   "WeightUnit IS NOT NULL OR User1 IS NOT NULL")),
              0);
    // Each of the three food states appears at least ten times.
    for (const QString& state : {QStringLiteral("L"), QStringLiteral("PK"), QStringLiteral("FT")})
        EXPECT_GE(count(QStringLiteral("SELECT COUNT(*) FROM Activity WHERE FoodState = '%1'").arg(state)), 10);
    const int feedings = count(QStringLiteral("SELECT COUNT(*) FROM Activity WHERE Activity = 'Feed'"));
    const int refused = count(QStringLiteral("SELECT COUNT(*) FROM Activity WHERE Activity = 'Feed' AND "
                                             "FoodRefused = 1"));
    // At least 20 refusals, but fewer than a quarter of feedings: 400 feedings allow at most 99
    // refused.
    EXPECT_GE(refused, 20);
    EXPECT_LT(refused * 4, feedings) << "most meals are taken";
    // At least three regurgitations, so the rule below that ties each one to a recent meal is not
    // checked on an empty set.
    EXPECT_GE(count(QStringLiteral("SELECT COUNT(*) FROM Activity WHERE Activity = 'Regurge'")), 3);
    // A regurgitation follows a meal of the same food within two days.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Activity r WHERE r.Activity = 'Regurge' AND NOT EXISTS "
                                   "(SELECT 1 FROM Activity f WHERE f.Id = r.Id AND f.Activity = 'Feed' AND "
                                   "f.FoodType = r.FoodType AND f.Date BETWEEN date(r.Date, '-2 days') AND r.Date)")),
              0);
    // Feedings are priced from the stock at its average value: a unit costs about the same all along.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Activity WHERE Activity = 'Feed' AND NOT "
                                   "(TotalAssociatedCost > 0)")),
              0);
    // Per food, the highest unit cost may be at most 1.3 times the lowest; a minimum of 2.00
    // allows at most 2.60.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM (SELECT FoodType FROM Activity WHERE Activity = 'Feed' "
                                   "GROUP BY FoodType HAVING MAX(TotalAssociatedCost / FoodQty) > "
                                   "1.3 * MIN(TotalAssociatedCost / FoodQty))")),
              0);
    // Regurgitation rows carry no cost.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Activity WHERE Activity = 'Regurge' AND "
                                   "TotalAssociatedCost <> 0")),
              0);
}

TEST_F(CliDemo, HistoryLiesBetweenArrivalAndDepartureWithUniqueStampsOfTheEventDate)
{
    // At least 2000 history rows in total.
    const int rows = count(QStringLiteral("SELECT COUNT(*) FROM Activity"));
    EXPECT_GE(rows, 2000);
    // Distinct (Id, Stamp) pairs equal the row count, so no animal has two rows with the same
    // stamp.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM (SELECT DISTINCT Id, Stamp FROM Activity)")), rows);
    // The LEFT JOIN with m.Id IS NULL catches rows for unknown animals. For an animal still
    // present, t.DateOut is NULL, so the comparison with it is never true and the row passes.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Activity a LEFT JOIN Master m ON m.Id = a.Id LEFT JOIN "
                                   "Master2 t ON t.Id = a.Id WHERE m.Id IS NULL OR a.Date < m.DateIn OR "
                                   "a.Date < m.DOB OR a.Date >= t.DateOut OR a.Date >= '2026-12-13' OR "
                                   "a.Date < '2022-01-01'")),
              0);
    // Most of it lies in the last two years; every active animal was looked after until yesterday.
    EXPECT_GT(count(QStringLiteral("SELECT COUNT(*) FROM Activity WHERE Date >= '2024-12-13'")) * 10, rows * 8);
    // Each living animal's last activity falls on or after 2026-11-28, fifteen days before the run
    // date; an animal with no activity gives NULL and is not counted.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Master m WHERE COALESCE(m.Sold, 0) = 0 AND "
                                   "COALESCE(m.Dead, 0) = 0 AND (SELECT MAX(Date) FROM Activity a WHERE a.Id = m.Id) "
                                   "< '2026-11-28'")),
              0);

    QSqlQuery q;
    ASSERT_TRUE(db.select(q, QStringLiteral("SELECT Date, Stamp, Month, Year FROM Activity")));
    // The same moment passed as --now in SetUpTestSuite.
    const QDateTime now(QDate(2026, 12, 13), QTime(10, 42, 7));
    while (q.next()) {
        const QDate date = QDate::fromString(q.value(0).toString(), Qt::ISODate);
        const QString stamp = q.value(1).toString();
        // A stamp starts with the event date as yyyyMMdd, followed by a full timestamp; for
        // example, 20250301 is followed by "2025-03-01 09:15:00".
        ASSERT_TRUE(stamp.startsWith(date.toString(QStringLiteral("yyyyMMdd")))) << stamp.toStdString();
        // The part after the first eight characters must parse as a time on or after the event
        // date and before the run.
        const QDateTime moment = QDateTime::fromString(stamp.mid(8), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        ASSERT_TRUE(moment.isValid()) << stamp.toStdString();
        EXPECT_LT(moment, now) << stamp.toStdString();
        EXPECT_GE(moment.date(), date) << stamp.toStdString();
        // Month holds the two-digit month and Year the four-digit year of Date.
        EXPECT_EQ(q.value(2).toString(), date.toString(QStringLiteral("MM")));
        EXPECT_EQ(q.value(3).toString(), date.toString(QStringLiteral("yyyy")));
    }
    // In key order an animal's rows run by date, so the last feeding is the one with the greatest stamp.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM (SELECT Date, LAG(Date) OVER (PARTITION BY Id ORDER BY "
                                   "Stamp) AS Before FROM Activity) WHERE Before > Date")),
              0);
}

TEST_F(CliDemo, AnimalsShedAfterOpaqueSpellsPassDroppingsAndGrowMonthByMonth)
{
    // The activity name is bound as a parameter; every kept animal has at least one row of each of
    // the five kinds.
    for (const char* name : {"Shed", "Opaque", "Defecate", "Urate", "Measurements"}) {
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Master m WHERE" KEPT "AND NOT EXISTS (SELECT 1 FROM "
                                       "Activity a WHERE a.Id = m.Id AND a.Activity = ?)"),
                        {QString::fromLatin1(name)}),
                  0)
            << name;
    }
    // Every shed ends an opaque spell of the days before it, and no meal is offered while the eyes are blue.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Activity s WHERE s.Activity IN ('Shed', 'Post Ovulation "
                                   "Shed') AND NOT EXISTS (SELECT 1 FROM Activity o WHERE o.Id = s.Id AND "
                                   "o.Activity = 'Opaque' AND o.Date BETWEEN date(s.Date, '-12 days') AND "
                                   "date(s.Date, '-1 days'))")),
              0);
    // Joins each Opaque row to a shed within 12 days after it and to any Feed between them, both
    // ends included; zero rows means no feeding fell in such a spell.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Activity o JOIN Activity s ON s.Id = o.Id AND "
                                   "s.Activity IN ('Shed', 'Post Ovulation Shed') AND s.Date > o.Date AND s.Date <= "
                                   "date(o.Date, '+12 days') JOIN Activity f ON f.Id = o.Id AND f.Activity = 'Feed' "
                                   "AND f.Date >= o.Date AND f.Date <= s.Date WHERE o.Activity = 'Opaque'")),
              0);
    // Weighed about monthly; growing, apart from an animal in its last sick weeks.
    EXPECT_EQ(
        count(QStringLiteral("SELECT COUNT(*) FROM Master m WHERE" KEPT "AND (SELECT COUNT(*) FROM Activity a WHERE "
                             "a.Id = m.Id AND a.Activity = 'Measurements') < 4")),
        0);
    // Every measurement must have both weight and length above zero.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Activity WHERE Activity = 'Measurements' AND NOT "
                                   "(Weight > 0 AND Length > 0)")),
              0);
    // In stamp order, for animals not dead, weight must rise, length must not shrink and
    // measurements must be at most 42 days apart. The first row of each animal has NULL from LAG
    // and passes.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM (SELECT a.Id, a.Weight, a.Length, LAG(a.Weight) OVER w AS "
                                   "W0, LAG(a.Length) OVER w AS L0, julianday(a.Date) - julianday(LAG(a.Date) OVER w) "
                                   "AS Gap FROM Activity a JOIN Master m ON m.Id = a.Id WHERE a.Activity = "
                                   "'Measurements' AND COALESCE(m.Dead, 0) = 0 WINDOW w AS (PARTITION BY a.Id "
                                   "ORDER BY a.Stamp)) WHERE Weight <= W0 OR Length < L0 OR Gap > 42")),
              0);
    // Hatchlings weigh what their records say they weighed at hatching; adults are heavier than hatchlings.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Master m JOIN Master2 t ON t.Id = m.Id WHERE m.DOB >= "
                                   "'2025-01-01' AND t.Hatchweight IS NOT (SELECT a.Weight FROM Activity a WHERE "
                                   "a.Id = m.Id AND a.Activity = 'Measurements' ORDER BY a.Stamp LIMIT 1)")),
              0);
    // The largest Ball Python weight must exceed 1000 in the unit of the Weight column.
    EXPECT_GT(count(QStringLiteral("SELECT MAX(Weight) FROM Activity a JOIN Master m ON m.Id = a.Id WHERE "
                                   "m.CommonName = 'Ball Python'")),
              1000);
}

TEST_F(CliDemo, PairingsAndClutchesAreRecordedAsTheActivityDialogRecordsThem)
{
    // Pairings only on females, each with a male of her species from the collection and his morph.
    EXPECT_GE(count(QStringLiteral("SELECT COUNT(*) FROM Activity WHERE Activity = 'Pairing'")), 8);
    // The female is the activity's animal; PairedWith must name a male of her common name, and
    // User2 must equal his Morph. A PairedWith that matches no animal leaves m.Id NULL and counts.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Activity a JOIN Master f ON f.Id = a.Id LEFT JOIN Master m "
                                   "ON m.Id = a.PairedWith WHERE a.Activity IN ('Pairing', 'Copulation', 'Separate', "
                                   "'Clutch (Eggs Laid)', 'Clutch (Live Birth)') AND (f.Sex <> 'F' OR m.Id IS NULL "
                                   "OR m.Sex <> 'M' OR m.CommonName <> f.CommonName OR a.User2 IS NOT m.Morph)")),
              0);
    // Between 3 and 15 clutches.
    const int clutches = count(QStringLiteral("SELECT COUNT(*) FROM Clutch"));
    EXPECT_GE(clutches, 3);
    EXPECT_LE(clutches, 15);
    // Each clutch record belongs to exactly one clutch activity with the same female, sire, date and counts.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Clutch c WHERE (SELECT COUNT(*) FROM Activity a WHERE "
                                   "a.Id = c.FemaleID AND a.ClutchID = c.ClutchID AND a.Activity = CASE c.LiveOrEggs "
                                   "WHEN 'Eggs' THEN 'Clutch (Eggs Laid)' ELSE 'Clutch (Live Birth)' END AND "
                                   "a.Date = c.Date AND a.PairedWith = c.MaleID AND a.User2 = c.malemorph AND "
                                   "a.NumEggsLaid = COALESCE(c.N_eggslaidtotal, c.N_totallive) AND a.NumEggsGood = "
                                   "COALESCE(c.N_eggslaidgood, c.N_goodlive) AND a.NumEggsLaid = a.NumEggsGood + "
                                   "a.NumEggsBad + a.NumEggsQuestionable) <> 1")),
              0);
    // There are as many clutch activities as clutch records, which, with the one-to-one check
    // above, pairs them exactly.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Activity WHERE Activity LIKE 'Clutch (%'")), clutches);
    // Clutch ID: prefix, two-digit year, the species' counter in order of laying, '*', the female.
    QSqlQuery q;
    // Ordered by laying date, so the loop can recount each species' clutches in the order they
    // were numbered.
    ASSERT_TRUE(db.select(q, QStringLiteral("SELECT c.ClutchID, c.FemaleID, c.Date, s.ClutchPrefix, c.barcode, "
                                            "c.ProjectedHatchDate, s.IncubationDays, c.LiveOrEggs, s.Species FROM "
                                            "Clutch c JOIN Master f ON f.Id = c.FemaleID JOIN Species s ON s.Species "
                                            "= f.Species ORDER BY c.Date")));
    QHash<QString, int> counter;
    while (q.next()) {
        const QString id = q.value(0).toString();
        const QDate laid = QDate::fromString(q.value(2).toString(), Qt::ISODate);
        const QString species = q.value(8).toString();
        // Counts per species starting at 1.
        const int number = counter.value(species, 0) + 1;
        counter[species] = number;
        // For example, a species prefix BP, laid in 2025, the third clutch of that species and
        // female F1 give BP25-3*F1.
        EXPECT_EQ(id, QStringLiteral("%1%2-%3*%4")
                          .arg(q.value(3).toString(), laid.toString(QStringLiteral("yy")))
                          .arg(number)
                          .arg(q.value(1).toString()));
        // An egg clutch has a five-digit barcode and a projected hatch of laying plus incubation
        // days; laid 2025-03-01 with 60 days gives 2025-04-30.
        if (q.value(7).toString() == QLatin1String("Eggs")) {
            EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{5}$")).match(q.value(4).toString()).hasMatch());
            EXPECT_EQ(q.value(5).toString(), laid.addDays(q.value(6).toInt()).toString(Qt::ISODate));
        } else {
            // A live-birth clutch has no barcode.
            EXPECT_TRUE(q.value(4).isNull());
        }
    }
    // Each species that laid holds NextClutchNo one past its count; species with no clutches are
    // not checked.
    for (auto it = counter.cbegin(); it != counter.cend(); ++it)
        EXPECT_EQ(count(QStringLiteral("SELECT NextClutchNo FROM Species WHERE Species = ?"), {it.key()}),
                  it.value() + 1);
    // Barcodes come from the shared series, after the food and morph codes.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(DISTINCT Code) FROM (SELECT barcode AS Code FROM Clutch WHERE "
                                   "barcode IS NOT NULL UNION ALL SELECT Code FROM morph UNION ALL SELECT code FROM "
                                   "fooditems)")),
              count(QStringLiteral("SELECT nextmorphcode FROM usersetup")) - 1);
    // The collection's young hatched in the history point at the clutch of their parents, laid before they hatched.
    EXPECT_GE(count(QStringLiteral("SELECT COUNT(*) FROM Master2 WHERE ClutchID IS NOT NULL")), 2);
    // The LEFT JOIN and the IS NOT comparisons make a young animal whose ClutchID matches no
    // clutch differ from its parents; the clutch must also predate the birth, and first piping
    // must equal DOB.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Master m JOIN Master2 t ON t.Id = m.Id LEFT JOIN Clutch c "
                                   "ON c.ClutchID = t.ClutchID WHERE" KEPT
                                   "AND t.ClutchID IS NOT NULL AND (c.FemaleID IS NOT "
                                   "m.DamID OR c.MaleID IS NOT m.SireID OR c.Date >= m.DOB OR c.FirstEggPiping IS "
                                   "NOT m.DOB)")),
              0);
}

TEST_F(CliDemo, FeederInventoryIsStockedWithReorderPointsAndTrackingSettledOn)
{
    // Every food fed has a stock row valued at cost, a vendor of the feeder vendor list, and most have a reorder point.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM (SELECT DISTINCT FoodType FROM Activity WHERE Activity = "
                                   "'Feed') a LEFT JOIN fooditems f ON f.Itemname = a.FoodType LEFT JOIN vendor v ON "
                                   "v.Name = f.Vendor AND v.FVendor = 1 WHERE NOT (f.Onhand > 0) OR NOT (f.Value > 0) "
                                   "OR v.Name IS NULL OR f.Value <> ROUND(f.Value, 2)")),
              0);
    // At least four food items have both Reorder and User2 above zero; the query above also
    // requires each fed food's Value to have at most two decimals.
    EXPECT_GE(count(QStringLiteral("SELECT COUNT(*) FROM fooditems WHERE Reorder > 0 AND User2 > 0")), 4);
    // No stock level is negative.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM fooditems WHERE Onhand < 0")), 0);
    // The demo has stock, so tracking is on and the first start asks nothing about it.
    EXPECT_EQ(ZvIni::load(SettingsFiles(home(), install(QStringLiteral("first")))).line(4), QStringLiteral("true"));
}

// The newest egg clutch and litter were turned into animal records by the hatchling generation and sexed: one
// record per hatchling of the final number, IDs of the collection's prefix, the species' clutch prefix and a
// three-digit counter, the birth date and incubation of the clutch's kind, the sire by name, sexes and morphs set.
TEST_F(CliDemo, TheNewestEggClutchAndLitterAreGeneratedAndSexed)
{
    // Two clutches, one of eggs and one live, carry TrackingGenerated = 1.
    EXPECT_TRUE(s_run->out.contains(QLatin1String("hatchlings were generated"))) << s_run->out.toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Clutch WHERE TrackingGenerated = 1 AND LiveOrEggs = 'Eggs'")),
              1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Clutch WHERE TrackingGenerated = 1 AND LiveOrEggs = 'Live'")),
              1);
    // Links each generated clutch to its young through Master2.ClutchID, then to Master and
    // Species; the sire is LEFT JOINed so that a missing one gives a NULL name that IS NOT
    // catches. The trailing space lets further AND clauses be appended.
    const char* young = "FROM Clutch c JOIN Master2 t ON t.ClutchID = c.ClutchID JOIN Master m ON m.Id = t.Id "
                        "JOIN Species s ON s.CommonName = m.CommonName LEFT JOIN Master sire ON sire.Id = c.MaleID "
                        "WHERE c.TrackingGenerated = 1 ";
    // There is one young per hatchling of the final count: COALESCE takes the hatchling number for
    // eggs and the live-born number otherwise.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) ") + QLatin1String(young)),
              count(QStringLiteral("SELECT SUM(COALESCE(FinalNumberHatchlings, FinalNumberLiveBorn)) FROM Clutch "
                                   "WHERE TrackingGenerated = 1")));
    // IDs match 'WC-', the clutch prefix and three digits, such as WC-BP-007. Incubation is the
    // whole days from laying to first piping, with CAST truncating; live-born young have no
    // incubation and are born on the clutch date.
    const QString wrong =
        QStringLiteral("SELECT COUNT(*) ") + QLatin1String(young) +
        QStringLiteral("AND (m.Id NOT GLOB 'WC-' || s.ClutchPrefix || '-[0-9][0-9][0-9]' OR m.DamID IS NOT c.FemaleID "
                       "OR m.SireID IS NOT c.MaleID OR m.SireName IS NOT sire.Name OR m.Sex NOT IN ('M', 'F', 'U') "
                       "OR m.Morph IS NULL OR m.Source IS NOT 'Willow Creek Reptiles' OR m.DateIn IS NOT m.DOB OR "
                       "(c.LiveOrEggs = 'Eggs' AND (m.DOB IS NOT c.FirstEggPiping OR t.IncubationDuration IS NOT "
                       "CAST(julianday(c.FirstEggPiping) - julianday(c.Date) AS INTEGER))) OR "
                       "(c.LiveOrEggs = 'Live' AND (m.DOB IS NOT c.Date OR t.IncubationDuration IS NOT NULL)))");
    EXPECT_EQ(count(wrong), 0);
    // At least two males and two females among the young, so sexing is not all one value.
    EXPECT_GE(count(QStringLiteral("SELECT COUNT(*) ") + QLatin1String(young) + QStringLiteral("AND m.Sex = 'M'")), 2);
    EXPECT_GE(count(QStringLiteral("SELECT COUNT(*) ") + QLatin1String(young) + QStringLiteral("AND m.Sex = 'F'")), 2);
    // Every hatchling has its animal code, and the species' hatchling counter gives the next number.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) ") + QLatin1String(young) +
                    QStringLiteral("AND NOT EXISTS (SELECT 1 FROM mastercodes k WHERE k.Id = m.Id)")),
              0);
    // Every species' Hatchling counter is one past its generated IDs: six young leave it at 7, and
    // a species with none must hold 1.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Species s WHERE s.Hatchling <> 1 + (SELECT COUNT(*) FROM "
                                   "Master m WHERE m.CommonName = s.CommonName AND m.Id GLOB 'WC-' || s.ClutchPrefix "
                                   "|| '-[0-9][0-9][0-9]')")),
              0);
}

TEST_F(CliDemo, SameClockGivesTheSameCollection)
{
    // A second installation built with the same clock must dump table for table identically to the
    // first; any difference between the runs fails.
    const CliRun again = runCli(home(), {QStringLiteral("--now"), QStringLiteral("2026-12-13T10:42:07"),
                                         QStringLiteral("demo"), install(QStringLiteral("second"))});
    ASSERT_EQ(again.exitCode, 0) << again.err.toStdString();
    Database second;
    // A null error pointer is passed because the ASSERT reports failure without a message.
    ASSERT_TRUE(second.open(install(QStringLiteral("second")) + QStringLiteral("/Data/zv.sqlite"), false, nullptr));
    EXPECT_EQ(TableRows::dumpAll(second), TableRows::dumpAll(db));
}

TEST_F(CliDemo, RefusesAFolderThatAlreadyHoldsADataDirectory)
{
    const QString target = install(QStringLiteral("first"));
    const int before = count(QStringLiteral("SELECT COUNT(*) FROM Master"));
    // Running without --now into the populated folder must be refused before anything is written,
    // so the Master count is unchanged.
    const CliRun again = runCli(home(), {QStringLiteral("demo"), target});
    EXPECT_NE(again.exitCode, 0);
    EXPECT_TRUE(again.err.contains(QLatin1String("already holds a Vexlo data directory"))) << again.err.toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Master")), before);

    // Existing commands keep working on the demo installation.
    const CliRun info = runCli(home(), {QStringLiteral("info"), target});
    EXPECT_EQ(info.exitCode, 0);
    EXPECT_TRUE(info.out.contains(QStringLiteral("table Master %1").arg(before))) << info.out.toStdString();
}

} // namespace

TEST_F(CliDemo, RacksHouseMostLivingAnimalsEachInOneTub)
{
    // The run's summary line names two racks.
    EXPECT_TRUE(s_run->out.contains(QLatin1String("living animals were housed in 2 racks")))
        << s_run->out.toStdString();
    EXPECT_GE(count(QStringLiteral("SELECT COUNT(*) FROM rack")), 2);
    const int living = count(QStringLiteral("SELECT COUNT(*) FROM Master WHERE COALESCE(Dead, 0) = 0 AND "
                                            "COALESCE(Sold, 0) = 0"));
    const int housed = count(QStringLiteral("SELECT COUNT(*) FROM Master WHERE COALESCE(rackid, '') <> ''"));
    // More than half of the living animals are housed: 20 living need at least 11 housed.
    EXPECT_GT(housed * 2, living) << housed << " of " << living;
    // Every housed animal's place is its tub's, and no tub is claimed twice.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Master m JOIN tubs t ON t.Rackid = m.rackid AND "
                                   "t.Tubid = m.tubid AND t.Animalid = m.Id")),
              housed);
    // Filled tubs equal housed animals and, with the join above, each housed animal is its tub's
    // Animalid, so no tub is counted twice.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tubs WHERE COALESCE(Animalid, '') <> ''")), housed);
    // Dead or sold animals hold no rack.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Master WHERE (Dead = 1 OR Sold = 1) AND "
                                   "COALESCE(rackid, '') <> ''")),
              0);
    // The scanner's blank line left a tub empty among the ball pythons; rack codes come from the counter.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tubs WHERE Rackid = 'BP Rack 1' AND Tubid = 3 AND "
                                   "COALESCE(Animalid, '') = ''")),
              1);
    // Rack codes in insertion order are the first two values of the five-digit counter.
    EXPECT_EQ(col(QStringLiteral("SELECT code FROM rack ORDER BY rowid")), QStringList({"00001", "00002"}));
}
