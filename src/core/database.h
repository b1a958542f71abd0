#pragma once

#include <QByteArrayView>
#include <QList>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <utility>

/** One connection to the SQLite file of a data directory. Every statement binds its values. */
class Database
{
public:
    Database();
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    /**
     * Opens (and, when create is set, makes) the database file; false with the reason in error. busy is set when
     * another connection held the file locked past the busy timeout.
     */
    bool open(const QString& file, bool create, QString* error, bool* busy = nullptr);
    /**
     * Opens a database file that came from outside (a transfer file's table) for reading only: nothing is written to
     * it, not even a journal. False with the reason in error.
     */
    bool openReadOnly(const QString& file, QString* error);
    void close();
    bool isOpen() const;
    QString fileName() const { return m_file; }

    QSqlDatabase handle() const;
    QSqlQuery query() const;

    /** Prepares, binds positionally and runs one statement. */
    bool exec(const QString& sql, const QVariantList& values = {}, QString* error = nullptr);
    /** Runs a select and returns its first column of the first row (invalid when none). */
    QVariant scalar(const QString& sql, const QVariantList& values = {}, QString* error = nullptr);
    /** Prepares and runs a select; the query is positioned before its first row. */
    bool select(QSqlQuery& query, const QString& sql, const QVariantList& values = {}, QString* error = nullptr);

    bool tableExists(const QString& table) const;
    /**
     * The names of the tables the file holds. False when they cannot be read, with the reason in error; busy is set
     * when another connection holds the file locked past the busy timeout.
     */
    bool tableNames(QStringList* names, QString* error, bool* busy = nullptr) const;
    QStringList columns(const QString& table) const;
    /**
     * Every object the file defines (tables, views, triggers, indexes), each as its kind and name ("table", "Master"),
     * leaving out the engine's own. False with the reason in error.
     */
    bool schemaObjects(QList<std::pair<QString, QString>>* objects, QString* error) const;
    int rowCount(const QString& table) const;

    /** The text of the last error of a query, as the database put it. */
    static QString errorText(const QSqlQuery& query);
    /** Whether an error means that another connection holds the file locked. */
    static bool isBusy(const QSqlError& error);

    /** True while a transaction is open on this connection (a question now would hold other workstations). */
    bool inTransaction() const;

    /** The expression that orders a table's rows as they were inserted ("table order"). */
    static QString tableOrder();
    /**
     * SQL for the whole days from the date a text expression holds ("yyyy-MM-dd", possibly followed by a time, or
     * the compact "yyyymmdd") to the ISO date bound at the one ? it contains; NULL when the text is empty or not a
     * real date. DateText::fromAny reads the same texts.
     */
    static QString daysSinceSql(const QString& textExpression);
    /** The expression that names one row of a table, to find it again within a transaction. */
    static QString rowKey();
    /** How long a statement waits for another connection's lock before it gives up, in seconds. */
    static int busyTimeoutSeconds();

private:
    /** Opens the connection with the driver's options and makes double-quoted names mean columns only. */
    bool connect(const QString& file, const QString& options, QString* error);

    QString m_connection;
    QString m_file;
};

/**
 * A transaction that rolls back unless committed. Immediate takes the write lock at once (read-modify-write of
 * shared rows such as counters); exclusive keeps readers out too (the upgrade chain).
 */
class Transaction
{
public:
    enum class Mode { Deferred, Immediate, Exclusive };

    Transaction(Database& db, Mode mode = Mode::Deferred);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    bool isActive() const { return m_active; }
    QString error() const { return m_error; }
    bool commit(QString* error = nullptr);
    void rollback();

private:
    Database& m_db;
    bool m_active = false;
    QString m_error;
};

struct sqlite3_stmt;

/**
 * A prepared statement stepped straight through the database engine, without the per-row conversions of QSqlQuery:
 * for walks that run one short statement per animal over a whole collection and write their many rows (the pick
 * lists). Values come back as QVariant, NULL as an invalid one.
 */
class SteppedQuery
{
public:
    SteppedQuery(Database& db, const QString& sql);
    ~SteppedQuery();
    SteppedQuery(const SteppedQuery&) = delete;
    SteppedQuery& operator=(const SteppedQuery&) = delete;

    bool isValid() const { return m_statement != nullptr; }
    QString error() const { return m_error; }

    /** Rewinds the statement and binds the values to its parameters in order (an invalid value as NULL). */
    bool run(const QVariantList& values);
    /** The next row; false at the end or on an error (then error() tells). */
    bool next();
    /** Runs a statement that returns no rows (an insert); false with error() on a failure. */
    bool exec(const QVariantList& values);
    QVariant value(int column) const;

    /** How the engine holds a column of the current row, for walks that read its bytes without QVariant. */
    enum class Type { Null, Integer, Float, Text, Blob };
    Type type(int column) const;
    qint64 integer(int column) const;
    double real(int column) const;
    /** A text column's UTF-8 bytes as the engine holds them, valid until the next step. */
    QByteArrayView utf8(int column) const;

    /** Lets go of the rows not read. */
    void finish();

private:
    Database& m_db;
    sqlite3_stmt* m_statement = nullptr;
    QString m_error;
};
