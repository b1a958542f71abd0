/*
 * Checks that ReportCommands turns each menu command into a ReportRequest with the right report
 * file, selection formula, settings title, export file name, prompt lists and output. The choice
 * depends on switches and lists written through SettingsFiles into the test workspace just before
 * each request. A catalogue table of Expected rows drives the main test. The other tests cover: an
 * Id holding a double quote is doubled inside every formula literal and compiles back to one bound
 * value; cage-card and label formats; pick-list titles; hatchling labels; the scanning window's
 * label menu; and the male-only refusal. Each test gets a new fixture, so its TestHome, inserted
 * rows and switches are its own.
 */
#include "report_commands.h"
#include "scan_label_commands.h"
#include "settings_files.h"
#include "table_rows.h"
#include "test_home.h"

#include <gtest/gtest.h>

namespace {

// An animal whose Id holds a double quote: the formulas must select exactly it.
const QString kId = QStringLiteral("Ab\"1");
// The clutch Id carries the same quote as kId, so a clutch literal must be escaped too: the
// ClutchLabel row expects "BP26-3*Ab""1", with the one quote written twice.
const QString kClutch = QStringLiteral("BP26-3*Ab\"1");

// Fixture for all ReportCommands tests: it owns the TestHome, and ws points into it.
class ReportCommandsTest : public ::testing::Test
{
protected:
    // ws is borrowed from home and stays valid only as long as the fixture's home member lives.
    void SetUp() override { ws = &home.workspace(); }
    // Each call asks the workspace again, so a switch written through one call is read through a
    // later one.
    SettingsFiles files() const { return ws->files(); }
    // A new ReportCommands is built on every call, always with kId as the current animal and
    // kClutch as the clutch. Settings written just before a request are therefore in force for it.
    ReportRequest request(ReportCommands::Command c) const { return ReportCommands(*ws).request(c, kId, kClutch); }

    TestHome home;
    Workspace* ws = nullptr;
};

using C = ReportCommands::Command;

// One catalogue row: a command and everything its request must carry.
struct Expected
{
    C command;
    const char* report;
    // A null pointer requires the request to have no selection at all. An empty string would
    // instead require an empty formula.
    const char* selection; // nullptr: none
    const char* settings;
    const char* exportName;
    // An empty string means the request must offer no prompt list.
    const char* prompt; // the parameter offered a list: "Activity" (the activity list), "Animal" (active IDs)
};

// The catalogue as the keepers' documents give it, with <Id> written as the escaped literal of Ab"1.
const Expected kCatalogue[] = {
    {C::LifetimeCurrentAsc, "lifetimeactivityallasc.rpt", R"({Master.Id} = "Ab""1")", "Activity and Financial Reports",
     "", ""},
    {C::LifetimeAllAsc, "lifetimeactivityallasc.rpt", "{Master.Inactive} = False", "Activity and Financial Reports",
     "Activity report", ""},
    {C::LifetimeCurrentDesc, "lifetimeactivityall.rpt", R"({Master.Id} = "Ab""1")", "Activity and Financial Reports",
     "", ""},
    {C::LifetimeAllDesc, "lifetimeactivityall.rpt", "{Master.Inactive} = False", "Activity and Financial Reports",
     "Activity report", ""},
    {C::PickActivityCurrentAsc, "singlelifetimeactivityallasc.rpt",
     R"({Master.Id} = "Ab""1" and {Activity.Activity} = {?Activity})", "Activity and Financial Reports", "", "Activity"},
    {C::PickActivityAllAsc, "singlelifetimeactivityallasc.rpt",
     "{Master.Inactive} = False and {Activity.Activity} = {?Activity}", "Activity and Financial Reports", "", "Activity"},
    {C::PickActivityCurrentDesc, "singlelifetimeactivityalldesc.rpt",
     R"({Master.Id} = "Ab""1" and {Activity.Activity} = {?Activity})", "Activity and Financial Reports", "", "Activity"},
    {C::PickActivityAllDesc, "singlelifetimeactivityalldesc.rpt",
     "{Master.Inactive} = False and {Activity.Activity} = {?Activity}", "Activity and Financial Reports", "", "Activity"},
    {C::CageCard4x6Current, "cagecards4x6.rpt", R"({Master.Id} = "Ab""1")", "Cage Card 4x6", "CageCard for Ab\"1",
     ""},
    {C::CageCard4x6All, "cagecards4x6.rpt", nullptr, "Cage Card 4x6 All", "", ""},
    {C::CageCard5x7Current, "cagecards5x7.rpt", R"({Master.Id} = "Ab""1")", "Cage Card 5x7", "CageCard for Ab\"1",
     ""},
    {C::CageCard5x7All, "cagecards5x7.rpt", nullptr, "Cage Card 5x7 All", "CageCard for Ab\"1", ""},
    {C::GrowthChartCurrent, "growthchartsingle.rpt",
     R"({Activity.Id} = "Ab""1" and {Activity.Activity} = "Measurements" and {Activity.Date} = {?DateRange})", "Charts",
     "", ""},
    {C::FeederInventoryOnHand, "invonhand.rpt", nullptr, "", "", ""},
    {C::BarcodeLabel, "barcodelabelsingleroll.rpt", R"({Master.Id} = "Ab""1")", "Main Screen Barcode Label", "", ""},
    {C::AltBarcodeLabel, "barcodelabelsingleroll_alt.rpt", R"({Master.Id} = "Ab""1")", "Main Screen Atl Barcode Label",
     "", ""},
    {C::ExportLabel, "velmarkexportlabel.rpt", R"({Master.Id} = "Ab""1")", "Main Screen Barcode Label", "", ""},
    {C::EggHistoryLabel, "egghistory.rpt", R"({Master.Id} = "Ab""1")", "Main Screen Barcode Label", "", ""},
    {C::BarcodePriceLabel, "barcode_pricelabel.rpt", R"({Master.Id} = "Ab""1")", "Main Screen Barcode Label", "",
     ""},
    {C::ClutchLabel, "clutchlabel.rpt", R"({Master.Id} = "Ab""1" and {Clutch.ClutchId} = "BP26-3*Ab""1")",
     "Clutch Label", "", ""},
    // The catalogue's further reports; "none" is no selection of the command's own.
    {C::CageLabels5164, "cagecards_avery 5164.rpt", nullptr, "Cage Label 5164", "", ""},
    {C::CageLabels5164Barcodes, "barcodecagecards_avery 5164.rpt", nullptr, "Cage Label 5164", "", ""},
    {C::CageTypePopulation, "cagetype_report.rpt", nullptr, "Activity and Financial Reports", "", ""},
    {C::GrowthChartSpecies, "growthchartspecies.rpt",
     R"({Master.species} = "Python ""regius""" and {Activity.Activity} = "Measurements" and {Activity.Date} = )"
     R"({?DateRange})",
     "Charts", "", ""},
    {C::GrowthChartPick, "growthchartpick.rpt",
     R"({Activity.Date} = {?DateRange} and {Activity.Activity} = "Measurements" and {Master.Id} = {?Animal})",
     "Charts", "", "Animal"},
    {C::FoodCostCurrent, "foodcostdaterange.rpt",
     R"({Activity.Activity} = "Feed" and {Activity.Date} in {?StartDate} to {?EndDate} and {Activity.Id} = "Ab""1")",
     "", "", ""},
    {C::FoodCostAll, "foodcostdaterange.rpt",
     R"({Activity.Activity} = "Feed" and {Activity.Date} in {?StartDate} to {?EndDate})", "", "", ""},
    {C::SuperModel, "supermodel.rpt", nullptr, "", "", ""},
    {C::PriceList, "pricelist.rpt", nullptr, "Activity and Financial Reports", "", ""},
    {C::ProfitAndLoss, "plreport.rpt", nullptr, "Activity and Financial Reports", "", ""},
    {C::ProfitAndLossWithCosts, "plreport2.rpt", nullptr, "Activity and Financial Reports", "", ""},
    {C::CollectionSummary, "collectionsummary.rpt", nullptr, "", "", ""},
    {C::ExtendedCollectionSummary, "extendedcollectionsummary.rpt", nullptr, "", "", ""},
    {C::CertificateFull, "cofo.rpt", R"({Master.Id} = "Ab""1" and {Photos.cofo} = True)", "", "", ""},
    {C::CertificateCondensed, "cofosingle.rpt", R"({Master.Id} = "Ab""1")", "", "", ""},
    {C::PhotoId, "cofophoto.rpt", R"({Master.Id} = "Ab""1")", "", "", ""},
    {C::FamilyTree, "familytree.rpt", R"({Master.Id} = "Ab""1")", "Cage Card 4x6 All", "", ""},
    {C::SpecimenShort, "Specimen Data Report.rpt", R"({Master.Id} = "Ab""1")", "Activity and Financial Reports", "",
     ""},
    {C::SpecimenLifetimeByActivity, "Specimen Lifetime Data Report.rpt", R"({Master.Id} = "Ab""1")",
     "Activity and Financial Reports", "", ""},
    {C::SpecimenLifetimeByDate, "Specimen Lifetime Data Report by Date.rpt", R"({Master.Id} = "Ab""1")",
     "Activity and Financial Reports", "", ""},
    {C::ProductionByClutch, "productionbyclutch.rpt", nullptr, "Activity and Financial Reports", "", ""},
    {C::ProductionDetailByMorph, "productiondetail.rpt", nullptr, "Activity and Financial Reports", "", ""},
    {C::MaleBreedingReport, "malebreedingactivity.rpt",
     R"({Activity.PairedWith} = "Ab""1" and {Activity.Date} = {?DateRange})", "Activity and Financial Reports", "",
     ""},
};

// Runs every catalogue command against the same workspace and compares each field of its request
// with the row.
TEST_F(ReportCommandsTest, EachCommandRunsItsReportWithItsSelectionSettingsAndFileName)
{
    // A keeper's own list: the prompt offers it as it stands, the added name included.
    const QStringList activities{QStringLiteral("Feed"), QStringLiteral("Shed"), QStringLiteral("Tail Check")};
    // Written before any request, so each Activity prompt must return exactly this three-name list
    // in this order.
    ASSERT_TRUE(files().writeLines(SettingFile::ActivityItemsIni, activities));
    // The current animal's species goes into the species chart's formula, escaped like the ID.
    for (const auto& [id, species, inactive] : {std::tuple{"Z9", "Boa", 0}, std::tuple{"Ab\"1", "Python \"regius\"", 0},
                                               std::tuple{"B5", "Boa", 1}, std::tuple{"A0", "Boa", 0}}) {
        // Four animals are inserted in the order Z9, Ab"1, B5, A0. Ab"1's species reaches the
        // species chart's formula escaped: Python "regius" becomes "Python ""regius""". B5 is
        // inactive so the Animal prompt can be shown to skip it. A0 comes last to show that the
        // prompt keeps table order and does not sort: the expected list is Z9, Ab"1, A0, not
        // alphabetical.
        TableRows::insert(ws->db(), QStringLiteral("Master"),
                          {{"Id", id}, {"Species", species}, {"Sex", "M"}, {"Inactive", inactive}});
    }
    // SCOPED_TRACE names the report file, so a failure points to the row it came from.
    for (const Expected& e : kCatalogue) {
        SCOPED_TRACE(e.report);
        const ReportRequest r = request(e.command);
        EXPECT_EQ(r.report, QString::fromLatin1(e.report));
        EXPECT_FALSE(r.isPath);
        // has_value is asserted first, so dereferencing the optional below cannot run on an empty
        // one.
        if (e.selection) {
            ASSERT_TRUE(r.selection.has_value());
            EXPECT_EQ(*r.selection, QString::fromLatin1(e.selection));
        } else {
            EXPECT_FALSE(r.selection.has_value());
        }
        EXPECT_EQ(r.settingsTitle, QString::fromLatin1(e.settings));
        EXPECT_EQ(r.exportFileName, QString::fromLatin1(e.exportName));
        // No catalogue command sets a title; only pick lists do.
        EXPECT_TRUE(r.title.isEmpty());
        // Comparing against std::string compares the text, not the pointers. The empty prompt ""
        // falls through to the last branch.
        if (e.prompt == std::string("Activity")) {
            EXPECT_EQ(r.promptLists.keys(), QStringList{QStringLiteral("Activity")});
            EXPECT_EQ(r.promptLists.value(QStringLiteral("Activity")), activities);
        } else if (e.prompt == std::string("Animal")) {
            // Every active animal's ID in table order: the inactive one is not offered.
            EXPECT_EQ(r.promptLists.keys(), QStringList{QStringLiteral("Animal")});
            // The Animal prompt lists IDs as stored, with the quote unescaped in kId.
            EXPECT_EQ(r.promptLists.value(QStringLiteral("Animal")),
                      (QStringList{QStringLiteral("Z9"), kId, QStringLiteral("A0")}));
        } else {
            // Commands with no prompt must offer no list at all, not an empty one under some key.
            EXPECT_TRUE(r.promptLists.isEmpty());
        }
    }
}

// Compiles every formula that names the escaped Id and checks that the SQL binds the raw Id as one
// value. A crafted Id then shows that quotes inside an Id cannot add conditions.
TEST_F(ReportCommandsTest, AQuoteInTheIdIsMatchedExactlyAndCannotWidenTheSelection)
{
    // A value for every parameter the catalogue's formulas reference (Activity, DateRange,
    // StartDate, EndDate), so compile fails only on a real formula error.
    const QMap<QString, ParameterValue> params{
        {QStringLiteral("Activity"), ParameterValue::single(QStringLiteral("Feed"))},
        {QStringLiteral("DateRange"), ParameterValue::range(QDate(2020, 1, 1), QDate(2020, 12, 31))},
        {QStringLiteral("StartDate"), ParameterValue::single(QDate(2020, 1, 1))},
        {QStringLiteral("EndDate"), ParameterValue::single(QDate(2020, 12, 31))}};
    for (const Expected& e : kCatalogue) {
        const ReportRequest r = request(e.command);
        // Only formulas holding the doubled-quote literal are checked. Rows with no selection, or
        // with only parameters, are skipped.
        if (!r.selection || !r.selection->contains(QLatin1String(R"("Ab""1")")))
            continue;
        SCOPED_TRACE(e.report);
        QString error;
        const auto compiled = SelectionFormula::compile(*r.selection, params, &error);
        ASSERT_TRUE(compiled) << error.toStdString();
        // The compiled values must hold Ab"1 with one quote. This shows the doubled quote was read
        // back into a single bound value rather than pasted into the SQL text.
        EXPECT_TRUE(compiled->values.contains(QVariant(kId))) << compiled->sql.toStdString();
    }
    // An Id written to break out of its quotes stays one value.
    const ReportRequest r = ReportCommands(*ws).request(C::LifetimeCurrentAsc, QStringLiteral("x\" or \"1\" = \"1"));
    QString error;
    const auto compiled = SelectionFormula::compile(*r.selection, {}, &error);
    ASSERT_TRUE(compiled) << error.toStdString();
    // Exactly one value equal to the whole input: no second literal and no extra condition came
    // out of it.
    EXPECT_EQ(compiled->values, QVariantList{QStringLiteral("x\" or \"1\" = \"1")});
}

// No list is written here, so the prompt must equal whatever SettingsFiles reads for the activity
// list by default, and that list must include Feed.
TEST_F(ReportCommandsTest, TheActivityPromptIsTheBuiltInListWhenNoListWasWritten)
{
    const ReportRequest r = request(C::PickActivityAllDesc);
    EXPECT_EQ(r.promptLists.value(QStringLiteral("Activity")), files().lines(SettingFile::ActivityItemsIni));
    EXPECT_TRUE(r.promptLists.value(QStringLiteral("Activity")).contains(QStringLiteral("Feed")));
}

// Each press reads the two card switches again. The fourth case repeats the second after the 5x7
// case, so a choice kept from an earlier press would fail.
TEST_F(ReportCommandsTest, TheCageCardButtonFollowsTheCardFormatAtEachPress)
{
    const struct
    {
        bool card4x6;
        bool card5x7;
        const char* report;
        const char* settings;
    } cases[] = {
        {false, false, "cagecards4x6.rpt", "Cage Card 4x6"}, // nothing chosen: the first choice
        {true, false, "cagecards4x6.rpt", "Cage Card 4x6"},
        {false, true, "cagecards5x7.rpt", "Cage Card 5x7"},
        {true, false, "cagecards4x6.rpt", "Cage Card 4x6"},
    };
    // Cases run in order against one workspace, each overwriting both switches before its request.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.report);
        // Both switches are written in every case, so no value is left over from the case before.
        ASSERT_TRUE(files().setSwitch(SettingFile::Card4x6, c.card4x6));
        ASSERT_TRUE(files().setSwitch(SettingFile::Card5x7, c.card5x7));
        const ReportRequest r = request(C::CageCardButton);
        EXPECT_EQ(r.report, QString::fromLatin1(c.report));
        EXPECT_EQ(r.settingsTitle, QString::fromLatin1(c.settings));
        // value_or turns a missing selection into an empty string, so the comparison fails instead
        // of dereferencing an empty optional.
        EXPECT_EQ(r.selection.value_or(QString()), QStringLiteral(R"({Master.Id} = "Ab""1")"));
        // The export name keeps the raw quote; only formula literals are escaped.
        EXPECT_EQ(r.exportFileName, QStringLiteral("CageCard for Ab\"1"));
    }
}

// The animal, clutch and price labels switch report file with the chosen label format. Their
// settings titles stay fixed, and three other labels never change.
TEST_F(ReportCommandsTest, LabelsFollowTheLabelFormat)
{
    const struct
    {
        SettingFile chosen; // ZvIni: none chosen
        const char* label;
        const char* clutchLabel;
        const char* priceLabel;
    } cases[] = {
        {SettingFile::ZvIni, "barcodelabelsingleroll.rpt", "clutchlabel.rpt", "barcode_pricelabel.rpt"},
        {SettingFile::LabelStandard, "barcodelabelsingleroll.rpt", "clutchlabel.rpt", "barcode_pricelabel.rpt"},
        {SettingFile::LabelFreedom, "barcodelabelsinglerollfreedom.rpt", "clutchlabelfreedom.rpt",
         "barcode_pricelabelfreedom.rpt"},
        // The 2 x 1 inch price label is our own choice: the format's own file, as the animal label has.
        {SettingFile::Label21, "barcodelabelsingleroll_21.rpt", "clutchlabel_21.rpt", "barcode_pricelabel_21.rpt"},
    };
    // selectSwitch chooses one switch of this group for each case; ZvIni is outside the group.
    const QList<SettingFile> group{SettingFile::LabelStandard, SettingFile::LabelFreedom, SettingFile::Label21};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Asserted, because a failed write would make every expectation below test the previous
        // case's format.
        ASSERT_TRUE(files().selectSwitch(group, c.chosen));
        EXPECT_EQ(request(C::BarcodeLabel).report, QString::fromLatin1(c.label));
        EXPECT_EQ(request(C::BarcodeLabel).settingsTitle, QStringLiteral("Main Screen Barcode Label"));
        EXPECT_EQ(request(C::ClutchLabel).report, QString::fromLatin1(c.clutchLabel));
        EXPECT_EQ(request(C::ClutchLabel).settingsTitle, QStringLiteral("Clutch Label"));
        EXPECT_EQ(request(C::BarcodePriceLabel).report, QString::fromLatin1(c.priceLabel));
        EXPECT_EQ(request(C::BarcodePriceLabel).settingsTitle, QStringLiteral("Main Screen Barcode Label"));
        // The alternate, export and egg-history labels ignore the format.
        EXPECT_EQ(request(C::AltBarcodeLabel).report, QStringLiteral("barcodelabelsingleroll_alt.rpt"));
        EXPECT_EQ(request(C::ExportLabel).report, QStringLiteral("velmarkexportlabel.rpt"));
        EXPECT_EQ(request(C::EggHistoryLabel).report, QStringLiteral("egghistory.rpt"));
    }
}

// Pick lists are built by a static call with no workspace: report, title and settings title depend
// only on kind, date and the flag.
TEST_F(ReportCommandsTest, PickListsRunTheirReportWithThePickDateInTheTitle)
{
    const QDateTime pickDate(QDate(2026, 3, 5), QTime(14, 7, 9));
    const ReportRequest daily = ReportCommands::pickList(PickList::Kind::Daily, pickDate, true);
    EXPECT_EQ(daily.report, QStringLiteral("picklistnew.rpt"));
    // With the flag true, 5 March 2026 prints month first, as 03/05/2026; the time keeps seconds,
    // 14:07:09.
    EXPECT_EQ(daily.title, QStringLiteral("Pick List Date is: 03/05/2026 14:07:09"));
    EXPECT_EQ(daily.settingsTitle, QStringLiteral("Activity and Financial Reports"));
    EXPECT_FALSE(daily.selection.has_value());
    const ReportRequest future = ReportCommands::pickList(PickList::Kind::Future, pickDate, false);
    EXPECT_EQ(future.report, QStringLiteral("picklistnew.rpt"));
    // With the flag false, the same date prints day first, as 05/03/2026. The Future list also
    // carries no settings title.
    EXPECT_EQ(future.title, QStringLiteral("Pick List Date is: 05/03/2026 14:07:09"));
    EXPECT_TRUE(future.settingsTitle.isEmpty());
    // The Problem list uses its own report and has neither a title nor a settings title, whatever
    // the flag.
    const ReportRequest problem = ReportCommands::pickList(PickList::Kind::Problem, pickDate, true);
    EXPECT_EQ(problem.report, QStringLiteral("picklist2.rpt"));
    EXPECT_TRUE(problem.title.isEmpty());
    EXPECT_TRUE(problem.settingsTitle.isEmpty());
}

} // namespace

// The hatchling labels: each command's report for each label format, the hatchling-list formula with its literals
// escaped, the settings title, and which output the stored settings choose.
TEST_F(ReportCommandsTest, HatchlingLabelsRunTheirReportForEachLabelFormat)
{
    using L = ReportCommands::HatchlingLabels;
    using O = ReportRequest::Output;
    // The IDs are given in this order, and the formula keeps it: BP-001 first, then Ab"1 with its
    // quote doubled.
    const QStringList ids{QStringLiteral("BP-001"), QStringLiteral("Ab\"1")};
    // Expected in every case below: the Id list does not depend on kind, format or the alt switch.
    const QString formula = QStringLiteral(R"({Master.Id} in ["BP-001", "Ab""1"])");
    const struct
    {
        L kind;
        SettingFile format; // ZvIni: none chosen
        // The expected rows show this switch only affects AfterGeneration. For Regular, alt true
        // still gives the standard file.
        bool alt;           // "Print ALT labels during hatchling generation"
        const char* report;
        // Output also comes from kind alone: the three Roll kinds give StoredChoice, Regular, Alt
        // and Export give Preview, and AfterGeneration gives PrinterWhenStored.
        O output;
    } cases[] = {
        {L::Roll225x125, SettingFile::LabelFreedom, false, "barcodelabelsingleroll.rpt", O::StoredChoice},
        {L::Roll3x1, SettingFile::LabelStandard, false, "barcodelabelsinglerollfreedom.rpt", O::StoredChoice},
        {L::Roll2x1, SettingFile::LabelStandard, false, "barcodelabelsingleroll_21.rpt", O::StoredChoice},
        {L::Regular, SettingFile::ZvIni, false, "barcodelabelsingleroll.rpt", O::Preview},
        {L::Regular, SettingFile::LabelStandard, false, "barcodelabelsingleroll.rpt", O::Preview},
        {L::Regular, SettingFile::LabelFreedom, false, "barcodelabelsinglerollfreedom.rpt", O::Preview},
        {L::Regular, SettingFile::Label21, false, "barcodelabelsingleroll_21.rpt", O::Preview},
        {L::Regular, SettingFile::LabelStandard, true, "barcodelabelsingleroll.rpt", O::Preview},
        {L::Alt, SettingFile::LabelFreedom, false, "barcodelabelsingleroll_alt.rpt", O::Preview},
        {L::Export, SettingFile::LabelFreedom, false, "velmarkexportlabel.rpt", O::Preview},
        {L::AfterGeneration, SettingFile::ZvIni, false, "barcodelabelsingleroll.rpt", O::PrinterWhenStored},
        {L::AfterGeneration, SettingFile::LabelFreedom, false, "barcodelabelsinglerollfreedom.rpt",
         O::PrinterWhenStored},
        {L::AfterGeneration, SettingFile::Label21, false, "barcodelabelsingleroll_21.rpt", O::PrinterWhenStored},
        {L::AfterGeneration, SettingFile::LabelFreedom, true, "barcodelabelsingleroll_alt.rpt", O::PrinterWhenStored},
        {L::AfterGeneration, SettingFile::ZvIni, true, "barcodelabelsingleroll_alt.rpt", O::PrinterWhenStored},
    };
    const QList<SettingFile> group{SettingFile::LabelStandard, SettingFile::LabelFreedom, SettingFile::Label21};
    for (const auto& c : cases) {
        // Report names repeat across cases, so the kind's number is added to tell the cases apart.
        SCOPED_TRACE(std::string(c.report) + " kind " + std::to_string(int(c.kind)));
        ASSERT_TRUE(files().selectSwitch(group, c.format));
        ASSERT_TRUE(files().setSwitch(SettingFile::UseAltForBaby, c.alt));
        const ReportRequest r = ReportCommands(*ws).hatchlingLabels(c.kind, ids);
        EXPECT_EQ(r.report, QString::fromLatin1(c.report));
        EXPECT_EQ(r.selection.value_or(QString()), formula);
        // Every hatchling request uses the same settings title, whatever the kind.
        EXPECT_EQ(r.settingsTitle, QStringLiteral("Barcode Labels"));
        EXPECT_EQ(r.output, c.output);
    }
}

// Besides the request, checks where the family tree and price label commands sit in the menu
// table.
TEST_F(ReportCommandsTest, FamilyTreePrintsTheAnimalUnderTheAllCardsSettings)
{
    const ReportRequest r = request(C::FamilyTree);
    EXPECT_EQ(r.report, QStringLiteral("familytree.rpt"));
    EXPECT_EQ(r.selection.value_or(QString()), QStringLiteral(R"({Master.Id} = "Ab""1")"));
    EXPECT_EQ(r.settingsTitle, QStringLiteral("Cage Card 4x6 All"));
    // menuEntries is static. Taking a reference keeps begin and end on the same container.
    const auto& entries = ReportCommands::menuEntries();
    const auto entry = std::find_if(entries.begin(), entries.end(),
                                    [](const ReportCommands::MenuEntry& e) { return e.command == C::FamilyTree; });
    // Asserted first, so the dereference below never reaches end.
    ASSERT_NE(entry, entries.end());
    EXPECT_STREQ(entry->submenu, "Quick Info");
    EXPECT_STREQ(entry->caption, "Family Tree");
    const auto price = std::find_if(entries.begin(), entries.end(), [](const ReportCommands::MenuEntry& e) {
        return e.command == C::BarcodePriceLabel;
    });
    ASSERT_NE(price, entries.end());
    EXPECT_STREQ(price->submenu, "Financial");
    EXPECT_STREQ(price->caption, "Barcode Price Labels");
}

// The scanning window's "BarCodes" menu, row by row as the keepers' table of label and sheet commands gives it: menu
// path, report file, settings title.
TEST(ScanLabelCommands, MenuIsTheTableOfLabelAndSheetCommands)
{
    // The expected menu, one row per line: quoted menu path parts joined by " > ", the report in
    // backquotes, then the settings title. The raw string keeps the quotes and backquotes as
    // written.
    const QString table = QStringLiteral(
        R"TABLE("Animal Labels" > "8160 Sheets" | `barcodelable8160.rpt` | "Activity and Financial Reports"
"Animal Labels" > "2.25 x 1.25 Inch Rolled" | `barcodelabelsingleroll.rpt` | "Barcode Labels"
"Animal Labels" > "3 x 1 Inch Rolled" | `barcodelabelsinglerollfreedom.rpt` | "Barcode Labels"
"Animal Labels" > "2 x 1 Inch Rolled" | `barcodelabelsingleroll_21.rpt` | "Barcode Labels"
"Morph Labels" > "2.25 x 1.25 Inch Rolled" | `barcodemorphs.rpt` | "Barcode Labels"
"Morph Labels" > "3 x 1 Inch Rolled" | `barcodemorphsfreedom.rpt` | "Barcode Labels"
"Morph Labels" > "2 x 1 Inch Rolled" | `barcodemorphs21.rpt` | "Barcode Labels"
"Feeder Scan Sheets" > "Layout 1 (letter)" | `scansheet.rpt` | "Activity and Financial Reports"
"Feeder Scan Sheets" > "Layout 2 (letter)" | `scansheet2.rpt` | "Activity and Financial Reports"
"Roll Label Feeder Codes" > "2.25 x 1.25 Inch" > "Feeders" | `scanfeedersroll.rpt` | "Barcode Labels"
"Roll Label Feeder Codes" > "2.25 x 1.25 Inch" > "Food States" | `scansheetstateroll.rpt` | "Barcode Labels"
"Roll Label Feeder Codes" > "3 x 1 Inch" > "Feeders" | `scanfeedersrollfreedom.rpt` | "Barcode Labels"
"Roll Label Feeder Codes" > "3 x 1 Inch" > "Food States" | `scansheetstaterollfreedom.rpt` | "Barcode Labels"
"Roll Label Feeder Codes" > "2 x 1 Inch" > "Feeders" | `scanfeedersroll21.rpt` | "Barcode Labels"
"Roll Label Feeder Codes" > "2 x 1 Inch" > "Food States" | `scansheetstateroll21.rpt` | "Barcode Labels"
"Breeding Scan Sheet" | `scansheetbreeding.rpt` | "Activity and Financial Reports"
"Roll Label Breeding Codes" > "2.25 x 1.25 Inch" | `scansheetbreedingroll.rpt` | "Barcode Labels"
"Roll Label Breeding Codes" > "3 x 1 Inch" | `scansheetbreedingrollfreedom.rpt` | "Barcode Labels"
"Roll Label Breeding Codes" > "2 x 1 Inch" | `scansheetbreedingroll21.rpt` | "Barcode Labels"
"Rack Labels" > "8160 Rack Sheet" | `rackbarcodelabel8160.rpt` | "Activity and Financial Reports"
"Rack Labels" > "2.25 x 1.25 Rack Singles" | `rackbarcodelabelsingleroll.rpt` | "Barcode Labels"
"Rack Labels" > "3 x 1 Inch" | `rackbarcodelabelsinglerollfreedom.rpt` | "Barcode Labels"
"Rack Labels" > "2 x 1 Inch" | `rackbarcodelabelsingleroll21.rpt` | "Barcode Labels"
"Maintenance Scan Sheet" | `scansheetmaint.rpt` | "Activity and Financial Reports"
"Roll Label Maint. Codes" > "2.25 x 1.25 Inch" | `scansheetmaintroll.rpt` | "Barcode Labels"
"Roll Label Maint. Codes" > "3 x 1 Inch" | `scansheetmaintrollfreedom.rpt` | "Barcode Labels"
"Roll Label Maint. Codes" > "2 x 1 Inch" | `scansheetmaintroll21.rpt` | "Barcode Labels"
"Roll Number Codes" > "2.25 x 1.25" | `scan_key_0to9.rpt` | "Barcode Labels"
"Roll Number Codes" > "3 x 1" | `scan_key_0to9_freedom.rpt` | "Barcode Labels"
"Roll Number Codes" > "2 x 1" | `scan_key_0to9_21.rpt` | "Barcode Labels"
"Move to Enter Bad Egg Count Code" | `scan_key_input_bad_eggs.rpt` | "Barcode Labels"
"Generate Tracking Records Code" | `scan_key_gentrack.rpt` | "Barcode Labels"
"Finish Activity Code" | `scan_key_finish_act.rpt` | "Barcode Labels"
"Empty Tub Code" | `scan_key_emptytub.rpt` | "Barcode Labels"
"Start Batch Refusal Code" | `scan_key_startrefu.rpt` | "Barcode Labels"
"Save Clutch Info Code" | `scan_key_saveclutch.rpt` | "Barcode Labels"
"Wake Up Code" | `scan_key_wakeup.rpt` | "Barcode Labels"
"Print Label Code" | `scan_key_printlabel.rpt` | "Barcode Labels"
"Print Export Label" | `scan_key_EXPORTlabel.rpt` | "Barcode Labels")TABLE");
    QStringList expected;
    // Splitting on newlines gives one row per entry; the table has no trailing newline, so no
    // empty row is added.
    for (const QString& line : table.split(QLatin1Char('\n')))
        expected << line;
    QStringList actual;
    for (const ScanLabelCommands::Entry& entry : ScanLabelCommands::menuEntries()) {
        // Every scanning-menu request must carry no selection formula.
        const ReportRequest r = ScanLabelCommands::request(entry);
        EXPECT_FALSE(r.selection.has_value());
        // Rebuilds each entry in the table's own row form. For example, a path of two parts with
        // 8160 Sheets as the second prints as "Animal Labels" > "8160 Sheets".
        actual << QStringLiteral("\"%1\" | `%2` | \"%3\"")
                      .arg(entry.path.join(QStringLiteral("\" > \"")), r.report, r.settingsTitle);
    }
    // Comparing the whole lists checks the row order and count as well as each row.
    EXPECT_EQ(actual, expected);
}

// "Male Breeding Report" runs only for a male: a female, an animal of unknown sex or no animal at all is told to
// select one.
TEST_F(ReportCommandsTest, TheMaleBreedingReportRefusesAnyoneButAMale)
{
    // L1's sex is a lowercase m, and the expectations below require it to be refused: only an
    // uppercase M passes.
    for (const auto& [id, sex] : {std::pair{"M1", "M"}, std::pair{"F1", "F"}, std::pair{"U1", "U"},
                                  std::pair{"L1", "m"}}) {
        TableRows::insert(ws->db(), QStringLiteral("Master"), {{"Id", id}, {"Sex", sex}, {"Inactive", 0}});
    }
    const ReportCommands commands(*ws);
    const QString message = QStringLiteral("Please select a Male to report on.");
    // An empty string means no refusal: the report may run.
    EXPECT_EQ(commands.refusal(C::MaleBreedingReport, QStringLiteral("M1")), QString());
    // F1, U1 and L1 have rows that are not M; nobody has no row; an empty Id is no animal. All get
    // the same message.
    for (const char* id : {"F1", "U1", "L1", "nobody", ""})
        EXPECT_EQ(commands.refusal(C::MaleBreedingReport, QString::fromLatin1(id)), message) << id;
    // The other commands run for any animal.
    EXPECT_EQ(commands.refusal(C::LifetimeCurrentAsc, QStringLiteral("F1")), QString());
}
