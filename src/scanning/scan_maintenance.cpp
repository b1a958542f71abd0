/*
 * Carries out the scanning window's bulk commands on the workspace database, asking and reporting
 * through the Prompter and moving the optional Progress gauge. The scan-driven commands first run
 * the code parse into the station's scan rows, then read those rows back inside one immediate
 * transaction, resolve each code to an animal and check the main window's filter before writing.
 * changeScanned is the shared loop for inactivating and rack removal, handing each animal to a
 * visitor lambda; completeAudit walks every coded animal instead and retires the unscanned ones.
 * Messages come only after the transaction block has ended.
 */
#include "scan_maintenance.h"

#include "codes.h"
#include "export_files.h"
#include "database.h"
#include "inventory_audit_sheet.h"
#include "progress.h"
#include "prompter.h"
#include "rack_placement.h"
#include "scan_batch.h"
#include "selection_formula.h"
#include "workspace.h"

#include <QDir>
#include <QSet>
#include <QSqlQuery>

namespace {

// Shown after an audit that retired animals and after the inventory export parse.
const QString kComplete = QStringLiteral("Posting of Records is Complete.");

/** Runs a statement and tells how many rows it changed. */
bool execCounting(Database& db, const QString& sql, const QVariantList& values, int* changed, QString* error)
{
    QSqlQuery q = db.query();
    if (!q.prepare(sql)) {
        *error = Database::errorText(q);
        return false;
    }
    for (const QVariant& v : values)
        q.addBindValue(v);
    if (!q.exec()) {
        *error = Database::errorText(q);
        return false;
    }
    *changed = q.numRowsAffected();
    return true;
}

/** The station's scanned codes in `Num` order. */
bool scannedCodes(Database& db, const QString& station, QStringList* codes, QString* error)
{
    QSqlQuery q;
    // Num order is the order the parse inserted the rows, so codes are visited in scan order;
    // codes are appended to whatever the list already holds.
    if (!db.select(q, QStringLiteral("SELECT Codeid FROM scan WHERE Station = ? ORDER BY Num"), {station}, error))
        return false;
    while (q.next())
        *codes << q.value(0).toString();
    return true;
}

ReportRequest stationReport(const QString& report, const QString& station)
{
    ReportRequest r;
    r.report = report;
    // Only this station's scans: several workstations share the table.
    r.selection = FormulaText::equals(QStringLiteral("scan"), QStringLiteral("Station"), station);
    return r;
}

} // namespace

ScanMaintenance::ScanMaintenance(Workspace& ws, Prompter& prompter, Progress* progress)
    : m_ws(ws), m_prompter(prompter), m_progress(progress)
{
}

void ScanMaintenance::phase(const QString& text)
{
    if (m_progress)
        m_progress->setPhase(text);
}

bool ScanMaintenance::parse(const QString& station, const QStringList& lines)
{
    // Only whether the parse gave a result matters here; callers read the station's scan rows from
    // the table afterwards.
    return ScanBatch(m_ws, m_prompter).parseCodes(station, lines).has_value();
}

bool ScanMaintenance::isShown(const QString& id, bool* shown, QString* error) const
{
    // Not shown and a failed check both give nullopt; only a non-empty failure text marks the
    // failure, so an empty one means the filter hides the animal.
    QString failure;
    *shown = m_ws.filter.shownMorph(m_ws.db(), id, &failure).has_value();
    if (!failure.isEmpty()) {
        *error = failure;
        return false;
    }
    return true;
}

std::optional<QString> ScanMaintenance::animalOf(const QString& code, QString* error) const
{
    // The parse has cased the codes already: they are looked up exactly as they stand.
    return Codes::lookupAnimalId(m_ws.db(), code, QStringLiteral("X"), Codes::UnknownCaseMode::AsScanned, error);
}

bool ScanMaintenance::recodeAllAnimals()
{
    return recode(QStringLiteral("This process will require ALL animals have new barcodes printed and afixed to "
                                 "enclosures.  Are you SURE you want to continue?"),
                  Codes::renumberAnimals, QStringLiteral("There are no animals: no code was given."),
                  QStringLiteral(" animals were given new codes."));
}

bool ScanMaintenance::recodeAllRacks()
{
    return recode(QStringLiteral("This process will require ALL Racks have new barcodes printed and afixed to them.  "
                                 "Are you SURE you want to continue?"),
                  Codes::renumberRacks, QStringLiteral("There are no racks: no rack code was changed."),
                  QStringLiteral(" racks were given new codes."));
}

bool ScanMaintenance::recode(const QString& question, const Renumbering& renumber, const QString& noneMessage,
                             const QString& doneSuffix)
{
    // Returns false on a No, on a failure and when nothing was numbered, so true always means
    // codes changed.
    if (!m_prompter.confirm(question))
        return false;
    QString error;
    int count = 0;
    const bool done = renumber(m_ws.db(), &error, &count, m_progress);
    // The gauge is finished whether or not the renumbering succeeded, before any message.
    if (m_progress)
        m_progress->finish();
    if (!done) {
        m_prompter.error(error);
        return false;
    }
    // A successful renumbering that touched zero rows is reported as nothing to do, not as
    // success.
    if (count == 0) {
        m_prompter.information(noneMessage);
        return false;
    }
    // Example: a count of 12 gives "12 animals were given new codes."
    m_prompter.information(QString::number(count) + doneSuffix);
    return true;
}

bool ScanMaintenance::changeScanned(const QString& station, const QStringList& lines, const QString& nothingChanged,
                                    const ScannedVisit& visit)
{
    // A failed parse returns at once, before any transaction or gauge.
    if (!parse(station, lines))
        return false;
    phase(postingPhase());
    Database& db = m_ws.db();
    QString error;
    int changed = 0;
    {
        // The transaction spans reading the station's rows, every visit and the delete; commit is
        // reached only when all of them succeeded.
        Transaction tx(db, Transaction::Mode::Immediate);
        QStringList codes;
        bool ok = tx.isActive() && scannedCodes(db, station, &codes, &error);
        // When the transaction could not start, its own error text is taken, so the error check
        // after the block reports it.
        if (!tx.isActive())
            error = tx.error();
        if (ok && m_progress)
            m_progress->start(0, int(codes.size()), postingPhase());
        // ok ends the loop at the first failure; i drives the gauge from 0 up to the number of
        // scanned codes.
        for (qsizetype i = 0; ok && i < codes.size(); ++i) {
            if (m_progress)
                m_progress->setValue(int(i));
            const std::optional<QString> id = animalOf(codes[i], &error);
            bool shown = false;
            // A lookup error stops the loop; a code with no animal (nullopt and no error) is
            // skipped without a word; a filter failure stops the loop. Animals the filter hides
            // still reach the visitor, with shown false.
            if (!(ok = error.isEmpty()) || !id || !(ok = isShown(*id, &shown, &error)))
                continue;
            bool animalChanged = false;
            ok = visit(*id, shown, &animalChanged, &error);
            // A visit may report a change and fail; the count is cleared below whenever ok ends
            // false.
            if (animalChanged)
                ++changed;
        }
        phase(deletingPhase());
        // The delete is skipped after a failed visit, and the commit is skipped after a failed
        // delete.
        ok =
            ok && db.exec(QStringLiteral("DELETE FROM scan WHERE Station = ?"), {station}, &error) && tx.commit(&error);
        // After any failure nothing counts as changed, matching the uncommitted writes.
        if (!ok)
            changed = 0;
    }
    if (m_progress)
        m_progress->finish();
    // A non-empty error is the only failure signal here, so every failing step must fill it.
    if (!error.isEmpty()) {
        m_prompter.error(error);
        return false;
    }
    // A successful run that changed no animal has still deleted the station's rows, yet it answers
    // false with nothingChanged.
    if (changed == 0) {
        m_prompter.information(nothingChanged);
        return false;
    }
    m_prompter.message(QStringLiteral("done"));
    return true;
}

bool ScanMaintenance::inactivateScanned(const QString& station, const QStringList& lines, const QDate& recordDate)
{
    Database& db = m_ws.db();
    return changeScanned(
        station, lines,
        QStringLiteral("No animal was inactivated: none of the scanned codes belongs to an animal the main window "
                       "shows."),
        [&](const QString& id, bool shown, bool* changed, QString* error) {
            // Hidden animals are left alone and are not counted.
            if (!shown)
                return true;
            *changed = true;
            // DateOut is written as an ISO yyyy-MM-dd string and replaces any earlier date, unlike
            // completeAudit, which keeps one.
            return db.exec(QStringLiteral("UPDATE Master2 SET DateOut = ? WHERE Id = ?"),
                           {recordDate.toString(Qt::ISODate), id}, error) &&
                   db.exec(QStringLiteral("UPDATE Master SET Inactive = 1 WHERE Id = ?"), {id}, error);
        });
}

bool ScanMaintenance::removeScannedFromRacks(const QString& station, const QStringList& lines)
{
    Database& db = m_ws.db();
    return changeScanned(
        station, lines,
        QStringLiteral("No animal was removed from a rack: none of the scanned codes belongs to an animal in a tub."),
        [&](const QString& id, bool shown, bool* changed, QString* error) {
            int placeCleared = 0;
            int tubsFreed = 0;
            // Only shown animals have their place cleared. The WHERE clause matches only an animal
            // with a non-empty rackid or a tubid, so an animal already out of every rack clears no
            // row and does not count.
            if (shown && !execCounting(db,
                                       QStringLiteral("UPDATE Master SET rackid = NULL, tubid = NULL WHERE Id = ? AND "
                                                      "(COALESCE(rackid, '') <> '' OR tubid IS NOT NULL)"),
                                       {id}, &placeCleared, error))
                return false;
            // Every tub the animal occupies is freed, whether the main window shows it or not.
            if (!RackPlacement::freeTubsOf(db, id, &tubsFreed, error))
                return false;
            *changed = placeCleared > 0 || tubsFreed > 0;
            // Example: a hidden animal in one tub gives placeCleared 0 and tubsFreed 1, so it
            // still counts as changed.
            return true;
        });
}

bool ScanMaintenance::confirmAudit()
{
    // Each question must be answered OK; the && skips the second one after a Cancel.
    const auto ok = [this](const QString& text) {
        return m_prompter.ask(Prompter::Kind::Confirmation, Prompter::Buttons::OkCancel, text) == Prompter::Answer::Ok;
    };
    return ok(QStringLiteral("You must scan EVERY ANIMAL in your collection or paste in your previous scan files.  Any "
                             "animal not scanned will be inactivated.")) &&
           ok(QStringLiteral("If you have NOT ALREADY SCANNED EVERY ANIMAL or pasted in your scan files, CLICK CANCEL "
                             "NOW.  Any animal not scanned will be inactivated."));
}

bool ScanMaintenance::completeAudit(const QString& station, const QStringList& lines, const QDate& recordDate)
{
    if (!parse(station, lines))
        return false;
    Database& db = m_ws.db();
    QString error;
    int retired = 0;
    {
        Transaction tx(db, Transaction::Mode::Immediate);
        QStringList scanned;
        // Same start as changeScanned: the station's rows are read inside the transaction, and a
        // failed start supplies the transaction's error.
        bool ok = tx.isActive() && scannedCodes(db, station, &scanned, &error);
        if (!tx.isActive())
            error = tx.error();
        // Duplicate scans collapse in the set, and each code is checked against the scanned Codeid
        // text exactly as stored.
        const QSet<QString> present(scanned.cbegin(), scanned.cend());
        QList<std::pair<QString, QString>> coded; // (Code, Id) of every coded animal
        QSqlQuery q;
        // Every (Code, Id) pair is read fully into coded before any update is issued.
        if (ok && (ok = db.select(
                       q, QStringLiteral("SELECT Code, Id FROM mastercodes ORDER BY %1").arg(Database::tableOrder()),
                       {}, &error))) {
            while (q.next())
                coded.append({q.value(0).toString(), q.value(1).toString()});
        }
        if (ok && m_progress)
            m_progress->start(0, int(coded.size()), postingPhase());
        for (qsizetype i = 0; ok && i < coded.size(); ++i) {
            if (m_progress)
                m_progress->setValue(int(i));
            const auto& [code, id] = coded[i];
            bool shown = false;
            // Scanned codes are skipped, a filter failure stops the loop, and hidden animals are
            // skipped. The walk is per code row, so an animal with two codes is retired when one
            // of them was not scanned, even if the other was.
            if (present.contains(code) || !(ok = isShown(id, &shown, &error)) || !shown)
                continue;
            // A departure date the keeper recorded earlier stays.
            ok = db.exec(QStringLiteral("UPDATE Master2 SET DateOut = ? WHERE Id = ? AND COALESCE(DateOut, '') = ''"),
                         {recordDate.toString(Qt::ISODate), id}, &error) &&
                 db.exec(QStringLiteral("UPDATE Master SET Inactive = 1 WHERE Id = ?"), {id}, &error);
            // retired counts code rows, and it rises even when an update failed; it is cleared
            // below whenever ok ends false.
            ++retired;
        }
        // Unlike changeScanned, the station's rows are not deleted, so the audit report can read
        // them.
        ok = ok && tx.commit(&error);
        if (!ok)
            retired = 0;
    }
    if (m_progress)
        m_progress->finish();
    if (!error.isEmpty()) {
        m_prompter.error(error);
        return false;
    }
    // A run that retired nothing still returns true and saves the sheet, because the scans were
    // stored.
    if (retired == 0)
        m_prompter.information(QStringLiteral("No animal was inactivated: every coded animal the main window shows "
                                              "was scanned."));
    else
        m_prompter.message(kComplete);
    // A failed save is reported by saveAuditSheet itself and does not change the result.
    saveAuditSheet(station);
    return true;
}

bool ScanMaintenance::confirmInventoryExport()
{
    const auto ok = [this](const QString& text) {
        return m_prompter.ask(Prompter::Kind::Confirmation, Prompter::Buttons::OkCancel, text) == Prompter::Answer::Ok;
    };
    return ok(QStringLiteral("If you plan on doing an physical audit in sections, you should save the text in the "
                             "scan window before processing. Click cancel and copy to notepad and save the file.")) &&
           ok(QStringLiteral("Continue?"));
}

bool ScanMaintenance::generateInventory(const QString& station, const QStringList& lines)
{
    if (!parse(station, lines))
        return false;
    // No transaction or write follows the parse here; the stored scan rows feed the spreadsheet.
    m_prompter.message(kComplete);
    saveAuditSheet(station);
    return true;
}

bool ScanMaintenance::generateBreedScanSheet(const QString& station, const QStringList& lines)
{
    // No message is shown; the caller runs breedScanSheetReport on the stored rows.
    return parse(station, lines);
}

void ScanMaintenance::saveAuditSheet(const QString& station)
{
    const QString folder = ExportFiles::folder(m_ws);
    // The name comes from the station and the workspace clock's current time.
    const QString path = QDir(folder).filePath(InventoryAuditSheet::fileName(station, m_ws.clock().now()));
    QString error;
    // mkpath fails without filling error, so an empty error selects the folder message; a failed
    // write supplies its own text.
    if (!QDir().mkpath(folder) || !InventoryAuditSheet(m_ws.db()).write(station, path, &error)) {
        m_prompter.error(QStringLiteral("The inventory audit spreadsheet could not be saved as ") +
                         QDir::toNativeSeparators(path) + QStringLiteral(": ") +
                         (error.isEmpty() ? QStringLiteral("the folder cannot be made.") : error));
        return;
    }
    // m_lastSheet changes only after a successful save, so a failed save keeps the previous path.
    m_lastSheet = path;
    m_prompter.information(QStringLiteral("The inventory audit spreadsheet was saved as ") +
                           QDir::toNativeSeparators(path));
}

ReportRequest ScanMaintenance::inventoryAuditReport(const QString& station)
{
    // Both reports filter scan by Station, so they see exactly the rows the parse left for this
    // station.
    return stationReport(QStringLiteral("inventoryaudit_xlsexport.rpt"), station);
}

ReportRequest ScanMaintenance::breedScanSheetReport(const QString& station)
{
    return stationReport(QStringLiteral("TVN_BreedingScanSheet.rpt"), station);
}
