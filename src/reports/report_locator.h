#pragma once

#include <QString>

/**
 * Finds report definition files as the program runs them: by name in the installation's `Reports/` folder first,
 * then in the program's own report folder. A name is a plain file name; it never leads out of those folders.
 */
namespace ReportLocator {

/** Why a text cannot be a report name (empty, or holding a folder part), or an empty text when it can. */
QString nameError(const QString& name);

/**
 * The path of the report with the given name (".rpt" added when missing), or an empty text with the reason in
 * error. installedFolder is the program's own report folder (Paths::installedReportsFolder() when empty).
 */
QString find(const QString& name, const QString& installationPath, QString* error,
             const QString& installedFolder = QString());

/**
 * For callers that accept a file path as well (the command line): a text with a folder part is taken as a path
 * to a definition file, anything else is found by name as find() does.
 */
QString findNameOrPath(const QString& text, const QString& installationPath, QString* error,
                       const QString& installedFolder = QString());

} // namespace ReportLocator
