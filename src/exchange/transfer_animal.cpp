/*
 * Moves one animal between databases as a zipped transfer file. Export empties a working folder
 * under the installation path, writes the TransferFile members there, zips them and copies the
 * archive to a target. Import empties its own folder, then extracts and reads the archive. It
 * stores the animal, its activities and clutches and assigns its code inside one immediate
 * transaction, with ImportFlags raised throughout. The interactive methods ask and report through
 * the prompter, while exportTo and importFrom report only through error.
 */
#include "transfer_animal.h"

#include "activity_store.h"
#include "animal_store.h"
#include "codes.h"
#include "database.h"
#include "progress.h"
#include "prompter.h"
#include "schema.h"
#include "transfer_file.h"
#include "workspace.h"
#include "zip_archive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

const QString kExportFolder = QStringLiteral("Data/export");
const QString kImportFolder = QStringLiteral("Data/import");

// Sets error only when a pointer is given, and always returns false, so a caller can write return
// fail(...).
bool fail(QString* error, const QString& text)
{
    if (error)
        *error = text;
    return false;
}

/** Raises the skip-ID-prompt and stamping suspension flags while an import stores its rows; lowers them after. */
class ImportFlags
{
public:
    // The destructor sets both flags to false on every way out of the store step, including a
    // failed insert.
    explicit ImportFlags(RunFlags& flags) : m_flags(flags)
    {
        m_flags.skipIdPrompt = true;
        m_flags.stampingSuspended = true;
    }
    ~ImportFlags()
    {
        m_flags.skipIdPrompt = false;
        m_flags.stampingSuspended = false;
    }
    ImportFlags(const ImportFlags&) = delete;
    ImportFlags& operator=(const ImportFlags&) = delete;

private:
    RunFlags& m_flags;
};

/** Copies a file over the target through a file written beside it, so the target is never left half written. */
bool copyOver(const QString& from, const QString& target, QString* error)
{
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly))
        return fail(error, QStringLiteral("%1 could not be read: %2").arg(from, in.errorString()));
    // QSaveFile replaces the target only on commit, so any return before commit leaves the target
    // as it was.
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        return fail(error, QStringLiteral("%1 could not be written: %2").arg(target, out.errorString()));
    while (!in.atEnd()) {
        const QByteArray chunk = in.read(1 << 20);
        // An empty chunk counts as a failure only when the file reports an error; otherwise atEnd
        // ends the loop.
        if (chunk.isEmpty() && in.error() != QFile::NoError)
            return fail(error, QStringLiteral("%1 could not be read: %2").arg(from, in.errorString()));
        if (out.write(chunk) != chunk.size())
            return fail(error, QStringLiteral("%1 could not be written: %2").arg(target, out.errorString()));
    }
    if (!out.commit())
        return fail(error, QStringLiteral("%1 could not be written: %2").arg(target, out.errorString()));
    return true;
}

bool insertClutch(Database& db, const QVariantMap& clutch, QString* error)
{
    QList<std::pair<QString, QString>> texts;
    QStringList columns;
    QVariantList values;
    for (auto it = clutch.begin(); it != clutch.end(); ++it) {
        columns << QStringLiteral("\"%1\"").arg(it.key());
        values << it.value();
        texts.append({it.key(), it.value().toString()});
    }
    // The texts are checked against the Clutch widths before the insert, so an over-long value
    // fails with the width message.
    const QString tooLong = Schema::widthError(QStringLiteral("Clutch"), texts);
    if (!tooLong.isEmpty())
        return fail(error, tooLong);
    return db.exec(QStringLiteral("INSERT INTO Clutch (%1) VALUES (%2)")
                       .arg(columns.join(QStringLiteral(", ")),
                            QStringList(columns.size(), QStringLiteral("?")).join(QStringLiteral(", "))),
                   values, error);
}

} // namespace

TransferAnimal::TransferAnimal(Workspace& ws, Prompter& prompter, Progress& progress)
    : m_ws(ws), m_prompter(prompter), m_progress(progress)
{
}

QString TransferAnimal::exportFolder() const
{
    // The relative folder is appended directly to the installation path, with no separator added
    // between them.
    return m_ws.installationPath() + kExportFolder;
}

QString TransferAnimal::importFolder() const
{
    return m_ws.installationPath() + kImportFolder;
}

QString TransferAnimal::exportQuestion(const QString& id, const QString& name)
{
    return QStringLiteral("Vexlo database for the animal ") + id + QStringLiteral(" (") + name +
           QStringLiteral(") will be created.");
}

QString TransferAnimal::cannotCreateMessage(const QString& folder)
{
    return QStringLiteral("Cannot create ") + folder;
}

bool TransferAnimal::prepareFolder(const QString& folder, QString* error)
{
    const QFileInfo info(folder);
    // A working folder that is a link could lead the emptying below to files elsewhere.
    if (info.isSymLink() || (info.exists() && !info.isDir()) || !QDir().mkpath(folder))
        return fail(error, cannotCreateMessage(folder));
    // Only files are deleted, hidden and system ones included; subfolders and their contents stay.
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo& entry : entries) {
        if (!QFile::remove(entry.filePath()))
            return fail(error, QStringLiteral("Cannot delete ") + entry.filePath());
    }
    return true;
}

bool TransferAnimal::makeArchive(const QString& id, bool interactive, QString* archive, QString* error)
{
    const QString folder = exportFolder();
    if (!prepareFolder(folder, error))
        return false;
    if (interactive)
        m_prompter.information(QStringLiteral("This process may take several minutes.  Please be patient."));
    // Progress runs from 0 to 7. TransferFile::write reports its positions through the callback,
    // and 7 is set once the archive is written.
    m_progress.start(0, 7);
    if (!TransferFile::write(
            m_ws.db(), id, folder, [this](int position) { m_progress.setValue(position); }, error))
        return false;
    if (interactive)
        m_prompter.information(QStringLiteral("Export process complete. qvx file will now be created."));
    QList<ZipArchive::Entry> entries;
    for (const TransferFile::Member& m : TransferFile::members())
        entries.append({m.fileName, QDir(folder).filePath(m.fileName)});
    *archive = QDir(folder).filePath(TransferFile::archiveName());
    if (!ZipArchive::write(*archive, entries, {}, error))
        return false;
    m_progress.setValue(7);
    return true;
}

bool TransferAnimal::exportAnimal(const QString& id, const QString& name)
{
    if (id.isEmpty()) {
        m_prompter.information(QStringLiteral("There is no animal to export: choose the animal first."));
        return false;
    }
    if (!m_prompter.confirm(exportQuestion(id, name)))
        return false;
    m_progress.start(0, 7);
    QString archive;
    QString error;
    if (!makeArchive(id, true, &archive, &error)) {
        m_progress.finish();
        m_prompter.error(error);
        return false;
    }
    // The archive's own path is offered as the default. Cancelling, or choosing that same path,
    // leaves the archive in the export folder and returns true.
    const std::optional<QString> target =
        m_prompter.chooseFile(Prompter::FileMode::Save, QStringLiteral("Export Animal to QVX User"), archive,
                              QStringLiteral("QVX files (*.qvx)"));
    if (target && !target->isEmpty() &&
        QFileInfo(*target).absoluteFilePath() != QFileInfo(archive).absoluteFilePath() &&
        !copyOver(archive, *target, &error)) {
        m_progress.finish();
        m_prompter.error(error);
        // A failed copy is shown to the user, and the method still returns true.
        return true;
    }
    m_progress.finish();
    return true;
}

bool TransferAnimal::exportTo(const QString& id, const QString& target, QString* error)
{
    QString archive;
    // The copy runs only once the archive has been made. Either failure leaves its message in
    // error.
    const bool ok = makeArchive(id, false, &archive, error) && copyOver(archive, target, error);
    m_progress.finish();
    return ok;
}

std::optional<QString> TransferAnimal::extractAndStore(const QString& file, bool settleFeedingInterval, QString* error)
{
    const QString folder = importFolder();
    QString reason;
    // Wraps an extraction or reading reason in one message saying nothing was stored, and returns
    // nullopt.
    auto refused = [&](const QString& why) {
        fail(error, QStringLiteral("The file %1 cannot be imported: %2 Nothing was stored.").arg(file, why));
        return std::nullopt;
    };
    // Extraction is capped at maxArchiveBytes. A reason without a final period gets one, so the
    // message reads as full sentences.
    if (!ZipArchive::extract(file, folder, TransferFile::maxArchiveBytes, {}, &reason))
        return refused(reason.endsWith(QLatin1Char('.')) ? reason : reason + QLatin1Char('.'));
    std::optional<TransferFile::Content> content = TransferFile::read(folder, &reason);
    if (!content)
        return refused(reason);

    TransferFile::Content& c = *content;
    const QString id = c.animal.id();
    // Only importFrom asks for this: an empty FeedingInterval in the animal's Master2 part is
    // stored as 0.
    if (settleFeedingInterval && c.animal.isEmpty(AnimalValues::Part::Master2, QStringLiteral("FeedingInterval")))
        c.animal.master2.insert(QStringLiteral("FeedingInterval"), 0);

    // Declared before tx, so on any return the transaction is destroyed first and the flags are
    // lowered after it.
    ImportFlags flags(m_ws.flags);
    Database& db = m_ws.db();
    // Any return between here and the commit below leaves without committing.
    Transaction tx(db, Transaction::Mode::Immediate);
    if (!tx.isActive()) {
        fail(error, tx.error());
        return std::nullopt;
    }
    if (!AnimalStore::insert(db, c.animal, error))
        return std::nullopt; // the database's own message: most often the key error of an ID already taken
    // Positions 2 to 5 mark the animal, the activities, the clutches and the code. Position 4 is
    // skipped when there are no clutches.
    m_progress.setValue(2);
    ActivityStore activities(m_ws);
    activities.keepStatements();
    for (ActivityRow& row : c.activities) {
        if (!activities.insert(row, error))
            return std::nullopt;
    }
    m_progress.setValue(3);
    for (const QVariantMap& clutch : std::as_const(c.clutches)) {
        if (!insertClutch(db, clutch, error))
            return std::nullopt;
    }
    if (!c.clutches.isEmpty())
        m_progress.setValue(4);
    // The code is assigned before the commit, inside the same transaction as the stored rows.
    if (!Codes::assignAnimalCodeLocked(db, id, error) || !tx.commit(error))
        return std::nullopt;
    m_progress.setValue(5);
    return id;
}

std::optional<QString> TransferAnimal::importAnimal()
{
    m_prompter.information(QStringLiteral("Please select the file to import into the Vexlo database system.  This "
                                          "should be a .QVX file that the seller provided you with."));
    const std::optional<QString> file =
        m_prompter.chooseFile(Prompter::FileMode::Open, QStringLiteral("Import Animal from QVX User"),
                              m_ws.installationPath(), QStringLiteral("QVX files (*.qvx *.QVX);;All files (*)"));
    // A cancelled dialog or an empty choice returns before the progress bar or the folder is
    // touched.
    if (!file || file->isEmpty())
        return std::nullopt;
    m_progress.start(0, 5);
    QString error;
    // The working folder is emptied even if the user then declines the import.
    if (!prepareFolder(importFolder(), &error)) {
        m_progress.finish();
        m_prompter.error(error);
        return std::nullopt;
    }
    m_prompter.information(QStringLiteral("Data will be extracted from ") + *file);
    if (!m_prompter.confirm(QStringLiteral("Are you sure you want to import from this file?"))) {
        m_progress.finish();
        return std::nullopt;
    }
    // false: the interactive import keeps an empty FeedingInterval as it is.
    const std::optional<QString> id = extractAndStore(*file, false, &error);
    if (!id) {
        m_progress.finish();
        m_prompter.error(error);
        return std::nullopt;
    }
    m_prompter.information(QStringLiteral("Import process complete."));
    m_progress.finish();
    return id;
}

std::optional<QString> TransferAnimal::importFrom(const QString& file, QString* error)
{
    m_progress.start(0, 5);
    std::optional<QString> id;
    // extractAndStore runs only once the folder is ready. Any failure leaves id empty, with the
    // reason in error.
    if (prepareFolder(importFolder(), error))
        id = extractAndStore(file, true, error);
    m_progress.finish();
    return id;
}
