// Fuzz target of the animal transfer file import: the first byte picks where the other bytes go, as the content of
// one of the four database files of an otherwise sound transfer file, or as the whole archive. Whatever they are,
// the import returns; a refused file comes with its reason and stored nothing, an accepted one stored its animal.
//
// One seller's file is made at start; one buyer's installation takes every import, and an accepted animal is
// deleted again so that the next input meets the same data.
#include "database.h"
#include "installation.h"
#include "progress.h"
#include "prompter.h"
#include "schema.h"
#include "transfer_animal.h"
#include "transfer_file.h"
#include "workspace.h"
#include "zip_archive.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

/** Nothing is asked in a headless import; any question is a fault of the target. */
class NoPrompter : public Prompter
{
public:
    Answer ask(Kind, Buttons, const QString&) override { std::abort(); }
    std::optional<QString> askText(const QString&, const QString&, const QString&) override { std::abort(); }
    std::optional<QString> chooseFile(FileMode, const QString&, const QString&, const QString&) override
    {
        std::abort();
    }
    std::optional<QString> chooseText(const QString&, const QString&, const QStringList&, const QString&) override
    {
        std::abort();
    }
    std::optional<QStringList> chooseTexts(const QString&, const QString&, const QStringList&) override
    {
        std::abort();
    }
    std::optional<Dates> askDates(const QString&, const QString&, bool, const Dates&, bool) override { std::abort(); }
};

[[noreturn]] void fatal(const QString& what)
{
    std::fprintf(stderr, "fuzz_transfer_file: %s\n", qPrintable(what));
    std::abort();
}

void run(Database& db, const QString& sql, const QVariantList& values = {})
{
    QString error;
    if (!db.exec(sql, values, &error))
        fatal(error);
}

/** The row count of every table of the keeper's database. */
QList<qlonglong> counts(Database& db)
{
    QList<qlonglong> n;
    for (const Schema::Table& t : Schema::tables())
        n << db.scalar(QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(t.name)).toLongLong();
    return n;
}

struct Fixture
{
    QTemporaryDir dir;
    std::unique_ptr<Workspace> buyer;
    QList<QByteArray> members; // the seller's four files, in the order of TransferFile::members()
    QList<qlonglong> before;
    NoPrompter prompter;
    NullProgress progress;

    QString scratch() const { return dir.filePath(QStringLiteral("scratch")); }

    Fixture()
    {
        if (!dir.isValid())
            fatal(QStringLiteral("no temporary folder"));
        QString error;
        // The seller: a female with a short history and a clutch, written as the four files of a transfer file.
        const QString sellerPath = dir.filePath(QStringLiteral("seller/"));
        if (!Installation::create(sellerPath, &error))
            fatal(error);
        Workspace seller(dir.filePath(QStringLiteral("sellerhome")));
        seller.setInstallationPath(sellerPath);
        if (!seller.db().open(seller.databaseFile(), false, &error))
            fatal(error);
        Database& s = seller.db();
        run(s, QStringLiteral("INSERT INTO Master (Id, Name, Sex, Morph, DOB, Species) "
                              "VALUES ('F1', 'Kaa', 'F', 'Pastel', '2019-05-01', 'Python regius')"));
        run(s, QStringLiteral("INSERT INTO Master2 (Id, MicroChipID, FeedingInterval) VALUES ('F1', '985-1', 7)"));
        run(s, QStringLiteral("INSERT INTO Activity (Id, Date, Activity, Stamp, Month, Year, FoodQty, Weight) VALUES "
                              "('F1', '2024-01-05', 'Feed', '202401052024-01-05 09:00:00', '01', '2024', 1, NULL), "
                              "('F1', '2024-02-05', 'Weight', '202402052024-02-05 09:00:00', '02', '2024', NULL, "
                              "512.5)"));
        run(s, QStringLiteral("INSERT INTO Clutch (FemaleID, MaleID, ClutchID, malemorph, barcode) "
                              "VALUES ('F1', 'M1', 'BP24-1*F1', 'Spider', '00001')"));
        const QString folder = dir.filePath(QStringLiteral("members"));
        QDir().mkpath(folder);
        if (!TransferFile::write(s, QStringLiteral("F1"), folder, {}, &error))
            fatal(error);
        seller.db().close();
        for (const TransferFile::Member& m : TransferFile::members()) {
            QFile f(QDir(folder).filePath(m.fileName));
            if (!f.open(QIODevice::ReadOnly))
                fatal(f.fileName());
            members << f.readAll();
        }

        const QString buyerPath = dir.filePath(QStringLiteral("buyer/"));
        if (!Installation::create(buyerPath, &error))
            fatal(error);
        buyer = std::make_unique<Workspace>(dir.filePath(QStringLiteral("buyerhome")));
        buyer->setInstallationPath(buyerPath);
        buyer->setWorkstation(QStringLiteral("FUZZPC"));
        if (!buyer->db().open(buyer->databaseFile(), false, &error))
            fatal(error);
        before = counts(buyer->db());
        QDir().mkpath(scratch());
    }

    /** The transfer file of the input: the whole archive, or a sound archive with one member's content replaced. */
    QString file(const uint8_t* data, size_t size)
    {
        const QString path = QDir(scratch()).filePath(QStringLiteral("in.qvx"));
        const QByteArray bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
        const int pick = data[0] % (TransferFile::members().size() + 1);
        if (pick == TransferFile::members().size()) {
            write(path, bytes);
            return path;
        }
        QList<ZipArchive::Entry> entries;
        for (int i = 0; i < TransferFile::members().size(); ++i) {
            const QString name = TransferFile::members().at(i).fileName;
            const QString memberPath = QDir(scratch()).filePath(name);
            write(memberPath, i == pick ? bytes : members.at(i));
            entries << ZipArchive::Entry{name, memberPath};
        }
        QString error;
        if (!ZipArchive::write(path, entries, {}, &error))
            fatal(error);
        return path;
    }

    static void write(const QString& path, const QByteArray& bytes)
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
            fatal(path);
    }

    /** Deletes an imported animal with everything the import stored for it. */
    void forget(const QString& id)
    {
        Database& db = buyer->db();
        for (const QString& table : {QStringLiteral("Master"), QStringLiteral("Master2"), QStringLiteral("Activity"),
                                     QStringLiteral("mastercodes")})
            run(db, QStringLiteral("DELETE FROM \"%1\" WHERE Id = ?").arg(table), {id});
        run(db, QStringLiteral("DELETE FROM Clutch WHERE FemaleID = ? OR MaleID = ?"), {id, id});
        if (counts(db) != before)
            fatal(QStringLiteral("the imported animal %1 left rows behind").arg(id));
    }
};

Fixture& fixture()
{
    static int argc = 1;
    static char name[] = "fuzz_transfer_file";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    static Fixture f;
    return f;
}

} // namespace

// With VEXLO_FUZZ_SEEDS naming a folder, the target writes its seed inputs there (the seller's file as each pick
// sees it) and ends: that is how the committed corpus was made.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    const QString seeds = qEnvironmentVariable("VEXLO_FUZZ_SEEDS");
    if (seeds.isEmpty())
        return 0;
    Fixture& f = fixture();
    QDir().mkpath(seeds);
    const qsizetype n = TransferFile::members().size();
    for (qsizetype i = 0; i <= n; ++i) {
        QByteArray bytes(1, char(i));
        if (i < n) {
            bytes += f.members.at(i);
        } else {
            const uint8_t pick = 0;
            QFile archive(f.file(&pick, 1));
            // A sound member's own bytes in place of the first: the whole sound archive.
            f.write(QDir(f.scratch()).filePath(TransferFile::members().at(0).fileName), f.members.at(0));
            QList<ZipArchive::Entry> entries;
            for (const TransferFile::Member& m : TransferFile::members())
                entries << ZipArchive::Entry{m.fileName, QDir(f.scratch()).filePath(m.fileName)};
            QString error;
            if (!ZipArchive::write(archive.fileName(), entries, {}, &error) || !archive.open(QIODevice::ReadOnly))
                fatal(error);
            bytes += archive.readAll();
        }
        f.write(QDir(seeds).filePath(QStringLiteral("seller-%1").arg(i)), bytes);
    }
    std::exit(0);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    Fixture& f = fixture();
    const QString file = f.file(data, size);
    QString error;
    const std::optional<QString> id = TransferAnimal(*f.buyer, f.prompter, f.progress).importFrom(file, &error);
    if (!id) {
        if (error.isEmpty() || counts(f.buyer->db()) != f.before)
            std::abort();
        return 0;
    }
    if (id->isEmpty() || !f.buyer->db().scalar(QStringLiteral("SELECT 1 FROM Master WHERE Id = ?"), {*id}).isValid())
        std::abort();
    f.forget(*id);
    return 0;
}
