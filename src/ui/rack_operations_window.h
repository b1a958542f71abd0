#pragma once

#include "rack_feeding.h"
#include "rack_placement.h"
#include "rack_store.h"
#include "status_progress.h"

#include <QMainWindow>
#include <QSet>
#include <functional>
#include <memory>

class QComboBox;
class QDateEdit;
class QLabel;
class QPrinter;
class QProgressBar;
class QSpinBox;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QWidget;
class RackFindWindow;
class RackGrid;
class RackMaintenancePanel;
class ReportLauncher;
class Workspace;
class Prompter;

/**
 * "Rack Operations": one rack at a time as a grid of tubs; making, clearing and deleting racks, placing and
 * removing animals, building a rack with the scanner; feeding the rack, its maintenance and its printing.
 */
class RackOperationsWindow : public QMainWindow
{
    Q_OBJECT

public:
    /** shownIds gives the animals the main window shows, in which a double-clicked tub's animal is looked for. */
    RackOperationsWindow(Workspace& ws, Prompter& prompter, RackFindWindow* picker,
                         std::function<QStringList()> shownIds, QWidget* parent = nullptr);

    /** Chooses a rack as the list does; an unknown or empty ID leaves the grid empty. */
    void selectRack(const QString& rackId);
    QString currentRack() const { return m_rackId; }
    /** Reads the current rack's tubs again and redraws the grid. */
    void refreshGrid();
    RackGrid* grid() const { return m_grid; }
    QMenu* editMenu() const { return m_editMenu; }
    QMenu* printMenu() const { return m_printMenu; }
    RackMaintenancePanel* maintenancePanel() const { return m_maintenance; }
    /** Where the window's reports go: the preview or a printer; tests record them. */
    ReportLauncher* reports() const { return m_reports; }
    /** The printer of "Print Rack Sheet": the default printer; tests print to a file. */
    void setSheetPrinterFactory(std::function<std::unique_ptr<QPrinter>()> factory)
    {
        m_sheetPrinter = std::move(factory);
    }
    /** The date the feedings are posted with ("Date for Records:"). */
    QDate recordDate() const;
    void setRecordDate(const QDate& date);
    /** The tub last right-clicked and the animal it held then. */
    int selectedTub() const { return m_selectedTub; }
    QString animalToPlace() const { return m_animalToPlace; }

signals:
    /** Emitted when another rack is shown (empty when none). */
    void rackChanged(const QString& rackId);
    /** Emitted after tubs were changed from this window. */
    void tubsChanged();
    /** Emitted when a double-clicked tub's animal is to be shown in the main window; the window then closes. */
    void animalRequested(const QString& animalId);
    /** Emitted when the window has closed and the prepared feedings were dropped. */
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildMenus();
    void buildSideArea();
    void fillRackList(const QString& select);
    void onNewRack();
    void onDraftSize();
    void onCreateRack();
    void onClearRack();
    void onDeleteRack();
    void onBuildWithScanner();
    void onProcessScans();
    void onRackScan(const QString& text);
    void onTubMenu(int tub);
    void onShowName(int tub);
    void onDoubleClick(int tub);
    void setCreating(bool creating);
    void onSelectAll();
    void onToggleSelection();
    void onPrepare();
    void onPost();
    void onChangeFood();
    void onSetFoodForSelected();
    void openFoodEditor(const TubFood& current, const QStringList& foods);
    void closeFoodEditor();
    void onFoodOk();
    /** Enables the commands that need a rack when one is shown, and says how to choose one when none is. */
    void updateRackCommands();
    void onUpdateMorphs();
    void onCageCards(bool fiveBySeven);
    void onRackLabel();
    void onMaintenanceReport();
    void onPrintSheet();
    QString animalIn(int tub) const;

    Workspace& m_ws;
    Prompter& m_prompter;
    RackStore m_store;
    RackPlacement m_placement;
    RackFeeding m_feeding;
    RackFindWindow* m_picker;
    std::function<QStringList()> m_shownIds;
    QString m_rackId;
    QList<TubRow> m_tubs;
    int m_selectedTub = 0;
    QString m_animalToPlace;

    QComboBox* m_rackList = nullptr;
    QLineEdit* m_rackIdEdit = nullptr;
    QLineEdit* m_scan = nullptr;
    QLabel* m_tubLabel = nullptr;
    QLabel* m_nameLabel = nullptr;
    QWidget* m_createBar = nullptr;
    QLineEdit* m_columns = nullptr;
    QLineEdit* m_rows = nullptr;
    QStackedWidget* m_stack = nullptr;
    RackGrid* m_grid = nullptr;
    QPlainTextEdit* m_scans = nullptr;
    QWidget* m_side = nullptr;
    QDateEdit* m_recordDate = nullptr;
    QPushButton* m_postButton = nullptr;
    QProgressBar* m_gauge = nullptr;
    std::unique_ptr<StatusProgress> m_progress;
    QWidget* m_foodEditor = nullptr;
    QComboBox* m_foodType = nullptr;
    QComboBox* m_foodState = nullptr;
    QSpinBox* m_foodQty = nullptr;
    int m_foodTub = 0;
    bool m_foodForSelected = false; // the editor sets the food of every selected tub
    QLabel* m_hint = nullptr;       // shown instead of the grid while no rack is chosen
    QList<QObject*> m_rackCommands; // buttons and actions that work on the current rack
    QSet<QString> m_preparedRacks;  // racks whose feedings were prepared since the window opened
    RackMaintenancePanel* m_maintenance = nullptr;
    QMenu* m_editMenu = nullptr;
    QMenu* m_printMenu = nullptr;
    ReportLauncher* m_reports = nullptr;
    std::function<std::unique_ptr<QPrinter>()> m_sheetPrinter;
};
