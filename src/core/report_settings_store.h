#pragma once

#include <QString>
#include <optional>

class Database;

/** The per-workstation print settings rows of `reports`, copied from the template rows (those with an empty Pc). */
namespace ReportSettingsStore {

/** Adds, for every template row without a row of this workstation, a copy with Pc set; returns the rows added. */
int copyTemplates(Database& db, const QString& workstation, QString* error);

/** How a report runs on this workstation under a settings title. */
struct Applied
{
    bool stored = false;    // a row was found; otherwise the report's own printer settings and the preview apply
    QString printer;        // empty: the default printer
    bool landscape = false; // only the exact text "orLandscape" turns the page
    bool toPrinter = false; // only the exact text "No" prints without the preview
};

/**
 * The settings of the title for the workstation, read when the report runs (so a change in the Setup dialog applies
 * to the next run). No row, or no title, is not an error: nothing is stored and the defaults apply. nullopt with the
 * database's message on a failure.
 */
std::optional<Applied> apply(Database& db, const QString& title, const QString& workstation, QString* error);

} // namespace ReportSettingsStore
