/*
 * Checks ReportQuery::run against a small Master and Activity database. SetUp parses one report
 * definition with a left join, a selection, a descending sort, one group on Master.Id and two
 * highlights, then inserts four animals and five activities. lines() runs the query and flattens
 * each result row into text ending in its detail and header highlight flags. The tests compare
 * those lines to show that grouping comes before sorting, that a passed selection replaces the
 * report's own, how negative numbers work in formulas, and which messages refused formulas give.
 */
#include "report_query.h"
#include "table_rows.h"
#include "test_home.h"

#include <gtest/gtest.h>

namespace {

// A feeding history: every animal with its feedings (left join: an animal never fed still has a row), grouped by
// animal, latest feeding first, the group header highlighted for females and the detail for refused feedings.
const char* const kHistory = R"({"format": 1, "title": "History", "units": "in",
 "page": {"size": "Letter"},
 "data": {"table": "Master",
          "joins": [{"table": "Activity", "from": "Master.Id", "to": "Activity.Id", "kind": "left"}],
          "selection": "{Master.Inactive} = False",
          "sort": [{"field": "Activity.Stamp", "descending": true}],
          "parameters": [{"name": "Kind", "type": "text"}]},
 "groups": [{"field": "Master.Id",
             "header": {"height": 0.3, "highlight": {"when": "{Master.Sex} = \"F\"", "color": "#ffeeaa"},
                        "items": [{"type": "text", "x": 0, "y": 0, "width": 3, "height": 0.3, "text": "{Master.Id}"}]}}],
 "bands": {"detail": {"height": 0.25, "highlight": {"when": "{Activity.FoodRefused} = True", "color": "#ffcccc"},
                      "items": [{"type": "text", "x": 0, "y": 0, "width": 3, "height": 0.25,
                                 "text": "{Activity.Date:date} {Activity.Activity}"}]}}})";

class ReportQueryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QString error;
        const auto read = ReportDefinition::read(QByteArray(kHistory), &error);
        // A definition that does not parse stops SetUp here with the parser's message.
        ASSERT_TRUE(read) << error.toStdString();
        report = *read;
        Database& db = ws.db();
        TableRows::insert(db, QStringLiteral("Master"), {{"Id", "B2"}, {"Sex", "M"}, {"Inactive", 0}});
        // A1's Inactive is null, yet the first test lists A1, so a null passes the report's "=
        // False" selection, while C3, set to 1, drops out.
        TableRows::insert(db, QStringLiteral("Master"), {{"Id", "A1"}, {"Sex", "F"}, {"Inactive", QVariant()}});
        TableRows::insert(db, QStringLiteral("Master"), {{"Id", "C3"}, {"Sex", "F"}, {"Inactive", 1}});
        // The id D"4 carries a quote and has no activities: the left join still gives it one row
        // with empty Activity fields.
        TableRows::insert(db, QStringLiteral("Master"), {{"Id", "D\"4"}, {"Sex", "U"}, {"Inactive", 0}});
        // Rows go in out of date order so the sort has work to do; only A1's feeding of 2026-12-08
        // is refused.
        const struct
        {
            const char* id;
            const char* date;
            const char* activity;
            int refused;
        } rows[] = {{"A1", "2026-12-01", "Feed", 0},
                    {"A1", "2026-12-08", "Feed", 1},
                    {"A1", "2026-12-05", "Shed", 0},
                    {"B2", "2026-12-02", "Feed", 0},
                    {"C3", "2026-12-02", "Feed", 0}};
        for (const auto& r : rows) {
            // Stamp is the date without dashes followed by the date, e.g. 2026-12-08 becomes
            // 202612082026-12-08, so sorting on Stamp orders rows by date.
            TableRows::insert(db, QStringLiteral("Activity"),
                              {{"Id", r.id},
                               {"Date", r.date},
                               {"Activity", r.activity},
                               {"FoodRefused", r.refused},
                               {"Stamp", QString::fromLatin1(r.date).remove(QLatin1Char('-')) + r.date}});
        }
    }

    // Each row as "Id Date Activity [detail highlight] [header highlight]".
    QStringList lines(const QString& selection = {}, const QMap<QString, ParameterValue>& params = {})
    {
        QString error;
        const auto rows = ReportQuery::run(ws.db(), report, selection, params, ws.clock().today(), &error);
        EXPECT_TRUE(rows) << error.toStdString();
        QStringList out;
        // The rows check turns a failed run, already flagged by EXPECT_TRUE, into an empty list.
        for (int i = 0; rows && i < rows->rows.size(); ++i) {
            // A row with no activity leaves %2 and %3 empty, so D"4 comes out as its id, three
            // spaces, then 00.
            out << QStringLiteral("%1 %2 %3 %4%5")
                       .arg(rows->value(i, {"Master", "Id"}).toString(),
                            rows->value(i, {"Activity", "Date"}).toString(),
                            rows->value(i, {"Activity", "Activity"}).toString())
                       .arg(int(rows->highlighted(i, QStringLiteral("detail"))))
                       .arg(int(rows->highlighted(i, QStringLiteral("group1.header"))));
        }
        return out;
    }

    TestHome home;
    Workspace& ws = home.workspace();
    ReportDefinition report;
};

TEST_F(ReportQueryTest, RowsComeInGroupThenSortOrderWithTheirHighlights)
{
    // Groups come in ascending Id (A1, B2, then D"4), and within A1 the newest Stamp comes first.
    // A1's rows carry the female header flag, only the refused 12-08 feeding carries the detail
    // flag, and C3 is absent as inactive.
    EXPECT_EQ(lines(), (QStringList{"A1 2026-12-08 Feed 11", "A1 2026-12-05 Shed 01", "A1 2026-12-01 Feed 01",
                                    "B2 2026-12-02 Feed 00", "D\"4   00"}));
}

TEST_F(ReportQueryTest, TheCommandsFormulaReplacesTheReportsSelection)
{
    // The report's own selection (active animals) no longer applies: C3 is inactive and still selected.
    EXPECT_EQ(lines(QStringLiteral("{Master.Id} = \"C3\"")), QStringList{"C3 2026-12-02 Feed 01"});
    // FormulaText::equals builds a formula for an id holding a quote, and the formula must still
    // match exactly D"4.
    EXPECT_EQ(lines(FormulaText::equals(QStringLiteral("Master"), QStringLiteral("Id"), QStringLiteral("D\"4"))),
              QStringList{"D\"4   00"});
    QMap<QString, ParameterValue> params;
    params[QStringLiteral("Kind")] = ParameterValue::single(QStringLiteral("Shed"));
    // {?Kind} takes its value from params, here Shed, which only A1 has.
    EXPECT_EQ(lines(QStringLiteral("{Activity.Activity} = {?Kind}"), params), QStringList{"A1 2026-12-05 Shed 01"});
}

TEST_F(ReportQueryTest, NegativeNumbersCompareAsNumbers)
{
    // An asking price of -1 stands for "Call for Info.": a formula must be able to name it.
    ASSERT_TRUE(ws.db().exec(QStringLiteral("UPDATE Master SET Cost = -1 WHERE Id = 'B2'")));
    ASSERT_TRUE(ws.db().exec(QStringLiteral("UPDATE Master SET Cost = 5 WHERE Id = 'A1'")));
    // C3 and D"4 get no Cost, and no case expects them, not even the <> one.
    const struct
    {
        const char* selection;
        QStringList ids;
    } cases[] = {
        {"{Master.Cost} = -1", {"B2"}},
        {"{Master.Cost} <> -1", {"A1"}},
        {"{Master.Cost} in -2 to -.5", {"B2"}},
        {"{Master.Cost} in [-1, 5]", {"A1", "B2"}},
        {"{Master.Cost}=-1.0", {"B2"}},
    };
    for (const auto& c : cases) {
        QStringList ids;
        // The Id is the first space-separated word; A1 has three rows, so duplicates are removed
        // before comparing.
        for (const QString& line : lines(QString::fromUtf8(c.selection)))
            ids << line.section(QLatin1Char(' '), 0, 0);
        ids.removeDuplicates();
        EXPECT_EQ(ids, c.ids) << c.selection;
    }
    QString error;
    // A minus sign parted from its number by a space is refused, unlike -1, -.5 and -1.0 above.
    EXPECT_FALSE(ReportQuery::run(ws.db(), report, QStringLiteral("{Master.Cost} = - 1"), {}, ws.clock().today(), &error));
}

TEST_F(ReportQueryTest, AFormulaOnATableTheReportDoesNotReadIsRefused)
{
    const struct
    {
        const char* selection;
        const char* error;
    } cases[] = {
        {"{Photos.cofo} = True", "selection: the table Photos is not one this report reads"},
        {"{Master.Id} = ", "selection: The selection formula expects a field, a parameter or a value at character 15, "
                           "not the end of the formula."},
        {"{Activity.Activity} = {?Missing}", "selection: No value was given for the parameter {?Missing}."},
    };
    for (const auto& c : cases) {
        QString error;
        // "{Master.Id} = " has 14 characters, so its end is reported at character 15; every
        // message starts with "selection: ".
        EXPECT_FALSE(ReportQuery::run(ws.db(), report, QString::fromUtf8(c.selection), {}, ws.clock().today(), &error));
        EXPECT_EQ(error, QString::fromUtf8(c.error));
    }
}

} // namespace
