#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

class Prompter;
class Workspace;

/** The three maintenance tasks a rack keeps dates and schedules for. */
enum class RackTask { Water, Spot, Substrate };

/** One line of the "Rack Maint." panel. */
struct RackTaskLine
{
    RackTask task = RackTask::Water;
    QString caption;  // "Last Water Change:"
    QString lastDone; // yyyymmdd as stored; empty when never done
    QString dayText;  // "Never", "0 Days.", "3 Days.", "3 days"
    int schedule = 0; // days; 0 when none is stored
};

/**
 * The rack maintenance panel: when each task was last done, how many days ago that is, its schedule, and the
 * "Mark Complete" and schedule changes. A schedule of 0 is never stored.
 */
class RackMaintenance
{
public:
    RackMaintenance(Workspace& ws, Prompter& prompter);

    static const QList<RackTask>& tasks();
    static QString caption(RackTask task);
    /** The rack columns of the task's last date and its schedule (`lastwater`, `waterdue`, ...). */
    static QString dateField(RackTask task);
    static QString scheduleField(RackTask task);

    /**
     * The days from the task's last date (yyyymmdd) to today: "Never" without a date, "0 Days." on the day, else
     * the number followed by " days" for the spot clean and " Days." for the others (negative for a future date).
     */
    static QString dayText(RackTask task, const QString& lastDone, const QDate& today);

    /** The panel's three lines for the rack, by the workspace clock; nullopt (with its message) for no such rack. */
    std::optional<QList<RackTaskLine>> panel(const QString& rack);

    /** A schedule counter changed: stored at once unless it is 0 (then nothing is stored and false returned). */
    bool setSchedule(const QString& rack, RackTask task, int days);
    /** "Mark Complete": the task's date becomes today (yyyymmdd). */
    bool markComplete(const QString& rack, RackTask task);

private:
    bool updateRack(const QString& rack, const QString& field, const QVariant& value);

    Workspace& m_ws;
    Prompter& m_prompter;
};
