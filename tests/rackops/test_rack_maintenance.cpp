/*
 * Tests the rack maintenance logic against a fixture database that holds rack R1 of 2 x 2 tubs,
 * with a prompter that records the messages it is given. Day texts are checked as a plain function
 * of task, stored date and today. The panel, schedule and Mark Complete tests read the rack row
 * back through rackValue. The morph update and report tests place animals first, then compare tub
 * rows or report requests. The last test runs the maintenance report end to end, with dates
 * written by Mark Complete on earlier fixture clock days and the laid-out page captured by
 * KeptPages.
 */
#include "rack_fixture.h"
#include "rack_maintenance.h"
#include "rack_morph_update.h"
#include "rack_reports.h"
#include "report_runner.h"

#include <QDateTime>

namespace {

const QString kRack = QStringLiteral("R1");
// Stored dates are yyyyMMdd text, so "20261213" is this day and ages 0, while "20261210" ages 3.
const QDate kToday(2026, 12, 13); // the fixture's clock

class RackMaintenanceTest : public RackFixture
{
protected:
    void SetUp() override
    {
        RackFixture::SetUp();
        addRack(kRack, 2, 2);
    }
    // COALESCE turns a NULL column into '', so a field the code under test never wrote compares
    // equal to an empty QString. The field name is pasted into the SQL with arg, so only the
    // column names written in these tests belong there.
    QString rackValue(const QString& field)
    {
        return ws->db()
            .scalar(QStringLiteral("SELECT COALESCE(%1, '') FROM rack WHERE Rackid = ?").arg(field), {kRack})
            .toString();
    }
};

} // namespace

// The expected texts differ by task: water and substrate read "N Days.", a spot clean reads "0
// Days." on the day itself and "N days" otherwise, a date after today gives a negative count, and
// an empty date reads "Never".
TEST(RackMaintenanceDays, TextsByTaskAndAge)
{
    struct Case
    {
        RackTask task;
        const char* lastDone;
        const char* text;
    };
    const Case cases[] = {
        {RackTask::Spot, "20261213", "0 Days."},  {RackTask::Water, "20261213", "0 Days."},
        {RackTask::Water, "20261210", "3 Days."}, {RackTask::Substrate, "20261210", "3 Days."},
        {RackTask::Spot, "20261210", "3 days"},   {RackTask::Water, "", "Never"},
        {RackTask::Spot, "20261215", "-2 days"},  {RackTask::Substrate, "20251213", "365 Days."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RackMaintenance::dayText(c.task, QString::fromLatin1(c.lastDone), kToday),
                  QString::fromLatin1(c.text))
            << c.lastDone;
}

TEST_F(RackMaintenanceTest, PanelShowsEachTaskWithItsSchedule)
{
    // Water was done 3 days ago on a 7-day schedule and the spot clean today on a 2-day schedule,
    // while the substrate columns stay NULL.
    ASSERT_TRUE(ws->db().exec(QStringLiteral("UPDATE rack SET lastwater = '20261210', waterdue = 7, lastspot = "
                                             "'20261213', spotdue = 2 WHERE Rackid = ?"),
                              {kRack}));
    RackMaintenance maintenance(*ws, prompter);
    const auto lines = maintenance.panel(kRack);
    ASSERT_TRUE(lines.has_value());
    QStringList shown;
    for (const RackTaskLine& line : *lines)
        shown << line.caption + " " + line.dayText + " " + QString::number(line.schedule);
    // The panel lists water, spot and substrate in that order, and an unset substrate schedule
    // shows as 0. The Mark Complete test's at(1) depends on this order.
    EXPECT_EQ(shown, (QStringList{"Last Water Change: 3 Days. 7", "Last Spot Clean: 0 Days. 2",
                                  "Last Substrate Change: Never 0"}));
    // An unknown rack yields no panel and exactly one recorded message.
    EXPECT_FALSE(maintenance.panel(QStringLiteral("R9")).has_value());
    EXPECT_EQ(prompter.texts(), QStringList{"Rack R9 not found."});
}

// Zero and negative schedules are both refused and leave the stored 30 as it was. After both
// refusals the prompter holds this single text.
TEST_F(RackMaintenanceTest, ScheduleOfZeroIsNeverStored)
{
    RackMaintenance maintenance(*ws, prompter);
    ASSERT_TRUE(maintenance.setSchedule(kRack, RackTask::Substrate, 30));
    EXPECT_EQ(rackValue("subdue"), QStringLiteral("30"));
    EXPECT_FALSE(maintenance.setSchedule(kRack, RackTask::Substrate, 0));
    EXPECT_EQ(rackValue("subdue"), QStringLiteral("30"));
    EXPECT_FALSE(maintenance.setSchedule(kRack, RackTask::Substrate, -1));
    EXPECT_EQ(rackValue("subdue"), QStringLiteral("30"));
    EXPECT_EQ(prompter.texts(), QStringList{"A schedule can not be below 0 days."});
    // Both other schedules must still be NULL, so their joined values are empty.
    EXPECT_EQ(rackValue("waterdue") + rackValue("spotdue"), QString());
}

// The fixture clock's day is written as yyyyMMdd into the spot column alone, and the panel at once
// reports it as 0 days old.
TEST_F(RackMaintenanceTest, MarkCompleteStoresTodayForThatTaskOnly)
{
    RackMaintenance maintenance(*ws, prompter);
    ASSERT_TRUE(maintenance.markComplete(kRack, RackTask::Spot));
    EXPECT_EQ(rackValue("lastspot"), QStringLiteral("20261213"));
    EXPECT_EQ(rackValue("lastwater") + rackValue("lastsub"), QString());
    EXPECT_EQ(maintenance.panel(kRack)->at(1).dayText, QStringLiteral("0 Days."));
    EXPECT_FALSE(maintenance.markComplete(QStringLiteral("R9"), RackTask::Water));
    EXPECT_EQ(prompter.texts(), QStringList{"Rack R9 not found."});
}

// R1 has tubs 1 to 4. The expected column reads tub 1 Pastel from A, tub 2 keeps "old" because it
// is empty, and tub 3 is cleared because B has no morph. Tub 4 keeps "old" once the Inactive hide
// is toggled, so Z does not count as shown. The count of 2 covers A and B, and C in R2 is never
// touched.
TEST_F(RackMaintenanceTest, MorphsComeFromTheShownAnimalsOfThisRack)
{
    addRack(QStringLiteral("R2"), 1, 1);
    place(QStringLiteral("A"), kRack, 1, QStringLiteral("Pastel"));
    place(QStringLiteral("B"), kRack, 3); // no morph: the tub's old text goes
    place(QStringLiteral("C"), QStringLiteral("R2"), 1, QStringLiteral("Albino"));
    place(QStringLiteral("Z"), kRack, 4, QStringLiteral("Mojave"), true);
    // Every tub, R2's included, starts as "old", so tubs the update skips can be told apart from
    // ones it cleared.
    ASSERT_TRUE(ws->db().exec(QStringLiteral("UPDATE tubs SET morph = 'old'")));
    ws->filter.toggle(AnimalFilter::Hide::Inactive);

    RackMorphUpdate update(*ws, prompter);
    ASSERT_TRUE(update.run(kRack));
    EXPECT_EQ(update.updatedCount(), 2);
    EXPECT_EQ(TableRows::column(ws->db(),
                                QStringLiteral("SELECT COALESCE(morph, '') FROM tubs WHERE Rackid = ? "
                                               "ORDER BY Tubid"),
                                {kRack}),
              (QStringList{"Pastel", "old", "", "old"}));
    EXPECT_EQ(tubValue(QStringLiteral("R2"), 1, "morph"), QStringLiteral("old"));
    EXPECT_EQ(prompter.texts(), (QStringList{"Click ok to contine and WAIT for completion message",
                                             "Morph descriptions for tubs updated for this rack."}));
}

// No animal has been placed, so run fails and its last message explains why.
TEST_F(RackMaintenanceTest, MorphUpdateOfARackWithoutShownAnimalsSaysSo)
{
    RackMorphUpdate update(*ws, prompter);
    EXPECT_FALSE(update.run(kRack));
    EXPECT_EQ(prompter.texts().last(),
              QStringLiteral("No tub of rack R1 holds an animal shown in the main window: no morph was updated."));
}

// A1 sits in tub 2 and B"2 in tub 3, so the selection follows tub order rather than the order of
// placing. Each embedded double quote is doubled inside the quoted ID.
TEST_F(RackMaintenanceTest, ReportRequestsNameTheirFileSelectionAndSettings)
{
    place(QStringLiteral("B\"2"), kRack, 3);
    place(QStringLiteral("A1"), kRack, 2);
    RackReports reports(*ws, prompter);
    const std::optional<ReportRequest> cards = reports.cageCards(kRack, true);
    ASSERT_TRUE(cards.has_value());
    EXPECT_EQ(cards->report, QStringLiteral("cagecards5x7.rpt"));
    EXPECT_EQ(cards->selection, QStringLiteral("{Master.Id} in [\"A1\", \"B\"\"2\"]")); // tub table order, escaped
    EXPECT_EQ(cards->settingsTitle, QString());
    // Passing false picks the 4 x 6 card file instead of the 5 x 7 one.
    EXPECT_EQ(reports.cageCards(kRack, false)->report, QStringLiteral("cagecards4x6.rpt"));

    const ReportRequest label = RackReports::label(QStringLiteral("Rack \"A\""));
    EXPECT_EQ(label.report, QStringLiteral("rackbarcode.rpt"));
    // The rack ID is quoted, and its own quotes are doubled just as the cage card IDs are.
    EXPECT_EQ(label.selection, QStringLiteral("{Rack.rackId} = \"Rack \"\"A\"\"\""));
    EXPECT_EQ(label.settingsTitle, QStringLiteral("Barcode Labels"));

    const ReportRequest maintenance = RackReports::maintenance();
    EXPECT_EQ(maintenance.report, QStringLiteral("rackmaint.rpt"));
    // The maintenance report covers every rack, so it carries no selection formula.
    EXPECT_FALSE(maintenance.selection.has_value());
    EXPECT_EQ(maintenance.settingsTitle, QStringLiteral("Activity and Financial Reports"));

    addRack(QStringLiteral("Empty"), 1, 1);
    // A rack with no animals yields no request and a message in place of an empty card run.
    EXPECT_FALSE(reports.cageCards(QStringLiteral("Empty"), true).has_value());
    EXPECT_EQ(prompter.texts(), QStringList{"Rack Empty holds no animals: there are no cage cards to print."});
}

namespace {

/** Keeps the laid-out pages the runner hands over instead of showing them. */
class KeptPages : public ReportOutput
{
public:
    // Returning true without showing anything lets the runner report Previewed, while the page
    // layout stays available for inspection.
    bool preview(const LaidOutReport& report, const ReportRequest&, QString*) override
    {
        pages = report;
        return true;
    }
    bool print(const LaidOutReport& report, const QString&, QString*) override
    {
        pages = report;
        return true;
    }
    // Holds the last layout handed to preview or print.
    LaidOutReport pages;
};

} // namespace

// Dates stored by Mark Complete on earlier days, schedules by the counters: on 13 Dec 2026 the report marks water
// (8 days old, every 7) and the spot clean (never done, every 2) as due, not the substrate (6 days old, every 7).
TEST_F(RackMaintenanceTest, TheMaintenanceReportMarksTasksPastTheirScheduleAsDue)
{
    RackMaintenance maintenance(*ws, prompter);
    // Fixing the clock at 09:00 on the given day makes Mark Complete store that day's date, not
    // kToday.
    const auto completeOn = [&](const QDate& day, RackTask task) {
        ws->clock().setFixed(QDateTime(day, QTime(9, 0)));
        ASSERT_TRUE(maintenance.markComplete(kRack, task));
    };
    completeOn(QDate(2026, 12, 5), RackTask::Water);
    completeOn(QDate(2026, 12, 7), RackTask::Substrate);
    // The clock goes back to kToday before the schedules are set and the report runs, so ages
    // count from 13 Dec: water 5 Dec gives 8 days, substrate 7 Dec gives 6.
    ws->clock().setFixed(QDateTime(kToday, QTime(9, 0)));
    ASSERT_TRUE(maintenance.setSchedule(kRack, RackTask::Water, 7));
    ASSERT_TRUE(maintenance.setSchedule(kRack, RackTask::Spot, 2));
    ASSERT_TRUE(maintenance.setSchedule(kRack, RackTask::Substrate, 7));

    KeptPages output;
    ReportRunner runner(*ws, prompter, output);
    ASSERT_EQ(runner.run(RackReports::maintenance()), ReportRunner::Outcome::Previewed)
        << runner.lastError().toStdString();
    // The single rack fits on one page, so all row texts are on page 0.
    ASSERT_EQ(output.pages.pages.size(), 1);
    QStringList texts;
    // Only text items are kept, in layout order, so the detail row can be sliced out as a
    // sequence.
    for (const PageItem& item : output.pages.pages.at(0).items) {
        if (item.type == PageItem::Type::Text)
            texts << item.text;
    }
    // The rack's detail row, from its ID to the tasks due (a spot clean never done has an empty date).
    const qsizetype from = texts.indexOf(kRack);
    ASSERT_GE(from, 0) << texts.join(QLatin1Char('|')).toStdString();
    // The slice starts at the rack ID and runs through the first "Spot" after it. The + 1 keeps
    // "Spot" itself, which ends the list of due tasks.
    const QStringList row = texts.mid(from, texts.indexOf(QStringLiteral("Spot"), from) - from + 1);
    // Dates print as MM/dd/yyyy. Water at 8 days and every 7 is DUE, the never-done spot clean is
    // DUE, and the substrate at 6 of 7 carries no DUE mark.
    EXPECT_EQ(row, (QStringList{kRack, "12/05/2026", "8 days ago", "every 7", "DUE", "", "Never", "every 2", "DUE",
                                "12/07/2026", "6 days ago", "every 7", "Water", "Spot"}));
    EXPECT_FALSE(texts.contains(QStringLiteral("Substrate")));
    // A successful report run must not raise any prompt.
    EXPECT_TRUE(prompter.shown().isEmpty());
}
