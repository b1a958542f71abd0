#include "window_report_output.h"

#include "export_files.h"
#include "prompter.h"
#include "report_painter.h"
#include "workspace.h"

#include <QAction>
#include <QDir>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScreen>
#include <QToolBar>

WindowReportOutput::WindowReportOutput(QWidget* parent, Workspace& ws, Prompter& prompter)
    : m_parent(parent), m_ws(ws), m_prompter(prompter)
{
}

void WindowReportOutput::setPage(QPrinter& printer, const LaidOutReport& report)
{
    // The report's page size is as printed; the printer takes the portrait size and the orientation.
    const QSizeF portrait = report.landscape ? report.pageSize.transposed() : report.pageSize;
    const QPageSize size(portrait, QPageSize::Point, QString(), QPageSize::ExactMatch);
    printer.setFullPage(true);
    printer.setPageLayout(QPageLayout(size, report.landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                                      QMarginsF(0, 0, 0, 0), QPageLayout::Point));
}

bool WindowReportOutput::preview(const LaidOutReport& report, const ReportRequest& request, QString*)
{
    // Print in the preview goes to the printer stored for this workstation; a stored printer that is not there is
    // named, and the preview prints on the default printer.
    QPrinter* printer = nullptr;
    if (!request.printer.isEmpty()) {
        const QPrinterInfo info = QPrinterInfo::printerInfo(request.printer);
        if (info.isNull())
            m_prompter.warning(QStringLiteral("The printer \"%1\" is not available on this workstation; Print in the "
                                              "preview uses the default printer.")
                                   .arg(request.printer));
        else
            printer = new QPrinter(info, QPrinter::HighResolution);
    }
    auto* dialog = printer ? new QPrintPreviewDialog(printer, m_parent) : new QPrintPreviewDialog(m_parent);
    if (printer)
        QObject::connect(dialog, &QObject::destroyed, [printer]() { delete printer; });
    dialog->setObjectName(QStringLiteral("reportPreview"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(request.previewCaption.isEmpty() ? request.title : request.previewCaption);
    setPage(*dialog->printer(), report);

    // The dialog keeps its own copy of the pages: it repaints them whenever the keeper zooms or pages through.
    const LaidOutReport pages = report;
    QObject::connect(dialog, &QPrintPreviewDialog::paintRequested, dialog, [this, pages](QPrinter* printer) {
        QString error;
        if (!ReportPainter::print(pages, *printer, &error))
            m_prompter.error(error);
    });

    const QString fileName = request.exportFileName.isEmpty() ? request.title : request.exportFileName;
    auto* exportAction = new QAction(QStringLiteral("Export to PDF"), dialog);
    exportAction->setObjectName(QStringLiteral("exportPdf"));
    QObject::connect(exportAction, &QAction::triggered, dialog,
                     [this, pages, fileName]() { exportPdf(pages, fileName); });
    if (auto* toolbar = dialog->findChild<QToolBar*>()) {
        toolbar->addSeparator();
        toolbar->addAction(exportAction);
    } else {
        dialog->addAction(exportAction);
    }

    QObject::connect(dialog, &QDialog::finished, dialog, [this]() {
        if (m_finished)
            m_finished();
    });
    m_preview = dialog;
    // Maximised by the window manager; the screen's whole work area as well, for a desktop without one.
    const QScreen* screen = m_parent ? m_parent->screen() : QGuiApplication::primaryScreen();
    if (screen)
        dialog->setGeometry(screen->availableGeometry());
    dialog->showMaximized();
    return true;
}

void WindowReportOutput::exportPdf(const LaidOutReport& report, const QString& fileName)
{
    // The dialog opens in the report export path, made when it is missing; one that cannot be made is named and
    // the dialog opens in the home folder.
    QString folder = ExportFiles::folder(m_ws);
    if (!QDir().mkpath(folder)) {
        m_prompter.warning(QStringLiteral("The report export path %1 cannot be made.")
                               .arg(QDir::toNativeSeparators(folder)));
        folder = QDir::homePath();
    }
    const std::optional<QString> path = m_prompter.chooseFile(Prompter::FileMode::Save, QStringLiteral("Export to PDF"),
                                                              QDir(folder).filePath(ExportFiles::nameFor(fileName)),
                                                              QStringLiteral("PDF files (*.pdf)"));
    if (!path)
        return;
    QString error;
    if (!ReportPainter::writePdf(report, *path, &error))
        m_prompter.error(error);
}

bool WindowReportOutput::print(const LaidOutReport& report, const QString& printerName, QString* error)
{
    const QPrinterInfo info =
        printerName.isEmpty() ? QPrinterInfo::defaultPrinter() : QPrinterInfo::printerInfo(printerName);
    if (info.isNull()) {
        *error = printerName.isEmpty()
                     ? QStringLiteral("No default printer is set up on this workstation; nothing was printed.")
                     : QStringLiteral("The printer \"%1\" is not available on this workstation; nothing was printed.")
                           .arg(printerName);
        return false;
    }
    QPrinter printer(info, QPrinter::HighResolution);
    printer.setDocName(report.title);
    setPage(printer, report);
    if (!ReportPainter::print(report, printer, error))
        return false;
    if (m_finished)
        m_finished();
    return true;
}
