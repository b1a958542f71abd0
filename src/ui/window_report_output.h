#pragma once

#include "report_runner.h"

#include <QPointer>
#include <QPrintPreviewDialog>
#include <functional>

class QPrinter;
class QWidget;
class Prompter;
class Workspace;

/**
 * The windows' report output: the preview window (opened maximised, with an export to PDF beside the print button)
 * or a printer this workstation knows. The finished callback runs when the preview closes or the pages were sent to
 * the printer, so the caller can give the focus back and restore the cursor.
 */
class WindowReportOutput : public ReportOutput
{
public:
    WindowReportOutput(QWidget* parent, Workspace& ws, Prompter& prompter);

    void setFinished(std::function<void()> finished) { m_finished = std::move(finished); }

    bool preview(const LaidOutReport& report, const ReportRequest& request, QString* error) override;
    bool print(const LaidOutReport& report, const QString& printer, QString* error) override;

    /** The preview window shown last, while it is open. */
    QPrintPreviewDialog* currentPreview() const { return m_preview; }

    /** Sets the printer's page to the report's page size and orientation, without margins. */
    static void setPage(QPrinter& printer, const LaidOutReport& report);

private:
    void exportPdf(const LaidOutReport& report, const QString& fileName);

    QWidget* m_parent;
    Workspace& m_ws;
    Prompter& m_prompter;
    std::function<void()> m_finished;
    QPointer<QPrintPreviewDialog> m_preview;
};
