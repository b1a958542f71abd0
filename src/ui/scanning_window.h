#pragma once

#include "scan_batch.h"
#include "scan_labels.h"
#include "scan_maintenance.h"
#include "scan_station.h"
#include "status_progress.h"
#include "workspace.h"

#include <QMainWindow>
#include <functional>
#include <memory>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QMenu;
class QVBoxLayout;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class Prompter;
class ReportLauncher;

/**
 * Scanning mode: a barcode scanner or a data collector types its lines into the scan text; "Process Data" parses them
 * into the station's scan batch and posts it. The window works under one station, whose lock it holds while it is
 * open.
 */
class ScanningWindow : public QMainWindow
{
    Q_OBJECT

public:
    ScanningWindow(Workspace& ws, Prompter& prompter, QWidget* parent = nullptr);
    ~ScanningWindow() override;

    /** The station the window works under; empty when it holds none. */
    QString station() const { return m_station.station(); }
    /** Chooses a station as the list does: takes its lock, or refuses and leaves "Process Data" disabled. */
    void chooseStation(const QString& station);
    QDate recordDate() const;
    void setRecordDate(const QDate& date);
    QStringList errorLog() const;
    /** "Process Data": parses the scan text into the station's batch and posts it. */
    void processData();
    /** "Cancel Last Animal Scan": the last line of the scan text goes; the cursor is put back into it. */
    void cancelLastScan();

    /** The reports the window runs (labels, key sheets, scan sheets, the audit); tests give it a recording output. */
    ReportLauncher* reports() const { return m_reports; }

    /** "Standard", "ALT" and "Export Lbls.": labels for the scanned animals; the scan text is emptied after. */
    void printLabels(ScanLabels::Kind kind);
    /** "Generate Breed Scan Sheet from Scans". */
    void generateBreedScanSheet();
    /** "Generate Inventory  XLS from Scans". */
    void generateInventory();
    /** "Invactivate All Scanned Animals" (File menu). */
    void inactivateScanned();
    /** "Remove Scanned  Animals from Racks" (File menu). */
    void removeScannedFromRacks();
    /** "Complete Physical Inventory Audit". */
    void completeAudit();

signals:
    /** Emitted when the window has closed and its station is free again. */
    void closed();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    /** The "BarCodes" menu: labels, key sheets and scan sheets. */
    void buildBarCodesMenu();
    void appendLog(const QStringList& lines);
    void showPhase(const QString& phase);
    /** The hidden "Edit" menu, the File menu's scan commands and the audit button. */
    void buildMaintenance(QMenu* file, QVBoxLayout* layout);
    /** The buttons that print or export from the scan text. */
    void buildLabelButtons(QVBoxLayout* layout);
    QStringList scanLines() const;
    /** Runs a maintenance command with the gauge and the wait cursor; the scan text is emptied when it succeeded. */
    void runMaintenance(const std::function<bool(ScanMaintenance&)>& command);

    Workspace& m_ws;
    Prompter& m_prompter;
    ScanStation m_station;
    ScanBatch m_batch;
    bool m_shownOnce = false;

    QComboBox* m_stations = nullptr;
    QDateEdit* m_date = nullptr;
    QComboBox* m_feederState = nullptr;
    QPlainTextEdit* m_scans = nullptr;
    QLineEdit* m_current = nullptr;
    QLabel* m_phase = nullptr;
    QProgressBar* m_gauge = nullptr;
    std::unique_ptr<StatusProgress> m_progress;
    QPushButton* m_process = nullptr;
    QPlainTextEdit* m_log = nullptr;
    ReportLauncher* m_reports = nullptr;
    std::unique_ptr<Progress> m_phaseGauge;
};
