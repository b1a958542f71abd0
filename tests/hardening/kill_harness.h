#pragma once

// Running a command under the kill point (kill_point.cpp, preloaded) and comparing what a data directory holds.

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

namespace KillHarness {

/** One run of vexlo-cli or vexlo-worker. */
struct Run
{
    bool killed = false; // it died of the kill point
    int status = -1;     // its exit code when it ended by itself
    QString err;
};

/**
 * Runs the program (VEXLO_CLI_PATH or VEXLO_WORKER_PATH) with the arguments, the kill point preloaded: killed just
 * before its killAt-th event (0: never), its events appended to eventLog when one is named.
 */
Run run(const QString& program, const QStringList& arguments, int killAt, const QString& eventLog = {});

/** The events of a log, in their order ("sql COMMIT", "rename A -> B"), without their numbers. */
QStringList readEvents(const QString& eventLog);

/**
 * Where to kill a command whose uninterrupted run had the events: before every event when there are no more than
 * budget of them; else a spread of them, always with the first, the last, and the events around every BEGIN,
 * COMMIT and rename. Numbered from 1.
 */
QList<int> killPoints(const QStringList& events, int budget);

/** How many events are the commit of a transaction. */
int commits(const QStringList& events);

/**
 * What a data directory holds: the engine's integrity check, the schema and every table's rows (a digest each,
 * with the rows in table order), and every file beside the database (a digest each). Journals and station lock
 * files are left out: they describe a moment, not the data.
 */
struct Snapshot
{
    QString integrity;
    QMap<QString, QString> items; // "table Master", "schema", "file activityitems.ini" -> digest

    bool operator==(const Snapshot& other) const { return items == other.items; }
    /** The items that differ from another snapshot, for a failure message. */
    QString difference(const Snapshot& other) const;
};

Snapshot capture(const QString& dataDirectory);

/** Copies a folder with everything in it. */
bool copyFolder(const QString& from, const QString& to);

} // namespace KillHarness
