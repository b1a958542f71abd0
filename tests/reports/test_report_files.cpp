#include "animal_record.h"
#include "animal_sale.h"
#include "barcode_reader.h"
#include "builtin_lists.h"
#include "demo_reports.h"
#include "demo_collection.h"
#include "demo_hatchlings.h"
#include "demo_history.h"
#include "demo_racks.h"
#include "pick_list.h"
#include "progress.h"
#include "rack_reports.h"
#include "report_commands.h"
#include "report_definition.h"
#include "report_layout.h"
#include "report_locator.h"
#include "report_painter.h"
#include "report_query.h"
#include "report_runner.h"
#include "report_tables.h"
#include "scan_label_commands.h"
#include "scan_words.h"
#include "scripted_prompter.h"
#include "table_rows.h"
#include "test_home.h"
#include "workspace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QString reportsFolder()
{
    return QStringLiteral(VEXLO_REPORTS_DIR);
}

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
    "barcodelabelsingleroll_alt.rpt",
    "velmarkexportlabel.rpt",
    "egghistory.rpt",
    "barcode_pricelabel.rpt",
    "barcode_pricelabelfreedom.rpt",
    "barcode_pricelabel_21.rpt",
    "familytree.rpt",
    "invonhand.rpt",
    "growthchartsingle.rpt",
    "vendorlisting.rpt",
    "rcpt.rpt",
    "rackbarcode.rpt",
    "rackmaint.rpt",
    "TVN_BreedingScanSheet.rpt",
    "inventoryaudit_xlsexport.rpt",
    // the scanning window's "BarCodes" menu
    "barcodelable8160.rpt",
    "barcodemorphs.rpt",
    "barcodemorphsfreedom.rpt",
    "barcodemorphs21.rpt",
    "scansheet.rpt",
    "scansheet2.rpt",
    "scanfeedersroll.rpt",
    "scansheetstateroll.rpt",
    "scanfeedersrollfreedom.rpt",
    "scansheetstaterollfreedom.rpt",
    "scanfeedersroll21.rpt",
    "scansheetstateroll21.rpt",
    "scansheetbreeding.rpt",
    "scansheetbreedingroll.rpt",
    "scansheetbreedingrollfreedom.rpt",
    "scansheetbreedingroll21.rpt",
    "rackbarcodelabel8160.rpt",
    "rackbarcodelabelsingleroll.rpt",
    "rackbarcodelabelsinglerollfreedom.rpt",
    "rackbarcodelabelsingleroll21.rpt",
    "scansheetmaint.rpt",
    "scansheetmaintroll.rpt",
    "scansheetmaintrollfreedom.rpt",
    "scansheetmaintroll21.rpt",
    "scan_key_0to9.rpt",
    "scan_key_0to9_freedom.rpt",
    "scan_key_0to9_21.rpt",
    "scan_key_input_bad_eggs.rpt",
    "scan_key_gentrack.rpt",
    "scan_key_finish_act.rpt",
    "scan_key_emptytub.rpt",
    "scan_key_startrefu.rpt",
    "scan_key_saveclutch.rpt",
    "scan_key_wakeup.rpt",
    "scan_key_printlabel.rpt",
    "scan_key_EXPORTlabel.rpt",
    // the rest of the Reports menu
    "cagecards_avery 5164.rpt",
    "barcodecagecards_avery 5164.rpt",
    "cagetype_report.rpt",
    "growthchartspecies.rpt",
    "growthchartpick.rpt",
    "foodcostdaterange.rpt",
    "supermodel.rpt",
    "pricelist.rpt",
    "plreport.rpt",
    "plreport2.rpt",
    "collectionsummary.rpt",
    "extendedcollectionsummary.rpt",
    "cofo.rpt",
    "cofosingle.rpt",
    "cofophoto.rpt",
    "Specimen Data Report.rpt",
    "Specimen Lifetime Data Report.rpt",
    "Specimen Lifetime Data Report by Date.rpt",
    "productionbyclutch.rpt",
    "productiondetail.rpt",
    "malebreedingactivity.rpt",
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


// A stored settings row turns every report of its title to its orientation, so each report a command runs under a
// title must be drawn in the orientation the title's template row stores (else its items would be cut off).
TEST_F(DemoReports, EveryCommandsReportIsDrawnAsItsSettingsTitleTurnsIt)
{
    QMap<QString, bool> landscape;
    for (const BuiltinLists::ReportSettingsTemplate& row : BuiltinLists::reportSettingsTemplates())
        landscape.insert(row.title, row.orientation == QLatin1String("orLandscape"));
    QList<ReportRequest> requests;
    ReportCommands commands(*s_ws);
    for (int c = 0; c <= int(ReportCommands::Command::MaleBreedingReport); ++c)
        requests << commands.request(ReportCommands::Command(c), QStringLiteral("A1"), QStringLiteral("C1"));
    for (PickList::Kind kind : {PickList::Kind::Daily, PickList::Kind::Future, PickList::Kind::Problem})
        requests << ReportCommands::pickList(kind, s_ws->clock().now(), true);
    requests << ReportCommands::vendorList() << ReportCommands::receipt(QStringLiteral("A1"));
    for (const ReportRequest& request : requests) {
        if (request.settingsTitle.isEmpty())
            continue;
        SCOPED_TRACE(request.report.toStdString());
        ASSERT_TRUE(landscape.contains(request.settingsTitle)) << request.settingsTitle.toStdString();
        QString error;
        QFile f(ReportLocator::find(request.report, s_ws->installationPath(), &error));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << error.toStdString();
        const auto def = ReportDefinition::read(f.readAll(), &error);
        ASSERT_TRUE(def.has_value()) << error.toStdString();
        EXPECT_EQ(def->page.landscape, landscape.value(request.settingsTitle)) << request.settingsTitle.toStdString();
    }
}

TEST_F(DemoReports, EveryShippedReportLaysOutWithRows)
{
    // A female of the demo with feedings, measurements and a clutch.
    Database& db = s_ws->db();
    const QString female = db.scalar(QStringLiteral("SELECT FemaleID FROM Clutch WHERE COALESCE(barcode, '') <> '' "
                                                    "ORDER BY FemaleID LIMIT 1"))
                               .toString();
    ASSERT_FALSE(female.isEmpty());
    const QString clutch =
        db.scalar(QStringLiteral("SELECT ClutchID FROM Clutch WHERE FemaleID = ? ORDER BY ClutchID LIMIT 1"), {female})
            .toString();
    const QString sold =
        db.scalar(QStringLiteral("SELECT Id FROM Master WHERE soldto IS NOT NULL ORDER BY Id LIMIT 1")).toString();
    ASSERT_FALSE(sold.isEmpty());
    const QString one = FormulaText::equals(QStringLiteral("Master"), QStringLiteral("Id"), female);
    const auto all = ParameterValue::range(QDate(2000, 1, 1), QDate(2030, 1, 1));
    const QString growth =
        FormulaText::equals(QStringLiteral("Activity"), QStringLiteral("Id"), female) +
        QStringLiteral(" and {Activity.Activity} = \"Measurements\" and {Activity.Date} = {?DateRange}");
    const QString clutchLabel = one + QStringLiteral(" and ") +
                                FormulaText::equals(QStringLiteral("Clutch"), QStringLiteral("ClutchId"), clutch);
    using T = PageItem::Type;
    const QMap<QString, ParameterValue> none;
    const QMap<QString, ParameterValue> feed{
        {QStringLiteral("Activity"), ParameterValue::single(QStringLiteral("Feed"))}};
    const QList<std::tuple<QString, QString, QMap<QString, ParameterValue>, int, T>> cases{
        {"picklistnew.rpt", "", none, 1, T::Text},
        {"picklist2.rpt", "", none, 1, T::Box},
        {"lifetimeactivityall.rpt", one, none, 20, T::Text},
        {"lifetimeactivityallasc.rpt", "", none, 100, T::Text},
        {"singlelifetimeactivityallasc.rpt", one, feed, 5, T::Text},
        {"singlelifetimeactivityalldesc.rpt", "", feed, 100, T::Text},
        {"cagecards4x6.rpt", one, none, 1, T::Barcode},
        {"cagecards4x6.rpt", "", none, DemoCollection::animalCount(), T::Image},
        {"cagecards5x7.rpt", one, none, 1, T::Image},
        {"barcodelabelsingleroll.rpt", one, none, 1, T::Barcode},
        {"barcodelabelsinglerollfreedom.rpt", one, none, 1, T::Barcode},
        {"barcodelabelsingleroll_21.rpt", one, none, 1, T::Barcode},
        {"clutchlabel.rpt", clutchLabel, none, 1, T::Barcode},
        {"clutchlabelfreedom.rpt", clutchLabel, none, 1, T::Barcode},
        {"clutchlabel_21.rpt", clutchLabel, none, 1, T::Barcode},
        {"barcodelabelsingleroll_alt.rpt", one, none, 1, T::Barcode},
        {"velmarkexportlabel.rpt", one, none, 1, T::Barcode},
        {"egghistory.rpt", one, none, 1, T::Barcode},
        {"barcode_pricelabel.rpt", one, none, 1, T::Barcode},
        {"barcode_pricelabelfreedom.rpt", one, none, 1, T::Barcode},
        {"barcode_pricelabel_21.rpt", one, none, 1, T::Barcode},
        {"familytree.rpt", one, none, 1, T::Line},
        {"invonhand.rpt", "", none, 1, T::Text},
        {"growthchartsingle.rpt", growth, {{QStringLiteral("DateRange"), all}}, 3, T::Chart},
        {"vendorlisting.rpt", "", none, 6, T::Text},
        {"rcpt.rpt", ReportCommands::receipt(sold).selection.value(), none, 1, T::Text},
    };
    for (const auto& [name, selection, params, minimumRows, mustShow] : cases) {
        SCOPED_TRACE(name.toStdString());
        QString error;
        qsizetype rowCount = 0;
        const auto pages = layOutDemo(name, selection, params, &error, &rowCount);
        ASSERT_TRUE(pages.has_value()) << error.toStdString();
        EXPECT_GE(rowCount, minimumRows);
        ASSERT_FALSE(pages->pages.isEmpty());
        bool shown = false;
        for (const LaidOutPage& page : pages->pages)
            for (const PageItem& item : page.items)
                shown = shown || (item.type == mustShow && (mustShow != T::Image || !item.image.isNull()) &&
                                  (mustShow != T::Chart || item.points.size() >= 3));
        EXPECT_TRUE(shown);
    }
}

// The main window's labels of one animal: printed on a thermal printer (203 dpi) their barcode scans back to the
// animal's code; the price labels show the asking price, the egg history the female's clutches.
TEST_F(DemoReports, MainWindowLabelsScanBackToTheAnimalsCode)
{
    Database& db = s_ws->db();
    const QString female =
        db.scalar(QStringLiteral("SELECT FemaleID FROM Clutch WHERE COALESCE(N_eggslaidtotal, 0) > 0 "
                                 "ORDER BY FemaleID LIMIT 1"))
            .toString();
    ASSERT_FALSE(female.isEmpty());
    ASSERT_TRUE(db.exec(QStringLiteral("UPDATE Master2 SET AskingPrice = 1250.5 WHERE Id = ?"), {female}));
    const QString code = db.scalar(QStringLiteral("SELECT Code FROM mastercodes WHERE Id = ?"), {female}).toString();
    ASSERT_FALSE(code.isEmpty());
    const QString clutch =
        db.scalar(QStringLiteral("SELECT ClutchID FROM Clutch WHERE FemaleID = ? ORDER BY Date DESC LIMIT 1"), {female})
            .toString();
    const QString one = FormulaText::equals(QStringLiteral("Master"), QStringLiteral("Id"), female);
    const struct
    {
        const char* report;
        QString mustShow;
    } cases[] = {
        {"barcode_pricelabel.rpt", QStringLiteral("$1,250.50")},
        {"barcode_pricelabelfreedom.rpt", QStringLiteral("$1,250.50")},
        {"barcode_pricelabel_21.rpt", QStringLiteral("$1,250.50")},
        {"egghistory.rpt", clutch},
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.report);
        QString error;
        qsizetype rowCount = 0;
        const auto pages = layOutDemo(QString::fromLatin1(c.report), one, {}, &error, &rowCount);
        ASSERT_TRUE(pages.has_value()) << error.toStdString();
        ASSERT_EQ(rowCount, 1);
        ASSERT_EQ(pages->pages.size(), 1);
        QStringList texts;
        for (const PageItem& item : pages->pages.first().items) {
            if (item.type == PageItem::Type::Text)
                texts << item.text;
        }
        EXPECT_TRUE(texts.contains(c.mustShow)) << texts.join(QLatin1Char('|')).toStdString();
        const QString png = dir.filePath(QStringLiteral("label.png"));
        ASSERT_TRUE(ReportPainter::renderPage(pages->pages.first(), 203).save(png));
        EXPECT_EQ(BarcodeReader::scan(png), code);
    }
}

// The breeding scan sheet made from a station's scans: its barcodes scan back to exactly the codes scanned at that
// station (another station's scans in the shared table stay off it).
TEST_F(DemoReports, BreedingScanSheetScansBackToTheStationsCodes)
{
    Database& db = s_ws->db();
    const QStringList codes =
        TableRows::column(db, QStringLiteral("SELECT Code FROM mastercodes ORDER BY Code LIMIT 3"));
    ASSERT_EQ(codes.size(), 3);
    ASSERT_TRUE(db.exec(QStringLiteral("DELETE FROM scan")));
    int num = 0;
    for (const QString& code : codes.mid(0, 2))
        ASSERT_TRUE(
            db.exec(QStringLiteral("INSERT INTO scan (Num, Station, Codeid, Qty) VALUES (?, 'Station01', ?, 1)"),
                    {++num, code}));
    ASSERT_TRUE(db.exec(QStringLiteral("INSERT INTO scan (Num, Station, Codeid, Qty) VALUES (?, 'Station02', ?, 1)"),
                        {++num, codes.at(2)}));
    QString error;
    const auto pages = layOutDemo(QStringLiteral("TVN_BreedingScanSheet.rpt"),
                                  QStringLiteral("{scan.Station} = \"Station01\""), {}, &error);
    ASSERT_TRUE(pages.has_value()) << error.toStdString();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QStringList pngs = renderPages(*pages, dir, QStringLiteral("sheet"), 300);
    ASSERT_FALSE(pngs.isEmpty());
    QStringList decoded = BarcodeReader::scan(pngs).split(QLatin1Char('\n'));
    decoded.sort();
    EXPECT_EQ(decoded, codes.mid(0, 2));
    ASSERT_TRUE(db.exec(QStringLiteral("DELETE FROM scan")));
}

/** Writes what the runner hands it into a PDF, whether the settings ask for the preview or the printer. */
class PdfOutput : public ReportOutput
{
public:
    explicit PdfOutput(QString path) : m_path(std::move(path)) {}
    bool preview(const LaidOutReport& report, const ReportRequest&, QString* error) override
    {
        return ReportPainter::writePdf(report, m_path, error);
    }
    bool print(const LaidOutReport& report, const QString&, QString* error) override
    {
        return ReportPainter::writePdf(report, m_path, error);
    }

private:
    QString m_path;
};

// A sale completed as the customers window completes it, then its receipt as the command prints it: the page shows
// the company, the animal, the buyer and the price.
TEST_F(DemoReports, TheReceiptOfASaleRendersToPdfWithTheAnimalBuyerAndPrice)
{
    Database& db = s_ws->db();
    const QString id =
        db.scalar(QStringLiteral("SELECT Id FROM Master WHERE soldto IS NULL AND COALESCE(Dead, 0) = 0 ORDER BY Id"))
            .toString();
    ASSERT_FALSE(id.isEmpty());
    ScriptedPrompter prompter;
    prompter.watch(db);
    NullProgress progress;
    AnimalRecord record(*s_ws, prompter, progress);
    ASSERT_TRUE(record.refresh());
    ASSERT_TRUE(record.moveTo(id));
    AnimalSale sale(*s_ws, record, prompter);
    sale.start();
    const QString buyer = QStringLiteral("Kim O'Hara");
    // The demo animal sits in a rack: the sale's Save offers to take it off; No stores the sale as it is.
    ASSERT_FALSE(db.scalar(QStringLiteral("SELECT rackid FROM Master WHERE Id = ?"), {id}).toString().isEmpty());
    prompter.queueAnswer(Prompter::Answer::No);
    ASSERT_TRUE(sale.complete(QStringLiteral("1185.5"), QStringLiteral("12/13/2026"), buyer));
    EXPECT_EQ(prompter.texts(),
              QStringList{QStringLiteral("Would you like to remove this animal from the rack location?")});
    prompter.clear();

    const QString pdf = QDir(s_dir->path()).filePath(QStringLiteral("receipt.pdf"));
    PdfOutput output(pdf);
    ReportRunner runner(*s_ws, prompter, output);
    const ReportRequest request = ReportCommands::receipt(id);
    EXPECT_EQ(request.settingsTitle, QStringLiteral("Activity and Financial Reports"));
    const ReportRunner::Outcome outcome = runner.run(request);
    ASSERT_TRUE(outcome == ReportRunner::Outcome::Previewed || outcome == ReportRunner::Outcome::Printed)
        << runner.lastError().toStdString();
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished(30000));
    const QString page = QString::fromUtf8(text.readAllStandardOutput());
    const QString company = db.scalar(QStringLiteral("SELECT Name FROM usersetup")).toString();
    for (const QString& shown :
         {company, id, buyer, QStringLiteral("1,185.50"), QStringLiteral("12/13/2026"), QStringLiteral("RECEIPT")})
        EXPECT_TRUE(page.contains(shown)) << shown.toStdString() << "\n" << page.toStdString();
    EXPECT_EQ(page.count(QStringLiteral("RECEIPT")), 1) << "one receipt: the sold animal only";
    EXPECT_TRUE(prompter.shown().isEmpty());
}

/** The text of a PDF as poppler reads it, each printed line on a line of its own. */
QString pdfLines(const QString& pdf)
{
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    EXPECT_TRUE(text.waitForFinished(30000));
    return QString::fromUtf8(text.readAllStandardOutput());
}

// "Growth Chart (current animal)" as the menu runs it, the dates offered taken as they are: they run from the
// animal's first measurement to today (2024-06-15), so every measurement is on the page, and the page names the
// animal.
TEST_F(DemoReports, TheGrowthChartOpensOnTheAnimalsWholeGrowthAndNamesIt)
{
    Database& db = s_ws->db();
    const QString id = db.scalar(QStringLiteral("SELECT Id FROM Activity WHERE Activity = 'Measurements' AND "
                                                "Weight > 0 GROUP BY Id HAVING COUNT(*) >= 3 ORDER BY Id"))
                           .toString();
    ASSERT_FALSE(id.isEmpty());
    const QString name = db.scalar(QStringLiteral("SELECT Name FROM Master WHERE Id = ?"), {id}).toString();
    const QStringList dates = TableRows::column(
        db, QStringLiteral("SELECT Date FROM Activity WHERE Id = ? AND Activity = 'Measurements' ORDER BY Date"), {id});
    ASSERT_GE(dates.size(), 3);
    ASSERT_FALSE(name.isEmpty());

    const QString pdf = QDir(s_dir->path()).filePath(QStringLiteral("growth.pdf"));
    PdfOutput output(pdf);
    ScriptedPrompter prompter;
    prompter.queueOfferedDates();
    ReportRunner runner(*s_ws, prompter, output);
    const ReportRunner::Outcome outcome =
        runner.run(ReportCommands(*s_ws).request(ReportCommands::Command::GrowthChartCurrent, id));
    ASSERT_TRUE(outcome == ReportRunner::Outcome::Previewed || outcome == ReportRunner::Outcome::Printed)
        << runner.lastError().toStdString();
    ASSERT_EQ(prompter.shown().size(), 1);
    EXPECT_EQ(prompter.shown()[0].offered.from, QDate::fromString(dates.first(), Qt::ISODate));
    EXPECT_EQ(prompter.shown()[0].offered.to, QDate(2024, 6, 15));

    const QString text = pdfLines(pdf);
    EXPECT_TRUE(text.simplified().contains(QStringLiteral("Growth Chart: %1 %2").arg(id, name)))
        << text.toStdString();
    const auto shown = [](const QString& stored) {
        return QDate::fromString(stored, Qt::ISODate).toString(QStringLiteral("MM/dd/yyyy"));
    };
    EXPECT_TRUE(text.contains(QStringLiteral("Measurements %1 - %2").arg(shown(dates.first()), "06/15/2024")))
        << text.toStdString();
    for (const QString& date : dates)
        EXPECT_TRUE(text.contains(shown(date))) << date.toStdString();
}

// "Certificate of Origin (full)" prints the photos chosen for certificates; for an animal without one (every demo
// animal) the keeper is told and no page is printed or shown, not even a blank one.
TEST_F(DemoReports, AReportWhoseSelectionFindsNoRowsPrintsNoPage)
{
    Database& db = s_ws->db();
    const QStringList ids = TableRows::column(
        db, QStringLiteral("SELECT Id FROM Master m WHERE NOT EXISTS (SELECT 1 FROM Photos p WHERE p.Id = m.Id AND "
                           "p.cofo = 1) ORDER BY Id"));
    ASSERT_EQ(ids.size(), db.scalar(QStringLiteral("SELECT COUNT(*) FROM Master")).toInt());
    const QString pdf = QDir(s_dir->path()).filePath(QStringLiteral("certificate.pdf"));
    PdfOutput output(pdf);
    ScriptedPrompter prompter;
    ReportRunner runner(*s_ws, prompter, output);
    for (const QString& id : ids) {
        SCOPED_TRACE(id.toStdString());
        prompter.clear();
        EXPECT_EQ(runner.run(ReportCommands(*s_ws).request(ReportCommands::Command::CertificateFull, id)),
                  ReportRunner::Outcome::NoRecords);
        EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("No records to print.")});
        EXPECT_FALSE(QFileInfo::exists(pdf));
    }
}

// The maintenance report marks as due what is past its schedule, on 13 Dec 2026 (the fixture's clock): rack A's
// water (8 days, every 7) and rack B's spot clean (never done) and substrate (30 days, every 30), not what is within
// its schedule, has none, or was done today.
TEST(RackMaintenanceReport, ListsTasksPastTheirScheduleAsDue)
{
    TestHome home;
    Workspace& ws = home.workspace();
    TableRows::insert(ws.db(), QStringLiteral("rack"),
                      {{"Rackid", "Rack A"},
                       {"lastwater", "20261205"},
                       {"waterdue", 7},
                       {"lastspot", "20261213"},
                       {"spotdue", 3},
                       {"lastsub", QVariant()},
                       {"subdue", 0}});
    TableRows::insert(ws.db(), QStringLiteral("rack"),
                      {{"Rackid", "Rack B"},
                       {"lastwater", "20261207"},
                       {"waterdue", 7},
                       {"lastspot", QVariant()},
                       {"spotdue", 2},
                       {"lastsub", "20261113"},
                       {"subdue", 30}});
    const QString pdf = QDir(home.installationPath()).filePath(QStringLiteral("rackmaint.pdf"));
    PdfOutput output(pdf);
    ScriptedPrompter prompter;
    ReportRunner runner(ws, prompter, output);
    const ReportRunner::Outcome outcome = runner.run(RackReports::maintenance());
    ASSERT_TRUE(outcome == ReportRunner::Outcome::Previewed || outcome == ReportRunner::Outcome::Printed)
        << runner.lastError().toStdString();
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished(30000));
    const QStringList lines = QString::fromUtf8(text.readAllStandardOutput()).split(QLatin1Char('\n'));
    const auto line = [&](const QString& start) {
        for (const QString& l : lines) {
            if (l.trimmed().startsWith(start))
                return l.simplified();
        }
        return QString();
    };
    // Each rack's line: its dates as the keeper reads them, the due marks, then the tasks due.
    EXPECT_EQ(line(QStringLiteral("Rack A")), QStringLiteral("Rack A 12/05/2026 DUE 12/13/2026 Never Water"));
    EXPECT_EQ(line(QStringLiteral("Rack B")),
              QStringLiteral("Rack B 12/07/2026 Never DUE 11/13/2026 DUE Spot Substrate"));
    // Under them, the days since and the schedules.
    const QString all = lines.join(QLatin1Char('\n'));
    for (const char* shown :
         {"8 days ago", "every 7", "0 days ago", "every 3", "6 days ago", "every 2", "30 days ago", "every 30"})
        EXPECT_TRUE(all.contains(QLatin1String(shown))) << shown << "\n" << all.toStdString();
    EXPECT_FALSE(all.contains(QLatin1String("20261205")));
    EXPECT_TRUE(prompter.shown().isEmpty());
}

} // namespace

namespace {

// What the key sheets and roll labels carry: the command words a scanner sends, each ended by the default token
// separator so that the next word of a batch line can follow (the live scan clears the separator on its own).
const QStringList kFoodStates{"STATELV^", "STATEPK^", "STATEFT^", "REFU^", "SENT^", "FORC^"};
const QStringList kBreeding{"PAIR^", "COUR^", "COPU^", "FOLL^", "OVUL^", "SEPA^", "POVS^", "KLCH^", "LTTR^"};
const QStringList kMaintenance{"WATR^", "SUBC^", "SPOT^", "SHED^", "DEFE^", "URAT^", "OPAQ^", "WGHT^"};
const QStringList kDigits{"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};

QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

} // namespace

// Every report of the "BarCodes" menu, run as the menu runs it against the demo collection: it lays out, and its
// barcodes scan back (at 300 dpi) to exactly the texts the program reacts to.
TEST_F(DemoReports, EveryBarCodesMenuReportScansBackToWhatTheProgramReadsFromIt)
{
    Database& db = s_ws->db();
    const auto column = [&db](const char* sql) { return TableRows::column(db, QString::fromLatin1(sql)); };
    const QStringList feeders = column("SELECT 'FEED' || code || '^' FROM fooditems WHERE COALESCE(code, '') <> ''");
    const QStringList morphs = column("SELECT '@' || Code || '^' FROM morph WHERE COALESCE(Code, '') <> ''");
    const QStringList racks = column("SELECT 'RACK' || code FROM rack WHERE COALESCE(code, '') <> ''");
    const QStringList animals =
        column("SELECT mastercodes.Code FROM Master JOIN mastercodes ON mastercodes.Id = Master.Id");
    ASSERT_FALSE(feeders.isEmpty());
    ASSERT_FALSE(morphs.isEmpty());
    ASSERT_FALSE(racks.isEmpty());
    ASSERT_FALSE(animals.isEmpty());

    const QMap<QString, QStringList> expected{
        {"barcodelable8160.rpt", animals},
        {"barcodemorphs.rpt", morphs},
        {"barcodemorphsfreedom.rpt", morphs},
        {"barcodemorphs21.rpt", morphs},
        {"scansheet.rpt", feeders + kFoodStates},
        {"scansheet2.rpt", feeders + kFoodStates},
        {"scanfeedersroll.rpt", feeders},
        {"scanfeedersrollfreedom.rpt", feeders},
        {"scanfeedersroll21.rpt", feeders},
        {"scansheetstateroll.rpt", kFoodStates},
        {"scansheetstaterollfreedom.rpt", kFoodStates},
        {"scansheetstateroll21.rpt", kFoodStates},
        {"scansheetbreeding.rpt", kBreeding},
        {"scansheetbreedingroll.rpt", kBreeding},
        {"scansheetbreedingrollfreedom.rpt", kBreeding},
        {"scansheetbreedingroll21.rpt", kBreeding},
        {"rackbarcodelabel8160.rpt", racks},
        {"rackbarcodelabelsingleroll.rpt", racks},
        {"rackbarcodelabelsinglerollfreedom.rpt", racks},
        {"rackbarcodelabelsingleroll21.rpt", racks},
        {"scansheetmaint.rpt", kMaintenance},
        {"scansheetmaintroll.rpt", kMaintenance},
        {"scansheetmaintrollfreedom.rpt", kMaintenance},
        {"scansheetmaintroll21.rpt", kMaintenance},
        {"scan_key_0to9.rpt", kDigits},
        {"scan_key_0to9_freedom.rpt", kDigits},
        {"scan_key_0to9_21.rpt", kDigits},
        // Keys of the main window's short cuts: a scanner that sends control characters as Ctrl+key types
        // Ctrl+T (0x14), Ctrl+- (Ctrl+_, 0x1f) and Ctrl+6 (Ctrl+^, 0x1e). Tab (0x09) moves on from "Final Number
        // Hatchlings" to the bad egg count, Enter (0x0d) presses the activity window's OK, and the rack build takes
        // the word EMPTY as a blank line.
        {"scan_key_input_bad_eggs.rpt", {"\t"}},
        {"scan_key_gentrack.rpt", {"\x14"}},
        {"scan_key_finish_act.rpt", {"\r"}},
        {"scan_key_emptytub.rpt", {"EMPTY"}},
        {"scan_key_startrefu.rpt", {"REFU"}},
        {"scan_key_saveclutch.rpt", {"\x1f"}},
        {"scan_key_wakeup.rpt", {"\x1e"}},
        {"scan_key_printlabel.rpt", {"PRINT"}},
        {"scan_key_EXPORTlabel.rpt", {"EXPORT"}},
        // the animal rolls are the main window's labels too
        {"barcodelabelsingleroll.rpt", animals},
        {"barcodelabelsinglerollfreedom.rpt", animals},
        {"barcodelabelsingleroll_21.rpt", animals},
    };
    ASSERT_EQ(expected.size(), ScanLabelCommands::menuEntries().size());

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const ScanLabelCommands::Entry& entry : ScanLabelCommands::menuEntries()) {
        const ReportRequest request = ScanLabelCommands::request(entry);
        SCOPED_TRACE(request.report.toStdString());
        ASSERT_TRUE(expected.contains(request.report));
        EXPECT_FALSE(request.selection.has_value());
        QString error;
        const auto pages = layOutDemo(request.report, QString(), {}, &error);
        ASSERT_TRUE(pages.has_value()) << error.toStdString();
        const QStringList pngs = renderPages(*pages, dir, request.report, 300);
        ASSERT_EQ(pngs.size(), pages->pages.size());
        QStringList wanted = expected.value(request.report);
        // The feeder sheets repeat the food states and feeding marks on every page.
        for (qsizetype page = 1; page < pages->pages.size() && request.report.startsWith(QStringLiteral("scansheet")) &&
                                 wanted.size() > kFoodStates.size() && wanted.endsWith(kFoodStates.constLast());
             ++page)
            wanted += kFoodStates;
        QStringList encoded;
        for (const LaidOutPage& page : pages->pages)
            for (const PageItem& item : page.items)
                if (item.type == PageItem::Type::Barcode)
                    encoded << item.text;
        EXPECT_EQ(sorted(encoded), sorted(wanted));
        const QString decoded = BarcodeReader::scan(pngs);
        EXPECT_EQ(sorted(decoded.split(QLatin1Char('\n'))), sorted(wanted));
        for (const QString& png : std::as_const(pngs))
            QFile::remove(png);
    }
}

// The words on the key sheets are read from the report files, so they are checked against the scan words here: each
// is one the parser or the live scan reacts to, and every word they react to is on a sheet.
TEST(KeySheets, EveryWordOnTheSheetsIsAScanWordAndEveryScanWordIsOnASheet)
{
    QStringList onSheets;
    for (const QString& code : kFoodStates + kBreeding + kMaintenance)
        onSheets << code.chopped(1);
    onSheets << QStringLiteral("REFU") << QStringLiteral("PRINT") << QStringLiteral("EXPORT")
             << QStringLiteral("EMPTY");

    QStringList reactedTo = ScanWords::breedingWords() + ScanWords::observationWords();
    for (const auto& [word, state] : ScanWords::foodStateWords())
        reactedTo << word;
    reactedTo << ScanWords::weight() << ScanWords::refused() << ScanWords::scented() << ScanWords::forced()
              << ScanWords::printLabel() << ScanWords::exportLabel() << ScanWords::emptyTub();

    for (const QString& word : std::as_const(onSheets))
        EXPECT_TRUE(reactedTo.contains(word)) << word.toStdString();
    for (const QString& word : std::as_const(reactedTo))
        EXPECT_TRUE(onSheets.contains(word)) << word.toStdString();
}

namespace {

// The fields that hold an ID or a code, as the data model names them: an animal's, clutch's or rack's ID, the male a
// female was paired with, the extra sires, scan and morph codes, the food state (FT, LV). They print whole.
bool holdsIdOrCode(const QString& field)
{
    static const QRegularExpression id(
        QStringLiteral("^(.*id|pairedwith|sire[2-5]|code|codeid|barcode|foodstate|fstate|station|male)$"),
        QRegularExpression::CaseInsensitiveOption);
    return id.match(field).hasMatch();
}

// A value as wide as its field: capital W's (the widest letter) behind a tag naming the column, so that a value
// found on the page is this field's and no other's.
QString fullWidthValue(int column, int width)
{
    QString value = QStringLiteral("Q%1").arg(column, 3, 10, QLatin1Char('0'));
    value += QString(std::max(0, width - int(value.size())), QLatin1Char('W'));
    return value.left(width);
}

// Free text: a note of 60 words, each numbered, so that a cut note misses its last words.
QString longNote(int column)
{
    QStringList words{QStringLiteral("Note%1").arg(column)};
    for (int w = 1; w < 60; ++w)
        words << QStringLiteral("word%1").arg(w);
    return words.join(QLatin1Char(' '));
}

QString collapsed(QString text)
{
    return text.replace(QRegularExpression(QStringLiteral("\\s+")), QStringLiteral(" "));
}

} // namespace

// Every report in the folder laid out with one row whose fields are all as wide as the data model lets them be, and
// printed to PDF: every ID and code a text or barcode shows is on the page whole, and a note shows all its words
// (labels are cut from fixed stock: a note there only has to stay inside its box).
TEST_F(DemoReports, EveryReportPrintsIdsAndCodesWholeAtTheirFieldsFullWidth)
{
    const QDate day(2024, 6, 15);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QStringList files = QDir(reportsFolder()).entryList({QStringLiteral("*.rpt")}, QDir::Files);
    int checked = 0;
    for (const QString& name : files) {
        SCOPED_TRACE(name.toStdString());
        QFile file(QDir(reportsFolder()).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QString error;
        const auto def = ReportDefinition::read(file.readAll(), &error);
        ASSERT_TRUE(def.has_value()) << error.toStdString();
        if (def->inlineRows)
            continue; // key sheets print the fixed words written in the file
        QMap<QString, ParameterValue> params;
        for (const ReportParameter& p : def->parameters) {
            using PT = ReportParameter::Type;
            params.insert(p.name, p.type == PT::DateRange ? ParameterValue::range(day.addYears(-1), day)
                                  : p.type == PT::Date    ? ParameterValue::single(day)
                                  : p.type == PT::Number  ? ParameterValue::single(1)
                                                          : ParameterValue::single(QStringLiteral("Feed")));
        }
        const auto statement = ReportQuery::build(*def, QString(), params, day, &error);
        ASSERT_TRUE(statement.has_value()) << error.toStdString();

        ReportRows rows;
        rows.columns = statement->columns;
        rows.highlightKeys = statement->highlightKeys;
        QVariantList row;
        for (int c = 0; c < rows.columns.size(); ++c) {
            rows.index.insert(rows.columns.at(c).toLower(), c);
            const QString column = rows.columns.at(c);
            const ReportField field{column.section(QLatin1Char('.'), 0, 0), column.section(QLatin1Char('.'), 1)};
            const Schema::Table* table = ReportTables::table(field.table);
            const Schema::Field* f = table ? table->field(field.field) : nullptr;
            using FT = Schema::FieldType;
            switch (ReportDefinition::fieldType(field)) {
            case FT::Text:
                row << fullWidthValue(c, f && f->width > 0 ? f->width : 20);
                break;
            case FT::Memo:
                row << longNote(c);
                break;
            case FT::Date:
                row << day;
                break;
            case FT::Float:
            case FT::Integer:
                row << 12345;
                break;
            case FT::Boolean:
                row << 1;
                break;
            case FT::Blob:
            case FT::Graphic:
                row << QVariant();
                break;
            }
        }
        for (int k = 0; k < rows.highlightKeys.size(); ++k)
            row << 1; // every condition holds: every conditional item prints
        rows.rows << row;

        ReportLayout::Context context;
        context.db = &s_ws->db();
        context.installationPath = s_ws->installationPath();
        context.printDate = QDateTime(day, QTime(9, 30));
        context.params = params;
        const auto pages = ReportLayout::layOut(*def, rows, context, &error);
        ASSERT_TRUE(pages.has_value()) << error.toStdString();
        const QString printed = collapsed(pdfText(*pages, dir, QStringLiteral("wide")));

        // What the report's texts and barcodes show of the row.
        QList<const ReportBand*> bands{&def->reportHeader, &def->pageHeader, &def->detail, &def->reportFooter,
                                       &def->pageFooter};
        for (const ReportGroup& g : def->groups)
            bands << &g.header << &g.footer;
        QSet<QString> shown;
        for (const ReportBand* band : std::as_const(bands)) {
            for (const ReportItem& item : band->items) {
                if (item.type == ReportItem::Type::Barcode && !item.field.isEmpty() && item.showText)
                    shown << item.field.text();
                if (item.type != ReportItem::Type::Text && !(item.type == ReportItem::Type::Barcode && item.showText))
                    continue;
                for (const TextPart& part : item.text) {
                    if (part.kind == TextPart::Kind::Field && part.format.isEmpty())
                        shown << part.field.text();
                }
            }
        }
        for (const QString& column : std::as_const(shown)) {
            const int c = int(rows.index.value(column.toLower(), -1));
            ASSERT_GE(c, 0) << column.toStdString();
            const QString field = column.section(QLatin1Char('.'), 1);
            const QString value = row.at(c).toString();
            if (ReportDefinition::fieldType({column.section(QLatin1Char('.'), 0, 0), field}) == Schema::FieldType::Memo) {
                // Read where the note is printed (its neighbours on the same lines would mix in elsewhere).
                for (int p = 0; p < pages->pages.size(); ++p) {
                    for (const PageItem& item : pages->pages.at(p).items) {
                        if (item.type != PageItem::Type::Text || !item.text.contains(value))
                            continue;
                        const QRect area = item.rect.adjusted(-1, -1, 1, 1).toAlignedRect();
                        QProcess crop;
                        crop.start(QStringLiteral("pdftotext"),
                                   {QStringLiteral("-f"), QString::number(p + 1), QStringLiteral("-l"),
                                    QString::number(p + 1), QStringLiteral("-r"), QStringLiteral("72"),
                                    QStringLiteral("-x"), QString::number(area.x()), QStringLiteral("-y"),
                                    QString::number(area.y()), QStringLiteral("-W"), QString::number(area.width()),
                                    QStringLiteral("-H"), QString::number(area.height()),
                                    dir.filePath(QStringLiteral("wide.pdf")), QStringLiteral("-")});
                        ASSERT_TRUE(crop.waitForFinished(30000));
                        const QString there = collapsed(QString::fromUtf8(crop.readAllStandardOutput()));
                        EXPECT_TRUE(there.contains(value)) << column.toStdString() << " is cut: " << there.toStdString();
                    }
                }
            } else if (holdsIdOrCode(field)) {
                EXPECT_TRUE(printed.contains(value))
                    << column.toStdString() << " (" << value.size() << " characters) is cut: " << printed.toStdString();
            }
            ++checked;
        }
    }
    EXPECT_GT(checked, 100);
}
