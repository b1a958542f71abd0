/*
 * Tests FindQuery, which builds and runs the search over animal records and their second halves.
 * The fixture loads six animals into Master and gives all but D5 a Master2 row. The tests check
 * the SQL and bound values from statement, the Ids that run finds, the name list offered for
 * filtering, and the row the search box lands on. They also check the settings file kept between
 * runs and how the main window's filter combines with the search conditions.
 */
#include "find_query.h"
#include "table_rows.h"
#include "test_home.h"

#include <gtest/gtest.h>

namespace {

using Options = FindQuery::Options;

/**
 * Ball pythons (one also listed under a second common name), a corn snake and an animal without species. D5 has
 * no second record half; A2 is sold, B3's sold flag has no value.
 */
class FindQueryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // sold is a QVariant so that B3 can have no value at all; secondHalf decides whether a
        // Master2 row is made.
        const struct
        {
            const char* id;
            const char* name;
            const char* species;
            const char* common;
            const char* sex;
            const char* dob;
            QVariant sold;
            bool secondHalf;
        } animals[] = {
            {"A1", "Zed", "Python regius", "Ball Python", "F", "2007-03-01", 0, true},
            {"A2", "amber", "Python regius", "Ball Python", "F", "2007-12-31", 1, true},
            {"B3", "Bob", "Pantherophis guttatus", "Corn Snake", "M", "2007-01-01", QVariant(), true},
            {"C4", "Cleo", "Python regius", "Royal Python", "F", "2008-01-01", 0, true},
            {"D5", "Dora", "Python regius", "Ball Python", "F", "2007-05-05", 0, false},
            {"E6", "Eve", nullptr, nullptr, "U", "2006-12-31", 0, true},
        };
        for (const auto& a : animals) {
            // For E6, Species and CommonName are left out of the insert entirely rather than set
            // empty.
            QVariantMap fields{{"Id", a.id}, {"Name", a.name}, {"Sex", a.sex}, {"DOB", a.dob}, {"Sold", a.sold}};
            if (a.species) {
                fields[QStringLiteral("Species")] = a.species;
                fields[QStringLiteral("CommonName")] = a.common;
            }
            TableRows::insert(ws.db(), QStringLiteral("Master"), fields);
            // Only the sold animal gets a price, 90.5; a null sold value reads as 0, so B3 gets a
            // null SoldPrice.
            if (a.secondHalf)
                TableRows::insert(ws.db(), QStringLiteral("Master2"),
                                  {{"Id", a.id}, {"SoldPrice", a.sold.toInt() ? QVariant(90.5) : QVariant()}});
        }
    }

    // Runs the query and lists the Id of each result row in order; a failed run is reported, and
    // whatever Ids were gathered are still returned.
    QStringList found(const Options& options)
    {
        FindQuery::Result result;
        QString error;
        EXPECT_TRUE(query.run(options, &result, &error)) << error.toStdString();
        QStringList ids;
        for (int row = 0; row < result.rows.size(); ++row)
            ids << result.id(row);
        return ids;
    }

    TestHome home;
    Workspace& ws = home.workspace();
    // Initialised from ws, which is declared earlier and so is ready first.
    FindQuery query{ws};
};

TEST_F(FindQueryTest, FemalesBornInAYearSortedByNameNeedBothRecordHalves)
{
    Options o;
    o.sex = FindQuery::Sex::Female;
    o.yearOn = true;
    o.year = 2007;
    o.sort = FindQuery::Sort::ByName;
    // Sex and year become bound values, and year 2007 is given as its first and last days,
    // 2007-01-01 and 2007-12-31.
    const FindQuery::Statement s = query.statement(o);
    EXPECT_EQ(s.values, (QVariantList{"F", "2007-01-01", "2007-12-31"}));
    // With conditions, the two halves are joined in the WHERE clause, so animals without a second
    // half such as D5 drop out.
    EXPECT_TRUE(
        s.sql.contains(QLatin1String("FROM \"Master\", \"Master2\" WHERE \"Master\".\"Id\" = \"Master2\".\"Id\"")));
    // D5 has no second half; C4 was born in 2008; the year's first and last days count.
    EXPECT_EQ(found(o), (QStringList{"A1", "A2"})) << "names sort exactly: Zed before amber";

    // The other options stay as set, so the 2007 year condition still applies.
    o.sort = FindQuery::Sort::ById;
    o.sex = FindQuery::Sex::Male;
    EXPECT_EQ(found(o), QStringList{"B3"});
    o.sex = FindQuery::Sex::Unsexed;
    // No unsexed animal was born in 2007.
    EXPECT_EQ(found(o), QStringList{});
    o.yearOn = false;
    // With the year condition off, E6, born in 2006, is found.
    EXPECT_EQ(found(o), QStringList{"E6"});
}

TEST_F(FindQueryTest, WithoutConditionsEveryAnimalIsListedWithEmptySecondHalfWhereMissing)
{
    Options o;
    const FindQuery::Statement s = query.statement(o);
    // Without conditions a LEFT OUTER JOIN keeps animals that lack a second half, and nothing is
    // bound.
    EXPECT_TRUE(s.sql.contains(QLatin1String("LEFT OUTER JOIN")));
    EXPECT_TRUE(s.values.isEmpty());
    FindQuery::Result result;
    ASSERT_TRUE(query.run(o, &result));
    EXPECT_EQ(found(o), (QStringList{"A1", "A2", "B3", "C4", "D5", "E6"}));

    // Every field of the record, then every field of its second half.
    ASSERT_EQ(result.columns.size(), 28 + 29);
    EXPECT_EQ(result.columns.at(0), QStringLiteral("Id"));
    EXPECT_EQ(result.columns.at(27), QStringLiteral("soldto"));
    EXPECT_EQ(result.columns.at(28), QStringLiteral("Id"));
    EXPECT_EQ(result.columns.at(32), QStringLiteral("SoldPrice"));
    EXPECT_EQ(result.rows.at(1).at(28).toString(), QStringLiteral("A2"));
    EXPECT_DOUBLE_EQ(result.rows.at(1).at(32).toDouble(), 90.5);
    // D5 still has a row, but its second-half columns are null.
    EXPECT_TRUE(result.rows.at(4).at(28).isNull()) << "D5 has no second half";

    o.sort = FindQuery::Sort::ByName;
    // Name order is exact, so capitals sort first: Bob, Cleo, Dora, Eve, Zed, then amber.
    EXPECT_EQ(found(o), (QStringList{"B3", "C4", "D5", "E6", "A1", "A2"}));
}

TEST_F(FindQueryTest, NameListAndNameConditionFollowTheFilterType)
{
    // The list starts with Show All and an empty entry, then the names in sorted order.
    EXPECT_EQ(query.nameList(FindQuery::FilterType::SpeciesName),
              (QStringList{"Show All", "", "Pantherophis guttatus", "Python regius", "Python regius"}))
        << "a species with two common names appears twice";
    EXPECT_EQ(query.nameList(FindQuery::FilterType::CommonName),
              (QStringList{"Show All", "", "Ball Python", "Corn Snake", "Royal Python"}));

    Options o;
    o.name = QStringLiteral("Python regius");
    // The species filter is the default; D5 shares the species but lacks a second half, so it is
    // not found.
    EXPECT_EQ(found(o), (QStringList{"A1", "A2", "C4"}));
    o.filterType = FindQuery::FilterType::CommonName;
    o.name = QStringLiteral("Ball Python");
    EXPECT_EQ(found(o), (QStringList{"A1", "A2"}));
    // The empty entry of the list finds the animals whose field is empty.
    o.name = QString();
    EXPECT_EQ(found(o), QStringList{"E6"});
    // Quotes and percent signs are values, not SQL.
    o.name = QStringLiteral("x' OR '1'='1 %");
    EXPECT_EQ(found(o), QStringList{});
}

TEST_F(FindQueryTest, MainWindowFilterAppliesWithAndWithoutConditions)
{
    // Hiding sold animals drops only A2, because B3's missing sold value counts as not sold.
    ws.filter.toggle(AnimalFilter::Hide::Sold);
    Options o;
    EXPECT_EQ(found(o), (QStringList{"A1", "B3", "C4", "D5", "E6"})) << "a sold flag without value counts as not sold";
    o.sex = FindQuery::Sex::Female;
    EXPECT_EQ(found(o), (QStringList{"A1", "C4"}));

    ws.db().exec(QStringLiteral("UPDATE Master SET Inactive = 1 WHERE Id = 'A1'"));
    ws.filter.toggle(AnimalFilter::Hide::Inactive);
    // After the second toggle A2 is listed again and A1 is not, so only the inactive animal is
    // hidden.
    EXPECT_EQ(found(o), (QStringList{"A2", "C4"}));
    ws.filter.showAll();
    // showAll lists every female with a second half.
    EXPECT_EQ(found(o), (QStringList{"A1", "A2", "C4"}));
}

TEST_F(FindQueryTest, SearchBoxFindsTheFirstRowBeginningWithTheTypedText)
{
    Options o;
    o.sort = FindQuery::Sort::ByName;
    FindQuery::Result result;
    ASSERT_TRUE(query.run(o, &result));
    // The result is in name order: Bob, Cleo, Dora, Eve, Zed, amber. sort picks which field the
    // typed text is matched against, ignoring case: "c" finds Cleo at row 1 and "AM" finds amber
    // at row 5. By Id, "a" finds A1 at row 4. Empty or unmatched text gives -1.
    const struct
    {
        FindQuery::Sort sort;
        const char* typed;
        int row;
    } cases[] = {
        {FindQuery::Sort::ByName, "c", 1},  {FindQuery::Sort::ByName, "AM", 5}, {FindQuery::Sort::ByName, "Q", -1},
        {FindQuery::Sort::ByName, "", -1},  {FindQuery::Sort::ById, "a", 4},    {FindQuery::Sort::ById, "e6", 3},
        {FindQuery::Sort::ById, "Zed", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FindQuery::searchRow(result, c.sort, QString::fromLatin1(c.typed)), c.row) << c.typed;

    // Selecting row 1 makes C4 the workspace's current animal.
    query.select(result, 1);
    EXPECT_EQ(ws.currentAnimalId, QStringLiteral("C4"));
}

TEST(FindSettings, FsIniIsWrittenWithDefaultsWhenMissingAndKeepsSortAndFilterType)
{
    TestHome home;
    Workspace& ws = home.workspace();
    FindQuery query(ws);
    const QString file = home.programFolder() + QStringLiteral("fs.ini");

    // When fs.ini is missing, initialOptions writes it with two zero lines and returns the
    // defaults: sort by Id, species filter, all sexes, no name and the year condition off.
    Options o = query.initialOptions();
    EXPECT_EQ(TestHome::readLines(file), (QStringList{"0", "0"}));
    EXPECT_EQ(o.sort, FindQuery::Sort::ById);
    EXPECT_EQ(o.filterType, FindQuery::FilterType::SpeciesName);
    EXPECT_EQ(o.sex, FindQuery::Sex::All);
    EXPECT_FALSE(o.name.has_value());
    EXPECT_FALSE(o.yearOn);
    EXPECT_EQ(o.year, 2026);

    o.sort = FindQuery::Sort::ByName;
    o.filterType = FindQuery::FilterType::CommonName;
    o.sex = FindQuery::Sex::Male;
    // Only sort and filter type are written, one per line; the sex filter is not stored.
    ASSERT_TRUE(query.saveSettings(o));
    EXPECT_EQ(TestHome::readLines(file), (QStringList{"1", "1"}));
    const Options again = query.initialOptions();
    EXPECT_EQ(again.sort, FindQuery::Sort::ByName);
    EXPECT_EQ(again.filterType, FindQuery::FilterType::CommonName);
    EXPECT_EQ(again.sex, FindQuery::Sex::All) << "the sex filter starts fresh each run";

    // A file with only one line gives the default filter type for the missing line and is left as
    // it was.
    TestHome::writeLines(file, {"1"});
    EXPECT_EQ(query.initialOptions().filterType, FindQuery::FilterType::SpeciesName);
    EXPECT_EQ(TestHome::readLines(file), QStringList{"1"}) << "an existing file is only read";
}

} // namespace
