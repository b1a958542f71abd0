#include "rack_operations_window.h"

#include "prompter.h"
#include "rack_find_window.h"
#include "rack_grid.h"
#include "workspace.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QVBoxLayout>

RackOperationsWindow::RackOperationsWindow(Workspace& ws, Prompter& prompter, RackFindWindow* picker,
                                           std::function<QStringList()> shownIds, QWidget* parent)
    : QMainWindow(parent), m_ws(ws), m_prompter(prompter), m_store(ws.db(), prompter), m_placement(ws.db(), prompter),
      m_picker(picker), m_shownIds(std::move(shownIds))
{
    setObjectName(QStringLiteral("RackOperationsWindow"));
    setWindowTitle(QStringLiteral("Rack Operations"));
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
    m_createBar->hide();
    layout->addWidget(m_createBar);

    auto* body = new QHBoxLayout;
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
    m_sideLayout = new QVBoxLayout(m_side);
    m_sideLayout->setContentsMargins(0, 0, 0, 0);
    body->addWidget(m_side);
    layout->addLayout(body, 1);
    setCentralWidget(central);

    buildMenus();

    QAction* placeAction = m_grid->tubMenu()->addAction(QStringLiteral("Place Animal in Bin"));
    placeAction->setObjectName(QStringLiteral("actionPlaceAnimal"));
    m_grid->tubMenu()->addSeparator();
    QAction* removeAction = m_grid->tubMenu()->addAction(QStringLiteral("Remove Animal from Bin"));
    removeAction->setObjectName(QStringLiteral("actionRemoveAnimal"));
    connect(placeAction, &QAction::triggered, this, [this] {
        if (m_picker)
            m_picker->showFor(m_rackId, m_selectedTub);
    });
    connect(removeAction, &QAction::triggered, this, [this] {
        if (m_placement.removeAnimal(m_rackId, m_selectedTub))
            emit tubsChanged();
        refreshGrid();
    });
    if (m_picker)
        connect(m_picker, &RackFindWindow::placementFinished, this, [this] {
            refreshGrid();
            emit tubsChanged();
        });

    connect(m_rackList, &QComboBox::activated, this, [this](int) { selectRack(m_rackList->currentText()); });
    connect(m_scan, &QLineEdit::textEdited, this, &RackOperationsWindow::onRackScan);
    connect(m_columns, &QLineEdit::textEdited, this, &RackOperationsWindow::onDraftSize);
    connect(m_rows, &QLineEdit::textEdited, this, &RackOperationsWindow::onDraftSize);
    connect(createButton, &QPushButton::clicked, this, &RackOperationsWindow::onCreateRack);
    connect(cancelNew, &QPushButton::clicked, this, &QWidget::close);
    connect(process, &QPushButton::clicked, this, &RackOperationsWindow::onProcessScans);
    connect(cancelScans, &QPushButton::clicked, this, [this] { m_stack->setCurrentWidget(m_grid); });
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
    fillRackList(QString());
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
    connect(change, &QAction::triggered, this, [this] { m_prompter.message(QStringLiteral("Under Construction.")); });
    QAction* remove = m_editMenu->addAction(QStringLiteral("Delete Rack"));
    remove->setObjectName(QStringLiteral("actionDeleteRack"));
    connect(remove, &QAction::triggered, this, &RackOperationsWindow::onDeleteRack);
    QAction* build = m_editMenu->addAction(QStringLiteral("Build Rack With Scanner"));
    build->setObjectName(QStringLiteral("actionBuildRackWithScanner"));
    connect(build, &QAction::triggered, this, &RackOperationsWindow::onBuildWithScanner);

    m_printMenu = menuBar()->addMenu(QStringLiteral("Print"));
    // Its commands join with the rack printing; an empty menu stays out of the bar until then.
    m_printMenu->menuAction()->setVisible(false);
}

void RackOperationsWindow::fillRackList(const QString& select)
{
    const QSignalBlocker block(m_rackList);
    m_rackList->clear();
    m_rackList->addItems(m_store.rackIds());
    m_rackList->setCurrentIndex(m_rackList->findText(select));
}

void RackOperationsWindow::selectRack(const QString& rackId)
{
    const std::optional<RackRow> rack = m_store.rack(rackId);
    m_rackId = rack ? rack->rackId : QString();
    {
        const QSignalBlocker block(m_rackList);
        m_rackList->setCurrentIndex(m_rackList->findText(m_rackId));
    }
    m_rackIdEdit->setText(m_rackId);
    refreshGrid();
    emit rackChanged(m_rackId);
}

void RackOperationsWindow::refreshGrid()
{
    const std::optional<RackRow> rack = m_store.rack(m_rackId);
    if (!rack) {
        m_tubs.clear();
        m_grid->showRack(QString(), 0, 0, {});
        return;
    }
    m_tubs = m_store.tubs(m_rackId);
    m_grid->showRack(rack->rackId, rack->columns, rack->rows, m_tubs);
}

QString RackOperationsWindow::animalIn(int tub) const
{
    for (const TubRow& row : m_tubs)
        if (row.tubId == tub)
            return row.animalId;
    return {};
}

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
    m_rackList->clear();
    setCreating(true);
    m_columns->setText(QStringLiteral("1"));
    m_rows->setText(QStringLiteral("1"));
    m_grid->showDraft(1, 1);
    m_rackIdEdit->setText(RackStore::rackIdPrompt());
    m_rackIdEdit->selectAll();
    m_rackIdEdit->setFocus();
}

void RackOperationsWindow::onDraftSize()
{
    const int columns = m_columns->text().trimmed().toInt();
    const int rows = m_rows->text().trimmed().toInt();
    // Only sizes the rack may have are drawn; the count is checked for good on "Create Rack".
    if (columns > 0 && rows > 0 && columns * rows < RackStore::kTubLimit)
        m_grid->showDraft(columns, rows);
}

void RackOperationsWindow::onCreateRack()
{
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
    if (!m_store.clearRack(m_rackId))
        return;
    refreshGrid();
    emit tubsChanged();
}

void RackOperationsWindow::onDeleteRack()
{
    if (!m_store.deleteRack(m_rackId))
        return;
    m_rackId.clear();
    fillRackList(QString());
    emit tubsChanged();
    close();
}

void RackOperationsWindow::onBuildWithScanner()
{
    if (m_rackId.isEmpty()) {
        m_prompter.message(QStringLiteral("Please select a rack first."));
        return;
    }
    m_prompter.message(QStringLiteral("Start Scanning at Tub 1 {in the top row} and scan from left to right, then "
                                      "move to the next row."));
    m_prompter.message(QStringLiteral("If you need to leave a tub empty, press enter to create a blank line."));
    m_scans->clear();
    m_stack->setCurrentIndex(1);
    m_scans->setFocus();
}

void RackOperationsWindow::onProcessScans()
{
    const QStringList lines = m_scans->toPlainText().split(QLatin1Char('\n'));
    const int placed = m_placement.buildWithScanner(m_rackId, lines);
    m_stack->setCurrentWidget(m_grid);
    refreshGrid();
    if (placed > 0)
        emit tubsChanged();
    close();
}

void RackOperationsWindow::onRackScan(const QString& text)
{
    if (text.size() < 9)
        return;
    m_scan->clear();
    if (const std::optional<QString> rack = m_store.rackForScan(text))
        selectRack(*rack);
}

void RackOperationsWindow::onTubMenu(int tub)
{
    m_selectedTub = tub;
    m_animalToPlace = animalIn(tub);
}

void RackOperationsWindow::onShowName(int tub)
{
    m_nameLabel->setText(m_store.animalName(animalIn(tub)));
}

void RackOperationsWindow::onDoubleClick(int tub)
{
    const QString animal = animalIn(tub);
    if (!m_store.locateShown(m_shownIds ? m_shownIds() : QStringList(), animal))
        return;
    emit animalRequested(animal);
    close();
}

void RackOperationsWindow::closeEvent(QCloseEvent* event)
{
    QString error;
    if (!m_store.resetPreparation(&error))
        m_prompter.error(error);
    if (m_picker)
        m_picker->hide();
    emit closed();
    event->accept();
}
