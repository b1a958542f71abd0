/*
 * Provides the scan command, which posts a file of scanner lines as one station's batch. Arguments
 * that need no database are checked first: the station name, the date, the feeder state and the
 * file itself. Only then is the installation opened, the main window's filter restored and the
 * station locked. ScanBatch parses the lines and its log is handed to ScanPosting. That log is
 * printed before the outcome is turned into an exit code.
 */
#include "cli_command.h"
#include "cli_prompter.h"
#include "scan_batch.h"
#include "scan_posting.h"
#include "scan_station.h"
#include "settings_files.h"
#include "workspace.h"

#include <QDate>
#include <QFile>

namespace {

const QCommandLineOption kStation(QStringLiteral("station"),
                                  QStringLiteral("scan: the scanning station, Station01 to Station20."),
                                  QStringLiteral("StationNN"));
const QCommandLineOption kRecordDate(QStringLiteral("date"),
                                     QStringLiteral("scan: the date the records are dated (today if not given)."),
                                     QStringLiteral("yyyy-MM-dd"));
const QCommandLineOption kState(QStringLiteral("state"),
                                QStringLiteral("scan: the default feeder state, live, pk or ft (Data/state.ini if "
                                               "not given)."),
                                QStringLiteral("STATE"));

int scan(CliContext& c)
{
    const QString stationName = c.parser.value(kStation);
    if (!ScanStation::names().contains(stationName))
        return Cli::failWith(QStringLiteral("scan needs --station Station01 to Station20"));
    QDate recordDate;
    if (c.parser.isSet(kRecordDate)) {
        // Qt::ISODate reads yyyy-MM-dd, and a malformed or impossible date comes back invalid and
        // is refused.
        recordDate = QDate::fromString(c.parser.value(kRecordDate), Qt::ISODate);
        if (!recordDate.isValid())
            return Cli::failWith(QStringLiteral("--date takes yyyy-MM-dd, not %1").arg(c.parser.value(kRecordDate)));
    }
    // Stays empty unless --state was given; the station's own feeder state fills it once the lock
    // is taken.
    std::optional<FeederState> state;
    if (c.parser.isSet(kState)) {
        const QString given = c.parser.value(kState);
        if (given == QLatin1String("live"))
            state = FeederState::Live;
        else if (given == QLatin1String("pk"))
            state = FeederState::PreKilled;
        else if (given == QLatin1String("ft"))
            state = FeederState::FrozenThawed;
        else
            return Cli::failWith(QStringLiteral("--state takes live, pk or ft, not %1").arg(given));
    }
    QFile file(c.arguments.at(0));
    if (!file.open(QIODevice::ReadOnly))
        return Cli::failWith(QStringLiteral("%1 could not be read: %2").arg(file.fileName(), file.errorString()));
    // The whole file is read and split before the installation opens, so an unreadable file fails
    // without opening it.
    const QStringList lines = ScanParser::splitLines(QString::fromUtf8(file.readAll()));

    QString error;
    if (!Cli::openInstallation(c.ws, c.installation, &error))
        return Cli::failWith(error);
    // As the scanning window starts: the main window's filter, the default activity date, the default feeder state.
    c.ws.filter.restore(c.ws.files().lines(SettingFile::FilterIni));
    // The default date is taken after the installation opens, from the workspace clock rather than
    // the system date.
    if (!recordDate.isValid())
        recordDate = c.ws.clock().today();

    // The lock is released when the station goes, whichever way this returns.
    ScanStation station(c.ws, c.prompter);
    // take fails when the station is held elsewhere; at that point nothing has been parsed or
    // posted.
    if (!station.take(stationName))
        return Cli::failWith(QStringLiteral("%1 is not free; nothing was posted").arg(stationName));
    if (!state)
        state = station.feederState();

    CliProgress progress;
    // A parse that gives nothing stops before posting. A parse that succeeds may still carry a log
    // of problems, and that log becomes the start of the posting's log.
    const std::optional<ScanParseResult> parsed = ScanBatch(c.ws, c.prompter).parse(stationName, lines, &progress);
    if (!parsed)
        return Cli::failWith(QStringLiteral("the scans could not be parsed; nothing was posted"));
    QStringList log = parsed->log;
    const ScanPosting::Outcome outcome =
        ScanPosting(c.ws, c.prompter).post(stationName, recordDate, *state, log, &progress);
    // Printed whatever the outcome, so a failed run still shows its reasons.
    if (!log.isEmpty()) {
        Cli::printLine(QStringLiteral("Error Log:"));
        for (const QString& line : std::as_const(log))
            Cli::printLine(line);
    }
    switch (outcome) {
    case ScanPosting::Outcome::Complete:
        return 0;
    // Posted, but with logged problems, so the exit is non-zero; a log of 1 line reads '1 line'
    // and a log of 3 reads '3 lines'.
    case ScanPosting::Outcome::CheckLog:
        return Cli::failWith(QStringLiteral("posted, but the error log holds %1 %2")
                                 .arg(log.size())
                                 .arg(log.size() == 1 ? QStringLiteral("line") : QStringLiteral("lines")));
    case ScanPosting::Outcome::NothingToPost:
        return Cli::failWith(QStringLiteral("nothing was posted"));
    case ScanPosting::Outcome::Failed:
        break;
    }
    return Cli::failWith(QStringLiteral("nothing was posted; the station's scans are kept for another try"));
}

} // namespace

QList<CliCommand> Cli::scanCommands()
{
    return {{QStringLiteral("scan"),
             {QStringLiteral("FILE")},
             QStringLiteral("parse and post a scan file as a scanning station's batch, printing the error log"),
             {kStation, kRecordDate, kState},
             scan}};
}
