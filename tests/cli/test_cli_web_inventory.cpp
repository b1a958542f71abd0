// vexlo-cli web-inventory: refuses without --yes and when the inventory is not configured, each time with a one-line
// reason and nothing written; with --yes it builds the site of the animals for sale.
#include "table_rows.h"
#include "test_animals.h"
#include "cli_process.h"
#include "test_home.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

namespace {


TEST(CliWebInventory, RefusesWithAReasonAndBuildsWithYes)
{
    TestHome home;
    Workspace& ws = home.workspace();
    const QString install = home.installationPath();
    const QString folder = home.root() + QStringLiteral("qvxinv/");
    addAnimal(ws.db(), "W1", {{"CommonName", "Ball Python"}, {"Sex", "F"}, {"Inactive", 0}}, {{"AskingPrice", 150}});
    TableRows::insert(ws.db(), "mastercodes", {{"Id", "W1"}, {"Code", "000000001"}});
    ws.db().close();

    // Not configured: no webinv.ini.
    CliRun r = runCli(home.programFolder(), {"--yes", "web-inventory", install});
    EXPECT_NE(r.status, 0);
    EXPECT_EQ(r.err, (QStringList{"vexlo-cli: Your system is NOT configured for Web Inventory.  Please visit the Vexlo "
                                  "forum for configuration support. Nothing was deleted or written."}));

    QDir().mkpath(folder);
    TestHome::writeLines(folder + "template.htm", {"<html>", "<body>", "<!-- QVXINV -->", "</body>", "</html>"});
    TestHome::writeLines(home.dataDirectory() + "webinv.ini", {folder, "https://keeper.example/"});

    // Without --yes nothing is asked and nothing is written.
    r = runCli(home.programFolder(), {"web-inventory", install});
    EXPECT_NE(r.status, 0);
    EXPECT_EQ(r.err, (QStringList{"vexlo-cli: web-inventory rebuilds the inventory folder; give --yes to go ahead"}));
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              (QStringList{"template.htm"}));

    r = runCli(home.programFolder(), {"--yes", "web-inventory", install});
    EXPECT_EQ(r.status, 0) << qPrintable(r.err.join('\n'));
    EXPECT_TRUE(r.out.contains("1 animal written to the web inventory."));
    EXPECT_TRUE(QFile::exists(folder + "BallPython/Normal/F/000000001.htm"));
    EXPECT_TRUE(QFile::exists(folder + "index.htm"));
}

} // namespace
