#pragma once

#include "report_runner.h"

#include <QList>
#include <QStringList>

class Workspace;

/**
 * The labels the scanning window prints for the animals in its scan text: every line from the second on is taken
 * as an animal code as it stands (the first line is passed over). "Standard" prints one label of the setup's label
 * format per line; "ALT" and "Export Lbls." print one run of their label for the whole list. Each run selects by
 * `{Mastercodes.code}`, with the codes as escaped literals, under "Main Screen Barcode Label".
 */
class ScanLabels
{
public:
    enum class Kind { Standard, Alt, Export };

    explicit ScanLabels(Workspace& ws) : m_ws(ws) {}

    /** The codes the labels are for: the lines from the second on (a last empty line, after the last Enter, is none).
     */
    static QStringList codes(const QStringList& lines);
    /** The runs of a button for the scan text; empty when there is no line from the second on. */
    QList<ReportRequest> requests(Kind kind, const QStringList& lines) const;
    /** What the keeper is told when there is nothing to print. */
    static QString nothingToPrintMessage();

private:
    Workspace& m_ws;
};
