/*
 * Registers the command line's report command and the PDF writer it shares through
 * Cli::writeReportPdf. The handler checks --pdf and parses every --param before opening the
 * installation, so bad arguments fail without touching it. It then resolves the report argument to
 * a definition path, fills a ReportRequest and hands it on. writeReportPdf runs a ReportRunner
 * with a silent prompter and a PdfReportOutput, so no question is ever asked, and it turns the
 * outcome into the exit code and one printed line.
 */
#include "cli_command.h"
#include "pdf_report_output.h"
#include "prompter.h"
#include "report_locator.h"
#include "report_runner.h"
#include "workspace.h"

namespace {

// Checked with isSet, so the request's selection is set only when this option is given.
const QCommandLineOption kWhere(QStringLiteral("where"),
                                QStringLiteral("report: a selection formula that replaces the report's own."),
                                QStringLiteral("FORMULA"));
const QCommandLineOption kParam(QStringLiteral("param"),
                                QStringLiteral("report: the value of a parameter of the report (repeat for each, and "
                                               "once per value of a parameter that takes several); a range of "
                                               "dates as FROM..TO, dates as yyyy-MM-dd."),
                                QStringLiteral("NAME=VALUE"));
const QCommandLineOption kTitle(QStringLiteral("title"),
                                QStringLiteral("report: the title printed instead of the "
                                               "report's own."),
                                QStringLiteral("TEXT"));

/** The --param values by name; nullopt with the reason when one is not NAME=VALUE. */
std::optional<QMap<QString, ParameterValue>> givenParameters(const QStringList& texts, QString* error)
{
    // Keys keep the spelling they first had and later ones match it case-insensitively, so --param
    // Kind=a --param kind=b gives Kind with the list a, b.
    QMap<QString, ParameterValue> values;
    for (const QString& text : texts) {
        // Split at the first '=': in A=B=C the name is A and the value is B=C, which keeps any
        // spaces it has.
        const qsizetype equals = text.indexOf(QLatin1Char('='));
        const QString name = text.left(equals).trimmed();
        if (equals < 0 || name.isEmpty()) {
            *error = QStringLiteral("--param takes NAME=VALUE, not %1").arg(text);
            return std::nullopt;
        }
        const QString value = text.mid(equals + 1);
        // Any '..' in the value makes it a range with both ends trimmed, so ' a .. b ' gives the
        // range a to b.
        const qsizetype dots = value.indexOf(QStringLiteral(".."));
        // The same name again adds a value: a parameter that takes several (a single one refuses a list).
        const auto known = std::find_if(values.keyValueBegin(), values.keyValueEnd(), [&](const auto& kv) {
            return !kv.first.compare(name, Qt::CaseInsensitive);
        });
        if (known != values.keyValueEnd()) {
            ParameterValue& earlier = values[known->first];
            // A range cannot be combined with a repeat in either order: a range given first or a
            // range given later both stop the parsing.
            if (earlier.isRange || dots >= 0) {
                *error = QStringLiteral("--param %1 is given twice, and one of them is a range").arg(name);
                return std::nullopt;
            }
            // The second value turns the stored single into a list that starts with it; a third
            // value is simply appended.
            if (!earlier.isList)
                earlier = ParameterValue::list({earlier.value});
            earlier.values << value;
            continue;
        }
        values.insert(name, dots < 0
                                ? ParameterValue::single(value)
                                : ParameterValue::range(value.left(dots).trimmed(), value.mid(dots + 2).trimmed()));
    }
    return values;
}

int report(CliContext& c)
{
    // Checked first, so a missing output file is reported before the parameters are parsed or the
    // installation is opened.
    if (!c.parser.isSet(Cli::pdfOption()))
        return Cli::failWith(QStringLiteral("report needs --pdf OUT, the PDF file to write"));
    QString error;
    const std::optional<QMap<QString, ParameterValue>> given = givenParameters(c.parser.values(kParam), &error);
    if (!given)
        return Cli::failWith(error);
    if (!Cli::openInstallation(c.ws, c.installation, &error))
        return Cli::failWith(error);
    // A name is found as the program finds reports; a text with a folder part is a path to a definition.
    const QString path = ReportLocator::findNameOrPath(c.arguments.value(0), c.ws.installationPath(), &error);
    if (path.isEmpty())
        return Cli::failWith(error);

    // isPath is set because the locator has already turned a name into a path.
    ReportRequest request;
    request.report = path;
    request.isPath = true;
    if (c.parser.isSet(kWhere))
        request.selection = c.parser.value(kWhere);
    request.title = c.parser.value(kTitle);
    return Cli::writeReportPdf(c, request, *given, c.parser.value(Cli::pdfOption()));
}

} // namespace

namespace Cli {

const QCommandLineOption& pdfOption()
{
    static const QCommandLineOption option(QStringLiteral("pdf"),
                                           QStringLiteral("picklist, report: write the report into the PDF file FILE."),
                                           QStringLiteral("FILE"));
    // A function-local static, so every command that lists this option shares one option object.
    return option;
}

int writeReportPdf(CliContext& c, const ReportRequest& request, const QMap<QString, ParameterValue>& given,
                   const QString& pdfPath)
{
    // Nobody answers questions here: a parameter not given is an error naming it, and so is every failure.
    SilentPrompter silent;
    // The runner's preview and print paths both end in this output, so either outcome means the
    // file was written, and pagesWritten then holds its page count.
    PdfReportOutput output(pdfPath);
    ReportRunner runner(c.ws, silent, output);
    runner.setGivenParameters(given);
    runner.setAskParameters(false);
    // Failed, and any outcome not listed here, falls through to the runner's own last error.
    switch (runner.run(request)) {
    case ReportRunner::Outcome::Previewed:
    case ReportRunner::Outcome::Printed:
        Cli::printLine(QStringLiteral("%1: %2 page(s) written").arg(pdfPath).arg(output.pagesWritten()));
        return 0;
    case ReportRunner::Outcome::NoRecords:
        // No file at all: an empty PDF would print a blank page.
        return Cli::failWith(QStringLiteral("%1 The selection finds no rows; nothing was written to %2")
                                 .arg(runner.lastError(), pdfPath));
    case ReportRunner::Outcome::Cancelled:
        return Cli::failWith(QStringLiteral("the report was cancelled; nothing was written"));
    case ReportRunner::Outcome::Failed:
        break;
    }
    return Cli::failWith(runner.lastError());
}

} // namespace Cli

// One command taking the report as its single argument; the options listed are the ones the parser
// accepts for it.
QList<CliCommand> Cli::reportCommands()
{
    return {{QStringLiteral("report"),
             {QStringLiteral("FILE.rpt")},
             QStringLiteral("run a report (a name found as the program finds reports, or a path) into --pdf OUT"),
             {kWhere, kParam, kTitle, Cli::pdfOption()},
             report}};
}
