#pragma once

#include "csv_format.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class Prompter;
class Workspace;

/** What an import needs: the table, the file and how it is read, the mapping and the range. */
struct CsvImportRequest
{
    QString table;
    CsvFormat::Kind kind = CsvFormat::Kind::Import; // Import (comma-separated) or NetImport (name-value)
    QString path;
    bool header = false; // comma-separated only: the first row names the columns
    QList<CsvMapping> mappings;
    CsvRange range;
};

/** The run page's figures of an import file. */
struct CsvFileScan
{
    qint64 records = 0;
    qint64 size = 0; // bytes of a comma-separated file, lines of a name-value file
};

/**
 * Imports a comma-separated or name-value file into one of our tables. The import is all or nothing: every row is
 * checked (types, widths, required fields) and stored in one transaction, and a record the table cannot take, or a
 * stop asked for, leaves the table as it was. Messages are shown after the transaction has ended.
 */
class CsvImport
{
public:
    /** Receives the status line and the share done in percent; returns false to stop after the current record. */
    using StatusFn = std::function<bool(const QString& status, int percent)>;

    enum class Outcome { Imported, Nothing, Cancelled, Failed };
    struct Result
    {
        Outcome outcome = Outcome::Failed;
        qint64 stored = 0;
        QString message; // what was shown
    };

    CsvImport(Workspace& ws, Prompter& prompter);

    /**
     * The names of the file's columns: the first record of a comma-separated file (header or not), or the names of
     * a name-value file's first record. Empty when the file cannot be read.
     */
    static QStringList importFields(CsvFormat::Kind kind, const QString& path);
    /** Counts the file's records (a header row not counted); nullopt with the reason in error when it cannot. */
    static std::optional<CsvFileScan> scan(const CsvImportRequest& request, QString* error);

    /** Runs the import and shows its failure, or why nothing was imported, through the prompter. */
    Result run(const CsvImportRequest& request, const StatusFn& status);

private:
    Workspace& m_ws;
    Prompter& m_prompter;
};
