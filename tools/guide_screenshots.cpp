// Takes the keeper's guide's pictures from the real windows: a demo installation in a temporary folder with a fixed
// clock, the main window and the windows a keeper opens from it, each saved as a PNG. Run under an X server
// (scripts/guide-screenshots starts one); nothing here needs anything beyond Qt and the program's own libraries.

#include "activity_page.h"
#include "animal_record.h"
#include "clutch_data_page.h"
#include "demo_collection.h"
#include "demo_hatchlings.h"
#include "demo_history.h"
#include "demo_racks.h"
#include "main_window.h"
#include "paths.h"
#include "prompter.h"
#include "rack_grid.h"
#include "rack_operations_window.h"
#include "scanning_window.h"
#include "workspace.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <cstdlib>

namespace {

/** The moment the pictures are taken at, so that every run shows the same dates and day counts. */
const QDateTime kNow(QDate(2024, 5, 14), QTime(8, 30));

// Marked noreturn, so callers such as ask, waitForWindow and child may end in it without returning
// a value.
[[noreturn]] void fail(const QString& text)
{
    // Errors go to stderr with a fixed prefix, keeping them apart from the picture paths printed
    // to stdout.
    std::fprintf(stderr, "guide screenshots: %s\n", qPrintable(text));
    std::exit(1);
}

/**
 * Answers as a keeper taking the tour would: a date range of the last year, the first offered item. A message the
 * tour does not expect fails the run, so that no picture silently shows a window that went wrong.
 */
class TourPrompter : public Prompter
{
public:
    // Matches each expected message by its text and the buttons offered, where only Ok is
    // accepted; any other message ends the run.
    Answer ask(Kind, Buttons buttons, const QString& text) override
    {
        // The one note the tour expects: the setup dialog's reminder on opening its hatchling ID page.
        if (text.startsWith(QLatin1String("Hatchling ID generation segements are used")) && buttons == Buttons::Ok)
            return Answer::Ok;
        // The rack window's note after preparing the feedings of a rack.
        if (text.startsWith(QLatin1String("Feedings have been generated for selected animals")) &&
            buttons == Buttons::Ok)
            return Answer::Ok;
        // The scanning window's notes after posting a batch whose log holds a line, and a feeder stock warning.
        if ((text == QLatin1String("Data Processing is Complete.") || text == QLatin1String("Check error log.") ||
             text.contains(QLatin1String("inventory"), Qt::CaseInsensitive)) &&
            buttons == Buttons::Ok)
            return Answer::Ok;
        // fail never returns, so no Answer needs to follow it.
        fail(QStringLiteral("unexpected message: ") + text);
    }
    // Accepts the suggested text unchanged, as a keeper pressing OK would.
    std::optional<QString> askText(const QString&, const QString&, const QString& initial) override { return initial; }
    // Answers every file question as if the keeper cancelled.
    std::optional<QString> chooseFile(FileMode, const QString&, const QString&, const QString&) override
    {
        return std::nullopt;
    }
    std::optional<QString> chooseText(const QString&, const QString&, const QStringList& items,
                                      const QString& initial) override
    {
        // Picks "Feed" whenever the list offers it; otherwise the suggested item is kept.
        return items.contains(QStringLiteral("Feed")) ? QStringLiteral("Feed") : initial;
    }
    std::optional<Dates> askDates(const QString&, const QString&, bool, const Dates&, bool) override
    {
        // The range ends on the fixed day and starts three years before it: from 14 May 2021 to 14
        // May 2024.
        return Dates{kNow.date().addYears(-3), kNow.date()};
    }
};

// Spins the event loop for at least ms milliseconds so windows can lay out and paint before a
// grab. Each call processes events for at most 20 ms, so settle(600) runs about thirty rounds.
void settle(int ms = 250)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
}

/** The visible top-level window of that object name, once it has appeared. */
QWidget* waitForWindow(const QString& name)
{
    // Polls for up to 15 seconds. Only visible top-level windows count, so a closed window of the
    // same name is never returned.
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 15000) {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->objectName() == name && w->isVisible())
                return w;
        }
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    // Reached only when the time ran out; fail ends the run, so the function never returns without
    // a window.
    fail(QStringLiteral("the window %1 did not open").arg(name));
}

// Looks a child up by object name at any depth and ends the run naming both the child and the
// parent when it is missing.
template <typename T> T* child(QObject* parent, const QString& name)
{
    T* found = parent->findChild<T*>(name);
    if (!found)
        fail(QStringLiteral("no %1 in %2").arg(name, parent->objectName()));
    return found;
}

// Steps through the main window and saves pictures into one folder. It holds a reference to the
// window, which must outlive the Tour, as it does in main.
class Tour
{
public:
    Tour(MainWindow& window, QString folder) : m_window(window), m_folder(std::move(folder)) {}

    void save(QWidget* widget, const QString& name)
    {
        // Raised above any other window so that nothing covers it; the settle then lets the new
        // stacking paint.
        widget->raise();
        settle();
        const QString path = QDir(m_folder).filePath(name + QStringLiteral(".png"));
        // Without an alpha channel, and with the strongest PNG compression (quality 0), the pictures stay small.
        const QImage picture = widget->grab().toImage().convertToFormat(QImage::Format_RGB888);
        if (!picture.save(path, "PNG", 0))
            fail(QStringLiteral("cannot write ") + path);
        // Each written path goes to stdout, so a run lists every picture it produced.
        std::printf("%s\n", qPrintable(path));
    }

    // Actions and buttons are found by object name below the given parent, and a missing one ends
    // the run.
    void trigger(const QString& action) { child<QAction>(&m_window, action)->trigger(); }
    void click(QWidget* parent, const QString& button) { child<QPushButton>(parent, button)->click(); }

    void showTab(const QString& caption)
    {
        // Takes the first tab widget below the main window, as findChild without a name returns
        // the first match.
        auto* tabs = m_window.findChild<QTabWidget*>();
        for (int i = 0; i < tabs->count(); ++i) {
            // tabText returns a copy, so removing the mnemonic ampersand leaves the tab unchanged.
            // A caption "&Activity" thus matches "Activity".
            if (tabs->tabText(i).remove(QLatin1Char('&')) == caption) {
                tabs->setCurrentIndex(i);
                settle();
                return;
            }
        }
        fail(QStringLiteral("no tab ") + caption);
    }

    void goTo(const QString& id)
    {
        // moveTo reports whether the ID exists; only then is the animal shown and the window given
        // time to repaint.
        if (!m_window.animalRecord().moveTo(id))
            fail(QStringLiteral("no animal ") + id);
        m_window.showCurrentAnimal();
        settle();
    }

    /** A report command's preview, at a size that shows a page legibly. */
    void preview(const QString& action, const QString& name)
    {
        // The preview is sized to a fixed 1000 by 760 and given 600 ms, longer than the default,
        // to render its page.
        trigger(action);
        QWidget* dialog = waitForWindow(QStringLiteral("reportPreview"));
        dialog->setGeometry(40, 40, 1000, 760);
        settle(600);
        save(dialog, name);
        // Closing makes the preview invisible, so the next waitForWindow for "reportPreview" can
        // only find a newly opened one.
        dialog->close();
        settle();
    }

    /** The preview a button of a window opens, at the same size as a report command's. */
    void previewFrom(QWidget* parent, const QString& button, const QString& name)
    {
        // Same steps as preview, but the preview is opened by a button of the given window instead
        // of an action of the main window.
        click(parent, button);
        QWidget* dialog = waitForWindow(QStringLiteral("reportPreview"));
        dialog->setGeometry(40, 40, 1000, 760);
        settle(600);
        save(dialog, name);
        dialog->close();
        settle();
    }

    /** A quick post's "Record Activity" dialog, pictured and left without storing. */
    QWidget* quickPost(const QString& button)
    {
        // The dialog is returned still open; the caller saves it and then cancels, so nothing is
        // stored.
        click(m_window.activityPage(), button);
        return waitForWindow(QStringLiteral("activityDialog"));
    }

    void cancel(QWidget* dialog)
    {
        click(dialog, QStringLiteral("cancelButton"));
        settle();
    }

    /** Selects the first row of the activity grid whose activity is the given name. */
    void selectActivity(const QString& activity)
    {
        auto* grid = child<QTableView>(m_window.activityPage(), QStringLiteral("activityGrid"));
        QAbstractItemModel* model = grid->model();
        for (int row = 0; row < model->rowCount(); ++row) {
            for (int column = 0; column < model->columnCount(); ++column) {
                if (model->data(model->index(row, column)).toString() == activity) {
                    grid->setCurrentIndex(model->index(row, column));
                    grid->scrollTo(model->index(row, column));
                    settle();
                    return;
                }
            }
        }
        fail(QStringLiteral("no activity row ") + activity);
    }

private:
    // The window every action, tab and animal move acts on.
    MainWindow& m_window;
    // Where save writes each picture as name.png.
    QString m_folder;
};

// Builds the demo data in its own Workspace, which is destroyed on return, before main opens the
// folder again for the window.
void makeDemo(const QString& home)
{
    Workspace ws(Paths::asFolder(home));
    // The fixed clock makes the demo's dates and day counts come out the same on every run.
    ws.clock().setFixed(kNow);
    QString error;
    // The steps run in order and stop at the first one that fails, whose message is left in error.
    if (!DemoCollection::create(ws, Paths::asFolder(home) + QStringLiteral("installation"), &error) ||
        !DemoHistory::fill(ws, &error) || !DemoHatchlings::hatch(ws, &error) || !DemoRacks::house(ws, &error))
        fail(error);
    // A keeper's own report, as the custom report viewer finds it.
    QFile::copy(Paths::installedReportsFolder() + QStringLiteral("invonhand.rpt"),
                ws.installationPath() + QStringLiteral("customreports/Feeder stock.rpt"));
}

// Returns the female of the newest clutch by Date; an empty Clutch table ends the run.
QString demoFemaleWithClutch(Workspace& ws)
{
    QSqlQuery q(ws.db().handle());
    if (!q.exec(QStringLiteral("SELECT FemaleID FROM Clutch ORDER BY Date DESC LIMIT 1")) || !q.next())
        fail(QStringLiteral("the demo holds no clutch"));
    return q.value(0).toString();
}

/** The dam and clutch ID of the demo's generated egg clutch. */
std::pair<QString, QString> demoGeneratedClutch(Workspace& ws)
{
    // Only clutches of eggs whose tracking was generated qualify, and the newest by Date is taken.
    QSqlQuery q(ws.db().handle());
    if (!q.exec(QStringLiteral("SELECT FemaleID, ClutchID FROM Clutch WHERE TrackingGenerated = 1 AND LiveOrEggs = "
                               "'Eggs' ORDER BY Date DESC LIMIT 1")) ||
        !q.next())
        fail(QStringLiteral("the demo holds no generated egg clutch"));
    return {q.value(0).toString(), q.value(1).toString()};
}

/** The first hatchling of the clutch. */
QString demoHatchlingOf(Workspace& ws, const QString& clutchId)
{
    // Bound as a parameter; ordering by rowid takes the hatchling stored first.
    QSqlQuery q(ws.db().handle());
    q.prepare(QStringLiteral("SELECT Id FROM Master2 WHERE ClutchID = ? ORDER BY rowid LIMIT 1"));
    q.addBindValue(clutchId);
    if (!q.exec() || !q.next())
        fail(QStringLiteral("the clutch has no hatchlings"));
    return q.value(0).toString();
}

} // namespace

int main(int argc, char* argv[])
{
    // The application object must exist before any widget, database query or temporary folder is
    // made.
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vexlo Husbandry Database"));
    // The first argument picks the output folder; without one, the images folder under
    // VEXLO_GUIDE_DIR is used. mkpath also succeeds when the folder already exists.
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(VEXLO_GUIDE_DIR "/images");
    if (!QDir().mkpath(folder))
        fail(QStringLiteral("cannot make ") + folder);

    // The demo lives in a temporary folder that is removed when home is destroyed at the end of
    // main.
    QTemporaryDir home;
    if (!home.isValid())
        fail(QStringLiteral("no temporary folder"));
    makeDemo(home.path());

    // A second Workspace on the same folder, with the same fixed clock, so the window's dates
    // match the demo's.
    Workspace ws(Paths::asFolder(home.path()));
    ws.clock().setFixed(kNow);
    TourPrompter prompter;
    MainWindow window(ws, prompter, home.path());
    QString error;
    if (!window.initialize(&error))
        fail(error);
    // The spy is connected before showForStart, so a firstShowFinished emitted during the start is
    // not missed.
    QSignalSpy shown(&window, &MainWindow::firstShowFinished);
    window.showForStart();
    if (!shown.wait(15000))
        fail(QStringLiteral("the main window did not finish its start"));
    // Shown normally at a fixed size, so every picture of the main window has the same 1240 by 860
    // frame.
    window.showNormal();
    window.setGeometry(0, 0, 1240, 860);
    settle(500);

    Tour tour(window, folder);
    // The animal the tour returns to for the main window, the racks and the scans.
    const QString boa = QStringLiteral("WC-2017-2");
    tour.goTo(boa);
    tour.save(&window, QStringLiteral("main-window"));

    tour.trigger(QStringLiteral("actionFind"));
    QWidget* find = waitForWindow(QStringLiteral("findWindow"));
    find->setGeometry(60, 60, 1000, 560);
    // The search text is typed before the picture, so the find window shows matches rather than an
    // empty search.
    QTest::keyClicks(child<QLineEdit>(find, QStringLiteral("findSearch")), QStringLiteral("WC-2019"));
    tour.save(find, QStringLiteral("find"));
    find->close();
    settle();

    tour.showTab(QStringLiteral("Activity"));
    tour.save(&window, QStringLiteral("activity-tab"));

    QWidget* dialog = tour.quickPost(QStringLiteral("quickPostFeedButton"));
    tour.save(dialog, QStringLiteral("record-feed"));
    tour.cancel(dialog);
    dialog = tour.quickPost(QStringLiteral("quickPostShedButton"));
    tour.save(dialog, QStringLiteral("record-shed"));
    tour.cancel(dialog);
    dialog = tour.quickPost(QStringLiteral("quickPostMeasurementsButton"));
    // 1650 is typed so the weight dialog is pictured with a value filled in.
    QTest::keyClicks(child<QLineEdit>(dialog, QStringLiteral("weightEdit")), QStringLiteral("1650"));
    tour.save(dialog, QStringLiteral("record-weight"));
    tour.cancel(dialog);

    const QString female = demoFemaleWithClutch(ws);
    tour.goTo(female);
    tour.showTab(QStringLiteral("Activity"));
    tour.click(window.activityPage(), QStringLiteral("newActivityButton"));
    dialog = waitForWindow(QStringLiteral("activityDialog"));
    // Choosing the clutch activity makes the dialog show its clutch fields for the picture.
    child<QComboBox>(dialog, QStringLiteral("activityBox"))->setCurrentText(QStringLiteral("Clutch (Eggs Laid)"));
    tour.save(dialog, QStringLiteral("record-clutch"));
    tour.cancel(dialog);
    tour.showTab(QStringLiteral("General"));

    // Breeding: the demo's newest egg clutch, whose hatchlings were generated and sexed.
    const auto [dam, clutch] = demoGeneratedClutch(ws);
    tour.goTo(dam);
    tour.showTab(QStringLiteral("Activity"));
    // The clutch must be selected on the Activity tab before the Clutch Data tab can show it.
    if (!window.activityPage()->selectClutch(clutch))
        fail(QStringLiteral("no activity row of the clutch ") + clutch);
    tour.showTab(QStringLiteral("Clutch Data"));
    tour.save(&window, QStringLiteral("clutch-data"));
    tour.click(window.clutchDataPage(), QStringLiteral("sexMorphButton"));
    QWidget* sexMorph = waitForWindow(QStringLiteral("sexMorphWindow"));
    // Three males and two females, so the picture shows a filled count.
    child<QLineEdit>(sexMorph, QStringLiteral("malesEdit"))->setText(QStringLiteral("3"));
    child<QLineEdit>(sexMorph, QStringLiteral("femalesEdit"))->setText(QStringLiteral("2"));
    // The letter of the dam's own morph picks it from the list.
    const QString damMorph = ws.db().scalar(QStringLiteral("SELECT Morph FROM Master WHERE Id = ?"), {dam}).toString();
    // The button's object name is "letter" plus the upper-cased first letter of the dam's morph; a
    // morph beginning with "p" gives "letterP".
    tour.click(sexMorph, QStringLiteral("letter") + damMorph.left(1).toUpper());
    // Closes the combo's popup list, if one is open, before Add and the picture.
    child<QComboBox>(sexMorph, QStringLiteral("morphCombo"))->hidePopup();
    tour.click(sexMorph, QStringLiteral("addButton"));
    tour.save(sexMorph, QStringLiteral("sex-morph"));
    // Cancel leaves the counts unstored.
    tour.click(sexMorph, QStringLiteral("cancelButton"));
    settle();
    tour.previewFrom(window.clutchDataPage(), QStringLiteral("hatchlingLabelsRegularButton"),
                     QStringLiteral("hatchling-labels"));
    tour.trigger(QStringLiteral("actionClutchRecords"));
    QWidget* browser = waitForWindow(QStringLiteral("clutchRecords"));
    browser->setGeometry(40, 40, 1180, 700);
    tour.save(browser, QStringLiteral("clutch-records"));
    browser->close();
    settle();
    tour.trigger(QStringLiteral("actionSpeciesList"));
    QWidget* species = waitForWindow(QStringLiteral("speciesWindow"));
    tour.save(species, QStringLiteral("species-list"));
    species->close();
    settle();
    // The first hatchling of the clutch pictured above, so the genealogy and family tree follow
    // that breeding.
    const QString hatchling = demoHatchlingOf(ws, clutch);
    tour.goTo(hatchling);
    tour.showTab(QStringLiteral("Genealogy"));
    tour.save(&window, QStringLiteral("genealogy"));
    tour.preview(QStringLiteral("actionFamilyTree"), QStringLiteral("family-tree"));
    tour.showTab(QStringLiteral("General"));

    tour.trigger(QStringLiteral("actionBulkActivity"));
    QWidget* bulk = waitForWindow(QStringLiteral("bulkActivityWindow"));
    tour.save(bulk, QStringLiteral("bulk-activity"));
    bulk->close();
    tour.trigger(QStringLiteral("actionFeederInventory"));
    QWidget* inventory = waitForWindow(QStringLiteral("feederInventoryWindow"));
    tour.save(inventory, QStringLiteral("feeder-inventory"));
    inventory->close();
    settle();

    tour.preview(QStringLiteral("actionFeederPickList"), QStringLiteral("picklist-today"));
    tour.trigger(QStringLiteral("actionFutureDatePickList"));
    QWidget* processing = waitForWindow(QStringLiteral("processingDateWindow"));
    tour.save(processing, QStringLiteral("processing-date"));
    processing->close();
    settle();
    tour.preview(QStringLiteral("actionProblemFeederPickList"), QStringLiteral("picklist-problem"));

    // Racks: the boa's rack, its feedings prepared, the picker of an empty tub, and the maintenance report.
    tour.goTo(boa);
    tour.trigger(QStringLiteral("actionRackOperations"));
    auto* racks = qobject_cast<RackOperationsWindow*>(waitForWindow(QStringLiteral("RackOperationsWindow")));
    racks->setGeometry(30, 30, 1240, 760);
    settle(400);
    tour.save(racks, QStringLiteral("rack-window"));
    tour.click(racks, QStringLiteral("selectAllButton"));
    tour.click(racks, QStringLiteral("prepFeedingsButton"));
    tour.save(racks, QStringLiteral("rack-prepared"));
    RackGrid* grid = racks->grid();
    int emptyTub = 0;
    // Tubs are numbered from 1 and checked until one is missing or an empty one is found. A tub
    // whose text is just its label, such as "Bin 3" for tub 3, counts as empty.
    for (int tub = 1; grid->tubItem(tub) && !emptyTub; ++tub)
        if (grid->tubItem(tub)->text() == QStringLiteral("Bin %1").arg(tub))
            emptyTub = tub;
    if (!emptyTub)
        fail(QStringLiteral("the rack of %1 has no empty tub").arg(boa));
    const QPoint centre = grid->visualItemRect(grid->tubItem(emptyTub)).center();
    // A mouse context-menu event at the tub's centre, in viewport and global coordinates, makes
    // the grid raise its tub menu for that tub.
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, centre, grid->viewport()->mapToGlobal(centre));
    QApplication::sendEvent(grid->viewport(), &menuEvent);
    // The menu is hidden unpictured, and its Place Animal action is triggered directly.
    grid->tubMenu()->hide();
    child<QAction>(grid->tubMenu(), QStringLiteral("actionPlaceAnimal"))->trigger();
    QWidget* picker = waitForWindow(QStringLiteral("RackFind"));
    tour.save(picker, QStringLiteral("rack-picker"));
    picker->close();
    settle();
    tour.previewFrom(racks, QStringLiteral("rackMaintReportButton"), QStringLiteral("rack-maintenance"));
    racks->close();
    settle();

    // Scanning: a night's scans processed with one unknown code in the log, a key sheet, and the live scan waiting
    // for a male's code in the activity dialog.
    const auto codeOf = [&ws](const QString& id) {
        return ws.db().scalar(QStringLiteral("SELECT Code FROM mastercodes WHERE Id = ?"), {id}).toString();
    };
    // The first food item, by rowid, that has a non-empty code; it completes the feeding scan
    // line.
    const QString food =
        ws.db()
            .scalar(QStringLiteral("SELECT code FROM fooditems WHERE COALESCE(code, '') <> '' ORDER BY rowid"))
            .toString();
    tour.goTo(boa);
    tour.trigger(QStringLiteral("actionActivateScanningMode"));
    auto* scanning = qobject_cast<ScanningWindow*>(waitForWindow(QStringLiteral("scanningWindow")));
    scanning->setGeometry(30, 30, 980, 820);
    settle(400);
    auto* scans = child<QPlainTextEdit>(scanning, QStringLiteral("scanText"));
    // One scan per line: an animal's code followed by the activity and its data, each ending in
    // "^". Joined with newlines into the scan box.
    scans->setPlainText(QStringList{codeOf(boa) + QStringLiteral("FEED") + food + QStringLiteral("^"),
                                    codeOf(female) + QStringLiteral("SHED^"), QStringLiteral("000099999SHED^"),
                                    codeOf(dam) + QStringLiteral("WGHT^1650")}
                            .join(QLatin1Char('\n')));
    tour.click(scanning, QStringLiteral("processDataButton"));
    settle(400);
    // After processing, the box holds only the hatchling's code, so the picture shows a scan
    // waiting.
    scans->setPlainText(codeOf(hatchling) + QLatin1Char('\n'));
    tour.save(scanning, QStringLiteral("scanning-window"));
    // Cleared after the picture, so the scans are not left in the box.
    scans->clear();
    child<QAction>(scanning, QStringLiteral("actionBarCodes_scansheet"))->trigger();
    QWidget* sheet = waitForWindow(QStringLiteral("reportPreview"));
    sheet->setGeometry(40, 40, 1000, 760);
    settle(600);
    tour.save(sheet, QStringLiteral("feeder-scan-sheet"));
    sheet->close();
    settle();
    scanning->close();
    settle();

    tour.goTo(female);
    tour.showTab(QStringLiteral("Activity"));
    auto* scanBox = child<QLineEdit>(&window, QStringLiteral("scanBox"));
    scanBox->setFocus();
    // Typing PAIR into the scan box opens the activity dialog that the wait below finds.
    QTest::keyClicks(scanBox, QStringLiteral("PAIR"));
    QWidget* pairing = waitForWindow(QStringLiteral("activityDialog"));
    tour.save(pairing, QStringLiteral("live-scan-pairing"));
    tour.cancel(pairing);
    tour.showTab(QStringLiteral("General"));

    tour.preview(QStringLiteral("actionCageCard4x6Current"), QStringLiteral("cage-card"));
    tour.preview(QStringLiteral("actionPrintBarcodeLabel"), QStringLiteral("label"));
    tour.preview(QStringLiteral("actionLifetimeActivityCurrentDesc"), QStringLiteral("activity-history"));
    tour.preview(QStringLiteral("actionGrowthChartCurrent"), QStringLiteral("growth-chart"));

    tour.trigger(QStringLiteral("actionCustomReportViewer"));
    QWidget* viewer = waitForWindow(QStringLiteral("customReportViewer"));
    viewer->setGeometry(60, 60, 900, 560);
    tour.save(viewer, QStringLiteral("custom-report-viewer"));
    viewer->close();
    settle();

    tour.trigger(QStringLiteral("actionSystemSetupData"));
    QWidget* setup = waitForWindow(QStringLiteral("setupDialog"));
    auto* setupTabs = child<QTabWidget>(setup, QStringLiteral("setupTabs"));
    const QList<std::pair<QString, QString>> setupPages{
        {QStringLiteral("User Info"), QStringLiteral("setup-user-info")},
        {QStringLiteral("System Options"), QStringLiteral("setup-options")},
        {QStringLiteral("Path Options"), QStringLiteral("setup-paths")},
        {QStringLiteral("Hatchling ID Generation"), QStringLiteral("setup-hatchling-ids")},
        {QStringLiteral("Report Setup"), QStringLiteral("setup-reports")}};
    // Each caption's tab is chosen by exact text. If none matched, the current tab is still the
    // previous one, and the check below ends the run.
    for (const auto& [caption, name] : setupPages) {
        for (int k = 0; k < setupTabs->count(); ++k) {
            if (setupTabs->tabText(k) == caption)
                setupTabs->setCurrentIndex(k);
        }
        if (setupTabs->tabText(setupTabs->currentIndex()) != caption)
            fail(QStringLiteral("the setup dialog has no page \"%1\"").arg(caption));
        settle();
        tour.save(setup, name);
    }
    // Cancel closes the setup dialog without storing anything the pictures showed.
    child<QPushButton>(setup, QStringLiteral("setupCancel"))->click();
    settle();

    tour.trigger(QStringLiteral("actionVendors"));
    QWidget* vendors = waitForWindow(QStringLiteral("vendorsWindow"));
    tour.save(vendors, QStringLiteral("vendors"));
    vendors->close();
    tour.trigger(QStringLiteral("actionCustomers"));
    QWidget* customers = waitForWindow(QStringLiteral("customersWindow"));
    tour.save(customers, QStringLiteral("customers"));
    customers->close();
    settle();
    // The temporary demo folder is removed as home goes out of scope on return.
    return 0;
}
