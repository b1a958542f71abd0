/*
 * Checks the clutch browser against a fixture of three kept females, five clutches placed around
 * the edges of a one-year date range, and two hatchlings of one clutch. The fixture's helpers
 * insert clutch rows straight into the Clutch table and list the clutch IDs the browser returns
 * for the fixture's range under one filter. The tests cover the date and name filters, the filter
 * value lists, the hatchling and label ID lists, and deleting one clutch record by its key. They
 * also cover how the opening date range is taken from the workspace clock or from the saved Cdate1
 * settings file.
 */
#include "clutch_browser.h"
#include "line_file.h"
#include "test_animals.h"
#include "test_home.h"
#include "workspace.h"

#include <gtest/gtest.h>

namespace {

class ClutchBrowserTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The workspace belongs to home; ws only points into it, so the helpers and the tests
        // reach the same database and setting files.
        ws = &home.workspace();
        Database& db = ws->db();
        addAnimal(db, QStringLiteral("F1"),
                  keptAnimal(QStringLiteral("F1"), QStringLiteral("F"), QStringLiteral("Python regius"),
                             QStringLiteral("Ball Python")));
        addAnimal(db, QStringLiteral("F2"),
                  keptAnimal(QStringLiteral("F2"), QStringLiteral("F"), QStringLiteral("Morelia spilota"),
                             QStringLiteral("Carpet Python")));
        addAnimal(db, QStringLiteral("F3"),
                  keptAnimal(QStringLiteral("F3"), QStringLiteral("F"), QStringLiteral("Morelia spilota"),
                             QStringLiteral("Jungle Carpet")));
        // These dates straddle the fixture range 2025-03-01 to 2026-03-01: C-start and C-end sit
        // on the bounds, C-before and C-after lie one day outside, and C-live lies inside.
        clutch(QStringLiteral("C-start*F1"), QStringLiteral("F1"), QStringLiteral("2025-03-01"));
        clutch(QStringLiteral("C-before*F1"), QStringLiteral("F1"), QStringLiteral("2025-02-28"));
        clutch(QStringLiteral("C-end*F2"), QStringLiteral("F2"), QStringLiteral("2026-03-01"));
        clutch(QStringLiteral("C-after*F2"), QStringLiteral("F2"), QStringLiteral("2026-03-02"));
        clutch(QStringLiteral("C-live*F3"), QStringLiteral("F3"), QStringLiteral("2025-09-10"));
        // H2 is added before H1, and the hatchling lists below expect H2 first, not sorted order.
        addAnimal(db, QStringLiteral("H2"), {}, {{QStringLiteral("ClutchID"), QStringLiteral("C-start*F1")}});
        addAnimal(db, QStringLiteral("H1"), {}, {{QStringLiteral("ClutchID"), QStringLiteral("C-start*F1")}});
    }

    void clutch(const QString& clutchId, const QString& female, const QString& date)
    {
        // ASSERT_TRUE in a void helper only returns from the helper, so the calling SetUp or test
        // goes on after a failed insert.
        ASSERT_TRUE(ws->db().exec(QStringLiteral("INSERT INTO Clutch (ClutchID, FemaleID, \"Date\") VALUES (?, ?, ?)"),
                                  {clutchId, female, date}));
    }

    // Runs the browser over the fixture range with one filter and collects column 0 of each
    // returned row, which the tests compare as clutch IDs.
    QStringList listed(const QString& value, ClutchBrowser::FilterType type = ClutchBrowser::FilterType::SpeciesName)
    {
        QString error;
        const auto list = ClutchBrowser(*ws).clutches(range, type, value, &error);
        EXPECT_TRUE(list) << error.toStdString();
        QStringList ids;
        for (const QVariantList& row : list->rows.rows)
            ids << row.value(0).toString();
        return ids;
    }

    TestHome home;
    Workspace* ws = nullptr;
    // This is the inclusive range used by listed(); the first test shows that rows on both bound
    // dates are kept.
    ClutchBrowser::Range range{QDate(2025, 3, 1), QDate(2026, 3, 1)};
};

TEST_F(ClutchBrowserTest, BothBoundsAreIncludedAndTheFiltersKeepOnlyTheirFemales)
{
    // Show All keeps every female. The expected order follows the clutch dates 2025-03-01,
    // 2025-09-10 and 2026-03-01, and the two clutches a day outside are dropped.
    EXPECT_EQ(listed(ClutchBrowser::showAll()),
              (QStringList{QStringLiteral("C-start*F1"), QStringLiteral("C-live*F3"), QStringLiteral("C-end*F2")}));
    // F2 and F3 share this species, so the in-range clutches of both stay.
    EXPECT_EQ(listed(QStringLiteral("Morelia spilota")),
              (QStringList{QStringLiteral("C-live*F3"), QStringLiteral("C-end*F2")}));
    // The common-name filter separates them, because only F2 is a Carpet Python.
    EXPECT_EQ(listed(QStringLiteral("Carpet Python"), ClutchBrowser::FilterType::CommonName),
              (QStringList{QStringLiteral("C-end*F2")}));
    // A quote in the value is a value, not SQL.
    EXPECT_TRUE(listed(QStringLiteral("x' OR '1'='1")).isEmpty());
}

// The hatchlings have no species: their empty pair is listed too, as the query returns it.
TEST_F(ClutchBrowserTest, TheValueListHoldsShowAllThenTheFirstColumnOfEachPair)
{
    ClutchBrowser browser(*ws);
    // There is one entry per species and common name pair. Morelia spilota therefore appears
    // twice, for Carpet Python and for Jungle Carpet, while the two nameless hatchlings give a
    // single empty entry.
    EXPECT_EQ(browser.filterValues(ClutchBrowser::FilterType::SpeciesName, nullptr).value(),
              (QStringList{QStringLiteral("Show All"), QString(), QStringLiteral("Morelia spilota"),
                           QStringLiteral("Morelia spilota"), QStringLiteral("Python regius")}));
    EXPECT_EQ(browser.filterValues(ClutchBrowser::FilterType::CommonName, nullptr).value(),
              (QStringList{QStringLiteral("Show All"), QString(), QStringLiteral("Ball Python"),
                           QStringLiteral("Carpet Python"), QStringLiteral("Jungle Carpet")}));
}

TEST_F(ClutchBrowserTest, HatchlingsOfAClutchAndNoRecordsToPrintForOneWithout)
{
    ClutchBrowser browser(*ws);
    // The hatchlings of a clutch come back as a row set; labelIds takes their IDs from it and
    // leaves the message empty when there are any.
    const auto hatchlings = browser.hatchlings(QStringLiteral("C-start*F1"), nullptr);
    ASSERT_TRUE(hatchlings);
    QString message;
    EXPECT_EQ(ClutchBrowser::labelIds(*hatchlings, &message),
              (QStringList{QStringLiteral("H2"), QStringLiteral("H1")}));
    EXPECT_TRUE(message.isEmpty());
    EXPECT_EQ(browser.hatchlingIds(QStringLiteral("C-start*F1"), nullptr).value(),
              (QStringList{QStringLiteral("H2"), QStringLiteral("H1")}));

    // C-live*F3 has no hatchlings. The query still succeeds, and labelIds turns the empty set into
    // the no-records message.
    const auto none = browser.hatchlings(QStringLiteral("C-live*F3"), nullptr);
    ASSERT_TRUE(none);
    EXPECT_TRUE(ClutchBrowser::labelIds(*none, &message).isEmpty());
    EXPECT_EQ(message, QStringLiteral("No records to print."));
}

TEST_F(ClutchBrowserTest, DeleteRecordRemovesOnlyThatClutchAndLeavesItsActivityRow)
{
    Database& db = ws->db();
    // This activity row points at the clutch, so it shows that deleting the clutch does not remove
    // matching Activity rows.
    ASSERT_TRUE(db.exec(QStringLiteral("INSERT INTO Activity (Id, \"Date\", Activity, Stamp, ClutchID) VALUES "
                                       "('F1', '2025-03-01', 'Laid Eggs', 's1', 'C-start*F1')")));
    // A second record of the same clutch ID (duplicates are not prevented) stays as well.
    clutch(QStringLiteral("C-start*F1"), QStringLiteral("F1"), QStringLiteral("2025-03-01"));
    QString error;
    const auto list =
        ClutchBrowser(*ws).clutches(range, ClutchBrowser::FilterType::SpeciesName, ClutchBrowser::showAll(), &error);
    ASSERT_TRUE(list);
    QString message;
    // The first key of the listing picks one of the two C-start*F1 rows, and only that row goes.
    // One of the two C-start*F1 rows and five of the six clutch rows are left.
    EXPECT_EQ(ClutchBrowser(*ws).deleteClutch(list->keys.value(0), QStringLiteral("F1"), QStringLiteral("C-start*F1"),
                                              &message),
              ClutchBrowser::DeleteOutcome::Deleted)
        << message.toStdString();
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Clutch WHERE ClutchID = 'C-start*F1'")).toInt(), 1);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Activity WHERE ClutchID = 'C-start*F1'")).toInt(), 1);
    EXPECT_EQ(db.rowCount(QStringLiteral("Clutch")), 5);

    // The same row again: it is gone, and nothing else is deleted.
    EXPECT_EQ(ClutchBrowser(*ws).deleteClutch(list->keys.value(0), QStringLiteral("F1"), QStringLiteral("C-start*F1"),
                                              &message),
              ClutchBrowser::DeleteOutcome::Gone);
    EXPECT_EQ(message, ClutchBrowser::goneMessage());
    EXPECT_EQ(db.rowCount(QStringLiteral("Clutch")), 5);
}

TEST_F(ClutchBrowserTest, OpeningDatesComeFromTheClockOrCdate1)
{
    // Each case pairs a clock date with the expected start one year earlier. 29 February 2024 has
    // no match in 2023 and falls back to 28 February.
    const struct
    {
        QDate today;
        QDate start;
    } cases[] = {
        {QDate(2024, 2, 29), QDate(2023, 2, 28)},
        {QDate(2025, 3, 1), QDate(2024, 3, 1)},
        {QDate(2024, 12, 31), QDate(2023, 12, 31)},
    };
    for (const auto& c : cases) {
        // The clock is fixed per case, so openingRange reads a known today, and the range ends on
        // that day.
        ws->clock().setFixed(QDateTime(c.today, QTime(9, 0)));
        const ClutchBrowser::Range r = ClutchBrowser(*ws).openingRange();
        EXPECT_EQ(r.start, c.start);
        EXPECT_EQ(r.end, c.today);
    }

    // saveRange writes start and end as two lines in the workspace date format: mm/dd/yyyy when
    // usDateFormat is set, dd/mm/yyyy otherwise. openingRange then parses them back to the same
    // dates instead of using the clock.
    for (bool us : {true, false}) {
        ws->usDateFormat = us;
        ASSERT_TRUE(ClutchBrowser(*ws).saveRange({QDate(2023, 5, 4), QDate(2024, 11, 30)}, nullptr));
        const QString file = ws->files().path(SettingFile::Cdate1Ini);
        EXPECT_EQ(LineFile::read(file), us ? (QStringList{QStringLiteral("05/04/2023"), QStringLiteral("11/30/2024")})
                                           : (QStringList{QStringLiteral("04/05/2023"), QStringLiteral("30/11/2024")}));
        const ClutchBrowser::Range r = ClutchBrowser(*ws).openingRange();
        EXPECT_EQ(r.start, QDate(2023, 5, 4));
        EXPECT_EQ(r.end, QDate(2024, 11, 30));
    }
    // A line holding no date keeps the opening date of its own.
    TestHome::writeLines(ws->files().path(SettingFile::Cdate1Ini), {QStringLiteral("garbage"), QStringLiteral("")});
    // The loop leaves usDateFormat false. With unreadable lines, the range falls back to the
    // clock's one-year span, including the 29 February case.
    ws->clock().setFixed(QDateTime(QDate(2024, 2, 29), QTime(9, 0)));
    const ClutchBrowser::Range r = ClutchBrowser(*ws).openingRange();
    EXPECT_EQ(r.start, QDate(2023, 2, 28));
    EXPECT_EQ(r.end, QDate(2024, 2, 29));
}

} // namespace
