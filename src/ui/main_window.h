#pragma once

#include "live_scan.h"
#include "status_progress.h"

#include <QMainWindow>
#include <QPointer>
#include <memory>

class AboutWindow;
class BackupDialog;
class FindWindow;
class GridLayout;
class NavigationTreeWindow;
class QMenu;
class QToolButton;
class AnimalPhotos;
class AnimalRecord;
class ClutchBrowserWindow;
class ClutchDataPage;
class SexMorphWindow;
class ContactCommands;
class ActivityDialog;
class ActivityItemsWindow;
class ActivityPage;
class BulkActivityWindow;
class ClutchInfoPanel;
class FeederInventoryWindow;
class FoodItemsWindow;
class DefaultDateDialog;
class GeneralPage;
class GenealogyPage;
class PhotosPage;
class RecordCommands;
class ReportMenu;
class Prompter;
class QAction;
class QDialog;
class QLabel;
class QLineEdit;
class QProgressBar;
class QTabWidget;
class SetupDialog;
class Startup;
class Workspace;

/** The main window: one animal at a time on five tabs, the scan box, the menus and the progress gauge. */
class RackFindWindow;
class ScanningWindow;
class RackOperationsWindow;

class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    MainWindow(Workspace& workspace, Prompter& prompter, const QString& homeOverride = QString(),
               QWidget* parent = nullptr);
    ~MainWindow() override;

    /** Finds the data, connects, upgrades and restores the saved state; false when the start must stop. */
    bool initialize(QString* error);
    /** Shows the window maximised, or in the tablet layout. */
    void showForStart();

    Progress& progress() { return m_progress; }
    /** The animal record the window shows; other windows move it and then call showCurrentAnimal(). */
    AnimalRecord& animalRecord() { return *m_record; }
    /** The rack window while it is open. */
    RackOperationsWindow* rackWindow() const;
    /** The scanning window while it is open. */
    ScanningWindow* scanningWindow() const;
    /** The animal picker of the rack window; it lives for the whole run. */
    RackFindWindow* rackFind() const { return m_rackFind.get(); }
    /** Shows the current animal in every view: fields, code, history, lineage (when shown), pictures, commands. */
    void showCurrentAnimal();
    /** Passes the edits still in the controls to the record (before a command that stores or moves it). */
    void commitEdits();

    /** The caption for a window of the given size. */
    static QString captionFor(int width, int height);

    /** Makes the animal current for every page that follows it (`ws.currentAnimalId`). */
    void setCurrentAnimal(const QString& id);
    ActivityPage* activityPage() const { return m_activityPage; }
    ClutchDataPage* clutchDataPage() const { return m_clutchData; }
    /** Whether an upgrade of the first showing failed and stopped the start (the window is closed). */
    bool startStopped() const { return m_startStopped; }
    ActivityDialog* activityDialog() const { return m_activityDialog; }
    /** The "Reports" menu and the report buttons. */
    ReportMenu* reportMenu() const { return m_reports; }
    /** "User/Company Setup Information", made with the window and kept for the whole run. */
    SetupDialog* setupDialog() const { return m_setupDialog; }

Q_SIGNALS:
    /** Emitted when the first showing's work is done (upgrades, default date, tabs), or stopped by a failure. */
    void firstShowFinished();
    /** Emitted after a generation when the setup asks for the hatchlings' labels (`autoprintgentrack.ini`). */
    void hatchlingLabelsAfterGeneration(const QString& clutchId);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    /** Whether the action is one of this window's commands (not one of a dialog it keeps). */
    bool ownsCommand(const QObject* action) const;
    void buildWidgets();
    void buildMenus();
    // The data exchange commands of the File menu, each part in a file of its own (main_window_<part>.cpp).
    void buildBackupCommands(QMenu* file);
    // Backup and restore: the dialog (once), the setup dialog's requests, the backup at close, views after a restore.
    void connectBackupToSetup();
    BackupDialog* openBackupDialog();
    void onDataRestored();
    void backupAtClose();
    void buildTransferCommands(QMenu* file);
    void onExportAnimal();
    void onImportAnimal();
    void buildCsvCommands(QMenu* file);
    void onCsvImportExport();
    QPointer<class TableChooser> m_tableChooser;
    QPointer<class CsvWizard> m_csvWizard;
    void buildWebInventoryCommands(QMenu* file);
    /** "Create Web Inventory". */
    void onCreateWebInventory();
    void buildHelpMenu();
    void runFirstShow();
    void syncFilterMarks();
    void onFilter(int which);
    void onShowAll();
    void onVerticalTabletMode();
    void onPcMode();
    void onChangeDefaultDate();
    void onAbout();
    void onNewStarted(int outcome);
    void onTabChanged(int index);
    void stepTab(int step);
    void openLink(int line);
    void restorePosition();
    void restoreGridLayouts();
    void storePosition();
    QString positionFile() const;

    // The activity log: its page, dialogs and menu items.
    void buildActivity();
    void buildActivityMenus();
    void startActivity();
    void onActivityList();
    void onFoodItemList();
    void onFeederInventory();
    void onBulkActivity();
    void buildFindMenus(QMenu* edit, QMenu* navigate);
    // The live scan: the scan box, "Live Scan" and "Wakeup".
    void buildLiveScanMenus();
    void onLiveScan();
    void onScanText(const QString& text);
    /** A quick post or new row of the activity dialog for a scanned word, and what follows it. */
    void scanActivity(const QString& activity, LiveScanStep::Then then);
    /** The main window in front with the keyboard in the scan box, for the next scanned code. */
    void focusScanBox();
    /** Keeps a window of its own (the scanning and rack windows) above this one. */
    void keepAbove(QWidget* window);
    void onFind();
    void onChangeAnimalId();
    void onNavigationTree();
    void goToAnimal(const QString& id);
    void onAncestor(const QString& id);
    /** Opens "Edit Species List" once, over the given window (this one when none). */
    void onSpeciesList(bool morphLookup, QWidget* over = nullptr);
    void onSpeciesReference();
    /** Sets fields of the current animal from a look-up window, putting the record into edit first. */
    void setFromLookUp(const QList<std::pair<QString, QString>>& fields);
    void buildReports();
    /** "Clutch Records", once. */
    void onClutchRecords();
    /** "Rack Operations": the rack window, on the given rack or else the current animal's; the main window waits. */
    void onRackOperations(const QString& rackId = QString());
    void onScanningMode();
    // The Clutch Data tab: the clutch that follows the selected activity row, generation and the grids.
    void buildClutchData();
    void onGenerateTracking();
    void onSaveClutchInfo();
    void onClutchOpen(const QString& femaleId, const QString& clutchId);
    void onHatchlingOpen(const QString& id);
    /** Brings the dam's clutch up on the Clutch Data tab; false when the dam is not among the shown animals. */
    bool showClutchOf(const QString& femaleId, const QString& clutchId);

    Workspace& m_ws;
    Prompter& m_prompter;
    std::unique_ptr<Startup> m_startup;
    SetupDialog* m_setupDialog = nullptr;
    std::unique_ptr<AnimalRecord> m_record;
    std::unique_ptr<AnimalPhotos> m_photos;
    RecordCommands* m_commands = nullptr;
    GeneralPage* m_general = nullptr;
    ClutchDataPage* m_clutchData = nullptr;
    GenealogyPage* m_genealogy = nullptr;
    PhotosPage* m_photosPage = nullptr;
    QLabel* m_header = nullptr;
    QTabWidget* m_tabs = nullptr;
    QLineEdit* m_scanBox = nullptr;
    bool m_scanDialogOpen = false; // the live scan left the activity dialog open for the keeper
    QProgressBar* m_gauge = nullptr;
    StatusProgress m_progress;
    DefaultDateDialog* m_dateDialog = nullptr;
    QPointer<AboutWindow> m_about;
    QPointer<BackupDialog> m_backupDialog;
    QAction* m_hideSold = nullptr;
    QAction* m_hideDeceased = nullptr;
    QAction* m_hideInactive = nullptr;
    QAction* m_showAll = nullptr;
    QAction* m_tabletMode = nullptr;
    ActivityDialog* m_activityDialog = nullptr;
    ActivityPage* m_activityPage = nullptr;
    ClutchInfoPanel* m_clutchPanel = nullptr;
    QPointer<ActivityItemsWindow> m_activityItems;
    QPointer<FoodItemsWindow> m_foodItems;
    QPointer<FeederInventoryWindow> m_feederInventory;
    QPointer<BulkActivityWindow> m_bulkActivity;
    FindWindow* m_find = nullptr;
    QList<GridLayout*> m_gridLayouts;
    QToolButton* m_findButton = nullptr;
    QPointer<NavigationTreeWindow> m_tree;
    ReportMenu* m_reports = nullptr;
    QPointer<QDialog> m_speciesWindow;
    ContactCommands* m_contacts = nullptr;
    QPointer<ClutchBrowserWindow> m_clutchBrowser;
    QPointer<RackOperationsWindow> m_rackWindow;
    QPointer<ScanningWindow> m_scanning;
    std::unique_ptr<RackFindWindow> m_rackFind;
    QToolButton* m_rackOpsButton = nullptr;
    QToolButton* m_scanModeButton = nullptr;
    SexMorphWindow* m_sexMorph = nullptr;
    bool m_initialized = false;
    bool m_firstShowDone = false;
    bool m_closing = false;
    bool m_startStopped = false;
};
