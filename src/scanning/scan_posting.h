#pragma once

#include "scan_parser.h"
#include "scan_station.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

class Progress;
class Prompter;
class Workspace;
struct ActivityRow;

/**
 * Posting a station's scan batch: each `scan` row of the station, in table order, becomes the activity it names
 * (feedings priced and drawn from the feeder inventory, batch refusals, breeding rows, clutch records, maintenance
 * and observations), then the station's rows are deleted. The whole batch is one write transaction: a failure posts
 * nothing and keeps the rows for another try. Problems with single rows go to the error log and the batch goes on;
 * every message is shown after the commit. docs/scanning.md describes the rules.
 */
class ScanPosting
{
public:
    enum class Outcome {
        Complete,      // posted; the log is empty, so the scanning window closes
        CheckLog,      // posted; the log holds lines
        NothingToPost, // the station has no rows: nothing changed, the reason was shown
        Failed,        // nothing posted, the station's rows kept; the reason was shown
    };

    ScanPosting(Workspace& ws, Prompter& prompter);

    /**
     * Posts the station's rows with the record date and the default feeder state. Lines about rows that could not be
     * posted are appended to log (the window's error log, which may hold the parse's lines already); "Check error
     * log." follows "Data Processing is Complete." whenever log is not empty at the end.
     */
    Outcome post(const QString& station, const QDate& recordDate, FeederState feederState, QStringList& log,
                 Progress* progress = nullptr);

    /** The food state of a feeding: its own (`Fstate`, "LV" read as "L"), else the default feeder state's. */
    static QString foodState(const QString& fstate, FeederState feederState);

    /** The `Num` of every row the last post() stored (empty unless it committed). */
    const QList<int>& postedRows() const { return m_posted; }

    static QString completeMessage();
    static QString checkLogMessage();

private:
    struct Batch;
    bool postRow(Batch& batch, const ScanRow& row, int handled, QString* error);
    bool postFeeding(Batch& batch, const ScanRow& row, ActivityRow& activity, QString* error);
    bool postRefusal(Batch& batch, const QString& id, QString* error);
    bool postClutch(Batch& batch, const ScanRow& row, ActivityRow& activity, QString* error);
    bool findMale(Batch& batch, const ScanRow& row, const QString& animalId, bool morphKey, QString* maleId,
                  QString* maleMorph, QString* error);
    bool store(Batch& batch, const ScanRow& row, ActivityRow& activity, QString* error);

    Workspace& m_ws;
    Prompter& m_prompter;
    QList<int> m_posted;
};
