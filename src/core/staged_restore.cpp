#include "staged_restore.h"

#include "raw_database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSaveFile>
#include <QStringList>
#include <filesystem>
#include <system_error>

namespace {

const QString kDatabase = QStringLiteral("zv.sqlite");
// In the staging root: the folder is complete (written last before anything is put in place), and the pages of its
// database were copied into the live one (so a second run does not copy them over what others wrote since).
const QString kReady = QStringLiteral("restore-ready");
const QString kPagesCopied = QStringLiteral("restore-pages-copied");
// Held by the restore building the folder. A claim of a program that is gone counts as stale at once on its own
// computer; one of another workstation only after an hour, since its process cannot be looked for from here.
const QString kClaim = QStringLiteral("restore.lock");
constexpr int kClaimStaleMs = 60 * 60 * 1000;

bool writeMark(const QString& path, QString* error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write("1\n") != 2 || !file.commit()) {
        *error = QStringLiteral("%1 cannot be written: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

} // namespace

namespace StagedRestore {

QString folderPattern()
{
    return QStringLiteral(".vexlo-restore-*");
}

std::unique_ptr<QLockFile> claim(const QString& stagingRoot)
{
    auto lock = std::make_unique<QLockFile>(stagingRoot + kClaim);
    lock->setStaleLockTime(kClaimStaleMs);
    if (!lock->tryLock(0))
        return nullptr;
    return lock;
}

bool markReady(const QString& stagingRoot, QString* error)
{
    return writeMark(stagingRoot + kReady, error);
}

bool putInPlace(const QString& stagingRoot, const QString& dataDirectory, QString* error)
{
    const QString stagingData = stagingRoot + QStringLiteral("Data/");
    if (!QFileInfo::exists(stagingRoot + kPagesCopied)) {
        QString reason;
        bool copied = false;
        {
            RawDatabase live;
            RawDatabase restored;
            copied = live.open(dataDirectory + kDatabase, false, &reason) &&
                     restored.open(stagingData + kDatabase, false, &reason) &&
                     RawDatabase::copyPages(restored.handle(), live.handle(), &reason);
        }
        if (!copied) {
            QFile::remove(stagingRoot + kReady);
            *error = QStringLiteral("The database could not be replaced (%1). Nothing was changed.").arg(reason);
            return false;
        }
        // Should this mark be lost to a stop, the pages are copied once more: the same pages.
        writeMark(stagingRoot + kPagesCopied, &reason);
    }
    // The database's own files (its journal among them) stay behind: the live database has its own.
    QStringList notMoved;
    const QStringList names = QDir(stagingData).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString& name : names) {
        if (name.startsWith(kDatabase, Qt::CaseInsensitive))
            continue;
        std::error_code ec;
        std::filesystem::rename(QFile::encodeName(stagingData + name).toStdString(),
                                QFile::encodeName(dataDirectory + name).toStdString(), ec);
        // Gone meanwhile: another workstation's opening, finishing the same restore, moved it.
        if (ec && ec != std::errc::no_such_file_or_directory)
            notMoved << QStringLiteral("%1 (%2)").arg(name, QString::fromStdString(ec.message()));
    }
    QFile::remove(stagingRoot + kReady);
    if (!notMoved.isEmpty()) {
        *error = QStringLiteral("The database was restored, but these files of the archive could not be put in "
                                "place: %1")
                     .arg(notMoved.join(QStringLiteral(", ")));
        return false;
    }
    return true;
}

bool finishInterrupted(const QString& installationPath, QString* error)
{
    const QDir installation(installationPath);
    const QStringList leftovers =
        installation.entryList({folderPattern()}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    QStringList problems;
    for (const QString& name : leftovers) {
        const QString root = installation.filePath(name) + QLatin1Char('/');
        // A ready folder is finished whoever holds it; one being built is left to the restore building it.
        const bool ready = QFileInfo::exists(root + kReady);
        const std::unique_ptr<QLockFile> claimed = ready ? nullptr : claim(root);
        if (!ready && !claimed)
            continue;
        QString reason;
        if (ready && !putInPlace(root, installation.filePath(QStringLiteral("Data")) + QLatin1Char('/'), &reason))
            problems << reason;
        QDir(root).removeRecursively();
    }
    if (!problems.isEmpty()) {
        *error = QStringLiteral("A restore that was stopped could not be finished: ") + problems.join(QLatin1Char(' '));
        return false;
    }
    return true;
}

} // namespace StagedRestore
