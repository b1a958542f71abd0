/*
 * Runs the CLI's csv-export and csv-import commands as a process and checks their files and
 * messages. The first test seeds two animals, writes an export format file into the program folder
 * and compares the exported bytes exactly. It then feeds the same rows back under new IDs through
 * an import format, expects a repeat import to fail on the unique key, and finally exports the
 * whole table without a format. The second test is table-driven: each refused invocation must exit
 * non-zero with exactly one stderr line, prefixed with the program name.
 */
#include "table_rows.h"
#include "cli_process.h"
#include "test_home.h"

#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

namespace {


// Uses EXPECT so that a missing file returns an empty array and fails the later comparison instead
// of aborting inside a helper.
QByteArray readBytes(const QString& path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

TEST(CliCsv, ExportsAndImportsWithSavedFormats)
{
    TestHome home;
    {
        Workspace& ws = home.workspace();
        // A name holding a comma and quotes tests CSV quoting: it must come out wrapped in quotes,
        // with each inner quote doubled.
        TableRows::insert(ws.db(), "Master", {{"Id", "A1"}, {"Name", "Kaa, the \"wise\""}, {"Sex", "F"}});
        TableRows::insert(ws.db(), "Master", {{"Id", "A2"}, {"Name", "Nagini"}, {"Sex", "M"}});
    }
    const QString install = home.installationPath();
    // The test writes the format as names.exp in the program folder and selects it below by the
    // bare name "names".
    TestHome::writeLines(home.programFolder() + "names.exp", {"names", "/tmp/x.csv", "[HDR][]", "Id", "Name"});
    const QString out = home.root() + "master.csv";
    const CliRun exported = runCli(home.programFolder(), {"csv-export", install, "master.db", out, "--format", "names"});
    ASSERT_EQ(exported.status, 0) << exported.errText().toStdString();
    // Lines end in CRLF, and only the field that needs it is quoted; the plain fields and the
    // header stay bare.
    EXPECT_EQ(readBytes(out), QByteArray("Id,Name\r\nA1,\"Kaa, the \"\"wise\"\"\"\r\nA2,Nagini\r\n"));

    // The same rows under other IDs come back through an import format; a second run refuses the duplicates.
    QFile edited(home.root() + "in.csv");
    ASSERT_TRUE(edited.open(QIODevice::WriteOnly));
    // Replacing the IDs in the bytes makes every row a new key; the header "Id,Name" holds neither
    // A1 nor A2, so it is untouched.
    edited.write(readBytes(out).replace("A1", "B1").replace("A2", "B2"));
    edited.close();
    TestHome::writeLines(home.programFolder() + "names.imp", {"names", "", "[HDR]", "1|Id|1|Id", "2|Name|2|Name"});
    const CliRun imported = runCli(home.programFolder(), {"csv-import", install, "Master", edited.fileName(), "--format", "names"});
    ASSERT_EQ(imported.status, 0) << imported.errText().toStdString();
    EXPECT_EQ(imported.outText(), QStringLiteral("2 records imported into Master"));
    const CliRun again = runCli(home.programFolder(), {"csv-import", install, "Master", edited.fileName(), "--format", "names"});
    EXPECT_NE(again.status, 0);
    EXPECT_TRUE(again.errText().startsWith("vexlo-cli: Record 1 (line 2): UNIQUE constraint failed")) << again.errText().toStdString();

    // Without --format every column is exported with quoted header names; 5 CRLFs means the header
    // plus A1, A2, B1 and B2.
    const CliRun all = runCli(home.programFolder(), {"csv-export", install, "Master", out});
    ASSERT_EQ(all.status, 0) << all.errText().toStdString();
    EXPECT_TRUE(readBytes(out).startsWith("\"Id\",\"Name\",\"Species\"")) << readBytes(out).left(60).constData();
    EXPECT_EQ(readBytes(out).count("\r\n"), 5);
}

TEST(CliCsv, RefusalsExitWithOneLineReason)
{
    TestHome home;
    home.createInstallation();
    const QString install = home.installationPath();
    // Pairs one invocation with the exact reason expected after the program-name prefix.
    struct Case
    {
        QStringList arguments;
        QString reason;
    };
    // The fresh installation has an empty Master table, so the last case reaches the check for
    // having no records, while a "../x" format name is looked up and not found.
    const QList<Case> cases{
        {{"csv-export", install, "sqlite_master", home.root() + "x.csv"},
         "\"sqlite_master\" is not a table of this database."},
        {{"csv-export", install, "Master", home.root() + "no/x.csv"},
         "Export directory invalid: " + home.root() + "no"},
        {{"csv-export", install, "Master", home.root() + "x.csv", "--format", "none"},
         "Export file is invalid! (none)"},
        {{"csv-import", install, "Master", home.root() + "x.csv"},
         "csv-import needs --format NAME, an import format saved by the wizard"},
        {{"csv-import", install, "Master", home.root() + "x.csv", "--format", "../x"},
         "no import format ../x in " + home.programFolder()},
        {{"csv-export", install, "Master", home.root() + "x.csv"}, "No records were exported: the table holds none."},
    };
    for (const Case& c : cases) {
        const CliRun r = runCli(home.programFolder(), c.arguments);
        EXPECT_NE(r.status, 0) << c.arguments.join(' ').toStdString();
        // An exact comparison of all of stderr means any extra line or different wording fails the
        // case.
        EXPECT_EQ(r.errText(), "vexlo-cli: " + c.reason);
    }
}

} // namespace
