#include "chain_messages.h"
#include "schema.h"
#include "table_rows.h"
#include "test_home.h"
#include "upgrade_chain.h"

#include <QProcess>
#include <gtest/gtest.h>

namespace {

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
    process.setArguments(QStringList{QStringLiteral("--home"), home.programFolder()} + arguments);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.start();
    process.closeWriteChannel();
    EXPECT_TRUE(process.waitForFinished(60000));
    Result r;
    r.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    r.out = QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    r.err = QString::fromUtf8(process.readAllStandardError()).trimmed();
    return r;
}

QStringList withoutQtNoise(const QString& err)
{
    QStringList lines;
    for (const QString& line : err.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        if (!line.startsWith(QLatin1String("QStandardPaths:")))
            lines << line;
    }
    return lines;
}

} // namespace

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
        TestHome::dropUpgradeColumns(ws.db(), home.dataDirectory());
        ws.db().close();
    }
    const Result upgrade = runCli(home, {QStringLiteral("--now"), QStringLiteral("2026-12-13T10:00:00"),
                                         QStringLiteral("upgrade"), home.installationPath()});
    ASSERT_EQ(upgrade.status, 0) << upgrade.err.toStdString();
    EXPECT_EQ(upgrade.out, wholeChainMessages());

    Database db;
    ASSERT_TRUE(db.open(home.dataDirectory() + QStringLiteral("zv.sqlite"), false, nullptr));
    for (const Schema::Table& t : Schema::tables()) {
        QStringList have = db.columns(t.name);
        QStringList want = t.fieldNames();
        have.sort();
        want.sort();
        EXPECT_EQ(have, want) << t.name.toStdString();
    }
    // Run again: nothing left to do.
    db.close();
    const Result again = runCli(home, {QStringLiteral("upgrade"), home.installationPath()});
    EXPECT_EQ(again.status, 0);
    EXPECT_TRUE(again.out.isEmpty());
}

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
    };
    for (const auto& c : cases) {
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
        TableRows::insert(
            ws.db(), QStringLiteral("Master"),
            {{"Id", "B2"}, {"Name", "Nala, \"the\" queen"}, {"Species", "Python regius"}, {"Inactive", 0}});
        TableRows::insert(ws.db(), QStringLiteral("Master"),
                          {{"Id", "S1"}, {"Name", "Sold"}, {"Species", "Python regius"}, {"Sold", 1}, {"Inactive", 0}});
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
    const Result daily =
        runCli(home, {QStringLiteral("--now"), QStringLiteral("2026-12-13T09:00:00"), QStringLiteral("picklist"),
                      home.installationPath(), QStringLiteral("--list"), QStringLiteral("today")});
    ASSERT_EQ(daily.status, 0) << daily.err.toStdString();
    EXPECT_EQ(daily.out, (QStringList{header,
                                      QStringLiteral("B2,\"Nala, \"\"the\"\" queen\",Python regius,2026-12-10,Small "
                                                     "Rat,FT,1,7,3"),
                                      QStringLiteral("S1,Sold,Python regius,2026-12-10,Small Rat,FT,1,7,3")}));

    TestHome::writeLines(
        home.installationPath() + QStringLiteral("filter.ini"),
        {QStringLiteral("true"), QStringLiteral("false"), QStringLiteral("false"), QStringLiteral("false")});
    const QString csv = home.root() + QStringLiteral("future.csv");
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
