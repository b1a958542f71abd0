/*
 * Builds and runs the program's main window: the scan box and its buttons, the record command bar,
 * the animal header, the five tabs, the menus and toolbars, and the dialogs it keeps. The shared
 * AnimalRecord is the hub: commands, pages and side windows change it, showCurrentAnimal() redraws
 * the header and every tab from it, and commitEdits() pushes pending page edits into it before
 * anything moves or reads it. Start-up runs in order: the constructor builds everything,
 * initialize() prepares the data, and the first showing queues runFirstShow() for upgrades and
 * start options. Scanner input arrives as text in the scan box and onScanText() dispatches it; the
 * rack and scanning windows are top-level and disable this window while open.
 */
#include "main_window.h"

#include "live_scan.h"
#include "rack_find_window.h"
#include "rack_operations_window.h"
#include "scan_words.h"
#include "scanning_window.h"

#include "about_window.h"
#include "activity_dialog.h"
#include "activity_items_window.h"
#include "activity_page.h"
#include "animal_details.h"
#include "animal_id_change.h"
#include "animal_photos.h"
#include "animal_record.h"
#include "backup_service.h"
#include "bulk_activity_window.h"
#include "clutch_browser_window.h"
#include "clutch_data_page.h"
#include "clutch_info_panel.h"
#include "clutch_records.h"
#include "contact_commands.h"
#include "date_text.h"
#include "default_date_dialog.h"
#include "feeder_inventory.h"
#include "feeder_inventory_window.h"
#include "find_window.h"
#include "food_items_window.h"
#include "genealogy.h"
#include "genealogy_page.h"
#include "general_page.h"
#include "grid_layout.h"
#include "hatchling_generation.h"
#include "help_links.h"
#include "navigation_tree_window.h"
#include "new_id_window.h"
#include "photos_page.h"
#include "prompter.h"
#include "record_commands.h"
#include "report_menu.h"
#include "settings_files.h"
#include "setup_dialog.h"
#include "sex_morph_window.h"
#include "shell_messages.h"
#include "species_reference_window.h"
#include "species_window.h"
#include "startup.h"
#include "workspace.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QScreen>
#include <QSettings>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <QWindow>
#include <utility>

// m_gauge is created without a parent and placed in the status bar by buildWidgets(); m_progress
// is built over it for the start-up, record and other long operations.
MainWindow::MainWindow(Workspace& workspace, Prompter& prompter, const QString& homeOverride, QWidget* parent)
    : QMainWindow(parent), m_ws(workspace), m_prompter(prompter), m_gauge(new QProgressBar), m_progress(m_gauge)
{
    setObjectName(QStringLiteral("mainWindow"));
    m_startup = std::make_unique<Startup>(m_ws, m_prompter, m_progress, homeOverride);
    m_record = std::make_unique<AnimalRecord>(m_ws, m_prompter, m_progress);
    m_photos = std::make_unique<AnimalPhotos>(m_ws, m_prompter);
    // Save's question about a sold, dead or inactive animal's rack opens the rack window on that rack.
    m_record->setRackOperations([this](const QString& rackId) { onRackOperations(rackId); });
    // A window of its own, not a child: it must stay usable while the main window waits for the rack window.
    m_rackFind = std::make_unique<RackFindWindow>(m_ws, m_prompter);
    // The commands exist before buildWidgets() and buildMenus(), which take the command bar and
    // the menu actions from them.
    m_commands = new RecordCommands(*m_record, this);
    // Every command first takes the text typed into the pages, so it never works on a record that
    // lacks the last edit.
    connect(m_commands, &RecordCommands::aboutToRun, this, &MainWindow::commitEdits);
    connect(m_commands, &RecordCommands::recordChanged, this, &MainWindow::showCurrentAnimal);
    connect(m_commands, &RecordCommands::newStarted, this,
            [this](AnimalRecord::NewOutcome outcome) { onNewStarted(int(outcome)); });
    // The order matters: buildActivity() needs the tabs and m_find from the two calls before it
    // and the Tools menu from buildLiveScanMenus(); buildReports() needs the activity page and the
    // scan box.
    buildWidgets();
    buildMenus();
    buildActivity();
    buildReports();
    m_contacts = new ContactCommands(m_ws, m_prompter, *this);
    m_contacts->install();
    // Runs after every page is built, because the grids are looked up by object name among the
    // window's children.
    restoreGridLayouts();
    m_dateDialog = new DefaultDateDialog(this);
    m_setupDialog = new SetupDialog(m_ws, m_prompter, this);
    connect(m_setupDialog, &SetupDialog::financialHiddenChanged, m_general, &GeneralPage::setFinancialHidden);
    // The species list is opened over the setup dialog, which becomes its parent (see
    // onSpeciesList).
    connect(m_setupDialog, &SetupDialog::speciesListRequested, this, [this] { onSpeciesList(false, m_setupDialog); });
    // A new data path takes effect at the next start: the program ends so that nothing stays open on the old one.
    connect(m_setupDialog, &SetupDialog::closeProgramRequested, this, &QWidget::close, Qt::QueuedConnection);
    connectBackupToSetup();
    // The title shows the window size from the start; resizeEvent keeps it current.
    setWindowTitle(captionFor(width(), height()));
    // Sees the keys of every control of the window before the control does (eventFilter).
    qApp->installEventFilter(this);
}

MainWindow::~MainWindow()
{
    // The rack window has no parent (see onRackOperations) and works on this window's workspace: it goes first.
    delete m_rackWindow.data();
}

QString MainWindow::captionFor(int width, int height)
{
    // Width then height, so a window of 1366 by 768 ends its title with "1366 by 768".
    return QStringLiteral("Vexlo Husbandry Database %1 by %2").arg(width).arg(height);
}

void MainWindow::buildWidgets()
{
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);

    auto* top = new QHBoxLayout;
    auto* scanLabel = new QLabel(QStringLiteral("Scan"), central);
    m_scanBox = new QLineEdit(central);
    m_scanBox->setObjectName(QStringLiteral("scanBox"));
    // The scanner types into it like a keyboard; every change of its text is a scan (onScanText). Entering it
    // clears it (eventFilter).
    m_scanBox->setText(QStringLiteral("Scanning Box"));
    m_scanBox->setStyleSheet(QStringLiteral("QLineEdit#scanBox { background: #c62828; color: white; }"));
    // Connected only after the label text is set, so that text never reaches onScanText().
    connect(m_scanBox, &QLineEdit::textChanged, this, &MainWindow::onScanText);
    scanLabel->setBuddy(m_scanBox);
    top->addWidget(scanLabel);
    top->addWidget(m_scanBox, 1);
    m_findButton = new QToolButton(central);
    m_findButton->setObjectName(QStringLiteral("findButton"));
    m_findButton->setToolButtonStyle(Qt::ToolButtonTextOnly);
    top->addWidget(m_findButton);
    m_rackOpsButton = new QToolButton(central);
    m_rackOpsButton->setObjectName(QStringLiteral("rackOpsButton"));
    m_rackOpsButton->setToolButtonStyle(Qt::ToolButtonTextOnly);
    top->addWidget(m_rackOpsButton);
    m_scanModeButton = new QToolButton(central);
    m_scanModeButton->setObjectName(QStringLiteral("scanModeButton"));
    m_scanModeButton->setToolButtonStyle(Qt::ToolButtonTextOnly);
    top->addWidget(m_scanModeButton);
    layout->addLayout(top);

    layout->addWidget(m_commands->createBar());

    // Every tab shows one animal: the header says which.
    m_header = new QLabel(central);
    // Plain text and selectable, so an animal ID in the header can be copied but is never read as
    // markup.
    m_header->setObjectName(QStringLiteral("animalHeader"));
    m_header->setTextFormat(Qt::PlainText);
    m_header->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont headerFont = m_header->font();
    headerFont.setBold(true);
    headerFont.setPointSizeF(headerFont.pointSizeF() * 1.15);
    m_header->setFont(headerFont);
    m_header->setContentsMargins(4, 2, 4, 2);
    layout->addWidget(m_header);

    m_tabs = new QTabWidget(central);
    m_tabs->setObjectName(QStringLiteral("tabs"));
    m_general = new GeneralPage(m_ws, *m_record, *m_photos, m_prompter, m_tabs);
    m_tabs->addTab(m_general, QStringLiteral("General"));
    // An empty placeholder: buildActivity() finds it by this object name and fills it, and
    // runFirstShow() selects it as index 1, so it must stay the second tab.
    auto* activity = new QWidget(m_tabs);
    activity->setObjectName(QStringLiteral("ActivityTab"));
    m_tabs->addTab(activity, QStringLiteral("Activity"));
    m_clutchData = new ClutchDataPage(m_ws, m_prompter, m_tabs);
    m_tabs->addTab(m_clutchData, QStringLiteral("Clutch Data"));
    m_genealogy = new GenealogyPage(m_ws, *m_record, m_prompter, m_tabs);
    connect(m_genealogy, &GenealogyPage::ancestorRequested, this, &MainWindow::onAncestor);
    connect(m_general, &GeneralPage::speciesLookupRequested, this, &MainWindow::onSpeciesReference);
    connect(m_general, &GeneralPage::morphLookupRequested, this, [this] { onSpeciesList(true); });
    m_tabs->addTab(m_genealogy, QStringLiteral("Genealogy"));
    m_photosPage = new PhotosPage(m_ws, *m_photos, m_prompter, m_tabs);
    m_tabs->addTab(m_photosPage, QStringLiteral("Photos"));
    layout->addWidget(m_tabs, 1);
    // The lineage is drawn only when the Genealogy tab is shown, here and in showCurrentAnimal().
    connect(m_tabs, &QTabWidget::currentChanged, this, &MainWindow::onTabChanged);
    // Clicking the picture on the General tab opens the Photos tab.
    connect(m_general, &GeneralPage::pictureClicked, this, [this] { m_tabs->setCurrentWidget(m_photosPage); });
    connect(m_general, &GeneralPage::recordChanged, this, &MainWindow::showCurrentAnimal);
    // After a placement the keyboard goes to the Rack Ops. button, ready for the next command.
    connect(m_general, &GeneralPage::placedInRack, this, [this] { m_rackOpsButton->setFocus(); });
    connect(m_photosPage, &PhotosPage::picturesChanged, m_general, &GeneralPage::showPicture);
    setCentralWidget(central);

    m_gauge->setObjectName(QStringLiteral("progressGauge"));
    m_gauge->setMaximumWidth(320);
    m_gauge->hide();
    statusBar()->addPermanentWidget(m_gauge);
}

void MainWindow::buildMenus()
{
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    QMenu* newMenu = file->addMenu(QStringLiteral("New"));
    newMenu->setObjectName(QStringLiteral("menuNew"));
    newMenu->addAction(m_commands->newRecord());
    file->addAction(m_commands->save());
    file->addSeparator();
    QAction* defaultDate = file->addAction(QStringLiteral("Change Default Activity Date"));
    defaultDate->setObjectName(QStringLiteral("actionChangeDefaultActivityDate"));
    defaultDate->setShortcut(QKeySequence(Qt::ALT | Qt::Key_D));
    connect(defaultDate, &QAction::triggered, this, &MainWindow::onChangeDefaultDate);
    file->addSeparator();
    buildBackupCommands(file);
    buildTransferCommands(file);
    buildCsvCommands(file);
    buildWebInventoryCommands(file);
    file->addSeparator();
    QAction* exit = file->addAction(QStringLiteral("Exit"));
    exit->setObjectName(QStringLiteral("actionExit"));
    exit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F4));
    // Exit goes through closeEvent(), which settles the record and stores the program state like
    // any other close.
    connect(exit, &QAction::triggered, this, &QWidget::close);

    // No mnemonic: Alt+E belongs to "Edit Current Record Animal ID".
    QMenu* edit = menuBar()->addMenu(QStringLiteral("Edit"));
    edit->setObjectName(QStringLiteral("menuEdit"));
    edit->addAction(m_commands->edit());
    edit->addAction(m_commands->cancel());
    edit->addSeparator();
    edit->addAction(m_commands->remove());
    edit->addSeparator();
    QAction* racks = edit->addAction(QStringLiteral("Rack Operations"));
    racks->setObjectName(QStringLiteral("actionRackOperations"));
    // Called without a rack ID, so the window opens on the current animal's rack (see
    // onRackOperations).
    connect(racks, &QAction::triggered, this, [this] { onRackOperations(); });
    // The button shares the action, so its enabled state and shortcut are the menu entry's;
    // setText after setDefaultAction gives the button its short caption.
    m_rackOpsButton->setDefaultAction(racks);
    m_rackOpsButton->setText(QStringLiteral("Rack Ops."));
    QAction* scanning = edit->addAction(QStringLiteral("Activate Scanning Mode"));
    scanning->setObjectName(QStringLiteral("actionActivateScanningMode"));
    scanning->setShortcut(QKeySequence(Qt::ALT | Qt::Key_S));
    connect(scanning, &QAction::triggered, this, &MainWindow::onScanningMode);
    m_scanModeButton->setDefaultAction(scanning);
    m_scanModeButton->setText(QStringLiteral("Scan"));
    edit->addSeparator();
    QAction* setup = edit->addAction(QStringLiteral("System Setup Data"));
    setup->setObjectName(QStringLiteral("actionSystemSetupData"));
    connect(setup, &QAction::triggered, this, [this] { m_setupDialog->openForEditing(); });

    QMenu* view = menuBar()->addMenu(QStringLiteral("&View"));
    QMenu* filter = view->addMenu(QStringLiteral("Filter Database"));
    const auto addFilter = [&](const QString& caption, const QString& name) {
        QAction* action = filter->addAction(caption);
        action->setObjectName(name);
        action->setCheckable(true);
        return action;
    };
    m_hideSold = addFilter(QStringLiteral("Hide Sold Animals"), QStringLiteral("actionHideSold"));
    m_hideDeceased = addFilter(QStringLiteral("Hide Deceased Animals"), QStringLiteral("actionHideDeceased"));
    m_hideInactive = addFilter(QStringLiteral("Hide All Inactives"), QStringLiteral("actionHideInactives"));
    m_showAll = addFilter(QStringLiteral("Show All"), QStringLiteral("actionShowAll"));
    // Each filter goes through the record, then syncFilterMarks() sets all four checks from the
    // workspace filter, so the check a click toggled is replaced by the stored state.
    connect(m_hideSold, &QAction::triggered, this, [this] { onFilter(int(AnimalFilter::Hide::Sold)); });
    connect(m_hideDeceased, &QAction::triggered, this, [this] { onFilter(int(AnimalFilter::Hide::Deceased)); });
    connect(m_hideInactive, &QAction::triggered, this, [this] { onFilter(int(AnimalFilter::Hide::Inactive)); });
    connect(m_showAll, &QAction::triggered, this, &MainWindow::onShowAll);
    view->addSeparator();
    m_tabletMode = view->addAction(QStringLiteral("Vertical Tablet Mode"));
    m_tabletMode->setObjectName(QStringLiteral("actionVerticalTabletMode"));
    m_tabletMode->setCheckable(true);
    connect(m_tabletMode, &QAction::triggered, this, &MainWindow::onVerticalTabletMode);
    QAction* pcMode = view->addAction(QStringLiteral("PC Mode"));
    pcMode->setObjectName(QStringLiteral("actionPcMode"));
    connect(pcMode, &QAction::triggered, this, &MainWindow::onPcMode);

    QMenu* navigate = menuBar()->addMenu(QStringLiteral("&Navigate"));
    QMenu* records = navigate->addMenu(QStringLiteral("Master DB Navigation"));
    records->setObjectName(QStringLiteral("menuMasterDbNavigation"));
    for (QAction* move : {m_commands->first(), m_commands->last(), m_commands->previous(), m_commands->next()})
        records->addAction(move);
    QAction* nextTab = navigate->addAction(QStringLiteral("Next Tab"));
    nextTab->setObjectName(QStringLiteral("actionNextTab"));
    nextTab->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Tab));
    connect(nextTab, &QAction::triggered, this, [this] { stepTab(1); });
    QAction* previousTab = navigate->addAction(QStringLiteral("Previous Tab"));
    previousTab->setObjectName(QStringLiteral("actionPreviousTab"));
    // Ctrl+Alt+Tab steps back; stepTab() wraps around at both ends.
    previousTab->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_Tab));
    connect(previousTab, &QAction::triggered, this, [this] { stepTab(-1); });

    buildFindMenus(edit, navigate);
    buildLiveScanMenus();
    buildHelpMenu();
}

void MainWindow::buildLiveScanMenus()
{
    // "Tools" holds the commands a scanner sends as keys from the key sheets; the clutch commands join it later.
    QMenu* tools = menuBar()->addMenu(QStringLiteral("Tools"));
    tools->setObjectName(QStringLiteral("menuTools"));
    QAction* wakeup = tools->addAction(QStringLiteral("Wakeup"));
    wakeup->setObjectName(QStringLiteral("actionWakeup"));
    wakeup->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_6));
    // Runs the Live Scan steps twice in a row.
    connect(wakeup, &QAction::triggered, this, [this] {
        onLiveScan();
        onLiveScan();
    });
    auto* liveScan = new QAction(QStringLiteral("Live Scan"), this);
    liveScan->setObjectName(QStringLiteral("actionLiveScan"));
    liveScan->setShortcut(QKeySequence(Qt::Key_F5));
    connect(liveScan, &QAction::triggered, this, &MainWindow::onLiveScan);
    // Added to the menu bar itself, so it shows as an entry of its own there and F5 works while
    // this window is active.
    menuBar()->addAction(liveScan);
}

void MainWindow::onLiveScan()
{
    activateWindow();
    // isEnabled() is false while the rack or scanning window has disabled this whole window, so
    // the focus stays where it is then.
    if (m_scanBox->isEnabled())
        m_scanBox->setFocus(Qt::ShortcutFocusReason);
}

void MainWindow::onScanText(const QString& text)
{
    // A new LiveScan handles each change of text; it gets the activity page's animal, or an empty
    // ID before that page exists.
    const LiveScanStep step =
        LiveScan(m_ws, m_prompter).handle(text, m_activityPage ? m_activityPage->animalId() : QString());
    // While the step keeps the box, the text stays and the next characters the scanner types are
    // added to it.
    if (!step.clearsBox())
        return;
    // Clearing changes the text, so onScanText() runs once more with an empty text before the
    // action below.
    m_scanBox->clear();
    using Action = LiveScanStep::Action;
    switch (step.action) {
    case Action::None:
    case Action::Clear:
        break;
    case Action::PrintLabel:
        m_reports->runCommand(ReportCommands::Command::BarcodeLabel);
        break;
    case Action::PrintExportLabel:
        m_reports->runCommand(ReportCommands::Command::ExportLabel);
        break;
    case Action::PrintEggLayLabel:
        m_reports->runCommand(ReportCommands::Command::EggHistoryLabel);
        break;
    case Action::QuickPost:
    case Action::NewActivity:
        scanActivity(step.activity, step.then);
        break;
    case Action::Feed:
        // A scanned food item is handed to the entry before the activity starts, and the dialog
        // stays open whatever the step said.
        if (!step.food.isEmpty())
            m_activityDialog->entry().setPendingScannedFood(step.food);
        // Stay keeps the keeper in the dialog to finish the feeding row.
        scanActivity(step.activity, LiveScanStep::Then::Stay);
        break;
    case Action::ShowLastRow:
        m_activityPage->showLastRow();
        break;
    case Action::ShowAnimal:
        // Pending edits go to the animal shown now, before the record moves away from it.
        commitEdits();
        goToAnimal(step.animalId);
        break;
    case Action::OpenClutch:
        // Hatching starts, dated today, only when the dam's clutch could be shown.
        if (showClutchOf(step.animalId, step.clutchId))
            m_clutchData->beginHatching(m_ws.clock().today());
        break;
    }
}

void MainWindow::scanActivity(const QString& activity, LiveScanStep::Then then)
{
    // Ok posts without showing the dialog; every other step prepares the row in the dialog.
    if (then == LiveScanStep::Then::Ok) {
        // Stored at once without showing the dialog: a dialog shown and hidden in one go leaves the window manager
        // handing the keyboard to no window, and the next scanned code would be lost.
        m_activityPage->quickPostAtOnce(activity);
        // If the dialog is still up afterwards, the row could not be stored and the scan box waits
        // for the dialog to close.
        if (m_activityDialog->isVisible())
            m_scanDialogOpen = true; // not storable as it stands: the keeper finishes it in the dialog
        else
            focusScanBox();
        return;
    }
    // A new row as a quick post prepares it; a row the dialog stored at once (a scanned food item) is done.
    m_activityPage->quickPost(activity);
    // When the dialog is hidden or its entry is already closed, the row is finished and the scan
    // box takes the next code.
    if (!m_activityDialog->isVisible() || !m_activityDialog->entry().isOpen()) {
        focusScanBox();
        return;
    }
    // The keeper finishes the row in the dialog; the scan box takes the keyboard again when it closes.
    m_scanDialogOpen = true;
    // Ok has already returned above; it is listed only so the switch covers every value.
    switch (then) {
    case LiveScanStep::Then::Stay:
    case LiveScanStep::Then::Ok:
        // The weight label's separator follows "WGHT" into the weight field.
        if (activity == ScanWords::activityName(ScanWords::weight()))
            m_activityDialog->dropLabelRest(m_ws.scan.tokenSeparator);
        break;
    case LiveScanStep::Then::WaitForMale:
        // The dialog waits for the male's ID to be scanned next.
        m_activityDialog->waitForMale();
        break;
    case LiveScanStep::Then::FocusLength:
        // Focus goes to the follicle size, then the rest of the label is dropped as for a weight.
        m_activityDialog->focusFollicleSize();
        m_activityDialog->dropLabelRest(m_ws.scan.tokenSeparator);
        break;
    }
}

void MainWindow::focusScanBox()
{
    activateWindow();
    // Same as onLiveScan(), with a focus reason other than a shortcut.
    if (m_scanBox->isEnabled())
        m_scanBox->setFocus(Qt::OtherFocusReason);
}

void MainWindow::buildFindMenus(QMenu* edit, QMenu* navigate)
{
    // Made once and kept; each Find reopens the same window.
    m_find = new FindWindow(m_ws, m_prompter, this);
    connect(m_find, &FindWindow::animalChosen, this, &MainWindow::goToAnimal);

    QAction* changeId = edit->addAction(QStringLiteral("Edit Current Record Animal ID"));
    changeId->setObjectName(QStringLiteral("actionEditAnimalId"));
    changeId->setShortcut(QKeySequence(Qt::ALT | Qt::Key_E));
    connect(changeId, &QAction::triggered, this, &MainWindow::onChangeAnimalId);

    navigate->addSeparator();
    QAction* find = navigate->addAction(QStringLiteral("Find"));
    find->setObjectName(QStringLiteral("actionFind"));
    find->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    connect(find, &QAction::triggered, this, &MainWindow::onFind);
    QAction* tree = navigate->addAction(QStringLiteral("Navigation Tree"));
    tree->setObjectName(QStringLiteral("actionNavigationTree"));
    connect(tree, &QAction::triggered, this, &MainWindow::onNavigationTree);
    m_findButton->setDefaultAction(find);
}

void MainWindow::onFind()
{
    commitEdits();
    // The view is read again, so Find and the tabs show what other windows stored meanwhile.
    m_record->refresh();
    showCurrentAnimal();
    m_find->open();
}

RackOperationsWindow* MainWindow::rackWindow() const
{
    return m_rackWindow;
}

void MainWindow::onRackOperations(const QString& rackId)
{
    // An open rack window is only brought forward; a rack ID passed now does not change the rack
    // it shows.
    if (m_rackWindow) {
        m_rackWindow->show();
        m_rackWindow->raise();
        return;
    }
    commitEdits();
    // Not a child of this window: disabling this window must not disable it.
    auto* window = new RackOperationsWindow(m_ws, m_prompter, m_rackFind.get(), [this] { return m_record->ids(); });
    // The IDs come through a function, so the rack window reads the current list each time it
    // asks.
    m_rackWindow = window;
    connect(window, &RackOperationsWindow::animalRequested, this, &MainWindow::goToAnimal);
    // Closing the rack window enables this window again and rereads the record that rack moves may
    // have changed.
    connect(window, &RackOperationsWindow::closed, this, [this] {
        setEnabled(true);
        m_record->refresh();
        showCurrentAnimal();
    });
    keepAbove(window);
    // Without a rack ID the current animal's "rackid" field is used; an empty rack leaves the
    // window's own choice.
    const QString rack =
        rackId.isEmpty() ? m_record->values().text(AnimalValues::Part::Master, QStringLiteral("rackid")) : rackId;
    if (!rack.isEmpty())
        window->selectRack(rack);
    // This window is disabled before the rack window shows, so the keeper works only there until
    // it closes.
    setEnabled(false);
    window->show();
    window->raise();
}

ScanningWindow* MainWindow::scanningWindow() const
{
    return m_scanning;
}

void MainWindow::onScanningMode()
{
    // One scanning window at a time; while it is open this command does nothing.
    if (m_scanning)
        return;
    // Pending edits are stored before the scanning window works on the same data.
    commitEdits();
    // Not a child of this window: disabling this window must not disable it.
    auto* window = new ScanningWindow(m_ws, m_prompter);
    m_scanning = window;
    connect(window, &ScanningWindow::closed, this, [this] {
        setEnabled(true);
        m_record->refresh();
        showCurrentAnimal();
    });
    keepAbove(window);
    setEnabled(false);
    window->show();
    window->raise();
    window->activateWindow();
}

void MainWindow::keepAbove(QWidget* window)
{
    // Transient for this window: the window manager keeps it above this one, which is disabled meanwhile, so that it
    // never sinks behind the grey main window.
    window->winId();
    // winId() above makes the native window, so windowHandle() exists; the link is made only when
    // this window has a handle too.
    if (QWindow* handle = window->windowHandle(); handle && windowHandle())
        handle->setTransientParent(windowHandle());
}

void MainWindow::goToAnimal(const QString& id)
{
    // The result of moveTo() is not checked: the tabs show wherever the record stands, and the
    // activity view goes to its last row.
    m_record->moveTo(id);
    showCurrentAnimal();
    m_activityPage->showLastRow();
}

void MainWindow::onAncestor(const QString& id)
{
    commitEdits();
    QString message;
    // canLocate() checks the ancestor against the animals in view; an empty message means it
    // refuses without telling the keeper.
    if (!Genealogy::canLocate(m_record->ids(), id, &message)) {
        if (!message.isEmpty())
            m_prompter.message(message);
        return;
    }
    goToAnimal(id);
}

void MainWindow::onSpeciesList(bool morphLookup, QWidget* over)
{
    // One species window at a time; a second request does nothing while it is open.
    if (m_speciesWindow)
        return;
    commitEdits();
    std::optional<QString> lookup;
    // Morph look-up opens the list at the current common name; without it the window opens as the
    // plain species list.
    if (morphLookup)
        lookup = m_record->values().text(AnimalValues::Part::Master, QStringLiteral("CommonName"));
    // Over the setup dialog it is that dialog's child, so that the dialog's modality does not block it.
    auto* window = new SpeciesWindow(m_ws.db(), m_prompter, lookup, over ? over : this);
    // The window is remembered here, so the check at the top sees it while it is open.
    m_speciesWindow = window;
    connect(window, &SpeciesWindow::morphChosen, this, [this](const QString& morph) {
        setFromLookUp({{QStringLiteral("Morph"), morph}});
    });
    connect(window, &SpeciesWindow::animalsChanged, this, [this] {
        m_record->refresh();
        showCurrentAnimal();
    });
    // On close the General tab rereads its species and morph lists, which the window may have
    // changed.
    connect(window, &QDialog::finished, m_general, &GeneralPage::reloadLists);
    window->show();
}

void MainWindow::onSpeciesReference()
{
    commitEdits();
    auto* window = new SpeciesReferenceWindow(m_ws.db(), m_prompter, this);
    connect(window, &SpeciesReferenceWindow::speciesChosen, this,
            [this](const QString& commonName, const QString& species) {
                setFromLookUp({{QStringLiteral("Species"), species}, {QStringLiteral("CommonName"), commonName}});
            });
    // Closing the reference, with or without a choice, leaves the animal record in edit.
    connect(window, &QDialog::finished, this, [this] { setFromLookUp({}); });
    window->show();
}

void MainWindow::setFromLookUp(const QList<std::pair<QString, QString>>& fields)
{
    // No animal in view and no new record being entered: there is nothing to write into.
    if (m_record->currentIndex() < 0 && m_record->state() != AnimalRecord::State::Inserting)
        return;
    // An edit that cannot start (refused by the record) only redraws the tabs.
    if (!m_record->isEditing() && !m_record->edit()) {
        showCurrentAnimal();
        return;
    }
    QString error;
    // Fields are set in order and the first failure stops the rest: if Species is accepted but
    // CommonName refused, Species stays set and the error is shown.
    for (const auto& [field, value] : fields) {
        if (!m_record->setValue(AnimalValues::Part::Master, field, value, &error))
            break;
    }
    // The tabs are redrawn before the error, so the keeper sees what was set.
    showCurrentAnimal();
    if (!error.isEmpty())
        m_prompter.error(error);
}

void MainWindow::onNavigationTree()
{
    // The navigation tree is made once and kept; later requests show and raise the same window.
    if (!m_tree) {
        m_tree = new NavigationTreeWindow(m_ws, this);
        connect(m_tree, &NavigationTreeWindow::animalChosen, this, &MainWindow::goToAnimal);
    }
    m_tree->show();
    m_tree->raise();
}

void MainWindow::onChangeAnimalId()
{
    commitEdits();
    // A pending edit is settled first, as closing does: stored later it would land under the old ID.
    const bool settled = m_record->settlePending();
    showCurrentAnimal();
    if (!settled)
        return;
    // No current animal, so there is no ID to change.
    const QString oldId = m_record->currentId();
    if (oldId.isEmpty())
        return;
    AnimalIdChange change(m_ws, m_prompter, m_progress);
    // begin() may refuse the change; nothing is opened then.
    if (!change.begin(oldId))
        return;
    NewIdWindow window(change, oldId, this);
    window.exec();
    // The window reports its outcome as an int, which is read back as the change's Outcome.
    switch (AnimalIdChange::Outcome(window.outcome())) {
    case AnimalIdChange::Outcome::Changed:
        // The views are read again and the first animal becomes current.
        m_record->refresh();
        m_record->first();
        showCurrentAnimal();
        break;
    case AnimalIdChange::Outcome::Located:
        // The ID to go to is the workspace's current animal ID.
        goToAnimal(m_ws.currentAnimalId);
        break;
    default:
        break;
    }
}

void MainWindow::buildHelpMenu()
{
    QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("menuHelp"));
    QAction* helpPage = help->addAction(QStringLiteral("Help"));
    helpPage->setObjectName(QStringLiteral("actionHelp"));
    helpPage->setShortcut(QKeySequence(Qt::Key_F1));
    // 1 is the help page and 2 the forum (see openLink).
    connect(helpPage, &QAction::triggered, this, [this] { openLink(1); });
    QAction* forum = help->addAction(QStringLiteral("Online Forum"));
    forum->setObjectName(QStringLiteral("actionOnlineForum"));
    connect(forum, &QAction::triggered, this, [this] { openLink(2); });
    help->addSeparator();
    QAction* about = help->addAction(QStringLiteral("About"));
    about->setObjectName(QStringLiteral("actionAbout"));
    connect(about, &QAction::triggered, this, &MainWindow::onAbout);
}

bool MainWindow::initialize(QString* error)
{
    // A failed preparation stops initialize() with the error before anything is shown.
    if (!m_startup->prepare(error))
        return false;
    m_tabletMode->setChecked(m_ws.flags.tabletMode);
    syncFilterMarks();
    // The position comes from WIN.INI in the program folder (positionFile).
    restorePosition();
    // The setup dialog's own start-up work: financial fields, backup folder, zv.ini, this workstation's report rows.
    if (!m_setupDialog->startUp(error))
        return false;
    // What killed or failed backups left in the backup folder goes now (the folder is known once set up).
    BackupService::removeLeftovers(BackupService(m_ws, m_prompter).backupFolder());
    m_general->reloadLists();
    // The activity box reads its list now, before the list upgrades of the first showing: names they add are
    // offered from the next start (or once the Activity Items editor closes).
    m_activityDialog->reloadActivityList();
    m_record->refresh();
    showCurrentAnimal();
    // Only from here do showEvent() queue the first-show work and closeEvent() store the program
    // state.
    m_initialized = true;
    return true;
}

void MainWindow::showForStart()
{
    // Tablet mode shows the window at its normal size; PC mode fills the screen.
    if (m_ws.flags.tabletMode) {
        show();
        return;
    }
    // Fill the screen first: without a window manager a request to maximise is not honoured.
    if (const QScreen* s = screen())
        setGeometry(s->availableGeometry());
    // showMaximized() still runs after setGeometry(), so a window manager that honours it keeps
    // the window maximised.
    showMaximized();
}

void MainWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // m_firstShowDone is set before the call is queued, so a second show event cannot queue
    // runFirstShow() again.
    if (m_initialized && !m_firstShowDone) {
        m_firstShowDone = true;
        // After the window is on screen, so that the messages of the upgrades stand over it.
        QMetaObject::invokeMethod(this, &MainWindow::runFirstShow, Qt::QueuedConnection);
    }
}

void MainWindow::runFirstShow()
{
    // A new installation's feeder inventory question, over the window now that it is on screen.
    m_setupDialog->offerFeederTracking();
    const SettingsFiles files = m_ws.files();
    // The stored tablet switch puts the window into tablet mode again at each start.
    if (files.isOn(SettingFile::Tablet))
        onVerticalTabletMode();
    // The date dialog is set to today, so the default date starts there.
    m_dateDialog->setDate(m_ws.clock().today());
    if (files.isOn(SettingFile::UseDate)) {
        QApplication::setOverrideCursor(Qt::ArrowCursor);
        const bool accepted = m_dateDialog->exec() == QDialog::Accepted;
        QApplication::restoreOverrideCursor();
        if (accepted) {
            // Only an accepted dialog changes the default activity date; a rejected one leaves it
            // as it was.
            m_ws.defaultActivityDate = m_dateDialog->date();
            if (m_ws.flags.debug)
                m_prompter.message(
                    ShellMessages::defaultDateChosen(DateText::display(m_ws.defaultActivityDate, m_ws.usDateFormat)));
        }
    }
    if (files.isOn(SettingFile::ActivityTab))
        m_tabs->setCurrentIndex(1);

    QString error;
    if (!m_startup->firstShow(&error)) {
        // A failed upgrade stops the start, as it does while the window is made: nothing is stored at close.
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
        // The error is shown with every override cursor popped, as restoreOverrideCursor() removes
        // one level per call.
        m_prompter.error(error);
        // With m_closing set, closeEvent() accepts at once and stores nothing.
        m_startStopped = true;
        m_closing = true;
        m_startup->finish();
        close();
        // firstShowFinished is emitted on the failure path as well as the normal one.
        Q_EMIT firstShowFinished();
        return;
    }
    startActivity();
    syncFilterMarks();
    // The upgrades of the first showing may have given animals their second halves.
    m_record->refresh();
    // The tabs are drawn again from the reread record.
    showCurrentAnimal();
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    Q_EMIT firstShowFinished();
}

bool MainWindow::ownsCommand(const QObject* action) const
{
    // Menus are windows of their own; the dialogs the window keeps (Record Activity, ...) have their own keys.
    for (const QObject* o = action; o; o = o->parent()) {
        // The first window found going up the parents decides: an action of a menu of this window
        // leads past the menu to this window, while an action of a dialog this window keeps stops
        // at the dialog.
        if (o->isWidgetType()) {
            const auto* w = static_cast<const QWidget*>(o);
            if (w->isWindow() && !qobject_cast<const QMenu*>(w))
                return w == this;
        }
    }
    // An action with no window among its parents is not this window's command.
    return false;
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Entering the scan box empties it, so that a scan never lands behind an old text.
    if (event->type() == QEvent::FocusIn && watched == m_scanBox)
        m_scanBox->clear();
    // The window's command short cuts come before the keys a control would take for itself (Ctrl+E "end of line",
    // Ctrl+A "select all" of a line edit on X11), from whichever control of this window has the focus, as menu
    // short cuts do. Left unaccepted, the override lets the short cut run; a disabled command leaves the key to the
    // control.
    if (event->type() == QEvent::ShortcutOverride && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->window() == this) {
        // Only key presses in controls of this window are looked at; other windows keep their
        // keys.
        const QKeySequence pressed(static_cast<QKeyEvent*>(event)->keyCombination());
        // For example Ctrl+A in a line edit matches the enabled Bulk Activity command, so Bulk
        // Activity opens instead of the line edit selecting all its text.
        for (const QAction* action : findChildren<QAction*>()) {
            // WidgetShortcut actions are skipped: they fire only from their own widget, never from
            // the focused control.
            if (action->isEnabled() && action->shortcutContext() != Qt::WidgetShortcut &&
                action->shortcuts().contains(pressed) && ownsCommand(action))
                return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    // The title follows every resize (see captionFor).
    setWindowTitle(captionFor(width(), height()));
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // A second close, or a close before initialize() finished, is accepted without storing
    // anything.
    if (m_closing || !m_initialized) {
        event->accept();
        return;
    }
    commitEdits();
    // The record may refuse to settle (for example when the keeper cancels a question); the window
    // then stays open.
    if (!m_record->settleBeforeClose()) {
        showCurrentAnimal();
        event->ignore();
        return;
    }
    // Set before the storing, so any close request during it is accepted at once without repeating
    // the steps below.
    m_closing = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    for (const GridLayout* grid : m_gridLayouts)
        grid->save();
    storePosition();
    QString error;
    // The wait cursor is dropped before the error is shown.
    const bool stored = m_startup->storeFilters(&error);
    QApplication::restoreOverrideCursor();
    if (!stored)
        m_prompter.error(error);
    // The backup runs after the widths, position and filters are stored, and finish() comes last.
    backupAtClose();
    m_startup->finish();
    event->accept();
}

void MainWindow::syncFilterMarks()
{
    m_hideSold->setChecked(m_ws.filter.hideSold());
    m_hideDeceased->setChecked(m_ws.filter.hideDeceased());
    m_hideInactive->setChecked(m_ws.filter.hideInactive());
    m_showAll->setChecked(m_ws.filter.showAllChecked());
}

void MainWindow::onFilter(int which)
{
    commitEdits();
    // The int from the menu action is turned back into the filter's Hide value.
    m_record->toggleFilter(AnimalFilter::Hide(which));
    syncFilterMarks();
    showCurrentAnimal();
}

void MainWindow::onShowAll()
{
    commitEdits();
    m_record->showAll();
    syncFilterMarks();
    showCurrentAnimal();
}

void MainWindow::commitEdits()
{
    // Both pages push text typed but not yet taken into the record; callers run this before the
    // record moves, is reread or runs a command.
    m_general->commitPending();
    m_genealogy->commitPending();
}

void MainWindow::showCurrentAnimal()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The header knows whether the record is a new one being entered.
    m_header->setText(AnimalDetails::header(m_record->values(), m_record->state() == AnimalRecord::State::Inserting));
    m_general->showRecord();
    m_genealogy->showRecord();
    // The lineage is drawn only while its tab is shown; onTabChanged() draws it on switching
    // there.
    if (m_tabs->currentWidget() == m_genealogy)
        m_genealogy->showLineage();
    m_clutchData->showHistory(m_record->reproductiveHistory());
    m_photosPage->showAnimal(m_record->currentId());
    // Skipped until buildActivity() has made the activity page.
    if (m_activityPage)
        setCurrentAnimal(m_ws.currentAnimalId);
    // The command actions follow the record state last, after every tab is drawn.
    m_commands->followState();
    QApplication::restoreOverrideCursor();
}

void MainWindow::onNewStarted(int outcome)
{
    // A generated ID moves on to the name; an ID the keeper must type puts the focus in the ID
    // field.
    switch (AnimalRecord::NewOutcome(outcome)) {
    case AnimalRecord::NewOutcome::Generated:
        m_tabs->setCurrentWidget(m_general);
        m_general->focusName();
        break;
    case AnimalRecord::NewOutcome::TypeId:
        m_tabs->setCurrentWidget(m_general);
        m_general->focusId();
        break;
    case AnimalRecord::NewOutcome::Started:
    case AnimalRecord::NewOutcome::Failed:
        break;
    }
}

void MainWindow::onTabChanged(int index)
{
    if (m_tabs->widget(index) == m_genealogy)
        m_genealogy->showLineage();
}

void MainWindow::stepTab(int step)
{
    const int count = m_tabs->count();
    // Adding count keeps the sum positive: with five tabs and the first current, a step of -1
    // gives (0 - 1 + 5) % 5 = 4, the last tab.
    m_tabs->setCurrentIndex((m_tabs->currentIndex() + step + count) % count);
}

void MainWindow::openLink(int line)
{
    QString error;
    const QUrl url = line == 1 ? HelpLinks::help(m_ws.files(), &error) : HelpLinks::forum(m_ws.files(), &error);
    if (url.isEmpty()) {
        // A missing help link is an error; a missing forum link only an information.
        if (line == 1)
            m_prompter.error(error);
        else
            m_prompter.information(error);
        return;
    }
    // A URL the desktop cannot open is reported as it is shown to the keeper.
    if (!QDesktopServices::openUrl(url))
        m_prompter.error(ShellMessages::cannotOpen(url.toDisplayString()));
}

void MainWindow::onVerticalTabletMode()
{
    QString error;
    // The switch is stored so tablet mode returns at the next start; a failed write is reported
    // but the window still changes mode.
    if (!m_ws.files().setSwitch(SettingFile::Tablet, true, &error))
        m_prompter.error(error);
    m_ws.flags.tabletMode = true;
    m_tabletMode->setChecked(true);
    m_general->setPortrait(true);
    // A portrait screen of 768 by 1366, or as much of it as this screen has.
    QSize size(768, 1366);
    // The size is cut to the screen's available area, so a smaller screen gets all of it.
    if (const QScreen* s = screen())
        size = size.boundedTo(s->availableGeometry().size());
    // The window is made normal before the resize, since a maximised window keeps its maximised
    // size.
    showNormal();
    resize(size);
}

void MainWindow::onPcMode()
{
    // In PC mode already there is nothing to do.
    if (!m_ws.flags.tabletMode)
        return;
    m_tabletMode->setChecked(false);
    m_ws.flags.tabletMode = false;
    QString error;
    if (!m_ws.files().setSwitch(SettingFile::Tablet, false, &error))
        m_prompter.error(error);
    m_prompter.message(ShellMessages::closingForPcMode());
    close();
}

void MainWindow::onChangeDefaultDate()
{
    // The default date can be changed only when the setup turned it on; otherwise the keeper is
    // told where to do that.
    if (!m_ws.files().isOn(SettingFile::UseDate)) {
        m_prompter.message(ShellMessages::enableInSetup());
        return;
    }
    m_dateDialog->setDate(m_ws.clock().today());
    if (m_dateDialog->exec() == QDialog::Accepted)
        m_ws.defaultActivityDate = m_dateDialog->date();
}

void MainWindow::onAbout()
{
    // One About window at a time.
    if (m_about)
        return;
    // The window gets the program folder and the first line of the links file.
    m_about = new AboutWindow(m_ws.programFolder(), m_ws.files().line(SettingFile::LinksIni, 1), this);
    m_about->show();
}

QString MainWindow::positionFile() const
{
    // One position file per program folder, shared with storePosition().
    return QDir(m_ws.programFolder()).filePath(QStringLiteral("WIN.INI"));
}

void MainWindow::restoreGridLayouts()
{
    // The grids' column layouts are this workstation's own, one file each in the program folder.
    const QDir folder(m_ws.programFolder());
    // Each grid's object name paired with the file that keeps its widths.
    const std::pair<const char*, const char*> grids[] = {{"activityGrid", "ACTgridv47DBGrid1.ini"},
                                                         {"reproductiveHistory", "DBGrid4.ini"}};
    for (const auto& [name, file] : grids) {
        // A grid not found by name gets no stored layout.
        if (auto* view = findChild<QTableView*>(QString::fromLatin1(name)))
            m_gridLayouts << new GridLayout(view, folder.filePath(QString::fromLatin1(file)));
    }
}

void MainWindow::restorePosition()
{
    QSettings settings(positionFile(), QSettings::IniFormat);
    const QByteArray geometry = settings.value(QStringLiteral("Form1/geometry")).toByteArray();
    // With nothing stored, on a first start, the window keeps its default geometry.
    if (!geometry.isEmpty())
        restoreGeometry(geometry);
}

void MainWindow::storePosition()
{
    QSettings settings(positionFile(), QSettings::IniFormat);
    // Read back by restorePosition() at the next start.
    settings.setValue(QStringLiteral("Form1/geometry"), saveGeometry());
}

void MainWindow::buildActivity()
{
    m_activityDialog = new ActivityDialog(m_ws, m_prompter, this);
    // The page is made without a parent; adding it to the tab's layout below makes the Activity
    // tab its parent.
    m_activityPage = new ActivityPage(m_ws, m_prompter, *m_activityDialog);
    auto* activityTab = m_tabs->findChild<QWidget*>(QStringLiteral("ActivityTab"));
    auto* activityLayout = new QVBoxLayout(activityTab);
    activityLayout->setContentsMargins(0, 0, 0, 0);
    activityLayout->addWidget(m_activityPage);
    // The clutch panel goes into the Clutch Data tab's widget, found by object name.
    auto* clutchTab = m_tabs->findChild<QWidget*>(QStringLiteral("ClutchDataTab"));
    m_clutchPanel = new ClutchInfoPanel(clutchTab);
    m_clutchPanel->showPanel(m_activityPage->clutchPanel());

    connect(m_activityPage, &ActivityPage::clutchPanelChanged, m_clutchPanel, &ClutchInfoPanel::showPanel);
    // After each activity the scan box is emptied, and the scan history and clutch tab follow what
    // was stored.
    connect(m_activityPage, &ActivityPage::activityFinished, this, [this, clutchTab](bool clutchCreated) {
        m_scanBox->clear();
        // std::exchange reads and resets the flag in one step, so a scan-opened dialog returns the
        // keyboard to the scan box only once.
        if (std::exchange(m_scanDialogOpen, false))
            focusScanBox();
        // The history shows a new clutch at once, not after the next Refresh.
        m_clutchData->showHistory(m_record->reproductiveHistory());
        // A new clutch brings its tab forward.
        if (clutchCreated)
            m_tabs->setCurrentWidget(clutchTab);
        // An egg clutch with the setup's automatic clutch label: its label is printed at once.
        const EntrySaveResult& saved = m_activityDialog->entry().lastSave();
        // The label is printed only for a new egg clutch whose saved row asks for it.
        if (clutchCreated && saved.printClutchLabel)
            m_reports->printClutchLabel(saved.row.id, saved.row.clutchId);
    });
    // Any navigator move shows the activity view's last row.
    connect(m_commands, &RecordCommands::navigatorUsed, m_activityPage, &ActivityPage::showLastRow);
    // Closing Find, with or without a choice, moves the activity view to its end.
    connect(m_find, &QDialog::finished, m_activityPage, &ActivityPage::showLastRow);
    // Switching to the Activity tab shows its last row.
    connect(m_tabs, &QTabWidget::currentChanged, this, [this, activityTab](int index) {
        if (m_tabs->widget(index) == activityTab)
            m_activityPage->showLastRow();
    });
    buildActivityMenus();
    buildClutchData();
}

void MainWindow::buildClutchData()
{
    connect(m_activityPage, &ActivityPage::clutchSelected, m_clutchData, &ClutchDataPage::showClutch);
    // The panel is rebuilt for the changed clutch with the current animal's sex.
    connect(m_clutchData, &ClutchDataPage::clutchRecordChanged, this, [this](const QString& femaleId) {
        const QString sex = m_record->values().text(AnimalValues::Part::Master, QStringLiteral("Sex"));
        m_clutchPanel->showPanel(ActivityGrid::panelForClutch(femaleId, sex, m_activityPage->clutchPanel()));
    });
    connect(m_clutchData, &ClutchDataPage::activityTabRequested, this,
            [this] { m_tabs->setCurrentWidget(m_tabs->findChild<QWidget*>(QStringLiteral("ActivityTab"))); });
    connect(m_clutchData, &ClutchDataPage::generateRequested, this, &MainWindow::onGenerateTracking);
    connect(m_clutchData, &ClutchDataPage::clutchOpenRequested, this, &MainWindow::onClutchOpen);
    connect(m_clutchData, &ClutchDataPage::hatchlingOpenRequested, this, &MainWindow::onHatchlingOpen);
    // Cancel on the command bar also drops the clutch page's edit.
    connect(m_commands->cancel(), &QAction::triggered, m_clutchData, &ClutchDataPage::cancelEdit);

    // The label buttons print the shown clutch's label and its hatchlings' labels.
    connect(m_clutchData, &ClutchDataPage::clutchLabelRequested, this,
            [this] { m_reports->printClutchLabel(m_clutchData->femaleId(), m_clutchData->clutchId()); });
    connect(m_clutchData, &ClutchDataPage::hatchlingLabelsRequested, this, [this](const QString& kind) {
        // "ALT" gives the alternative labels, "EXP" the export labels, and any other kind, an
        // empty one included, the regular labels.
        const auto labels = kind == QLatin1String("ALT")   ? ReportCommands::HatchlingLabels::Alt
                            : kind == QLatin1String("EXP") ? ReportCommands::HatchlingLabels::Export
                                                           : ReportCommands::HatchlingLabels::Regular;
        m_reports->printHatchlingLabels(labels, m_clutchData->clutchId());
    });
    // Emitted by onGenerateTracking() when the generation asks for labels.
    connect(this, &MainWindow::hatchlingLabelsAfterGeneration, this, [this](const QString& clutchId) {
        m_reports->printHatchlingLabels(ReportCommands::HatchlingLabels::AfterGeneration, clutchId);
    });

    // The sex and morph entry lives as long as the window and is shown for the clutch on the tab.
    m_sexMorph = new SexMorphWindow(m_ws.db(), m_prompter, this);
    // Pending edits are stored before the sex and morph entry reads the clutch.
    connect(m_clutchData, &ClutchDataPage::sexMorphRequested, this, [this] {
        commitEdits();
        m_sexMorph->showForClutch(m_clutchData->femaleId(), m_clutchData->clutchId());
    });
    // Posted sexes and morphs change animal records, so the record, the tabs and the clutch page
    // are read again.
    connect(m_sexMorph, &SexMorphWindow::posted, this, [this] {
        m_record->refresh();
        showCurrentAnimal();
        m_clutchData->reload();
    });

    // The keys a scanner sends from the key sheets, in the "Tools" menu.
    auto* tools = menuBar()->findChild<QMenu*>(QStringLiteral("menuTools"));
    // Made here rather than in buildLiveScanMenus(), because their slots need the clutch page.
    QAction* save = new QAction(QStringLiteral("SaveClutchInfo"), this);
    save->setObjectName(QStringLiteral("actionSaveClutchInfo"));
    save->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Minus));
    connect(save, &QAction::triggered, this, &MainWindow::onSaveClutchInfo);
    QAction* generate = new QAction(QStringLiteral("GenTrack"), this);
    generate->setObjectName(QStringLiteral("actionGenTrack"));
    generate->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
    connect(generate, &QAction::triggered, this, &MainWindow::onGenerateTracking);
    // Without the Tools menu the actions go on the window itself, where their shortcuts still
    // work.
    for (QAction* action : {save, generate}) {
        if (tools)
            tools->addAction(action);
        else
            addAction(action);
    }
}

void MainWindow::onSaveClutchInfo()
{
    m_clutchData->saveClutch();
    m_tabs->setCurrentWidget(m_tabs->findChild<QWidget*>(QStringLiteral("ActivityTab")));
    if (m_scanBox->isEnabled())
        m_scanBox->setFocus();
}

void MainWindow::onGenerateTracking()
{
    // The clutch is stored before generating, so that the final number and dates just typed count.
    if (!m_clutchData->saveClutch())
        return;
    const QString damId = m_clutchData->femaleId();
    const QString clutchId = m_clutchData->clutchId();
    // No clutch ID, so there is nothing to generate from.
    if (clutchId.isEmpty()) {
        m_prompter.message(ClutchRecords::emptyClutchIdMessage());
        return;
    }
    HatchlingGeneration generation(m_ws, m_prompter, m_progress);
    const GenerationResult result = generation.run(damId, clutchId);
    switch (result.outcome) {
    // A stopped generation only rereads the clutch page.
    case GenerationResult::Outcome::Stopped:
        m_clutchData->reload();
        return;
    // The setup dialog opens on its hatchling ID tab, found by its title; if no tab has that
    // title, the dialog keeps its current tab.
    case GenerationResult::Outcome::OpenSetup:
        m_setupDialog->openForEditing();
        if (auto* tabs = m_setupDialog->findChild<QTabWidget*>(QStringLiteral("setupTabs"))) {
            for (int i = 0; i < tabs->count(); ++i) {
                if (tabs->tabText(i) == QLatin1String("Hatchling ID Generation"))
                    tabs->setCurrentIndex(i);
            }
        }
        return;
    case GenerationResult::Outcome::Generated:
        break;
    }
    // The new animals join the view; the last hatchling is current until the scan box brings the dam back.
    m_record->refresh();
    // value() gives an empty ID when nothing was created, instead of reading past the list.
    m_record->moveTo(result.createdIds.value(result.createdIds.size() - 1));
    showCurrentAnimal();
    if (m_scanBox->isEnabled())
        m_scanBox->setFocus();
    if (result.printLabels)
        Q_EMIT hatchlingLabelsAfterGeneration(clutchId);
    // The dam's clutch comes back up as it is stored. Not through a scan of its barcode: that puts the clutch into
    // edit for a hatching with today's date, which the next move or Save would store over the real hatch date.
    m_scanBox->clear();
    showClutchOf(damId, clutchId);
    if (m_scanBox->isEnabled())
        m_scanBox->setFocus();
}

bool MainWindow::showClutchOf(const QString& femaleId, const QString& clutchId)
{
    commitEdits();
    // A dam not in view leaves everything as it was and reports false.
    if (!m_record->moveTo(femaleId))
        return false;
    showCurrentAnimal();
    m_tabs->setCurrentWidget(m_clutchData);
    m_activityPage->refresh();
    // The clutch is selected through the activity view; if it is not found there, the clutch page
    // is shown for it directly.
    if (!m_activityPage->selectClutch(clutchId))
        m_clutchData->showClutch(femaleId, clutchId);
    return true;
}

void MainWindow::onClutchOpen(const QString& femaleId, const QString& clutchId)
{
    // The IDs hold only the animals in view, so an animal hidden by the filter is reported as
    // inactive.
    if (!m_record->ids().contains(femaleId)) {
        m_prompter.information(QStringLiteral("Inactive Animal Record."));
        return;
    }
    showClutchOf(femaleId, clutchId);
}

void MainWindow::onHatchlingOpen(const QString& id)
{
    // Pending edits are stored before the ID check, so they go to the animal shown now.
    commitEdits();
    if (!m_record->ids().contains(id)) {
        m_prompter.information(QStringLiteral("Inactive Animal Record."));
        return;
    }
    m_record->moveTo(id);
    showCurrentAnimal();
    m_tabs->setCurrentWidget(m_tabs->findChild<QWidget*>(QStringLiteral("ActivityTab")));
}

void MainWindow::buildActivityMenus()
{
    // The '&' is removed before matching, so "&File" is found as "File".
    const auto menuTitled = [this](const QString& title) -> QMenu* {
        for (QAction* a : menuBar()->actions()) {
            if (a->menu() && QString(a->text()).remove(QLatin1Char('&')) == title)
                return a->menu();
        }
        return nullptr;
    };
    QMenu* file = menuTitled(QStringLiteral("File"));
    QMenu* newMenu = nullptr;
    for (QAction* a : file->actions()) {
        if (a->menu() && QString(a->text()).remove(QLatin1Char('&')) == QLatin1String("New"))
            newMenu = a->menu();
    }
    // Normally buildMenus() made "New"; if not, one is put at the top of File.
    if (!newMenu) {
        newMenu = new QMenu(QStringLiteral("&New"), file);
        newMenu->setObjectName(QStringLiteral("menuNew"));
        file->insertMenu(file->actions().value(0), newMenu);
    }
    QAction* newActivity = newMenu->addAction(QStringLiteral("Activity"));
    newActivity->setObjectName(QStringLiteral("actionNewActivity"));
    newActivity->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Insert));
    connect(newActivity, &QAction::triggered, m_activityPage, &ActivityPage::newActivity);

    QMenu* edit = menuTitled(QStringLiteral("Edit"));
    // Without an Edit menu one is put before View, or at the end of the menu bar when View is
    // missing too.
    if (!edit) {
        edit = new QMenu(QStringLiteral("Edit"), menuBar());
        edit->setObjectName(QStringLiteral("menuEdit"));
        QMenu* view = menuTitled(QStringLiteral("View"));
        menuBar()->insertMenu(view ? view->menuAction() : nullptr, edit);
    }
    // slot may be a member function or a lambda; either is connected the same way.
    const auto add = [this](QMenu* menu, const QString& caption, const QString& name, auto slot) {
        QAction* action = menu->addAction(caption);
        action->setObjectName(name);
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    add(edit, QStringLiteral("Activity List"), QStringLiteral("actionActivityList"), &MainWindow::onActivityList);
    add(edit, QStringLiteral("Species List"), QStringLiteral("actionSpeciesList"), [this] { onSpeciesList(false); });
    add(edit, QStringLiteral("Food Item List"), QStringLiteral("actionFoodItemList"), &MainWindow::onFoodItemList);
    add(edit, QStringLiteral("Feeder Inventory"), QStringLiteral("actionFeederInventory"),
        &MainWindow::onFeederInventory);
    // Ctrl+A opens Bulk Activity even from a line edit (see eventFilter).
    add(edit, QStringLiteral("Bulk Activity"), QStringLiteral("actionBulkActivity"), &MainWindow::onBulkActivity)
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));

    // The toolbar buttons run the same slots as the Edit menu entries.
    QToolBar* bar = addToolBar(QStringLiteral("Activity"));
    bar->setObjectName(QStringLiteral("activityToolBar"));
    bar->setMovable(false);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    QAction* bulk = bar->addAction(QStringLiteral("Bulk Act."));
    bulk->setObjectName(QStringLiteral("actionBulkActButton"));
    connect(bulk, &QAction::triggered, this, &MainWindow::onBulkActivity);
    QAction* feeders = bar->addAction(QStringLiteral("Feeder Inv."));
    feeders->setObjectName(QStringLiteral("actionFeederInvButton"));
    connect(feeders, &QAction::triggered, this, &MainWindow::onFeederInventory);
}

void MainWindow::startActivity()
{
    setCurrentAnimal(m_ws.currentAnimalId);
}

void MainWindow::setCurrentAnimal(const QString& id)
{
    m_ws.currentAnimalId = id;
    m_activityPage->setAnimal(id);
}

void MainWindow::onActivityList()
{
    // One activity list editor at a time.
    if (m_activityItems)
        return;
    m_activityItems = new ActivityItemsWindow(m_ws.files(), m_prompter, m_activityDialog->activityItems(), this);
    // The activity box rereads its list when the editor closes.
    connect(m_activityItems, &NameListWindow::listClosed, m_activityDialog, &ActivityDialog::reloadActivityList);
    m_activityItems->show();
}

void MainWindow::onFoodItemList()
{
    if (m_foodItems)
        return;
    m_foodItems = new FoodItemsWindow(m_ws, m_prompter, this);
    // When the food list closes, the activity box and an open feeder inventory reread the food
    // items.
    connect(m_foodItems, &NameListWindow::listClosed, this, [this] {
        m_activityDialog->reloadFoodList();
        if (m_feederInventory)
            m_feederInventory->reloadItems();
    });
    m_foodItems->show();
}

void MainWindow::onFeederInventory()
{
    if (m_feederInventory) {
        m_feederInventory->raise();
        m_feederInventory->activateWindow();
        return;
    }
    auto* window = new FeederInventoryWindow(m_ws, m_prompter, this);
    // A window that fails to start is deleted and not kept, so the next request tries again.
    if (!window->start()) {
        delete window;
        return;
    }
    m_feederInventory = window;
    connect(window, &FeederInventoryWindow::foodItemsRequested, this, &MainWindow::onFoodItemList);
    // Asking for vendors opens the new vendor entry.
    connect(window, &FeederInventoryWindow::vendorsRequested, m_contacts, &ContactCommands::addNewVendor);
    window->show();
}

void MainWindow::onBulkActivity()
{
    if (m_bulkActivity)
        return;
    m_bulkActivity = new BulkActivityWindow(m_ws, m_prompter, this);
    // Stored bulk activities refresh the activity view; a rejected bulk window empties the scan
    // box.
    connect(m_bulkActivity, &BulkActivityWindow::activitiesStored, m_activityPage, &ActivityPage::refresh);
    connect(m_bulkActivity, &QDialog::rejected, m_scanBox, &QLineEdit::clear);
    m_bulkActivity->show();
}

void MainWindow::buildReports()
{
    // The reports work with this window, the scan box and the activity page.
    m_reports = new ReportMenu(m_ws, m_prompter, m_progress, *this, *m_scanBox, *m_activityPage);
    connect(m_reports, &ReportMenu::aboutToRun, this, &MainWindow::commitEdits);
    auto* help = menuBar()->findChild<QMenu*>(QStringLiteral("menuHelp"));
    // The report menus go before Help, or at the end when Help is missing.
    m_reports->buildMenu(menuBar(), help ? help->menuAction() : nullptr);
    QToolBar* bar = addToolBar(QStringLiteral("Reports"));
    bar->setObjectName(QStringLiteral("reportToolBar"));
    bar->setMovable(false);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_reports->addButtons(bar);

    auto* clutchRecords = new QAction(QStringLiteral("Clutch Records"), this);
    clutchRecords->setObjectName(QStringLiteral("actionClutchRecords"));
    connect(clutchRecords, &QAction::triggered, this, &MainWindow::onClutchRecords);
    auto* reportsMenu = menuBar()->findChild<QMenu*>(QStringLiteral("menuReports"));
    // Clutch Records is an action on the menu bar itself, placed before the Reports menu, or at
    // the end if there is none.
    menuBar()->insertAction(reportsMenu ? reportsMenu->menuAction() : nullptr, clutchRecords);
}

void MainWindow::onClutchRecords()
{
    // One clutch browser at a time.
    if (m_clutchBrowser)
        return;
    commitEdits();
    auto* browser = new ClutchBrowserWindow(
        m_ws, m_prompter, [this] { return m_record->ids(); }, this);
    // The browser deletes itself on close, so a later request can make a new one.
    browser->setAttribute(Qt::WA_DeleteOnClose);
    m_clutchBrowser = browser;
    connect(browser, &ClutchBrowserWindow::femaleRequested, this,
            [this](const QString& femaleId, const QString& clutchId) { showClutchOf(femaleId, clutchId); });
    connect(browser, &ClutchBrowserWindow::hatchlingRequested, this, [this](const QString& id) {
        goToAnimal(id);
        m_tabs->setCurrentWidget(m_tabs->findChild<QWidget*>(QStringLiteral("ActivityTab")));
    });
    connect(browser, &ClutchBrowserWindow::labelsRequested, m_reports, &ReportMenu::printLabelsFor);
    connect(browser, &ClutchBrowserWindow::cageCardRequested, this,
            [this] { m_reports->runCommand(ReportCommands::Command::CageCardButton); });
    // A deleted clutch leaves the clutch history and the activity view, which are reread.
    connect(browser, &ClutchBrowserWindow::clutchDeleted, this, [this] {
        m_clutchData->showHistory(m_record->reproductiveHistory());
        m_activityPage->refresh();
    });
    browser->show();
}
