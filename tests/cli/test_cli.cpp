/*
 * Tests of vexlo-cli that run the real program in its own process and check only what it gives
 * back: its exit status, its standard output split into lines, its standard error, and the files
 * and database rows it leaves. Each test builds a TestHome, seeds the database through its
 * Workspace, and where a test closes that database it does so before the command runs. Commands
 * whose output depends on the day are given a fixed clock with --now. PDF results are read back
 * with the poppler tools pdfinfo and pdftotext, which have to be found by name when the process
 * starts.
 */
#include "chain_messages.h"
#include "schema.h"
#include "settings_files.h"
#include "table_rows.h"
#include "test_home.h"
#include "upgrade_chain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

// One finished run of the command: status is the exit code, or -1 when the process did not exit
// normally, out is standard output cut into non-empty lines, and err is standard error trimmed at
// both ends.
struct Result
{
    int status = -1;
    QStringList out;
    QString err;
};

/** Runs the real vexlo-cli with a program folder of its own. */
Result runCli(TestHome& home, const QStringList& arguments)
{
    QProcess process;
    process.setProgram(QStringLiteral(VEXLO_CLI_PATH));
    // The --home option always goes first, so each run uses the test's own program folder; the
    // test's arguments follow in the order given.
    process.setArguments(QStringList{QStringLiteral("--home"), home.programFolder()} + arguments);
    // Separate channels keep error text out of out, so a test can ask for an empty standard output
    // and one error line at the same time.
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.start();
    // Standard input is closed at once, so a command that tried to read an answer would see end of
    // input instead of waiting until the 60-second limit.
    process.closeWriteChannel();
    EXPECT_TRUE(process.waitForFinished(60000));
    Result r;
    // exitCode() means something only after a normal exit; a crash or a kill gives -1, so a test
    // that asks for status 0 fails.
    r.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    // SkipEmptyParts drops the empty piece after the final newline, and also any blank line in the
    // middle of the output.
    r.out = QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    r.err = QString::fromUtf8(process.readAllStandardError()).trimmed();
    return r;
}

// Drops the lines Qt itself writes that begin with "QStandardPaths:", so a test can count only the
// lines the command wrote, as in the checks for exactly one reason line.
QStringList withoutQtNoise(const QString& err)
{
    QStringList lines;
    for (const QString& line : err.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        if (!line.startsWith(QLatin1String("QStandardPaths:")))
            lines << line;
    }
    return lines;
}

/** Runs a poppler tool on a PDF file and gives its standard output. */
QString poppler(const QString& tool, const QStringList& arguments)
{
    QProcess process;
    process.start(tool, arguments);
    // A tool that does not finish within 30 seconds, or exits with a non-zero code, fails the test
    // with the tool's name and its error text; its standard output is returned either way.
    EXPECT_TRUE(process.waitForFinished(30000)) << tool.toStdString();
    EXPECT_EQ(process.exitCode(), 0) << tool.toStdString() << ": " << process.readAllStandardError().toStdString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

int pdfPages(const QString& pdf)
{
    // Looks for the "Pages:" line of pdfinfo; mid(6) skips exactly those six characters, and the
    // result is -1 when no such line is found.
    for (const QString& line : poppler(QStringLiteral("pdfinfo"), {pdf}).split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("Pages:")))
            return line.mid(6).trimmed().toInt();
    }
    return -1;
}

QString pdfText(const QString& pdf)
{
    // -layout keeps each printed line together, so a detail line such as "N50 Snake 50" can be
    // found whole; "-" sends the text to standard output.
    return poppler(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
}

void writeText(const QString& path, const QByteArray& text)
{
    // Makes the missing folders first, for example Reports/ or mine/; an ASSERT here leaves only
    // this helper, and the calling test goes on.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

} // namespace

// info prints one "Installation" line, then one "table" line per schema table in Schema::tables()
// order with its row count, then one "marker" line per upgrade marker file; the counts are what
// init stores, all zero except the four tables named here.
TEST(Cli, InitMakesEveryTableAndMarkerAndInfoListsThem)
{
    TestHome home;
    const QString install = home.root() + QStringLiteral("farm");
    const Result init = runCli(home, {QStringLiteral("init"), install});
    ASSERT_EQ(init.status, 0) << init.err.toStdString();

    const Result info = runCli(home, {QStringLiteral("info"), install});
    ASSERT_EQ(info.status, 0) << info.err.toStdString();
    QStringList expected{QStringLiteral("Installation %1/").arg(install)};
    for (const Schema::Table& t : Schema::tables()) {
        const int rows = t.name == QLatin1String("usersetup")   ? 1
                         : t.name == QLatin1String("reports")   ? 11
                         : t.name == QLatin1String("fooditems") ? 20
                         : t.name == QLatin1String("Species")   ? 18
                                                                : 0;
        expected << QStringLiteral("table %1 %2").arg(t.name).arg(rows);
    }
    for (const QString& marker : UpgradeChain::markerFiles())
        expected << QStringLiteral("marker %1").arg(marker);
    EXPECT_EQ(info.out, expected);

    // A second init leaves the installation alone.
    const Result again = runCli(home, {QStringLiteral("init"), install});
    // A second init into the same folder must fail with a single reason line that says the folder
    // already holds an installation.
    EXPECT_NE(again.status, 0);
    EXPECT_EQ(withoutQtNoise(again.err).size(), 1);
    EXPECT_TRUE(again.err.contains(QStringLiteral("already holds")));
}

TEST(Cli, UpgradeRestoresDroppedColumnsPrintingTheChainInOrder)
{
    TestHome home;
    home.createInstallation();
    {
        Workspace& ws = home.workspace();
        ASSERT_TRUE(ws.db().exec(QStringLiteral("INSERT INTO Master (Id) VALUES ('F1')")));
        // The upgrade columns are dropped and the database closed so that the command opens the
        // file itself and finds work to do; the one Master row makes the tables non-empty.
        TestHome::dropUpgradeColumns(ws.db(), home.dataDirectory());
        ws.db().close();
    }
    const Result upgrade = runCli(home, {QStringLiteral("--now"), QStringLiteral("2026-12-13T10:00:00"),
                                         QStringLiteral("upgrade"), home.installationPath()});
    ASSERT_EQ(upgrade.status, 0) << upgrade.err.toStdString();
    // The printed messages must match the whole upgrade chain, line for line and in order.
    EXPECT_EQ(upgrade.out, wholeChainMessages());

    Database db;
    ASSERT_TRUE(db.open(home.dataDirectory() + QStringLiteral("zv.sqlite"), false, nullptr));
    // Both column lists are sorted, so only the set of names is compared and not their order in
    // the table.
    for (const Schema::Table& t : Schema::tables()) {
        QStringList have = db.columns(t.name);
        QStringList want = t.fieldNames();
        have.sort();
        want.sort();
        EXPECT_EQ(have, want) << t.name.toStdString();
    }
    // Run again: nothing left to do.
    db.close();
    // A second upgrade, with no fixed clock this time, must succeed and print nothing.
    const Result again = runCli(home, {QStringLiteral("upgrade"), home.installationPath()});
    EXPECT_EQ(again.status, 0);
    EXPECT_TRUE(again.out.isEmpty());
}

// Each bad command line must exit non-zero, write exactly one error line once Qt's own lines are
// removed, and print nothing to standard output. The cases cover a wrong folder, an unknown
// command or list, a bad clock or date format, a --date given to the daily list, an option of
// another command, a station named "../zv", an unknown feeder state, a missing scan file, and
// report runs without a file, without --pdf, or with a parameter that has no name.
TEST(Cli, BadInputFailsWithOneLineReason)
{
    TestHome home;
    const struct
    {
        const char* name;
        QStringList arguments;
    } cases[] = {
        {"missing installation", {QStringLiteral("info"), home.root() + QStringLiteral("none")}},
        {"upgrade of no database", {QStringLiteral("upgrade"), home.root()}},
        {"unknown command", {QStringLiteral("fly"), home.root()}},
        {"bad clock", {QStringLiteral("--now"), QStringLiteral("yesterday"), QStringLiteral("info"), home.root()}},
        {"no folder", {QStringLiteral("init")}},
        {"pick list without a list", {QStringLiteral("picklist"), home.installationPath()}},
        {"unknown pick list",
         {QStringLiteral("picklist"), home.installationPath(), QStringLiteral("--list"), QStringLiteral("tomorrow")}},
        {"processing date of the daily list",
         {QStringLiteral("picklist"), home.installationPath(), QStringLiteral("--list"), QStringLiteral("today"),
          QStringLiteral("--date"), QStringLiteral("2026-12-16")}},
        {"bad processing date",
         {QStringLiteral("picklist"), home.installationPath(), QStringLiteral("--list"), QStringLiteral("future"),
          QStringLiteral("--date"), QStringLiteral("16/12/2026")}},
        {"option of another command",
         {QStringLiteral("info"), home.installationPath(), QStringLiteral("--list"), QStringLiteral("today")}},
        {"report without its file", {QStringLiteral("report"), home.installationPath()}},
        {"scan without a station", {QStringLiteral("scan"), home.installationPath(), home.root() + "scans.txt"}},
        {"scan at a station of none",
         {QStringLiteral("scan"), home.installationPath(), "--station", "../zv", home.root() + "scans.txt"}},
        {"scan with an unknown feeder state",
         {QStringLiteral("scan"), home.installationPath(), "--station", "Station01", "--state", "warm",
          home.root() + "scans.txt"}},
        {"scan of a missing file",
         {QStringLiteral("scan"), home.installationPath(), "--station", "Station01", home.root() + "none.txt"}},
        {"report without --pdf", {QStringLiteral("report"), home.installationPath(), QStringLiteral("x.rpt")}},
        {"parameter without a name",
         {QStringLiteral("report"), home.installationPath(), QStringLiteral("x.rpt"), QStringLiteral("--param"),
          QStringLiteral("=Feed"), QStringLiteral("--pdf"), home.root() + QStringLiteral("x.pdf")}},
    };
    for (const auto& c : cases) {
        // SCOPED_TRACE puts the case name into every failure message, since all cases share the
        // same checks.
        SCOPED_TRACE(c.name);
        const Result r = runCli(home, c.arguments);
        EXPECT_NE(r.status, 0);
        EXPECT_EQ(withoutQtNoise(r.err).size(), 1) << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty());
    }
}

// The pick lists from the command line: the daily list under a fixed clock, the future list three days ahead into a
// file, and the main window's filter as filter.ini stores it.
TEST(Cli, PickListWritesItsRowsAsCsv)
{
    TestHome home;
    {
        Workspace& ws = home.workspace();
        // The name holds a comma and double quotes, so the CSV writer has to quote the field and
        // double each inner quote, giving "Nala, ""the"" queen".
        TableRows::insert(
            ws.db(), QStringLiteral("Master"),
            {{"Id", "B2"}, {"Name", "Nala, \"the\" queen"}, {"Species", "Python regius"}, {"Inactive", 0}});
        TableRows::insert(ws.db(), QStringLiteral("Master"),
                          {{"Id", "S1"}, {"Name", "Sold"}, {"Species", "Python regius"}, {"Sold", 1}, {"Inactive", 0}});
        // Both animals were fed on 2026-12-10 and are fed every 7 days; only S1 is marked sold.
        for (const char* id : {"B2", "S1"}) {
            TableRows::insert(ws.db(), QStringLiteral("Master2"), {{"Id", id}, {"FeedingInterval", 7}});
            TableRows::insert(ws.db(), QStringLiteral("Activity"),
                              {{"Id", id},
                               {"Date", "2026-12-10"},
                               {"Activity", "Feed"},
                               {"FoodType", "Small Rat"},
                               {"FoodState", "FT"},
                               {"FoodQty", 0},
                               {"Regurge", 0},
                               {"FoodRefused", 0},
                               {"Stamp", "202612102026-12-10 08:00:00"}});
        }
    }
    const QString header = QStringLiteral("Id,Name,Species,Ldate,Ftype,Fstate,Fqty,Interval,Daydiff");
    // Under the clock 2026-12-13, Daydiff is 13 - 10 = 3 days for both rows; with no filter.ini
    // written, the sold S1 is listed as well.
    const Result daily =
        runCli(home, {QStringLiteral("--now"), QStringLiteral("2026-12-13T09:00:00"), QStringLiteral("picklist"),
                      home.installationPath(), QStringLiteral("--list"), QStringLiteral("today")});
    ASSERT_EQ(daily.status, 0) << daily.err.toStdString();
    EXPECT_EQ(daily.out, (QStringList{header,
                                      QStringLiteral("B2,\"Nala, \"\"the\"\" queen\",Python regius,2026-12-10,Small "
                                                     "Rat,FT,1,7,3"),
                                      QStringLiteral("S1,Sold,Python regius,2026-12-10,Small Rat,FT,1,7,3")}));

    // filter.ini holds four lines, one value each; with the first set to true, the future list
    // below leaves out the sold S1.
    TestHome::writeLines(
        home.installationPath() + QStringLiteral("filter.ini"),
        {QStringLiteral("true"), QStringLiteral("false"), QStringLiteral("false"), QStringLiteral("false")});
    const QString csv = home.root() + QStringLiteral("future.csv");
    // The future list is computed for --date 2026-12-16, so Daydiff is 16 - 10 = 6; with --csv the
    // rows go to the file and standard output stays empty.
    const Result future =
        runCli(home, {QStringLiteral("--now"), QStringLiteral("2026-12-13T09:00:00"), QStringLiteral("picklist"),
                      home.installationPath(), QStringLiteral("--list"), QStringLiteral("future"),
                      QStringLiteral("--date"), QStringLiteral("2026-12-16"), QStringLiteral("--csv"), csv});
    ASSERT_EQ(future.status, 0) << future.err.toStdString();
    EXPECT_TRUE(future.out.isEmpty());
    EXPECT_EQ(TestHome::readLines(csv),
              (QStringList{header, QStringLiteral("B2,\"Nala, \"\"the\"\" queen\",Python regius,2026-12-10,Small "
                                                  "Rat,FT,0,7,6")}));
}

// A header with the title and the parameter, one line per animal fed within the dates (fifty lines fill a page).
const char* const kFeedings = R"({"format": 1, "title": "Feedings", "units": "in",
 "page": {"size": "Letter", "margins": {"left": 0.5, "top": 0.5, "right": 0.5, "bottom": 0.5}},
 "data": {"table": "Activity",
          "joins": [{"table": "Master", "from": "Activity.Id", "to": "Master.Id"}],
          "selection": "{Activity.Activity} = {?Kind} and {Activity.Date} = {?Dates}",
          "sort": [{"field": "Activity.Id"}],
          "parameters": [{"name": "Kind", "type": "text"}, {"name": "Dates", "type": "daterange"}]},
 "bands": {"reportHeader": {"height": 0.5, "items": [{"type": "text", "x": 0, "y": 0, "width": 6, "height": 0.4,
                                                      "text": "{Report.Title} of {Parameter.Kind}"}]},
           "detail": {"height": 0.2, "items": [{"type": "text", "x": 0, "y": 0, "width": 6, "height": 0.2,
                                                "text": "{Master.Id} {Master.Name}"}]}}})";

// vexlo-cli report: a report found by name or given as a path, its parameters from --param, into a PDF.
TEST(Cli, ReportRunsIntoAPdfWithItsParametersGivenOnTheCommandLine)
{
    TestHome home;
    {
        Workspace& ws = home.workspace();
        // Sixty animals N01 to N60; arg(i, 2, 10, '0') pads to two digits, so N01 sorts before
        // N10. The first fifty were fed in December and the last ten in November, and each feeding
        // gets its own Stamp.
        for (int i = 1; i <= 60; ++i) {
            const QString id = QStringLiteral("N%1").arg(i, 2, 10, QLatin1Char('0'));
            TableRows::insert(ws.db(), QStringLiteral("Master"),
                              {{"Id", id}, {"Name", QStringLiteral("Snake %1").arg(i)}});
            TableRows::insert(ws.db(), QStringLiteral("Activity"),
                              {{"Id", id},
                               {"Date", i <= 50 ? "2026-12-05" : "2026-11-05"},
                               {"Activity", "Feed"},
                               {"Stamp", QStringLiteral("s%1").arg(i)}});
        }
    }
    // Written under the installation's Reports/ folder so that the bare name "feedings" can be
    // found there.
    writeText(home.installationPath() + QStringLiteral("Reports/feedings.rpt"), kFeedings);
    const QString pdf = home.root() + QStringLiteral("feedings.pdf");
    // Extra is a parameter the report does not declare; every run below that succeeds passes it,
    // so an undeclared parameter does not stop a run.
    const QStringList common{QStringLiteral("--param"),       QStringLiteral("Kind=Feed"), QStringLiteral("--param"),
                             QStringLiteral("Extra=ignored"), QStringLiteral("--pdf"),     pdf};

    // The December range keeps N01 to N50: fifty detail lines plus the report header take two
    // pages, and --title replaces the title in "{Report.Title} of {Parameter.Kind}".
    const Result byName =
        runCli(home, QStringList{QStringLiteral("report"), home.installationPath(), QStringLiteral("feedings"),
                                 QStringLiteral("--param"), QStringLiteral("Dates=2026-12-01..2026-12-31"),
                                 QStringLiteral("--title"), QStringLiteral("December feedings")} +
                         common);
    ASSERT_EQ(byName.status, 0) << byName.err.toStdString();
    EXPECT_EQ(pdfPages(pdf), 2);
    QString text = pdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("December feedings of Feed")));
    EXPECT_TRUE(text.contains(QStringLiteral("N50 Snake 50")));
    EXPECT_FALSE(text.contains(QStringLiteral("N51 Snake 51"))); // fed in November

    // A path (it has a folder part) to a file outside Reports/, with a selection replacing the report's own.
    const QString path = home.root() + QStringLiteral("mine/feedings.rpt");
    writeText(path, kFeedings);
    // --where replaces the report's selection, so N51 is printed although its November feeding
    // lies outside the January date range; with one line the PDF has one page and keeps the title
    // "Feedings".
    const Result byPath =
        runCli(home, QStringList{QStringLiteral("report"), home.installationPath(), path, QStringLiteral("--where"),
                                 QStringLiteral("{Master.Id} = \"N51\""), QStringLiteral("--param"),
                                 QStringLiteral("Dates=2026-01-01..2026-01-02")} +
                         common);
    ASSERT_EQ(byPath.status, 0) << byPath.err.toStdString();
    EXPECT_EQ(pdfPages(pdf), 1);
    text = pdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("Feedings of Feed")));
    EXPECT_TRUE(text.contains(QStringLiteral("N51 Snake 51")));
    EXPECT_FALSE(text.contains(QStringLiteral("N01 Snake 1")));

    // A parameter the report asks for and that was not given: named, nothing written, no waiting for an answer.
    QFile::remove(pdf);
    // The PDF is removed first so that the final check shows the run wrote no file at all; Dates
    // is the only declared parameter left out.
    const Result missing = runCli(
        home, QStringList{QStringLiteral("report"), home.installationPath(), QStringLiteral("feedings.rpt")} + common);
    EXPECT_NE(missing.status, 0);
    EXPECT_EQ(withoutQtNoise(missing.err),
              QStringList{QStringLiteral(
                  "vexlo-cli: The report \"feedings.rpt\" asks for the parameter \"Dates\", which was not given.")});
    EXPECT_FALSE(QFile::exists(pdf));

    // A name is looked up in the report folders only; a path that is not there is named as a path.
    const Result unknownName = runCli(home, {QStringLiteral("report"), home.installationPath(),
                                             QStringLiteral("nosuch"), QStringLiteral("--pdf"), pdf});
    EXPECT_NE(unknownName.status, 0);
    EXPECT_TRUE(unknownName.err.contains(QStringLiteral("\"nosuch.rpt\" is neither in")))
        << unknownName.err.toStdString();
    // "./nosuch.rpt" has a folder part, so it is treated as a path and the message says that file
    // does not exist.
    const Result unknownPath = runCli(home, {QStringLiteral("report"), home.installationPath(),
                                             QStringLiteral("./nosuch.rpt"), QStringLiteral("--pdf"), pdf});
    EXPECT_NE(unknownPath.status, 0);
    EXPECT_TRUE(unknownPath.err.contains(QStringLiteral("The report file \"./nosuch.rpt\" does not exist.")))
        << unknownPath.err.toStdString();
    EXPECT_FALSE(QFile::exists(pdf));
}

// picklist --pdf: the list computed, then its report (the program's own definition) with the pick date as its title.
TEST(Cli, PickListWritesItsReportAsPdf)
{
    TestHome home;
    {
        Workspace& ws = home.workspace();
        TableRows::insert(ws.db(), QStringLiteral("Master"),
                          {{"Id", "B2"}, {"Name", "Nala"}, {"Species", "Python regius"}, {"Inactive", 0}});
        // Fed three days ago, every two days: due today.
        TableRows::insert(ws.db(), QStringLiteral("Master2"), {{"Id", "B2"}, {"FeedingInterval", 2}});
        TableRows::insert(ws.db(), QStringLiteral("Activity"),
                          {{"Id", "B2"},
                           {"Date", "2026-12-10"},
                           {"Activity", "Feed"},
                           {"FoodType", "Small Rat"},
                           {"FoodState", "FT"},
                           {"FoodQty", 1},
                           {"Regurge", 0},
                           {"FoodRefused", 0},
                           {"Stamp", "202612102026-12-10 08:00:00"}});
    }
    const QString pdf = home.root() + QStringLiteral("picklist.pdf");
    // Under the 2026-12-13 clock, with the last feeding on the 10th and an interval of 2, B2 is
    // due, so the report has a row to print.
    const Result r = runCli(home, {QStringLiteral("--now"), QStringLiteral("2026-12-13T09:00:00"),
                                   QStringLiteral("picklist"), home.installationPath(), QStringLiteral("--list"),
                                   QStringLiteral("today"), QStringLiteral("--pdf"), pdf});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    // With --pdf, standard output holds only the written-pages line and none of the CSV rows.
    EXPECT_EQ(r.out, QStringList{pdf + QStringLiteral(": 1 page(s) written")}); // the report only, not the rows
    EXPECT_EQ(pdfPages(pdf), 1);
    const QString text = pdfText(pdf);
    // The title shows the --now time as month/day/year hours:minutes:seconds.
    EXPECT_TRUE(text.contains(QStringLiteral("Pick List Date is: 12/13/2026 09:00:00"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Nala")));
}

// A scan file posted from the command line: this workstation's feeder tracking (zv.ini), the installation's scanning
// settings (scankey.ini) and default feeder state (state.ini), the error log printed, the station's lock released,
// and a station another workstation holds left alone.
TEST(Cli, ScanPostsAFileAndPrintsTheErrorLog)
{
    TestHome home;
    {
        Workspace& ws = home.workspace();
        // F1 is reached by scan code 000000001; the food item 90012 has 10 on hand worth 20.00 in
        // all.
        TableRows::insert(ws.db(), "Master", {{"Id", "F1"}, {"Inactive", 0}});
        TableRows::insert(ws.db(), "mastercodes", {{"Code", "000000001"}, {"Id", "F1"}});
        TableRows::insert(ws.db(), "fooditems",
                          {{"Itemname", "Test Mouse"}, {"code", "90012"}, {"Onhand", 10}, {"Value", 20.0}});
        ZvIni zv = ZvIni::load(ws.files());
        zv.setLine(4, "true");
        ASSERT_TRUE(zv.save(ws.files()));
        ws.db().close();
    }
    TestHome::writeLines(home.dataDirectory() + "scankey.ini", {"|", "@", "Y"});
    TestHome::writeLines(home.dataDirectory() + "state.ini", {"2"});
    const QString scans = home.root() + "scans.txt";
    // Two lines ending in CR LF: the first scans two feeds of item 90012 for F1, in lower and
    // upper case; the second names code 000000002, which has no Master record.
    writeText(scans, "000000001feed90012|FEED90012|\r\n000000002SHED|\r\n");
    const QStringList scan{"--now",  "2026-12-13T10:00:00", "scan", home.installationPath(), "--station", "Station03",
                           "--date", "2026-12-10",          scans};

    const Result r = runCli(home, scan);
    // The batch is posted, but the non-empty error log makes the exit status non-zero; standard
    // output prints the log, and standard error gives one summary line.
    EXPECT_NE(r.status, 0);
    EXPECT_EQ(r.out, QStringList({"Data Processing is Complete.", "Check error log.",
                                  "Error Log:", "Scan error.  No Master Record for 000000002"}));
    EXPECT_EQ(withoutQtNoise(r.err), QStringList({"vexlo-cli: posted, but the error log holds 1 line"}));
    // Station03.ini does not exist after the run, which shows the station's lock was released.
    EXPECT_FALSE(QFile::exists(home.dataDirectory() + "Station03.ini"));
    {
        Database db;
        ASSERT_TRUE(db.open(home.dataDirectory() + "zv.sqlite", false, nullptr));
        // The two feed scans end as one Activity row of quantity 2, costing 2 × (20.00 / 10) =
        // 4.00, and stock falls from 10 worth 20.00 to 8 worth 16.00.
        EXPECT_EQ(TableRows::column(db, "SELECT Date || ' ' || Activity || ' ' || FoodType || ' ' || FoodState || ' ' "
                                        "|| FoodQty || ' ' || printf('%.2f', TotalAssociatedCost) FROM Activity"),
                  QStringList({"2026-12-10 Feed Test Mouse FT 2 4.00"}));
        EXPECT_EQ(TableRows::column(db, "SELECT Onhand || ' ' || printf('%.2f', Value) FROM fooditems WHERE code = "
                                        "'90012'"),
                  QStringList({"8 16.00"}));
        // The scan table is left empty once the batch has been posted.
        EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM scan").toInt(), 0);
    }

    // A clean batch exits with success; --state overrides state.ini.
    writeText(scans, "000000001FEED90012|\n");
    // --state and its value are inserted before the last argument, the scan file; clean[1] is the
    // --now value, moved five seconds later.
    QStringList clean = scan;
    clean.insert(clean.size() - 1, "--state");
    clean.insert(clean.size() - 1, "live");
    clean[1] = "2026-12-13T10:00:05";
    const Result ok = runCli(home, clean);
    EXPECT_EQ(ok.status, 0) << ok.err.toStdString();
    EXPECT_EQ(ok.out, QStringList({"Data Processing is Complete."}));

    // A station another workstation holds: its lock stays, nothing is posted.
    TestHome::touch(home.dataDirectory() + "Station03.ini");
    const Result taken = runCli(home, scan);
    EXPECT_NE(taken.status, 0);
    EXPECT_EQ(taken.out, QStringList({"This Station is Currently Active for Another User.  Check the Scanner for the "
                                      "Correct Station Number."}));
    EXPECT_TRUE(QFile::exists(home.dataDirectory() + "Station03.ini"));
    Database db;
    ASSERT_TRUE(db.open(home.dataDirectory() + "zv.sqlite", false, nullptr));
    // Only the two rows posted earlier remain, in rowid order: FT from the first run and L from
    // the run with --state live.
    EXPECT_EQ(TableRows::column(db, "SELECT FoodState FROM Activity ORDER BY rowid"), QStringList({"FT", "L"}));
}
