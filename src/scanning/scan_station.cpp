#include "scan_station.h"

#include "prompter.h"
#include "workspace.h"

#include <QCoreApplication>
#include <QFile>
#include <QSysInfo>

#include <cerrno>
#include <csignal>

namespace {

/** Whether a process of this computer is still running (one of another user counts as running). */
bool processRunning(qint64 pid)
{
    if (pid <= 0)
        return false;
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

/** What a lock file holds: the computer's name and the process id, a line each. */
QByteArray lockContents()
{
    return QSysInfo::machineHostName().toUtf8() + '\n' + QByteArray::number(QCoreApplication::applicationPid()) + '\n';
}

} // namespace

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
    // A lock whose program ended on this computer (a crash) is the keeper's to release; one of another computer, or
    // of a program still running, is never touched.
    if (lock.exists()) {
        const qint64 holder = localHolder(station);
        if (holder > 0 && !processRunning(holder) &&
            m_prompter.ask(Prompter::Kind::Confirmation, Prompter::Buttons::YesNo,
                           releaseEndedLockQuestion(station, holder)) == Prompter::Answer::Yes &&
            localHolder(station) == holder) // unchanged while the question was open
            QFile::remove(lockFile(station));
    }
    // An exclusive create: of two workstations choosing the same station at once, only one makes the file.
    if (lock.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        const QByteArray contents = lockContents();
        const bool written = lock.write(contents) == contents.size();
        lock.close();
        if (!written) {
            const QString why = lock.errorString();
            QFile::remove(lockFile(station));
            m_prompter.error(QStringLiteral("The lock file of %1 could not be written: %2").arg(station, why));
            return false;
        }
        m_station = station;
        return true;
    }
    if (lock.exists()) {
        m_prompter.information(takenMessage());
    } else {
        m_prompter.error(
            QStringLiteral("The lock file of %1 could not be written: %2").arg(station, lock.errorString()));
    }
    return false;
}

qint64 ScanStation::localHolder(const QString& station) const
{
    QFile lock(lockFile(station));
    if (!lock.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> lines = lock.read(1024).split('\n');
    if (lines.size() < 2 || QString::fromUtf8(lines.at(0)).trimmed() != QSysInfo::machineHostName())
        return 0;
    bool ok = false;
    const qint64 pid = lines.at(1).trimmed().toLongLong(&ok);
    return ok && pid > 0 ? pid : 0;
}

QString ScanStation::firstFreeStation() const
{
    for (const QString& name : names()) {
        if (name == m_station || !QFile::exists(lockFile(name)))
            return name;
    }
    return QString();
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

QString ScanStation::takenMessage()
{
    return QStringLiteral(
        "This Station is Currently Active for Another User.  Check the Scanner for the Correct Station Number.");
}

QString ScanStation::releaseEndedLockQuestion(const QString& station, qint64 pid)
{
    return QStringLiteral("%1 is locked by a program that is no longer running on this computer (process %2).  "
                          "Release the lock and use %1?")
        .arg(station)
        .arg(pid);
}

QString ScanStation::closeUnprocessedQuestion()
{
    return QStringLiteral("Close Without Processing?  Your data will be lost.");
}
