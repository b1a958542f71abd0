/*
 * Tests the CSV exchange layer with GoogleTest. The first tests check pure functions: CsvReader
 * splitting and decoding, CsvWriter quoting, the name-value parser and CsvRange bounds. The rest
 * run CsvImport, CsvExport and CsvFormats against the database of a TestHome. The fixture CsvTest
 * gives each test one workspace, one database and one ScriptedPrompter; the prompter records every
 * message shown and hands out queued texts and answers in order. Files are written into the home's
 * root with writeBytes and read back with readBytes, so each check compares exact bytes rather
 * than decoded text.
 */
#include "csv_export.h"
#include "csv_format.h"
#include "csv_import.h"
#include "csv_name_value.h"
#include "csv_reader.h"
#include "csv_writer.h"
#include "scripted_prompter.h"
#include "table_rows.h"
#include "test_home.h"

#include <QDateTime>
#include <QFile>
#include <QSqlQuery>
#include <gtest/gtest.h>

namespace {

// ASSERT_TRUE in a void helper returns only from the helper, so a failed open ends this call but
// the calling test goes on and fails on its own later checks.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Opening WriteOnly truncates any earlier content, and the QFile destructor closes the file,
    // so the bytes are on disk before the code under test opens the path.
    f.write(bytes);
}

QByteArray readBytes(const QString& path)
{
    QFile f(path);
    // EXPECT rather than ASSERT because the helper returns a value; on a failed open the path is
    // reported and the result is an empty array.
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    return f.readAll();
}

// A status callback that never cancels; CancelAndRefusalsChangeNothing shows that a false return
// stops a run.
const CsvImport::StatusFn kGo = [](const QString&, int) { return true; };

TEST(CsvReader, SplitsFieldsAsRfc4180)
{
    struct Case
    {
        const char* text;
        QList<QStringList> records;
    };
    // The cases cover a quoted comma before CRLF, doubled quotes, a quoted CRLF, and a last record
    // with no line end. They also cover empty fields, a blank line that yields no record, and a
    // lone CR ending a record. Finally, a quote inside an unquoted field stays literal, text after
    // a closing quote joins the field, and empty input gives no records.
    const Case cases[] = {
        {"7,\"red, yellow\",x\r\n", {{"7", "red, yellow", "x"}}},
        {"a,\"say \"\"hi\"\"\",c\n", {{"a", "say \"hi\"", "c"}}},
        {"\"two\r\nlines\",b\r\nc,d", {{"two\r\nlines", "b"}, {"c", "d"}}},
        {"a,,\r\n\r\n,b\r", {{"a", "", ""}, {"", "b"}}},
        {"ab\"c,d", {{"ab\"c", "d"}}},
        {"\"x\"y,z", {{"xy", "z"}}},
        {"", {}},
    };
    for (const Case& c : cases) {
        // Streaming the case text names the failing input in the report.
        EXPECT_EQ(CsvReader::records(QString::fromUtf8(c.text)), c.records) << c.text;
    }
}

TEST(CsvReader, DecodesUtf8WithOrWithoutMarkAndRefusesOtherBytes)
{
    QString error;
    // The leading UTF-8 mark is dropped and only the text after it comes back.
    EXPECT_EQ(CsvReader::decode("\xEF\xBB\xBFName\r\nK\xC3\xA4the", &error), QStringLiteral("Name\r\nKäthe"));
    // The length is passed explicitly because the bytes hold NULs that would end a C string; the
    // UTF-16 mark selects UTF-16 decoding.
    EXPECT_EQ(CsvReader::decode(QByteArray("\xFF\xFEH\0i\0", 6), &error), QStringLiteral("Hi"));
    EXPECT_FALSE(CsvReader::decode("K\xE4the", &error)); // a single-byte code page
    EXPECT_TRUE(error.contains(QStringLiteral("not UTF-8"))) << error.toStdString();
    // A NUL byte without a mark is refused even though it is well-formed UTF-8.
    EXPECT_FALSE(CsvReader::decode(QByteArray("a\0b", 3), &error));
    // Found by fuzzing: UTF-16 that no text can be (a lone half of a surrogate pair, a byte left over) was taken and
    // the character came out as "?" when stored; such a file is refused like broken UTF-8.
    for (const QByteArray& broken : {QByteArray("\xFE\xFF\x00H\xDD\x2C\x00i", 8), QByteArray("\xFF\xFEH\0\x00\xD8", 6),
                                     QByteArray("\xFF\xFEH\0i", 5)}) {
        // The error is cleared each time, so a message left by the previous case cannot satisfy
        // this case's check.
        error.clear();
        EXPECT_FALSE(CsvReader::decode(broken, &error)) << broken.toHex().toStdString();
        EXPECT_TRUE(error.contains(QStringLiteral("not UTF-16"))) << error.toStdString();
    }
    // A complete surrogate pair in big-endian UTF-16 still decodes to one character, so the
    // refusal above applies only to broken sequences.
    EXPECT_EQ(CsvReader::decode(QByteArray("\xFE\xFF\xD8\x3D\xDC\x0D", 6), &error), QStringLiteral("\U0001F40D"));
}

TEST(CsvWriter, QuotesWhatNeedsItAndDoublesQuotes)
{
    struct Case
    {
        const char* value;
        bool quote;
        const char* written;
    };
    // With quote false, a comma, a quote or a newline still forces quotes; with quote true, even a
    // plain or empty value is quoted, and the empty value becomes two quote marks.
    const Case cases[] = {{"plain", false, "plain"},         {"plain", true, "\"plain\""},
                          {"a,b", false, "\"a,b\""},         {"6\" long", true, "\"6\"\" long\""},
                          {"6\" long", false, "\"6\"\" long\""}, {"x\ny", false, "\"x\ny\""},
                          {"", true, "\"\""}};
    for (const Case& c : cases)
        EXPECT_EQ(CsvWriter::field(QString::fromUtf8(c.value), c.quote), QString::fromUtf8(c.written)) << c.value;
    // Every value comes back from what the writer wrote.
    QByteArray line;
    // The values include an empty field and a field made only of two quotes, the cases most easily
    // lost when read back.
    const QStringList values{"6\" long", "red, yellow", "two\r\nlines", "", "\"\""};
    // appendLine adds to the array it is given; false leaves quoting to the needs of each value.
    CsvWriter::appendLine(line, values, false);
    EXPECT_TRUE(line.endsWith("\r\n"));
    EXPECT_EQ(CsvReader::records(QString::fromUtf8(line)), QList<QStringList>{values});
    // A row of one empty value is not an empty line, which would hold no record.
    QByteArray lone;
    CsvWriter::appendLine(lone, {QString()}, false);
    EXPECT_EQ(lone, QByteArray("\"\"\r\n"));
    // The reader turns the two quote marks into one record holding a single empty field.
    EXPECT_EQ(CsvReader::records(QString::fromUtf8(lone)), QList<QStringList>{QStringList{QString()}});
}

TEST(CsvWriter, ValueBeginningWithAByteOrderMarkSurvivesTheFile)
{
    // Found by fuzzing: written bare at the start of a file, the mark was read as the file's own and dropped.
    const QStringList values{QStringLiteral("\uFEFFNa"), QStringLiteral("\uFEFF")};
    QByteArray file;
    CsvWriter::appendLine(file, values, false);
    // The writer quotes the value, so the file's first byte is a quote and the mark is not at the
    // very start where the reader would take it as the file's own.
    EXPECT_TRUE(file.startsWith('"')) << file.toStdString();
    QString error;
    const std::optional<QString> text = CsvReader::decode(file, &error);
    ASSERT_TRUE(text) << error.toStdString();
    // Decoding and splitting return both values with their marks, including the value that is
    // nothing but the mark.
    EXPECT_EQ(CsvReader::records(*text), QList<QStringList>{values});
}

TEST(CsvNameValue, RecordsBeginWithTheFirstName)
{
    // The text mixes CRLF and LF endings, includes a line without a colon, and has a value that
    // itself holds colons.
    const CsvNameValue file = CsvNameValue::parse(QStringLiteral("Id: A1\r\nName:   Kaa\nno colon here\r\n"
                                                                 "Notes: time: 10:00\r\nId:A2\r\nName: Nagini\r\n"));
    // Names are listed once each, in order of first appearance; the line without a colon adds no
    // name.
    EXPECT_EQ(file.names(), (QStringList{"Id", "Name", "Notes"}));
    ASSERT_EQ(file.records().size(), 2);
    // Spaces after the colon are trimmed, so the three spaces before the value are gone.
    EXPECT_EQ(file.records().at(0).at(1).second, QStringLiteral("Kaa"));
    // Only the first colon splits a line; the rest stays in the value.
    EXPECT_EQ(file.records().at(0).at(2).second, QStringLiteral("time: 10:00"));
    // A second Id, even written without a space, starts record 2, because a new record begins
    // whenever the first name appears again.
    EXPECT_EQ(file.records().at(1).at(0).second, QStringLiteral("A2"));
    // All six lines are counted, the one without a colon included.
    EXPECT_EQ(file.lineCount(), 6);
}

TEST(CsvRange, BoundsThatAreNoNumbersCountAsZero)
{
    // The first flag takes every record whatever the bounds hold, even empty ones.
    EXPECT_TRUE((CsvRange{true, "", ""}).takes(5));
    // A range from 3 to 2 is empty, so neither end is taken.
    EXPECT_FALSE((CsvRange{false, "3", "2"}).takes(2));
    EXPECT_FALSE((CsvRange{false, "3", "2"}).takes(3));
    // The from bound "abc" counts as 0, so the range is 0 to 2: records 0 and 1 are taken and
    // record 3 is not.
    EXPECT_TRUE((CsvRange{false, "abc", "2"}).takes(1));
    EXPECT_TRUE((CsvRange{false, "abc", "2"}).takes(0));
    EXPECT_FALSE((CsvRange{false, "abc", "2"}).takes(3));
}

class CsvTest : public ::testing::Test
{
protected:
    void SetUp() override { prompter.watch(db); }
    // Each queued answer must be used by the end of the test; a test that queues more answers than
    // the code asks for fails here.
    void TearDown() override { EXPECT_EQ(prompter.pendingAnswers(), 0u); }

    // The name is appended straight to the root path, so the root is expected to end in a
    // separator.
    QString file(const char* name) const { return home.root() + QString::fromLatin1(name); }
    // Returns the first column of every row as text, in the order the query yields them; if the
    // SQL fails, the failure is recorded and the list is empty.
    QStringList column(const QString& sql)
    {
        QStringList values;
        QSqlQuery q = db.query();
        EXPECT_TRUE(q.exec(sql)) << sql.toStdString();
        while (q.next())
            values << q.value(0).toString();
        return values;
    }
    // Only the table, path and mappings are set here; each test sets header, range or kind itself
    // afterwards.
    CsvImportRequest speciesImport(const QString& path, QList<CsvMapping> mappings)
    {
        CsvImportRequest r;
        r.table = QStringLiteral("Species");
        r.path = path;
        r.mappings = std::move(mappings);
        return r;
    }

    // Declaration order matters: home is built first, and ws and db are references into it.
    TestHome home;
    Workspace& ws = home.workspace();
    Database& db = ws.db();
    ScriptedPrompter prompter;
};

TEST_F(CsvTest, QuotedCommaIsKeptAndHeaderOnlyFileImportsNothing)
{
    // Emptying Species makes the one stored row the only one, so the count checked at the end is
    // exact.
    db.exec(QStringLiteral("DELETE FROM Species"));
    writeBytes(file("colours.csv"), "7,\"red, yellow\",x\r\n");
    // The mapping reads the record's second field, the quoted one, so the comma inside it must not
    // split it.
    CsvImportRequest r = speciesImport(file("colours.csv"), {{1, "CommonName", 2, "red, yellow"}});
    EXPECT_EQ(CsvImport(ws, prompter).run(r, kGo).outcome, CsvImport::Outcome::Imported);
    EXPECT_EQ(column("SELECT CommonName FROM Species"), QStringList{"red, yellow"});

    writeBytes(file("header.csv"), "CommonName,Species\r\n");
    r = speciesImport(file("header.csv"), {{1, "CommonName", 1, "CommonName"}});
    r.header = true;
    QString error;
    // With header set, the file's only line is taken as the header, so the scan counts zero
    // records.
    EXPECT_EQ(CsvImport::scan(r, &error)->records, 0);
    // importFields returns the names from the header line.
    EXPECT_EQ(CsvImport::importFields(CsvFormat::Kind::Import, r.path), (QStringList{"CommonName", "Species"}));
    const CsvImport::Result result = CsvImport(ws, prompter).run(r, kGo);
    EXPECT_EQ(result.outcome, CsvImport::Outcome::Nothing);
    EXPECT_EQ(prompter.texts().last(), QStringLiteral("Nothing was imported: the file holds no records."));
    // The Nothing outcome leaves the row from the first import in place.
    EXPECT_EQ(db.rowCount("Species"), 1);
}

TEST_F(CsvTest, RangesTakeTheNumberedRecords)
{
    db.exec(QStringLiteral("DELETE FROM Species"));
    // One header line and five records, A through E, numbered 1 to 5.
    writeBytes(file("five.csv"), "n\r\nA\r\nB\r\nC\r\nD\r\nE\r\n");
    struct Case
    {
        const char* from;
        const char* to;
        QStringList stored;
    };
    // Records 2 to 4 store B, C and D; 3 to 2 stores nothing; "abc" to 2 acts as 0 to 2, so only A
    // and B, records 1 and 2, are stored.
    const Case cases[] = {{"2", "4", {"B", "C", "D"}}, {"3", "2", {}}, {"abc", "2", {"A", "B"}}};
    for (const Case& c : cases) {
        // Each case starts from an empty table, so the stored list belongs to that case alone.
        db.exec(QStringLiteral("DELETE FROM Species"));
        CsvImportRequest r = speciesImport(file("five.csv"), {{1, "CommonName", 1, "n"}});
        r.header = true;
        r.range = CsvRange{false, c.from, c.to};
        QStringList statuses;
        CsvImport(ws, prompter).run(r, [&](const QString& s, int) {
            statuses << s;
            return true;
        });
        EXPECT_EQ(column("SELECT CommonName FROM Species ORDER BY rowid"), c.stored) << c.from << " " << c.to;
        // Record 5 lies outside every range, and each run reports skipping it, so every run reads
        // the file through to its last record.
        EXPECT_TRUE(statuses.contains(QStringLiteral("Skipping Record: 5..")));
    }
    // Only the empty range reports anything; the runs that store records show no message.
    EXPECT_EQ(prompter.texts(), QStringList{"Nothing was imported: no record lies within the range."});
}

TEST_F(CsvTest, ARecordTheTableCannotTakeStoresNothing)
{
    // Every bad record sits after a good one: none of the file may stay.
    struct Case
    {
        const char* table;
        const char* text;
        QList<CsvMapping> mappings;
        const char* message;
    };
    // Each case places its bad record second: too few fields, a word in a whole-number field, a
    // day the month lacks, a value too long, a duplicate Id, an empty Id checked only by its
    // prefix, and a quote never closed, which is refused before any record is read.
    const Case cases[] = {
        {"Master", "A1,Kaa\r\nA2\r\n", {{1, "Id", 1, ""}, {2, "Name", 2, ""}},
         "Record 2 (line 2) has 1 fields, but Name is mapped to field 2. Nothing was imported."},
        {"Activity", "A1,3\r\nA1,three\r\n", {{1, "Id", 1, ""}, {11, "FoodQty", 2, ""}},
         "Record 2 (line 2): FoodQty takes a whole number, not \"three\". Nothing was imported."},
        {"Activity", "A1,2024-02-28\r\nA1,2024-02-30\r\n", {{1, "Id", 1, ""}, {2, "Date", 2, ""}},
         "Record 2 (line 2): Date takes a date, not \"2024-02-30\". Nothing was imported."},
        {"Master", "A1,M\r\nA2,MF\r\n", {{1, "Id", 1, ""}, {7, "Sex", 2, ""}},
         "Record 2 (line 2): Sex can hold at most 1 characters. Nothing was imported."},
        {"Master", "A1\r\nA1\r\n", {{1, "Id", 1, ""}},
         "Record 2 (line 2): UNIQUE constraint failed: Master.Id Unable to fetch row Nothing was imported."},
        {"Master", "A1,x\r\n,y\r\n", {{1, "Id", 1, ""}, {2, "Name", 2, ""}}, nullptr},
        {"Master", "A1,\"open\r\n", {{1, "Id", 1, ""}, {2, "Name", 2, ""}},
         "Line 1 of the import file opens a quoted field that is never closed; nothing was imported."},
    };
    for (const Case& c : cases) {
        // Clearing the prompter leaves only this case's message in shown().
        prompter.clear();
        writeBytes(file("bad.csv"), c.text);
        CsvImportRequest r;
        r.table = QString::fromLatin1(c.table);
        r.path = file("bad.csv");
        r.mappings = c.mappings;
        // The count is taken per case, and the check after the run shows the good first record was
        // not kept either.
        const int before = db.rowCount(r.table);
        const CsvImport::Result result = CsvImport(ws, prompter).run(r, kGo);
        EXPECT_EQ(result.outcome, CsvImport::Outcome::Failed) << c.text;
        EXPECT_EQ(db.rowCount(r.table), before) << c.text;
        ASSERT_EQ(prompter.shown().size(), 1) << c.text;
        EXPECT_EQ(prompter.shown().at(0).kind, Prompter::Kind::Error);
        // The duplicate message ends with driver text, so only its start is compared; the case
        // without a message needs only the record prefix.
        if (c.message && QByteArray(c.message).contains("UNIQUE"))
            EXPECT_TRUE(prompter.texts().at(0).startsWith("Record 2 (line 2): UNIQUE constraint failed: Master.Id"))
                << prompter.texts().at(0).toStdString();
        else if (c.message)
            EXPECT_EQ(prompter.texts().at(0), QString::fromUtf8(c.message));
        else
            EXPECT_TRUE(prompter.texts().at(0).startsWith("Record 2 (line 2): ")) << prompter.texts().at(0).toStdString();
    }
}

TEST_F(CsvTest, TypedValuesAreStoredAsTheTablesKeepThem)
{
    // With this flag, a date written with slashes is read month first.
    ws.usDateFormat = true;
    // The literal is split after the mark so the hex escape ends there; otherwise the following A1
    // would be read as more hex digits of the same escape.
    writeBytes(file("rows.csv"), "\xEF\xBB\xBF" "A1,03/15/2024,yes,12.5,\"Käthe \"\"K\"\"\"\r\nA1,20240316,0,,\r\n");
    CsvImportRequest r;
    r.table = QStringLiteral("Activity");
    r.path = file("rows.csv");
    // The second record holds a compact eight-digit date, "0" for the yes/no field, and empty
    // Length and Notes.
    r.mappings = {{1, "Id", 1, ""}, {2, "Date", 2, ""}, {7, "Regurge", 3, ""}, {16, "Length", 4, ""},
                  {4, "Notes", 5, ""}};
    ASSERT_EQ(CsvImport(ws, prompter).run(r, kGo).stored, 2);
    // Both date forms are stored as year-month-day, "yes" becomes 1 and "0" becomes 0, and empty
    // number and text fields become NULL. Doubled quotes in the notes are stored as single ones.
    EXPECT_EQ(column("SELECT Date || '|' || Regurge || '|' || ifnull(Length, 'null') || '|' || ifnull(Notes, 'null') "
                     "FROM Activity ORDER BY rowid"),
              (QStringList{"2024-03-15|1|12.5|Käthe \"K\"", "2024-03-16|0|null|null"}));
}

TEST_F(CsvTest, NameValueImportMapsByName)
{
    // A blank line sits between the records, and the second record lists Sex before Name, so
    // fields must be matched by name rather than position.
    writeBytes(file("web.txt"), "Id: W1\r\nName: Kaa\r\nSex: F\r\n\r\nId: W2\r\nSex: M\r\nName: Nagini\r\n");
    CsvImportRequest r;
    r.kind = CsvFormat::Kind::NetImport;
    r.table = QStringLiteral("Master");
    r.path = file("web.txt");
    r.mappings = {{1, "Id", 1, "Id"}, {2, "Name", 2, "Name"}, {7, "Sex", 3, "Sex"}};
    EXPECT_EQ(CsvImport::importFields(r.kind, r.path), (QStringList{"Id", "Name", "Sex"}));
    QString error;
    const std::optional<CsvFileScan> scan = CsvImport::scan(r, &error);
    ASSERT_TRUE(scan);
    EXPECT_EQ(scan->records, 2);
    // The size counts all seven lines, the blank one included.
    EXPECT_EQ(scan->size, 7);
    EXPECT_EQ(CsvImport(ws, prompter).run(r, kGo).stored, 2);
    EXPECT_EQ(column("SELECT Id || Name || Sex FROM Master ORDER BY Id"), (QStringList{"W1KaaF", "W2NaginiM"}));
}

TEST_F(CsvTest, CancelAndRefusalsChangeNothing)
{
    writeBytes(file("ids.csv"), "C1\r\nC2\r\nC3\r\n");
    CsvImportRequest r;
    r.table = QStringLiteral("Master");
    r.path = file("ids.csv");
    r.mappings = {{1, "Id", 1, ""}};
    int calls = 0;
    // The callback allows two calls and refuses the third; the table stays empty, so the records
    // accepted before the cancel are not kept.
    const CsvImport::Result cancelled = CsvImport(ws, prompter).run(r, [&](const QString&, int) { return ++calls < 3; });
    EXPECT_EQ(cancelled.outcome, CsvImport::Outcome::Cancelled);
    EXPECT_EQ(db.rowCount("Master"), 0);

    // The name must be a table of this database; sqlite_master is refused.
    r.table = QStringLiteral("sqlite_master");
    EXPECT_EQ(CsvImport(ws, prompter).run(r, kGo).outcome, CsvImport::Outcome::Failed);
    r.table = QStringLiteral("Master");
    // The next three runs fail one way each: a missing file, bytes that are not UTF-8, and a
    // mapping to a field the table lacks. Only their messages are checked below.
    r.path = file("missing.csv");
    CsvImport(ws, prompter).run(r, kGo);
    writeBytes(file("latin1.csv"), "K\xE4the\r\n");
    r.path = file("latin1.csv");
    CsvImport(ws, prompter).run(r, kGo);
    r.mappings = {{1, "NoSuchField", 1, ""}};
    CsvImport(ws, prompter).run(r, kGo);
    const QStringList texts = prompter.texts();
    // One message per failed run, five in all, in the order the runs were made.
    ASSERT_EQ(texts.size(), 5);
    EXPECT_EQ(texts.at(0), QStringLiteral("The import was cancelled; nothing was imported."));
    EXPECT_EQ(texts.at(1), QStringLiteral("\"sqlite_master\" is not a table of this database."));
    EXPECT_EQ(texts.at(2), QStringLiteral("Import file not found: ") + file("missing.csv"));
    EXPECT_TRUE(texts.at(3).contains(QStringLiteral("not UTF-8 text"))) << texts.at(3).toStdString();
    EXPECT_EQ(texts.at(4), QStringLiteral("No field of Master is mapped to the import file; nothing was imported."));
    EXPECT_EQ(db.rowCount("Master"), 0);
}

TEST_F(CsvTest, ExportWritesQuotesDoubledAndReadsBack)
{
    db.exec(QStringLiteral("DELETE FROM Species"));
    TableRows::insert(db, "Species", {{"CommonName", "6\" Python, small"}, {"Species", "P. r"}, {"IncubationDays", 55}});
    TableRows::insert(db, "Species", {{"CommonName", "Boa"}});
    // Missing is no field of Species: the header names all three requested fields, while each row
    // holds cells only for the two the table has, and NULL becomes an empty quoted cell.
    CsvExportRequest r{"Species", file("out.csv"), {"CommonName", "IncubationDays", "Missing"}, true, true, {}};
    const CsvExport::Result result = CsvExport(ws, prompter).run(r, kGo);
    EXPECT_EQ(result.written, 2);
    EXPECT_EQ(readBytes(r.path), QByteArray("\"CommonName\",\"IncubationDays\",\"Missing\"\r\n"
                                            "\"6\"\" Python, small\",\"55\"\r\n"
                                            "\"Boa\",\"\"\r\n"));
    // What was exported imports back unchanged.
    db.exec(QStringLiteral("DELETE FROM Species"));
    // IncubationDays, table field 3, is read from file field 2, matching the export's column
    // order.
    CsvImportRequest back = speciesImport(r.path, {{1, "CommonName", 1, ""}, {3, "IncubationDays", 2, ""}});
    back.header = true;
    // With header set, the header line is skipped and both data rows come back.
    EXPECT_EQ(CsvImport(ws, prompter).run(back, kGo).stored, 2);
    EXPECT_EQ(column("SELECT CommonName || '|' || ifnull(IncubationDays, '') FROM Species ORDER BY rowid"),
              (QStringList{"6\" Python, small|55", "Boa|"}));

    r.range = CsvRange{false, "3", "2"};
    r.header = false;
    EXPECT_EQ(CsvExport(ws, prompter).run(r, kGo).outcome, CsvExport::Outcome::Nothing);
    // The export with an empty range leaves the file empty, not holding the earlier export.
    EXPECT_EQ(readBytes(r.path), QByteArray());
    EXPECT_EQ(prompter.texts(), QStringList{"No records were exported: no record lies within the range."});
}

TEST_F(CsvTest, ExportWritesEachKindOfStoredValue)
{
    // Whole numbers in digits, numbers to 15 significant digits, texts as stored (bytes that are no UTF-8 as the
    // replacement character), NULL and pictures as nothing.
    db.exec(QStringLiteral("DELETE FROM Activity"));
    TableRows::insert(db, "Activity", {{"Id", "A1"}, {"Stamp", "1"}, {"Weight", 1.5}, {"FoodQty", 3},
                                       {"Notes", QStringLiteral("K\u00e4the")}});
    // The binary sum is written at 15 significant digits, which shows it as 0.3.
    TableRows::insert(db, "Activity", {{"Id", "A2"}, {"Stamp", "2"}, {"Weight", 0.1 + 0.2}, {"FoodQty", -7}});
    TableRows::insert(db, "Activity", {{"Id", "A3"}, {"Stamp", "3"}, {"Weight", 1e20}});
    TableRows::insert(db, "Activity", {{"Id", "A4"}, {"Stamp", "4"}, {"Weight", 123456789.123}});
    QString error;
    // The Notes bytes are written through SQL directly, so the column holds text that is not valid
    // UTF-8.
    ASSERT_TRUE(db.exec(QStringLiteral("UPDATE Activity SET Notes = CAST(X'4BE474' AS TEXT) WHERE Id = 'A4'"), {},
                        &error))
        << error.toStdString();
    CsvExportRequest r{"Activity", file("activity.csv"), {"Id", "Weight", "FoodQty", "Notes"}, false, false, {}};
    EXPECT_EQ(CsvExport(ws, prompter).run(r, kGo).written, 4);
    // Without forced quotes, no cell here needs quoting; NULL whole numbers and notes are empty
    // cells.
    EXPECT_EQ(readBytes(r.path), QByteArray("A1,1.5,3,K\xC3\xA4the\r\n"
                                            "A2,0.3,-7,\r\n"
                                            "A3,1e+20,,\r\n"
                                            "A4,123456789.123,,K\xEF\xBF\xBDt\r\n"));

    // A picture is not written (its bytes once came out as text); a value that begins with a byte-order mark keeps
    // it through the file.
    db.exec(QStringLiteral("DELETE FROM Photos"));
    TableRows::insert(db, "Photos", {{"Id", "K1"}, {"Stamp", "s"}, {"Photo", QByteArray("\x89PNG\r\n,\"x", 9)},
                                     {"DateTaken", "2024-03-15"}});
    // The engine drops a leading mark from the UTF-16 the driver binds; another program can store it as UTF-8.
    ASSERT_TRUE(db.exec(QStringLiteral("UPDATE Photos SET Id = CAST(X'EFBBBF4B31' AS TEXT)"), {}, &error))
        << error.toStdString();
    CsvExportRequest photos{"Photos", file("photos.csv"), {"Id", "Photo", "DateTaken"}, false, false, {}};
    EXPECT_EQ(CsvExport(ws, prompter).run(photos, kGo).written, 1);
    const QByteArray bytes = readBytes(photos.path);
    // The Id is quoted because it begins with the mark, and the picture's cell is empty though its
    // bytes hold a comma and a quote.
    EXPECT_EQ(bytes, QByteArray("\"\xEF\xBB\xBFK1\",,2024-03-15\r\n"));
    const std::optional<QString> text = CsvReader::decode(bytes, &error);
    ASSERT_TRUE(text) << error.toStdString();
    EXPECT_EQ(CsvReader::records(*text),
              QList<QStringList>{(QStringList{QStringLiteral("\uFEFFK1"), QString(), QStringLiteral("2024-03-15")})});
    // None of these exports shows a message.
    EXPECT_TRUE(prompter.texts().isEmpty());
}

TEST_F(CsvTest, CellsASpreadsheetWouldRunAreExportedBehindAnApostropheAndReadBackExactly)
{
    db.exec(QStringLiteral("DELETE FROM Species"));
    // Stored text, and the cell the file holds for it.
    const QList<std::pair<QString, QByteArray>> cells{
        {"=HYPERLINK(\"x\")", "'=HYPERLINK(\"x\")"},
        {"+1 555 0100", "'+1 555 0100"},
        {"-5", "'-5"},
        {"@SUM(A1)", "'@SUM(A1)"},
        {"\tTab", "'\tTab"},
        {"'quoted", "'quoted"}, // an apostrophe before anything else stays as it is
        {"'=x", "''=x"},        // the value's own apostrophes before a formula are guarded too
        {"''+y", "'''+y"},
        {"'", "'"},
        {"a=b", "a=b"},
    };
    // n numbers the rows, giving each a distinct Species value, S1 onward, and giving only the
    // first a whole number of -5.
    int n = 0;
    for (const auto& [stored, cell] : cells) {
        ++n;
        TableRows::insert(db, "Species", {{"CommonName", stored}, {"Species", QStringLiteral("S%1").arg(n)},
                                          {"IncubationDays", n == 1 ? QVariant(-5) : QVariant()}});
    }
    CsvExportRequest r{"Species", file("guarded.csv"), {"CommonName", "IncubationDays", "Species"}, false, false, {}};
    ASSERT_EQ(CsvExport(ws, prompter).run(r, kGo).written, int(cells.size()));
    QByteArray expected;
    n = 0;
    for (const auto& [stored, cell] : cells) {
        ++n;
        // A cell with a quote stands in quotes, its quotes doubled; -5 in a whole number field is written bare.
        const QByteArray written = cell.contains('"') ? '"' + QByteArray(cell).replace("\"", "\"\"") + '"' : cell;
        // Each row is CommonName, IncubationDays and Species, in that order.
        expected += written + ',' + (n == 1 ? "-5" : "") + ",S" + QByteArray::number(n) + "\r\n";
    }
    EXPECT_EQ(readBytes(r.path), expected);

    // Read back, with and without quotes around every cell, each value is stored as it was.
    QStringList values;
    for (const auto& [stored, cell] : cells)
        values << stored;
    // Only the first row has IncubationDays, so only its expected value gets the "|-5" the SELECT
    // appends.
    values[0] += "|-5";
    // Import removes only the apostrophe that export added: "''=x" comes back as "'=x", while
    // "'quoted" and the lone apostrophe come back unchanged.
    for (const bool quotes : {false, true}) {
        r.quotes = quotes;
        ASSERT_EQ(CsvExport(ws, prompter).run(r, kGo).written, int(cells.size()));
        db.exec(QStringLiteral("DELETE FROM Species"));
        CsvImportRequest back = speciesImport(r.path, {{1, "CommonName", 1, ""}, {3, "IncubationDays", 2, ""}});
        ASSERT_EQ(CsvImport(ws, prompter).run(back, kGo).stored, int(cells.size()));
        EXPECT_EQ(column("SELECT CommonName || ifnull('|' || IncubationDays, '') FROM Species ORDER BY rowid"), values)
            << quotes;
        // The -5 is stored as an integer, not as the text of the cell.
        EXPECT_EQ(column("SELECT typeof(IncubationDays) FROM Species WHERE IncubationDays IS NOT NULL"),
                  QStringList{"integer"});
    }
    EXPECT_TRUE(prompter.texts().isEmpty());
}

TEST_F(CsvTest, ActivityRowsAreStampedAndWholeNumbersKeptWithinTheirRange)
{
    // The clock is fixed, so the time part of each stamp is known in advance.
    ws.clock().setFixed(QDateTime(QDate(2026, 12, 14), QTime(9, 30, 5)));
    db.exec(QStringLiteral("DELETE FROM Activity"));
    // The file's own Stamp, Month and Year are not taken: every activity row is stamped as it is stored.
    writeBytes(file("feeds.csv"), "Id,Date,Activity,FoodQty,Stamp,Month,Year\r\n"
                                  "K1,2024-03-15,Feed,2147483647,,,\r\n"
                                  "K1,2024-03-15,Shed,-2147483648,x,11,1999\r\n"
                                  "K2,,Observation,,,,\r\n");
    CsvImportRequest r;
    r.table = QStringLiteral("Activity");
    r.path = file("feeds.csv");
    r.header = true;
    r.mappings = {{1, "Id", 1, ""},     {2, "Date", 2, ""},   {3, "Activity", 3, ""}, {12, "FoodQty", 4, ""},
                  {13, "Stamp", 5, ""}, {14, "Month", 6, ""}, {15, "Year", 7, ""}};
    ASSERT_EQ(CsvImport(ws, prompter).run(r, kGo).stored, 3);
    // Each Stamp is the Date's digits followed by the clock time, and the second row with the same
    // Id and Date gets "-2" added. Month and Year come from Date, not from the file's 11 and 1999.
    // The row without a Date is stamped with the time alone, and its Month and Year are left
    // empty. Both 32-bit extremes are kept as written.
    EXPECT_EQ(column("SELECT Id || '|' || Stamp || '|' || ifnull(Month, '') || '|' || ifnull(Year, '') || '|' || "
                     "ifnull(FoodQty, '') FROM Activity ORDER BY rowid"),
              (QStringList{"K1|202403152026-12-14 09:30:05|03|2024|2147483647",
                           "K1|202403152026-12-14 09:30:05-2|03|2024|-2147483648",
                           "K2|2026-12-14 09:30:05|||"}));

    // Whole numbers beyond 32 bits are refused with the record, and nothing of the file is stored.
    for (const char* qty : {"2147483648", "99999999999", "-2147483649"}) {
        prompter.clear();
        // A good record comes first, so the refusal of the second must undo it as well.
        writeBytes(file("big.csv"), QByteArray("K3,2024-03-16,Feed,1\r\nK3,2024-03-16,Feed,") + qty + "\r\n");
        r.path = file("big.csv");
        r.header = false;
        // The file has no header, so the mappings are cut back to the four fields each line holds.
        r.mappings = {{1, "Id", 1, ""}, {2, "Date", 2, ""}, {3, "Activity", 3, ""}, {12, "FoodQty", 4, ""}};
        EXPECT_EQ(CsvImport(ws, prompter).run(r, kGo).outcome, CsvImport::Outcome::Failed) << qty;
        EXPECT_EQ(prompter.texts(),
                  QStringList{QStringLiteral("Record 2 (line 2): FoodQty takes a whole number from -2147483648 to "
                                             "2147483647, not \"%1\". Nothing was imported.")
                                  .arg(QString::fromLatin1(qty))});
        // Only the three rows from the first import remain.
        EXPECT_EQ(db.rowCount("Activity"), 3) << qty;
    }
}

TEST_F(CsvTest, ExportRefusalsLeaveTheOldFile)
{
    writeBytes(file("old.csv"), "old");
    // check judges a request without running it; a folder that does not exist is named in the
    // message.
    EXPECT_EQ(CsvExport::check({"Species", home.root() + "nofolder/x.csv", {"Species"}, false, false, {}}),
              QStringLiteral("Export directory invalid: ") + home.root() + "nofolder");
    EXPECT_EQ(CsvExport::check({"Species", file("old.csv"), {}, false, false, {}}),
              QStringLiteral("No export fields have been defined."));
    CsvExportRequest r{"Species", file("old.csv"), {"Species"}, false, false, {}};
    // The callback refuses at once, so the export stops before it writes anything and the old
    // content stays.
    CsvExport(ws, prompter).run(r, [](const QString&, int) { return false; });
    EXPECT_EQ(readBytes(file("old.csv")), QByteArray("old"));
    EXPECT_EQ(prompter.texts(), QStringList{"The export was cancelled; no file was written."});
}

TEST_F(CsvTest, FormatFilesKeepTheirLineLayout)
{
    const CsvFormats formats(home.programFolder());
    // The empty name makes save ask for one, answered by the queued text.
    CsvFormat imp{CsvFormat::Kind::Import, "", "/tmp/in.csv", true, false, {{2, "Name", 3, "Snake"}}, {}};
    prompter.queueText(QStringLiteral("mine"));
    ASSERT_TRUE(formats.save(imp, prompter));
    // An import format is stored as its name, the path, a flags line, and one line per mapping
    // with its four parts joined by '|'.
    EXPECT_EQ(TestHome::readLines(home.programFolder() + "mine.imp"),
              (QStringList{"mine", "/tmp/in.csv", "[HDR]", "2|Name|3|Snake"}));
    CsvFormat exp{CsvFormat::Kind::Export, "", "/tmp/out.csv", true, true, {}, {"Id", "Name"}};
    prompter.queueText(QStringLiteral("mine"));
    ASSERT_TRUE(formats.save(exp, prompter));
    // An export format lists both flags on one line, then one field name per line.
    EXPECT_EQ(TestHome::readLines(home.programFolder() + "mine.exp"),
              (QStringList{"mine", "/tmp/out.csv", "[HDR][QUO]", "Id", "Name"}));

    // Saving under an existing name and answering No keeps the old file.
    CsvFormat other{CsvFormat::Kind::Import, "mine", "/tmp/other.csv", false, false, {}, {}};
    prompter.queueText(QStringLiteral("mine"));
    prompter.queueAnswer(Prompter::Answer::No);
    EXPECT_FALSE(formats.save(other, prompter));
    EXPECT_EQ(prompter.texts().last(),
              QStringLiteral("File \"%1mine.imp\" already exists. Overwrite?").arg(home.programFolder()));
    // The second line still holds the first format's path, so answering No left the file as it
    // was.
    EXPECT_EQ(TestHome::readLines(home.programFolder() + "mine.imp").at(1), QStringLiteral("/tmp/in.csv"));
    // Cancel, an empty name or one that leaves the folder saves nothing.
    prompter.queueText(std::nullopt);
    prompter.queueText(QString());
    prompter.queueText(QStringLiteral("../escape"));
    EXPECT_FALSE(formats.save(other, prompter));
    EXPECT_FALSE(formats.save(other, prompter));
    EXPECT_FALSE(formats.save(other, prompter));
    EXPECT_FALSE(QFile::exists(home.root() + "escape.imp"));

    // This Internet import format has only a name and a path; it is listed, but loading it fails.
    TestHome::writeLines(home.programFolder() + "short.int", {"short", "/tmp/x"});
    QStringList listed;
    for (const CsvFormats::Action& a : formats.actions())
        listed << a.text;
    // The three built-in actions come first, then the saved formats: imports, Internet imports,
    // then exports.
    EXPECT_EQ(listed, (QStringList{"Perform New ASCII import", "Perform New Internet import", "Perform New ASCII export",
                                   "IMPORT: mine", "I-IMPORT: short", "EXPORT: mine"}));
    QString error;
    EXPECT_FALSE(formats.load(CsvFormat::Kind::NetImport, "short", &error));
    EXPECT_EQ(error, QStringLiteral("Import file is invalid!"));
    const std::optional<CsvFormat> loaded = formats.load(CsvFormat::Kind::Export, "mine", &error);
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(loaded->header && loaded->quotes);
    EXPECT_EQ(loaded->exportFields, (QStringList{"Id", "Name"}));

    // Deleting: the built-in actions are refused, a saved one asked for.
    EXPECT_FALSE(formats.remove(formats.actions().at(0), prompter));
    prompter.queueAnswer(Prompter::Answer::Yes);
    // Index 3 is "IMPORT: mine"; once Yes is given, its file is gone.
    EXPECT_TRUE(formats.remove(formats.actions().at(3), prompter));
    EXPECT_FALSE(QFile::exists(home.programFolder() + "mine.imp"));
    // The last two messages are the refusal and the delete question, in that order.
    EXPECT_EQ(prompter.texts().mid(prompter.texts().size() - 2),
              (QStringList{"You cannot delete this item", "Delete \"" + home.programFolder() + "mine.imp\"?"}));
}

} // namespace
