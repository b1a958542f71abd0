#pragma once

#include "report_runner.h"

/** The command line's report output: the pages go into a PDF file, whether the report would preview or print. */
class PdfReportOutput : public ReportOutput
{
public:
    explicit PdfReportOutput(QString path) : m_path(std::move(path)) {}

    bool preview(const LaidOutReport& report, const ReportRequest& request, QString* error) override;
    /** The stored printer is not used: the command line writes the file it was asked for. */
    bool print(const LaidOutReport& report, const QString& printer, QString* error) override;

    /** The pages written last (empty before a run). */
    int pagesWritten() const { return m_pages; }

private:
    QString m_path;
    int m_pages = 0;
};
