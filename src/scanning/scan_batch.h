#pragma once

#include "scan_parser.h"

#include <QStringList>
#include <optional>

class Progress;
class Prompter;
class Workspace;

/**
 * The scan batch of a station in `scan`: parsing scanned lines into it (the batch parse, and the plain code parse of
 * the label and maintenance commands) and reading it back for the posting. Every statement touches only the
 * selected station's rows, and each parse replaces the station's rows in one transaction.
 */
class ScanBatch
{
public:
    ScanBatch(Workspace& ws, Prompter& prompter);

    /**
     * Parses the lines for the station and stores the result: the station's rows are replaced by the parsed rows
     * and the rack maintenance dates of the rack lines are set, all in one transaction. The result carries the rows
     * and the error log. nullopt when nothing was stored: no station ("You Must Select a Station."), or a database
     * failure, shown as an error after the transaction was rolled back. The gauge and the watcher follow the
     * lines as the parse takes them up.
     */
    std::optional<ScanParseResult> parse(const QString& station, const QStringList& lines, Progress* progress = nullptr,
                                         const ScanParser::LineWatcher& watcher = {});

    /**
     * The plain code parse: the lines are cased as for the batch, the station's rows are replaced by one row per
     * non-empty line (`Codeid` its first nine characters, `Qty` 1). The rows stored, or nullopt as for parse().
     */
    std::optional<QList<ScanRow>> parseCodes(const QString& station, const QStringList& lines);

    /** The station's rows in `Num` order; nullopt with the reason in error when they cannot be read. */
    std::optional<QList<ScanRow>> rows(const QString& station, QString* error = nullptr);

    /** What the rack lines need of the racks with these codes: the first rack of each code, its tubs and codes. */
    std::optional<ScanRackSnapshot> rackSnapshot(const QStringList& rackCodes, QString* error = nullptr);

private:
    bool checkStation(const QString& station);
    bool storeParsed(const QString& station, const QStringList& lines, ScanParseResult* result, QString* error,
                     const ScanParser::LineWatcher& watcher);
    bool replaceRows(const QString& station, const QList<ScanRow>& rows, QString* error);

    Workspace& m_ws;
    Prompter& m_prompter;
};
