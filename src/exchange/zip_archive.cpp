/*
 * Writes flat zip archives through libzip and reads them back in two passes. check opens an
 * archive with openChecked, which refuses bad names and names repeated regardless of case, then
 * reads every entry through readEntry against one shared byte budget. extract runs check, opens
 * the archive again and streams each entry into a QSaveFile. write builds the archive at path plus
 * ".part", lets libzip read and deflate the sources only inside zip_close, then renames the result
 * over path. ProgressState links the caller's ProgressFn to libzip's progress and cancel
 * callbacks.
 */
#include "zip_archive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>
#include <zip.h>

namespace ZipArchive {
namespace {

QString zipError(zip_t* archive)
{
    return QString::fromUtf8(zip_strerror(archive));
}

// zip_open gives only a code and there is no archive to ask, so a temporary zip_error_t turns the
// code into text and is released before returning.
QString openError(int code)
{
    zip_error_t e;
    zip_error_init_with_code(&e, code);
    const QString text = QString::fromUtf8(zip_error_strerror(&e));
    zip_error_fini(&e);
    return text;
}

// Links the caller's progress function, which may be empty, to libzip's callbacks; stopped keeps a
// refusal until libzip next asks whether to cancel.
struct ProgressState
{
    const ProgressFn* progress = nullptr;
    bool stopped = false;
};

void onProgress(zip_t*, double done, void* ud)
{
    auto* state = static_cast<ProgressState*>(ud);
    if (state->progress && *state->progress && !(*state->progress)(done))
        state->stopped = true;
}

// A nonzero answer makes libzip abandon zip_close, which write then reports as stopped.
int onCancel(zip_t*, void* ud)
{
    return static_cast<ProgressState*>(ud)->stopped ? 1 : 0;
}

/** Reads an entry's data through fn (in pieces); false with the reason when it cannot be read whole. */
bool readEntry(zip_t* archive, zip_uint64_t index, const QString& name, qint64* budget,
               const std::function<bool(const char*, qint64)>& fn, QString* error)
{
    // libzip verifies the entry's CRC as the last data is read, so a bad checksum shows up as a
    // negative count below.
    zip_file_t* file = zip_fopen_index(archive, index, 0);
    if (!file) {
        *error = QStringLiteral("The entry \"%1\" cannot be read: %2").arg(name, zipError(archive));
        return false;
    }
    char buffer[65536];
    bool ok = true;
    for (;;) {
        const zip_int64_t n = zip_fread(file, buffer, sizeof buffer);
        if (n < 0) {
            *error = QStringLiteral("The entry \"%1\" is damaged: %2")
                         .arg(name, QString::fromUtf8(zip_error_strerror(zip_file_get_error(file))));
            ok = false;
            break;
        }
        if (n == 0)
            break;
        *budget -= n;
        // The budget is shared by every entry read with the same pointer and is charged before fn
        // sees the piece. Example: with 100000 allowed, an entry of 70000 reads as 65536 and 4464,
        // leaving 30000; a next entry of 50000 drives it to -20000 and is refused.
        if (*budget < 0) {
            *error = QStringLiteral("The archive holds more data than a data directory of this program can "
                                    "(at \"%1\").")
                         .arg(name);
            ok = false;
            break;
        }
        if (!fn(buffer, n)) {
            *error = QStringLiteral("The entry \"%1\" cannot be written.").arg(name);
            ok = false;
            break;
        }
    }
    zip_fclose(file);
    return ok;
}

/** Opens an archive for reading and checks its entries' names; nullptr with the reason when it cannot be used. */
zip_t* openChecked(const QString& path, QList<Item>* items, QString* error)
{
    int code = 0;
    // ZIP_CHECKCONS has libzip check the archive's consistency on open, so some damage is refused
    // before any entry is read.
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (!archive) {
        *error = QStringLiteral("\"%1\" cannot be read as a zip archive: %2").arg(path, openError(code));
        return nullptr;
    }
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    QSet<QString> seen;
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(archive, zip_uint64_t(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME)) {
            *error = QStringLiteral("\"%1\" is damaged: entry %2 cannot be read.").arg(path).arg(i + 1);
            zip_discard(archive);
            return nullptr;
        }
        const QString name = QString::fromUtf8(st.name);
        if (!isPlainName(name)) {
            *error = QStringLiteral("\"%1\" is refused: its entry \"%2\" is not a plain file name (archives of this "
                                    "program hold no folders).")
                         .arg(path, name);
            zip_discard(archive);
            return nullptr;
        }
        // Names compare without regard to case: on a case-blind file system two would land in one file.
        if (seen.contains(name.toLower())) {
            *error = QStringLiteral("\"%1\" is refused: it holds \"%2\" twice.").arg(path, name);
            zip_discard(archive);
            return nullptr;
        }
        seen.insert(name.toLower());
        // The size the archive states, or 0 when it states none; check replaces it with the
        // counted size.
        items->append({name, (st.valid & ZIP_STAT_SIZE) ? qint64(st.size) : 0});
    }
    return archive;
}

} // namespace

bool isPlainName(const QString& name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") || name.size() > 255)
        return false;
    // A separator or drive colon would give the name a folder part once it is joined to the target
    // folder; DEL and codes below 0x20 are control characters.
    for (const QChar c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':') || c.unicode() < 0x20 ||
            c.unicode() == 0x7f)
            return false;
    }
    return true;
}

bool write(const QString& path, const QList<Entry>& entries, const ProgressFn& progress, QString* error)
{
    // Every name is judged before the disk is touched, so a bad name leaves no partial file.
    for (const Entry& e : entries) {
        if (!isPlainName(e.name)) {
            *error = QStringLiteral("\"%1\" cannot be the name of an entry.").arg(e.name);
            return false;
        }
    }
    const QString partial = path + QStringLiteral(".part");
    QFile::remove(partial);
    int code = 0;
    zip_t* archive = zip_open(QFile::encodeName(partial).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!archive) {
        *error = QStringLiteral("\"%1\" cannot be written: %2").arg(path, openError(code));
        return false;
    }
    for (const Entry& e : entries) {
        // Start 0 and length -1 take the whole file, which is only read when zip_close writes the
        // archive.
        zip_source_t* source = zip_source_file(archive, QFile::encodeName(e.sourcePath).constData(), 0, -1);
        if (!source) {
            *error = QStringLiteral("\"%1\" cannot be read: %2").arg(e.sourcePath, zipError(archive));
            zip_discard(archive);
            QFile::remove(partial);
            return false;
        }
        const zip_int64_t index =
            zip_file_add(archive, e.name.toUtf8().constData(), source, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
        if (index < 0 || zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_DEFLATE, 9) != 0) {
            // A source that zip_file_add refused is still the caller's to free; once added, the
            // archive owns it and zip_discard frees it.
            if (index < 0)
                zip_source_free(source);
            *error = QStringLiteral("\"%1\" cannot be added: %2").arg(e.name, zipError(archive));
            zip_discard(archive);
            QFile::remove(partial);
            return false;
        }
    }
    ProgressState state{&progress, false};
    // Progress comes in steps of 0.01; the state on the stack suffices because libzip calls back
    // only within zip_close below.
    zip_register_progress_callback_with_state(archive, 0.01, onProgress, nullptr, &state);
    zip_register_cancel_callback_with_state(archive, onCancel, nullptr, &state);
    // The data is read and compressed here.
    if (zip_close(archive) != 0) {
        *error = state.stopped ? QStringLiteral("The archive was not written: stopped.")
                               : QStringLiteral("\"%1\" cannot be written: %2").arg(path, zipError(archive));
        zip_discard(archive);
        QFile::remove(partial);
        return false;
    }
    if (entries.isEmpty()) {
        // libzip writes no file for an archive without entries: an empty archive is its end record alone.
        QFile empty(partial);
        // Only the signature is set; the other 18 bytes stay zero, meaning no entries, an empty
        // directory at offset 0 and no comment.
        const char endRecord[22] = {'P', 'K', 5, 6};
        if (!empty.open(QIODevice::WriteOnly) || empty.write(endRecord, sizeof endRecord) != sizeof endRecord) {
            *error = QStringLiteral("\"%1\" cannot be written: %2").arg(path, empty.errorString());
            return false;
        }
    }
    // QFile::rename does not replace an existing file, so the old archive is removed first.
    QFile::remove(path);
    if (!QFile::rename(partial, path)) {
        *error = QStringLiteral("\"%1\" cannot be written: the finished archive could not take its place.").arg(path);
        QFile::remove(partial);
        return false;
    }
    return true;
}

std::optional<QList<Item>> check(const QString& path, qint64 maxTotalBytes, QString* error)
{
    QList<Item> items;
    zip_t* archive = openChecked(path, &items, error);
    if (!archive)
        return std::nullopt;
    qint64 budget = maxTotalBytes;
    // Each entry's data is read once and dropped; only its length is summed into the real size.
    for (qsizetype i = 0; i < items.size(); ++i) {
        qint64 real = 0;
        if (!readEntry(archive, zip_uint64_t(i), items.at(i).name, &budget,
                       [&](const char*, qint64 n) {
                           real += n;
                           return true;
                       },
                       error)) {
            zip_discard(archive);
            return std::nullopt;
        }
        items[i].size = real;
    }
    zip_discard(archive);
    return items;
}

bool extract(const QString& path, const QString& folder, qint64 maxTotalBytes, const ProgressFn& progress,
             QString* error, const AcceptFn& accept)
{
    // The whole archive is read once before any file is written, so accept judges real sizes.
    const std::optional<QList<Item>> items = check(path, maxTotalBytes, error);
    if (!items || (accept && !accept(*items, error)))
        return false;
    if (!QFileInfo(folder).isDir()) {
        *error = QStringLiteral("The folder \"%1\" does not exist.").arg(folder);
        return false;
    }
    QList<Item> names;
    // Opened again because check discards its handle; the name list repeats the check and is not
    // used further.
    zip_t* archive = openChecked(path, &names, error);
    if (!archive)
        return false;
    qint64 total = 0;
    for (const Item& item : *items)
        total += item.size;
    qint64 done = 0;
    // A fresh budget, so the checking pass's reads do not count against this one.
    qint64 budget = maxTotalBytes;
    const QDir dir(folder);
    for (qsizetype i = 0; i < items->size(); ++i) {
        const QString name = items->at(i).name;
        // QSaveFile writes beside the target and renames over it only on commit; destroyed
        // uncommitted, it leaves the existing file of that name as it was.
        QSaveFile out(dir.filePath(name));
        if (!out.open(QIODevice::WriteOnly)) {
            *error = QStringLiteral("\"%1\" cannot be written: %2").arg(dir.filePath(name), out.errorString());
            zip_discard(archive);
            return false;
        }
        const bool read = readEntry(archive, zip_uint64_t(i), name, &budget,
                                    [&](const char* data, qint64 n) {
                                        done += n;
                                        return out.write(data, n) == n;
                                    },
                                    error);
        if (!read || !out.commit()) {
            // A failed read has already set its reason; only a failed commit needs one here.
            if (read)
                *error = QStringLiteral("\"%1\" cannot be written: %2").arg(dir.filePath(name), out.errorString());
            zip_discard(archive);
            return false;
        }
        // Reported after each committed entry; with a total of 0, as for an archive of empty
        // entries only, it reports 1.0. A stop leaves the committed entries in place.
        if (progress && !progress(total > 0 ? double(done) / double(total) : 1.0)) {
            *error = QStringLiteral("The extraction was stopped.");
            zip_discard(archive);
            return false;
        }
    }
    zip_discard(archive);
    return true;
}

} // namespace ZipArchive
