#pragma once

#include "report_runner.h"

#include <QList>
#include <QStringList>

/**
 * The scanning window's "BarCodes" menu: each entry's place in the menu, the report it runs and its settings title.
 * The menu is built from this table; the key sheets and labels print every row they read, so no entry has a
 * selection.
 */
namespace ScanLabelCommands {

struct Entry
{
    QStringList path; // the submenus, then the entry's caption
    const char* report;
    const char* settingsTitle;
};

/** The entries in menu order. */
const QList<Entry>& menuEntries();

/** The run of an entry: its report, no selection, its settings title. */
ReportRequest request(const Entry& entry);

} // namespace ScanLabelCommands
