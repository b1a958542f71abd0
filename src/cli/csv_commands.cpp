// The commands of CSV import and export.
#include "cli_command.h"
#include "cli_prompter.h"
#include "csv_export.h"
#include "csv_format.h"
#include "csv_import.h"
#include "csv_values.h"
#include "schema.h"
#include "workspace.h"

#include <QFileInfo>

namespace {

// The same option names an export format for csv-export and an import format for csv-import;
// csv-import cannot run without it.
const QCommandLineOption kFormat(QStringLiteral("format"),
                                 QStringLiteral("csv-import, csv-export: a format saved by the wizard in the program "
                                                "folder (NAME.imp or NAME.int; NAME.exp)."),
                                 QStringLiteral("NAME"));

/** A status line the command line does not show; the run never stops on its own. */
bool keepGoing(const QString&, int)
{
    return true;
}

int csvExport(CliContext& c)
{
    // The table name is checked against the schema before the installation is opened, so a wrong
    // name fails at once.
    const Schema::Table* table = Schema::table(c.arguments.at(0));
    if (!table)
        return Cli::failWith(CsvValues::notOurTable(c.arguments.at(0)));
    CsvExportRequest request;
    request.table = table->name;
    // The path is made absolute against the current directory, and the success line prints it in
    // that absolute form.
    request.path = QFileInfo(c.arguments.at(1)).absoluteFilePath();
    if (c.parser.isSet(kFormat)) {
        QString error;
        const std::optional<CsvFormat> format =
            CsvFormats(c.ws.programFolder()).load(CsvFormat::Kind::Export, c.parser.value(kFormat), &error);
        if (!format)
            return Cli::failWith(QStringLiteral("%1 (%2)").arg(error, c.parser.value(kFormat)));
        // A saved format decides the fields, whether a header line is written and whether values
        // are quoted.
        request.fields = format->exportFields;
        request.header = format->header;
        request.quotes = format->quotes;
    } else {
        // Without a format: every field, named in a header line, each value in quotes.
        request.fields = table->fieldNames();
        request.header = true;
        request.quotes = true;
    }
    // The request is checked before the installation is opened, so a refused field list or format
    // fails without opening anything.
    const QString refused = CsvExport::check(request);
    if (!refused.isEmpty())
        return Cli::failWith(refused);
    QString error;
    if (!Cli::openInstallation(c.ws, c.installation, &error))
        return Cli::failWith(error);
    const CsvExport::Result result = CsvExport(c.ws, c.prompter).run(request, keepGoing);
    // Failed and Nothing both end with the result's message and status 1; only a completed run
    // prints the count.
    if (result.outcome == CsvExport::Outcome::Failed)
        return Cli::failWith(result.message);
    if (result.outcome == CsvExport::Outcome::Nothing)
        return Cli::failWith(result.message);
    Cli::printLine(QStringLiteral("%1 records exported to %2").arg(result.written).arg(request.path));
    return 0;
}

int csvImport(CliContext& c)
{
    const Schema::Table* table = Schema::table(c.arguments.at(0));
    if (!table)
        return Cli::failWith(CsvValues::notOurTable(c.arguments.at(0)));
    // Unlike export, import has no default, so the mapping from columns to fields must come from a
    // saved format.
    if (!c.parser.isSet(kFormat))
        return Cli::failWith(QStringLiteral("csv-import needs --format NAME, an import format saved by the wizard"));
    const CsvFormats formats(c.ws.programFolder());
    const QString name = c.parser.value(kFormat);
    CsvFormat::Kind kind = CsvFormat::Kind::Import;
    // The name is tried first as an Import format and then as a NetImport format, so if both files
    // exist the Import one is used; an invalid name fails both tries.
    if (!CsvFormats::isValidName(name) || !QFileInfo::exists(formats.path(kind, name))) {
        kind = CsvFormat::Kind::NetImport;
        if (!CsvFormats::isValidName(name) || !QFileInfo::exists(formats.path(kind, name)))
            return Cli::failWith(QStringLiteral("no import format %1 in %2").arg(name, c.ws.programFolder()));
    }
    QString error;
    const std::optional<CsvFormat> format = formats.load(kind, name, &error);
    if (!format)
        return Cli::failWith(QStringLiteral("%1 (%2)").arg(error, name));
    CsvImportRequest request;
    request.table = table->name;
    request.kind = kind;
    request.path = QFileInfo(c.arguments.at(1)).absoluteFilePath();
    // A header line is honoured only for Import formats; for NetImport it is never set, whatever
    // the format holds.
    request.header = kind == CsvFormat::Kind::Import && format->header;
    request.mappings = format->mappings;
    // The installation is opened only after the table, the name and the format have all passed
    // their checks.
    if (!Cli::openInstallation(c.ws, c.installation, &error))
        return Cli::failWith(error);
    // The run gets the prompter, so any question it puts is answered as CliPrompter answers it,
    // and an unanswered question makes main fail the run even on success.
    const CsvImport::Result result = CsvImport(c.ws, c.prompter).run(request, keepGoing);
    if (result.outcome == CsvImport::Outcome::Failed)
        return Cli::failWith(result.message);
    if (result.outcome == CsvImport::Outcome::Nothing)
        return Cli::failWith(result.message);
    Cli::printLine(QStringLiteral("%1 records imported into %2").arg(result.stored).arg(table->name));
    return 0;
}

} // namespace

// Both commands take TABLE and a file after INSTALL; main checks that count before either one
// runs.
QList<CliCommand> Cli::csvCommands()
{
    return {{QStringLiteral("csv-export"),
             {QStringLiteral("TABLE"), QStringLiteral("OUT.csv")},
             QStringLiteral("export a table's rows to a CSV file (every field, or a saved export format)"),
             {kFormat},
             csvExport},
            {QStringLiteral("csv-import"),
             {QStringLiteral("TABLE"), QStringLiteral("IN.csv")},
             QStringLiteral("import a CSV or name-value file into a table with a saved import format; all or nothing"),
             {kFormat},
             csvImport}};
}
