#pragma once

#include <QString>

class Workspace;

/** Where files the keeper exports (report PDFs, the rack sheet, the audit spreadsheet) go, and what they are called. */
namespace ExportFiles {

/** The report export path of the settings, or the installation's `exportreports/` when none is set. */
QString folder(const Workspace& ws);

/**
 * A file name made from a title: characters a file name may not hold (and that would make folders of a title such
 * as "Feeder Pick List for 12/13/2026 19:55:36") become dashes, and `ending` is added; "report" + `ending` when
 * nothing is left.
 */
QString nameFor(const QString& title, const QString& ending = QStringLiteral(".pdf"));

} // namespace ExportFiles
