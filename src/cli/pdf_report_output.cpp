/*
 * A report output that writes the laid-out report to one PDF path and records its page count,
 * whether the report is previewed or printed.
 */
#include "pdf_report_output.h"

#include "report_painter.h"

bool PdfReportOutput::preview(const LaidOutReport& report, const ReportRequest&, QString* error)
{
    if (!ReportPainter::writePdf(report, m_path, error))
        return false;
    m_pages = int(report.pages.size());
    return true;
}

bool PdfReportOutput::print(const LaidOutReport& report, const QString&, QString* error)
{
    if (!ReportPainter::writePdf(report, m_path, error))
        return false;
    m_pages = int(report.pages.size());
    return true;
}
