#pragma once

#include <QString>
#include <QStringList>

class Prompter;
class Workspace;

/** The feeder state a scan batch's feedings default to, as `Data/state.ini` numbers it. */
enum class FeederState { Live = 0, PreKilled = 1, FrozenThawed = 2 };

/**
 * The scanning station a scanning window works under, and the lock file that keeps other workstations off it
 * (`StationNN.ini` in the data directory: its presence means a scanning window holds the station). The lock is
 * taken with an exclusive create, so two workstations can never both take it; only a lock this object took is
 * released, at release() or when it goes. The lock names the computer and the process that took it, so that a lock
 * left by a program that ended on this computer can be offered for release. Also the default feeder state of
 * `Data/state.ini`.
 */
class ScanStation
{
public:
    ScanStation(Workspace& ws, Prompter& prompter);
    ~ScanStation();
    ScanStation(const ScanStation&) = delete;
    ScanStation& operator=(const ScanStation&) = delete;

    /** "Station01" to "Station20". */
    static QStringList names();
    /** "You Must Select a Station.": the answer to no station, or a name that is none of ours. */
    static QString mustSelectMessage();
    /** "Close Without Processing?  Your data will be lost.": asked when a window with scans is closed. */
    static QString closeUnprocessedQuestion();

    /** "This Station is Currently Active for Another User.  Check the Scanner for the Correct Station Number." */
    static QString takenMessage();
    /** The question offering to release a lock left by a program no longer running on this computer. */
    static QString releaseEndedLockQuestion(const QString& station, qint64 pid);

    /**
     * Takes the station's lock. A station another window holds is refused with the lock message; a name that is no
     * station, or a lock file that cannot be written, with an error. A lock whose program ended on this computer is
     * offered for release first (Yes releases it and takes the station). A station taken before is released first.
     */
    bool take(const QString& station);
    /** The first station without a lock file (the one this object holds counts as free); empty when all are taken. */
    QString firstFreeStation() const;
    /** Deletes the lock file when this object took it. */
    void release();
    /** The station this object holds, or empty. */
    const QString& station() const { return m_station; }

    /** The lock file of a station. */
    QString lockFile(const QString& station) const;

    /** The default feeder state: the first line of `Data/state.ini`; Live when the file is missing or unreadable. */
    FeederState feederState() const;
    bool setFeederState(FeederState state, QString* error = nullptr) const;

private:
    /** The process that took a lock on this computer, when the lock says so; 0 for a lock of another computer, an
     *  empty lock (written before locks named their holder) or one that cannot be read. */
    qint64 localHolder(const QString& station) const;

    Workspace& m_ws;
    Prompter& m_prompter;
    QString m_station;
};
