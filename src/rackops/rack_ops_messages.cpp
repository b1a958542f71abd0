/*
 * Builds the user-facing texts shared by the rack operations, each from the rack, tub, printer or
 * path it is given.
 */
#include "rack_ops_messages.h"

namespace RackOpsMessages {

QString noSuchRack(const QString& rack)
{
    return QStringLiteral("Rack %1 not found.").arg(rack);
}

QString noSuchTub(const QString& rack, int tub)
{
    return QStringLiteral("Rack %1 has no tub %2.").arg(rack).arg(tub);
}

QString chooseRackHint(bool anyRack)
{
    return anyRack ? QStringLiteral("No rack is chosen.  Choose one under \"Select Rack\", scan a rack label, or make "
                                    "a new one with File > New Rack.")
                   : QStringLiteral("No rack has been made yet.  Make one with File > New Rack.");
}

// These three reasons are lower-case fragments without a final period, because each is inserted
// into sheetSaveAsPdfInstead() after "could not be printed: ", and that text adds the period.
QString sheetNoPrinter()
{
    return QStringLiteral("no printer is set up on this workstation");
}

QString sheetPrinterUnusable(const QString& printer)
{
    return QStringLiteral("the printer \"%1\" cannot be used").arg(printer);
}

QString sheetPrinterRefused(const QString& printer)
{
    return QStringLiteral("the printer \"%1\" did not take it").arg(printer);
}

QString sheetSaveAsPdfInstead(const QString& rack, const QString& why)
{
    // The two-argument arg() fills %1 and %2 in one pass.
    return QStringLiteral("The rack sheet of rack %1 could not be printed: %2.\n\nSave it as a PDF file instead?")
        .arg(rack, why);
}

QString sheetNotSaved(const QString& rack, const QString& path)
{
    return QStringLiteral("The rack sheet of rack %1 could not be saved as %2.").arg(rack, path);
}

} // namespace RackOpsMessages
