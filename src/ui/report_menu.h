#pragma once

#include "pick_list.h"
#include "report_commands.h"
#include "report_launcher.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>
#include <vector>

class ActivityPage;
class CustomReportViewer;
class ProcessingDateWindow;
class Progress;
class Prompter;
class QAction;
class QLineEdit;
class QMainWindow;
class QMenu;
class QMenuBar;
class QToolBar;
class Workspace;

/**
 * The main window's "Reports" menu and report buttons: each command builds its request from the report command
 * table for the current animal and hands it to the report runner; the pick lists are computed first under the
 * hourglass and the window's gauge. When a report is done (preview closed, sent to the printer, or failed) the cursor
 * is back to normal and the scan box has the focus.
 */
class ReportMenu : public QObject
{
    Q_OBJECT
public:
    using OutputFactory = ReportLauncher::OutputFactory;

    ReportMenu(Workspace& ws, Prompter& prompter, Progress& progress, QMainWindow& window, QLineEdit& scanBox,
               ActivityPage& activityPage);
    ~ReportMenu() override;

    /** Adds the "Reports" menu before the given menu (at the end when null) and the hidden commands to the window. */
    void buildMenu(QMenuBar* bar, QAction* before);
    /** Adds the report buttons to the tool bar. */
    void addButtons(QToolBar* bar);
    /** Where reports go: the preview window or the printer by default; tests record them. */
    void setOutputFactory(OutputFactory factory) { m_launcher->setOutputFactory(std::move(factory)); }

    /** The date of the last pick list (the processing date of the future list), kept for the run of the program. */
    const QDateTime& pickDate() const { return m_pickDate; }

    void runCommand(ReportCommands::Command command);
    void runPickList(PickList::Kind kind);
    /** "Print Clutch Label" for the animal and its clutch. */
    void printClutchLabel(const QString& id, const QString& clutchId);
    /**
     * The barcode labels of the hatchlings of a clutch, as `Master2` lists them (the "Clutch Data" tab's "Regular",
     * "ALT" and "EXP", and the labels after hatchling generation). The tab's buttons first put the focus into the
     * scan box when it is enabled. A clutch without hatchlings prints nothing and says so.
     */
    void printHatchlingLabels(ReportCommands::HatchlingLabels kind, const QString& clutchId);
    /** The labels of the hatchlings with these IDs ("Clutch Records"); none prints nothing and says so. */
    void printLabelsFor(ReportCommands::HatchlingLabels kind, const QStringList& ids);
    /** Runs a request of another window (the vendor list, a sale's receipt) as the menu's own commands run. */
    void run(const ReportRequest& request);

Q_SIGNALS:
    /** Emitted before a command reads the current animal, so that edits still in the controls reach the record. */
    void aboutToRun();

private:
    QAction* addCommand(QMenu* menu, const QString& caption, const QString& name, std::function<void()> slot);
    void reportDone();
    void onFutureDatePickList();
    void onCustomReportViewer();

    Workspace& m_ws;
    Prompter& m_prompter;
    Progress& m_progress;
    QMainWindow& m_window;
    QLineEdit& m_scanBox;
    ActivityPage& m_activityPage;
    ReportLauncher* m_launcher;
    QDateTime m_pickDate;
    QPointer<ProcessingDateWindow> m_processingDate;
    QPointer<CustomReportViewer> m_viewer;
};
