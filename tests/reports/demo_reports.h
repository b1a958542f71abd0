#pragma once

#include "demo_collection.h"
#include "demo_hatchlings.h"
#include "demo_history.h"
#include "demo_racks.h"
#include "pick_list.h"
#include "progress.h"
#include "report_definition.h"
#include "report_layout.h"
#include "report_locator.h"
#include "report_painter.h"
#include "report_query.h"
#include "workspace.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Each shipped report against the demo collection with its history, run as its command runs it: the command's
// selection for one animal where the command gives one, the parameters answered. Every one must lay out with rows,
// and the items a keeper looks for must be there (a barcode on a card, a photo, chart points).
class DemoReports : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_dir = new QTemporaryDir;
        s_ws = new Workspace(QDir(s_dir->path()).filePath(QStringLiteral("program")));
        s_ws->clock().setFixed(QDateTime(QDate(2024, 6, 15), QTime(9, 30)));
        QString error;
        ASSERT_TRUE(DemoCollection::create(*s_ws, QDir(s_dir->path()).filePath(QStringLiteral("inst")), &error))
            << error.toStdString();
        ASSERT_TRUE(DemoHistory::fill(*s_ws, &error)) << error.toStdString();
        ASSERT_TRUE(DemoHatchlings::hatch(*s_ws, &error)) << error.toStdString();
        ASSERT_TRUE(DemoRacks::house(*s_ws, &error)) << error.toStdString();
        NullProgress progress;
        PickList pickList(*s_ws, progress);
        ASSERT_TRUE(pickList.compute(PickList::Kind::Daily, s_ws->clock().today(), nullptr, &error))
            << error.toStdString();
    }
    static void TearDownTestSuite()
    {
        delete s_ws;
        delete s_dir;
    }
    /**
     * The report file read, run on the demo collection with the selection and parameters, and laid out; rowCount
     * receives the number of rows read. nullopt with the reason in error.
     */
    static std::optional<LaidOutReport> layOutDemo(const QString& report, const QString& selection,
                                                   const QMap<QString, ParameterValue>& params, QString* error,
                                                   qsizetype* rowCount = nullptr)
    {
        QFile f(ReportLocator::find(report, s_ws->installationPath(), error));
        if (!f.open(QIODevice::ReadOnly))
            return std::nullopt;
        const auto def = ReportDefinition::read(f.readAll(), error);
        if (!def)
            return std::nullopt;
        const auto rows = ReportQuery::run(s_ws->db(), *def, selection, params, s_ws->clock().today(), error);
        if (!rows)
            return std::nullopt;
        if (rowCount)
            *rowCount = rows->rows.size();
        ReportLayout::Context context;
        context.db = &s_ws->db();
        context.installationPath = s_ws->installationPath();
        context.printDate = s_ws->clock().now();
        context.params = params;
        return ReportLayout::layOut(*def, *rows, context, error);
    }
    /** Each page painted at the resolution into a PNG file in the folder; the files, or empty when one failed. */
    static QStringList renderPages(const LaidOutReport& report, const QTemporaryDir& dir, const QString& prefix,
                                   int dpi)
    {
        QStringList pngs;
        for (const LaidOutPage& page : report.pages) {
            pngs << dir.filePath(QStringLiteral("%1-%2.png").arg(prefix).arg(pngs.size()));
            if (!ReportPainter::renderPage(page, dpi).save(pngs.constLast()))
                return {};
        }
        return pngs;
    }

    /**
     * The pages written to a PDF file in the folder and read back with poppler's pdftotext (-layout keeps each
     * printed line on a line of its own); empty, with a test failure, when either step fails.
     */
    static QString pdfText(const LaidOutReport& report, const QTemporaryDir& dir, const QString& name)
    {
        const QString pdf = dir.filePath(name + QStringLiteral(".pdf"));
        QString error;
        if (!ReportPainter::writePdf(report, pdf, &error)) {
            ADD_FAILURE() << error.toStdString();
            return {};
        }
        QProcess text;
        text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        if (!text.waitForFinished(60000) || text.exitCode() != 0) {
            ADD_FAILURE() << "pdftotext failed on " << pdf.toStdString();
            return {};
        }
        return QString::fromUtf8(text.readAllStandardOutput());
    }

    static inline QTemporaryDir* s_dir = nullptr;
    static inline Workspace* s_ws = nullptr;
};
