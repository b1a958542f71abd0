/*
 * Tests that one animal can be moved between two workspaces: it is exported from a seller's home
 * into a .qvx archive and imported into a buyer's home. The fixture fills the seller with three
 * animals and their activities and clutches. The ScriptedPrompter watches both databases, so each
 * question is answered from a queue and each message is recorded. Helpers export without
 * questions, unpack an archive into a fresh folder, rewrite a table file and repack it, or write a
 * raw zip through libzip, so tests can build broken archives. Each test checks what travels, what
 * is cleared, which messages appear in what order, and that a refused import leaves the buyer's
 * tables, data folder and flags as they were.
 */
#include "animal_record.h"
#include "csv_import.h"
#include "progress.h"
#include "scripted_prompter.h"
#include "table_rows.h"
#include "test_animals.h"
#include "test_home.h"
#include "transfer_animal.h"
#include "transfer_file.h"
#include "zip_archive.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <zip.h>

namespace {

using Shown = ScriptedPrompter::Shown;
using Kind = Prompter::Kind;

/** A seller's collection: a pair and an animal of unknown sex, their histories and the clutches between them. */
void fillSeller(Database& db)
{
    // F1 is the female whose money and status fields are set in both parts: the first map holds
    // Master's fields and the second holds Master2's, as the export test reads them back. Sold and
    // Inactive are 1 here, so clearing them to 0 shows up.
    addAnimal(db, QStringLiteral("F1"),
              {{QStringLiteral("Name"), QStringLiteral("Kaa")},
               {QStringLiteral("Sex"), QStringLiteral("F")},
               {QStringLiteral("Morph"), QStringLiteral("Pastel")},
               {QStringLiteral("DOB"), QStringLiteral("2019-05-01")},
               {QStringLiteral("DateIn"), QStringLiteral("2019-08-01")},
               {QStringLiteral("Cost"), 150.0},
               {QStringLiteral("Market"), 300.0},
               {QStringLiteral("Sold"), 1},
               {QStringLiteral("Inactive"), 1},
               {QStringLiteral("Dead"), 0},
               {QStringLiteral("rackid"), QStringLiteral("R1")},
               {QStringLiteral("tubid"), 4},
               {QStringLiteral("soldto"), QStringLiteral("Jo")}},
              {{QStringLiteral("DateOut"), QStringLiteral("2024-01-02")},
               {QStringLiteral("SoldPrice"), 250.0},
               {QStringLiteral("AskingPrice"), 275.0},
               {QStringLiteral("Sold"), 1},
               {QStringLiteral("Inactive"), 1},
               {QStringLiteral("MicroChipID"), QStringLiteral("985-1")}});
    // M1 and U1 carry only a sex, so they differ only in which clutches and activity rows follow
    // them.
    addAnimal(db, QStringLiteral("M1"), {{QStringLiteral("Sex"), QStringLiteral("M")}});
    addAnimal(db, QStringLiteral("U1"), {{QStringLiteral("Sex"), QStringLiteral("U")}});
    // Stamps, months and years that the rules would not give these dates: an import must keep them as they are.
    const QList<std::tuple<QString, QString, QString, QString>> activities{
        {QStringLiteral("F1"), QStringLiteral("2008-01-05"), QStringLiteral("200703152007-03-16 10:42:07"),
         QStringLiteral("03")},
        {QStringLiteral("F1"), QStringLiteral("2008-02-05"), QStringLiteral("200802052008-02-05 09:00:00"),
         QStringLiteral("11")},
        {QStringLiteral("M1"), QStringLiteral("2008-01-05"), QStringLiteral("200801052008-01-05 09:00:00"),
         QStringLiteral("01")},
        {QStringLiteral("U1"), QStringLiteral("2008-01-05"), QStringLiteral("200801052008-01-05 09:00:00"),
         QStringLiteral("01")}};
    // F1 gets two activity rows and M1 and U1 get one each, which gives the counts 2, 1 and 1 that
    // the export test expects. Every row has Year 1999, both user fields, Scented 1 and Weight
    // 512.5, so the import test can tell kept values from cleared ones.
    for (const auto& [id, date, stamp, month] : activities)
        TableRows::insert(db, QStringLiteral("Activity"),
                          {{QStringLiteral("Id"), id},
                           {QStringLiteral("Date"), date},
                           {QStringLiteral("Activity"), QStringLiteral("Feed")},
                           {QStringLiteral("Stamp"), stamp},
                           {QStringLiteral("Month"), month},
                           {QStringLiteral("Year"), QStringLiteral("1999")},
                           {QStringLiteral("User1"), QStringLiteral("u1")},
                           {QStringLiteral("User2"), QStringLiteral("u2")},
                           {QStringLiteral("Scented"), 1},
                           {QStringLiteral("Weight"), 512.5}});
    // F2 and M2 are not animals in the seller's database, so clutch 2 reaches M1 only as a sire
    // and clutch 3 reaches F1 only as a dam.
    const QList<std::pair<QString, QString>> clutches{{QStringLiteral("F1"), QStringLiteral("M1")},
                                                      {QStringLiteral("F2"), QStringLiteral("M1")},
                                                      {QStringLiteral("F1"), QStringLiteral("M2")}};
    // A braced list evaluates left to right, so the ++n in ClutchID runs before barcode reads n.
    // The rows become BP26-1*F1, BP26-2*F2 and BP26-3*F1, with barcodes 00001, 00002 and 00003.
    int n = 0;
    for (const auto& [female, male] : clutches)
        TableRows::insert(db, QStringLiteral("Clutch"),
                          {{QStringLiteral("FemaleID"), female},
                           {QStringLiteral("MaleID"), male},
                           {QStringLiteral("ClutchID"), QStringLiteral("BP26-%1*%2").arg(++n).arg(female)},
                           {QStringLiteral("malemorph"), QStringLiteral("Spider")},
                           {QStringLiteral("barcode"), QStringLiteral("0000%1").arg(n)}});
}

// Returns the first value of the query as text, so a stored number can be compared with a string
// such as "0".
QString valueOf(Database& db, const QString& sql, const QVariantList& values = {})
{
    return db.scalar(sql, values).toString();
}

// Each test gets a fresh seller and buyer home, a temporary folder for archives, and one prompter
// shared by every TransferAnimal and AnimalRecord the test creates.
class TransferTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The seller is filled before the prompter watches it, so the rows written here are not
        // part of what the prompter records.
        fillSeller(seller.workspace().db());
        buyer.workspace();
        prompter.watch(seller.workspace().db());
        prompter.watch(buyer.workspace().db());
    }

    /** The seller's transfer file of the animal, written without questions. */
    QString exported(const QString& id)
    {
        // The path depends only on the id, so a second export of the same animal writes to the
        // same file. EXPECT rather than ASSERT lets the path be returned even if the export fails,
        // and the error text is added to the failure message.
        const QString out = files.filePath(id + QStringLiteral(".qvx"));
        QString error;
        EXPECT_TRUE(TransferAnimal(seller.workspace(), prompter, progress).exportTo(id, out, &error))
            << error.toStdString();
        return out;
    }

    /** The tables of a transfer file, unpacked into a folder of their own. */
    QString unpacked(const QString& archive)
    {
        // The counter gives each unpacking its own folder, so cases that unpack the same good
        // archive never see each other's edits. Extraction is bounded by
        // TransferFile::maxArchiveBytes.
        const QString folder = files.filePath(QStringLiteral("unpacked-%1").arg(++m_unpacked));
        QDir().mkpath(folder);
        QString error;
        EXPECT_TRUE(ZipArchive::extract(archive, folder, TransferFile::maxArchiveBytes, {}, &error))
            << error.toStdString();
        return folder;
    }

    // Two separate homes, so the export reads one database and the import writes to another.
    TestHome seller;
    TestHome buyer;
    // Holds every archive and unpacked folder, and is removed together with the fixture.
    QTemporaryDir files;
    ScriptedPrompter prompter;
    NullProgress progress;

private:
    // Counts unpackings, starting at 1, to name the folders.
    int m_unpacked = 0;
};

TEST_F(TransferTest, ExportCutsTheCopiesDownByTheAnimalsSexAndLeavesTheSellersDataAlone)
{
    Database& db = seller.workspace().db();
    const QStringList before = TableRows::dumpAll(db);
    // Which clutches travel: a female's as dam, a male's as sire, none for any other sex.
    const QList<std::tuple<QString, QStringList, int>> cases{
        {QStringLiteral("F1"), {QStringLiteral("BP26-1*F1"), QStringLiteral("BP26-3*F1")}, 2},
        {QStringLiteral("M1"), {QStringLiteral("BP26-1*F1"), QStringLiteral("BP26-2*F2")}, 1},
        {QStringLiteral("U1"), {}, 1}};
    // For each animal the clutch ids match exactly and in order, only its own Id appears in
    // Activity, Master and Master2, and its activity rows are counted.
    for (const auto& [id, clutchIds, activityCount] : cases) {
        SCOPED_TRACE(id.toStdString());
        // Each animal is exported to its own file and unpacked into a new folder, and the four
        // table files are opened read-only.
        const QString folder = unpacked(exported(id));
        Database master, master2, activity, clutch;
        QString error;
        ASSERT_TRUE(master.openReadOnly(folder + QStringLiteral("/Master.db"), &error)) << error.toStdString();
        ASSERT_TRUE(master2.openReadOnly(folder + QStringLiteral("/Master2.db"), &error));
        ASSERT_TRUE(activity.openReadOnly(folder + QStringLiteral("/Activity.db"), &error));
        // The clutch table file is named with an upper-case extension, unlike the other three.
        ASSERT_TRUE(clutch.openReadOnly(folder + QStringLiteral("/Clutch.DB"), &error));
        EXPECT_EQ(TableRows::column(clutch, QStringLiteral("SELECT ClutchID FROM Clutch")), clutchIds);
        EXPECT_EQ(TableRows::column(activity, QStringLiteral("SELECT DISTINCT Id FROM Activity")), QStringList{id});
        EXPECT_EQ(activity.scalar(QStringLiteral("SELECT COUNT(*) FROM Activity")).toInt(), activityCount);
        EXPECT_EQ(TableRows::column(master, QStringLiteral("SELECT Id FROM Master")), QStringList{id});
        EXPECT_EQ(TableRows::column(master2, QStringLiteral("SELECT Id FROM Master2")), QStringList{id});
        // Cleared: the seller's financial and status data.
        EXPECT_EQ(TableRows::column(master, QStringLiteral("SELECT quote(DateIn) || quote(Cost) || quote(Market) || "
                                                           "quote(Sold) || quote(Inactive) FROM Master")),
                  QStringList{QStringLiteral("NULLNULLNULL00")});
        EXPECT_EQ(TableRows::column(master2, QStringLiteral("SELECT quote(DateOut) || quote(SoldPrice) || "
                                                            "quote(AskingPrice) || quote(Sold) || quote(Inactive) "
                                                            "FROM Master2")),
                  QStringList{QStringLiteral("NULLNULLNULL00")});
    }
    EXPECT_EQ(TableRows::dumpAll(db), before);
}

TEST_F(TransferTest, ExportCommandAsksShowsItsMessagesAndSavesTheArchiveWhereChosen)
{
    const QString target = files.filePath(QStringLiteral("sold/kaa.qvx"));
    QDir().mkpath(files.filePath(QStringLiteral("sold")));
    // The answers are used in order: Yes to the confirmation, then the target path as the chosen
    // save location.
    prompter.queueAnswer(Prompter::Answer::Yes);
    prompter.queueText(target);
    TransferAnimal transfer(seller.workspace(), prompter, progress);
    // A file the working folder held from before is deleted; one beside it is not.
    QDir().mkpath(transfer.exportFolder());
    TestHome::touch(transfer.exportFolder() + QStringLiteral("/old.db"));
    TestHome::touch(seller.installationPath() + QStringLiteral("Data/keep.txt"));
    ASSERT_TRUE(transfer.exportAnimal(QStringLiteral("F1"), QStringLiteral("Kaa")));
    // Four texts in order: the confirmation, the information message, the completion message and
    // the title of the save step.
    EXPECT_EQ(prompter.texts(),
              (QStringList{QStringLiteral("Vexlo database for the animal F1 (Kaa) will be created."),
                           QStringLiteral("This process may take several minutes.  Please be patient."),
                           QStringLiteral("Export process complete. qvx file will now be created."),
                           QStringLiteral("Export Animal to QVX User")}));
    EXPECT_EQ(prompter.shown().at(0).kind, Kind::Confirmation);
    EXPECT_EQ(prompter.shown().at(1).kind, Kind::Information);
    EXPECT_TRUE(QFile::exists(target));
    EXPECT_FALSE(QFile::exists(transfer.exportFolder() + QStringLiteral("/old.db")));
    EXPECT_TRUE(QFile::exists(seller.installationPath() + QStringLiteral("Data/keep.txt")));
    // After saving, the working folder holds the four table files and exportanimal.qvx, and old.db
    // is gone.
    QStringList working = QDir(transfer.exportFolder()).entryList(QDir::Files);
    working.sort();
    EXPECT_EQ(working,
              (QStringList{QStringLiteral("Activity.db"), QStringLiteral("Clutch.DB"), QStringLiteral("Master.db"),
                           QStringLiteral("Master2.db"), QStringLiteral("exportanimal.qvx")}));

    // No stops before anything is made.
    prompter.clear();
    QFile::remove(target);
    // Answering No ends the command after its one question, and no archive is written.
    prompter.queueAnswer(Prompter::Answer::No);
    EXPECT_FALSE(transfer.exportAnimal(QStringLiteral("F1"), QStringLiteral("Kaa")));
    EXPECT_EQ(prompter.texts().size(), 1);
    EXPECT_FALSE(QFile::exists(target));
}

TEST_F(TransferTest, ImportStoresTheWholeAnimalKeepsStampsAndLeavesItInEditing)
{
    const QString file = exported(QStringLiteral("F1"));
    Workspace& ws = buyer.workspace();
    // Queue order matters: first the file path is taken, then Yes to "Are you sure".
    prompter.queueText(file);
    prompter.queueAnswer(Prompter::Answer::Yes);
    TransferAnimal transfer(ws, prompter, progress);
    const std::optional<QString> id = transfer.importAnimal();
    ASSERT_EQ(id, QStringLiteral("F1"));
    EXPECT_EQ(prompter.texts(),
              (QStringList{QStringLiteral("Please select the file to import into the Vexlo database system.  This "
                                          "should be a .QVX file that the seller provided you with."),
                           QStringLiteral("Import Animal from QVX User"),
                           QStringLiteral("Data will be extracted from ") + file,
                           QStringLiteral("Are you sure you want to import from this file?"),
                           QStringLiteral("Import process complete.")}));
    // Both workspace flags are down once the import has finished.
    EXPECT_FALSE(ws.flags.skipIdPrompt);
    EXPECT_FALSE(ws.flags.stampingSuspended);

    Database& db = ws.db();
    // Name, Morph and DOB travel. Purchase, location and buyer fields arrive empty, and Sold and
    // Inactive arrive as 0.
    EXPECT_EQ(TableRows::column(db, QStringLiteral("SELECT Name || '|' || Morph || '|' || DOB || '|' || quote(DateIn) "
                                                   "|| quote(Cost) || quote(Market) || quote(rackid) || quote(tubid) "
                                                   "|| quote(soldto) || quote(Sold) || quote(Inactive) FROM Master")),
              QStringList{QStringLiteral("Kaa|Pastel|2019-05-01|NULLNULLNULLNULLNULLNULL00")});
    // The microchip id is kept. SoldPrice is cleared and FeedingInterval is left empty.
    EXPECT_EQ(TableRows::column(db, QStringLiteral("SELECT MicroChipID || quote(SoldPrice) || quote(FeedingInterval) "
                                                   "FROM Master2")),
              QStringList{QStringLiteral("985-1NULLNULL")});
    // Stamp, Month and Year are stored as the seller had them, even where they disagree with the
    // date, and Weight is kept. User1 and User2 are cleared and Scented becomes 0.
    EXPECT_EQ(
        TableRows::column(db, QStringLiteral("SELECT Stamp || '|' || Month || '|' || Year || '|' || Weight || "
                                             "quote(User1) || quote(User2) || Scented FROM Activity ORDER BY Stamp")),
        (QStringList{QStringLiteral("200703152007-03-16 10:42:07|03|1999|512.5NULLNULL0"),
                     QStringLiteral("200802052008-02-05 09:00:00|11|1999|512.5NULLNULL0")}));
    // Only F1's clutches as dam arrive, with malemorph and barcode cleared.
    EXPECT_EQ(
        TableRows::column(db, QStringLiteral("SELECT ClutchID || quote(malemorph) || quote(barcode) FROM Clutch")),
        (QStringList{QStringLiteral("BP26-1*F1NULLNULL"), QStringLiteral("BP26-3*F1NULLNULL")}));
    // The import also gives the animal a row in mastercodes.
    EXPECT_EQ(TableRows::column(db, QStringLiteral("SELECT Code FROM mastercodes WHERE Id = 'F1'")),
              QStringList{QStringLiteral("000000001")});

    // The main window's record takes it in editing, its empty feeding interval 0 until Save stores it.
    AnimalRecord record(ws, prompter, progress);
    record.refresh();
    // The record shows the empty FeedingInterval as 0 while the database still holds NULL, and
    // only save() writes the 0.
    ASSERT_TRUE(record.editStoredNewAnimal(*id));
    EXPECT_EQ(record.state(), AnimalRecord::State::Editing);
    EXPECT_EQ(record.currentId(), QStringLiteral("F1"));
    EXPECT_EQ(record.values().value(AnimalValues::Part::Master2, QStringLiteral("FeedingInterval")).toInt(), 0);
    EXPECT_TRUE(db.scalar(QStringLiteral("SELECT FeedingInterval FROM Master2")).isNull());
    ASSERT_TRUE(record.save());
    EXPECT_EQ(valueOf(db, QStringLiteral("SELECT FeedingInterval FROM Master2")), QStringLiteral("0"));

    // The next New asks for the ID again.
    prompter.clear();
    // Answering No to the auto-ID question leads to TypeId, which shows the import did not leave
    // the ID prompt skipped.
    prompter.queueAnswer(Prompter::Answer::No);
    EXPECT_EQ(record.newAnimal(), AnimalRecord::NewOutcome::TypeId);
    EXPECT_EQ(prompter.texts().value(0), QStringLiteral("Use the system auto-assigned ID?"));
}

TEST_F(TransferTest, ADuplicateIdStoresNothingAndReportsTheKeyError)
{
    const QString file = exported(QStringLiteral("M1"));
    Database& db = buyer.workspace().db();
    // The buyer already holds an M1, so storing the Master row breaks the unique key on Id.
    addAnimal(db, QStringLiteral("M1"), {{QStringLiteral("Name"), QStringLiteral("mine")}});
    const QStringList before = TableRows::dumpAll(db);
    prompter.queueText(file);
    prompter.queueAnswer(Prompter::Answer::Yes);
    // The failure must surface as an error that carries the database's message. The unchanged dump
    // shows M1's activity and clutch rows were not stored either, and both flags are down again.
    EXPECT_FALSE(TransferAnimal(buyer.workspace(), prompter, progress).importAnimal());
    ASSERT_FALSE(prompter.shown().isEmpty());
    EXPECT_EQ(prompter.shown().last().kind, Kind::Error);
    EXPECT_TRUE(prompter.shown().last().text.contains(QStringLiteral("UNIQUE constraint failed: Master.Id")))
        << prompter.shown().last().text.toStdString();
    EXPECT_FALSE(prompter.texts().contains(QStringLiteral("Import process complete.")));
    EXPECT_EQ(TableRows::dumpAll(db), before);
    EXPECT_FALSE(buyer.workspace().flags.skipIdPrompt);
    EXPECT_FALSE(buyer.workspace().flags.stampingSuspended);
}

/** Rewrites a table file of an unpacked transfer file with a statement. */
void alter(const QString& folder, const QString& fileName, const QString& sql)
{
    // An ASSERT in a void helper returns only from the helper, so a failed edit is reported while
    // the calling case still runs.
    Database db;
    QString error;
    ASSERT_TRUE(db.open(folder + QLatin1Char('/') + fileName, false, &error)) << error.toStdString();
    ASSERT_TRUE(db.exec(sql, {}, &error)) << sql.toStdString() << ": " << error.toStdString();
}

void packFolder(const QString& folder, const QString& archive)
{
    QList<ZipArchive::Entry> entries;
    // Only the plain files in the folder are added, each at the top of the archive under its own
    // name.
    for (const QString& name : QDir(folder).entryList(QDir::Files))
        entries.append({name, folder + QLatin1Char('/') + name});
    QString error;
    ASSERT_TRUE(ZipArchive::write(archive, entries, {}, &error)) << error.toStdString();
}

// Writes entries through libzip directly, with names and contents exactly as given, including
// names that leave the folder.
void rawArchive(const QString& path, const QList<std::pair<QByteArray, QByteArray>>& entries)
{
    int code = 0;
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    ASSERT_NE(z, nullptr);
    for (const auto& [name, data] : entries) {
        // With freep set to 0, libzip does not own the buffer, and the data is read only at
        // zip_close. This works because the entries live in the caller until this function
        // returns.
        zip_source_t* s = zip_source_buffer(z, data.constData(), zip_uint64_t(data.size()), 0);
        ASSERT_GE(zip_file_add(z, name.constData(), s, 0), 0);
    }
    ASSERT_EQ(zip_close(z), 0);
}

TEST_F(TransferTest, HostileFilesAreRefusedWithTheirReasonAndNothingIsStored)
{
    const QString good = exported(QStringLiteral("F1"));
    // The good archive's bytes are kept for the truncated-archive case.
    QFile goodFile(good);
    ASSERT_TRUE(goodFile.open(QIODevice::ReadOnly));
    const QByteArray goodBytes = goodFile.readAll();
    // 51 characters, one more than the 50 the refusal message names for Morph.
    const QString longMorph(51, QLatin1Char('x'));

    struct Case
    {
        const char* name;
        // Builds the hostile archive at the given path; every case receives an empty first
        // argument.
        std::function<void(const QString& folder, const QString& archive)> make;
        // Matched with contains(), so it only has to be part of the message.
        QString reason; // a part of the message that names what is wrong
    };
    // Makes a case that unpacks the good archive, runs one statement on one table file and packs
    // the folder again. Everything it needs is captured by value, because the maker is called
    // after this lambda has returned.
    auto altered = [&](const QString& fileName, const QString& sql) {
        return [this, good, fileName, sql](const QString&, const QString& archive) {
            const QString folder = unpacked(good);
            alter(folder, fileName, sql);
            packFolder(folder, archive);
        };
    };
    const QList<Case> cases{
        {"zip of another program",
         [](const QString&, const QString& a) {
             // Neither name is a table of a transfer file.
             rawArchive(a, {{"readme.txt", "hello"}, {"data.csv", "a,b"}});
         },
         QStringLiteral("which is not one of the tables of a transfer file.")},
        {"missing table",
         [&](const QString&, const QString& a) {
             const QString folder = unpacked(good);
             QFile::remove(folder + QStringLiteral("/Clutch.DB"));
             packFolder(folder, a);
         },
         QStringLiteral("It does not hold Clutch.DB.")},
        {"extra table file",
         [&](const QString&, const QString& a) {
             const QString folder = unpacked(good);
             // A copy of Master.db under a name that is not a table file of a transfer.
             QFile::copy(folder + QStringLiteral("/Master.db"), folder + QStringLiteral("/Photos.db"));
             packFolder(folder, a);
         },
         QStringLiteral("\"Photos.db\"")},
        {"extra table inside a file", altered(QStringLiteral("Master.db"), QStringLiteral("CREATE TABLE Evil (x)")),
         QStringLiteral("the table \"Evil\"")},
        {"a view", altered(QStringLiteral("Activity.db"), QStringLiteral("CREATE VIEW v AS SELECT 1")),
         QStringLiteral("the view \"v\"")},
        {"missing column",
         altered(QStringLiteral("Activity.db"), QStringLiteral("ALTER TABLE Activity DROP COLUMN Scented")),
         QStringLiteral("Activity.db lacks the column Scented.")},
        {"extra column",
         altered(QStringLiteral("Master2.db"), QStringLiteral("ALTER TABLE Master2 ADD COLUMN Secret TEXT")),
         QStringLiteral("\"Secret\"")},
        {"text where a number belongs",
         altered(QStringLiteral("Activity.db"), QStringLiteral("UPDATE Activity SET Weight = 'heavy'")),
         QStringLiteral("Activity.db, row 1: Weight holds something other than a number.")},
        {"not a date", altered(QStringLiteral("Master.db"), QStringLiteral("UPDATE Master SET DOB = 'yesterday'")),
         QStringLiteral("DOB holds \"yesterday\"")},
        {"a boolean of 7",
         altered(QStringLiteral("Clutch.DB"), QStringLiteral("UPDATE Clutch SET TrackingGenerated = 7")),
         QStringLiteral("TrackingGenerated")},
        {"two animals", altered(QStringLiteral("Master.db"), QStringLiteral("INSERT INTO Master (Id) VALUES ('X2')")),
         QStringLiteral("Master.db holds 2 animals")},
        {"no animal", altered(QStringLiteral("Master.db"), QStringLiteral("DELETE FROM Master")),
         QStringLiteral("Master.db holds 0 animals")},
        {"activity of another animal",
         altered(QStringLiteral("Activity.db"), QStringLiteral("UPDATE Activity SET Id = 'Other' WHERE rowid = 2")),
         QStringLiteral("Activity.db, row 2, belongs to another animal than F1.")},
        {"clutch of another female",
         altered(QStringLiteral("Clutch.DB"), QStringLiteral("UPDATE Clutch SET FemaleID = 'F9' WHERE rowid = 1")),
         QStringLiteral("Clutch.DB, row 1, is not a clutch of the animal F1")},
        {"second half of another animal",
         altered(QStringLiteral("Master2.db"), QStringLiteral("UPDATE Master2 SET Id = 'F9'")),
         QStringLiteral("Master2.db must hold exactly one row")},
        {"over-long value",
         altered(QStringLiteral("Master.db"), QStringLiteral("UPDATE Master SET Morph = '%1'").arg(longMorph)),
         QStringLiteral("Master.db, row 1: Morph can hold at most 50 characters.")},
        {"an ID with a quote",
         [&](const QString&, const QString& a) {
             const QString folder = unpacked(good);
             // The doubled quote stores the ID O'Hara, which must be refused with a message about
             // Master.db.
             alter(folder, QStringLiteral("Master.db"), QStringLiteral("UPDATE Master SET Id = 'O''Hara'"));
             packFolder(folder, a);
         },
         QStringLiteral("Master.db: ")},
        {"not a database",
         [&](const QString&, const QString& a) {
             const QString folder = unpacked(good);
             QFile f(folder + QStringLiteral("/Activity.db"));
             ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
             // 4096 bytes of 'A' replace the table file, so it cannot be opened as a database.
             f.write(QByteArray(4096, 'A'));
             f.close();
             packFolder(folder, a);
         },
         QStringLiteral("Activity.db")},
        {"an entry leaving its folder",
         [](const QString&, const QString& a) {
             // An entry whose name climbs out of the extraction folder must be named in the
             // refusal.
             rawArchive(a, {{"../evil.db", "x"}, {"Master.db", "y"}});
         },
         QStringLiteral("../evil.db")},
        {"a truncated archive",
         [&](const QString&, const QString& a) {
             QFile f(a);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             // Only the first half of a valid archive is written.
             f.write(goodBytes.left(goodBytes.size() / 2));
         },
         QStringLiteral("cannot be imported")},
    };

    Database& db = buyer.workspace().db();
    // The buyer's tables and the list of files in its data directory are taken once. Every refused
    // case must leave both exactly as they were, end its message with "Nothing was stored." and
    // leave the ID prompt flag down.
    const QStringList before = TableRows::dumpAll(db);
    const QString data = buyer.dataDirectory();
    const QStringList dataFiles = QDir(data).entryList(QDir::Files);
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString archive = files.filePath(QStringLiteral("hostile-%1.qvx").arg(++n));
        c.make(QString(), archive);
        QString error;
        EXPECT_FALSE(TransferAnimal(buyer.workspace(), prompter, progress).importFrom(archive, &error));
        EXPECT_TRUE(error.contains(c.reason)) << error.toStdString();
        EXPECT_TRUE(error.endsWith(QStringLiteral("Nothing was stored."))) << error.toStdString();
        EXPECT_EQ(TableRows::dumpAll(db), before);
        EXPECT_EQ(QDir(data).entryList(QDir::Files), dataFiles);
        EXPECT_FALSE(buyer.workspace().flags.skipIdPrompt);
    }
}

TEST_F(TransferTest, AWorkingFolderThatCannotBeMadeStopsTheCommand)
{
    Workspace& ws = buyer.workspace();
    TransferAnimal transfer(ws, prompter, progress);
    // A file where the folder belongs.
    TestHome::touch(transfer.importFolder());
    // Only the file path is queued. The export reads the seller's workspace, so the file in the
    // buyer's import folder does not affect it.
    prompter.queueText(exported(QStringLiteral("U1")));
    EXPECT_FALSE(transfer.importAnimal());
    // The error names the full path of the import folder, and no animal is stored.
    EXPECT_EQ(prompter.shown().last().text,
              QStringLiteral("Cannot create ") + ws.installationPath() + QStringLiteral("Data/import"));
    EXPECT_EQ(prompter.shown().last().kind, Kind::Error);
    EXPECT_EQ(ws.db().scalar(QStringLiteral("SELECT COUNT(*) FROM Master")).toInt(), 0);
}

TEST_F(TransferTest, AHistoryPartlyImportedFromCsvTravels)
{
    // Rows the CSV import stores now, and one it stored before without Stamp, Month and Year.
    Workspace& sellerWs = seller.workspace();
    // The seller's clock is fixed, so the stamps the CSV import gives its rows are known in
    // advance.
    sellerWs.clock().setFixed(QDateTime(QDate(2026, 12, 1), QTime(8, 0, 1)));
    const QString csv = files.filePath(QStringLiteral("history.csv"));
    {
        QFile f(csv);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("F1,2024-03-15,Feed,2\r\nF1,2024-03-15,Shed,\r\n");
    }
    CsvImportRequest request;
    request.table = QStringLiteral("Activity");
    request.path = csv;
    request.mappings = {{1, QStringLiteral("Id"), 1, {}},
                        {2, QStringLiteral("Date"), 2, {}},
                        {3, QStringLiteral("Activity"), 3, {}},
                        {12, QStringLiteral("FoodQty"), 4, {}}};
    // Both CSV rows must be stored; the callback returns true each time it is called.
    ASSERT_EQ(CsvImport(sellerWs, prompter).run(request, [](const QString&, int) { return true; }).stored, 2);
    // Inserted directly, this row has no Stamp, Month or Year, which lets the test see how a row
    // without them travels.
    TableRows::insert(sellerWs.db(), QStringLiteral("Activity"),
                      {{QStringLiteral("Id"), QStringLiteral("F1")},
                       {QStringLiteral("Date"), QStringLiteral("2024-03-16")},
                       {QStringLiteral("Activity"), QStringLiteral("Observation")}});

    Workspace& ws = buyer.workspace();
    // The buyer's clock is set later than the seller's, so a stamp made at import time can be told
    // apart from the seller's stamps.
    ws.clock().setFixed(QDateTime(QDate(2026, 12, 14), QTime(10, 0, 0)));
    QString error;
    ASSERT_EQ(TransferAnimal(ws, prompter, progress).importFrom(exported(QStringLiteral("F1")), &error),
              QStringLiteral("F1"))
        << error.toStdString();
    // The seller's stamps are kept; the row without one is stamped as it is stored, by its date.
    EXPECT_EQ(TableRows::column(ws.db(), QStringLiteral("SELECT Stamp || '|' || Month || '|' || Year || '|' || "
                                                        "Activity || '|' || ifnull(FoodQty, '') FROM Activity "
                                                        "WHERE Date >= '2024-01-01' ORDER BY Stamp")),
              (QStringList{QStringLiteral("202403152026-12-01 08:00:01|03|2024|Feed|2"),
                           QStringLiteral("202403152026-12-01 08:00:01-2|03|2024|Shed|"),
                           QStringLiteral("202403162026-12-14 10:00:00|03|2024|Observation|")}));
    // importFrom shows no message, so nothing may have been recorded.
    EXPECT_TRUE(prompter.texts().isEmpty()) << prompter.texts().join('\n').toStdString();
}

TEST_F(TransferTest, AnAnimalOfUnknownSexTravelsWithoutClutchesAndRoundTrips)
{
    QString error;
    ASSERT_EQ(TransferAnimal(buyer.workspace(), prompter, progress).importFrom(exported(QStringLiteral("U1")), &error),
              QStringLiteral("U1"))
        << error.toStdString();
    Database& db = buyer.workspace().db();
    // U1 is neither a dam nor a sire, so no clutch arrives, but its one activity row does.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Clutch")).toInt(), 0);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Activity WHERE Id = 'U1'")).toInt(), 1);
    // Headless, nobody presses Save: the empty feeding interval is stored as 0 with the rest.
    EXPECT_EQ(valueOf(db, QStringLiteral("SELECT FeedingInterval FROM Master2 WHERE Id = 'U1'")), QStringLiteral("0"));
    // mastercodes holds only the imported animal, since the buyer started empty.
    EXPECT_EQ(TableRows::column(db, QStringLiteral("SELECT Id FROM mastercodes")), QStringList{QStringLiteral("U1")});
}

} // namespace
