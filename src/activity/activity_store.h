#pragma once

#include "activity_row.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariantMap>
#include <memory>
#include <optional>

class SteppedQuery;
class Workspace;

/**
 * The one way `Activity` rows are written and read. Every insert and update stamps the row just before it is
 * stored, by the run-time flags of the workspace:
 *  - `flags.stampingSuspended` (ID change, transfer import): the row keeps its `Stamp`, `Month` and `Year`; a row
 *    without a `Stamp` (an older import stored it so) is stamped as below by its `Date`, and given `Month`/`Year`
 *    from `Date` when it has neither;
 *  - `flags.rackPosting`: the rack record date D (setRackRecordDate; the row's `Date` when none is set) gives
 *    `Stamp` = D as yyyyMMdd followed by the storing moment, `Month`/`Year` = D;
 *  - `flags.scanPosting`: `Stamp` stays as the batch wrote it, `Month`/`Year` from `Date`;
 *  - otherwise `Stamp` = `Date` as yyyyMMdd followed by the storing moment, `Month`/`Year` from `Date`.
 * The storing moment is the workspace clock as yyyy-MM-dd HH:mm:ss, so stamps made within one second are equal.
 * A row whose key (`Id`, `Stamp`) is taken is refused with the database's message; the stored row is kept. A row
 * without a `Stamp` (it could never be found, edited or deleted again) or with a text wider than its field is refused
 * with a message naming the field.
 * Nothing here opens a transaction: callers that write several rows wrap them in one.
 */
class ActivityStore
{
public:
    explicit ActivityStore(Workspace& ws);
    ~ActivityStore();

    /** The date a new activity is given: the default activity date of the run, or today when none is set. */
    static QDate defaultDate(const Workspace& ws);
    /** The most characters a text field of `Activity` holds (0 for other fields), for the boxes that type them. */
    static int maxLength(const QString& field);

    /** The "Date for Records:" of rack feeding, read while `flags.rackPosting` is raised. */
    void setRackRecordDate(const QDate& date) { m_rackDate = date; }

    /**
     * Keeps the prepared insert for the store's life instead of preparing it for every row: for a command that stores
     * many rows in one transaction (a scan batch). Such a store must not outlive the command.
     */
    void keepStatements() { m_keepStatements = true; }

    /** Sets `Stamp`, `Month` and `Year` by the rules above. */
    void applyStamp(ActivityRow& row) const;
    /** The date-and-time text of the storing moment inside a stamp. */
    QString momentText() const;

    /**
     * Stamps and inserts the row. A composed stamp the animal has already (another row stored within the same second)
     * gets "-2", "-3", ... appended; a copied row's own stamp is kept and a taken one fails.
     */
    bool insert(ActivityRow& row, QString* error);
    /** Stamps the row and writes it over the stored row with the old key (its key changes with the new stamp). */
    bool update(const QString& id, const QString& oldStamp, ActivityRow& row, QString* error);
    /** Deletes the row; a row that is not there (another workstation deleted it) fails with notFoundMessage(). */
    bool remove(const QString& id, const QString& stamp, QString* error);
    static QString notFoundMessage();

    /**
     * The row given by its stored values, keyed by field name as `Activity` names them (whole numbers already within
     * range, dates as stored): for writers that take rows from a file.
     */
    static ActivityRow fromStored(const QVariantMap& values);

    std::optional<ActivityRow> find(const QString& id, const QString& stamp) const;
    /** The animal's rows in key order (by `Stamp`); only the breeding records when breedingOnly is set. */
    QList<ActivityRow> rowsOf(const QString& id, bool breedingOnly = false, QString* error = nullptr) const;
    /** The animal's "Feed" row with the greatest stamp. */
    std::optional<ActivityRow> lastFeeding(const QString& id) const;

private:
    /** Whether the row is a copy that keeps the stamp it carries. */
    bool keepsStamp(const ActivityRow& row) const;
    /**
     * Makes the row's stamp one its animal does not have yet (ownStamp, the row's stored key, counts as free); a
     * copied stamp is kept as it is.
     */
    bool takeFreeStamp(ActivityRow& row, const QString& ownStamp, bool copiedStamp, QString* error);
    /** Why a stamped row may not be stored; empty when it may. */
    static QString refusal(const ActivityRow& row);

    Workspace& m_ws;
    QDate m_rackDate;
    bool m_keepStatements = false;
    std::unique_ptr<SteppedQuery> m_insert;     // kept when m_keepStatements
    std::unique_ptr<SteppedQuery> m_stampTaken; // kept when m_keepStatements
};
