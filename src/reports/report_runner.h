#pragma once

#include "prompter.h"
#include "report_pages.h"
#include "selection_formula.h"
#include "shell_messages.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>

class Prompter;
class Workspace;

/** What a command asks of the report runner: the report, its selection, prompt lists, settings, title, file name. */
struct ReportRequest
{
    QString report;                         // a report name, found in Reports/ as the program finds reports
    bool isPath = false;                    // report is a path to a definition file (custom reports, vexlo-cli)
    std::optional<QString> selection;       // replaces the report's own selection when given
    QMap<QString, QStringList> promptLists; // the values offered for a parameter, in order
    QMap<QString, Prompter::Dates> offeredDates; // the dates first offered for a date parameter; else today
    QString settingsTitle;                  // empty: no stored settings (the preview, the report's own page)
    QString title;                          // empty: the report's own title
    QString exportFileName;                 // the file name proposed when exporting from the preview
    QString previewCaption;                 // the preview window's caption; empty: the title
    // Filled by the runner for the preview: this workstation's stored printer, which Print in the preview uses
    // (empty: the default printer).
    QString printer;

    /** Where stored settings send the pages: their own preview choice, always the preview, or always the printer. */
    enum class Output { StoredChoice, Preview, PrinterWhenStored };
    Output output = Output::StoredChoice; // without stored settings the preview opens in every case
};

/** Where a finished report goes: the preview window or a printer (the windows), a PDF file (the command line). */
class ReportOutput
{
public:
    virtual ~ReportOutput() = default;
    /**
     * Shows the pages in the preview window (zoom, page through, print on the request's printer, export to PDF).
     */
    virtual bool preview(const LaidOutReport& report, const ReportRequest& request, QString* error) = 0;
    /** Prints the pages on the named printer (empty: the default printer). */
    virtual bool print(const LaidOutReport& report, const QString& printer, QString* error) = 0;
};

/**
 * Runs a report in its fixed order: reads the definition afresh, takes the command's selection, asks for the
 * report's parameters (offering the command's prompt lists), applies this workstation's stored settings for the
 * settings title (printer, orientation, preview or print), sets the title, reads the rows and lays out the pages,
 * and hands them to the output. Every failure is reported through the prompter and changes no data.
 */
class ReportRunner
{
public:
    /** NoRecords: the selection found no rows; the keeper was told and nothing was shown or printed. */
    enum class Outcome { Previewed, Printed, NoRecords, Cancelled, Failed };

    /** What a run whose selection finds no rows says (a page without rows would be blank). */
    static QString noRecordsMessage() { return ShellMessages::noRecordsToPrint(); }

    ReportRunner(Workspace& ws, Prompter& prompter, ReportOutput& output);

    /**
     * Values given beforehand (vexlo-cli --param): these parameters are not asked for. A text value is read as the
     * parameter's type says: a number, a date as yyyy-MM-dd, a range as a range of such dates.
     */
    void setGivenParameters(const QMap<QString, ParameterValue>& values) { m_given = values; }
    /** Off where no one can answer (the command line): a parameter not given beforehand fails the run, naming it. */
    void setAskParameters(bool ask) { m_ask = ask; }

    Outcome run(const ReportRequest& request);

    /** The message of the last run that failed or found no records, as it was shown. */
    const QString& lastError() const { return m_lastError; }

private:
    Workspace& m_ws;
    Prompter& m_prompter;
    ReportOutput& m_output;
    QMap<QString, ParameterValue> m_given;
    bool m_ask = true;
    QString m_lastError;
};
