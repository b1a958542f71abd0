// The scan maintenance commands: inactivating and unhousing the scanned animals, the physical inventory audit with
// its spreadsheet, the renumbering, and the questions that stop them.
#include "inventory_audit_sheet.h"
#include "scan_maintenance.h"
#include "scripted_prompter.h"
#include "table_rows.h"
#include "test_animals.h"
#include "test_home.h"

#include <QDir>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <zip.h>

namespace {

// The station the commands act on; rows scanned at any other station must come through untouched.
const QString kStation = QStringLiteral("Station01");
// The date written into DateOut; it differs from the fixed clock (15 March 2024, 21:30), so a test
// can tell which of the two a value came from, as in the sheet name, which takes the clock.
const QDate kRecordDate(2024, 3, 14);

/** One entry of a zip archive as text; empty when it is not there. */
QString zipEntry(const QString& archive, const char* entry)
{
    // Receives libzip's error code on a failed open; the value is never looked at, and a failure
    // just gives an empty text.
    int failure = 0;
    zip_t* zip = zip_open(archive.toLocal8Bit().constData(), ZIP_RDONLY, &failure);
    if (!zip)
        return {};
    QByteArray data;
    zip_stat_t stat;
    if (zip_stat(zip, entry, 0, &stat) == 0) {
        if (zip_file_t* file = zip_fopen(zip, entry, 0)) {
            // The buffer is sized from the entry's stated size, then cut to the byte count
            // zip_fread returns, so a short read leaves no trailing zeros.
            data.resize(qsizetype(stat.size));
            data.resize(qsizetype(zip_fread(file, data.data(), stat.size)));
            zip_fclose(file);
        }
    }
    zip_close(zip);
    return QString::fromUtf8(data);
}

/** The cells of the first sheet, row by row, with the shared strings put in. */
QList<QStringList> sheetCells(const QString& xlsx)
{
    // Shared strings in document order, so the nth <si> answers index n; only an <si> holding a
    // single <t> is taken.
    QStringList strings;
    const QRegularExpression si(QStringLiteral("<si>\\s*<t[^>]*>([^<]*)</t>\\s*</si>"));
    for (auto m = si.globalMatch(zipEntry(xlsx, "xl/sharedStrings.xml")); m.hasNext();)
        strings << m.next().captured(1);
    QList<QStringList> rows;
    const QRegularExpression row(QStringLiteral("<row [^>]*>(.*?)</row>"));
    // Only shared-string cells (t="s") are read; number or inline cells are left out, so each row
    // lists just its text cells.
    const QRegularExpression cell(QStringLiteral("<c [^>]*t=\"s\"[^>]*><v>(\\d+)</v></c>"));
    // The lazy .*? keeps each match to one <row> element instead of running on to the last </row>.
    for (auto r = row.globalMatch(zipEntry(xlsx, "xl/worksheets/sheet1.xml")); r.hasNext();) {
        QStringList cells;
        const QString body = r.next().captured(1);
        for (auto c = cell.globalMatch(body); c.hasNext();)
            cells << strings.value(c.next().captured(1).toInt());
        rows << cells;
    }
    return rows;
}

// Each test gets a fresh home, workspace and database; members are initialised in declaration
// order, so ws and db are taken from home before maintenance is built on them with the scripted
// prompter.
struct ScanMaintenanceTest : ::testing::Test
{
    TestHome home;
    Workspace& ws = home.workspace();
    Database& db = ws.db();
    ScriptedPrompter prompter;
    ScanMaintenance maintenance{ws, prompter};

    void SetUp() override
    {
        prompter.watch(db);
        // A fixed clock makes the sheet's time stamp predictable: 2024-03-15 21:30 becomes
        // 20240315_213000 in the file name.
        ws.clock().setFixed(QDateTime(QDate(2024, 3, 15), QTime(21, 30)));
    }
    // Every queued answer must have been used: a test that queues an answer for a question never
    // asked fails here.
    void TearDown() override { EXPECT_EQ(prompter.pendingAnswers(), 0u); }

    /** An animal with its code; sold animals are hidden once the test hides the sold ones. */
    void animal(const QString& id, const QString& code, const QVariantMap& master = {}, const QVariantMap& master2 = {})
    {
        // Starts from a kept female ball python, then lets master override or add Master fields;
        // master2 goes to the second table, and a code row is written only for a non-empty code,
        // which is how a test makes an animal without a code.
        QVariantMap fields = keptAnimal(id, QStringLiteral("F"), QStringLiteral("Python regius"),
                                        QStringLiteral("Ball Python"), QStringLiteral("Pastel"));
        for (auto it = master.cbegin(); it != master.cend(); ++it)
            fields.insert(it.key(), it.value());
        addAnimal(db, id, fields, master2);
        if (!code.isEmpty())
            TableRows::insert(db, QStringLiteral("mastercodes"),
                              {{QStringLiteral("Code"), code}, {QStringLiteral("Id"), id}});
    }
    void tub(const QString& rack, int tubId, const QString& animalId)
    {
        // A tub flagged and stocked with food, quantity and cost, so a freed tub shows in tubs()
        // as these values reset.
        TableRows::insert(db, QStringLiteral("tubs"),
                          {{QStringLiteral("Rackid"), rack},
                           {QStringLiteral("Tubid"), tubId},
                           {QStringLiteral("Animalid"), animalId},
                           {QStringLiteral("Flagged"), 1},
                           {QStringLiteral("Foodtype"), QStringLiteral("Mouse")},
                           {QStringLiteral("Foodstate"), QStringLiteral("FT")},
                           {QStringLiteral("Foodqty"), 2},
                           {QStringLiteral("Cost"), 1.5},
                           {QStringLiteral("morph"), QStringLiteral("Pastel")}});
    }
    /** Inactive|DateOut|rackid|tubid of an animal. */
    QString state(const QString& id)
    {
        // COALESCE turns missing values into empty fields, and the LEFT JOIN keeps animals with no
        // Master2 row; for example "1|2024-03-14||" reads as inactive, out on that date, with no
        // rack or tub.
        return TableRows::column(db,
                                 QStringLiteral("SELECT COALESCE(m.Inactive, '') || '|' || COALESCE(d.DateOut, '') || "
                                                "'|' || COALESCE(m.rackid, '') || '|' || COALESCE(m.tubid, '') "
                                                "FROM Master m LEFT JOIN Master2 d ON d.Id = m.Id WHERE m.Id = ?"),
                                 {id})
            .value(0);
    }
    QStringList tubs()
    {
        // Rackid and Tubid run together, so rack R1 and tub 1 give R11; rows come in insertion
        // order. A freed tub reads R11||0||0|0.0|: no animal, unflagged, no food, zero quantity
        // and cost, no morph.
        return TableRows::column(
            db, QStringLiteral("SELECT Rackid || Tubid || '|' || COALESCE(Animalid, '') || '|' || Flagged || '|' || "
                               "COALESCE(Foodtype, '') || COALESCE(Foodstate, '') || '|' || Foodqty || '|' || Cost "
                               "|| '|' || COALESCE(morph, '') FROM tubs ORDER BY rowid"));
    }
    QStringList scanCodes(const QString& station = kStation)
    {
        // The codes left in one station's scan table, in Num order.
        return TableRows::column(db, QStringLiteral("SELECT Codeid FROM scan WHERE Station = ? ORDER BY Num"),
                                 {station});
    }
    // Toggles the Sold entry of the workspace filter; each test calls it once, after which sold
    // animals are hidden.
    void hideSold() { ws.filter.toggle(AnimalFilter::Hide::Sold); }
};

// A1 is inactivated, with the record date replacing its old DateOut; A2 is sold and hidden, and A3
// was scanned only at Station02, so both stay active. The unknown code and the empty entry are
// passed over, kStation's rows are deleted, and Station02's are kept.
TEST_F(ScanMaintenanceTest, InactivateChangesOnlyTheShownScannedAnimalsAndDeletesTheStationsRows)
{
    animal(QStringLiteral("A1"), QStringLiteral("000000001"), {}, {{QStringLiteral("DateOut"), "2020-01-01"}});
    animal(QStringLiteral("A2"), QStringLiteral("000000002"), {{QStringLiteral("Sold"), 1}});
    animal(QStringLiteral("A3"), QStringLiteral("000000003"));
    hideSold();
    // A row with A3's code at another station, which the command must neither use nor delete.
    TableRows::insert(db, QStringLiteral("scan"),
                      {{QStringLiteral("Num"), 1},
                       {QStringLiteral("Station"), QStringLiteral("Station02")},
                       {QStringLiteral("Codeid"), QStringLiteral("000000003")},
                       {QStringLiteral("Qty"), 1}});

    EXPECT_TRUE(maintenance.inactivateScanned(
        kStation, {QStringLiteral("000000001"), QStringLiteral("000000002"), QStringLiteral("999999999"), {}},
        kRecordDate));

    EXPECT_EQ(state(QStringLiteral("A1")), QStringLiteral("1|2024-03-14||")) << "an earlier DateOut is overwritten";
    EXPECT_EQ(state(QStringLiteral("A2")), QStringLiteral("0|||")) << "hidden by the filter";
    EXPECT_EQ(state(QStringLiteral("A3")), QStringLiteral("0|||")) << "scanned at another station";
    EXPECT_TRUE(scanCodes().isEmpty());
    EXPECT_EQ(scanCodes(QStringLiteral("Station02")), QStringList{QStringLiteral("000000003")});
    // The unknown code is passed over without a word.
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("done")});
}

// Each call fails with one message: no matching shown animal, no animal in a tub, or an empty
// station. None of them says done, and the animal and its tub stay as they were.
TEST_F(ScanMaintenanceTest, ACommandThatFindsNobodyOrHasNoStationSaysSoAndChangesNothing)
{
    animal(QStringLiteral("A1"), QStringLiteral("000000001"));
    tub(QStringLiteral("R1"), 1, QStringLiteral("A1"));
    const QStringList before = tubs();

    EXPECT_FALSE(maintenance.inactivateScanned(kStation, {QStringLiteral("999999999")}, kRecordDate));
    EXPECT_FALSE(maintenance.removeScannedFromRacks(kStation, {QStringLiteral("999999999")}));
    EXPECT_FALSE(maintenance.inactivateScanned(QString(), {QStringLiteral("000000001")}, kRecordDate));
    EXPECT_FALSE(maintenance.removeScannedFromRacks(QString(), {QStringLiteral("000000001")}));

    EXPECT_EQ(
        prompter.texts(),
        (QStringList{QStringLiteral("No animal was inactivated: none of the scanned codes belongs to an animal "
                                    "the main window shows."),
                     QStringLiteral("No animal was removed from a rack: none of the scanned codes belongs to "
                                    "an animal in a tub."),
                     QStringLiteral("You Must Select a Station."), QStringLiteral("You Must Select a Station.")}));
    EXPECT_FALSE(prompter.texts().contains(QStringLiteral("done")));
    EXPECT_EQ(state(QStringLiteral("A1")), QStringLiteral("0|||"));
    EXPECT_EQ(tubs(), before);
}

// Every tub naming a scanned animal is freed, including A1's second tub R23 and the hidden A2's
// tub. Only the shown A1 loses its rack and tub in Master, while A2 keeps R2|2; A3 was not scanned
// and keeps both its tub and its place.
TEST_F(ScanMaintenanceTest, RemoveFromRacksFreesEveryTubAndEmptiesTheShownAnimalsPlace)
{
    animal(QStringLiteral("A1"), QStringLiteral("000000001"),
           {{QStringLiteral("rackid"), QStringLiteral("R1")}, {QStringLiteral("tubid"), 1}});
    animal(
        QStringLiteral("A2"), QStringLiteral("000000002"),
        {{QStringLiteral("Sold"), 1}, {QStringLiteral("rackid"), QStringLiteral("R2")}, {QStringLiteral("tubid"), 2}});
    animal(QStringLiteral("A3"), QStringLiteral("000000003"),
           {{QStringLiteral("rackid"), QStringLiteral("R2")}, {QStringLiteral("tubid"), 1}});
    hideSold();
    tub(QStringLiteral("R1"), 1, QStringLiteral("A1"));
    tub(QStringLiteral("R2"), 1, QStringLiteral("A3"));
    tub(QStringLiteral("R2"), 2, QStringLiteral("A2"));
    tub(QStringLiteral("R2"), 3, QStringLiteral("A1")); // listed in a second tub

    EXPECT_TRUE(
        maintenance.removeScannedFromRacks(kStation, {QStringLiteral("000000001"), QStringLiteral("000000002")}));

    EXPECT_EQ(tubs(), (QStringList{QStringLiteral("R11||0||0|0.0|"), QStringLiteral("R21|A3|1|MouseFT|2|1.5|Pastel"),
                                   QStringLiteral("R22||0||0|0.0|"), QStringLiteral("R23||0||0|0.0|")}));
    EXPECT_EQ(state(QStringLiteral("A1")), QStringLiteral("0|||"));
    EXPECT_EQ(state(QStringLiteral("A2")), QStringLiteral("0||R2|2")) << "hidden: its tub is freed, its place kept";
    EXPECT_EQ(state(QStringLiteral("A3")), QStringLiteral("0||R2|1"));
    EXPECT_TRUE(scanCodes().isEmpty());
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("done")});
}

// Among shown animals with a code, those not scanned are inactivated: A3 gets the record date and
// A2 keeps its earlier DateOut. Scanned A1 and B6, A4 without a code, and the hidden A5 stay
// active; the unknown 777777777 touches nothing.
TEST_F(ScanMaintenanceTest, AuditRetiresTheShownCodedAnimalsNotScannedAndSavesTheScannedAsASpreadsheet)
{
    animal(QStringLiteral("A1"), QStringLiteral("000000001"));
    animal(QStringLiteral("A2"), QStringLiteral("000000002"), {}, {{QStringLiteral("DateOut"), "2023-05-01"}});
    animal(QStringLiteral("A3"), QStringLiteral("000000003"));
    animal(QStringLiteral("A4"), QString()); // no code row
    animal(QStringLiteral("A5"), QStringLiteral("000000005"), {{QStringLiteral("Sold"), 1}});
    animal(QStringLiteral("B6"), QStringLiteral("000000006"),
           {{QStringLiteral("Sex"), QStringLiteral("M")}, {QStringLiteral("Morph"), QStringLiteral("Mojave")}});
    hideSold();
    ws.setReportExportPath(home.root() + QStringLiteral("exports/"));

    // One Ok for each of confirmAudit's two questions; completeAudit asks nothing before its two
    // messages.
    prompter.queueAnswer(Prompter::Answer::Ok);
    prompter.queueAnswer(Prompter::Answer::Ok);
    ASSERT_TRUE(maintenance.confirmAudit());
    EXPECT_TRUE(maintenance.completeAudit(
        kStation, {QStringLiteral("000000006"), QStringLiteral("000000001"), QStringLiteral("777777777")},
        kRecordDate));

    EXPECT_EQ(state(QStringLiteral("A1")), QStringLiteral("0|||"));
    EXPECT_EQ(state(QStringLiteral("A2")), QStringLiteral("1|2023-05-01||")) << "an existing DateOut stays";
    EXPECT_EQ(state(QStringLiteral("A3")), QStringLiteral("1|2024-03-14||"));
    EXPECT_EQ(state(QStringLiteral("A4")), QStringLiteral("0|||")) << "an animal without a code is never touched";
    EXPECT_EQ(state(QStringLiteral("A5")), QStringLiteral("0|||")) << "hidden";
    EXPECT_EQ(state(QStringLiteral("B6")), QStringLiteral("0|||"));
    // Unlike inactivation, the audit keeps the station's rows, in scan order and with the unknown
    // code included.
    EXPECT_EQ(scanCodes(),
              (QStringList{QStringLiteral("000000006"), QStringLiteral("000000001"), QStringLiteral("777777777")}))
        << "the rows stay for the report";

    // The sheet is named by the station and the clock's time stamp, not by kRecordDate.
    const QString sheet = home.root() + QStringLiteral("exports/inventoryaudit_Station01_20240315_213000.xlsx");
    EXPECT_EQ(maintenance.lastSheet(), sheet);
    EXPECT_EQ(prompter.texts().mid(2), (QStringList{QStringLiteral("Posting of Records is Complete."),
                                                    QStringLiteral("The inventory audit spreadsheet was saved as ") +
                                                        QDir::toNativeSeparators(sheet)}));
    // A header row, then one row per scanned code that belongs to an animal, in scan order (B6
    // before A1); 777777777 gets no row.
    EXPECT_EQ(sheetCells(sheet),
              (QList<QStringList>{{QStringLiteral("ID"), QStringLiteral("Species"), QStringLiteral("Morph"),
                                   QStringLiteral("Sex"), QStringLiteral("Code")},
                                  {QStringLiteral("B6"), QStringLiteral("Python regius"), QStringLiteral("Mojave"),
                                   QStringLiteral("M"), QStringLiteral("000000006")},
                                  {QStringLiteral("A1"), QStringLiteral("Python regius"), QStringLiteral("Pastel"),
                                   QStringLiteral("F"), QStringLiteral("000000001")}}));
}

// Cancelling at the first question asks nothing more, while Ok then Cancel asks both. Every
// question shown is a confirmation, and each confirm call returns false.
TEST_F(ScanMaintenanceTest, CancelAtEitherQuestionStopsTheAuditAndTheInventoryExport)
{
    const QString auditFirst = QStringLiteral("You must scan EVERY ANIMAL in your collection or paste in your previous "
                                              "scan files.  Any animal not scanned will be inactivated.");
    const QString auditSecond = QStringLiteral("If you have NOT ALREADY SCANNED EVERY ANIMAL or pasted in your scan "
                                               "files, CLICK CANCEL NOW.  Any animal not scanned will be inactivated.");
    const QString exportFirst = QStringLiteral(
        "If you plan on doing an physical audit in sections, you should save the text in the scan window before "
        "processing. Click cancel and copy to notepad and save the file.");
    struct Case
    {
        bool audit;
        QList<Prompter::Answer> answers;
        QStringList asked;
    };
    const QList<Case> cases{
        {true, {Prompter::Answer::Cancel}, {auditFirst}},
        {true, {Prompter::Answer::Ok, Prompter::Answer::Cancel}, {auditFirst, auditSecond}},
        {false, {Prompter::Answer::Cancel}, {exportFirst}},
        {false, {Prompter::Answer::Ok, Prompter::Answer::Cancel}, {exportFirst, QStringLiteral("Continue?")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asked.join(QLatin1Char('/')).toStdString());
        // Cleared so that texts() holds only this case's questions.
        prompter.clear();
        for (Prompter::Answer a : c.answers)
            prompter.queueAnswer(a);
        EXPECT_FALSE(c.audit ? maintenance.confirmAudit() : maintenance.confirmInventoryExport());
        EXPECT_EQ(prompter.texts(), c.asked);
        for (const auto& shown : prompter.shown())
            EXPECT_EQ(shown.kind, Prompter::Kind::Confirmation);
    }
}

// The inventory export posts without retiring anyone or deleting the station's rows; its sheet has
// the header and one row for A1, and the empty entry adds none.
TEST_F(ScanMaintenanceTest, InventoryExportKeepsTheStationsRowsAndSaysItIsComplete)
{
    animal(QStringLiteral("A1"), QStringLiteral("000000001"));
    ws.setReportExportPath(home.root() + QStringLiteral("exports/"));
    EXPECT_TRUE(maintenance.generateInventory(kStation, {QStringLiteral("000000001"), {}}));
    EXPECT_EQ(scanCodes(), QStringList{QStringLiteral("000000001")});
    EXPECT_EQ(prompter.texts().value(0), QStringLiteral("Posting of Records is Complete."));
    EXPECT_EQ(state(QStringLiteral("A1")), QStringLiteral("0|||")) << "the export retires nobody";
    EXPECT_EQ(sheetCells(maintenance.lastSheet()).size(), 2);
}

// With no racks, recoding racks fails after its question and leaves nextrackcode at 17. Recoding
// animals asks once: No keeps the codes, while Yes gives A1 000000001 in place of 000000031, gives
// the uncoded A2 000000002, and sets nextcode to 3, one past the last code given.
TEST_F(ScanMaintenanceTest, RecodingRacksWithoutRacksLeavesTheCounterAndRecodingAnimalsRenumbers)
{
    // The counters are set to values no run would give, so the test shows whether each was left
    // alone or reset: nextcode goes from 40 to 3.
    ASSERT_TRUE(db.exec(QStringLiteral("UPDATE usersetup SET nextrackcode = '17', nextcode = '40'")));
    prompter.queueAnswer(Prompter::Answer::Yes);
    EXPECT_FALSE(maintenance.recodeAllRacks());
    EXPECT_EQ(TableRows::column(db, QStringLiteral("SELECT nextrackcode FROM usersetup")),
              QStringList{QStringLiteral("17")});
    // The first text is the question that the queued Yes answers; the message comes second.
    EXPECT_EQ(prompter.texts().value(1), QStringLiteral("There are no racks: no rack code was changed."));

    animal(QStringLiteral("A1"), QStringLiteral("000000031"));
    animal(QStringLiteral("A2"), QString());
    prompter.clear();
    prompter.queueAnswer(Prompter::Answer::No);
    EXPECT_FALSE(maintenance.recodeAllAnimals());
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("This process will require ALL animals have new barcodes "
                                                           "printed and afixed to enclosures.  Are you SURE you want "
                                                           "to continue?")});
    // No leaves the old code in place and adds none for A2.
    EXPECT_EQ(TableRows::column(db, QStringLiteral("SELECT Code FROM mastercodes")),
              QStringList{QStringLiteral("000000031")});

    prompter.queueAnswer(Prompter::Answer::Yes);
    EXPECT_TRUE(maintenance.recodeAllAnimals());
    EXPECT_EQ(TableRows::column(db, QStringLiteral("SELECT Code || '=' || Id FROM mastercodes ORDER BY Code")),
              (QStringList{QStringLiteral("000000001=A1"), QStringLiteral("000000002=A2")}));
    EXPECT_EQ(TableRows::column(db, QStringLiteral("SELECT nextcode FROM usersetup")),
              QStringList{QStringLiteral("3")});
}

} // namespace
