#pragma once

#include <QString>

/** The messages the rack operations share. */
namespace RackOpsMessages {

QString noSuchRack(const QString& rack);
QString noSuchTub(const QString& rack, int tub);
/** The rack window's hint while it shows no rack: racks exist, or none was made yet. */
QString chooseRackHint(bool anyRack);

/** Why the rack sheet could not be printed: no printer set up, or the named printer unusable or refusing it. */
QString sheetNoPrinter();
QString sheetPrinterUnusable(const QString& printer);
QString sheetPrinterRefused(const QString& printer);
/** The offer to save the sheet as a PDF file after it could not be printed for the reason given. */
QString sheetSaveAsPdfInstead(const QString& rack, const QString& why);
QString sheetNotSaved(const QString& rack, const QString& path);

} // namespace RackOpsMessages
