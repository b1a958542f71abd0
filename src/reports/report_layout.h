#pragma once

#include "report_definition.h"
#include "report_pages.h"
#include "report_query.h"
#include "selection_formula.h"

#include <QDateTime>
#include <QMap>
#include <QString>
#include <optional>

class Database;

/**
 * Lays a report out into pages: report header, page headers and footers, group headers and footers, one detail band
 * per row (or one label per row on a label sheet), with every placeholder filled in, photos and the logo read,
 * chart points collected and subreports run for their rows. Page.Count is known because the pages are laid out in
 * full before the texts that show it are filled in.
 */
namespace ReportLayout {

struct Context
{
    Database* db = nullptr;          // photos, the logo and subreport rows are read from it
    QString installationPath;        // subreports are found as the program finds reports
    QString installedReportsFolder;  // empty: the folder installed with the program
    QString title;                   // {Report.Title}; empty: the definition's title
    QDateTime printDate;             // {Report.PrintDate}
    bool usDateFormat = true;        // the setup's date format for the "date" and "datetime" formats
    QMap<QString, ParameterValue> params;
};

/** The pages of the report for its rows; nullopt with the reason (a subreport that cannot be read, ...) otherwise. */
std::optional<LaidOutReport> layOut(const ReportDefinition& report, const ReportRows& rows, const Context& context,
                                    QString* error);

} // namespace ReportLayout
