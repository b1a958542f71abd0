/*
 * Wraps one SQLite connection behind a QSqlDatabase registered under a name unique to each
 * Database, tuning the engine through its native handle once the driver has opened the file.
 * Database::open or openReadOnly must succeed before any statement runs, and close or the
 * destructor drops the registration again. Transaction issues BEGIN, COMMIT and ROLLBACK through
 * Database::exec and rolls back on destruction unless committed. SteppedQuery prepares and steps
 * statements directly on the same native connection. Transaction and SteppedQuery hold a reference
 * to their Database.
 */
#include "database.h"

#include "raw_database.h"

#include <QAtomicInt>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlRecord>

#include <sqlite3.h>

namespace {
QAtomicInt g_connectionCounter;
// The driver option takes milliseconds, so open passes 8 × 1000 = 8000.
constexpr int kBusyTimeoutSeconds = 8;

// The error pointer is optional everywhere; a null pointer means the caller wants no text.
void setError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

// Callers treat a null handle as no native connection and skip the engine-level settings.
sqlite3* nativeHandle(const QSqlDatabase& db)
{
    return RawDatabase::handleOf(db);
}
} // namespace

// QSqlDatabase keeps connections in one process-wide registry by name, so each Database takes the
// next counter value ("vexlo-0", then "vexlo-1"); the atomic increment keeps names distinct across
// threads.
Database::Database() : m_connection(QStringLiteral("vexlo-%1").arg(g_connectionCounter.fetchAndAddRelaxed(1))) {}

Database::~Database()
{
    close();
}

bool Database::open(const QString& file, bool create, QString* error, bool* busy)
{
    // Closing first lets one object be reopened on another file without leaving the old connection
    // registered.
    close();
    if (busy)
        *busy = false;
    // Without create, a missing file is refused here rather than letting SQLite make an empty one.
    if (!create && !QFileInfo::exists(file)) {
        setError(error, QStringLiteral("The database file %1 does not exist.").arg(file));
        return false;
    }
    // Several workstations may share the file: wait for each other's short transactions.
    if (!connect(file, QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(kBusyTimeoutSeconds * 1000), error))
        return false;
    // A rollback journal: WAL needs shared memory that network file systems do not give.
    QSqlQuery pragma = query();
    // This is the first statement run on the new connection, so a lock held elsewhere shows up
    // here and is reported through busy.
    if (!pragma.exec(QStringLiteral("PRAGMA journal_mode=DELETE"))) {
        setError(error, errorText(pragma));
        if (busy)
            *busy = isBusy(pragma.lastError());
        // The query is emptied before close so that no query still uses the connection when it is
        // removed from the registry.
        pragma = QSqlQuery();
        close();
        return false;
    }
    pragma.finish();
    // A page cache of 64 MB: a batch that writes thousands of rows into the activity log and its indexes keeps its
    // changed pages in memory until the commit instead of spilling them (each spill writes and syncs the journal).
    pragma.exec(QStringLiteral("PRAGMA cache_size=-65536"));
    pragma.finish();
    return true;
}

bool Database::openReadOnly(const QString& file, QString* error)
{
    close();
    // isFile also refuses a directory, unlike the exists check in open; a read-only open cannot
    // create the file.
    if (!QFileInfo(file).isFile()) {
        setError(error, QStringLiteral("The database file %1 does not exist.").arg(file));
        return false;
    }
    if (!connect(file, QStringLiteral("QSQLITE_OPEN_READONLY"), error))
        return false;
    // A file from outside may define views and triggers; none of them may call functions with side effects.
    if (sqlite3* native = nativeHandle(handle()))
        sqlite3_db_config(native, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    return true;
}

bool Database::connect(const QString& file, const QString& options, QString* error)
{
    {
        // The scope ends this local handle before removeDatabase, and on failure it is cleared
        // first for the same reason: Qt's registry expects no handle to the connection still in
        // use.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
        db.setDatabaseName(file);
        db.setConnectOptions(options);
        if (!db.open()) {
            setError(error, db.lastError().text());
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(m_connection);
            return false;
        }
    }
    // The file name is kept only once the connection is open.
    m_file = file;
    // A double-quoted name that is not a column must be an error, not a string literal: otherwise a missing
    // column reads as its own name and the keeper gets a misleading value.
    if (sqlite3* native = nativeHandle(handle())) {
        sqlite3_db_config(native, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
        sqlite3_db_config(native, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
    }
    return true;
}

void Database::close()
{
    // Makes close a no-op when nothing is open, so the destructor and repeated calls are harmless.
    if (!QSqlDatabase::contains(m_connection))
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(m_connection, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_connection);
    m_file.clear();
}

bool Database::isOpen() const
{
    // The contains check comes first so a closed object answers false without looking up a
    // connection that is not registered.
    return QSqlDatabase::contains(m_connection) && QSqlDatabase::database(m_connection, false).isOpen();
}

QSqlDatabase Database::handle() const
{
    // Passing false means asking for the handle never reopens a closed connection.
    return QSqlDatabase::database(m_connection, false);
}

QSqlQuery Database::query() const
{
    return QSqlQuery(handle());
}

QString Database::errorText(const QSqlQuery& query)
{
    const QSqlError e = query.lastError();
    // text() joins the driver's and the database's parts; the engine's own message alone is
    // preferred when there is one.
    return e.databaseText().isEmpty() ? e.text() : e.databaseText();
}

bool Database::isBusy(const QSqlError& error)
{
    // The primary result codes SQLITE_BUSY and SQLITE_LOCKED (extended codes keep them in their low byte).
    const int code = error.nativeErrorCode().toInt() & 0xff;
    return code == SQLITE_BUSY || code == SQLITE_LOCKED;
}

bool Database::select(QSqlQuery& q, const QString& sql, const QVariantList& values, QString* error)
{
    // The caller's query is replaced each call; forward-only keeps the driver from caching rows
    // the caller has already passed.
    q = query();
    q.setForwardOnly(true);
    if (!q.prepare(sql)) {
        setError(error, errorText(q));
        return false;
    }
    // Values are bound in list order to the ? placeholders.
    for (const QVariant& v : values)
        q.addBindValue(v);
    if (!q.exec()) {
        setError(error, errorText(q));
        return false;
    }
    return true;
}

bool Database::exec(const QString& sql, const QVariantList& values, QString* error)
{
    QSqlQuery q;
    if (!select(q, sql, values, error))
        return false;
    // Resetting the statement here keeps a finished write from staying active on the connection.
    q.finish();
    return true;
}

QVariant Database::scalar(const QString& sql, const QVariantList& values, QString* error)
{
    QSqlQuery q;
    // When the select succeeds with no row, the result is invalid and error is left untouched, so
    // only a set error tells a failure apart.
    if (!select(q, sql, values, error) || !q.next())
        return {};
    const QVariant v = q.value(0);
    q.finish();
    return v;
}

bool Database::inTransaction() const
{
    if (!isOpen())
        return false;
    sqlite3* native = nativeHandle(handle());
    // The engine leaves autocommit mode between BEGIN and COMMIT or ROLLBACK, so 0 means a
    // transaction is open.
    return native && sqlite3_get_autocommit(native) == 0;
}

QString Database::tableOrder()
{
    return QStringLiteral("rowid");
}

QString Database::daysSinceSql(const QString& textExpression)
{
    // date(d) = d refuses what julianday() would roll over (the 30th of February) and anything not a date.
    return QStringLiteral("(SELECT CAST(julianday(?) - julianday(d) AS INTEGER) FROM (SELECT CASE "
                          "WHEN t GLOB '[0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9]' "
                          "THEN substr(t, 1, 4) || '-' || substr(t, 5, 2) || '-' || substr(t, 7, 2) "
                          "WHEN t GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]*' THEN substr(t, 1, 10) END AS d "
                          "FROM (SELECT trim(CAST(%1 AS TEXT)) AS t)) WHERE date(d) = d)")
        .arg(textExpression);
}

QString Database::rowKey()
{
    return QStringLiteral("rowid");
}

int Database::busyTimeoutSeconds()
{
    return kBusyTimeoutSeconds;
}

bool Database::tableNames(QStringList* names, QString* error, bool* busy) const
{
    // busy is cleared up front so a caller never sees a stale value after success.
    if (busy)
        *busy = false;
    QSqlQuery q = query();
    if (!q.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"))) {
        if (busy)
            *busy = isBusy(q.lastError());
        setError(error, errorText(q));
        return false;
    }
    // The caller's list is replaced only once the query has run; on failure it keeps its old
    // contents.
    names->clear();
    while (q.next())
        *names << q.value(0).toString();
    return true;
}

bool Database::tableExists(const QString& table) const
{
    QSqlQuery q = query();
    // A name differing only in case counts as present, matching how SQLite resolves table names.
    q.prepare(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE"));
    q.addBindValue(table);
    // A failed prepare or exec reads the same as a missing table.
    return q.exec() && q.next();
}

bool Database::schemaObjects(QList<std::pair<QString, QString>>* objects, QString* error) const
{
    QSqlQuery q = query();
    // In LIKE an underscore matches any character, so it is escaped to exclude only names that
    // really start with "sqlite_", such as sqlite_sequence or sqlite_autoindex_….
    if (!q.exec(QStringLiteral("SELECT type, name FROM sqlite_master WHERE name NOT LIKE 'sqlite\\_%' ESCAPE '\\' "
                               "ORDER BY type, name"))) {
        setError(error, errorText(q));
        return false;
    }
    objects->clear();
    while (q.next())
        objects->append({q.value(0).toString(), q.value(1).toString()});
    return true;
}

QStringList Database::columns(const QString& table) const
{
    // An unknown table or a failed query gives an empty list.
    QStringList names;
    QSqlQuery q = query();
    q.prepare(QStringLiteral("SELECT name FROM pragma_table_info(?)"));
    q.addBindValue(table);
    if (q.exec()) {
        while (q.next())
            names << q.value(0).toString();
    }
    return names;
}

int Database::rowCount(const QString& table) const
{
    // The name is checked against sqlite_master first: it is never a value spliced from outside.
    if (!tableExists(table))
        return -1;
    QSqlQuery q = query();
    // -1 means the table is missing or could not be counted, never an empty table.
    if (!q.exec(QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(table)) || !q.next())
        return -1;
    return q.value(0).toInt();
}

Transaction::Transaction(Database& db, Mode mode) : m_db(db)
{
    const char* begin = mode == Mode::Immediate   ? "BEGIN IMMEDIATE"
                        : mode == Mode::Exclusive ? "BEGIN EXCLUSIVE"
                                                  : "BEGIN";
    // A failed BEGIN leaves the transaction inactive with its reason kept, so commit reports that
    // reason later.
    m_active = m_db.exec(QString::fromLatin1(begin), {}, &m_error);
}

Transaction::~Transaction()
{
    // Does nothing after a successful commit, since commit clears m_active.
    rollback();
}

bool Transaction::commit(QString* error)
{
    if (!m_active) {
        setError(error, m_error.isEmpty() ? QStringLiteral("No transaction is open.") : m_error);
        return false;
    }
    if (!m_db.exec(QStringLiteral("COMMIT"), {}, &m_error)) {
        setError(error, m_error);
        // A failed COMMIT can leave the transaction open on the connection, so it is rolled back
        // explicitly; the COMMIT's message stays in m_error.
        rollback();
        return false;
    }
    m_active = false;
    return true;
}

void Transaction::rollback()
{
    if (m_active) {
        // A failing ROLLBACK is not reported; the transaction counts as ended either way.
        m_db.exec(QStringLiteral("ROLLBACK"));
        m_active = false;
    }
}

SteppedQuery::SteppedQuery(Database& db, const QString& sql) : m_db(db)
{
    sqlite3* native = nativeHandle(db.handle());
    if (!native) {
        m_error = QStringLiteral("The database is not open.");
        return;
    }
    const QByteArray text = sql.toUtf8();
    // The explicit byte length means the text needs no terminating zero.
    if (sqlite3_prepare_v2(native, text.constData(), int(text.size()), &m_statement, nullptr) != SQLITE_OK) {
        m_error = QString::fromUtf8(sqlite3_errmsg(native));
        // finalize accepts a null statement, so this covers a prepare that produced none.
        sqlite3_finalize(m_statement);
        m_statement = nullptr;
    }
}

SteppedQuery::~SteppedQuery()
{
    sqlite3_finalize(m_statement);
}

bool SteppedQuery::run(const QVariantList& values)
{
    if (!m_statement)
        return false;
    m_error.clear();
    // Reset and clear_bindings drop the previous run's row position and values, so a list shorter
    // than the parameter count leaves the rest NULL. run only binds; the first next() executes.
    sqlite3_reset(m_statement);
    sqlite3_clear_bindings(m_statement);
    for (int i = 0; i < values.size(); ++i) {
        const QVariant& v = values.at(i);
        int result = SQLITE_OK;
        // A null QVariant is bound as NULL whatever its type, and bool goes in as the integer 0 or
        // 1.
        switch (v.isNull() ? QMetaType::UnknownType : v.typeId()) {
        case QMetaType::UnknownType:
            result = sqlite3_bind_null(m_statement, i + 1);
            break;
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
            result = sqlite3_bind_int64(m_statement, i + 1, v.toLongLong());
            break;
        case QMetaType::Double:
            result = sqlite3_bind_double(m_statement, i + 1, v.toDouble());
            break;
        default: {
            const QByteArray text = v.toString().toUtf8();
            // SQLITE_TRANSIENT makes the engine copy the text, as the local byte array is
            // destroyed at the end of this block.
            result = sqlite3_bind_text(m_statement, i + 1, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        }
        }
        if (result != SQLITE_OK) {
            m_error = QString::fromUtf8(sqlite3_errmsg(sqlite3_db_handle(m_statement)));
            return false;
        }
    }
    return true;
}

bool SteppedQuery::exec(const QVariantList& values)
{
    if (!run(values))
        return false;
    // Steps once; a statement that returns a row stays positioned on it until the next run or
    // finish.
    next();
    return m_error.isEmpty();
}

bool SteppedQuery::next()
{
    if (!m_statement)
        return false;
    const int result = sqlite3_step(m_statement);
    if (result == SQLITE_ROW)
        return true;
    if (result != SQLITE_DONE)
        m_error = QString::fromUtf8(sqlite3_errmsg(sqlite3_db_handle(m_statement)));
    // After the last row or an error the statement is reset, so it holds nothing on the connection
    // and can run again.
    sqlite3_reset(m_statement);
    return false;
}

void SteppedQuery::finish()
{
    if (m_statement)
        sqlite3_reset(m_statement);
}

SteppedQuery::Type SteppedQuery::type(int column) const
{
    switch (sqlite3_column_type(m_statement, column)) {
    case SQLITE_NULL:
        return Type::Null;
    case SQLITE_INTEGER:
        return Type::Integer;
    case SQLITE_FLOAT:
        return Type::Float;
    case SQLITE_BLOB:
        return Type::Blob;
    default:
        return Type::Text;
    }
}

qint64 SteppedQuery::integer(int column) const
{
    return sqlite3_column_int64(m_statement, column);
}

double SteppedQuery::real(int column) const
{
    return sqlite3_column_double(m_statement, column);
}

QByteArrayView SteppedQuery::utf8(int column) const
{
    // The text is fetched before its byte count, the order in which the engine's reported length
    // matches the returned text; the bytes stay valid only until the next step or reset.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, column));
    return QByteArrayView(text, sqlite3_column_bytes(m_statement, column));
}

QVariant SteppedQuery::value(int column) const
{
    switch (sqlite3_column_type(m_statement, column)) {
    case SQLITE_NULL:
        return {};
    case SQLITE_INTEGER:
        return qint64(sqlite3_column_int64(m_statement, column));
    case SQLITE_FLOAT:
        return sqlite3_column_double(m_statement, column);
    // A BLOB column also reaches this branch and comes back as its bytes read as UTF-8 text.
    default: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, column));
        return QString::fromUtf8(text, sqlite3_column_bytes(m_statement, column));
    }
    }
}
