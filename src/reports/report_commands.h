#pragma once

#include "pick_list.h"
#include "report_runner.h"

#include <QDateTime>
#include <QList>
#include <QString>

class Workspace;

/**
 * The report commands of the main window: for each, the report it runs, the selection built for the current animal,
 * the prompt lists, the printer settings title and the export file name. The window's menus and buttons are built
 * from this table and every command asks it for its request, so the table is the one place these values live.
 */
class ReportCommands
{
public:
    enum class Command {
        LifetimeCurrentAsc,
        LifetimeAllAsc,
        LifetimeCurrentDesc,
        LifetimeAllDesc,
        PickActivityCurrentAsc,
        PickActivityAllAsc,
        PickActivityCurrentDesc,
        PickActivityAllDesc,
        CageCard4x6Current,
        CageCard4x6All,
        CageCard5x7Current,
        CageCard5x7All,
        CageCardButton, // the current animal's card in the setup's card format
        GrowthChartCurrent,
        FeederInventoryOnHand,
        BarcodeLabel,      // the current animal's label in the setup's label format
        AltBarcodeLabel,   // the alternate size label, whatever the format
        ExportLabel,       // the export label
        EggHistoryLabel,   // the female's egg-laying history
        BarcodePriceLabel, // the price label in the setup's label format
        ClutchLabel,       // the current animal's clutch label in the setup's label format
        FamilyTree,
        CageLabels5164,
        CageLabels5164Barcodes,
        CageTypePopulation,
        GrowthChartSpecies,
        GrowthChartPick,
        FoodCostCurrent,
        FoodCostAll,
        SuperModel,
        PriceList,
        ProfitAndLoss,
        ProfitAndLossWithCosts,
        CollectionSummary,
        ExtendedCollectionSummary,
        CertificateFull,
        CertificateCondensed,
        PhotoId,
        SpecimenShort,
        SpecimenLifetimeByActivity,
        SpecimenLifetimeByDate,
        ProductionByClutch,
        ProductionDetailByMorph,
        MaleBreedingReport, // the current animal must be a male
    };

    /** The barcode labels of a clutch's hatchlings: the browser's three sizes and the "Clutch Data" tab's buttons. */
    enum class HatchlingLabels {
        Roll225x125,     // "2.25 x 1.25 Inch" of "Clutch Records"
        Roll3x1,         // "3 x 1 Inch"
        Roll2x1,         // "2 x 1 Inch"
        Regular,         // the setup's label format
        Alt,             // the alternate label
        Export,          // the export label
        AfterGeneration, // printed by hatchling generation: the setup's format, or the alternate label when chosen
    };

    /**
     * A menu entry: its submenu of "Reports" (empty: the "Reports" menu itself), its caption, the name tests and the
     * window know it by, and its short cut (portable text, e.g. "Alt+M"; empty: none).
     */
    struct MenuEntry
    {
        Command command;
        const char* submenu;
        const char* caption;
        const char* objectName;
        const char* shortcut = "";
    };

    /** The submenus of "Reports", in menu order. */
    static const QStringList& submenus();
    /** The entries of the "Reports" menu that run a report of this table, in menu order within their submenus. */
    static const QList<MenuEntry>& menuEntries();

    explicit ReportCommands(Workspace& ws);

    /**
     * The request of a command for the animal (and, for the clutch label, its clutch). The card and label formats
     * and the activity list are read now, so a change made since the last command applies.
     */
    ReportRequest request(Command command, const QString& id, const QString& clutchId = QString()) const;

    /**
     * Why the command does not run for the animal, as the keeper is told ("Male Breeding Report" on an animal that
     * is not a male); empty when it runs.
     */
    QString refusal(Command command, const QString& id) const;

    /**
     * The labels of the hatchlings with these IDs (in their order); ids must not be empty. The label format and the
     * alternate-label option are read now. Every label kind uses the printer and orientation stored under "Barcode
     * Labels"; the browser's labels take the stored preview choice too, the tab's buttons always preview, and the
     * labels after generation go straight to the printer when settings are stored.
     */
    ReportRequest hatchlingLabels(HatchlingLabels kind, const QStringList& ids) const;

    /**
     * The animal label of the setup's label format: 2.25 x 1.25 inch (also when none is chosen), 3 x 1 inch or
     * 2 x 1 inch. Read now, so a change in the setup applies to the next label.
     */
    QString animalLabelReport() const;

    /** The request of a computed pick list: its report, its title with the pick date, its settings title. */
    static ReportRequest pickList(PickList::Kind kind, const QDateTime& pickDate, bool usDateFormat);

    /** "View Vendor List": every vendor, no selection, no stored settings. */
    static ReportRequest vendorList();
    /** The receipt of a sale: the sold animal, under the activity and financial reports' settings. */
    static ReportRequest receipt(const QString& id);
    /** The cage cards of a rack's animals (ids not empty, in tub table order), without stored settings. */
    static ReportRequest rackCageCards(bool fiveBySeven, const QStringList& ids);
    /** The rack's barcode label, under the barcode labels' settings. */
    static ReportRequest rackLabel(const QString& rack);
    /** The maintenance report of every rack; which tasks are due is the report's own rule. */
    static ReportRequest rackMaintenance();

    /** The settings title shared by the activity and financial reports. */
    static QString activityAndFinancial() { return QStringLiteral("Activity and Financial Reports"); }

private:
    /** A field of the animal's record as stored; empty when there is no such animal. */
    QString animalField(const QString& id, const QString& field) const;
    /**
     * Offers the growth charts' dates from the first measurement of the animals (a condition on Activity a and
     * Master m, its values bound) to today; without a measurement the runner offers today.
     */
    void offerMeasuredDates(ReportRequest& request, const QString& animals, const QVariantList& values) const;
    /** The IDs of the active animals, in table order. */
    QStringList activeAnimalIds() const;

    Workspace& m_ws;
};
