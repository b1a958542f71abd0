/*
 * Opens database files directly through the SQLite engine and copies pages between them with its
 * online backup API. snapshot finds the engine handle behind an open Database with handleOf, opens
 * or creates the target file with open, and passes both handles to copyPages. The RawDatabase that
 * holds the target closes its handle when it goes out of scope. Both open and copyPages wait out
 * other workstations' locks for Database::busyTimeoutSeconds.
 */
#include "raw_database.h"

#include "database.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QThread>
#include <sqlite3.h>

RawDatabase::~RawDatabase()
{
    // sqlite3_open_v2 usually returns a handle even when opening fails, so a failed open is still
    // closed here.
    if (m_handle)
        sqlite3_close_v2(m_handle);
}

bool RawDatabase::open(const QString& path, bool create, QString* error)
{
    const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0);
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &m_handle, flags, nullptr) != SQLITE_OK) {
        *error = QStringLiteral("%1 cannot be opened: %2")
                     .arg(path, m_handle ? QString::fromUtf8(sqlite3_errmsg(m_handle)) : QStringLiteral("no memory"));
        return false;
    }
    // The busy timeout is given in milliseconds, so a timeout of N seconds becomes N * 1000.
    sqlite3_busy_timeout(m_handle, Database::busyTimeoutSeconds() * 1000);
    return true;
}

bool RawDatabase::copyPages(sqlite3* source, sqlite3* destination, QString* error)
{
    sqlite3_backup* backup = sqlite3_backup_init(destination, "main", source, "main");
    if (!backup) {
        *error = QString::fromUtf8(sqlite3_errmsg(destination));
        return false;
    }
    int rc = SQLITE_OK;
    // Each retry sleeps 100 ms, so there are ten retries per second of the busy timeout.
    const int waits = Database::busyTimeoutSeconds() * 10;
    for (int waited = 0;; ++waited) {
        // A step of -1 copies every remaining page at once, so the whole copy is one pass under
        // one read lock.
        rc = sqlite3_backup_step(backup, -1);
        if ((rc == SQLITE_BUSY || rc == SQLITE_LOCKED) && waited < waits) {
            QThread::msleep(100);
            continue;
        }
        break;
    }
    sqlite3_backup_finish(backup);
    if (rc != SQLITE_DONE) {
        *error = rc == SQLITE_BUSY || rc == SQLITE_LOCKED
                     ? QStringLiteral("another workstation kept the database busy for more than %1 seconds")
                           .arg(Database::busyTimeoutSeconds())
                     : QString::fromUtf8(sqlite3_errstr(rc));
        return false;
    }
    // The backup reports its final failures through the destination connection, so its error code
    // is read after finishing.
    const int finished = sqlite3_errcode(destination);
    if (finished != SQLITE_OK) {
        *error = QString::fromUtf8(sqlite3_errmsg(destination));
        return false;
    }
    return true;
}

sqlite3* RawDatabase::handleOf(const QSqlDatabase& connection)
{
    const QVariant v = connection.driver() ? connection.driver()->handle() : QVariant();
    // The type-name check keeps the cast below to handles of the SQLite driver; any other driver's
    // handle yields null.
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(v.constData());
}

bool RawDatabase::snapshot(const Database& source, const QString& target, QString* error)
{
    sqlite3* from = source.isOpen() ? handleOf(source.handle()) : nullptr;
    if (!from) {
        *error = QStringLiteral("the database is not open");
        return false;
    }
    RawDatabase copy;
    // open is called with create set, so a missing target file is made; the copy closes it on
    // return either way.
    return copy.open(target, true, error) && copyPages(from, copy.handle(), error);
}
