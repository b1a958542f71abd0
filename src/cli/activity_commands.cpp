/*
 * Registers the picklist command, which turns --list into a pick list kind, opens the
 * installation, restores the stored animal filter and computes the list with a silent gauge. The
 * rows are then read back from the database through PickList::csvLines. With --pdf the report is
 * written first, and the rows follow only if --csv is also given. Otherwise the rows go to
 * standard output or, with --csv, into a file that is replaced only when it is written whole. The
 * checks on --list and --date run before the installation is opened, so a bad value fails without
 * opening it.
 */
#include "cli_command.h"
#include "pick_list.h"
#include "progress.h"
#include "report_runner.h"
#include "settings_files.h"
#include "workspace.h"

#include <QDate>
#include <QSaveFile>
#include <cstdio>

namespace {

// The value is compared exactly: only today, future and problem are accepted, and any other value,
// or none, fails before the installation is opened.
const QCommandLineOption kList(QStringLiteral("list"), QStringLiteral("picklist: today, future or problem."),
                               QStringLiteral("LIST"));
const QCommandLineOption kDate(QStringLiteral("date"),
                               QStringLiteral("picklist: the processing date of the future list (today if not given)."),
                               QStringLiteral("yyyy-MM-dd"));
const QCommandLineOption kCsv(QStringLiteral("csv"),
                              QStringLiteral("picklist: write the rows to FILE instead of standard output."),
                              QStringLiteral("FILE"));

int picklist(CliContext& c)
{
    const QString list = c.parser.value(kList);
    PickList::Kind kind;
    if (list == QLatin1String("today"))
        kind = PickList::Kind::Daily;
    else if (list == QLatin1String("future"))
        kind = PickList::Kind::Future;
    else if (list == QLatin1String("problem"))
        kind = PickList::Kind::Problem;
    else
        return Cli::failWith(QStringLiteral("picklist needs --list today, future or problem"));

    // Stays invalid unless --date is given; after opening, that invalid state is what makes it
    // fall back to today.
    QDate processing;
    if (c.parser.isSet(kDate)) {
        // --date is refused for the today and problem lists even when it is a valid date, so it is
        // never quietly ignored.
        if (kind != PickList::Kind::Future)
            return Cli::failWith(QStringLiteral("--date is the processing date of the future list only"));
        // Strict ISO parsing: an impossible day such as February 30 gives an invalid date, and the
        // command fails quoting the text as given.
        processing = QDate::fromString(c.parser.value(kDate), Qt::ISODate);
        if (!processing.isValid())
            return Cli::failWith(QStringLiteral("--date takes yyyy-MM-dd, not %1").arg(c.parser.value(kDate)));
    }

    QString error;
    if (!Cli::openInstallation(c.ws, c.installation, &error))
        return Cli::failWith(error);
    // Today comes from the workspace clock, so a run with --now uses the day of that fixed moment.
    if (!processing.isValid())
        processing = c.ws.clock().today();
    // The animals the main window would show: its filter as this installation last stored it.
    c.ws.filter.restore(c.ws.files().lines(SettingFile::FilterIni));

    // The command line shows no gauge for the computation.
    NullProgress progress;
    PickList pickList(c.ws, progress);
    PickList::Result result;
    // compute fills result; of it only pickDate is used here, and only for the report title.
    if (!pickList.compute(kind, processing, &result, &error))
        return Cli::failWith(error);
    // With --pdf alone the command ends after the report. With --pdf and --csv the report is
    // written first, and a failed report stops before any rows are written.
    if (c.parser.isSet(Cli::pdfOption())) {
        ReportRequest request;
        request.report = PickList::reportFile(kind);
        request.title = PickList::reportTitle(kind, result.pickDate, c.ws.usDateFormat);
        request.settingsTitle = PickList::settingsTitle(kind);
        if (const int status = Cli::writeReportPdf(c, request, {}, c.parser.value(Cli::pdfOption())); status != 0)
            return status;
        if (!c.parser.isSet(kCsv))
            return 0; // the report was asked for, not the rows
    }
    // The rows come from the database rather than from result, so they are whatever compute left
    // there.
    const std::optional<QStringList> lines = PickList::csvLines(c.ws.db(), &error);
    if (!lines)
        return Cli::failWith(error);
    // Every row, the last one included, ends with a newline; an empty list gives a single newline.
    const QByteArray text = (lines->join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8();
    if (!c.parser.isSet(kCsv)) {
        std::fwrite(text.constData(), 1, size_t(text.size()), stdout);
        return 0;
    }
    // QSaveFile replaces the target only on commit, so a failed or short write leaves any earlier
    // file as it was.
    QSaveFile file(c.parser.value(kCsv));
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit())
        return Cli::failWith(QStringLiteral("%1 could not be written: %2").arg(file.fileName(), file.errorString()));
    return 0;
}

} // namespace

// One command; --pdf is listed among its options so that main accepts it for picklist.
QList<CliCommand> Cli::activityCommands()
{
    return {{QStringLiteral("picklist"),
             {},
             QStringLiteral("compute a feeding pick list into feedpick; write its rows as CSV and/or its report"),
             {kList, kDate, kCsv, Cli::pdfOption()},
             picklist}};
}
