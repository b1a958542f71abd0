#include "scan_station.h"

#include "prompter.h"
#include "workspace.h"

#include <QFile>

ScanStation::ScanStation(Workspace& ws, Prompter& prompter) : m_ws(ws), m_prompter(prompter) {}

ScanStation::~ScanStation()
{
    release();
}

QStringList ScanStation::names()
{
    QStringList list;
    for (int n = 1; n <= 20; ++n)
        list << QStringLiteral("Station%1").arg(n, 2, 10, QLatin1Char('0'));
    return list;
}

QString ScanStation::lockFile(const QString& station) const
{
    return m_ws.dataDirectory() + station + QStringLiteral(".ini");
}

bool ScanStation::take(const QString& station)
{
    if (!m_station.isEmpty() && m_station == station)
        return true;
    release();
    // The name becomes a file name: only our own station names are taken.
    if (!names().contains(station)) {
        m_prompter.information(mustSelectMessage());
        return false;
    }
    QFile lock(lockFile(station));
    // An exclusive create: of two workstations choosing the same station at once, only one makes the file.
    if (lock.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        lock.close();
        m_station = station;
        return true;
    }
    if (lock.exists()) {
        m_prompter.information(QStringLiteral("This Station is Currently Active for Another User.  Check the Scanner "
                                              "for the Correct Station Number."));
    } else {
        m_prompter.error(
            QStringLiteral("The lock file of %1 could not be written: %2").arg(station, lock.errorString()));
    }
    return false;
}

void ScanStation::release()
{
    if (m_station.isEmpty())
        return;
    QFile::remove(lockFile(m_station));
    m_station.clear();
}

FeederState ScanStation::feederState() const
{
    const SettingsFiles files = m_ws.files();
    if (!files.exists(SettingFile::StateIni))
        return FeederState::Live;
    const QString line = files.line(SettingFile::StateIni, 1).trimmed();
    if (line == QLatin1String("1"))
        return FeederState::PreKilled;
    if (line == QLatin1String("2"))
        return FeederState::FrozenThawed;
    return FeederState::Live;
}

bool ScanStation::setFeederState(FeederState state, QString* error) const
{
    return m_ws.files().writeLines(SettingFile::StateIni, {QString::number(static_cast<int>(state))}, error);
}

QString ScanStation::mustSelectMessage()
{
    return QStringLiteral("You Must Select a Station.");
}

QString ScanStation::closeUnprocessedQuestion()
{
    return QStringLiteral("Close Without Processing?  Your data will be lost.");
}
