#include "backup_service.h"

#include "database.h"
#include "installation.h"
#include "progress.h"
#include "prompter.h"
#include "raw_database.h"
#include "settings_files.h"
#include "staged_restore.h"
#include "upgrade_chain.h"
#include "workspace.h"
#include "zip_archive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRegularExpression>
#include <QStorageInfo>
#include <QTemporaryDir>

namespace {

/** Whether a month's abbreviation can stand in a file name on every file system a data directory may live on. */
bool usableInFileName(const QString& text)
{
    if (!ZipArchive::isPlainName(text))
        return false;
    static const QRegularExpression unsafe(QStringLiteral(R"([\s<>:"/\\|?*])"));
    return !text.contains(unsafe);
}

/**
 * Files of the data directory that describe one moment of one workstation rather than the data: the database
 * engine's journal (copied, it would roll pages of another database back) and the scanning stations' lock files
 * (restored, they would hold a station nobody uses).
 */
bool isMomentaryFile(const QString& name)
{
    static const QRegularExpression station(QStringLiteral(R"(^Station(0[1-9]|1[0-9]|20)\.ini$)"),
                                            QRegularExpression::CaseInsensitiveOption);
    if (name.startsWith(BackupService::databaseName(), Qt::CaseInsensitive) &&
        name.compare(BackupService::databaseName(), Qt::CaseInsensitive) != 0)
        return true;
    return station.match(name).hasMatch();
}

// A backup works in a folder of its own inside the backup folder (the database copy and the archive being written),
// claimed by a lock while it runs; only the finished archive is moved out of it.
const QString kWorkPattern = QStringLiteral(".vexlo-backup-*");
const QString kWorkClaim = QStringLiteral("backup.lock");
// A claim of a program that is gone is stale at once on its own computer; one of another workstation after an hour.
constexpr int kWorkClaimStaleMs = 60 * 60 * 1000;

/** Partial archives earlier versions wrote beside the archives (the archive's name, `.part`, libzip's ending). */
bool isPartialArchive(const QString& name)
{
    static const QRegularExpression partial(QStringLiteral(R"(^QVX47_.*\.qvx\.part(\..*)?$)"),
                                            QRegularExpression::CaseInsensitiveOption);
    return partial.match(name).hasMatch();
}

std::unique_ptr<QLockFile> claimWork(const QString& workFolder)
{
    auto lock = std::make_unique<QLockFile>(QDir(workFolder).filePath(kWorkClaim));
    lock->setStaleLockTime(kWorkClaimStaleMs);
    if (!lock->tryLock(0))
        return nullptr;
    return lock;
}

/** Feeds the two gauges from the share done of a work over files of the given sizes, in their order. */
ZipArchive::ProgressFn gaugeFeeder(const BackupService::Gauges& gauges, const QList<qint64>& sizes, double from,
                                   double span)
{
    qint64 total = 0;
    for (const qint64 s : sizes)
        total += s;
    return [=](double done) {
        if (gauges.whole)
            gauges.whole(from + done * span);
        if (gauges.file && total > 0) {
            const double bytes = done * double(total);
            double start = 0;
            for (qsizetype i = 0; i < sizes.size(); ++i) {
                const double size = double(sizes.at(i));
                if (bytes < start + size || i == sizes.size() - 1) {
                    gauges.file(size > 0 ? qBound(0.0, (bytes - start) / size, 1.0) : 1.0);
                    break;
                }
                start += size;
            }
        }
        return !(gauges.stopRequested && gauges.stopRequested());
    };
}

bool stopped(const BackupService::Gauges& gauges)
{
    return gauges.stopRequested && gauges.stopRequested();
}

} // namespace

BackupService::BackupService(Workspace& workspace, Prompter& prompter) : m_ws(workspace), m_prompter(prompter) {}

void BackupService::fail(const QString& text, QString* error)
{
    if (error)
        *error = text;
    m_prompter.error(text);
}

QString BackupService::archiveName(const QDateTime& moment, const QLocale& locale)
{
    const int month = moment.date().month();
    QString abbreviation = locale.monthName(month, QLocale::ShortFormat);
    if (!usableInFileName(abbreviation))
        abbreviation = QLocale(QLocale::English).monthName(month, QLocale::ShortFormat);
    return QStringLiteral("QVX47_") + moment.toString(QStringLiteral("yyyy")) + abbreviation +
           moment.toString(QStringLiteral("dd")) + QStringLiteral("at") + moment.toString(QStringLiteral("HHmmss")) +
           QStringLiteral(".qvx");
}

QString BackupService::backupFolder() const
{
    const SettingsFiles files = m_ws.files();
    if (files.exists(SettingFile::Backup2Ini)) {
        const QString line = files.line(SettingFile::Backup2Ini, 1).trimmed();
        if (!line.isEmpty())
            return line;
    }
    return m_ws.installationPath() + QStringLiteral("backups");
}

QStringList BackupService::archives(const QString& folder)
{
    QStringList names;
    const QStringList files = QDir(folder).entryList(QDir::Files, QDir::Name);
    for (const QString& name : files) {
        if (name.endsWith(QLatin1String(".zip"), Qt::CaseInsensitive) ||
            name.endsWith(QLatin1String(".qvx"), Qt::CaseInsensitive))
            names << name;
    }
    return names;
}

qint64 BackupService::folderBytes(const QString& folder)
{
    qint64 total = 0;
    const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo& f : files) {
        if (!isPartialArchive(f.fileName()))
            total += f.size();
    }
    return total;
}

void BackupService::removeLeftovers(const QString& folder)
{
    const QDir dir(folder);
    if (folder.isEmpty() || !dir.exists())
        return;
    const QStringList works = dir.entryList({kWorkPattern}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString& name : works) {
        // A working folder whose claim is held belongs to a backup running now, here or on another workstation.
        const std::unique_ptr<QLockFile> claimed = claimWork(dir.filePath(name));
        if (claimed)
            QDir(dir.filePath(name)).removeRecursively();
    }
    const QStringList files = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : files) {
        if (isPartialArchive(name))
            QFile::remove(dir.filePath(name));
    }
}

bool BackupService::isDataDirectoryFile(const QString& name)
{
    if (name.compare(databaseName(), Qt::CaseInsensitive) == 0 || isMomentaryFile(name) ||
        name.compare(QLatin1String("noimage.jpg"), Qt::CaseInsensitive) == 0)
        return true;
    for (const SettingFileInfo& info : settingFileTable()) {
        if (info.place == SettingPlace::DataDirectory &&
            name.compare(QLatin1String(info.name), Qt::CaseInsensitive) == 0)
            return true;
    }
    return UpgradeChain::markerFiles().contains(name, Qt::CaseInsensitive);
}

QDateTime BackupService::archiveMoment(const QString& fileName, const QLocale& locale)
{
    static const QRegularExpression named(QStringLiteral(R"(^QVX47_(\d{4})(.+)(\d{2})at(\d{2})(\d{2})(\d{2})\.qvx$)"),
                                          QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = named.match(fileName);
    if (!m.hasMatch())
        return {};
    for (const QLocale& language : {locale, QLocale(QLocale::English)}) {
        for (int month = 1; month <= 12; ++month) {
            if (language.monthName(month, QLocale::ShortFormat).compare(m.captured(2), Qt::CaseInsensitive) != 0)
                continue;
            const QDate date(m.captured(1).toInt(), month, m.captured(3).toInt());
            const QTime time(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
            if (date.isValid() && time.isValid())
                return QDateTime(date, time);
        }
    }
    return {};
}

QString BackupService::restoreQuestion(const QString& archive, const QString& made, const QString& dataDirectory,
                                       int animalsNow)
{
    return restoreFromText(archive) + QStringLiteral(", ") + made + QStringLiteral(".\nIt replaces all the data in ") +
           dataDirectory +
           QStringLiteral(" (now %1 animal%2, with their activities, clutches and lists); this "
                          "cannot be undone.\n\n")
               .arg(animalsNow)
               .arg(animalsNow == 1 ? QString() : QStringLiteral("s")) +
           restoreConfirmText();
}

QString BackupService::folderSizeText(qint64 bytes)
{
    return QString::number(double(bytes) / 1048576.0, 'f', 2) + QStringLiteral(" MBytes");
}

QStringList BackupService::filesToBackUp() const
{
    QStringList names;
    const QStringList files = QDir(m_ws.dataDirectory()).entryList(QDir::Files, QDir::Name);
    for (const QString& name : files) {
        if (ZipArchive::isPlainName(name) && !isMomentaryFile(name) && isDataDirectoryFile(name))
            names << name;
    }
    return names;
}

QStringList BackupService::filesNotOurs() const
{
    QStringList names;
    const QStringList files = QDir(m_ws.dataDirectory()).entryList(QDir::Files, QDir::Name);
    for (const QString& name : files) {
        if (!isDataDirectoryFile(name))
            names << name;
    }
    return names;
}

bool BackupService::snapshotDatabase(const QString& target, QString* error)
{
    return RawDatabase::snapshot(m_ws.db(), target, error);
}

std::optional<QString> BackupService::backup(const QString& folder, const Gauges& gauges, QString* error,
                                             const QLocale& locale)
{
    if (!QFileInfo(folder).isDir()) {
        fail(QStringLiteral("The backup folder %1 does not exist. Nothing was backed up; choose another folder and "
                            "use \"Set  Location\".")
                 .arg(folder),
             error);
        return std::nullopt;
    }
    const QString path = QDir(folder).filePath(archiveName(m_ws.clock().now(), locale));
    // Names go to the second: a second backup within one second would take the first one's place.
    if (QFileInfo::exists(path)) {
        fail(QStringLiteral("A backup named %1 was made a moment ago and is kept. Backups are named to the second: "
                            "wait a second and back up again.")
                 .arg(QFileInfo(path).fileName()),
             error);
        return std::nullopt;
    }

    // What earlier backups that were killed or failed left here goes first.
    removeLeftovers(folder);
    QTemporaryDir work(QDir(folder).filePath(QStringLiteral(".vexlo-backup-XXXXXX")));
    const std::unique_ptr<QLockFile> claim = work.isValid() ? claimWork(work.path()) : nullptr;
    if (!claim) {
        fail(QStringLiteral("Nothing was backed up: a working folder cannot be made in %1 (%2).")
                 .arg(folder, work.isValid() ? QStringLiteral("it cannot be claimed") : work.errorString()),
             error);
        return std::nullopt;
    }
    QList<ZipArchive::Entry> entries;
    QList<qint64> sizes;
    bool hasDatabase = false;
    const QStringList names = filesToBackUp();
    for (const QString& name : names) {
        if (name == databaseName()) {
            const QString snapshot = work.filePath(name);
            QString reason;
            if (!snapshotDatabase(snapshot, &reason)) {
                fail(QStringLiteral("Nothing was backed up: the database could not be copied (%1).").arg(reason),
                     error);
                return std::nullopt;
            }
            entries.append({name, snapshot});
            sizes << QFileInfo(snapshot).size();
            hasDatabase = true;
        } else {
            entries.append({name, m_ws.dataDirectory() + name});
            sizes << QFileInfo(m_ws.dataDirectory() + name).size();
        }
    }
    if (!hasDatabase) {
        fail(QStringLiteral("Nothing was backed up: %1 holds no database file.").arg(m_ws.dataDirectory()), error);
        return std::nullopt;
    }
    // The archive is written inside the working folder and moved out whole: a backup killed meanwhile leaves
    // nothing but its working folder, which the next backup or start removes.
    const QString written = work.filePath(QFileInfo(path).fileName());
    QString reason;
    if (!ZipArchive::write(written, entries, gaugeFeeder(gauges, sizes, 0.0, 1.0), &reason)) {
        fail(QStringLiteral("Nothing was backed up: %1").arg(reason), error);
        return std::nullopt;
    }
    if (!QFile::rename(written, path)) {
        fail(QStringLiteral("Nothing was backed up: the finished archive could not be moved to %1.").arg(path), error);
        return std::nullopt;
    }
    m_prompter.information(backupCompleteText());
    const QStringList leftOut = filesNotOurs();
    if (!leftOut.isEmpty())
        m_prompter.information(QStringLiteral("These files of the data directory are not the program's and are not in "
                                              "the backup: %1")
                                   .arg(leftOut.join(QStringLiteral(", "))));
    if (folderBytes(folder) > warningBytes)
        m_prompter.warning(folderTooLargeText());
    return path;
}

bool BackupService::stageArchive(const QString& archive, const QString& staging, const Gauges& gauges,
                                 QStringList* held, QString* error)
{
    qint64 limit = m_dataLimit;
    const QStorageInfo volume(m_ws.installationPath());
    if (volume.isValid() && volume.bytesAvailable() >= 0)
        limit = qMin(limit, volume.bytesAvailable());
    // Nothing is written unless every entry is a file of a data directory of this program, the database among them,
    // and the other files together stay within what such files hold.
    const auto ours = [](const QList<ZipArchive::Item>& items, QString* why) {
        QStringList foreign;
        qint64 others = 0;
        bool database = false;
        for (const ZipArchive::Item& item : items) {
            if (!isDataDirectoryFile(item.name))
                foreign << item.name;
            else if (item.name == databaseName())
                database = true;
            else
                others += item.size;
        }
        if (!foreign.isEmpty()) {
            *why = QStringLiteral("it holds files that are not this program's: %1.")
                       .arg(foreign.join(QStringLiteral(", ")));
            return false;
        }
        if (!database) {
            *why = QStringLiteral("it is not a backup of this program's data directory (it holds no %1).")
                       .arg(databaseName());
            return false;
        }
        if (others > otherFilesLimit) {
            *why = QStringLiteral("its files besides the database unpack to %1; the other files of a data directory "
                                  "hold at most %2.")
                       .arg(folderSizeText(others), folderSizeText(otherFilesLimit));
            return false;
        }
        return true;
    };
    // The archive's files are not known before it is checked: the file gauge follows the extraction as a whole.
    if (!ZipArchive::extract(archive, staging, limit, gaugeFeeder(gauges, {1}, 0.0, 0.8), error, ours))
        return false;
    *held = QDir(staging).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    return true;
}

bool BackupService::upgradeStaged(const QString& stagingRoot, QStringList* dropped, QString* error)
{
    // The chain runs on the staged copy as at a start on an older data directory: its marker files are the
    // archive's own, so every step the archive's database has not had runs now.
    Workspace staged(m_ws.programFolder());
    staged.setInstallationPath(stagingRoot);
    staged.setWorkstation(m_ws.workstation());
    staged.clock().setFixed(m_ws.clock().now());
    if (!staged.db().open(staged.databaseFile(), false, error))
        return false;
    // The restored database holds our schema and nothing else: a trigger, view or table the archive's database
    // brings along would otherwise run, or be read, among our own (before the chain, so none of it fires there).
    if (!Installation::dropForeignObjects(staged.db(), dropped, error)) {
        staged.db().close();
        return false;
    }
    NullProgress progress;
    UpgradeChain chain(staged, m_prompter, progress);
    const bool ok = chain.run(UpgradeChain::Phase::All, error) && Installation::ensureIndexes(staged.db(), error);
    staged.db().close();
    return ok;
}

bool BackupService::swapIn(const QString& stagingRoot, QString* error)
{
    // From the ready mark on, a stop no longer leaves the old data: the next opening finishes putting it in place.
    if (!StagedRestore::markReady(stagingRoot, error))
        return false;
    const QString liveFile = m_ws.databaseFile();
    m_ws.db().close();
    const bool placed = StagedRestore::putInPlace(stagingRoot, m_ws.dataDirectory(), error);
    QString reopen;
    const bool open = m_ws.db().open(liveFile, false, &reopen);
    if (!placed)
        return false;
    if (!open) {
        *error = QStringLiteral("The data was restored, but the database could not be opened again: %1").arg(reopen);
        return false;
    }
    return true;
}

BackupService::Outcome BackupService::restore(const QString& archive, const Gauges& gauges, QString* error,
                                              const QLocale& locale)
{
    if (archive.isEmpty()) {
        m_prompter.information(selectToRestoreText());
        if (error)
            *error = selectToRestoreText();
        return Outcome::Refused;
    }
    const QFileInfo file(archive);
    if (!file.isFile()) {
        fail(QStringLiteral("%1 cannot be read: there is no such file. Nothing was changed.").arg(archive), error);
        return Outcome::Refused;
    }
    // The question says which backup replaces which data: the moment its name gives, else when the file last changed.
    const QString format = QStringLiteral("d MMMM yyyy 'at' HH:mm:ss");
    const QDateTime moment = archiveMoment(file.fileName(), locale);
    const QString made = moment.isValid()
                             ? QStringLiteral("the backup of ") + moment.toString(format)
                             : QStringLiteral("a file last changed on ") + file.lastModified().toString(format);
    const int animalsNow = m_ws.db().scalar(QStringLiteral("SELECT count(*) FROM Master")).toInt();
    if (!m_prompter.confirm(restoreQuestion(archive, made, m_ws.dataDirectory(), animalsNow))) {
        if (error)
            *error = QStringLiteral("The restore was not confirmed; nothing was changed.");
        return Outcome::Declined;
    }
    m_prompter.information(restoreStartingText());

    // Folders left by a restore that was stopped: one that was ready is put in place first, the others go.
    QString leftover;
    if (!StagedRestore::finishInterrupted(m_ws.installationPath(), &leftover)) {
        fail(leftover, error);
        return Outcome::Failed;
    }
    const QDir installation(m_ws.installationPath());
    QTemporaryDir staging(installation.filePath(QStringLiteral(".vexlo-restore-XXXXXX")));
    const QString stagingRoot = staging.path() + QLatin1Char('/');
    const QString stagingData = stagingRoot + QStringLiteral("Data/");
    // Claimed while it is built, so that another workstation starting meanwhile does not take it for a leftover.
    const std::unique_ptr<QLockFile> claim = staging.isValid() ? StagedRestore::claim(stagingRoot) : nullptr;
    if (!claim || !QDir().mkpath(stagingData)) {
        fail(QStringLiteral("Nothing was restored: a staging folder cannot be made in %1.").arg(installation.path()),
             error);
        return Outcome::Failed;
    }
    const auto refuse = [&](const QString& why) {
        fail(QStringLiteral("Nothing was restored from %1: %2 The data is as it was.").arg(archive, why), error);
        return Outcome::Refused;
    };

    QStringList held;
    QStringList dropped;
    QString reason;
    if (!stageArchive(archive, stagingData, gauges, &held, &reason))
        return refuse(reason);
    // Files that describe a moment, not the data, are not put back.
    for (const QString& name : std::as_const(held)) {
        if (isMomentaryFile(name))
            QFile::remove(stagingData + name);
    }
    const Installation::Inspection found = Installation::inspect(stagingRoot);
    if (found.state != Installation::Inspection::State::Ready)
        return refuse(QStringLiteral("its %1 is not a database of this program%2.")
                          .arg(databaseName(), found.detail.isEmpty()
                                                   ? QString()
                                                   : QStringLiteral(" (") + found.detail + QLatin1Char(')')));

    // The staging folder becomes the data directory as it will be: the archive's files, and the files the archive
    // does not hold, which stay. Marker files belong to the database they describe: only the archive's count.
    const QStringList markers = UpgradeChain::markerFiles();
    for (const QString& name : filesToBackUp()) {
        if (held.contains(name, Qt::CaseInsensitive) || markers.contains(name, Qt::CaseInsensitive) ||
            name == databaseName())
            continue;
        if (!QFile::copy(m_ws.dataDirectory() + name, stagingData + name))
            return refuse(QStringLiteral("%1 of the data directory cannot be read.").arg(name));
    }
    if (gauges.whole)
        gauges.whole(0.85);
    if (!upgradeStaged(stagingRoot, &dropped, &reason))
        return refuse(QStringLiteral("its database cannot be brought to the current layout (%1).").arg(reason));
    if (stopped(gauges))
        return refuse(QStringLiteral("the restore was stopped before anything was replaced."));
    if (gauges.whole)
        gauges.whole(0.9);

    if (!swapIn(stagingRoot, &reason)) {
        fail(reason, error);
        return Outcome::Failed;
    }
    if (gauges.whole)
        gauges.whole(1.0);
    if (gauges.file)
        gauges.file(1.0);
    m_prompter.information(restoreCompleteText());
    if (!dropped.isEmpty())
        m_prompter.warning(QStringLiteral("The archive's database held things that are not this program's; they were "
                                          "left out of the restored data: %1.")
                               .arg(dropped.join(QStringLiteral(", "))));
    return Outcome::Done;
}

BackupService::Outcome BackupService::deleteArchive(const QString& archive)
{
    if (archive.isEmpty()) {
        m_prompter.information(selectToDeleteText());
        return Outcome::Refused;
    }
    if (!m_prompter.confirm(deleteConfirmText()))
        return Outcome::Declined;
    QFile file(archive);
    if (!file.remove()) {
        m_prompter.error(QStringLiteral("%1 could not be deleted: %2").arg(archive, file.errorString()));
        return Outcome::Failed;
    }
    return Outcome::Done;
}

bool BackupService::setLocation(const QString& folder)
{
    const SettingsFiles files = m_ws.files();
    QStringList lines = files.exists(SettingFile::Backup2Ini) ? files.lines(SettingFile::Backup2Ini) : QStringList();
    if (lines.isEmpty())
        lines << QString();
    lines[0] = folder;
    QString error;
    if (!files.writeLines(SettingFile::Backup2Ini, lines, &error)) {
        m_prompter.error(QStringLiteral("The backup folder was not changed: %1").arg(error));
        return false;
    }
    m_prompter.information(locationSetText(folder));
    return true;
}
