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
 * released, at release() or when it goes. Also the default feeder state of `Data/state.ini`.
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

    /**
     * Takes the station's lock. A station another window holds is refused with the lock message; a name that is no
     * station, or a lock file that cannot be written, with an error. A station taken before is released first.
     */
    bool take(const QString& station);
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
    Workspace& m_ws;
    Prompter& m_prompter;
    QString m_station;
};
