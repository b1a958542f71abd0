/*
 * The main rack window. It chooses a rack, shows its tubs in a RackGrid, and drives feeding,
 * animal placement, rack creation, scanner builds, maintenance and printing. m_rackId is the state
 * everything shares: selectRack sets it, then updates the combo, the maintenance panel, the grid
 * and the enabled state of every command in m_rackCommands, and most handlers check it through
 * RackStore::requireRack before acting. The tub menu records the right-clicked tub through
 * onTubMenu before its actions run. The side food editor keeps its target in m_foodTub and
 * m_foodForSelected until closeFoodEditor resets them. Changes to tubs are announced with
 * tubsChanged, and closing the window resets this window's feeding preparation and hides the
 * picker.
 */
#include "rack_operations_window.h"

#include "date_text.h"
#include "export_files.h"
#include "prompter.h"
#include "rack_find_window.h"
#include "rack_grid.h"
#include "rack_maintenance_panel.h"
#include "rack_morph_update.h"
#include "rack_ops_messages.h"
#include "rack_reports.h"
#include "rack_sheet.h"
#include "report_launcher.h"
#include "workspace.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPdfWriter>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStackedWidget>
#include <QVBoxLayout>

// picker may be null, in which case Place Animal does nothing; shownIds may be empty, in which
// case onDoubleClick passes an empty list.
RackOperationsWindow::RackOperationsWindow(Workspace& ws, Prompter& prompter, RackFindWindow* picker,
                                           std::function<QStringList()> shownIds, QWidget* parent)
    : QMainWindow(parent), m_ws(ws), m_prompter(prompter), m_store(ws.db(), prompter), m_placement(ws.db(), prompter),
      m_feeding(ws, prompter), m_picker(picker), m_shownIds(std::move(shownIds))
{
    setObjectName(QStringLiteral("RackOperationsWindow"));
    setWindowTitle(QStringLiteral("Rack Operations"));
    // The window is deleted once it closes, so each opening builds a fresh one with its own
    // preparation state.
    setAttribute(Qt::WA_DeleteOnClose);

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Select Rack"), central));
    m_rackList = new QComboBox(central);
    m_rackList->setObjectName(QStringLiteral("rackList"));
    m_rackList->setMinimumWidth(160);
    top->addWidget(m_rackList);
    top->addWidget(new QLabel(QStringLiteral("Rackid"), central));
    m_rackIdEdit = new QLineEdit(central);
    m_rackIdEdit->setObjectName(QStringLiteral("rackIdEdit"));
    // The rack ID box is editable only while a new rack is being made; setCreating switches it.
    m_rackIdEdit->setEnabled(false);
    top->addWidget(m_rackIdEdit);
    m_scan = new QLineEdit(central);
    m_scan->setObjectName(QStringLiteral("rackScanEdit"));
    m_scan->setStyleSheet(QStringLiteral("QLineEdit { background: red; color: white; }"));
    m_scan->setMaximumWidth(140);
    top->addWidget(m_scan);
    m_tubLabel = new QLabel(central);
    m_tubLabel->setObjectName(QStringLiteral("tubNumberLabel"));
    top->addWidget(m_tubLabel);
    m_nameLabel = new QLabel(central);
    m_nameLabel->setObjectName(QStringLiteral("animalNameLabel"));
    top->addWidget(m_nameLabel, 1);
    layout->addLayout(top);
    layout->addWidget(new QLabel(
        QStringLiteral("Hold down the shift key with the mouse over a tub to see the animal name."), central));

    m_createBar = new QWidget(central);
    m_createBar->setObjectName(QStringLiteral("createRackBar"));
    auto* create = new QHBoxLayout(m_createBar);
    create->setContentsMargins(0, 0, 0, 0);
    create->addWidget(new QLabel(QStringLiteral("Number of Columns:"), m_createBar));
    // Both sizes start at 1, matching the 1 by 1 draft that onNewRack draws.
    m_columns = new QLineEdit(QStringLiteral("1"), m_createBar);
    m_columns->setObjectName(QStringLiteral("columnsEdit"));
    create->addWidget(m_columns);
    create->addWidget(new QLabel(QStringLiteral("Number of Rows"), m_createBar));
    m_rows = new QLineEdit(QStringLiteral("1"), m_createBar);
    m_rows->setObjectName(QStringLiteral("rowsEdit"));
    create->addWidget(m_rows);
    auto* createButton = new QPushButton(QStringLiteral("Create Rack"), m_createBar);
    createButton->setObjectName(QStringLiteral("createRackButton"));
    create->addWidget(createButton);
    auto* cancelNew = new QPushButton(QStringLiteral("Cancel"), m_createBar);
    cancelNew->setObjectName(QStringLiteral("cancelNewRackButton"));
    create->addWidget(cancelNew);
    create->addStretch(1);
    // The creation bar stays hidden until File > New Rack calls setCreating(true).
    m_createBar->hide();
    layout->addWidget(m_createBar);

    m_hint = new QLabel(central);
    m_hint->setObjectName(QStringLiteral("noRackHint"));
    m_hint->setWordWrap(true);
    m_hint->hide();
    layout->addWidget(m_hint);

    auto* body = new QHBoxLayout;
    // Page 0 is the grid and page 1 is the scan page; onBuildWithScanner switches by index 1, so
    // the order of addWidget matters.
    m_stack = new QStackedWidget(central);
    m_grid = new RackGrid(m_stack);
    m_stack->addWidget(m_grid);
    auto* scanPage = new QWidget(m_stack);
    auto* scanLayout = new QVBoxLayout(scanPage);
    m_scans = new QPlainTextEdit(scanPage);
    m_scans->setObjectName(QStringLiteral("buildScansEdit"));
    scanLayout->addWidget(m_scans, 1);
    auto* scanButtons = new QHBoxLayout;
    auto* process = new QPushButton(QStringLiteral("Process Scans"), scanPage);
    process->setObjectName(QStringLiteral("processScansButton"));
    auto* cancelScans = new QPushButton(QStringLiteral("Cancel"), scanPage);
    cancelScans->setObjectName(QStringLiteral("cancelScansButton"));
    scanButtons->addWidget(process);
    scanButtons->addWidget(cancelScans);
    scanButtons->addStretch(1);
    scanLayout->addLayout(scanButtons);
    m_stack->addWidget(scanPage);
    body->addWidget(m_stack, 1);
    m_side = new QWidget(central);
    m_side->setObjectName(QStringLiteral("rackSideArea"));
    buildSideArea();
    body->addWidget(m_side);
    layout->addLayout(body, 1);
    setCentralWidget(central);

    m_reports = new ReportLauncher(ws, prompter, *this);
    // A factory rather than one printer: each sheet print gets a fresh high-resolution printer.
    m_sheetPrinter = [] { return std::make_unique<QPrinter>(QPrinter::HighResolution); };
    // Menus are built before the first selectRack below, because updateRackCommands enables or
    // disables the actions that buildMenus and buildSideArea collect.
    buildMenus();

    // These commands go into the grid's own tub menu; RackGrid pops the menu up only when it has
    // actions.
    QAction* selectAction = m_grid->tubMenu()->addAction(QStringLiteral("Select/Deselect"));
    selectAction->setObjectName(QStringLiteral("actionSelectDeselect"));
    connect(selectAction, &QAction::triggered, this, &RackOperationsWindow::onToggleSelection);
    m_grid->tubMenu()->addSeparator();
    QAction* foodAction = m_grid->tubMenu()->addAction(QStringLiteral("Change Food Item"));
    foodAction->setObjectName(QStringLiteral("actionChangeFoodItem"));
    connect(foodAction, &QAction::triggered, this, &RackOperationsWindow::onChangeFood);
    QAction* foodForSelected = m_grid->tubMenu()->addAction(QStringLiteral("Set food for selected tubs"));
    foodForSelected->setObjectName(QStringLiteral("actionSetFoodForSelected"));
    connect(foodForSelected, &QAction::triggered, this, &RackOperationsWindow::onSetFoodForSelected);
    m_grid->tubMenu()->addSeparator();
    QAction* placeAction = m_grid->tubMenu()->addAction(QStringLiteral("Place Animal in Bin"));
    placeAction->setObjectName(QStringLiteral("actionPlaceAnimal"));
    m_grid->tubMenu()->addSeparator();
    QAction* removeAction = m_grid->tubMenu()->addAction(QStringLiteral("Remove Animal from Bin"));
    removeAction->setObjectName(QStringLiteral("actionRemoveAnimal"));
    // m_selectedTub is already set, because the grid emits tubMenuRequested, which calls
    // onTubMenu, before the menu opens.
    connect(placeAction, &QAction::triggered, this, [this] {
        if (m_picker)
            m_picker->showFor(m_rackId, m_selectedTub);
    });
    connect(removeAction, &QAction::triggered, this, [this] {
        // The grid is refreshed even when the removal is refused; tubsChanged is sent only on
        // success.
        if (m_placement.removeAnimal(m_rackId, m_selectedTub))
            emit tubsChanged();
        refreshGrid();
    });
    if (m_picker)
        connect(m_picker, &RackFindWindow::placementFinished, this, [this] {
            refreshGrid();
            emit tubsChanged();
        });

    // activated fires only on the keeper's choice, so the blocked refills in fillRackList and
    // selectRack do not loop back here.
    connect(m_rackList, &QComboBox::activated, this, [this](int) { selectRack(m_rackList->currentText()); });
    connect(m_scan, &QLineEdit::textEdited, this, &RackOperationsWindow::onRackScan);
    connect(m_columns, &QLineEdit::textEdited, this, &RackOperationsWindow::onDraftSize);
    connect(m_rows, &QLineEdit::textEdited, this, &RackOperationsWindow::onDraftSize);
    connect(createButton, &QPushButton::clicked, this, &RackOperationsWindow::onCreateRack);
    // Cancelling a new rack closes the whole window rather than returning to a rack.
    connect(cancelNew, &QPushButton::clicked, this, &QWidget::close);
    connect(process, &QPushButton::clicked, this, &RackOperationsWindow::onProcessScans);
    // Leaves the typed scans unprocessed and goes back to the grid page.
    connect(cancelScans, &QPushButton::clicked, this, [this] { m_stack->setCurrentWidget(m_grid); });
    // Moving off the tubs (tub 0) clears both the tub number and the animal name.
    connect(m_grid, &RackGrid::tubHovered, this, [this](int tub) {
        m_tubLabel->setText(tub ? QString::number(tub) : QString());
        if (!tub)
            m_nameLabel->clear();
    });
    connect(m_grid, &RackGrid::animalNameRequested, this, &RackOperationsWindow::onShowName);
    connect(m_grid, &RackGrid::tubMenuRequested, this, &RackOperationsWindow::onTubMenu);
    connect(m_grid, &RackGrid::tubDoubleClicked, this, &RackOperationsWindow::onDoubleClick);

    resize(1100, 700);
    if (ws.flags.tabletMode)
        setWindowState(Qt::WindowMaximized);
    // The first rack is shown until the keeper (or the main window, for its animal's rack) chooses another.
    const QStringList racks = m_store.rackIds();
    // With an empty selection, findText returns -1, so the combo starts with no current item.
    // selectRack then picks the first rack; racks.value(0) is empty when there are none, which
    // leaves the grid empty and shows the hint.
    fillRackList(QString());
    selectRack(racks.value(0));
}

void RackOperationsWindow::buildMenus()
{
    QMenu* file = menuBar()->addMenu(QStringLiteral("File"));
    QAction* newRack = file->addAction(QStringLiteral("New Rack"));
    newRack->setObjectName(QStringLiteral("actionNewRack"));
    connect(newRack, &QAction::triggered, this, &RackOperationsWindow::onNewRack);
    QAction* close = file->addAction(QStringLiteral("Close"));
    close->setObjectName(QStringLiteral("actionCloseRackWindow"));
    connect(close, &QAction::triggered, this, &QWidget::close);

    m_editMenu = menuBar()->addMenu(QStringLiteral("Edit"));
    QAction* clear = m_editMenu->addAction(QStringLiteral("Clear Rack"));
    clear->setObjectName(QStringLiteral("actionClearRack"));
    connect(clear, &QAction::triggered, this, &RackOperationsWindow::onClearRack);
    QAction* change = m_editMenu->addAction(QStringLiteral("Change Rack ID"));
    change->setObjectName(QStringLiteral("actionChangeRackId"));
    // Change Rack ID only shows a message and changes nothing.
    connect(change, &QAction::triggered, this, [this] { m_prompter.message(QStringLiteral("Under Construction.")); });
    QAction* remove = m_editMenu->addAction(QStringLiteral("Delete Rack"));
    remove->setObjectName(QStringLiteral("actionDeleteRack"));
    connect(remove, &QAction::triggered, this, &RackOperationsWindow::onDeleteRack);
    QAction* build = m_editMenu->addAction(QStringLiteral("Build Rack With Scanner"));
    build->setObjectName(QStringLiteral("actionBuildRackWithScanner"));
    connect(build, &QAction::triggered, this, &RackOperationsWindow::onBuildWithScanner);
    QAction* morphs = m_editMenu->addAction(QStringLiteral("Update Morphs from Master Records"));
    morphs->setObjectName(QStringLiteral("actionUpdateMorphs"));
    connect(morphs, &QAction::triggered, this, &RackOperationsWindow::onUpdateMorphs);

    m_printMenu = menuBar()->addMenu(QStringLiteral("Print"));
    // The helper gives each print command its object name, which the loop below uses to collect
    // it.
    const auto command = [this](const QString& caption, const char* name, const QKeySequence& keys,
                                std::function<void()> slot) {
        QAction* action = m_printMenu->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        action->setShortcut(keys);
        connect(action, &QAction::triggered, this, std::move(slot));
    };
    command(QStringLiteral("5x7 Cage Cards for Rack"), "actionCageCards5x7", QKeySequence(Qt::Key_F5),
            [this] { onCageCards(true); });
    command(QStringLiteral("4x6 Cage Card for Rack"), "actionCageCards4x6", QKeySequence(Qt::Key_F4),
            [this] { onCageCards(false); });
    command(QStringLiteral("Print Rack Sheet"), "actionPrintRackSheet", QKeySequence(Qt::CTRL | Qt::Key_P),
            [this] { onPrintSheet(); });
    command(QStringLiteral("Rack Maint. Due Report"), "actionRackMaintReport", QKeySequence(Qt::CTRL | Qt::Key_R),
            [this] { onMaintenanceReport(); });
    command(QStringLiteral("Print Rack ID Label"), "actionPrintRackIdLabel", QKeySequence(), [this] { onRackLabel(); });

    // Commands are collected by object name; New Rack, Close and the maintenance due report are
    // left out, so they stay enabled with no rack shown.
    for (const char* name : {"actionClearRack", "actionChangeRackId", "actionDeleteRack", "actionBuildRackWithScanner",
                             "actionUpdateMorphs", "actionCageCards5x7", "actionCageCards4x6", "actionPrintRackSheet",
                             "actionPrintRackIdLabel"})
        if (auto* action = findChild<QAction*>(QString::fromLatin1(name)))
            m_rackCommands << action;
}

void RackOperationsWindow::buildSideArea()
{
    auto* side = new QVBoxLayout(m_side);
    side->setContentsMargins(0, 0, 0, 0);

    auto* feeding = new QGridLayout;
    feeding->addWidget(new QLabel(QStringLiteral("Date for Records:"), m_side), 0, 0);
    // The record date starts at the workspace clock's today, shown in the keeper's date format.
    m_recordDate = new QDateEdit(m_ws.clock().today(), m_side);
    m_recordDate->setObjectName(QStringLiteral("recordDateEdit"));
    m_recordDate->setCalendarPopup(true);
    m_recordDate->setDisplayFormat(DateText::displayFormat(m_ws.usDateFormat));
    feeding->addWidget(m_recordDate, 0, 1);
    auto* selectAll = new QPushButton(QStringLiteral("Select All"), m_side);
    selectAll->setObjectName(QStringLiteral("selectAllButton"));
    auto* prepare = new QPushButton(QStringLiteral("Prep. Feedings"), m_side);
    prepare->setObjectName(QStringLiteral("prepFeedingsButton"));
    m_postButton = new QPushButton(QStringLiteral("Post Feedings"), m_side);
    m_postButton->setObjectName(QStringLiteral("postFeedingsButton"));
    // Post stays disabled until a preparation succeeds for the shown rack; updateRackCommands and
    // onPrepare manage it.
    m_postButton->setEnabled(false);
    feeding->addWidget(selectAll, 1, 0, 1, 2);
    feeding->addWidget(prepare, 2, 0);
    feeding->addWidget(m_postButton, 2, 1);
    side->addLayout(feeding);
    m_gauge = new QProgressBar(m_side);
    m_gauge->setObjectName(QStringLiteral("rackGauge"));
    m_gauge->hide();
    // The same StatusProgress drives the gauge for both prepare and post.
    m_progress = std::make_unique<StatusProgress>(m_gauge);
    side->addWidget(m_gauge);
    // Post is not a rack command, because its enabled state also depends on m_preparedRacks.
    m_rackCommands << selectAll << prepare;
    connect(selectAll, &QPushButton::clicked, this, &RackOperationsWindow::onSelectAll);
    connect(prepare, &QPushButton::clicked, this, &RackOperationsWindow::onPrepare);
    connect(m_postButton, &QPushButton::clicked, this, &RackOperationsWindow::onPost);

    m_foodEditor = new QWidget(m_side);
    m_foodEditor->setObjectName(QStringLiteral("foodEditor"));
    auto* food = new QGridLayout(m_foodEditor);
    food->setContentsMargins(0, 0, 0, 0);
    food->addWidget(new QLabel(QStringLiteral("Food Item Changes: ----->"), m_foodEditor), 0, 0, 1, 2);
    food->addWidget(new QLabel(QStringLiteral("FoodType"), m_foodEditor), 1, 0);
    m_foodType = new QComboBox(m_foodEditor);
    m_foodType->setObjectName(QStringLiteral("foodTypeCombo"));
    food->addWidget(m_foodType, 1, 1);
    food->addWidget(new QLabel(QStringLiteral("FoodState"), m_foodEditor), 2, 0);
    m_foodState = new QComboBox(m_foodEditor);
    m_foodState->setObjectName(QStringLiteral("foodStateCombo"));
    food->addWidget(m_foodState, 2, 1);
    food->addWidget(new QLabel(QStringLiteral("FoodQty"), m_foodEditor), 3, 0);
    m_foodQty = new QSpinBox(m_foodEditor);
    m_foodQty->setObjectName(QStringLiteral("foodQtyBox"));
    m_foodQty->setRange(0, 999);
    food->addWidget(m_foodQty, 3, 1);
    auto* ok = new QPushButton(QStringLiteral("OK"), m_foodEditor);
    ok->setObjectName(QStringLiteral("foodOkButton"));
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), m_foodEditor);
    cancel->setObjectName(QStringLiteral("foodCancelButton"));
    food->addWidget(ok, 4, 0);
    food->addWidget(cancel, 4, 1);
    m_foodEditor->hide();
    side->addWidget(m_foodEditor);
    connect(ok, &QPushButton::clicked, this, &RackOperationsWindow::onFoodOk);
    connect(cancel, &QPushButton::clicked, this, &RackOperationsWindow::closeFoodEditor);

    m_maintenance = new RackMaintenancePanel(m_ws, m_prompter, m_side);
    side->addWidget(m_maintenance);
    auto* maintReport = new QPushButton(QStringLiteral("Print Rack Maintenance Report"), m_side);
    maintReport->setObjectName(QStringLiteral("rackMaintReportButton"));
    side->addWidget(maintReport);
    auto* label = new QPushButton(QStringLiteral("Print Rack Label"), m_side);
    label->setObjectName(QStringLiteral("printRackLabelButton"));
    side->addWidget(label);
    side->addStretch(1);
    // The maintenance panel and the label button are disabled with no rack; the maintenance report
    // button is not, since that report takes no rack.
    m_rackCommands << m_maintenance << label;
    connect(maintReport, &QPushButton::clicked, this, &RackOperationsWindow::onMaintenanceReport);
    connect(label, &QPushButton::clicked, this, &RackOperationsWindow::onRackLabel);
}

void RackOperationsWindow::fillRackList(const QString& select)
{
    // Blocked so the refill emits nothing; a select text missing from the list leaves no current
    // item.
    const QSignalBlocker block(m_rackList);
    m_rackList->clear();
    m_rackList->addItems(m_store.rackIds());
    m_rackList->setCurrentIndex(m_rackList->findText(select));
}

void RackOperationsWindow::selectRack(const QString& rackId)
{
    // rack() returns nothing for an unknown or empty ID. m_rackId then becomes empty rather than
    // keeping the text that was passed in.
    const std::optional<RackRow> rack = m_store.rack(rackId);
    m_rackId = rack ? rack->rackId : QString();
    {
        const QSignalBlocker block(m_rackList);
        m_rackList->setCurrentIndex(m_rackList->findText(m_rackId));
    }
    m_rackIdEdit->setText(m_rackId);
    // Closed before the switch, so an open editor cannot apply a food to a tub number of the
    // previous rack.
    closeFoodEditor();
    m_maintenance->showRack(m_rackId);
    refreshGrid();
    updateRackCommands();
    emit rackChanged(m_rackId);
}

void RackOperationsWindow::updateRackCommands()
{
    const bool shown = !m_rackId.isEmpty();
    for (QObject* command : std::as_const(m_rackCommands)) {
        if (auto* widget = qobject_cast<QWidget*>(command))
            widget->setEnabled(shown);
        else if (auto* action = qobject_cast<QAction*>(command))
            action->setEnabled(shown);
    }
    // Preparations are remembered per rack, so going back to a prepared rack enables Post again.
    m_postButton->setEnabled(shown && m_preparedRacks.contains(m_rackId));
    if (shown) {
        m_hint->hide();
        return;
    }
    // The hint wording depends on whether any rack exists to choose.
    m_hint->setText(RackOpsMessages::chooseRackHint(m_rackList->count() > 0));
    m_hint->show();
}

void RackOperationsWindow::refreshGrid()
{
    const std::optional<RackRow> rack = m_store.rack(m_rackId);
    // With no rack, m_tubs is cleared as well, so animalIn returns empty for every tub.
    if (!rack) {
        m_tubs.clear();
        m_grid->showRack(QString(), 0, 0, {});
        return;
    }
    // The tub rows are cached for animalIn, which the name, menu and double-click handlers read.
    m_tubs = m_store.tubs(m_rackId);
    m_grid->showRack(rack->rackId, rack->columns, rack->rows, m_tubs);
}

QString RackOperationsWindow::animalIn(int tub) const
{
    // Returns an empty ID for an empty tub or for a tub number that is not in the cache.
    for (const TubRow& row : m_tubs)
        if (row.tubId == tub)
            return row.animalId;
    return {};
}

// While a rack is being made, the rack list, side area, scan box and menus are disabled, so no
// rack command can run on the draft.
void RackOperationsWindow::setCreating(bool creating)
{
    m_createBar->setVisible(creating);
    m_rackIdEdit->setEnabled(creating);
    m_rackList->setEnabled(!creating);
    m_side->setVisible(!creating);
    m_scan->setEnabled(!creating);
    menuBar()->setEnabled(!creating);
}

void RackOperationsWindow::onNewRack()
{
    m_rackId.clear();
    // The combo is emptied; a successful create refills it through fillRackList, and Cancel closes
    // the window.
    m_rackList->clear();
    setCreating(true);
    m_hint->hide();
    m_columns->setText(QStringLiteral("1"));
    m_rows->setText(QStringLiteral("1"));
    m_grid->showDraft(1, 1);
    // The proposed ID is selected, so the keeper's typing replaces it.
    m_rackIdEdit->setText(RackStore::rackIdPrompt());
    m_rackIdEdit->selectAll();
    m_rackIdEdit->setFocus();
}

void RackOperationsWindow::onDraftSize()
{
    // toInt returns 0 for text that is not a number, so a partly typed size does not redraw the
    // grid.
    const int columns = m_columns->text().trimmed().toInt();
    const int rows = m_rows->text().trimmed().toInt();
    // Only sizes the rack may have are drawn; the count is checked for good on "Create Rack".
    if (columns > 0 && rows > 0 && columns * rows < RackStore::kTubLimit)
        m_grid->showDraft(columns, rows);
}

void RackOperationsWindow::onCreateRack()
{
    // create checks the typed ID and sizes itself. On failure it returns nothing and the window
    // stays in creation mode for a correction.
    const std::optional<RackRow> made = m_store.create(m_rackIdEdit->text(), m_columns->text(), m_rows->text());
    if (!made)
        return;
    setCreating(false);
    fillRackList(made->rackId);
    selectRack(made->rackId);
    emit tubsChanged();
}

void RackOperationsWindow::onClearRack()
{
    // A refused or failed clear returns false and leaves everything as it was.
    if (!m_store.clearRack(m_rackId))
        return;
    // The rack's preparation went with its animals: there is nothing left to post.
    closeFoodEditor();
    m_preparedRacks.remove(m_rackId);
    // Both this window's record of the preparation and the feeding's own record are dropped.
    m_feeding.forgetRack(m_rackId);
    m_postButton->setEnabled(false);
    refreshGrid();
    emit tubsChanged();
}

void RackOperationsWindow::onDeleteRack()
{
    // After a deletion the window closes, since there is no rack left to show.
    if (!m_store.deleteRack(m_rackId))
        return;
    m_rackId.clear();
    fillRackList(QString());
    emit tubsChanged();
    close();
}

void RackOperationsWindow::onBuildWithScanner()
{
    // When the start is refused, the grid page stays shown.
    if (!m_placement.beginBuildWithScanner(m_rackId))
        return;
    m_scans->clear();
    // Index 1 is the scan page built in the constructor.
    m_stack->setCurrentIndex(1);
    m_scans->setFocus();
}

void RackOperationsWindow::onProcessScans()
{
    // One scanned code per line; blank lines are passed on as well.
    const QStringList lines = m_scans->toPlainText().split(QLatin1Char('\n'));
    // The window closes after processing whatever the count; tubsChanged is sent only when at
    // least one animal was placed.
    const int placed = m_placement.buildWithScanner(m_rackId, lines);
    m_stack->setCurrentWidget(m_grid);
    refreshGrid();
    if (placed > 0)
        emit tubsChanged();
    close();
}

void RackOperationsWindow::onRackScan(const QString& text)
{
    // Shorter text is taken as a scan still arriving. Once the ninth character is typed, the box
    // is cleared whether or not a rack matches, so 8 characters wait and the 9th triggers the
    // lookup.
    if (text.size() < 9)
        return;
    m_scan->clear();
    // An unmatched scan keeps the current rack.
    if (const std::optional<QString> rack = m_store.rackForScan(text))
        selectRack(*rack);
}

void RackOperationsWindow::onTubMenu(int tub)
{
    // Runs before the tub menu opens; the menu's actions act on this tub.
    m_selectedTub = tub;
    m_animalToPlace = animalIn(tub);
}

void RackOperationsWindow::onShowName(int tub)
{
    // An empty tub passes an empty animal ID to animalName.
    m_nameLabel->setText(m_store.animalName(animalIn(tub)));
}

void RackOperationsWindow::onDoubleClick(int tub)
{
    const QString animal = animalIn(tub);
    // When locateShown returns false, the window stays open and no animal is requested.
    if (!m_store.locateShown(m_shownIds ? m_shownIds() : QStringList(), animal))
        return;
    emit animalRequested(animal);
    close();
}

QDate RackOperationsWindow::recordDate() const
{
    return m_recordDate->date();
}

void RackOperationsWindow::setRecordDate(const QDate& date)
{
    m_recordDate->setDate(date);
}

void RackOperationsWindow::onSelectAll()
{
    // selectAll runs only after requireRack accepts the rack, and the grid is redrawn only if
    // something changed.
    if (m_store.requireRack(m_rackId) && m_feeding.selectAll(m_rackId))
        refreshGrid();
}

void RackOperationsWindow::onToggleSelection()
{
    // Acts on the tub stored by onTubMenu.
    if (m_feeding.toggleSelection(m_rackId, m_selectedTub))
        refreshGrid();
}

void RackOperationsWindow::onPrepare()
{
    if (!m_store.requireRack(m_rackId))
        return;
    closeFoodEditor();
    // The gauge is finished whether or not the preparation succeeded.
    const bool prepared = m_feeding.prepare(m_rackId, *m_progress);
    m_progress->finish();
    if (prepared) {
        // Recorded per rack, so Post stays available after switching racks and back.
        m_preparedRacks.insert(m_rackId);
        m_postButton->setEnabled(true);
    }
    refreshGrid();
}

void RackOperationsWindow::onPost()
{
    closeFoodEditor();
    // Post is disabled first and re-enabled below only when nothing was stored.
    m_postButton->setEnabled(false);
    const RackFeeding::PostOutcome outcome = m_feeding.post(m_rackId, recordDate(), *m_progress);
    m_progress->finish();
    refreshGrid();
    // Once posted, the preparation is used up and the window closes.
    if (outcome == RackFeeding::PostOutcome::Posted) {
        emit tubsChanged();
        close();
        return;
    }
    // Nothing was stored: the preparation is still there to correct and post again.
    m_postButton->setEnabled(true);
}

void RackOperationsWindow::onChangeFood()
{
    // foodEditor returns nothing for a tub not selected for feeding.
    const std::optional<TubFoodEditor> editor = m_feeding.foodEditor(m_rackId, m_selectedTub);
    if (!editor)
        return; // only a tub selected for feeding has a feeding to change
    // A single-tub edit: the editor targets this tub and not the selection.
    m_foodTub = m_selectedTub;
    m_foodForSelected = false;
    openFoodEditor(editor->current, editor->foods);
}

void RackOperationsWindow::onSetFoodForSelected()
{
    if (!m_store.requireRack(m_rackId))
        return;
    if (!m_feeding.anySelected(m_rackId)) {
        m_prompter.message(RackFeeding::noneSelectedMessage(m_rackId));
        return;
    }
    // Starts from the right-clicked tub's feeding when it has one, else from one item of the first food.
    TubFood start{QString(), QString(), 1};
    QStringList foods;
    if (const std::optional<TubFoodEditor> editor = m_feeding.foodEditor(m_rackId, m_selectedTub)) {
        foods = editor->foods;
        if (!editor->current.foodType.isEmpty())
            start = editor->current;
    } else {
        foods = m_feeding.foodItems();
    }
    // Still empty means no current feeding; the first food is used, which is itself empty when
    // there are no foods.
    if (start.foodType.isEmpty())
        start.foodType = foods.value(0);
    // Tub 0 together with the flag marks the editor as applying to every selected tub.
    m_foodTub = 0;
    m_foodForSelected = true;
    openFoodEditor(start, foods);
}

void RackOperationsWindow::openFoodEditor(const TubFood& current, const QStringList& foods)
{
    m_foodType->clear();
    m_foodType->addItems(foods);
    // A stored food missing from the list gives index -1, so it is appended and chosen rather than
    // lost.
    m_foodType->setCurrentIndex(m_foodType->findText(current.foodType));
    if (m_foodType->currentIndex() < 0 && !current.foodType.isEmpty()) {
        m_foodType->addItem(current.foodType);
        m_foodType->setCurrentIndex(m_foodType->count() - 1);
    }
    m_foodState->clear();
    m_foodState->addItems(RackFeeding::foodStates());
    // An unknown state leaves index -1, which shows a blank state.
    m_foodState->setCurrentIndex(m_foodState->findText(current.foodState));
    m_foodQty->setValue(current.quantity);
    m_foodEditor->show();
    // The grid is disabled while the editor is open, so a menu or double-click cannot change the
    // tub being edited.
    m_grid->setEnabled(false);
    m_foodType->setFocus();
}

void RackOperationsWindow::closeFoodEditor()
{
    // Open state and target are read before the reset below clears them.
    const bool wasOpen = m_foodEditor->isVisible();
    const int tub = m_foodTub;
    m_foodEditor->hide();
    m_grid->setEnabled(true);
    m_foodTub = 0;
    m_foodForSelected = false;
    // When the editor was not open, as when selectRack calls this, the focus is left where it is.
    if (!wasOpen)
        return;
    // Back to the grid, on the tub just edited: the focus must not fall into a schedule box, where a stray key
    // would be stored.
    if (QTableWidgetItem* cell = m_grid->tubItem(tub))
        m_grid->setCurrentItem(cell);
    // In selected-tubs mode the tub is 0, tubItem returns null and only the grid takes the focus.
    m_grid->setFocus(Qt::OtherFocusReason);
}

void RackOperationsWindow::onFoodOk()
{
    const TubFood food{m_foodType->currentText(), m_foodState->currentText(), m_foodQty->value()};
    if (m_foodForSelected) {
        // Zero updated tubs counts as failure.
        if (m_feeding.setFoodForSelected(m_rackId, food) == 0)
            return; // the editor stays open with the keeper's values
    } else if (!m_feeding.changeFood(m_rackId, m_foodTub, food)) {
        return; // the editor stays open with the keeper's values
    }
    closeFoodEditor();
    // Redrawn so the cells show the new food.
    refreshGrid();
}

void RackOperationsWindow::onUpdateMorphs()
{
    if (m_store.requireRack(m_rackId) && RackMorphUpdate(m_ws, m_prompter).run(m_rackId))
        refreshGrid();
}

void RackOperationsWindow::onCageCards(bool fiveBySeven)
{
    if (!m_store.requireRack(m_rackId))
        return;
    // cageCards returns nothing when there is no report to run.
    if (const std::optional<ReportRequest> request = RackReports(m_ws, m_prompter).cageCards(m_rackId, fiveBySeven))
        m_reports->run(*request);
}

void RackOperationsWindow::onRackLabel()
{
    if (m_store.requireRack(m_rackId))
        m_reports->run(RackReports::label(m_rackId));
}

void RackOperationsWindow::onMaintenanceReport()
{
    // The maintenance report covers no single rack, so it needs no rack check.
    m_reports->run(RackReports::maintenance());
}

void RackOperationsWindow::onPrintSheet()
{
    if (!m_store.requireRack(m_rackId))
        return;
    // Copies every cell text row by row, titles included, with empty strings for missing items, so
    // each row has columnCount entries; a 4 by 3 rack gives 4 lists of 5 texts.
    QList<QStringList> cells;
    for (int row = 0; row < m_grid->rowCount(); ++row) {
        QStringList texts;
        for (int column = 0; column < m_grid->columnCount(); ++column) {
            const QTableWidgetItem* item = m_grid->item(row, column);
            texts << (item ? item->text() : QString());
        }
        cells << texts;
    }
    // Widths are the grid's current on-screen column widths.
    QList<int> widths;
    for (int column = 0; column < m_grid->columnCount(); ++column)
        widths << m_grid->columnWidth(column);

    // A fresh printer from the factory, named after the rack.
    const std::unique_ptr<QPrinter> printer = m_sheetPrinter();
    printer->setDocName(m_rackId);
    QString why;
    // Checked in order: a native printer with none installed, then an unusable printer, then a
    // failed print; each leaves a reason for the PDF offer.
    if (printer->outputFormat() == QPrinter::NativeFormat && QPrinterInfo::availablePrinters().isEmpty())
        why = RackOpsMessages::sheetNoPrinter();
    else if (!printer->isValid())
        why = RackOpsMessages::sheetPrinterUnusable(printer->printerName());
    else if (RackSheet::print(*printer, m_rackId, cells, widths))
        return;
    else
        why = RackOpsMessages::sheetPrinterRefused(printer->printerName());

    // The keeper can still have the sheet: as a PDF file, to print elsewhere.
    if (!m_prompter.confirm(RackOpsMessages::sheetSaveAsPdfInstead(m_rackId, why)))
        return;
    // The proposed file goes in the workspace export folder, named from the trimmed rack ID.
    const QString proposed = QDir(ExportFiles::folder(m_ws))
                                 .filePath(ExportFiles::nameFor(QStringLiteral("Rack sheet ") + m_rackId.trimmed()));
    // A cancelled file dialog returns nothing and saves nothing.
    const std::optional<QString> path = m_prompter.chooseFile(
        Prompter::FileMode::Save, QStringLiteral("Save Rack Sheet as PDF"), proposed, QStringLiteral("PDF files (*.pdf)"));
    if (!path)
        return;
    QPdfWriter pdf(*path);
    pdf.setTitle(m_rackId);
    // The PDF is written on Letter pages.
    pdf.setPageSize(QPageSize(QPageSize::Letter));
    if (!RackSheet::print(pdf, m_rackId, cells, widths))
        m_prompter.error(RackOpsMessages::sheetNotSaved(m_rackId, *path));
}

void RackOperationsWindow::closeEvent(QCloseEvent* event)
{
    // Only what this window prepared: another workstation may be feeding a rack meanwhile. A failure is shown.
    m_feeding.resetPreparation();
    // The picker is not owned by this window, so it is hidden to stop a placement into the tub of
    // a closed window.
    if (m_picker)
        m_picker->hide();
    emit closed();
    // The close goes ahead, and WA_DeleteOnClose then deletes the window.
    event->accept();
}
