#pragma once

#include "rack_placement.h"
#include "rack_store.h"

#include <QMainWindow>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;
class QWidget;
class RackFindWindow;
class RackGrid;
class Workspace;
class Prompter;

/**
 * "Rack Operations": one rack at a time as a grid of tubs; making, clearing and deleting racks, placing and
 * removing animals, building a rack with the scanner. The feeding and maintenance panels go into its side area.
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
    /** The area beside the grid for the feeding and maintenance panels. */
    QVBoxLayout* sideArea() const { return m_sideLayout; }
    QMenu* editMenu() const { return m_editMenu; }
    QMenu* printMenu() const { return m_printMenu; }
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
    QString animalIn(int tub) const;

    Workspace& m_ws;
    Prompter& m_prompter;
    RackStore m_store;
    RackPlacement m_placement;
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
    QVBoxLayout* m_sideLayout = nullptr;
    QMenu* m_editMenu = nullptr;
    QMenu* m_printMenu = nullptr;
};
