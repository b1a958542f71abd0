#pragma once

#include "report_runner.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class Database;
class Progress;
class Prompter;
class Workspace;

/**
 * The scanning window's commands that change the collection wholesale: new codes for every animal or rack, taking
 * the scanned animals out of the active collection or out of their tubs, and the physical inventory audit that
 * retires every coded animal that was not scanned. The scanned animals are read with the plain code parse into the
 * station's rows of `scan`; codes that belong to no animal are passed over without a word, and only the animals the
 * main window's filter shows are changed. Each command writes in one transaction and speaks only after it.
 */
class ScanMaintenance
{
public:
    ScanMaintenance(Workspace& ws, Prompter& prompter, Progress* progress = nullptr);

    static QString postingPhase() { return QStringLiteral("Posting Scanned Data..."); }
    static QString deletingPhase() { return QStringLiteral("Deleting Temp Data..."); }

    /** "Re Code All Animals": asks Yes/No, then numbers every animal again. true when the codes were changed. */
    bool recodeAllAnimals();
    /** "Re Code All Racks": asks Yes/No, then numbers every rack again. With no racks nothing changes and it says so.
     */
    bool recodeAllRacks();

    /**
     * "Invactivate All Scanned Animals": each scanned, shown animal gets `Inactive` set and `DateOut` the record
     * date (an earlier date is overwritten); the station's rows are deleted with the same commit; then "done".
     * true when something was stored.
     */
    bool inactivateScanned(const QString& station, const QStringList& lines, const QDate& recordDate);

    /**
     * "Remove Scanned  Animals from Racks": a shown animal loses its `rackid` and `tubid`; every tub of a scanned
     * animal is freed, shown or not; the station's rows are deleted with the same commit; then "done".
     */
    bool removeScannedFromRacks(const QString& station, const QStringList& lines);

    /** The two questions before the audit (OK/Cancel each); false at the first Cancel. */
    bool confirmAudit();
    /**
     * "Complete Physical Inventory Audit" after its questions: every coded, shown animal whose code was not scanned
     * gets `Inactive` set, and `DateOut` the record date when it has none. The station's rows stay for the audit
     * report. Then "Posting of Records is Complete.". true when the scans were stored (the report may run).
     */
    bool completeAudit(const QString& station, const QStringList& lines, const QDate& recordDate);

    /** The two questions before "Generate Inventory  XLS from Scans" (OK/Cancel each). */
    bool confirmInventoryExport();
    /** "Generate Inventory  XLS from Scans" after its questions: the plain code parse, then the completion message. */
    bool generateInventory(const QString& station, const QStringList& lines);
    /** "Generate Breed Scan Sheet from Scans": the plain code parse, silently. */
    bool generateBreedScanSheet(const QString& station, const QStringList& lines);

    /** The inventory audit report of the station's scanned animals. */
    static ReportRequest inventoryAuditReport(const QString& station);
    /** The breeding scan sheet of the station's scanned animals. */
    static ReportRequest breedScanSheetReport(const QString& station);

    /** The spreadsheet the last audit or inventory export saved; empty when none was saved. */
    const QString& lastSheet() const { return m_lastSheet; }

private:
    /** The bulk renumbering of animals or racks (`Codes::renumberAnimals`, `Codes::renumberRacks`). */
    using Renumbering = std::function<bool(Database&, QString*, int*, Progress*)>;
    /** Asks the question, renumbers with the gauge and says how many were numbered, or that there were none. */
    bool recode(const QString& question, const Renumbering& renumber, const QString& noneMessage,
                const QString& doneSuffix);
    /** What a command does to one scanned animal (shown: the main window shows it); false with error on a failure. */
    using ScannedVisit = std::function<bool(const QString& id, bool shown, bool* changed, QString* error)>;
    /**
     * Parses the scan text into the station's rows and visits each scanned code's animal in one transaction with the
     * gauge, then deletes the station's rows. Says "done" after the commit, nothingChanged when no animal changed,
     * and the error (nothing changed) on a failure.
     */
    bool changeScanned(const QString& station, const QStringList& lines, const QString& nothingChanged,
                       const ScannedVisit& visit);
    /** Saves the station's scanned animals as a spreadsheet in the report export folder and says where. */
    void saveAuditSheet(const QString& station);
    bool parse(const QString& station, const QStringList& lines);
    bool isShown(const QString& id, bool* shown, QString* error) const;
    std::optional<QString> animalOf(const QString& code, QString* error) const;
    void phase(const QString& text);

    Workspace& m_ws;
    Prompter& m_prompter;
    Progress* m_progress;
    QString m_lastSheet;
};
