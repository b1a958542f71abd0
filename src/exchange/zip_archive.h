#pragma once

#include <QList>
#include <QString>
#include <functional>
#include <optional>

/**
 * Zip archives as the program writes and reads them (backups, transfer files): flat (every entry a plain file
 * name, no folders), deflated at level 9, readable by common zip tools.
 *
 * An archive is outside input when it is read: before anything is taken out of it, `check` reads it whole, so a
 * damaged, truncated or hostile archive (an entry naming a folder, leaving the folder with "..", an absolute path,
 * a name given twice, more data than the limit) is refused with its reason and nothing is written.
 */
namespace ZipArchive {

/** A file to put into an archive under a plain name. */
struct Entry
{
    QString name;       // the name inside the archive, without folders
    QString sourcePath; // the file on disk
};

/** An entry of an archive as checked. */
struct Item
{
    QString name;
    qint64 size = 0; // bytes once extracted
};

/** Receives the share done, from 0 to 1; returns false to stop the work. */
using ProgressFn = std::function<bool(double done)>;

/** Judges the checked entries before anything is written; false with the reason refuses the archive. */
using AcceptFn = std::function<bool(const QList<Item>& items, QString* error)>;

/**
 * Writes the files into a new archive at path. The archive is written beside path and takes its place only when
 * complete, so a failure (or a stop asked by progress) leaves no half-written archive and any earlier file as it
 * was. False with the reason in error.
 */
bool write(const QString& path, const QList<Entry>& entries, const ProgressFn& progress, QString* error);

/**
 * Reads the whole archive and checks it (see above): every entry's data is read, so its checksum is verified and
 * its real size counted; maxTotalBytes bounds the data of all entries together. The entries in archive order, or
 * nullopt with the reason in error.
 */
std::optional<QList<Item>> check(const QString& path, qint64 maxTotalBytes, QString* error);

/**
 * Checks the archive as `check` does (and by accept, when given), then writes every entry into the folder (which
 * must exist), each file written completely beside its place and renamed over a file of the same name. Files of the
 * folder the archive does not hold stay as they are. False with the reason in error; an entry written before a
 * failure stays.
 */
bool extract(const QString& path, const QString& folder, qint64 maxTotalBytes, const ProgressFn& progress,
             QString* error, const AcceptFn& accept = {});

/** Whether a name can be an entry: a plain file name, no folder part, not "." or "..", no control characters. */
bool isPlainName(const QString& name);

} // namespace ZipArchive
