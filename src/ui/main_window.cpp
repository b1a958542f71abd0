#include "main_window.h"

#include "about_window.h"
#include "animal_photos.h"
#include "animal_record.h"
#include "clutch_data_page.h"
#include "date_text.h"
#include "default_date_dialog.h"
#include "genealogy_page.h"
#include "general_page.h"
#include "photos_page.h"
#include "prompter.h"
#include "record_commands.h"
#include "settings_files.h"
#include "startup.h"
#include "workspace.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QProgressBar>
#include <QScreen>
#include <QSettings>
#include <QStatusBar>
#include <QTabWidget>
#include <QUrl>
#include <QVBoxLayout>

StatusProgress::StatusProgress(QProgressBar* bar) : m_bar(bar) {}

void StatusProgress::start(int minimum, int maximum, const QString& phase)
{
    m_bar->setRange(minimum, maximum);
    m_bar->setValue(minimum);
    m_bar->setFormat(phase.isEmpty() ? QStringLiteral("%p%") : phase + QStringLiteral(" %p%"));
    m_bar->show();
    m_bar->repaint();
}

void StatusProgress::setValue(int value)
{
    m_bar->setValue(value);
    m_bar->repaint();
}

void StatusProgress::setPhase(const QString& phase)
{
    m_bar->setFormat(phase + QStringLiteral(" %p%"));
}

void StatusProgress::finish()
{
    m_bar->hide();
}

MainWindow::MainWindow(Workspace& workspace, Prompter& prompter, const QString& homeOverride, QWidget* parent)
    : QMainWindow(parent), m_ws(workspace), m_prompter(prompter), m_gauge(new QProgressBar), m_progress(m_gauge)
{
    setObjectName(QStringLiteral("mainWindow"));
    m_startup = std::make_unique<Startup>(m_ws, m_prompter, m_progress, homeOverride);
    m_record = std::make_unique<AnimalRecord>(m_ws, m_prompter, m_progress);
    m_photos = std::make_unique<AnimalPhotos>(m_ws, m_prompter);
    m_commands = new RecordCommands(*m_record, this);
    connect(m_commands, &RecordCommands::aboutToRun, this, &MainWindow::commitEdits);
    connect(m_commands, &RecordCommands::recordChanged, this, &MainWindow::showCurrentAnimal);
    connect(m_commands, &RecordCommands::newStarted, this,
            [this](AnimalRecord::NewOutcome outcome) { onNewStarted(int(outcome)); });
    buildWidgets();
    buildMenus();
    m_dateDialog = new DefaultDateDialog(this);
    setWindowTitle(captionFor(width(), height()));
}

MainWindow::~MainWindow() = default;

QString MainWindow::captionFor(int width, int height)
{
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
    m_scanBox->setPlaceholderText(tr("Scan a barcode"));
    scanLabel->setBuddy(m_scanBox);
    top->addWidget(scanLabel);
    top->addWidget(m_scanBox, 1);
    layout->addLayout(top);

    layout->addWidget(m_commands->createBar());

    m_tabs = new QTabWidget(central);
    m_tabs->setObjectName(QStringLiteral("tabs"));
    m_general = new GeneralPage(m_ws, *m_record, *m_photos, m_prompter, m_tabs);
    m_tabs->addTab(m_general, QStringLiteral("General"));
    auto* activity = new QWidget(m_tabs);
    activity->setObjectName(QStringLiteral("ActivityTab"));
    m_tabs->addTab(activity, QStringLiteral("Activity"));
    m_clutchData = new ClutchDataPage(m_ws, m_tabs);
    m_tabs->addTab(m_clutchData, QStringLiteral("Clutch Data"));
    m_genealogy = new GenealogyPage(m_ws, *m_record, m_prompter, m_tabs);
    m_tabs->addTab(m_genealogy, QStringLiteral("Genealogy"));
    m_photosPage = new PhotosPage(m_ws, *m_photos, m_prompter, m_tabs);
    m_tabs->addTab(m_photosPage, QStringLiteral("Photos"));
    layout->addWidget(m_tabs, 1);
    connect(m_tabs, &QTabWidget::currentChanged, this, &MainWindow::onTabChanged);
    connect(m_general, &GeneralPage::pictureClicked, this, [this] { m_tabs->setCurrentWidget(m_photosPage); });
    connect(m_general, &GeneralPage::recordChanged, this, &MainWindow::showCurrentAnimal);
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
    QAction* exit = file->addAction(QStringLiteral("Exit"));
    exit->setObjectName(QStringLiteral("actionExit"));
    exit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F4));
    connect(exit, &QAction::triggered, this, &QWidget::close);

    QMenu* edit = menuBar()->addMenu(QStringLiteral("&Edit"));
    edit->addAction(m_commands->edit());
    edit->addAction(m_commands->cancel());
    edit->addSeparator();
    edit->addAction(m_commands->remove());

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
    previousTab->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_Tab));
    connect(previousTab, &QAction::triggered, this, [this] { stepTab(-1); });

    buildHelpMenu();
}

void MainWindow::buildHelpMenu()
{
    QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
    QAction* helpPage = help->addAction(QStringLiteral("Help"));
    helpPage->setObjectName(QStringLiteral("actionHelp"));
    helpPage->setShortcut(QKeySequence(Qt::Key_F1));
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
    if (!m_startup->prepare(error))
        return false;
    m_tabletMode->setChecked(m_ws.flags.tabletMode);
    syncFilterMarks();
    restorePosition();
    m_general->setFinancialHidden(AnimalRecord::hideFinancialEdits(m_ws.db()));
    m_general->reloadLists();
    m_record->refresh();
    showCurrentAnimal();
    m_initialized = true;
    return true;
}

void MainWindow::showForStart()
{
    if (m_ws.flags.tabletMode) {
        show();
        return;
    }
    // Fill the screen first: without a window manager a request to maximise is not honoured.
    if (const QScreen* s = screen())
        setGeometry(s->availableGeometry());
    showMaximized();
}

void MainWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (m_initialized && !m_firstShowDone) {
        m_firstShowDone = true;
        // After the window is on screen, so that the messages of the upgrades stand over it.
        QMetaObject::invokeMethod(this, &MainWindow::runFirstShow, Qt::QueuedConnection);
    }
}

void MainWindow::runFirstShow()
{
    const SettingsFiles files = m_ws.files();
    if (files.isOn(SettingFile::Tablet))
        onVerticalTabletMode();
    m_dateDialog->setDate(m_ws.clock().today());
    if (files.isOn(SettingFile::UseDate)) {
        QApplication::setOverrideCursor(Qt::ArrowCursor);
        const bool accepted = m_dateDialog->exec() == QDialog::Accepted;
        QApplication::restoreOverrideCursor();
        if (accepted) {
            m_ws.defaultActivityDate = m_dateDialog->date();
            if (m_ws.flags.debug)
                m_prompter.message(QStringLiteral("date is ") +
                                   DateText::display(m_ws.defaultActivityDate, m_ws.usDateFormat));
        }
    }
    if (files.isOn(SettingFile::ActivityTab))
        m_tabs->setCurrentIndex(1);

    QString error;
    if (!m_startup->firstShow(&error))
        m_prompter.error(error);
    syncFilterMarks();
    // The upgrades of the first showing may have given animals their second halves.
    m_record->refresh();
    showCurrentAnimal();
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    Q_EMIT firstShowFinished();
}

void MainWindow::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    setWindowTitle(captionFor(width(), height()));
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    if (m_closing || !m_initialized) {
        event->accept();
        return;
    }
    commitEdits();
    if (!m_record->settleBeforeClose()) {
        showCurrentAnimal();
        event->ignore();
        return;
    }
    m_closing = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    storePosition();
    QString error;
    const bool stored = m_startup->storeFilters(&error);
    QApplication::restoreOverrideCursor();
    if (!stored)
        m_prompter.error(error);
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
    m_general->commitPending();
    m_genealogy->commitPending();
}

void MainWindow::showCurrentAnimal()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_general->showRecord();
    m_genealogy->showRecord();
    if (m_tabs->currentWidget() == m_genealogy)
        m_genealogy->showLineage();
    m_clutchData->showHistory(m_record->reproductiveHistory());
    m_photosPage->showAnimal(m_record->currentId());
    m_commands->followState();
    QApplication::restoreOverrideCursor();
}

void MainWindow::onNewStarted(int outcome)
{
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
    m_tabs->setCurrentIndex((m_tabs->currentIndex() + step + count) % count);
}

void MainWindow::openLink(int line)
{
    const QString address = m_ws.files().line(SettingFile::LinksIni, line).trimmed();
    if (!address.isEmpty())
        QDesktopServices::openUrl(QUrl::fromUserInput(address));
}

void MainWindow::onVerticalTabletMode()
{
    QString error;
    if (!m_ws.files().setSwitch(SettingFile::Tablet, true, &error))
        m_prompter.error(error);
    m_ws.flags.tabletMode = true;
    m_tabletMode->setChecked(true);
    m_general->setPortrait(true);
    // A portrait screen of 768 by 1366, or as much of it as this screen has.
    QSize size(768, 1366);
    if (const QScreen* s = screen())
        size = size.boundedTo(s->availableGeometry().size());
    showNormal();
    resize(size);
}

void MainWindow::onPcMode()
{
    if (!m_ws.flags.tabletMode)
        return;
    m_tabletMode->setChecked(false);
    m_ws.flags.tabletMode = false;
    QString error;
    if (!m_ws.files().setSwitch(SettingFile::Tablet, false, &error))
        m_prompter.error(error);
    m_prompter.message(QStringLiteral("Vexlo will now close. Next startup will be PC mode."));
    close();
}

void MainWindow::onChangeDefaultDate()
{
    if (!m_ws.files().isOn(SettingFile::UseDate)) {
        m_prompter.message(QStringLiteral("Please enable in system setup screen."));
        return;
    }
    m_dateDialog->setDate(m_ws.clock().today());
    if (m_dateDialog->exec() == QDialog::Accepted)
        m_ws.defaultActivityDate = m_dateDialog->date();
}

void MainWindow::onAbout()
{
    if (m_about)
        return;
    m_about = new AboutWindow(m_ws.programFolder(), m_ws.files().line(SettingFile::LinksIni, 1), this);
    m_about->show();
}

QString MainWindow::positionFile() const
{
    return QDir(m_ws.programFolder()).filePath(QStringLiteral("WIN.INI"));
}

void MainWindow::restorePosition()
{
    QSettings settings(positionFile(), QSettings::IniFormat);
    const QByteArray geometry = settings.value(QStringLiteral("Form1/geometry")).toByteArray();
    if (!geometry.isEmpty())
        restoreGeometry(geometry);
}

void MainWindow::storePosition()
{
    QSettings settings(positionFile(), QSettings::IniFormat);
    settings.setValue(QStringLiteral("Form1/geometry"), saveGeometry());
}
