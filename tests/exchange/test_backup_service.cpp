/*
 * Tests BackupService end to end: making archives of the data directory, naming and listing them,
 * restoring them into the workspace, deleting them and choosing the backup folder. Archives are
 * checked with the command-line unzip and zip tools, and damaged or hostile archives are built
 * entry by entry with libzip through rawArchive. The fixture gives every test a workspace holding
 * one animal and a state.ini, an existing backup folder under the test home, and a prompter that
 * records messages and answers questions from a queue. A restore is judged by picture, a per-file
 * digest of the data directory taken before and after, and by the count of animals in Master. Two
 * tests fork a child and end it with _exit from a progress callback, leaving a killed backup or
 * restore behind.
 */
#include "backup_service.h"

#include "scripted_prompter.h"
#include "table_rows.h"
#include "test_animals.h"
#include "test_home.h"
#include "upgrade_chain.h"
#include "workspace.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zip.h>

namespace {

using Kind = Prompter::Kind;
using Answer = Prompter::Answer;

// Returns an empty array when the file cannot be opened, so a missing file compares equal to an
// empty one.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A failed ASSERT here only returns from this helper; the calling test carries on.
void writeFile(const QString& path, const QByteArray& data)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    ASSERT_EQ(f.write(data), data.size());
}

/** Every file of a folder with a digest of its content: two equal pictures mean nothing was changed. */
QMap<QString, QByteArray> picture(const QString& folder)
{
    QMap<QString, QByteArray> files;
    const QFileInfoList infos = QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
    // Hidden and system files are included, and the keys are bare file names, so subfolders are
    // not looked into.
    for (const QFileInfo& info : infos)
        files.insert(info.fileName(), QCryptographicHash::hash(readFile(info.filePath()), QCryptographicHash::Md5));
    return files;
}

/** An archive written with libzip itself, holding whatever names it is given (hostile ones too). */
void rawArchive(const QString& path, const QList<std::pair<QByteArray, QByteArray>>& entries)
{
    int code = 0;
    // ZIP_TRUNCATE replaces any archive already at the path, so each call starts from an empty
    // archive.
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    ASSERT_NE(z, nullptr);
    for (const auto& [name, data] : entries) {
        // With freep 0, libzip leaves the buffer to the caller and reads it at zip_close. The
        // caller's entries list outlives that call, so the data stays valid.
        zip_source_t* s = zip_source_buffer(z, data.constData(), zip_uint64_t(data.size()), 0);
        // Names go in as raw bytes, so "../", absolute and folder names are stored exactly as
        // given.
        ASSERT_GE(zip_file_add(z, name.constData(), s, 0), 0) << name.constData();
    }
    ASSERT_EQ(zip_close(z), 0);
}

int runTool(const QString& program, const QStringList& arguments, QByteArray* output = nullptr)
{
    QProcess p;
    // Stderr is merged into the output, so a failing tool's complaint shows up in the test
    // message.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, arguments);
    // The tool gets two minutes at most. A tool that hangs, is killed or crashes gives -1.
    if (!p.waitForFinished(120000))
        return -1;
    if (output)
        *output = p.readAll();
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

class BackupServiceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The workspace belongs to home, so ws stays valid for as long as the fixture lives.
        ws = &home.workspace();
        // Watching the database makes any message shown inside a transaction fail the test.
        prompter.watch(ws->db());
        ASSERT_TRUE(QDir().mkpath(folder()));
        addAnimal(ws->db(), QStringLiteral("BP-001"));
        // state.ini holds "live" when a backup is made; tests later overwrite it to see whether a
        // restore brings it back.
        writeFile(ws->dataDirectory() + QStringLiteral("state.ini"), "live\r\n");
    }
    // The path has no trailing separator, so callers add '/' before a file name.
    QString folder() const { return home.root() + QStringLiteral("backups"); }
    int animals() { return ws->db().scalar(QStringLiteral("SELECT count(*) FROM Master")).toInt(); }
    std::optional<QString> backup(BackupService::Gauges gauges = {})
    {
        // English is passed so archive names carry English month names whatever the machine's
        // language.
        return BackupService(*ws, prompter).backup(folder(), gauges, nullptr, QLocale(QLocale::English));
    }
    BackupService::Outcome restore(const QString& archive, BackupService::Gauges gauges = {})
    {
        // Queues Yes for the confirmation question the restore asks; error receives the reason
        // when the restore refuses.
        prompter.queueAnswer(Answer::Yes);
        return BackupService(*ws, prompter).restore(archive, gauges, &error);
    }

    TestHome home;
    Workspace* ws = nullptr;
    ScriptedPrompter prompter;
    QString error;
};

TEST(BackupNames, ArchiveNameFromTheClockAndTheMonthInTheWorkstationsLanguage)
{
    const struct
    {
        QDateTime moment;
        QLocale locale;
        const char* name;
    } cases[] = {
        {QDateTime(QDate(2008, 3, 15), QTime(14, 25, 30)), QLocale(QLocale::English), "QVX47_2008Mar15at142530.qvx"},
        {QDateTime(QDate(2026, 1, 5), QTime(0, 0, 9)), QLocale(QLocale::English), "QVX47_2026Jan05at000009.qvx"},
        {QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59)), QLocale::c(), "QVX47_2026Dec31at235959.qvx"},
        {QDateTime(QDate(2008, 3, 15), QTime(14, 25, 30)), QLocale(QLocale::German), "QVX47_2008März15at142530.qvx"},
        {QDateTime(QDate(2008, 3, 15), QTime(14, 25, 30)), QLocale(QLocale::French), "QVX47_2008mars15at142530.qvx"},
    };
    // A name is QVX47_, the four-digit year, the locale's short month, the two-digit day, "at",
    // then hours, minutes and seconds in 24-hour form. Each of those numbers is zero padded. The C
    // locale gives English months, while German and French give their own abbreviations and case.
    for (const auto& c : cases)
        EXPECT_EQ(BackupService::archiveName(c.moment, c.locale), QString::fromUtf8(c.name)) << c.name;
}

TEST(BackupNames, FolderSizeInMegabytesWithTwoDecimals)
{
    const struct
    {
        qint64 bytes;
        const char* text;
    } cases[] = {{0, "0.00 MBytes"}, {13107200, "12.50 MBytes"}, {1048575, "1.00 MBytes"}, {5242, "0.00 MBytes"}};
    // A megabyte here is 1048576 bytes, so 13107200 is 12.5 of them. 1048575 rounds up to 1.00,
    // and 5242 is just under 0.005, so it rounds down to 0.00.
    for (const auto& c : cases)
        EXPECT_EQ(BackupService::folderSizeText(c.bytes), QString::fromLatin1(c.text)) << c.bytes;
}

// The list holds the folder's .zip and .qvx files, not other files, not those of subfolders; the size counts the
// folder's own files only.
TEST_F(BackupServiceTest, ListsZipAndQvxFilesOfTheFolderItself)
{
    for (const char* name : {"QVX47_2008Mar15at142530.qvx", "old.zip", "OLDER.ZIP", "notes.txt", "qvx"})
        writeFile(folder() + QLatin1Char('/') + QString::fromLatin1(name), QByteArray(1000, 'x'));
    ASSERT_TRUE(QDir(folder()).mkpath(QStringLiteral("sub")));
    writeFile(folder() + QStringLiteral("/sub/inner.qvx"), QByteArray(5000, 'x'));
    // The list is sorted case-sensitively, so upper-case OLDER.ZIP comes before QVX47_ and old.zip
    // comes last. The extension is matched without regard to case.
    EXPECT_EQ(BackupService::archives(folder()),
              (QStringList{QStringLiteral("OLDER.ZIP"), QStringLiteral("QVX47_2008Mar15at142530.qvx"),
                           QStringLiteral("old.zip")}));
    // 5000 is the five top-level files of 1000 bytes each, the text file and the bare "qvx" file
    // included; the 5000 bytes in sub are not counted.
    EXPECT_EQ(BackupService::folderBytes(folder()), 5000);
}

// A backup is a zip that common tools read, holding every file of the data directory that is the program's, flat,
// the database as a snapshot of the open connection; no journal, no station lock. A file that is not the program's
// is left out and named.
TEST_F(BackupServiceTest, BackupHoldsEveryFileOfTheDataDirectoryAndUnzipReadsIt)
{
    // The journal and the station lock are left out silently, while the foreign zip is left out
    // and named in a second message.
    writeFile(ws->dataDirectory() + QStringLiteral("zv.sqlite-journal"), "hot");
    writeFile(ws->dataDirectory() + QStringLiteral("Station03.ini"), "");
    writeFile(ws->dataDirectory() + QStringLiteral("holiday photos.zip"), "not ours");
    const std::optional<QString> archive = backup();
    ASSERT_TRUE(archive) << prompter.texts().join(QLatin1Char('\n')).toStdString();
    // The expected name is that of the moment the workspace clock starts at, so it is the same on
    // every run.
    EXPECT_EQ(*archive, folder() + QStringLiteral("/QVX47_2026Dec13at104207.qvx"));
    EXPECT_EQ(prompter.texts(),
              (QStringList{QStringLiteral("Backup process is complete."),
                           QStringLiteral("These files of the data directory are not the program's and are not in the "
                                          "backup: holiday photos.zip")}));
    EXPECT_EQ(prompter.shown().at(0).kind, Kind::Information);

    QByteArray out;
    // unzip -t checks every entry's data, so a zero exit means common tools can read the archive.
    ASSERT_EQ(runTool(QStringLiteral("unzip"), {QStringLiteral("-t"), *archive}, &out), 0) << out.constData();
    // -Z1 prints one bare name per line. Sorting both lists makes the comparison independent of
    // the archive's entry order.
    ASSERT_EQ(runTool(QStringLiteral("unzip"), {QStringLiteral("-Z1"), *archive}, &out), 0);
    QStringList names = QString::fromUtf8(out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    names.sort();
    QStringList expected = QDir(ws->dataDirectory()).entryList(QDir::Files, QDir::Name);
    expected.removeAll(QStringLiteral("zv.sqlite-journal"));
    expected.removeAll(QStringLiteral("Station03.ini"));
    expected.removeAll(QStringLiteral("holiday photos.zip"));
    expected.sort();
    EXPECT_EQ(names, expected);
    EXPECT_TRUE(names.contains(QStringLiteral("zv.sqlite")));
    EXPECT_TRUE(names.contains(QStringLiteral("noimage.jpg")));
    EXPECT_TRUE(names.contains(QStringLiteral("state.ini")));

    QTemporaryDir out2;
    ASSERT_EQ(runTool(QStringLiteral("unzip"), {QStringLiteral("-q"), *archive, QStringLiteral("-d"), out2.path()}),
              0);
    Database copy;
    // The unpacked database must open on its own, pass integrity_check and still hold the animal
    // added in SetUp.
    ASSERT_TRUE(copy.open(out2.filePath(QStringLiteral("zv.sqlite")), false, &error)) << error.toStdString();
    EXPECT_EQ(copy.scalar(QStringLiteral("SELECT Id FROM Master")).toString(), QStringLiteral("BP-001"));
    EXPECT_EQ(copy.scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    // Nothing of the work is left beside the archives.
    EXPECT_EQ(QDir(folder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("QVX47_2026Dec13at104207.qvx")});
}

// Two backups a second apart give two archives; a second one within the same second is refused and the first kept.
TEST_F(BackupServiceTest, TwoBackupsASecondApartAndTwoInOneSecond)
{
    const std::optional<QString> first = backup();
    ASSERT_TRUE(first);
    // The first archive's bytes are kept to show that the refused second backup did not overwrite
    // it, even though the database has changed since.
    const QByteArray firstBytes = readFile(*first);
    addAnimal(ws->db(), QStringLiteral("BP-002"));
    prompter.clear();
    EXPECT_FALSE(backup());
    ASSERT_EQ(prompter.shown().size(), 1);
    EXPECT_EQ(prompter.shown().at(0).kind, Kind::Error);
    EXPECT_EQ(prompter.texts().at(0), QStringLiteral("A backup named QVX47_2026Dec13at104207.qvx was made a moment "
                                                     "ago and is kept. Backups are named to the second: wait a "
                                                     "second and back up again."));
    EXPECT_EQ(readFile(*first), firstBytes);

    // Advancing the clock one second changes the name, so the next backup is allowed.
    ws->clock().advance(1);
    const std::optional<QString> second = backup();
    ASSERT_TRUE(second);
    EXPECT_EQ(QFileInfo(*second).fileName(), QStringLiteral("QVX47_2026Dec13at104208.qvx"));
    EXPECT_EQ(BackupService::archives(folder()).size(), 2);
}

// With the folder over 512 MB after the backup, the warning follows "Backup process is complete."; below, none.
TEST_F(BackupServiceTest, FolderOver512MegabytesEndsWithTheWarning)
{
    QFile big(folder() + QStringLiteral("/old.zip"));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    // 500 MiB plus the small new archive stays under the 512 MB limit.
    ASSERT_TRUE(big.resize(500LL * 1048576)); // sparse: takes no room on disk
    big.close();
    ASSERT_TRUE(backup());
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("Backup process is complete.")});

    // 600 MiB is over the limit, and the clock moves on so the new archive gets a new name.
    ASSERT_TRUE(big.resize(600LL * 1048576));
    ws->clock().advance(1);
    prompter.clear();
    ASSERT_TRUE(backup());
    EXPECT_EQ(prompter.texts(),
              (QStringList{QStringLiteral("Backup process is complete."),
                           QStringLiteral("Backups have exceeded 512 MB of disk space.  You may want to delete some.")}));
    // The warning is a second message of kind Warning, shown after the completion message.
    EXPECT_EQ(prompter.shown().at(1).kind, Kind::Warning);
}

TEST_F(BackupServiceTest, MissingBackupFolderIsReportedAndNothingWritten)
{
    // The folder is removed with its content, and the backup must not create it again.
    QDir(folder()).removeRecursively();
    EXPECT_FALSE(backup());
    ASSERT_EQ(prompter.shown().size(), 1);
    EXPECT_EQ(prompter.shown().at(0).kind, Kind::Error);
    EXPECT_TRUE(prompter.texts().at(0).startsWith(QStringLiteral("The backup folder ")));
    EXPECT_FALSE(QFileInfo::exists(folder()));
}

// A restore puts the archive's files back, keeps files it does not hold, and the workspace's database shows the
// restored rows; the Part's messages come in order.
TEST_F(BackupServiceTest, RestoreBringsTheArchivedDataBackAndKeepsOtherFiles)
{
    const std::optional<QString> archive = backup();
    ASSERT_TRUE(archive);
    addAnimal(ws->db(), QStringLiteral("BP-002"));
    // BP-002 is added, BP-001 removed and state.ini changed after the archive is made. That way,
    // each restored value differs from the current one.
    ASSERT_TRUE(ws->db().exec(QStringLiteral("DELETE FROM Master WHERE Id = 'BP-001'")));
    writeFile(ws->dataDirectory() + QStringLiteral("state.ini"), "ft\r\n");
    // mine.ini is not in the archive, so the restore must leave it in place.
    writeFile(ws->dataDirectory() + QStringLiteral("mine.ini"), "kept\r\n");
    prompter.clear();

    ASSERT_EQ(restore(*archive), BackupService::Outcome::Done) << error.toStdString();
    // The question comes first and says which backup replaces which data; the restore starts after it.
    EXPECT_EQ(
        prompter.texts(),
        (QStringList{QStringLiteral("Data will be Restored from ") + *archive +
                         QStringLiteral(", the backup of 13 December 2026 at 10:42:07.\nIt replaces all the "
                                        "data in ") +
                         ws->dataDirectory() +
                         QStringLiteral(" (now 1 animal, with their activities, clutches and lists); this "
                                        "cannot be undone.\n\nAre you sure you want to restore from this "
                                        "backup?"),
                     QStringLiteral("Restore Process Starting."), QStringLiteral("Restore process is complete.")}));
    EXPECT_EQ(prompter.shown().at(0).buttons, Prompter::Buttons::YesNo);
    // The workspace's own connection is open again after the swap and reads the restored rows.
    ASSERT_TRUE(ws->db().isOpen());
    EXPECT_EQ(ws->db().scalar(QStringLiteral("SELECT group_concat(Id) FROM Master")).toString(),
              QStringLiteral("BP-001"));
    EXPECT_EQ(readFile(ws->dataDirectory() + QStringLiteral("state.ini")), QByteArray("live\r\n"));
    EXPECT_EQ(readFile(ws->dataDirectory() + QStringLiteral("mine.ini")), QByteArray("kept\r\n"));
    // No staging folder is left in the installation.
    EXPECT_TRUE(QDir(ws->installationPath()).entryList({QStringLiteral(".vexlo-restore-*")},
                                                       QDir::Dirs | QDir::Hidden).isEmpty());
}

TEST_F(BackupServiceTest, RestoreAnsweredNoOrWithoutSelectionChangesNothing)
{
    const std::optional<QString> archive = backup();
    ASSERT_TRUE(archive);
    addAnimal(ws->db(), QStringLiteral("BP-002"));
    const auto before = picture(ws->dataDirectory());
    prompter.clear();
    prompter.queueAnswer(Answer::No);
    EXPECT_EQ(BackupService(*ws, prompter).restore(*archive), BackupService::Outcome::Declined);
    // Answered No, nothing says a restore is starting.
    EXPECT_FALSE(prompter.texts().contains(QStringLiteral("Restore Process Starting.")));
    EXPECT_EQ(BackupService(*ws, prompter).restore(QString()), BackupService::Outcome::Refused);
    EXPECT_EQ(prompter.texts().last(), QStringLiteral("Please Select a Backup to Restore."));
    // The digests match those taken before both attempts, and both animals remain.
    EXPECT_EQ(picture(ws->dataDirectory()), before);
    EXPECT_EQ(animals(), 2);
}

// A .zip made by the common zip tool from the data directory is listed and restorable like a .qvx.
TEST_F(BackupServiceTest, ZipMadeByTheZipToolIsRestorable)
{
    const QString zip = folder() + QStringLiteral("/by-hand.zip");
    // The database is closed so zip reads a file that no connection is writing; it is reopened
    // before the test goes on.
    ws->db().close();
    // -j stores the files without their folders, giving the flat layout a restore takes; -9 asks
    // for the strongest compression.
    ASSERT_EQ(runTool(QStringLiteral("zip"), {QStringLiteral("-9"), QStringLiteral("-j"), QStringLiteral("-q"), zip,
                                              ws->dataDirectory() + QStringLiteral("zv.sqlite"),
                                              ws->dataDirectory() + QStringLiteral("state.ini")}),
              0);
    ASSERT_TRUE(ws->db().open(ws->databaseFile(), false, &error));
    addAnimal(ws->db(), QStringLiteral("BP-002"));
    EXPECT_EQ(BackupService::archives(folder()), QStringList{QStringLiteral("by-hand.zip")});
    prompter.clear();
    ASSERT_EQ(restore(zip), BackupService::Outcome::Done) << error.toStdString();
    // The archive was made with one animal, so the second one is gone after the restore.
    EXPECT_EQ(animals(), 1);
    // A name that tells no moment: the question gives when the file last changed.
    EXPECT_TRUE(prompter.texts().at(0).startsWith(
        QStringLiteral("Data will be Restored from ") + zip + QStringLiteral(", a file last changed on ") +
        QFileInfo(zip).lastModified().toString(QStringLiteral("d MMMM yyyy 'at' HH:mm:ss")) + QLatin1Char('.')))
        << prompter.texts().at(0).toStdString();
}

// An archive made before the upgrade steps' columns existed: the restored database is brought to the current layout
// before it is used, with the archive's own markers deciding which steps run; the data directory's other files stay.
TEST_F(BackupServiceTest, OlderArchiveIsBroughtToTheCurrentLayout)
{
    TestHome old;
    old.createOldestLayout();
    {
        Database db;
        ASSERT_TRUE(db.open(old.dataDirectory() + QStringLiteral("zv.sqlite"), false, &error));
        TableRows::insert(db, QStringLiteral("Master"), {{QStringLiteral("Id"), QStringLiteral("OLD-1")}});
    }
    const QString zip = folder() + QStringLiteral("/before-upgrades.zip");
    ASSERT_EQ(runTool(QStringLiteral("zip"), {QStringLiteral("-j"), QStringLiteral("-q"), zip,
                                              old.dataDirectory() + QStringLiteral("zv.sqlite")}),
              0);
    writeFile(ws->dataDirectory() + QStringLiteral("mine.ini"), "kept\r\n");
    const QByteArray activityList = readFile(ws->dataDirectory() + QStringLiteral("activityitems.ini"));
    ASSERT_FALSE(activityList.isEmpty());

    ASSERT_EQ(restore(zip), BackupService::Outcome::Done) << error.toStdString();
    // Messages from the upgrade steps come during the restore, before the completion message.
    EXPECT_TRUE(prompter.texts().contains(QStringLiteral("Data upgrade to version 48 complete.")));
    EXPECT_EQ(prompter.texts().last(), QStringLiteral("Restore process is complete."));
    // Every column that any step adds must be present, matched without regard to case.
    for (const auto& [table, column] : UpgradeChain::addedColumns())
        EXPECT_TRUE(ws->db().columns(table).contains(column, Qt::CaseInsensitive))
            << table.toStdString() << "." << column.toStdString();
    for (const QString& marker : UpgradeChain::markerFiles())
        EXPECT_TRUE(QFileInfo::exists(ws->dataDirectory() + marker)) << marker.toStdString();
    EXPECT_EQ(ws->db().scalar(QStringLiteral("SELECT Id FROM Master")).toString(), QStringLiteral("OLD-1"));
    // The restored animal got its Master2 row from the upgrade.
    EXPECT_EQ(ws->db().scalar(QStringLiteral("SELECT count(*) FROM Master2 WHERE Id = 'OLD-1'")).toInt(), 1);
    EXPECT_EQ(readFile(ws->dataDirectory() + QStringLiteral("mine.ini")), QByteArray("kept\r\n"));
    // The data directory's list keeps its old lines at the start, and the upgrade may add names
    // after them.
    EXPECT_TRUE(readFile(ws->dataDirectory() + QStringLiteral("activityitems.ini")).startsWith(activityList));
}

// Hostile and damaged archives are refused with a reason; the data directory stays exactly as it was.
TEST_F(BackupServiceTest, BadArchivesLeaveTheDataAsItWas)
{
    const std::optional<QString> good = backup();
    ASSERT_TRUE(good);
    const QByteArray goodBytes = readFile(*good);
    // The live database file serves as a valid database inside the bad archives, so the one bad
    // entry alone decides each refusal.
    const QByteArray database = readFile(ws->databaseFile());
    const QString d = folder() + QLatin1Char('/');
    rawArchive(d + QStringLiteral("dotdot.zip"), {{"zv.sqlite", database}, {"../evil.ini", "x"}});
    rawArchive(d + QStringLiteral("absolute.zip"), {{"zv.sqlite", database}, {"/tmp/evil.ini", "x"}});
    rawArchive(d + QStringLiteral("folder.zip"), {{"zv.sqlite", database}, {"sub/evil.ini", "x"}});
    rawArchive(d + QStringLiteral("nodb.zip"), {{"state.ini", "evil"}});
    rawArchive(d + QStringLiteral("notadb.zip"), {{"zv.sqlite", "not a database at all"}, {"state.ini", "evil"}});
    // 3 << 20 is 3 MiB of zeros, which is over the limit set below: the database's size plus 1
    // MiB.
    rawArchive(d + QStringLiteral("huge.zip"), {{"zv.sqlite", database}, {"big.bin", QByteArray(3 << 20, '\0')}});
    writeFile(d + QStringLiteral("truncated.qvx"), goodBytes.left(goodBytes.size() / 2));
    QByteArray flipped = goodBytes;
    // XOR with 0x55 changes one byte a third of the way in and leaves the archive's size as it
    // was.
    flipped[flipped.size() / 3] = char(flipped[flipped.size() / 3] ^ 0x55);
    writeFile(d + QStringLiteral("damaged.qvx"), flipped);
    writeFile(d + QStringLiteral("text.qvx"), "this is no zip");

    addAnimal(ws->db(), QStringLiteral("BP-002"));
    const auto before = picture(ws->dataDirectory());
    for (const char* name : {"dotdot.zip", "absolute.zip", "folder.zip", "nodb.zip", "notadb.zip", "huge.zip",
                             "truncated.qvx", "damaged.qvx", "text.qvx"}) {
        prompter.clear();
        BackupService service(*ws, prompter);
        // The limit sits just above what a good archive holds, so huge.zip goes over it and the
        // good entries do not.
        service.setArchiveDataLimit(database.size() + (1 << 20));
        prompter.queueAnswer(Answer::Yes);
        // Each archive must be refused with a reason that names it and shown as an error. The data
        // directory's digests and the animal count must stay unchanged.
        EXPECT_EQ(service.restore(d + QString::fromLatin1(name), {}, &error), BackupService::Outcome::Refused)
            << name;
        EXPECT_TRUE(error.startsWith(QStringLiteral("Nothing was restored from ") + d + QString::fromLatin1(name)))
            << name << ": " << error.toStdString();
        EXPECT_EQ(prompter.shown().last().kind, Kind::Error) << name;
        EXPECT_EQ(picture(ws->dataDirectory()), before) << name;
        EXPECT_EQ(animals(), 2) << name;
    }
    // Neither the "../" name nor the absolute one may have created a file outside the data
    // directory.
    EXPECT_FALSE(QFileInfo::exists(home.root() + QStringLiteral("evil.ini")));
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/tmp/evil.ini")));
}

// An archive is refused before anything is written when it holds a file that is not the program's, or when its files
// besides the database unpack to more than such files hold (32 MB): a small archive can no more fill the disk.
TEST_F(BackupServiceTest, ArchivesWithForeignOrInflatedFilesAreRefused)
{
    const QByteArray database = readFile(ws->databaseFile());
    const QString d = folder() + QLatin1Char('/');
    const QByteArray inflated(40 * 1048576, '\0'); // deflates to some 40 KB
    const struct
    {
        const char* archive;
        QList<std::pair<QByteArray, QByteArray>> entries;
        QString reason;
    } cases[] = {
        {"foreign.zip",
         {{"zv.sqlite", database}, {"state.ini", "0\r\n"}, {"payload.bin", "x"}, {"run.sh", "echo"}},
         QStringLiteral("it holds files that are not this program's: payload.bin, run.sh.")},
        {"inflated.zip",
         {{"zv.sqlite", database}, {"tree.ini", inflated}},
         QStringLiteral("its files besides the database unpack to 40.00 MBytes; the other files of a data directory "
                        "hold at most 32.00 MBytes.")},
    };
    addAnimal(ws->db(), QStringLiteral("BP-002"));
    const auto before = picture(ws->dataDirectory());
    for (const auto& c : cases) {
        const QString archive = d + QString::fromLatin1(c.archive);
        rawArchive(archive, c.entries);
        // Both archives are under 1 MiB on disk, so each refusal rests on what the archive holds
        // unpacked, not on its size.
        ASSERT_LT(QFileInfo(archive).size(), 1048576) << c.archive;
        prompter.clear();
        EXPECT_EQ(restore(archive), BackupService::Outcome::Refused) << c.archive;
        // 40 MiB of zeros gives 40.00 MBytes against the 32.00 limit; the foreign names are listed
        // in the order the archive holds them.
        EXPECT_EQ(error, QStringLiteral("Nothing was restored from ") + archive + QStringLiteral(": ") + c.reason +
                             QStringLiteral(" The data is as it was."))
            << c.archive;
        EXPECT_EQ(picture(ws->dataDirectory()), before) << c.archive;
        EXPECT_EQ(animals(), 2) << c.archive;
    }
    // Within the limit, with the files a data directory holds (a station lock among them, which is not put back):
    // restored.
    const QString fine = d + QStringLiteral("fine.zip");
    // NOIMAGE.JPG differs from the data directory's noimage.jpg only in case, and it is accepted.
    rawArchive(fine, {{"zv.sqlite", database},
                      {"tree.ini", QByteArray(1048576, 'a')},
                      {"Station03.ini", ""},
                      {"NOIMAGE.JPG", "jpeg"}});
    ASSERT_EQ(restore(fine), BackupService::Outcome::Done) << error.toStdString();
    EXPECT_EQ(animals(), 1);
    // 1 MiB is well under 32 MiB, so tree.ini is restored at full size.
    EXPECT_EQ(QFileInfo(ws->dataDirectory() + QStringLiteral("tree.ini")).size(), 1048576);
    EXPECT_FALSE(QFileInfo::exists(ws->dataDirectory() + QStringLiteral("Station03.ini")));
}

// A restored database holds exactly the schema of a new installation: triggers, views, tables and indexes the
// archive's database brings along are dropped before anything runs, and named after the restore.
TEST_F(BackupServiceTest, RestoredDatabaseHoldsOnlyOurSchema)
{
    const QString hostile = home.root() + QStringLiteral("hostile.sqlite");
    // The copy of the live database gives the archive valid tables, with the extra objects added
    // to them.
    ASSERT_TRUE(QFile::copy(ws->databaseFile(), hostile));
    {
        Database db;
        ASSERT_TRUE(db.open(hostile, false, &error)) << error.toStdString();
        // The second trigger's quoted name has a space and doubled quotes; the warning below gives
        // it as odd "name".
        for (const char* sql :
             {"CREATE TRIGGER wipe AFTER INSERT ON Activity BEGIN DELETE FROM Master; END",
              "CREATE TRIGGER \"odd \"\"name\"\"\" AFTER UPDATE ON Master BEGIN DELETE FROM Master2; END",
              "CREATE VIEW everyone AS SELECT Id FROM Master", "CREATE TABLE stash (x)",
              "CREATE TRIGGER stash_fill AFTER INSERT ON stash BEGIN DELETE FROM Master; END",
              "CREATE INDEX sneaky ON Master (Id)"})
            ASSERT_TRUE(db.exec(QString::fromLatin1(sql), {}, &error)) << sql << ": " << error.toStdString();
    }
    const QString archive = folder() + QStringLiteral("/hostile.zip");
    rawArchive(archive, {{"zv.sqlite", readFile(hostile)}});
    addAnimal(ws->db(), QStringLiteral("BP-002"));
    prompter.clear();

    ASSERT_EQ(restore(archive), BackupService::Outcome::Done) << error.toStdString();
    EXPECT_EQ(prompter.shown().last().kind, Kind::Warning);
    EXPECT_EQ(prompter.texts().last(),
              QStringLiteral("The archive's database held things that are not this program's; they were left out of "
                             "the restored data: trigger odd \"name\", trigger stash_fill, trigger wipe, view "
                             "everyone, index sneaky, table stash."));
    // A fresh TestHome gives the schema of a new installation, which is compared object by object.
    TestHome fresh;
    QList<std::pair<QString, QString>> ours;
    QList<std::pair<QString, QString>> restored;
    ASSERT_TRUE(fresh.workspace().db().schemaObjects(&ours, &error));
    ASSERT_TRUE(ws->db().schemaObjects(&restored, &error));
    EXPECT_EQ(restored, ours);
    // The trigger is gone: a new activity leaves the animals alone.
    ASSERT_TRUE(
        ws->db().exec(QStringLiteral("INSERT INTO Activity (Id, Activity) VALUES ('BP-001', 'Feed')"), {}, &error))
        << error.toStdString();
    // Only BP-001 from the archive remains, and inserting an activity deletes nothing.
    EXPECT_EQ(animals(), 1);
}

// A backup killed while it writes leaves nothing in the folder that counts toward its size; the next backup removes
// what it (and an earlier version) left, but not the working folder of a backup still running.
TEST_F(BackupServiceTest, LeftoversOfKilledBackupsAreRemovedAndNotCounted)
{
    // The child inherits the fixture and ends with _exit, so its copies of the fixture run no
    // destructors and no exit handlers.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        BackupService::Gauges kill;
        // Exit status 7 tells the parent the callback fired, rather than the backup ending
        // normally.
        kill.whole = [](double done) {
            if (done > 0.0)
                _exit(7); // killed while the archive is written
        };
        ScriptedPrompter childPrompter;
        BackupService(*ws, childPrompter).backup(folder(), kill, nullptr, QLocale(QLocale::English));
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 7);
    const QDir dir(folder());
    // The killed backup leaves exactly one hidden working folder, and folderBytes counts none of
    // it.
    EXPECT_EQ(dir.entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot).size(), 1);
    EXPECT_EQ(BackupService::folderBytes(folder()), 0);

    // What an earlier version left beside the archives, and a backup running now.
    writeFile(folder() + QStringLiteral("/QVX47_2026Dec12at090000.qvx.part.aB3dEf"), QByteArray(4096, 'z'));
    writeFile(folder() + QStringLiteral("/QVX47_2026Dec12at090100.qvx.part"), QByteArray(4096, 'z'));
    writeFile(folder() + QStringLiteral("/kept.zip"), QByteArray(100, 'k'));
    EXPECT_EQ(BackupService::folderBytes(folder()), 100);
    ASSERT_TRUE(dir.mkpath(QStringLiteral(".vexlo-backup-running")));
    // Holding this lock marks the folder as belonging to a running backup, which the next backup
    // must leave alone.
    QLockFile running(folder() + QStringLiteral("/.vexlo-backup-running/backup.lock"));
    ASSERT_TRUE(running.tryLock(0));

    const std::optional<QString> archive = backup();
    ASSERT_TRUE(archive) << prompter.texts().join(QLatin1Char('\n')).toStdString();
    // After the backup, only the locked folder, the new archive and kept.zip remain. The killed
    // child's folder and both part files are gone.
    EXPECT_EQ(dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name),
              (QStringList{QStringLiteral(".vexlo-backup-running"), QStringLiteral("QVX47_2026Dec13at104207.qvx"),
                           QStringLiteral("kept.zip")}));
    running.unlock();
    // Once it is unlocked, the same folder counts as a leftover, and removeLeftovers deletes it.
    BackupService::removeLeftovers(folder());
    EXPECT_FALSE(dir.exists(QStringLiteral(".vexlo-backup-running")));
    EXPECT_TRUE(QFileInfo::exists(*archive));
}

// A restore stopped before the swap, asked to stop or killed outright, leaves the data as it was; the staging
// folder a killed restore leaves is cleared by the next one.
TEST_F(BackupServiceTest, RestoreInterruptedBeforeTheSwapChangesNothing)
{
    const std::optional<QString> archive = backup();
    ASSERT_TRUE(archive);
    addAnimal(ws->db(), QStringLiteral("BP-002"));
    const auto before = picture(ws->dataDirectory());

    BackupService::Gauges stop;
    // With stopRequested returning true from the start, the restore stops before the swap and
    // counts as refused.
    stop.stopRequested = [] { return true; };
    EXPECT_EQ(restore(*archive, stop), BackupService::Outcome::Refused);
    EXPECT_EQ(picture(ws->dataDirectory()), before);

    // The child uses a prompter of its own and queues its own Yes for the question.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        BackupService::Gauges kill;
        kill.whole = [](double done) {
            if (done >= 0.85)
                _exit(7); // killed after extracting and before the swap
        };
        ScriptedPrompter childPrompter;
        childPrompter.queueAnswer(Answer::Yes);
        BackupService(*ws, childPrompter).restore(*archive, kill);
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 7);
    EXPECT_EQ(picture(ws->dataDirectory()), before);
    EXPECT_EQ(animals(), 2);
    // The killed restore leaves exactly one staging folder in the installation path.
    const QStringList leftovers =
        QDir(ws->installationPath()).entryList({QStringLiteral(".vexlo-restore-*")}, QDir::Dirs | QDir::Hidden);
    EXPECT_EQ(leftovers.size(), 1);

    prompter.clear();
    // The next restore succeeds and clears that staging folder as well as its own.
    ASSERT_EQ(restore(*archive), BackupService::Outcome::Done) << error.toStdString();
    EXPECT_EQ(animals(), 1);
    EXPECT_TRUE(QDir(ws->installationPath())
                    .entryList({QStringLiteral(".vexlo-restore-*")}, QDir::Dirs | QDir::Hidden)
                    .isEmpty());
}

TEST_F(BackupServiceTest, DeleteAsksAndSetLocationWritesBackup2Ini)
{
    const std::optional<QString> archive = backup();
    ASSERT_TRUE(archive);
    BackupService service(*ws, prompter);
    prompter.clear();
    // An empty path is refused with a message and asks nothing. Answering No gives Declined, and
    // the file stays.
    EXPECT_EQ(service.deleteArchive(QString()), BackupService::Outcome::Refused);
    prompter.queueAnswer(Answer::No);
    EXPECT_EQ(service.deleteArchive(*archive), BackupService::Outcome::Declined);
    EXPECT_TRUE(QFileInfo::exists(*archive));
    prompter.queueAnswer(Answer::Yes);
    EXPECT_EQ(service.deleteArchive(*archive), BackupService::Outcome::Done);
    EXPECT_FALSE(QFileInfo::exists(*archive));
    EXPECT_EQ(prompter.texts(), (QStringList{QStringLiteral("You did not select a file to delete"),
                                             QStringLiteral("Are you sure you want to permenantly delete this backup?"),
                                             QStringLiteral("Are you sure you want to permenantly delete this backup?")}));

    // Until setLocation is called, the folder is the installation's "backups", not the fixture's
    // folder.
    EXPECT_EQ(service.backupFolder(), ws->installationPath() + QStringLiteral("backups"));
    prompter.clear();
    ASSERT_TRUE(service.setLocation(folder()));
    // The chosen path becomes the only line of backup2.ini in the program folder, and backupFolder
    // returns it from then on.
    EXPECT_EQ(TestHome::readLines(home.programFolder() + QStringLiteral("backup2.ini")), QStringList{folder()});
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("Backup Path has been is set to: ") + folder()});
    EXPECT_EQ(service.backupFolder(), folder());
}

} // namespace
