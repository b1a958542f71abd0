#pragma once

#include "csv_format.h"

#include <QString>
#include <QStringList>
#include <functional>

class Prompter;
class Workspace;

/** What an export needs: the table, the file, the fields in order, the tick boxes and the range. */
struct CsvExportRequest
{
    QString table;
    QString path;
    QStringList fields;
    bool header = false;
    bool quotes = true;
    CsvRange range;
};

/**
 * Exports a table's rows in table order to a comma-separated file. The file is written beside its place and takes
 * it only when complete, so a stop or a failure leaves any earlier file as it was.
 */
class CsvExport
{
public:
    using StatusFn = std::function<bool(const QString& status, int percent)>;

    enum class Outcome { Exported, Nothing, Cancelled, Failed };
    struct Result
    {
        Outcome outcome = Outcome::Failed;
        qint64 written = 0; // data lines
        qint64 bytes = 0;
        QString message;
    };

    CsvExport(Workspace& ws, Prompter& prompter);

    /**
     * What keeps the request from running: "Export directory invalid: " with the folder, or "No export fields have
     * been defined."; empty when it can run.
     */
    static QString check(const CsvExportRequest& request);
    /** The table's row count (the run page's record count). */
    qint64 recordCount(const QString& table) const;

    /** Runs the export and shows its failure, or why nothing was exported, through the prompter. */
    Result run(const CsvExportRequest& request, const StatusFn& status);

private:
    Workspace& m_ws;
    Prompter& m_prompter;
};
