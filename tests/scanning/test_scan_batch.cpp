// The scan batch store: a station's rows replaced in one transaction, racks read for the rack lines, the rack
// maintenance dates, the plain code parse, and nothing touched outside the selected station.
#include "scan_batch.h"
#include "scripted_prompter.h"
#include "table_rows.h"
#include "test_home.h"

#include <gtest/gtest.h>

namespace {

// Each test gets a fresh home whose database the prompter watches, so any message the batch shows
// is recorded in prompter.shown().
struct ScanBatchTest : ::testing::Test
{
    TestHome home;
    Workspace& ws = home.workspace();
    Database& db = ws.db();
    ScriptedPrompter prompter;
    ScanBatch batch{ws, prompter};

    // The clock is fixed so the date a parse writes into a rack's maintenance column can be
    // compared exactly, as yyyyMMdd.
    void SetUp() override
    {
        prompter.watch(db);
        ws.clock().setFixed(QDateTime(QDate(2024, 3, 15), QTime(21, 30)));
    }

    // Inserts a one-row rack whose C column is its tub count, and tubs numbered from 1; an empty
    // animal leaves that tub's Animalid unset, giving an empty tub.
    void rack(const QString& id, const QString& code, const QStringList& animals)
    {
        TableRows::insert(db, QStringLiteral("rack"),
                          {{QStringLiteral("Rackid"), id},
                           {QStringLiteral("C"), static_cast<int>(animals.size())},
                           {QStringLiteral("R"), 1},
                           {QStringLiteral("code"), code}});
        for (int tub = 0; tub < animals.size(); ++tub) {
            QVariantMap fields{{QStringLiteral("Rackid"), id}, {QStringLiteral("Tubid"), tub + 1}};
            if (!animals.at(tub).isEmpty())
                fields.insert(QStringLiteral("Animalid"), animals.at(tub));
            TableRows::insert(db, QStringLiteral("tubs"), fields);
        }
    }
    void code(const QString& id, const QString& code)
    {
        TableRows::insert(db, QStringLiteral("mastercodes"),
                          {{QStringLiteral("Code"), code}, {QStringLiteral("Id"), id}});
    }
    // Seeds one existing scan row with Qty 1, used to check what a parse replaces and what it
    // leaves alone.
    void scanRow(const QString& station, int num, const QString& codeid, const QString& act)
    {
        TableRows::insert(db, QStringLiteral("scan"),
                          {{QStringLiteral("Num"), num},
                           {QStringLiteral("Station"), station},
                           {QStringLiteral("Codeid"), codeid},
                           {QStringLiteral("Act"), act},
                           {QStringLiteral("Qty"), 1}});
    }
    // Joins each row's columns with '|' in insertion order, with NULLs as empty:
    // "3|000000005|PAIR|||1|000000011" reads Num 3, the code, PAIR, no Fstate, no Refu, Qty 1 and
    // the male's code.
    QStringList scanOf(const QString& station)
    {
        return TableRows::column(
            db,
            QStringLiteral("SELECT Num || '|' || Codeid || '|' || COALESCE(Act, '') || '|' || "
                           "COALESCE(Fstate, '') || '|' || COALESCE(Refu, '') || '|' || Qty || '|' "
                           "|| COALESCE(Male, '') FROM scan WHERE Station = ? ORDER BY rowid"),
            {station});
    }
    // The column name is put into the SQL text and only the rack id is bound, so it is called with
    // fixed column names alone.
    QString rackField(const QString& rackId, const QString& field)
    {
        return db.scalar(QStringLiteral("SELECT %1 FROM rack WHERE Rackid = ?").arg(field), {rackId}).toString();
    }
};

TEST_F(ScanBatchTest, ParseReplacesTheStationsRowsAndSetsRackDates)
{
    rack(QStringLiteral("Hatchling rack"), QStringLiteral("00003"),
         {QStringLiteral("BP-1"), QString(), QStringLiteral("BP-2"), QStringLiteral("BP-9")});
    // A second rack with the same code comes later in table order: the first one is meant.
    rack(QStringLiteral("Spare rack"), QStringLiteral("00003"), {QStringLiteral("BP-1")});
    code(QStringLiteral("BP-1"), QStringLiteral("000000011"));
    code(QStringLiteral("BP-2"), QStringLiteral("000000012"));
    scanRow(QStringLiteral("Station02"), 1, QStringLiteral("000000099"), QStringLiteral("OLD"));
    scanRow(QStringLiteral("Station01"), 1, QStringLiteral("000000098"), QStringLiteral("KEEP"));

    // rack00003spot^ expands to the Hatchling rack's tubs: BP-1 and BP-2 give rows 1 and 2 with
    // their codes and SPOT in upper case, the empty tub is skipped, and BP-9 has no code, so it
    // goes to the log.
    const auto result =
        batch.parse(QStringLiteral("Station02"), {QStringLiteral("rack00003spot^"), QStringLiteral("000000005pair^"),
                                                  QStringLiteral("000000011"), QStringLiteral("000000007")});
    ASSERT_TRUE(result);
    EXPECT_TRUE(prompter.shown().isEmpty());
    // The male's line is not parsed on its own; the line after it is.
    EXPECT_EQ(result->log, QStringList({QStringLiteral("Scan error.  Animal Not Found BP-9 in Rack Hatchling rack"),
                                        QStringLiteral("Scan error.  No Activity for 000000007")}));
    // Rows are numbered again from 1 for the station, and the old OLD row of Station02 is gone.
    EXPECT_EQ(scanOf(QStringLiteral("Station02")),
              QStringList({QStringLiteral("1|000000011|SPOT|||1|"), QStringLiteral("2|000000012|SPOT|||1|"),
                           QStringLiteral("3|000000005|PAIR|||1|000000011")}));
    EXPECT_EQ(scanOf(QStringLiteral("Station01")), QStringList{QStringLiteral("1|000000098|KEEP|||1|")});
    // Only the spot column of the first rack with code 00003 gets the day's date; lastwater and
    // the spare rack stay empty.
    EXPECT_EQ(rackField(QStringLiteral("Hatchling rack"), QStringLiteral("lastspot")), QStringLiteral("20240315"));
    EXPECT_TRUE(rackField(QStringLiteral("Hatchling rack"), QStringLiteral("lastwater")).isEmpty());
    EXPECT_TRUE(rackField(QStringLiteral("Spare rack"), QStringLiteral("lastspot")).isEmpty());

    // Reading the station back must give the same rows that parse returned.
    const auto stored = batch.rows(QStringLiteral("Station02"));
    ASSERT_TRUE(stored);
    EXPECT_EQ(*stored, result->rows);
}

TEST_F(ScanBatchTest, EmptyValuesAreStoredAsNull)
{
    ASSERT_TRUE(batch.parse(QStringLiteral("Station05"), {QStringLiteral("000000001SHED^")}));
    // Every optional column left empty by a plain SHED line must be NULL, not an empty text, or
    // the count here drops to 0.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM scan WHERE Station = ? AND Fstate IS NULL AND Refu IS "
                                       "NULL AND Male IS NULL AND Mmorph IS NULL AND Sent IS NULL AND Forc IS NULL"),
                        {QStringLiteral("Station05")})
                  .toInt(),
              1);
}

TEST_F(ScanBatchTest, NoStationIsRefusedAndNothingChanges)
{
    scanRow(QStringLiteral("Station01"), 1, QStringLiteral("000000098"), QStringLiteral("KEEP"));
    const QStringList before = TableRows::dump(db, QStringLiteral("scan"));
    // An empty name, another station name and a text holding a quote and an OR clause are each
    // refused by both calls before anything is written.
    for (const QString& station : {QString(), QStringLiteral("Station21"), QStringLiteral("x' OR 1=1 --")}) {
        prompter.clear();
        EXPECT_FALSE(batch.parse(station, {QStringLiteral("000000001SHED^")}));
        EXPECT_FALSE(batch.parseCodes(station, {QStringLiteral("000000001")}));
        // Two messages for each station: one from parse and one from parseCodes.
        ASSERT_EQ(prompter.shown().size(), 2);
        for (const auto& shown : prompter.shown()) {
            EXPECT_EQ(shown.kind, Prompter::Kind::Information);
            EXPECT_EQ(shown.text, QStringLiteral("You Must Select a Station."));
        }
    }
    EXPECT_EQ(TableRows::dump(db, QStringLiteral("scan")), before);
}

TEST_F(ScanBatchTest, FailedInsertKeepsTheOldRowsAndTheRackDates)
{
    rack(QStringLiteral("R1"), QStringLiteral("00001"), {QStringLiteral("A")});
    code(QStringLiteral("A"), QStringLiteral("000000001"));
    scanRow(QStringLiteral("Station03"), 1, QStringLiteral("000000098"), QStringLiteral("OLD"));
    // The trigger aborts any insert with Act DEFE, so the second line fails after the rack line
    // has been handled.
    ASSERT_TRUE(db.exec(QStringLiteral("CREATE TRIGGER refuse_defe BEFORE INSERT ON scan WHEN NEW.Act = 'DEFE' "
                                       "BEGIN SELECT RAISE(ABORT, 'no defecations today'); END")));

    EXPECT_FALSE(batch.parse(QStringLiteral("Station03"),
                             {QStringLiteral("RACK00001WATR^"), QStringLiteral("000000002SHED^DEFE^")}));
    // The failure shows one Error message carrying the database's own text.
    ASSERT_EQ(prompter.shown().size(), 1);
    EXPECT_EQ(prompter.shown().first().kind, Prompter::Kind::Error);
    EXPECT_TRUE(prompter.shown().first().text.contains(QStringLiteral("no defecations today")));
    // The old row survives and lastwater stays empty, so the delete, the inserts and the rack date
    // roll back together and no transaction is left open.
    EXPECT_EQ(scanOf(QStringLiteral("Station03")), QStringList{QStringLiteral("1|000000098|OLD|||1|")});
    EXPECT_TRUE(rackField(QStringLiteral("R1"), QStringLiteral("lastwater")).isEmpty());
    EXPECT_FALSE(db.inTransaction());
}

TEST_F(ScanBatchTest, PlainCodeParseGivesOneRowPerLine)
{
    // Mode N puts codes in lower case, as the stored abc000001 shows.
    ws.scan.codeCaseMode = QStringLiteral("N");
    scanRow(QStringLiteral("Station07"), 1, QStringLiteral("000000098"), QStringLiteral("OLD"));
    scanRow(QStringLiteral("Station08"), 1, QStringLiteral("000000097"), QStringLiteral("KEEP"));

    // The activity after the first code is dropped, the empty line gives no row, and REFU is
    // stored as a code, so five lines give four rows.
    const auto rows = batch.parseCodes(QStringLiteral("Station07"),
                                       {QStringLiteral("ABC000001SHED^"), QString(), QStringLiteral("000000002"),
                                        QStringLiteral("REFU"), QStringLiteral("000000003")});
    ASSERT_TRUE(rows);
    EXPECT_TRUE(prompter.shown().isEmpty());
    EXPECT_EQ(scanOf(QStringLiteral("Station07")),
              QStringList({QStringLiteral("1|abc000001||||1|"), QStringLiteral("2|000000002||||1|"),
                           QStringLiteral("3|refu||||1|"), QStringLiteral("4|000000003||||1|")}));
    EXPECT_EQ(scanOf(QStringLiteral("Station08")), QStringList{QStringLiteral("1|000000097|KEEP|||1|")});
    EXPECT_EQ(rows->size(), 4);
}

TEST_F(ScanBatchTest, SnapshotHoldsOnlyTheNamedRacks)
{
    rack(QStringLiteral("R1"), QStringLiteral("00001"), {QStringLiteral("A"), QString(), QStringLiteral("B")});
    rack(QStringLiteral("R2"), QStringLiteral("00002"), {QStringLiteral("C")});
    code(QStringLiteral("A"), QStringLiteral("000000001"));
    code(QStringLiteral("A"), QStringLiteral("000000077")); // a second code row: the first one counts

    QString error;
    // Looks racks up by code; 00009 matches no rack and is left out of the map rather than causing
    // an error.
    const auto snapshot = batch.rackSnapshot({QStringLiteral("00001"), QStringLiteral("00009")}, &error);
    ASSERT_TRUE(snapshot) << error.toStdString();
    ASSERT_EQ(snapshot->size(), 1);
    // value() would give a default ScanRack for a missing key; the size check above ensures 00001
    // is present.
    const ScanRack& r1 = snapshot->value(QStringLiteral("00001"));
    EXPECT_EQ(r1.rackId, QStringLiteral("R1"));
    ASSERT_EQ(r1.tubs.size(), 3);
    EXPECT_EQ(r1.tubs.at(0).animalId, QStringLiteral("A"));
    // A has two code rows and the one inserted first is returned.
    EXPECT_EQ(r1.tubs.at(0).code, std::optional<QString>(QStringLiteral("000000001")));
    EXPECT_TRUE(r1.tubs.at(1).animalId.isEmpty());
    EXPECT_EQ(r1.tubs.at(2).animalId, QStringLiteral("B"));
    // B has no mastercodes row, so its code is empty and not an empty text.
    EXPECT_FALSE(r1.tubs.at(2).code);
}

} // namespace
