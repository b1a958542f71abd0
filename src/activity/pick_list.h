#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

class Database;
class Workspace;
class Progress;

/**
 * The feeding pick lists: for every active animal shown in the main window, its most recent real feeding, how many
 * days ago that was and what it ate, written to the working table `feedpick` for the pick list reports.
 */
class PickList
{
public:
    enum class Kind {
        Daily,  // "Feeder Pick List (for today)": an animal in shed is left out
        Future, // "Future Date Pick List": days counted up to a chosen processing date
        Problem // "Problem Feeder Info Pick List": days counted up to this moment, rounded
    };

    struct Result
    {
        int animals = 0;    // animals walked
        int rows = 0;       // rows written to feedpick
        QDateTime pickDate; // the date the report title shows
    };

    PickList(Workspace& workspace, Progress& progress);

    /**
     * Empties `feedpick` and writes the list into it. The rows are gathered first and written in one short
     * transaction, so a failure leaves the previous list as it was. processingDate is used by the future list only.
     */
    bool compute(Kind kind, const QDate& processingDate, Result* result, QString* error);

    /**
     * The rows of `feedpick` in table order as comma-separated lines, after a header line
     * (Id,Name,Species,Ldate,Ftype,Fstate,Fqty,Interval,Daydiff); dates as yyyy-MM-dd. nullopt with the reason.
     */
    static std::optional<QStringList> csvLines(Database& db, QString* error);

    /** The report file each list prints. */
    static QString reportFile(Kind kind);
    /** The report title: "Pick List Date is: " and the pick date, for the daily and the future list; none else. */
    static QString reportTitle(Kind kind, const QDateTime& pickDate, bool usDateFormat);
    /** The settings title of the printer settings: the daily list's only. */
    static QString settingsTitle(Kind kind);

private:
    Workspace& m_ws;
    Progress& m_progress;
};
