#pragma once

#include <QString>

class Database;

/** The per-workstation print settings rows of `reports`, copied from the template rows (those with an empty Pc). */
namespace ReportSettingsStore {

/** Adds, for every template row without a row of this workstation, a copy with Pc set; returns the rows added. */
int copyTemplates(Database& db, const QString& workstation, QString* error);

} // namespace ReportSettingsStore
