#pragma once

#include "scan_batch.h"
#include "scan_station.h"
#include "status_progress.h"
#include "workspace.h"

#include <QMainWindow>
#include <memory>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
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
    /** Runs the window's label and key sheet reports. */
    ReportLauncher* reports() const { return m_reports; }

    /** "Process Data": parses the scan text into the station's batch and posts it. */
    void processData();
    /** "Cancel Last Animal Scan": the last line of the scan text goes; the cursor is put back into it. */
    void cancelLastScan();

signals:
    /** Emitted when the window has closed and its station is free again. */
    void closed();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildBarCodesMenu();
    void appendLog(const QStringList& lines);
    void showPhase(const QString& phase);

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
};
