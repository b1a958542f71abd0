#pragma once

#include "animal_details.h"
#include "shell_messages.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <optional>

class Workspace;

/**
 * The queries and rules of the "Clutch Records" window: the clutches of a date range over all females with their
 * hatchlings, the species or common name filter, the date range kept in `cdate1.ini`, and deleting a clutch record
 * that has lost its activity row.
 */
class ClutchBrowser
{
public:
    enum class FilterType { SpeciesName, CommonName };

    struct Range
    {
        QDate start;
        QDate end;
    };

    /** The clutch grid: the shown fields and, for each row, the key that names its `Clutch` row. */
    struct ClutchList
    {
        QueryRows rows;
        QVariantList keys;
    };

    enum class DeleteOutcome { Deleted, Gone, Failed };

    static QString showAll() { return QStringLiteral("Show All"); }
    static QString noRecordsMessage() { return ShellMessages::noRecordsToPrint(); }
    static QString inactiveAnimalMessage() { return QStringLiteral("Inactive Animal Record."); }
    static QString deleteQuestion();
    static QString goneMessage();

    /** The clutch grid's columns, as the grid titles them. */
    static QStringList clutchColumns();

    explicit ClutchBrowser(Workspace& ws);

    /**
     * The range the window opens with: today back to the same day a year earlier (29 February goes back to
     * 28 February), each date replaced by its line of `cdate1.ini` when that holds a date in the keeper's format.
     */
    Range openingRange() const;
    static Range defaultRange(const QDate& today);
    /** Writes the range to `cdate1.ini` (line 1 start, line 2 end) in the keeper's date format. */
    bool saveRange(const Range& range, QString* error) const;

    /** "Show All" followed by the first column of every distinct species and common name pair, in the filter's order.
     */
    std::optional<QStringList> filterValues(FilterType type, QString* error) const;

    /**
     * The clutches dated from start to end (both included) joined with their females, by date; a value other than
     * "Show All" keeps the clutches whose female has that species (or common name).
     */
    std::optional<ClutchList> clutches(const Range& range, FilterType type, const QString& value, QString* error) const;

    /** The hatchlings of a clutch (their `Master` and `Master2` fields), in table order. */
    std::optional<QueryRows> hatchlings(const QString& clutchId, QString* error) const;
    /** The `Id`s of a clutch's hatchlings from `Master2`, in table order (the main window's label buttons). */
    std::optional<QStringList> hatchlingIds(const QString& clutchId, QString* error) const;
    /** The IDs of the hatchling grid's rows for the labels; empty with the message when there are none. */
    static QStringList labelIds(const QueryRows& hatchlings, QString* message);

    /**
     * Deletes the one clutch record (its key, checked to still be that female's clutch) in a transaction; its
     * activity row stays. Gone, with the message, when it is not there any more; Failed with the database's message.
     */
    DeleteOutcome deleteClutch(const QVariant& key, const QString& femaleId, const QString& clutchId,
                               QString* message) const;

private:
    Workspace& m_ws;
};
