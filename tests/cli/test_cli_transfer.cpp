/*
 * Drives vexlo-cli as a child process to move one animal between installations and to check how it
 * refuses bad input. One test builds a demo collection at a fixed clock and an empty installation,
 * each with its own program folder. It exports a female with clutches, leaving the seller
 * unchanged, then imports the file twice. The first import must bring every activity and clutch
 * row and the animal's code row; the second must fail on the Master key and store nothing. The
 * other test requires each refusal to print exactly one line of its own and to fail.
 */
#include "cli_process.h"
#include "database.h"
#include "table_rows.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

/** Runs vexlo-cli with its own program folder under dir. */
CliRun cli(const QTemporaryDir& dir, const QString& home, const QStringList& args)
{
    // Each home name gives a separate program folder under the temporary directory, so seller and
    // buyer runs keep apart.
    return runCli(dir.filePath(home), args);
}

/** The lines of standard error the program wrote itself (not Qt's notes about the environment). */
QStringList ownLines(const QString& err)
{
    QStringList lines;
    // Only lines prefixed with the program name are kept, and empty lines are dropped, so
    // comparisons ignore anything else the process prints.
    for (const QString& line : err.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        if (line.startsWith(QStringLiteral("vexlo-cli")))
            lines << line;
    }
    return lines;
}

TEST(CliTransfer, AnAnimalGoesFromTheDemoCollectionToANewInstallationOnceAndOnlyOnce)
{
    QTemporaryDir dir;
    const QString seller = dir.filePath(QStringLiteral("seller"));
    const QString buyer = dir.filePath(QStringLiteral("buyer"));
    const QString file = dir.filePath(QStringLiteral("sold.qvx"));
    // --now fixes the clock, so the demo data come out the same on every run.
    ASSERT_EQ(cli(dir, QStringLiteral("h1"),
                  {QStringLiteral("--now"), QStringLiteral("2026-12-13T10:42:07"), QStringLiteral("demo"), seller})
                  .status,
              0);
    ASSERT_EQ(cli(dir, QStringLiteral("h2"), {QStringLiteral("init"), buyer}).status, 0);

    Database sellerDb;
    QString error;
    ASSERT_TRUE(sellerDb.open(seller + QStringLiteral("/Data/zv.sqlite"), false, &error)) << error.toStdString();
    // A female of the demo with activities and clutches of her own.
    const QString id = sellerDb
                           .scalar(QStringLiteral("SELECT FemaleID FROM Clutch WHERE FemaleID IN "
                                                  "(SELECT Id FROM Master WHERE Sex = 'F') LIMIT 1"))
                           .toString();
    ASSERT_FALSE(id.isEmpty());
    // Counted on the seller before export, to be matched on the buyer after import.
    const int activities = sellerDb.scalar(QStringLiteral("SELECT COUNT(*) FROM Activity WHERE Id = ?"), {id}).toInt();
    const int clutches =
        sellerDb.scalar(QStringLiteral("SELECT COUNT(*) FROM Clutch WHERE FemaleID = ?"), {id}).toInt();
    // A full dump before export, compared after it, shows the export wrote nothing to the seller.
    const QStringList sellerBefore = TableRows::dumpAll(sellerDb);

    const CliRun exported = cli(dir, QStringLiteral("h1"), {QStringLiteral("export-animal"), seller, id, file});
    ASSERT_EQ(exported.status, 0) << exported.errText().toStdString();
    EXPECT_TRUE(QFile::exists(file));
    EXPECT_EQ(TableRows::dumpAll(sellerDb), sellerBefore);

    const CliRun imported = cli(dir, QStringLiteral("h2"), {QStringLiteral("import-animal"), buyer, file});
    ASSERT_EQ(imported.status, 0) << imported.errText().toStdString();
    Database buyerDb;
    ASSERT_TRUE(buyerDb.open(buyer + QStringLiteral("/Data/zv.sqlite"), false, &error));
    EXPECT_EQ(buyerDb.scalar(QStringLiteral("SELECT COUNT(*) FROM Activity WHERE Id = ?"), {id}).toInt(), activities);
    EXPECT_EQ(buyerDb.scalar(QStringLiteral("SELECT COUNT(*) FROM Clutch WHERE FemaleID = ?"), {id}).toInt(), clutches);
    // The buyer was freshly made, so mastercodes must hold exactly the imported animal.
    EXPECT_EQ(TableRows::column(buyerDb, QStringLiteral("SELECT Id FROM mastercodes")), QStringList{id});

    // Twice: the key error, one line, a failing status, nothing more stored.
    const QStringList buyerBefore = TableRows::dumpAll(buyerDb);
    const CliRun again = cli(dir, QStringLiteral("h2"), {QStringLiteral("import-animal"), buyer, file});
    EXPECT_NE(again.status, 0);
    EXPECT_EQ(ownLines(again.errText()), QStringList{QStringLiteral("vexlo-cli: UNIQUE constraint failed: Master.Id")});
    // The failed import left every table as it was.
    EXPECT_EQ(TableRows::dumpAll(buyerDb), buyerBefore);
}

TEST(CliTransfer, RefusalsGiveOneLineAndAFailingStatus)
{
    QTemporaryDir dir;
    const QString inst = dir.filePath(QStringLiteral("inst"));
    ASSERT_EQ(cli(dir, QStringLiteral("h"), {QStringLiteral("init"), inst}).status, 0);
    const QString notZip = dir.filePath(QStringLiteral("notes.qvx"));
    // The file has the transfer extension but plain text for contents.
    QFile f(notZip);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not an archive");
    f.close();
    const QList<std::pair<QStringList, QString>> cases{
        {{QStringLiteral("export-animal"), inst, QStringLiteral("NOBODY"), dir.filePath(QStringLiteral("o.qvx"))},
         QStringLiteral("vexlo-cli: there is no animal NOBODY; nothing was exported")},
        {{QStringLiteral("import-animal"), inst, dir.filePath(QStringLiteral("missing.qvx"))},
         QStringLiteral("vexlo-cli: %1 is not a file; nothing was imported")
             .arg(dir.filePath(QStringLiteral("missing.qvx")))},
        {{QStringLiteral("import-animal"), inst, notZip},
         QStringLiteral("vexlo-cli: The file %1 cannot be imported:").arg(notZip)},
    };
    for (const auto& [args, reason] : cases) {
        SCOPED_TRACE(args.join(QLatin1Char(' ')).toStdString());
        const CliRun r = cli(dir, QStringLiteral("h"), args);
        EXPECT_NE(r.status, 0);
        const QStringList lines = ownLines(r.errText());
        ASSERT_EQ(lines.size(), 1) << r.errText().toStdString();
        // Compared by prefix, because the archive refusal line goes on after the colon.
        EXPECT_TRUE(lines.first().startsWith(reason)) << lines.first().toStdString();
    }
    // The refused export must not leave its output file behind.
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("o.qvx"))));
}

} // namespace
