/*
 * Keeps the per-workstation print rows of the reports table. copyTemplates copies every template
 * row (Pc null or empty) that this workstation lacks, inside one immediate transaction. apply
 * reads the first row for a title and workstation each time a report runs.
 */
#include "report_settings_store.h"

#include "database.h"

#include <QSqlQuery>

namespace ReportSettingsStore {

int copyTemplates(Database& db, const QString& workstation, QString* error)
{
    // An immediate transaction takes the write lock at the start, so the check for an existing row
    // and the insert that follows see the same state.
    Transaction tx(db, Transaction::Mode::Immediate);
    if (!tx.isActive()) {
        if (error)
            *error = tx.error();
        return -1;
    }
    QSqlQuery templates;
    if (!db.select(templates,
                   QStringLiteral("SELECT Report, Printer, Orientation, Paper, Preview FROM reports "
                                  "WHERE Pc IS NULL OR Pc = '' ORDER BY %1")
                       .arg(Database::tableOrder()),
                   {}, error))
        return -1;
    // The template rows are read into memory and the query is finished before any insert runs, so
    // no read is still open on the table while it is written.
    QList<QVariantList> rows;
    while (templates.next())
        rows << QVariantList{templates.value(0), templates.value(1), templates.value(2), templates.value(3),
                             templates.value(4)};
    templates.finish();

    int added = 0;
    for (const QVariantList& row : rows) {
        // A template whose Report already has a row for this workstation is skipped, so a second
        // run adds 0.
        if (db.scalar(QStringLiteral("SELECT 1 FROM reports WHERE Report = ? AND Pc = ?"), {row[0], workstation})
                .isValid())
            continue;
        if (!db.exec(QStringLiteral("INSERT INTO reports (Report, Printer, Orientation, Paper, Preview, Pc) "
                                    "VALUES (?, ?, ?, ?, ?, ?)"),
                     row + QVariantList{workstation}, error))
            return -1;
        ++added;
    }
    if (!tx.commit(error))
        return -1;
    return added;
}

std::optional<Applied> apply(Database& db, const QString& title, const QString& workstation, QString* error)
{
    Applied applied;
    // No title means nothing to look up: stored stays false and the defaults apply.
    if (title.isEmpty())
        return applied;
    QSqlQuery q;
    if (!db.select(q,
                   QStringLiteral("SELECT Printer, Orientation, Preview FROM reports WHERE Report = ? AND Pc = ? "
                                  "ORDER BY %1 LIMIT 1")
                       .arg(Database::tableOrder()),
                   {title, workstation}, error))
        return std::nullopt;
    // No matching row is not an error; the default Applied is returned.
    if (!q.next())
        return applied;
    applied.stored = true;
    applied.printer = q.value(0).toString();
    applied.landscape = q.value(1).toString() == QLatin1String("orLandscape");
    applied.toPrinter = q.value(2).toString() == QLatin1String("No");
    return applied;
}

} // namespace ReportSettingsStore
