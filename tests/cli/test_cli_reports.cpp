#include "cli_process.h"
#include "database.h"
#include "selection_formula.h"
#include "table_rows.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

/** Runs a program to its end; its exit code (-1 when it did not end normally) and standard output. */
std::pair<int, QString> run(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit)
        return {-1, QString()};
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput())};
}

/** The demo collection made once for the suite, at a fixed moment; each test runs reports on it. */
class CliReports : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_dir = new QTemporaryDir;
        s_demo = new CliRun(cli({QStringLiteral("--now"), QStringLiteral("2026-12-13T10:42:07"), QStringLiteral("demo"),
                                 install()}));
    }
    static void TearDownTestSuite()
    {
        delete s_demo;
        delete s_dir;
    }
    static QString install() { return s_dir->path() + QStringLiteral("/inst"); }
    static CliRun cli(const QStringList& args) { return runCli(s_dir->path() + QStringLiteral("/home"), args); }

    void SetUp() override
    {
        ASSERT_EQ(s_demo->status, 0) << s_demo->errText().toStdString();
        QString error;
        ASSERT_TRUE(db.open(install() + QStringLiteral("/Data/zv.sqlite"), false, &error)) << error.toStdString();
    }

    /** The report run into a PDF with the selection and the --param values; its text, read back with poppler. */
    QString report(const QString& file, const QString& selection, const QStringList& params)
    {
        const QString pdf = s_dir->filePath(QStringLiteral("out.pdf"));
        QFile::remove(pdf);
        QStringList args{QStringLiteral("report"), install(), file, QStringLiteral("--pdf"), pdf};
        if (!selection.isEmpty())
            args << QStringLiteral("--where") << selection;
        for (const QString& p : params)
            args << QStringLiteral("--param") << p;
        const CliRun r = cli(args);
        EXPECT_EQ(r.status, 0) << file.toStdString() << ": " << r.errText().toStdString();
        if (r.status != 0)
            return {};
        const auto [status, text] = run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        EXPECT_EQ(status, 0);
        return text;
    }

    QString first(const QString& sql) { return TableRows::column(db, sql).value(0); }

    static inline QTemporaryDir* s_dir = nullptr;
    static inline CliRun* s_demo = nullptr;
    Database db;
};

// Every report of the Reports menu runs from the command line into a PDF: with the command's formula for the
// current animal (<Id> and <Species> put in as escaped literals), the dates given as yyyy-MM-dd and the animals of
// a pick given once each.
TEST_F(CliReports, EveryCatalogueReportRunsToAPdf)
{
    const QString female = first(QStringLiteral(
        "SELECT m.Id FROM Master m WHERE m.Sex = 'F' AND COALESCE(m.Inactive, 0) = 0 AND COALESCE(m.Sold, 0) = 0 AND "
        "COALESCE(m.Dead, 0) = 0 AND EXISTS (SELECT 1 FROM Activity a WHERE a.Id = m.Id AND "
        "a.Activity = 'Measurements' AND a.Weight > 0) ORDER BY m.Id"));
    const QString male = first(QStringLiteral(
        "SELECT PairedWith FROM Activity WHERE COALESCE(PairedWith, '') <> '' ORDER BY PairedWith"));
    const QString species = first(QStringLiteral("SELECT Species FROM Master WHERE Id = '%1'").arg(female));
    ASSERT_FALSE(female.isEmpty());
    ASSERT_FALSE(male.isEmpty());
    // The full certificate prints the photo chosen for it: the female's first photo is chosen.
    ASSERT_TRUE(db.exec(QStringLiteral("UPDATE Photos SET cofo = 1 WHERE rowid = (SELECT MIN(rowid) FROM Photos "
                                       "WHERE Id = ?)"),
                        {female}));
    const QString id = FormulaText::literal(female);
    const QString dates = QStringLiteral("DateRange=2000-01-01..2030-12-31");
    const QStringList costDates{QStringLiteral("StartDate=2000-01-01"), QStringLiteral("EndDate=2030-12-31")};
    const struct
    {
        QString file;
        QString selection;
        QStringList params;
        QString shows; // a text the document must hold
    } cases[] = {
        {"cagecards_avery 5164.rpt", "", {}, female},
        {"barcodecagecards_avery 5164.rpt", "", {}, female},
        {"cagetype_report.rpt", "", {}, ""},
        {"growthchartspecies.rpt",
         "{Master.species} = " + FormulaText::literal(species) +
             " and {Activity.Activity} = \"Measurements\" and {Activity.Date} = {?DateRange}",
         {dates},
         female},
        {"growthchartpick.rpt",
         "{Activity.Date} = {?DateRange} and {Activity.Activity} = \"Measurements\" and {Master.Id} = {?Animal}",
         {dates, "Animal=" + female},
         female},
        {"foodcostdaterange.rpt",
         "{Activity.Activity} = \"Feed\" and {Activity.Date} in {?StartDate} to {?EndDate} and {Activity.Id} = " + id,
         costDates,
         female},
        {"foodcostdaterange.rpt", "{Activity.Activity} = \"Feed\" and {Activity.Date} in {?StartDate} to {?EndDate}",
         costDates, female},
        {"supermodel.rpt", "", {}, ""},
        {"pricelist.rpt", "", {}, ""},
        {"plreport.rpt", "", {}, ""},
        {"plreport2.rpt", "", {}, ""},
        {"collectionsummary.rpt", "", {}, species},
        {"extendedcollectionsummary.rpt", "", {}, species},
        {"cofo.rpt", "{Master.Id} = " + id + " and {Photos.cofo} = True", {}, female},
        {"cofosingle.rpt", "{Master.Id} = " + id, {}, female},
        {"cofophoto.rpt", "{Master.Id} = " + id, {}, female},
        {"Specimen Data Report.rpt", "{Master.Id} = " + id, {}, female},
        {"Specimen Lifetime Data Report.rpt", "{Master.Id} = " + id, {}, female},
        {"Specimen Lifetime Data Report by Date.rpt", "{Master.Id} = " + id, {}, female},
        {"productionbyclutch.rpt", "", {}, ""},
        {"productiondetail.rpt", "", {}, ""},
        {"malebreedingactivity.rpt",
         "{Activity.PairedWith} = " + FormulaText::literal(male) + " and {Activity.Date} = {?DateRange}",
         {dates},
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        const QString text = report(c.file, c.selection, c.params);
        EXPECT_FALSE(text.trimmed().isEmpty());
        if (!c.shows.isEmpty()) {
            EXPECT_TRUE(text.contains(c.shows)) << text.left(2000).toStdString();
        }
    }
}

// The full certificate of an animal without a photo chosen for it finds no rows: no file is written (a PDF would
// hold a blank page), the command says why and fails.
TEST_F(CliReports, AReportWithoutRowsWritesNoFileAndFails)
{
    const QString id = first(QStringLiteral("SELECT m.Id FROM Master m WHERE NOT EXISTS (SELECT 1 FROM Photos p "
                                            "WHERE p.Id = m.Id AND p.cofo = 1) ORDER BY m.Id"));
    ASSERT_FALSE(id.isEmpty());
    const QString pdf = s_dir->filePath(QStringLiteral("certificate.pdf"));
    const CliRun r = cli({QStringLiteral("report"), install(), QStringLiteral("cofo.rpt"), QStringLiteral("--pdf"), pdf,
                          QStringLiteral("--where"),
                          QStringLiteral("{Master.Id} = %1 and {Photos.cofo} = True").arg(FormulaText::literal(id))});
    EXPECT_NE(r.status, 0);
    EXPECT_TRUE(r.errText().contains(QStringLiteral("No records to print.")) &&
                r.errText().contains(QStringLiteral("nothing was written to ") + pdf))
        << r.errText().toStdString();
    EXPECT_FALSE(QFileInfo::exists(pdf));
}

// A parameter of several values takes --param once per value: the pick chart shows the animals picked and no other.
TEST_F(CliReports, APickOfSeveralAnimalsIsGivenOncePerAnimal)
{
    const QStringList measured = TableRows::column(
        db, QStringLiteral("SELECT DISTINCT a.Id FROM Activity a JOIN Master m ON m.Id = a.Id WHERE "
                           "a.Activity = 'Measurements' AND a.Weight > 0 ORDER BY a.Id"));
    ASSERT_GE(measured.size(), 3);
    const QString text = report(
        QStringLiteral("growthchartpick.rpt"),
        QStringLiteral("{Activity.Date} = {?DateRange} and {Activity.Activity} = \"Measurements\" and "
                       "{Master.Id} = {?Animal}"),
        {QStringLiteral("DateRange=2000-01-01..2030-12-31"), QStringLiteral("Animal=") + measured.at(0),
         QStringLiteral("Animal=") + measured.at(1)});
    EXPECT_TRUE(text.contains(measured.at(0)));
    EXPECT_TRUE(text.contains(measured.at(1)));
    EXPECT_FALSE(text.contains(measured.at(2)));

    // A parameter of one value given twice is refused, naming it.
    const CliRun twice = cli({QStringLiteral("report"), install(), QStringLiteral("growthchartsingle.rpt"),
                              QStringLiteral("--pdf"), s_dir->filePath(QStringLiteral("twice.pdf")),
                              QStringLiteral("--param"), QStringLiteral("DateRange=2000-01-01..2030-12-31"),
                              QStringLiteral("--param"), QStringLiteral("DateRange=2001-01-01..2030-12-31")});
    EXPECT_NE(twice.status, 0);
    EXPECT_TRUE(twice.errText().contains(QStringLiteral("--param DateRange is given twice")))
        << twice.errText().toStdString();
}

} // namespace
