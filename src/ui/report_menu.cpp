/*
 * Builds the Reports menu and tool bar buttons as window actions whose slots all end in run(),
 * which hands the request to one ReportLauncher. Menu commands first emit aboutToRun, then ask
 * ReportCommands whether the current animal allows the report, and show the refusal instead of
 * running. Pick lists are computed under a wait cursor and the progress gauge, and the date they
 * used is kept in m_pickDate. The launcher's finished signal brings the main window and scan box
 * focus back.
 */
#include "report_menu.h"

#include "activity_page.h"
#include "clutch_browser.h"
#include "custom_report_viewer.h"
#include "processing_date_window.h"
#include "progress.h"
#include "prompter.h"
#include "workspace.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

using Command = ReportCommands::Command;

// The launcher is parented to the window; the pick date starts at the workspace clock's current
// time until a pick list or the processing date window sets it.
ReportMenu::ReportMenu(Workspace& ws, Prompter& prompter, Progress& progress, QMainWindow& window, QLineEdit& scanBox,
                       ActivityPage& activityPage)
    : QObject(&window), m_ws(ws), m_prompter(prompter), m_progress(progress), m_window(window), m_scanBox(scanBox),
      m_activityPage(activityPage), m_launcher(new ReportLauncher(ws, prompter, window)), m_pickDate(ws.clock().now())
{
    setObjectName(QStringLiteral("reportMenu"));
    connect(m_launcher, &ReportLauncher::finished, this, &ReportMenu::reportDone);
}

ReportMenu::~ReportMenu() = default;

QAction* ReportMenu::addCommand(QMenu* menu, const QString& caption, const QString& name, std::function<void()> slot)
{
    // Parented to the window; a null menu leaves the action in no menu, so callers add it to the
    // window or a tool bar themselves.
    auto* action = new QAction(caption, &m_window);
    action->setObjectName(name);
    connect(action, &QAction::triggered, this, std::move(slot));
    if (menu)
        menu->addAction(action);
    return action;
}

void ReportMenu::buildMenu(QMenuBar* bar, QAction* before)
{
    auto* reports = new QMenu(QStringLiteral("&Reports"), bar);
    reports->setObjectName(QStringLiteral("menuReports"));
    bar->insertMenu(before, reports);

    QMap<QString, QMenu*> submenus;
    for (const QString& title : ReportCommands::submenus()) {
        QMenu* sub = reports->addMenu(title);
        // Object names drop the spaces of the title, so "Feeding" gives "menuReportsFeeding".
        sub->setObjectName(QStringLiteral("menuReports") + QString(title).remove(QLatin1Char(' ')));
        submenus.insert(title, sub);
    }
    // When the table has no Feeding submenu this is null and the three pick list commands below
    // land in no menu.
    QMenu* feeding = submenus.value(QStringLiteral("Feeding"));
    addCommand(feeding, QStringLiteral("Feeder Pick List (for today)"), QStringLiteral("actionFeederPickList"),
               [this] { runPickList(PickList::Kind::Daily); });
    addCommand(feeding, QStringLiteral("Future Date Pick List"), QStringLiteral("actionFutureDatePickList"),
               [this] { onFutureDatePickList(); });
    addCommand(feeding, QStringLiteral("Problem Feeder Info Pick List"), QStringLiteral("actionProblemFeederPickList"),
               [this] { runPickList(PickList::Kind::Problem); });
    // Hidden: reachable as a command of the window, shown in no menu.
    m_window.addAction(addCommand(nullptr, QStringLiteral("Future Pick List (generate)"),
                                  QStringLiteral("actionFuturePickListGenerate"),
                                  [this] { runPickList(PickList::Kind::Future); }));

    reports->addSeparator();
    for (const ReportCommands::MenuEntry& entry : ReportCommands::menuEntries()) {
        const QString submenu = QString::fromLatin1(entry.submenu);
        // An entry with no submenu goes at the top level; a submenu name not listed by submenus()
        // gives null, so that entry appears in no menu.
        QAction* action = addCommand(submenu.isEmpty() ? reports : submenus.value(submenu),
                                     QString::fromLatin1(entry.caption), QString::fromLatin1(entry.objectName),
                                     [this, command = entry.command] { runCommand(command); });
        // The shortcut is a C string: an empty one leaves the action without a short cut.
        if (*entry.shortcut)
            action->setShortcut(QKeySequence(QString::fromLatin1(entry.shortcut)));
    }

    addCommand(reports, QStringLiteral("Custom Report Viewer"), QStringLiteral("actionCustomReportViewer"), [this] {
        onCustomReportViewer();
    })->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_V));
}

void ReportMenu::addButtons(QToolBar* bar)
{
    // Made through addCommand() with no menu, so these actions are parented to the window and
    // appear only on the tool bar.
    const auto button = [&](const QString& caption, const char* name, std::function<void()> slot) {
        QAction* action = addCommand(nullptr, caption, QString::fromLatin1(name), std::move(slot));
        bar->addAction(action);
        return action;
    };
    button(QStringLiteral("Pick List"), "actionPickListButton", [this] { runPickList(PickList::Kind::Daily); });
    button(QStringLiteral("CageCard"), "actionCageCardButton", [this] { runCommand(Command::CageCardButton); });
    button(QStringLiteral("Activity Report Ascending"), "actionActivityReportAscending",
           [this] { runCommand(Command::LifetimeCurrentAsc); });
    button(QStringLiteral("Activity Report Descending"), "actionActivityReportDescending",
           [this] { runCommand(Command::LifetimeCurrentDesc); });
    button(QStringLiteral("Pick Act."), "actionPickActButton",
           [this] { runCommand(Command::PickActivityCurrentDesc); });
    button(QStringLiteral("Food Cst."), "actionFoodCostButton", [this] { runCommand(Command::FoodCostCurrent); });
    button(QStringLiteral("Label"), "actionPrintBarcodeLabel", [this] {
        runCommand(Command::BarcodeLabel);
    })->setToolTip(QStringLiteral("Print barcode for this animal."));
    button(QStringLiteral("ALT"), "actionPrintAltBarcodeLabel", [this] {
        runCommand(Command::AltBarcodeLabel);
    })->setToolTip(QStringLiteral("Print alternate size Barcode for this animal."));
    button(QStringLiteral("Xp"), "actionPrintExportLabel", [this] {
        runCommand(Command::ExportLabel);
    })->setToolTip(QStringLiteral("Print Export Label"));
    button(QStringLiteral("EGG"), "actionPrintEggHistoryLabel", [this] {
        runCommand(Command::EggHistoryLabel);
    })->setToolTip(QStringLiteral("Print Egg Laying History Label"));
}

void ReportMenu::runCommand(Command command)
{
    Q_EMIT aboutToRun();
    const ReportCommands commands(m_ws);
    // A non-empty refusal text means the report cannot run for the current animal; it is shown and
    // nothing is run.
    if (const QString why = commands.refusal(command, m_ws.currentAnimalId); !why.isEmpty()) {
        m_prompter.message(why);
        return;
    }
    run(commands.request(command, m_ws.currentAnimalId));
}

void ReportMenu::printClutchLabel(const QString& id, const QString& clutchId)
{
    // Unlike runCommand(), no aboutToRun is emitted and no refusal is checked: the caller supplies
    // both ids.
    run(ReportCommands(m_ws).request(Command::ClutchLabel, id, clutchId));
}

void ReportMenu::printHatchlingLabels(ReportCommands::HatchlingLabels kind, const QString& clutchId)
{
    using L = ReportCommands::HatchlingLabels;
    // Only the three barcode kinds move the focus, and only when the scan box is enabled; this
    // happens before the ids are read, so it applies even when reading fails.
    if ((kind == L::Regular || kind == L::Alt || kind == L::Export) && m_scanBox.isEnabled())
        m_scanBox.setFocus();
    QString error;
    const std::optional<QStringList> ids = ClutchBrowser(m_ws).hatchlingIds(clutchId, &error);
    if (!ids) {
        m_prompter.error(error);
        return;
    }
    printLabelsFor(kind, *ids);
}

void ReportMenu::printLabelsFor(ReportCommands::HatchlingLabels kind, const QStringList& ids)
{
    if (ids.isEmpty()) {
        m_prompter.message(ClutchBrowser::noRecordsMessage());
        return;
    }
    run(ReportCommands(m_ws).hatchlingLabels(kind, ids));
}

void ReportMenu::runPickList(PickList::Kind kind)
{
    Q_EMIT aboutToRun();
    // The cursor is restored after compute on both outcomes; the activity filter is dropped and
    // the gauge finished even when the list could not be computed.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    PickList list(m_ws, m_progress);
    PickList::Result result;
    QString error;
    const bool computed = list.compute(kind, m_pickDate.date(), &result, &error);
    // The list is read from its own index: the activity view drops its filter as the keeper's list commands always
    // have, the breeding-records filter included, whatever its box shows.
    m_activityPage.removeFilter();
    m_progress.finish();
    QApplication::restoreOverrideCursor();
    if (!computed) {
        m_prompter.error(error);
        return;
    }
    // Only a successful list updates the kept pick date, and the request uses that updated date.
    m_pickDate = result.pickDate;
    run(ReportCommands::pickList(kind, m_pickDate, m_ws.usDateFormat));
}

void ReportMenu::onFutureDatePickList()
{
    if (!m_processingDate) {
        // Made once and kept through a QPointer, so it is made again if the window was deleted;
        // the connection is made with it, so each chosen date runs the future list once.
        m_processingDate = new ProcessingDateWindow(&m_window);
        connect(m_processingDate, &ProcessingDateWindow::dateChosen, this, [this](const QDate& date) {
            // The chosen day takes the clock's current time of day; runPickList() then passes only
            // its date to the computation.
            m_pickDate = QDateTime(date, m_ws.clock().now().time());
            runPickList(PickList::Kind::Future);
        });
    }
    m_processingDate->showFor(m_ws.clock().today(), m_ws.usDateFormat);
}

void ReportMenu::run(const ReportRequest& request)
{
    m_launcher->run(request);
}

void ReportMenu::reportDone()
{
    // The keeper was in the preview (or just sent the pages off): the main window takes the keys again.
    m_window.activateWindow();
    m_scanBox.setFocus();
}

void ReportMenu::onCustomReportViewer()
{
    // With WA_DeleteOnClose the viewer is deleted when closed and the QPointer turns null, so the
    // next call makes a fresh one; otherwise the open one is raised.
    if (!m_viewer) {
        m_viewer = new CustomReportViewer(m_ws, m_prompter, &m_window);
        m_viewer->setAttribute(Qt::WA_DeleteOnClose);
    }
    m_viewer->show();
    m_viewer->raise();
    m_viewer->activateWindow();
}
