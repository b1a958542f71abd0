#include "report_definition.h"
#include "report_locator.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

QString reportsFolder() { return QStringLiteral(VEXLO_REPORTS_DIR); }

// The reports the program's commands run by name; each must be shipped and read without a fault.
const char* const kShipped[] = {
    "picklistnew.rpt",
    "picklist2.rpt",
    "lifetimeactivityall.rpt",
    "lifetimeactivityallasc.rpt",
    "singlelifetimeactivityallasc.rpt",
    "singlelifetimeactivityalldesc.rpt",
    "cagecards4x6.rpt",
    "cagecards5x7.rpt",
    "barcodelabelsingleroll.rpt",
    "barcodelabelsinglerollfreedom.rpt",
    "barcodelabelsingleroll_21.rpt",
    "clutchlabel.rpt",
    "clutchlabelfreedom.rpt",
    "clutchlabel_21.rpt",
    "invonhand.rpt",
    "growthchartsingle.rpt",
};

TEST(ReportFiles, EveryShippedReportIsThereAndReads)
{
    for (const char* name : kShipped) {
        SCOPED_TRACE(name);
        QFile file(QDir(reportsFolder()).filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QString error;
        const auto def = ReportDefinition::read(file.readAll(), &error);
        EXPECT_TRUE(def.has_value()) << error.toStdString();
    }
}

// Files in the folder that no command names (subreports) must read as well.
TEST(ReportFiles, EveryFileInTheFolderReads)
{
    const QStringList files = QDir(reportsFolder()).entryList({QStringLiteral("*.rpt")}, QDir::Files);
    EXPECT_GE(files.size(), qsizetype(std::size(kShipped)));
    for (const QString& name : files) {
        SCOPED_TRACE(name.toStdString());
        QFile file(QDir(reportsFolder()).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QString error;
        EXPECT_TRUE(ReportDefinition::read(file.readAll(), &error).has_value()) << error.toStdString();
    }
}

} // namespace
