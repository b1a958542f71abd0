/*
 * Holds the fixed list of entries for the scanning window's label and key-code menu and turns one
 * entry into a report run. Each entry pairs a menu path (the submenus, then the caption) with a
 * report file name and the title of the print settings it uses. The list is built once, on the
 * first call to menuEntries, and every caller shares that one instance in menu order. request
 * copies an entry's strings into a ReportRequest and derives the export file name from the report
 * name, leaving the selection at its default.
 */
#include "scan_label_commands.h"

namespace ScanLabelCommands {

namespace {

// Letter-size sheets print under the activity reports' settings, roll labels under the label printer's.
constexpr const char* kSheets = "Activity and Financial Reports";
constexpr const char* kRolls = "Barcode Labels";

} // namespace

// Entries that share leading path elements share those submenus, so the order here is also the
// order inside each submenu.
const QList<Entry>& menuEntries()
{
    // A function-local static is built on the first call only, and C++ makes that first build
    // thread-safe; the returned reference stays valid for the rest of the program.
    static const QList<Entry> entries{
        {{QStringLiteral("Animal Labels"), QStringLiteral("8160 Sheets")}, "barcodelable8160.rpt", kSheets},
        {{QStringLiteral("Animal Labels"), QStringLiteral("2.25 x 1.25 Inch Rolled")},
         "barcodelabelsingleroll.rpt",
         kRolls},
        {{QStringLiteral("Animal Labels"), QStringLiteral("3 x 1 Inch Rolled")},
         "barcodelabelsinglerollfreedom.rpt",
         kRolls},
        {{QStringLiteral("Animal Labels"), QStringLiteral("2 x 1 Inch Rolled")},
         "barcodelabelsingleroll_21.rpt",
         kRolls},
        {{QStringLiteral("Morph Labels"), QStringLiteral("2.25 x 1.25 Inch Rolled")}, "barcodemorphs.rpt", kRolls},
        {{QStringLiteral("Morph Labels"), QStringLiteral("3 x 1 Inch Rolled")}, "barcodemorphsfreedom.rpt", kRolls},
        {{QStringLiteral("Morph Labels"), QStringLiteral("2 x 1 Inch Rolled")}, "barcodemorphs21.rpt", kRolls},
        {{QStringLiteral("Feeder Scan Sheets"), QStringLiteral("Layout 1 (letter)")}, "scansheet.rpt", kSheets},
        {{QStringLiteral("Feeder Scan Sheets"), QStringLiteral("Layout 2 (letter)")}, "scansheet2.rpt", kSheets},
        {{QStringLiteral("Roll Label Feeder Codes"), QStringLiteral("2.25 x 1.25 Inch"), QStringLiteral("Feeders")},
         "scanfeedersroll.rpt",
         kRolls},
        {{QStringLiteral("Roll Label Feeder Codes"), QStringLiteral("2.25 x 1.25 Inch"), QStringLiteral("Food States")},
         "scansheetstateroll.rpt",
         kRolls},
        {{QStringLiteral("Roll Label Feeder Codes"), QStringLiteral("3 x 1 Inch"), QStringLiteral("Feeders")},
         "scanfeedersrollfreedom.rpt",
         kRolls},
        {{QStringLiteral("Roll Label Feeder Codes"), QStringLiteral("3 x 1 Inch"), QStringLiteral("Food States")},
         "scansheetstaterollfreedom.rpt",
         kRolls},
        {{QStringLiteral("Roll Label Feeder Codes"), QStringLiteral("2 x 1 Inch"), QStringLiteral("Feeders")},
         "scanfeedersroll21.rpt",
         kRolls},
        {{QStringLiteral("Roll Label Feeder Codes"), QStringLiteral("2 x 1 Inch"), QStringLiteral("Food States")},
         "scansheetstateroll21.rpt",
         kRolls},
        {{QStringLiteral("Breeding Scan Sheet")}, "scansheetbreeding.rpt", kSheets},
        {{QStringLiteral("Roll Label Breeding Codes"), QStringLiteral("2.25 x 1.25 Inch")},
         "scansheetbreedingroll.rpt",
         kRolls},
        {{QStringLiteral("Roll Label Breeding Codes"), QStringLiteral("3 x 1 Inch")},
         "scansheetbreedingrollfreedom.rpt",
         kRolls},
        {{QStringLiteral("Roll Label Breeding Codes"), QStringLiteral("2 x 1 Inch")},
         "scansheetbreedingroll21.rpt",
         kRolls},
        {{QStringLiteral("Rack Labels"), QStringLiteral("8160 Rack Sheet")}, "rackbarcodelabel8160.rpt", kSheets},
        {{QStringLiteral("Rack Labels"), QStringLiteral("2.25 x 1.25 Rack Singles")},
         "rackbarcodelabelsingleroll.rpt",
         kRolls},
        {{QStringLiteral("Rack Labels"), QStringLiteral("3 x 1 Inch")},
         "rackbarcodelabelsinglerollfreedom.rpt",
         kRolls},
        {{QStringLiteral("Rack Labels"), QStringLiteral("2 x 1 Inch")}, "rackbarcodelabelsingleroll21.rpt", kRolls},
        {{QStringLiteral("Maintenance Scan Sheet")}, "scansheetmaint.rpt", kSheets},
        {{QStringLiteral("Roll Label Maint. Codes"), QStringLiteral("2.25 x 1.25 Inch")},
         "scansheetmaintroll.rpt",
         kRolls},
        {{QStringLiteral("Roll Label Maint. Codes"), QStringLiteral("3 x 1 Inch")},
         "scansheetmaintrollfreedom.rpt",
         kRolls},
        {{QStringLiteral("Roll Label Maint. Codes"), QStringLiteral("2 x 1 Inch")}, "scansheetmaintroll21.rpt", kRolls},
        {{QStringLiteral("Roll Number Codes"), QStringLiteral("2.25 x 1.25")}, "scan_key_0to9.rpt", kRolls},
        {{QStringLiteral("Roll Number Codes"), QStringLiteral("3 x 1")}, "scan_key_0to9_freedom.rpt", kRolls},
        {{QStringLiteral("Roll Number Codes"), QStringLiteral("2 x 1")}, "scan_key_0to9_21.rpt", kRolls},
        {{QStringLiteral("Move to Enter Bad Egg Count Code")}, "scan_key_input_bad_eggs.rpt", kRolls},
        {{QStringLiteral("Generate Tracking Records Code")}, "scan_key_gentrack.rpt", kRolls},
        {{QStringLiteral("Finish Activity Code")}, "scan_key_finish_act.rpt", kRolls},
        {{QStringLiteral("Empty Tub Code")}, "scan_key_emptytub.rpt", kRolls},
        {{QStringLiteral("Start Batch Refusal Code")}, "scan_key_startrefu.rpt", kRolls},
        {{QStringLiteral("Save Clutch Info Code")}, "scan_key_saveclutch.rpt", kRolls},
        {{QStringLiteral("Wake Up Code")}, "scan_key_wakeup.rpt", kRolls},
        {{QStringLiteral("Print Label Code")}, "scan_key_printlabel.rpt", kRolls},
        {{QStringLiteral("Print Export Label")}, "scan_key_EXPORTlabel.rpt", kRolls},
    };
    return entries;
}

// The table holds plain Latin-1 C strings, so each one is converted to a QString here rather than
// stored as one.
ReportRequest request(const Entry& entry)
{
    ReportRequest r;
    r.report = QString::fromLatin1(entry.report);
    r.settingsTitle = QString::fromLatin1(entry.settingsTitle);
    // Every report name in the table ends in ".rpt", so dropping the last four characters leaves
    // the bare name: "scansheet.rpt" gives "scansheet".
    r.exportFileName = r.report.chopped(4);
    return r;
}

} // namespace ScanLabelCommands
