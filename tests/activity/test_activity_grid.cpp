/*
 * Exercises the static helpers of ActivityGrid: choosing a row style from the activity name and
 * the regurge and refused flags, mapping colours to RGB, working out the clutch panel's visibility
 * and texts, and the breeding-only filter, which is kept as a file in the program folder. The last
 * test turns the filter on, quick-posts two activities through ActivityEntry and reads them back
 * through ActivityStore, both filtered and unfiltered.
 */
#include "activity_entry.h"
#include "activity_fixture.h"
#include "activity_grid.h"
#include "activity_store.h"
#include "scripted_prompter.h"
#include "test_home.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// Only the activity name and the two flags are set; every other field keeps its default.
ActivityRow named(const char* activity, bool regurge = false, bool refused = false)
{
    ActivityRow r;
    r.activity = QString::fromLatin1(activity);
    r.regurge = regurge;
    r.foodRefused = refused;
    return r;
}

} // namespace

// Each rule in turn, and a Feed row that matches two rules drawn by the later one.
TEST(ActivityGrid, ColourRulesApplyInOrderWithTheLaterRuleOnTop)
{
    using C = GridColour;
    // A nullopt style means no rule applies. A Feed row with only regurge set takes the Regurge
    // style. Once refused is set, it takes the refusal style even with regurge also set, so the
    // later rule is drawn on top. Lower-case "shed" gets nothing, so names compare
    // case-sensitively.
    const struct
    {
        ActivityRow row;
        std::optional<RowStyle> style;
    } cases[] = {
        {named("Regurge"), RowStyle{C::Red, C::Yellow, true}},
        {named("Feed", true), RowStyle{C::Red, C::Yellow, true}},
        {named("Feed", false, true), RowStyle{C::Window, C::Red, true}},
        {named("Feed", true, true), RowStyle{C::Window, C::Red, true}},
        {named("Feed"), std::nullopt},
        {named("Shed"), RowStyle{C::Grey, C::Blue, true}},
        {named("Opaque"), RowStyle{C::Blue, C::Silver, false}},
        {named("Measurements"), RowStyle{C::Window, C::Blue, true}},
        {named("Medication"), RowStyle{C::Lime, C::Black, true}},
        {named("Post Ovulation Shed"), RowStyle{C::Maroon, C::Silver, true}},
        {named("Follicles"), RowStyle{C::Maroon, C::Silver, true}},
        {named("Separate"), std::nullopt},
        {named("Cycled"), std::nullopt},
        {named("Clutch (Live Birth)"), RowStyle{C::Green, C::Silver, true}},
        {named("shed"), std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ActivityGrid::styleOf(c.row), c.style) << c.row.activity.toStdString();
    EXPECT_EQ(ActivityGrid::rgb(C::Maroon), QColor(128, 0, 0));
    // Window has no fixed RGB value, so rgb returns an invalid QColor for it.
    EXPECT_FALSE(ActivityGrid::rgb(C::Window).isValid());
}

TEST(ActivityGrid, ClutchPanelFollowsTheSelectedRowAndTheClutchRecord)
{
    // An empty activity gives a visible panel with guidance texts. Any non-empty activity hides
    // the panel.
    const ClutchPanel empty = ActivityGrid::panelForActivity(QString());
    EXPECT_TRUE(empty.visible);
    EXPECT_EQ(empty.text, QStringLiteral("To Record Clutch Data, first enter an Activity Record for the Clutch."));
    EXPECT_EQ(empty.secondaryText,
              QStringLiteral("To view Clutch Detail Data, Select the Clutch Activity Record on the Activity Tab."));
    EXPECT_FALSE(ActivityGrid::panelForActivity(QStringLiteral("BP07-1*F1")).visible);

    // For sex "M" the panel is visible with the male texts, whatever panel is passed in.
    const ClutchPanel male = ActivityGrid::panelForClutch(QString(), QStringLiteral("M"), {});
    EXPECT_TRUE(male.visible);
    EXPECT_EQ(male.text, QStringLiteral("Clutch Detail Data is Recorded on Female Tracking Records."));
    EXPECT_EQ(male.secondaryText, QStringLiteral("Click the \"Male Breeding Report\" button on the Activity Tab to "
                                                 "view Breeding Activity Linked to a Male."));
    EXPECT_FALSE(ActivityGrid::panelForClutch(QString(), QStringLiteral("F"), {}).visible); // left as it was
    EXPECT_TRUE(ActivityGrid::panelForClutch(QString(), QStringLiteral("F"), empty).visible);
    EXPECT_FALSE(ActivityGrid::panelForClutch(QStringLiteral("F1"), QStringLiteral("F"), empty).visible);
}

// With the filter on, a quick-posted "Defecate" is stored but the grid's rows leave it out.
TEST(ActivityGrid, BreedingFilterHidesAQuickPostThatIsStored)
{
    TestHome home;
    Workspace& ws = home.workspace();
    addAnimal(ws.db(), QStringLiteral("F1"), keptAnimal(QStringLiteral("F1"), QStringLiteral("F")));
    QString error;
    // Turning the filter on writes breedonly.ini in the program folder, and breedingOnly reads
    // that back.
    ASSERT_TRUE(ActivityGrid::setBreedingOnly(ws.files(), true, &error)) << error.toStdString();
    EXPECT_TRUE(QFile::exists(home.programFolder() + QStringLiteral("breedonly.ini")));
    ASSERT_TRUE(ActivityGrid::breedingOnly(ws.files()));

    ScriptedPrompter prompter;

    prompter.watch(ws.db());
    ActivityEntry entry(ws, prompter);
    for (const char* name : {"Pairing", "Defecate"}) {
        entry.beginQuickPost(QStringLiteral("F1"), QString::fromLatin1(name));
        ASSERT_EQ(entry.save(), ActivityEntry::Outcome::Stored);
        // Advancing the clock one second keeps the two saves in different seconds.
        ws.clock().advance(1);
    }
    ActivityStore store(ws);
    // With the filter passed as true, only breeding records come back. "Defecate" is left out
    // here, though the unfiltered call below still returns both rows.
    const QList<ActivityRow> shown = store.rowsOf(QStringLiteral("F1"), ActivityGrid::breedingOnly(ws.files()));
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown.first().activity, QStringLiteral("Pairing"));
    EXPECT_EQ(store.rowsOf(QStringLiteral("F1")).size(), 2);

    // Turning the filter off must also make breedingOnly read false.
    ASSERT_TRUE(ActivityGrid::setBreedingOnly(ws.files(), false, &error));
    EXPECT_FALSE(ActivityGrid::breedingOnly(ws.files()));
}
