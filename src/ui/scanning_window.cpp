/*
 * Shows the scanning mode window: the keeper picks a station, date and default feeder state and
 * scans codes into a text box. Process Data then parses and posts the codes, leaving only the
 * unposted lines. The station is claimed through m_station when the window is first shown and
 * released when it closes, and a refused station disables Process Data. Maintenance commands build
 * a ScanMaintenance around the PhaseGauge, which wraps the window's progress bar, and clear the
 * scans when they report success. Every report of the window, from the label buttons, maintenance
 * and the BarCodes menu, goes through one ReportLauncher.
 */
#include "scanning_window.h"

#include "activity_store.h"
#include "date_text.h"
#include "prompter.h"
#include "report_launcher.h"
#include "scan_label_commands.h"
#include "scan_posting.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QVBoxLayout>
#include <algorithm>

namespace {

const QString kGaugeCaption = QStringLiteral("Data Process Gauge");

/** The window's gauge as the maintenance commands drive it: the phase also in its caption, the wait cursor while it
 *  runs. */
class PhaseGauge : public Progress
{
public:
    PhaseGauge(Progress& bar, QLabel* caption) : m_bar(bar), m_caption(caption) {}
    // Restores the cursor if a run never reached finish().
    ~PhaseGauge() override { restoreCursor(); }
    void start(int minimum, int maximum, const QString& phase) override
    {
        // Qt stacks override cursors, so the flag makes a run push at most one cursor however
        // often it calls start(), and restoreCursor() pops exactly that one.
        if (!m_waiting) {
            QApplication::setOverrideCursor(Qt::WaitCursor);
            m_waiting = true;
        }
        m_bar.start(minimum, maximum, phase);
        // An empty phase leaves the caption showing the previous one.
        if (!phase.isEmpty())
            setPhase(phase);
    }
    void setValue(int value) override { m_bar.setValue(value); }
    void setPhase(const QString& phase) override
    {
        m_bar.setPhase(phase);
        m_caption->setText(phase);
        // repaint() paints at once, so the caption changes even while the work keeps the event
        // loop busy.
        m_caption->repaint();
    }
    void finish() override
    {
        m_bar.finish();
        restoreCursor();
    }

private:
    void restoreCursor()
    {
        if (m_waiting)
            QApplication::restoreOverrideCursor();
        m_waiting = false;
    }
    Progress& m_bar;
    QLabel* m_caption;
    bool m_waiting = false;
};

} // namespace

ScanningWindow::ScanningWindow(Workspace& ws, Prompter& prompter, QWidget* parent)
    : QMainWindow(parent), m_ws(ws), m_prompter(prompter), m_station(ws, prompter), m_batch(ws, prompter)
{
    setObjectName(QStringLiteral("scanningWindow"));
    setWindowTitle(QStringLiteral("Workstation is in scanning mode.  Please wait."));
    // The window deletes itself on close; closeEvent() may refuse the close.
    setAttribute(Qt::WA_DeleteOnClose);

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    auto* banner = new QLabel(QStringLiteral("Remote Data Collection in Progress.  DO NOT Interrupt."), central);
    banner->setObjectName(QStringLiteral("scanBanner"));
    banner->setAlignment(Qt::AlignCenter);
    banner->setStyleSheet(QStringLiteral("QLabel { background: #8b0000; color: white; font-size: 16pt; "
                                         "font-weight: bold; padding: 6px; }"));
    layout->addWidget(banner);

    auto* form = new QFormLayout;
    m_stations = new QComboBox(central);
    m_stations->setObjectName(QStringLiteral("stationList"));
    m_stations->addItems(ScanStation::names());
    // No station is chosen until the first show, which picks a free one.
    m_stations->setCurrentIndex(-1);
    form->addRow(QStringLiteral("Select Your Scanning Station:"), m_stations);
    m_date = new QDateEdit(ActivityStore::defaultDate(ws), central);
    m_date->setObjectName(QStringLiteral("recordDateEdit"));
    m_date->setCalendarPopup(true);
    m_date->setDisplayFormat(DateText::displayFormat(ws.usDateFormat));
    form->addRow(QStringLiteral("Records will be dated:"), m_date);
    m_feederState = new QComboBox(central);
    m_feederState->setObjectName(QStringLiteral("feederStateList"));
    // The item index is cast straight to FeederState when chosen and when posting, so the order of
    // these items is read as that type's values.
    m_feederState->addItems({QStringLiteral("Live"), QStringLiteral("P/K"), QStringLiteral("F/T")});
    form->addRow(QStringLiteral("Default Feeder State: "), m_feederState);
    layout->addLayout(form);

    m_scans = new QPlainTextEdit(central);
    m_scans->setObjectName(QStringLiteral("scanText"));
    m_scans->setLineWrapMode(QPlainTextEdit::NoWrap);
    layout->addWidget(m_scans, 3);

    auto* collection = new QHBoxLayout;
    collection->addWidget(new QLabel(QStringLiteral("Data Collection:"), central));
    m_current = new QLineEdit(central);
    m_current->setObjectName(QStringLiteral("dataCollectionEdit"));
    m_current->setReadOnly(true);
    collection->addWidget(m_current, 1);
    layout->addLayout(collection);

    m_phase = new QLabel(kGaugeCaption, central);
    m_phase->setObjectName(QStringLiteral("gaugeCaption"));
    layout->addWidget(m_phase);
    m_gauge = new QProgressBar(central);
    m_gauge->setObjectName(QStringLiteral("scanGauge"));
    m_gauge->setValue(0);
    layout->addWidget(m_gauge);
    // The plain progress used for parsing and posting; buildMaintenance() wraps it in the
    // PhaseGauge, so it must exist before that call.
    m_progress = std::make_unique<StatusProgress>(m_gauge);

    auto* buttons = new QHBoxLayout;
    m_process = new QPushButton(QStringLiteral("Process Data"), central);
    m_process->setObjectName(QStringLiteral("processDataButton"));
    auto* cancelLast = new QPushButton(QStringLiteral("Cancel Last Animal Scan"), central);
    cancelLast->setObjectName(QStringLiteral("cancelLastScanButton"));
    buttons->addWidget(m_process);
    buttons->addWidget(cancelLast);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    // Called before setCentralWidget(), so the label buttons are first parented to the window and
    // then moved into the central widget by its layout; it also makes m_reports.
    buildLabelButtons(layout);

    layout->addWidget(new QLabel(QStringLiteral("Error Log:"), central));
    m_log = new QPlainTextEdit(central);
    m_log->setObjectName(QStringLiteral("errorLog"));
    m_log->setReadOnly(true);
    layout->addWidget(m_log, 1);
    setCentralWidget(central);

    QMenu* file = menuBar()->addMenu(QStringLiteral("File"));
    QAction* exit = file->addAction(QStringLiteral("Exit"));
    exit->setObjectName(QStringLiteral("actionExitScanning"));
    connect(exit, &QAction::triggered, this, &QWidget::close);
    // Comes after setCentralWidget() and after the error log was added, because it parents the
    // audit button to the central widget and inserts its row counting from the end of the layout.
    buildMaintenance(file, layout);
    buildBarCodesMenu();

    // activated fires only on the keeper's choice, so setting the index in showEvent() does not
    // run chooseStation() twice.
    connect(m_stations, &QComboBox::activated, this, [this](int) { chooseStation(m_stations->currentText()); });
    connect(m_feederState, &QComboBox::currentIndexChanged, this, [this](int index) {
        QString error;
        // An index of -1 means nothing is chosen and is skipped; a real choice is stored at once,
        // and a failure is shown as an error.
        if (index >= 0 && !m_station.setFeederState(FeederState(index), &error))
            m_prompter.error(error);
    });
    connect(m_process, &QPushButton::clicked, this, &ScanningWindow::processData);
    connect(cancelLast, &QPushButton::clicked, this, &ScanningWindow::cancelLastScan);
    resize(820, 720);
}

ScanningWindow::~ScanningWindow() = default;

void ScanningWindow::buildLabelButtons(QVBoxLayout* layout)
{
    // The one launcher for all reports of this window, parented to it.
    m_reports = new ReportLauncher(m_ws, m_prompter, *this);
    auto* row = new QHBoxLayout;
    const auto button = [this, row](const QString& caption, const char* name, const QString& hint) {
        auto* b = new QPushButton(caption, centralWidget() ? centralWidget() : this);
        b->setObjectName(QString::fromLatin1(name));
        b->setToolTip(hint);
        row->addWidget(b);
        return b;
    };
    QPushButton* standard = button(QStringLiteral("Standard"), "standardLabelButton",
                                   QStringLiteral("Print Barcode Label for this Animal"));
    QPushButton* alt = button(QStringLiteral("ALT"), "altLabelButton",
                              QStringLiteral("Print alternate size Barcode for this animal."));
    QPushButton* exportLabels =
        button(QStringLiteral("Export Lbls."), "exportLabelButton", QStringLiteral("Print Export Label"));
    QPushButton* breed =
        button(QStringLiteral("Generate Breed Scan Sheet from Scans"), "breedScanSheetButton", QString());
    QPushButton* inventory =
        button(QStringLiteral("Generate Inventory  XLS from Scans"), "inventoryXlsButton", QString());
    row->addStretch(1);
    layout->addLayout(row);
    connect(standard, &QPushButton::clicked, this, [this] { printLabels(ScanLabels::Kind::Standard); });
    connect(alt, &QPushButton::clicked, this, [this] { printLabels(ScanLabels::Kind::Alt); });
    connect(exportLabels, &QPushButton::clicked, this, [this] { printLabels(ScanLabels::Kind::Export); });
    connect(breed, &QPushButton::clicked, this, &ScanningWindow::generateBreedScanSheet);
    connect(inventory, &QPushButton::clicked, this, &ScanningWindow::generateInventory);
}

void ScanningWindow::buildMaintenance(QMenu* file, QVBoxLayout* layout)
{
    m_phaseGauge = std::make_unique<PhaseGauge>(*m_progress, m_phase);

    QAction* inactivate = file->addAction(QStringLiteral("Invactivate All Scanned Animals"));
    inactivate->setObjectName(QStringLiteral("actionInactivateScanned"));
    connect(inactivate, &QAction::triggered, this, &ScanningWindow::inactivateScanned);
    QAction* remove = file->addAction(QStringLiteral("Remove Scanned  Animals from Racks"));
    remove->setObjectName(QStringLiteral("actionRemoveScannedFromRacks"));
    connect(remove, &QAction::triggered, this, &ScanningWindow::removeScannedFromRacks);

    // Renumbering voids every printed label: its commands are kept off the menu bar, reachable by key only.
    auto* edit = new QMenu(QStringLiteral("Edit"), this);
    edit->setObjectName(QStringLiteral("menuEditHidden"));
    QAction* animals = edit->addAction(QStringLiteral("Re Code All Animals"));
    animals->setObjectName(QStringLiteral("actionRecodeAllAnimals"));
    animals->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_A));
    QAction* racks = edit->addAction(QStringLiteral("Re Code All Racks"));
    racks->setObjectName(QStringLiteral("actionRecodeAllRacks"));
    racks->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_R));
    // The menu is parented to the window but never added to the menu bar; adding its actions to
    // the window with a window context keeps their short cuts working.
    for (QAction* a : {animals, racks}) {
        a->setShortcutContext(Qt::WindowShortcut);
        addAction(a);
    }
    // New codes leave the scan text as it is: its codes may be wanted for the labels to print again.
    connect(animals, &QAction::triggered, this, [this] {
        runMaintenance([](ScanMaintenance& m) {
            m.recodeAllAnimals();
            return false;
        });
    });
    connect(racks, &QAction::triggered, this, [this] {
        runMaintenance([](ScanMaintenance& m) {
            m.recodeAllRacks();
            return false;
        });
    });

    auto* audit = new QPushButton(QStringLiteral("Complete Physical Inventory Audit"), centralWidget());
    audit->setObjectName(QStringLiteral("inventoryAuditButton"));
    auto* row = new QHBoxLayout;
    row->addWidget(audit);
    row->addStretch(1);
    // Below the label buttons, above the error log.
    layout->insertLayout(layout->count() - 2, row);
    connect(audit, &QPushButton::clicked, this, &ScanningWindow::completeAudit);
}

QStringList ScanningWindow::scanLines() const
{
    // Every line, including the empty one after a final newline; ScanMaintenance and ScanLabels
    // get them unfiltered.
    return m_scans->toPlainText().split(QLatin1Char('\n'));
}

void ScanningWindow::runMaintenance(const std::function<bool(ScanMaintenance&)>& command)
{
    // The gauge is finished and the caption reset after every command, whether it succeeded or
    // not; only a true result clears the scan text.
    ScanMaintenance maintenance(m_ws, m_prompter, m_phaseGauge.get());
    const bool done = command(maintenance);
    m_phaseGauge->finish();
    showPhase(kGaugeCaption);
    if (done)
        m_scans->clear();
}

void ScanningWindow::inactivateScanned()
{
    runMaintenance(
        [this](ScanMaintenance& m) { return m.inactivateScanned(m_station.station(), scanLines(), recordDate()); });
}

void ScanningWindow::removeScannedFromRacks()
{
    runMaintenance([this](ScanMaintenance& m) { return m.removeScannedFromRacks(m_station.station(), scanLines()); });
}

void ScanningWindow::completeAudit()
{
    runMaintenance([this](ScanMaintenance& m) {
        // The confirmation comes first and short-circuits, so a refusal leaves the scans and runs
        // no report; the report runs only after the audit succeeded.
        if (!m.confirmAudit() || !m.completeAudit(m_station.station(), scanLines(), recordDate()))
            return false;
        m_reports->run(ScanMaintenance::inventoryAuditReport(m_station.station()));
        return true;
    });
}

void ScanningWindow::generateInventory()
{
    runMaintenance([this](ScanMaintenance& m) {
        if (!m.confirmInventoryExport() || !m.generateInventory(m_station.station(), scanLines()))
            return false;
        m_reports->run(ScanMaintenance::inventoryAuditReport(m_station.station()));
        return true;
    });
}

void ScanningWindow::generateBreedScanSheet()
{
    runMaintenance([this](ScanMaintenance& m) {
        // Unlike the audit and the inventory export, the breed sheet asks for no confirmation.
        if (!m.generateBreedScanSheet(m_station.station(), scanLines()))
            return false;
        m_reports->run(ScanMaintenance::breedScanSheetReport(m_station.station()));
        return true;
    });
}

void ScanningWindow::printLabels(ScanLabels::Kind kind)
{
    // The scan text is cleared after the requests are handed to the launcher, also when there was
    // nothing to print.
    const QList<ReportRequest> runs = ScanLabels(m_ws).requests(kind, scanLines());
    if (runs.isEmpty())
        m_prompter.information(ScanLabels::nothingToPrintMessage());
    for (const ReportRequest& run : runs)
        m_reports->run(run);
    m_scans->clear();
}

void ScanningWindow::buildBarCodesMenu()
{
    QMenu* barCodes = menuBar()->addMenu(QStringLiteral("BarCodes"));
    barCodes->setObjectName(QStringLiteral("barCodesMenu"));
    // Submenus by their path, so that entries sharing a submenu land in the one made for the first of them.
    QMap<QString, QMenu*> submenus;
    for (const ScanLabelCommands::Entry& entry : ScanLabelCommands::menuEntries()) {
        QMenu* menu = barCodes;
        QString path;
        // Every element but the last names a submenu, and keys are cumulative paths: a path A, B,
        // Label makes keys "A>" and "A>B>" and puts Label in the B submenu under A.
        for (qsizetype i = 0; i + 1 < entry.path.size(); ++i) {
            path += entry.path.at(i) + QLatin1Char('>');
            QMenu*& sub = submenus[path];
            if (!sub)
                sub = menu->addMenu(entry.path.at(i));
            menu = sub;
        }
        QAction* action = menu->addAction(entry.path.constLast());
        // The object name uses the report name with its last four characters removed.
        action->setObjectName(QStringLiteral("actionBarCodes_") + QString::fromLatin1(entry.report).chopped(4));
        // The entry is captured by value, so the lambda keeps it after the loop.
        connect(action, &QAction::triggered, this,
                [this, entry] { m_reports->run(ScanLabelCommands::request(entry)); });
    }
}

QDate ScanningWindow::recordDate() const
{
    return m_date->date();
}

void ScanningWindow::setRecordDate(const QDate& date)
{
    m_date->setDate(date);
}

QStringList ScanningWindow::errorLog() const
{
    const QString text = m_log->toPlainText();
    // An empty log gives an empty list rather than one empty line, so its size counts real log
    // lines.
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

void ScanningWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Only the first show picks the feeder state and station; later shows, after the window was
    // hidden, keep them.
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    {
        // The stored default is shown, not stored again.
        const QSignalBlocker block(m_feederState);
        // setCurrentIndex() would otherwise emit currentIndexChanged and store the value through
        // the connected lambda.
        m_feederState->setCurrentIndex(int(m_station.feederState()));
    }
    // The first station no other window holds; when all are taken, the first, whose refusal says so.
    const QString free = m_station.firstFreeStation();
    // findText() gives -1 for a name not in the list, which std::max turns into the first station,
    // as does an empty result.
    m_stations->setCurrentIndex(free.isEmpty() ? 0 : std::max(0, m_stations->findText(free)));
    // Called directly because setCurrentIndex() does not emit activated.
    chooseStation(m_stations->currentText());
}

void ScanningWindow::chooseStation(const QString& station)
{
    // An empty name, as with an empty station list, claims nothing and leaves the buttons as they
    // are.
    if (station.isEmpty())
        return;
    // On refusal only Process Data is turned off; the list stays enabled so another station can be
    // picked.
    if (!m_station.take(station)) {
        // Taken by another workstation: nothing is processed until a free station is chosen.
        m_process->setEnabled(false);
    } else {
        // The station stays fixed for the life of the window.
        m_stations->setEnabled(false);
        m_process->setEnabled(true);
    }
    // On either outcome the scan box gets the focus, so scanner input lands in it.
    m_scans->setFocus();
}

void ScanningWindow::showPhase(const QString& phase)
{
    m_phase->setText(phase);
    m_phase->repaint();
}

void ScanningWindow::appendLog(const QStringList& lines)
{
    for (const QString& line : lines)
        m_log->appendPlainText(line);
}

void ScanningWindow::processData()
{
    if (m_station.station().isEmpty()) {
        // Reached when no station was claimed; nothing is parsed.
        m_prompter.ask(Prompter::Kind::Information, Prompter::Buttons::Ok, ScanStation::mustSelectMessage());
        return;
    }
    // Off while parsing and posting; every return path below turns it back on.
    m_process->setEnabled(false);
    showPhase(QStringLiteral("Parsing Scanned Data..."));
    // A scanner that ends every code with Enter sends an animal's code and its words on lines of their own.
    const QStringList lines = ScanParser::joinScannedCodes(ScanParser::splitLines(m_scans->toPlainText()), m_ws.scan);
    // "Data Collection:" follows the line being parsed and keeps the last one.
    const std::optional<ScanParseResult> parsed =
        m_batch.parse(m_station.station(), lines, m_progress.get(),
                      [this](qsizetype, const QString& line) { m_current->setText(line); });
    m_progress->finish();
    showPhase(kGaugeCaption);
    // A failed parse posts nothing, adds nothing to the log and keeps the scan text as it is.
    if (!parsed) {
        m_process->setEnabled(true);
        return;
    }
    appendLog(parsed->log);

    showPhase(QStringLiteral("Posting Scanned Data..."));
    QStringList log = errorLog();
    // The posting appends to a copy of the whole log, so only lines past this count are new.
    // Example: 3 lines before and 5 after, so mid(3) appends the 2 new ones.
    const qsizetype logged = log.size();
    ScanPosting posting(m_ws, m_prompter);
    const ScanPosting::Outcome outcome = posting.post(
        m_station.station(), recordDate(), FeederState(m_feederState->currentIndex()), log, m_progress.get());
    m_progress->finish();
    appendLog(log.mid(logged));
    showPhase(kGaugeCaption);
    m_process->setEnabled(true);
    if (outcome != ScanPosting::Outcome::Complete && outcome != ScanPosting::Outcome::CheckLog)
        return; // nothing was posted: the scans stay for another try
    // Only the posted lines go: the others stay, whole and as they were parsed, to be corrected and run again.
    const QStringList kept = parsed->unposted(posting.postedRows());
    // A trailing newline follows the kept lines, so the next scan starts on a line of its own.
    m_scans->setPlainText(kept.isEmpty() ? QString() : kept.join(QLatin1Char('\n')) + QLatin1Char('\n'));
    m_scans->moveCursor(QTextCursor::End);
    // The window closes by itself only when everything was posted with no log to check; CheckLog
    // leaves it open.
    if (outcome == ScanPosting::Outcome::Complete && kept.isEmpty())
        close();
}

void ScanningWindow::cancelLastScan()
{
    // Example: "A\nB\n" splits into A, B and an empty line; the empty one goes first, then B,
    // leaving "A\n". Text without a final newline loses its last line the same way, and empty text
    // stays empty.
    QStringList lines = m_scans->toPlainText().split(QLatin1Char('\n'));
    // A scanner ends each code with Enter: the line being written is the empty one after the last code.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    if (!lines.isEmpty())
        lines.removeLast();
    m_scans->setPlainText(lines.isEmpty() ? QString() : lines.join(QLatin1Char('\n')) + QLatin1Char('\n'));
    m_scans->moveCursor(QTextCursor::End);
    m_scans->setFocus();
}

void ScanningWindow::closeEvent(QCloseEvent* event)
{
    // More than one block means at least one line ended with a newline, so "A\n" with two blocks
    // asks first, while a single unterminated line closes without asking.
    if (m_scans->document()->blockCount() > 1 &&
        m_prompter.ask(Prompter::Kind::Confirmation, Prompter::Buttons::OkCancel,
                       ScanStation::closeUnprocessedQuestion()) != Prompter::Answer::Ok) {
        event->ignore();
        return;
    }
    // The station is freed for other workstations before closed is emitted and the window is
    // deleted.
    m_station.release();
    emit closed();
    event->accept();
}
