/*
 * Runs a vexlo program with the kill point preloaded, reads back the event log that run writes,
 * chooses which events to kill before, and digests a data directory so that two runs can be
 * compared. A test first calls run with a log and killAt 0. It passes readEvents' list to
 * killPoints, then reruns the program on fresh copies made by copyFolder, killing each copy at one
 * point, and compares the capture results. capture alters the directory it reads: it finishes an
 * interrupted staged restore and opens the database for writing. The directory is therefore left
 * as the program's next start would leave it.
 */
#include "kill_harness.h"

#include "database.h"
#include "staged_restore.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>

namespace KillHarness {

// Returns killed true only for a crash exit, status only for a normal exit (otherwise it stays
// -1), and err as the child's standard error. A child still running after 120 seconds is killed
// and reported with killed false, status -1 and a timeout note instead of its output.
Run run(const QString& program, const QStringList& arguments, int killAt, const QString& eventLog)
{
    // The kill point is appended after any preload the test's environment already names, joined
    // with a colon.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const QString preload = env.value(QStringLiteral("LD_PRELOAD"));
    env.insert(QStringLiteral("LD_PRELOAD"), preload.isEmpty()
                                                 ? QStringLiteral(VEXLO_KILL_POINT_PATH)
                                                 : preload + QLatin1Char(':') + QStringLiteral(VEXLO_KILL_POINT_PATH));
    // Under AddressSanitizer its runtime must come first among the libraries; the kill point, loaded ahead of it,
    // neither allocates through it nor is instrumented.
    const QString asan = env.value(QStringLiteral("ASAN_OPTIONS"));
    // Existing ASan options are kept and extended; with none set, the value is just
    // verify_asan_link_order=0.
    env.insert(QStringLiteral("ASAN_OPTIONS"),
               (asan.isEmpty() ? QString() : asan + QLatin1Char(':')) + QStringLiteral("verify_asan_link_order=0"));
    // The offscreen platform lets Qt start without a display.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("VEXLO_KILL_AT"), QString::number(killAt));
    // With no log named, an inherited VEXLO_EVENT_LOG is removed, so the child never writes to a
    // log taken from the test's own environment.
    if (eventLog.isEmpty())
        env.remove(QStringLiteral("VEXLO_EVENT_LOG"));
    else
        env.insert(QStringLiteral("VEXLO_EVENT_LOG"), eventLog);

    QProcess process;
    process.setProcessEnvironment(env);
    process.setProgram(program);
    process.setArguments(arguments);
    // Standard output is discarded; only standard error is read back into err.
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start();
    // Closing the write channel gives the child end of input at once, so a command that reads
    // standard input does not wait.
    process.closeWriteChannel();
    Run result;
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
        result.err = QStringLiteral("did not finish in time");
        return result;
    }
    result.err = QString::fromUtf8(process.readAllStandardError());
    // Any death by signal counts as a crash exit, the kill point's SIGKILL included.
    result.killed = process.exitStatus() == QProcess::CrashExit;
    if (!result.killed)
        result.status = process.exitCode();
    return result;
}

// Each log line reads "N kind text"; the number and its space are cut off. A missing log gives an
// empty list. A line without a space is kept whole, because indexOf gives -1 and mid(0) is the
// whole line.
QStringList readEvents(const QString& eventLog)
{
    QFile file(eventLog);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList events;
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (line.isEmpty())
            continue;
        const qsizetype space = line.indexOf(' ');
        events << QString::fromUtf8(line.mid(space + 1));
    }
    return events;
}

namespace {

// BEGIN matches any form, such as "sql BEGIN IMMEDIATE", while COMMIT must match exactly.
bool isBoundary(const QString& event)
{
    return event.startsWith(QLatin1String("sql BEGIN")) || event == QLatin1String("sql COMMIT") ||
           event.startsWith(QLatin1String("rename "));
}

QString digestOf(QCryptographicHash& hash)
{
    return QString::fromLatin1(hash.result().toHex());
}

void addValue(QCryptographicHash& hash, const QVariant& value)
{
    // The kind of a value counts, so that NULL, '' and 0 differ.
    const QByteArray kind = value.isNull() ? QByteArray("N") : QByteArray(value.typeName());
    // Blobs are hashed as their raw bytes; every other value is hashed as its text in UTF-8.
    const QByteArray bytes = value.typeId() == QMetaType::QByteArray ? value.toByteArray() : value.toString().toUtf8();
    // The length goes ahead of the bytes so that neighbouring values cannot run together: "ab"
    // then "c" hashes differently from "a" then "bc".
    hash.addData(kind + ':' + QByteArray::number(bytes.size()) + ':');
    hash.addData(bytes);
}

} // namespace

// Points are 1-based: point n kills just before event n, so events 1 to n-1 have run. Example: 100
// events, budget 10, boundaries at indexes 9, 49 and 98 give around = 9,10,11,49,50,51,98,99,100.
// keep is 8, so indexes k*9/8 pick 9,10,11,49,50,51,98,99, and with 1 and 100 added the budget is
// full.
QList<int> killPoints(const QStringList& events, int budget)
{
    const int count = int(events.size());
    QList<int> points;
    if (count <= budget) {
        for (int n = 1; n <= count; ++n)
            points << n;
        return points;
    }
    QList<int> around; // the events around every BEGIN, COMMIT and rename
    for (int i = 0; i < count; ++i) {
        if (!isBoundary(events.at(i)))
            continue;
        // Just before it, and (it running) just before the event after it.
        around << i + 1;
        // When the boundary is the last event, i + 2 would name an event past the end.
        if (i + 2 <= count)
            around << i + 2;
        // Event i is the one just before the boundary; when i is 0 there is none.
        if (i > 0)
            around << i;
    }
    std::sort(around.begin(), around.end());
    around.erase(std::unique(around.begin(), around.end()), around.end());
    points << 1 << count;
    // Where they are more than the budget, an even spread of them.
    const int keep = std::max(0, budget - 2);
    for (int k = 0; k < keep && k < int(around.size()); ++k)
        points << around.at(int(qint64(k) * around.size() / std::min<qsizetype>(keep, around.size())));
    std::sort(points.begin(), points.end());
    points.erase(std::unique(points.begin(), points.end()), points.end());
    // Budget left over, for instance when there are few boundaries, is filled with evenly spaced
    // points: count 100 and room 3 give step 33 and points 17, 50 and 83.
    const int room = budget - int(points.size());
    if (room > 0) {
        const int step = std::max(1, count / room);
        for (int n = step / 2 + 1; n <= count; n += step)
            points << n;
        std::sort(points.begin(), points.end());
        points.erase(std::unique(points.begin(), points.end()), points.end());
    }
    return points;
}

int commits(const QStringList& events)
{
    return int(events.count(QStringLiteral("sql COMMIT")));
}

// Lists the keys whose values differ or that exist on one side only, this snapshot's keys first,
// in key order. integrity is not compared, just as in operator==.
QString Snapshot::difference(const Snapshot& other) const
{
    QStringList names;
    for (auto it = items.cbegin(); it != items.cend(); ++it) {
        if (other.items.value(it.key()) != it.value())
            names << it.key();
    }
    for (auto it = other.items.cbegin(); it != other.items.cend(); ++it) {
        if (!items.contains(it.key()))
            names << it.key();
    }
    return names.join(QStringLiteral(", "));
}

// If the restore cannot be finished or the database cannot be opened, the snapshot holds only the
// error in integrity and has no items.
Snapshot capture(const QString& dataDirectory)
{
    Snapshot snapshot;
    const QDir data(dataDirectory);
    {
        // As the next start does: a restore stopped once its data was ready is put in place first.
        QString error;
        // finishInterrupted is given the data directory's parent folder.
        if (!StagedRestore::finishInterrupted(QDir::cleanPath(data.absoluteFilePath(QStringLiteral(".."))), &error)) {
            snapshot.integrity = error;
            return snapshot;
        }
        // Opened for writing, as the next start does: a transaction a kill left open is rolled back first.
        Database db;
        if (!db.open(data.filePath(QStringLiteral("zv.sqlite")), false, &error)) {
            snapshot.integrity = error;
            return snapshot;
        }
        // The engine answers "ok" when the file is sound; callers compare against exactly that
        // text.
        snapshot.integrity = db.scalar(QStringLiteral("PRAGMA integrity_check")).toString();
        QSqlQuery q;
        QCryptographicHash schema(QCryptographicHash::Sha1);
        QStringList tables;
        // Names starting with sqlite_ are the engine's own and are left out. Ordering by type and
        // name keeps the digest independent of the order of creation.
        if (db.select(q, QStringLiteral("SELECT type, name, tbl_name, sql FROM sqlite_master WHERE name NOT LIKE "
                                        "'sqlite_%' ORDER BY type, name"))) {
            while (q.next()) {
                for (int i = 0; i < 4; ++i)
                    addValue(schema, q.value(i));
                if (q.value(0).toString() == QLatin1String("table"))
                    tables << q.value(1).toString();
            }
        }
        snapshot.items.insert(QStringLiteral("schema"), digestOf(schema));
        for (const QString& table : std::as_const(tables)) {
            QCryptographicHash rows(QCryptographicHash::Sha1);
            QSqlQuery r;
            QString readError;
            // The table names come from the file's own schema.
            if (!db.select(r, QStringLiteral("SELECT rowid, * FROM \"%1\" ORDER BY rowid").arg(table), {},
                           &readError)) {
                // A table that cannot be read still gets an item, holding its error text, so the
                // snapshot differs from one in which the table reads.
                snapshot.items.insert(QStringLiteral("table ") + table, readError);
                continue;
            }
            // The item is the row count, a space, then the hex digest.
            int count = 0;
            while (r.next()) {
                ++count;
                // rowid is column 0, so each row's identity is hashed along with its values.
                for (int i = 0; i < r.record().count(); ++i)
                    addValue(rows, r.value(i));
            }
            snapshot.items.insert(QStringLiteral("table ") + table,
                                  QString::number(count) + QLatin1Char(' ') + digestOf(rows));
        }
    }
    // The inner block has already destroyed the Database and its queries. Only plain files
    // directly in the data directory count, hidden ones included, sorted by name; subfolders are
    // not read.
    for (const QFileInfo& file : data.entryInfoList(QDir::Files | QDir::Hidden, QDir::Name)) {
        const QString name = file.fileName();
        if (name.startsWith(QLatin1String("zv.sqlite")) ||
            (name.startsWith(QLatin1String("Station")) && name.endsWith(QLatin1String(".ini"))))
            continue;
        QFile f(file.filePath());
        QCryptographicHash hash(QCryptographicHash::Sha1);
        // A file that cannot be opened gets the digest of no bytes and is still listed under its
        // name.
        if (f.open(QIODevice::ReadOnly))
            hash.addData(&f);
        snapshot.items.insert(QStringLiteral("file ") + name, digestOf(hash));
    }
    return snapshot;
}

// Recreates every file and subfolder, hidden ones too, at the same relative path under to. Stops
// at the first failure and returns false, leaving whatever was already copied. QFile::copy does
// not overwrite, so a file already present at its target fails the copy.
bool copyFolder(const QString& from, const QString& to)
{
    const QDir source(from);
    if (!QDir().mkpath(to))
        return false;
    QDirIterator it(from, QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QString target = QDir(to).filePath(source.relativeFilePath(it.filePath()));
        if (it.fileInfo().isDir()) {
            if (!QDir().mkpath(target))
                return false;
        } else if (!QDir().mkpath(QFileInfo(target).path()) || !QFile::copy(it.filePath(), target)) {
            return false;
        }
    }
    return true;
}

} // namespace KillHarness
