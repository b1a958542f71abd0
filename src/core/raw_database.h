#pragma once

#include <QString>

struct sqlite3;
class Database;
class QSqlDatabase;

/**
 * A database file opened straight through the engine, for page copies that must not go through a connection of the
 * workspace; closed when it goes. It waits for other workstations' locks as long as a statement would.
 */
class RawDatabase
{
public:
    RawDatabase() = default;
    ~RawDatabase();
    RawDatabase(const RawDatabase&) = delete;
    RawDatabase& operator=(const RawDatabase&) = delete;

    bool open(const QString& path, bool create, QString* error);
    sqlite3* handle() const { return m_handle; }

    /**
     * Copies every page of the source database into the destination in one pass of the engine's online backup: the
     * copy is of one moment (the source is read under one shared lock) and the destination changes in one
     * transaction (a stop midway leaves it as it was). Waits for other workstations' locks as long as a statement
     * would.
     */
    static bool copyPages(sqlite3* source, sqlite3* destination, QString* error);

    /**
     * Copies the open database of a connection into a new file by copyPages: a snapshot of one moment, taken while
     * this and other workstations keep working (a backup). False with the reason in error.
     */
    static bool snapshot(const Database& source, const QString& target, QString* error);

    /** The engine's handle behind a connection; null when it is not open or not one of the engine's. */
    static sqlite3* handleOf(const QSqlDatabase& connection);

private:
    sqlite3* m_handle = nullptr;
};
