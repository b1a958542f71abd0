/*
 * Turns the scan text into report runs for barcode labels. codes() drops the first line and a
 * trailing empty line, and requests() builds either one run per code or a single run over the
 * whole list, each selecting on Mastercodes.code.
 */
#include "scan_labels.h"

#include "report_commands.h"
#include "selection_formula.h"

namespace {

const QString kTable = QStringLiteral("Mastercodes");
const QString kField = QStringLiteral("code");

} // namespace

QStringList ScanLabels::codes(const QStringList& lines)
{
    QStringList all = lines;
    if (!all.isEmpty() && all.last().isEmpty())
        all.removeLast();
    // Example: {"hdr", "A", "B", ""} gives {"A", "B"}; a text of one line, or none, gives an empty
    // list and so no runs.
    return all.mid(1);
}

QString ScanLabels::nothingToPrintMessage()
{
    return QStringLiteral("No label was printed: the labels are for the scanned lines from the second line on.");
}

QList<ReportRequest> ScanLabels::requests(Kind kind, const QStringList& lines) const
{
    const QStringList list = codes(lines);
    QList<ReportRequest> runs;
    if (list.isEmpty())
        return runs;
    ReportRequest r;
    r.settingsTitle = QStringLiteral("Main Screen Barcode Label");
    switch (kind) {
    case Kind::Standard:
        // Standard makes one equals-selection run per code and returns here, so the shared in-list
        // run below is never added for it.
        r.report = ReportCommands(m_ws).animalLabelReport();
        for (const QString& code : list) {
            r.selection = FormulaText::equals(kTable, kField, code);
            runs << r;
        }
        return runs;
    case Kind::Alt:
        r.report = QStringLiteral("barcodelabelsingleroll_alt.rpt");
        break;
    case Kind::Export:
        r.report = QStringLiteral("velmarkexportlabel.rpt");
        break;
    }
    // With one code the list names it twice, as the label commands always have.
    r.selection = FormulaText::in(kTable, kField, list.size() == 1 ? QStringList{list[0], list[0]} : list);
    runs << r;
    return runs;
}
