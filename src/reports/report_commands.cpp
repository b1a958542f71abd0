/*
 * Maps each report command of the main window to a ReportRequest: the report file, a selection
 * formula built from the current animal's Id, prompt lists, offered dates, a printer settings
 * title and a proposed export file name. Two static tables give the Reports menu its submenus and
 * entries. request() switches on the command and fills one fresh ReportRequest, using small
 * lambdas for the patterns many cases share. The card format, label format, activity list, species
 * and first measurement date are read through the workspace at the time of each call, since the
 * class holds nothing but that reference; the static builders at the end need no workspace.
 */
#include "report_commands.h"

#include "activity_list.h"
#include "database.h"
#include "date_text.h"
#include "print_formats.h"
#include "workspace.h"

#include <QSqlQuery>

namespace {

using Command = ReportCommands::Command;

// Selection limiting a report to the Master record whose Id equals id; the formula text, including
// how id is quoted, comes from FormulaText::equals.
QString currentAnimal(const QString& id)
{
    return FormulaText::equals(QStringLiteral("Master"), QStringLiteral("Id"), id);
}

// Settings title shared by the barcode label, export label, egg history and price label commands,
// so all four print with one stored printer setup.
QString mainScreenLabel()
{
    return QStringLiteral("Main Screen Barcode Label");
}

// Selection of the all-animal reports: Master records not marked inactive. It takes no value, so
// it is a fixed literal.
QString activeAnimals()
{
    return QStringLiteral("{Master.Inactive} = False");
}

// Condition on the activity the keeper picks at print time. The {?Activity} parameter gets its
// choices from the list that withActivityPrompt adds, so every case using this also calls that
// lambda.
QString pickedActivity()
{
    return QStringLiteral("{Activity.Activity} = {?Activity}");
}

// Proposed export file name for one animal's cage card; for the Id A12 it is "CageCard for A12".
QString cageCardExport(const QString& id)
{
    return QStringLiteral("CageCard for ") + id;
}

} // namespace

// Built once on first call and returned by reference. Every non-empty submenu text in menuEntries
// is one of these names, character for character.
const QStringList& ReportCommands::submenus()
{
    static const QStringList names = {"Activity",         "Cage Cards",        "Cage Types", "Charts", "Feeding",
                                      "Financial",        "Quick Info",        "Specimen Reports",
                                      "Production Reports"};
    return names;
}

// Built once and returned by reference. CageCardButton, BarcodeLabel, AltBarcodeLabel,
// ExportLabel, EggHistoryLabel and ClutchLabel have no entry here, though request() handles them.
// MaleBreedingReport is the one entry with an empty submenu and the one with a shortcut.
const QList<ReportCommands::MenuEntry>& ReportCommands::menuEntries()
{
    static const QList<MenuEntry> entries = {
        {Command::LifetimeCurrentAsc, "Activity", "Lifetime Activity (current record) ASC",
         "actionLifetimeActivityCurrentAsc"},
        {Command::LifetimeAllAsc, "Activity", "Lifetime Activity (all) ASC", "actionLifetimeActivityAllAsc"},
        {Command::LifetimeCurrentDesc, "Activity", "Lifetime Activity (current record) DESC",
         "actionLifetimeActivityCurrentDesc"},
        {Command::LifetimeAllDesc, "Activity", "Lifetime Activity (all) DESC", "actionLifetimeActivityAllDesc"},
        {Command::PickActivityCurrentAsc, "Activity", "Pick Activity (current record) ASC",
         "actionPickActivityCurrentAsc"},
        {Command::PickActivityAllAsc, "Activity", "Pick Activity (all) ASC", "actionPickActivityAllAsc"},
        {Command::PickActivityCurrentDesc, "Activity", "Pick Activity (current record) DESC",
         "actionPickActivityCurrentDesc"},
        {Command::PickActivityAllDesc, "Activity", "Pick Activity (all) DESC", "actionPickActivityAllDesc"},
        {Command::CageCard4x6Current, "Cage Cards", "4x6 Index for Current Animal", "actionCageCard4x6Current"},
        {Command::CageCard4x6All, "Cage Cards", "4x6 Index Cards (all animals)", "actionCageCard4x6All"},
        {Command::CageCard5x7Current, "Cage Cards", "5x7 for Current Animal", "actionCageCard5x7Current"},
        {Command::CageCard5x7All, "Cage Cards", "5x7 (all animals)", "actionCageCard5x7All"},
        {Command::CageLabels5164, "Cage Cards", "Cage Labels (5164)", "actionCageLabels5164"},
        {Command::CageLabels5164Barcodes, "Cage Cards", "Cage Labels (5164 with barcodes)",
         "actionCageLabels5164Barcodes"},
        {Command::CageTypePopulation, "Cage Types", "Cage Type Population", "actionCageTypePopulation"},
        {Command::GrowthChartCurrent, "Charts", "Growth Chart (current animal)", "actionGrowthChartCurrent"},
        {Command::GrowthChartSpecies, "Charts", "Growth Chart (species)", "actionGrowthChartSpecies"},
        {Command::GrowthChartPick, "Charts", "Growth Chart Pick Animals", "actionGrowthChartPick"},
        {Command::FeederInventoryOnHand, "Feeding", "Feeder Inventory On Hand", "actionFeederInventoryOnHand"},
        {Command::FoodCostCurrent, "Feeding", "Food Cost for Date Range (current record)", "actionFoodCostCurrent"},
        {Command::FoodCostAll, "Feeding", "Food Cost for Date Range (all animals including inactives)",
         "actionFoodCostAll"},
        {Command::SuperModel, "Feeding", "Super Model Report (30+ days no food)", "actionSuperModelReport"},
        {Command::PriceList, "Financial", "Price List", "actionPriceList"},
        {Command::ProfitAndLoss, "Financial", "P/L on Sold Animals", "actionProfitAndLoss"},
        {Command::ProfitAndLossWithCosts, "Financial", "P/L Including Associated Cost",
         "actionProfitAndLossWithCosts"},
        {Command::BarcodePriceLabel, "Financial", "Barcode Price Labels", "actionBarcodePriceLabels"},
        {Command::CollectionSummary, "Quick Info", "Collection Summary", "actionCollectionSummary"},
        {Command::ExtendedCollectionSummary, "Quick Info", "Extended Collection Summary",
         "actionExtendedCollectionSummary"},
        {Command::CertificateFull, "Quick Info", "Certificate of Origin (full)", "actionCertificateFull"},
        {Command::CertificateCondensed, "Quick Info", "Certificate of Origin (condensed)",
         "actionCertificateCondensed"},
        {Command::PhotoId, "Quick Info", "Photo ID", "actionPhotoId"},
        {Command::FamilyTree, "Quick Info", "Family Tree", "actionFamilyTree"},
        {Command::SpecimenShort, "Specimen Reports", "Specimen Report Short", "actionSpecimenReportShort"},
        {Command::SpecimenLifetimeByActivity, "Specimen Reports", "Specimen Report Lifetime by Activity",
         "actionSpecimenReportByActivity"},
        {Command::SpecimenLifetimeByDate, "Specimen Reports", "Specimen Report Lifetime by Date",
         "actionSpecimenReportByDate"},
        {Command::ProductionByClutch, "Production Reports", "Production by Clutch", "actionProductionByClutch"},
        {Command::ProductionDetailByMorph, "Production Reports", "Production Detail by Morph",
         "actionProductionDetailByMorph"},
        {Command::MaleBreedingReport, "", "Male Breeding Report", "actionMaleBreedingReport", "Alt+M"},
    };
    return entries;
}

// Holds only a reference, so the workspace must outlive this object; files, database and clock are
// all reached through it.
ReportCommands::ReportCommands(Workspace& ws) : m_ws(ws) {}

// Starts from a default ReportRequest and lets a single switch case fill it; a field a case does
// not set keeps its default. id is the current animal's Id; clutchId is read only by the
// ClutchLabel case.
ReportRequest ReportCommands::request(Command command, const QString& id, const QString& clutchId) const
{
    ReportRequest r;
    // Sets the report file and the shared Activity and Financial settings title. An empty
    // selection leaves r.selection as it was, which is how the cage type, price list, P/L and
    // production cases get no selection at all.
    const auto activityReport = [&](const char* file, const QString& selection) {
        r.report = QString::fromLatin1(file);
        if (!selection.isEmpty())
            r.selection = selection;
        r.settingsTitle = activityAndFinancial();
    };
    // Loads the Activity choices from the workspace's files on every call, so an activity added
    // since the last report is offered at once.
    const auto withActivityPrompt = [&] {
        r.promptLists.insert(QStringLiteral("Activity"), ActivityList::load(m_ws.files()));
    };
    // Sets only the report file and the settings title. The Current cases then add a selection and
    // an export name; of the All cases only 5x7 adds an export name. The 5164 labels use it as
    // well.
    const auto cageCard = [&](const char* file, const char* settings) {
        r.report = QString::fromLatin1(file);
        r.settingsTitle = QString::fromLatin1(settings);
    };

    // Every Command has a case of its own and there is no default branch.
    switch (command) {
    // Each ASC command and its DESC twin differ only in the report file they name. Current cases
    // select the animal by Id, All cases select the active animals.
    case Command::LifetimeCurrentAsc:
        activityReport("lifetimeactivityallasc.rpt", currentAnimal(id));
        break;
    case Command::LifetimeAllAsc:
        activityReport("lifetimeactivityallasc.rpt", activeAnimals());
        // Of the lifetime reports, only the all-animal ones propose an export file name.
        r.exportFileName = QStringLiteral("Activity report");
        break;
    case Command::LifetimeCurrentDesc:
        activityReport("lifetimeactivityall.rpt", currentAnimal(id));
        break;
    case Command::LifetimeAllDesc:
        activityReport("lifetimeactivityall.rpt", activeAnimals());
        r.exportFileName = QStringLiteral("Activity report");
        break;
    // The animal condition and the activity condition are joined with " and ": for id X the
    // selection is currentAnimal(X) + " and {Activity.Activity} = {?Activity}".
    case Command::PickActivityCurrentAsc:
        activityReport("singlelifetimeactivityallasc.rpt",
                       currentAnimal(id) + QStringLiteral(" and ") + pickedActivity());
        withActivityPrompt();
        break;
    case Command::PickActivityAllAsc:
        activityReport("singlelifetimeactivityallasc.rpt",
                       activeAnimals() + QStringLiteral(" and ") + pickedActivity());
        withActivityPrompt();
        break;
    case Command::PickActivityCurrentDesc:
        activityReport("singlelifetimeactivityalldesc.rpt",
                       currentAnimal(id) + QStringLiteral(" and ") + pickedActivity());
        withActivityPrompt();
        break;
    case Command::PickActivityAllDesc:
        activityReport("singlelifetimeactivityalldesc.rpt",
                       activeAnimals() + QStringLiteral(" and ") + pickedActivity());
        withActivityPrompt();
        break;
    // Chooses the 5x7 or 4x6 current-animal card from the setup's card format, read now, and
    // recurses once; any format other than Card5x7 gives the 4x6 card. clutchId is not passed on,
    // and the card cases never read it.
    case Command::CageCardButton:
        return request(PrintFormats::card(m_ws.files()) == PrintFormats::Card::Card5x7 ? Command::CageCard5x7Current
                                                                                       : Command::CageCard4x6Current,
                       id);
    // The Current cards select the animal and propose an export name built from its Id.
    case Command::CageCard4x6Current:
        cageCard("cagecards4x6.rpt", "Cage Card 4x6");
        r.selection = currentAnimal(id);
        r.exportFileName = cageCardExport(id);
        break;
    case Command::CageCard4x6All:
        cageCard("cagecards4x6.rpt", "Cage Card 4x6 All");
        break;
    case Command::CageCard5x7Current:
        cageCard("cagecards5x7.rpt", "Cage Card 5x7");
        r.selection = currentAnimal(id);
        r.exportFileName = cageCardExport(id);
        break;
    case Command::CageCard5x7All:
        cageCard("cagecards5x7.rpt", "Cage Card 5x7 All");
        // The file name proposed names the current animal although the cards are of all animals.
        r.exportFileName = cageCardExport(id);
        break;
    // Selects this animal's Measurements activities within {?DateRange}, testing Activity.Id
    // rather than Master.Id. offerMeasuredDates then proposes that range from the animal's first
    // measurement, with id bound as a query value and not written into the SQL.
    case Command::GrowthChartCurrent:
        r.report = QStringLiteral("growthchartsingle.rpt");
        r.selection = FormulaText::equals(QStringLiteral("Activity"), QStringLiteral("Id"), id) +
                      QStringLiteral(" and {Activity.Activity} = \"Measurements\" and {Activity.Date} = {?DateRange}");
        r.settingsTitle = QStringLiteral("Charts");
        offerMeasuredDates(r, QStringLiteral("a.Id = ?"), {id});
        break;
    // The species is read from Master twice, once for the selection and once for the date query,
    // both at call time. An unknown id gives an empty species in both.
    case Command::GrowthChartSpecies:
        r.report = QStringLiteral("growthchartspecies.rpt");
        r.selection = FormulaText::equals(QStringLiteral("Master"), QStringLiteral("species"),
                                          animalField(id, QStringLiteral("Species"))) +
                      QStringLiteral(" and {Activity.Activity} = \"Measurements\" and {Activity.Date} = {?DateRange}");
        r.settingsTitle = QStringLiteral("Charts");
        offerMeasuredDates(r, QStringLiteral("m.Species = ?"), {animalField(id, QStringLiteral("Species"))});
        break;
    // The keeper picks the animal at print time: {?Animal} lists the active animals' Ids, and
    // dates are offered from the first measurement of any active animal.
    case Command::GrowthChartPick:
        r.report = QStringLiteral("growthchartpick.rpt");
        r.selection = QStringLiteral("{Activity.Date} = {?DateRange} and {Activity.Activity} = \"Measurements\" and "
                                     "{Master.Id} = {?Animal}");
        r.settingsTitle = QStringLiteral("Charts");
        r.promptLists.insert(QStringLiteral("Animal"), activeAnimalIds());
        offerMeasuredDates(r, QStringLiteral("COALESCE(m.Inactive, 0) = 0"), {});
        break;
    case Command::FeederInventoryOnHand:
        r.report = QStringLiteral("invonhand.rpt");
        break;
    // These reports take {?StartDate} and {?EndDate} instead of {?DateRange}, and no dates are
    // offered for them. The Current case appends an Activity.Id condition; the All case has no
    // animal condition, so inactive animals take part too.
    case Command::FoodCostCurrent:
        r.report = QStringLiteral("foodcostdaterange.rpt");
        r.selection = QStringLiteral("{Activity.Activity} = \"Feed\" and {Activity.Date} in {?StartDate} to "
                                     "{?EndDate} and ") +
                      FormulaText::equals(QStringLiteral("Activity"), QStringLiteral("Id"), id);
        break;
    case Command::FoodCostAll:
        r.report = QStringLiteral("foodcostdaterange.rpt");
        r.selection = QStringLiteral(
            "{Activity.Activity} = \"Feed\" and {Activity.Date} in {?StartDate} to {?EndDate}");
        break;
    case Command::SuperModel:
        r.report = QStringLiteral("supermodel.rpt");
        break;
    // Both 5164 label files share one settings title and have no selection.
    case Command::CageLabels5164:
        cageCard("cagecards_avery 5164.rpt", "Cage Label 5164");
        break;
    case Command::CageLabels5164Barcodes:
        cageCard("barcodecagecards_avery 5164.rpt", "Cage Label 5164");
        break;
    case Command::CageTypePopulation:
        // The empty selection keeps r.selection unset, so these reports get only their file and
        // the Activity and Financial settings title.
        activityReport("cagetype_report.rpt", QString());
        break;
    case Command::PriceList:
        activityReport("pricelist.rpt", QString());
        break;
    case Command::ProfitAndLoss:
        activityReport("plreport.rpt", QString());
        break;
    case Command::ProfitAndLossWithCosts:
        activityReport("plreport2.rpt", QString());
        break;
    case Command::CollectionSummary:
        r.report = QStringLiteral("collectionsummary.rpt");
        break;
    case Command::ExtendedCollectionSummary:
        r.report = QStringLiteral("extendedcollectionsummary.rpt");
        break;
    // The full certificate also requires {Photos.cofo} = True; the condensed certificate and the
    // photo ID select by the animal alone.
    case Command::CertificateFull:
        r.report = QStringLiteral("cofo.rpt");
        r.selection = currentAnimal(id) + QStringLiteral(" and {Photos.cofo} = True");
        break;
    case Command::CertificateCondensed:
        r.report = QStringLiteral("cofosingle.rpt");
        r.selection = currentAnimal(id);
        break;
    case Command::PhotoId:
        r.report = QStringLiteral("cofophoto.rpt");
        r.selection = currentAnimal(id);
        break;
    case Command::SpecimenShort:
        // The specimen reports go through activityReport, so they print under the Activity and
        // Financial settings title.
        activityReport("Specimen Data Report.rpt", currentAnimal(id));
        break;
    case Command::SpecimenLifetimeByActivity:
        activityReport("Specimen Lifetime Data Report.rpt", currentAnimal(id));
        break;
    case Command::SpecimenLifetimeByDate:
        activityReport("Specimen Lifetime Data Report by Date.rpt", currentAnimal(id));
        break;
    case Command::ProductionByClutch:
        activityReport("productionbyclutch.rpt", QString());
        break;
    case Command::ProductionDetailByMorph:
        activityReport("productiondetail.rpt", QString());
        break;
    case Command::MaleBreedingReport:
        // Selects activities whose PairedWith is the current animal within {?DateRange}. request()
        // does not check the animal's sex; refusal() does.
        activityReport("malebreedingactivity.rpt",
                       FormulaText::equals(QStringLiteral("Activity"), QStringLiteral("PairedWith"), id) +
                           QStringLiteral(" and {Activity.Date} = {?DateRange}"));
        break;
    case Command::BarcodeLabel:
        // The label file follows the setup's label format through animalLabelReport, read at call
        // time.
        r.report = animalLabelReport();
        r.selection = currentAnimal(id);
        r.settingsTitle = mainScreenLabel();
        break;
    case Command::AltBarcodeLabel:
        // The alternate label names one fixed file whatever the label format, and it has a
        // settings title separate from the other main screen labels.
        r.report = QStringLiteral("barcodelabelsingleroll_alt.rpt");
        r.selection = currentAnimal(id);
        r.settingsTitle = QStringLiteral("Main Screen Atl Barcode Label");
        break;
    case Command::ExportLabel:
        r.report = QStringLiteral("velmarkexportlabel.rpt");
        r.selection = currentAnimal(id);
        r.settingsTitle = mainScreenLabel();
        break;
    case Command::EggHistoryLabel:
        r.report = QStringLiteral("egghistory.rpt");
        r.selection = currentAnimal(id);
        r.settingsTitle = mainScreenLabel();
        break;
    case Command::BarcodePriceLabel:
        // The inner switch covers every Label value. None shares Standard's branch, so a setup
        // with no format chosen gets the standard price label.
        switch (PrintFormats::label(m_ws.files())) {
        case PrintFormats::Label::None:
        case PrintFormats::Label::Standard:
            r.report = QStringLiteral("barcode_pricelabel.rpt");
            break;
        case PrintFormats::Label::Freedom:
            r.report = QStringLiteral("barcode_pricelabelfreedom.rpt");
            break;
        case PrintFormats::Label::Inch2x1:
            // The 2 x 1 inch roll has a price label of its own, as it has an animal label of its own.
            r.report = QStringLiteral("barcode_pricelabel_21.rpt");
            break;
        }
        r.selection = currentAnimal(id);
        r.settingsTitle = mainScreenLabel();
        break;
    case Command::FamilyTree:
        // The family tree prints under the Cage Card 4x6 All settings title and shares that stored
        // printer setup.
        r.report = QStringLiteral("familytree.rpt");
        r.selection = currentAnimal(id);
        r.settingsTitle = QStringLiteral("Cage Card 4x6 All");
        break;
    case Command::ClutchLabel:
        // Like the price label, the clutch label file follows the label format. The selection
        // requires both the animal and Clutch.ClutchId equal to clutchId, which is empty when the
        // caller gives none.
        switch (PrintFormats::label(m_ws.files())) {
        case PrintFormats::Label::None:
        case PrintFormats::Label::Standard:
            r.report = QStringLiteral("clutchlabel.rpt");
            break;
        case PrintFormats::Label::Freedom:
            r.report = QStringLiteral("clutchlabelfreedom.rpt");
            break;
        case PrintFormats::Label::Inch2x1:
            // The 2 x 1 inch roll has a clutch label of its own, as it has an animal label of its own.
            r.report = QStringLiteral("clutchlabel_21.rpt");
            break;
        }
        r.selection = currentAnimal(id) + QStringLiteral(" and ") +
                      FormulaText::equals(QStringLiteral("Clutch"), QStringLiteral("ClutchId"), clutchId);
        r.settingsTitle = QStringLiteral("Clutch Label");
        break;
    }
    return r;
}

// Only MaleBreedingReport can be refused. The sex is read now and must be exactly "M"; a missing
// animal, an empty sex or any other text, lower-case "m" included, gives the message. An empty
// result means the command runs.
QString ReportCommands::refusal(Command command, const QString& id) const
{
    if (command == Command::MaleBreedingReport && animalField(id, QStringLiteral("Sex")) != QLatin1String("M"))
        return QStringLiteral("Please select a Male to report on.");
    return {};
}

// Reads one column of the animal's Master row. The column name goes into the SQL as a quoted
// identifier, so the Q_ASSERT, active in debug builds, limits it to Species and Sex; id is bound
// as a parameter. A missing row yields an empty string.
QString ReportCommands::animalField(const QString& id, const QString& field) const
{
    static const QStringList readable = {QStringLiteral("Species"), QStringLiteral("Sex")};
    Q_ASSERT(readable.contains(field)); // a field name of ours, never a value
    return m_ws.db()
        .scalar(QStringLiteral("SELECT \"%1\" FROM Master WHERE Id = ?").arg(field), {id})
        .toString();
}

// animals is an SQL condition on the aliases a and m, appended after "AND", with values bound in
// order: for example "a.Id = ?" with {id}. The minimum stored date is turned into a QDate by
// DateText::fromStored.
void ReportCommands::offerMeasuredDates(ReportRequest& request, const QString& animals,
                                        const QVariantList& values) const
{
    // From the first measurement of the animals charted to today, so the chart opens on their whole growth.
    const QDate first = DateText::fromStored(
        m_ws.db()
            .scalar(QStringLiteral("SELECT MIN(a.Date) FROM Activity a JOIN Master m ON m.Id = a.Id "
                                   "WHERE a.Activity = 'Measurements' AND ") +
                        animals,
                    values)
            .toString());
    // Nothing is offered when there is no measurement (an invalid date) or when the first one lies
    // after today.
    const QDate today = m_ws.clock().today();
    if (first.isValid() && first <= today)
        request.offeredDates.insert(QStringLiteral("DateRange"), Prompter::Dates{first, today});
}

// An animal is active when Inactive is 0 or null, since COALESCE turns a null into 0. The ORDER BY
// text comes from Database::tableOrder(). If the select fails, the list comes back empty.
QStringList ReportCommands::activeAnimalIds() const
{
    QStringList ids;
    QSqlQuery q = m_ws.db().query();
    if (m_ws.db().select(q, QStringLiteral("SELECT Id FROM Master WHERE COALESCE(Inactive, 0) = 0 ORDER BY %1")
                                .arg(Database::tableOrder()))) {
        while (q.next())
            ids << q.value(0).toString();
    }
    return ids;
}

// None and Standard leave the switch and take the file after it; Freedom and Inch2x1 return files
// of their own. The switch covers every Label value.
QString ReportCommands::animalLabelReport() const
{
    switch (PrintFormats::label(m_ws.files())) {
    case PrintFormats::Label::None:
    case PrintFormats::Label::Standard:
        break;
    case PrintFormats::Label::Freedom:
        return QStringLiteral("barcodelabelsinglerollfreedom.rpt");
    case PrintFormats::Label::Inch2x1:
        // The 2 x 1 inch roll has a label of its own.
        return QStringLiteral("barcodelabelsingleroll_21.rpt");
    }
    return QStringLiteral("barcodelabelsingleroll.rpt");
}

// Every kind selects the given Ids with FormulaText::in and prints under Barcode Labels. The three
// roll sizes name a fixed file and leave the output at its default. Regular, Alt and Export set
// Preview. AfterGeneration takes the alternate file when UseAltForBaby is on and the format's file
// otherwise, with PrinterWhenStored.
ReportRequest ReportCommands::hatchlingLabels(HatchlingLabels kind, const QStringList& ids) const
{
    using L = HatchlingLabels;
    // The label format is read only for the two kinds that call this lambda.
    const auto regular = [this] { return animalLabelReport(); };
    ReportRequest r;
    r.selection = FormulaText::in(QStringLiteral("Master"), QStringLiteral("Id"), ids);
    r.settingsTitle = QStringLiteral("Barcode Labels");
    switch (kind) {
    case L::Roll225x125:
        r.report = QStringLiteral("barcodelabelsingleroll.rpt");
        break;
    case L::Roll3x1:
        r.report = QStringLiteral("barcodelabelsinglerollfreedom.rpt");
        break;
    case L::Roll2x1:
        r.report = QStringLiteral("barcodelabelsingleroll_21.rpt");
        break;
    case L::Regular:
        r.report = regular();
        r.output = ReportRequest::Output::Preview;
        break;
    case L::Alt:
        r.report = QStringLiteral("barcodelabelsingleroll_alt.rpt");
        r.output = ReportRequest::Output::Preview;
        break;
    case L::Export:
        r.report = QStringLiteral("velmarkexportlabel.rpt");
        r.output = ReportRequest::Output::Preview;
        break;
    case L::AfterGeneration:
        r.report = m_ws.files().isOn(SettingFile::UseAltForBaby) ? QStringLiteral("barcodelabelsingleroll_alt.rpt")
                                                                 : regular();
        r.output = ReportRequest::Output::PrinterWhenStored;
        break;
    }
    return r;
}

// All three values come from PickList for the kind. The title carries the pick date, written in
// the form usDateFormat selects.
ReportRequest ReportCommands::pickList(PickList::Kind kind, const QDateTime& pickDate, bool usDateFormat)
{
    ReportRequest r;
    r.report = PickList::reportFile(kind);
    r.title = PickList::reportTitle(kind, pickDate, usDateFormat);
    r.settingsTitle = PickList::settingsTitle(kind);
    return r;
}

ReportRequest ReportCommands::vendorList()
{
    ReportRequest r;
    r.report = QStringLiteral("vendorlisting.rpt");
    r.exportFileName = QStringLiteral("Vendor List");
    return r;
}

// Uses the same two card files as the menu's cage cards, but selects every given Id and sets no
// settings title or export name.
ReportRequest ReportCommands::rackCageCards(bool fiveBySeven, const QStringList& ids)
{
    ReportRequest r;
    r.report = fiveBySeven ? QStringLiteral("cagecards5x7.rpt") : QStringLiteral("cagecards4x6.rpt");
    r.selection = FormulaText::in(QStringLiteral("Master"), QStringLiteral("Id"), ids);
    return r;
}

// The export name appends the rack as given: rack R1 gives "Rack Label R1".
ReportRequest ReportCommands::rackLabel(const QString& rack)
{
    ReportRequest r;
    r.report = QStringLiteral("rackbarcode.rpt");
    r.selection = FormulaText::equals(QStringLiteral("Rack"), QStringLiteral("rackId"), rack);
    r.settingsTitle = QStringLiteral("Barcode Labels");
    r.exportFileName = QStringLiteral("Rack Label ") + rack;
    return r;
}

ReportRequest ReportCommands::rackMaintenance()
{
    ReportRequest r;
    r.report = QStringLiteral("rackmaint.rpt");
    r.settingsTitle = activityAndFinancial();
    r.exportFileName = QStringLiteral("Rack Maintenance");
    return r;
}

// Selects the animal the same way the current-animal reports do; the export name carries its Id.
ReportRequest ReportCommands::receipt(const QString& id)
{
    ReportRequest r;
    r.report = QStringLiteral("rcpt.rpt");
    r.selection = currentAnimal(id);
    r.settingsTitle = activityAndFinancial();
    r.exportFileName = QStringLiteral("Receipt for ") + id;
    return r;
}
