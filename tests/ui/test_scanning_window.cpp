/*
 * Drives the main window into scanning mode by keyboard and checks the scanning window's
 * behaviour. The checks cover station locks kept as per-station .ini files in the data directory,
 * posting of the scan text into the Activity table, the error log, the close question and the
 * report commands. The base fixture seeds animal A1 with code 000000001 and uses a scripted
 * prompter that records each message and hands out queued answers. Each test calls start() before
 * openWithKeys(). The derived fixture adds A2 and sends report output into a vector of recorded
 * runs instead of a printer.
 */
#include "answering_keeper.h"
#include "gui_prompter.h"
#include "gui_test.h"
#include "main_window.h"
#include "main_window_start.h"
#include "recording_output.h"
#include "report_launcher.h"
#include "scan_station.h"
#include "scanning_window.h"
#include "scripted_prompter.h"
#include "table_rows.h"
#include "test_animals.h"
#include "test_home.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

using GuiTest::child;

// The exact text recorded when the window opens while every station is held;
// AFreeStationChosenAfterARefusalProcesses compares the whole message list against this one
// string.
const QString kLockMessage = QStringLiteral(
    "This Station is Currently Active for Another User.  Check the Scanner for the Correct Station Number.");

/** The main window on one animal with the code 000000001. */
class ScanningWindowTest : public ::testing::Test
{
protected:
    // When VEXLO_TEST_PLATFORM is set, the run must be on that Qt platform plugin, so a run meant
    // for a window manager fails instead of passing under another platform.
    void SetUp() override
    {
        const QByteArray platform = qgetenv("VEXLO_TEST_PLATFORM");
        if (!platform.isEmpty()) {
            ASSERT_EQ(QGuiApplication::platformName(), QString::fromLatin1(platform));
        }
        // Scans name animals by code, so A1 also needs a mastercodes row that maps 000000001 to
        // its Id.
        addAnimal(db, QStringLiteral("A1"),
                  keptAnimal(QStringLiteral("A1"), QStringLiteral("F"), QStringLiteral("Python regius"),
                             QStringLiteral("Ball Python"), QStringLiteral("Pastel")));
        TableRows::insert(db, QStringLiteral("mastercodes"),
                          {{QStringLiteral("Code"), QStringLiteral("000000001")}, {QStringLiteral("Id"), "A1"}});
        writeZvIni(home, false);
        prompter.watch(db);
    }
    void TearDown() override
    {
        // The scan text is cleared before closing because closing with scans asks "Close Without
        // Processing?", and that question would need an answer nobody queued.
        if (window && window->scanningWindow()) {
            window->scanningWindow()->findChild<QPlainTextEdit*>(QStringLiteral("scanText"))->clear();
            window->scanningWindow()->close();
        }
        // Every queued answer must have been used; a leftover means a question the test expected
        // never came.
        EXPECT_EQ(prompter.pendingAnswers(), 0u);
    }

    // The main window is built here rather than in SetUp so that tests can seed more data first.
    // It must be active before openWithKeys(), or the Alt+S click would not reach its shortcut.
    void start()
    {
        window = std::make_unique<MainWindow>(ws, prompter, home.programFolder());
        startMainWindow(*window);
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    /** Opens scanning mode with Alt+S, as a keeper does. */
    ScanningWindow* openWithKeys()
    {
        // The key goes to the focused widget when there is one, else to the main window itself, so
        // the shortcut is found as it would be for a keeper.
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : window.get(), Qt::Key_S, Qt::AltModifier);
        // EXPECT is used rather than ASSERT because gtest's fatal assertions only work in
        // functions returning void; callers ASSERT on the returned pointer instead.
        ScanningWindow* scanning = window->scanningWindow();
        EXPECT_NE(scanning, nullptr);
        if (scanning) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(scanning));
        }
        return scanning;
    }
    // A station's lock is a file named after it, for example Station01 gives the data directory
    // plus "Station01.ini"; the file only needs to exist.
    QString lockFile(const QString& station) const { return ws.dataDirectory() + station + QStringLiteral(".ini"); }

    // Members are destroyed in reverse order, so window goes before prompter and home; ws and db
    // are references into home and stay valid as long as it does.
    TestHome home;
    Workspace& ws = home.workspace();
    Database& db = ws.db();
    ScriptedPrompter prompter;
    std::unique_ptr<MainWindow> window;
};

TEST_F(ScanningWindowTest, AltSOpensOneWindowThatHoldsStationOneUntilItCloses)
{
    // The first line of state.ini holds the default feeder state; a stored "2" is shown as "F/T"
    // when the window opens.
    TestHome::writeLines(ws.dataDirectory() + QStringLiteral("state.ini"), {QStringLiteral("2")});
    start();
    ScanningWindow* scanning = openWithKeys();
    ASSERT_TRUE(scanning);
    EXPECT_EQ(scanning->windowTitle(), QStringLiteral("Workstation is in scanning mode.  Please wait."));
    // The main window stays disabled for as long as the scanning window exists.
    EXPECT_FALSE(window->isEnabled());
    EXPECT_EQ(scanning->station(), QStringLiteral("Station01"));
    EXPECT_TRUE(QFile::exists(lockFile(QStringLiteral("Station01"))));
    auto* stations = child<QComboBox>(scanning, "stationList");
    // There are twenty stations, Station01 through Station20, and the combo box lists all of them.
    EXPECT_EQ(stations->count(), 20);
    EXPECT_EQ(stations->itemText(19), QStringLiteral("Station20"));
    EXPECT_FALSE(stations->isEnabled()) << "the station stays fixed for the life of the window";
    EXPECT_EQ(child<QComboBox>(scanning, "feederStateList")->currentText(), QStringLiteral("F/T"));
    EXPECT_TRUE(child<QPushButton>(scanning, "processDataButton")->isEnabled());
    EXPECT_TRUE(prompter.shown().isEmpty());

    // The command does nothing while a scanning window exists.
    window->findChild<QAction*>(QStringLiteral("actionActivateScanningMode"))->trigger();
    // Triggering the command again leaves the same window in place instead of making a second one.
    EXPECT_EQ(window->scanningWindow(), scanning);

    // Another default feeder state is kept at once.
    child<QComboBox>(scanning, "feederStateList")->setCurrentIndex(1);
    // Picking index 1 writes "1" to state.ini straight away, with no OK step.
    EXPECT_EQ(TestHome::readLines(ws.dataDirectory() + QStringLiteral("state.ini")).value(0), QStringLiteral("1"));

    scanning->close();
    // The window may go away only after events are processed, so qWaitFor spins the event loop
    // until the main window no longer reports one.
    EXPECT_TRUE(QTest::qWaitFor([this] { return window->scanningWindow() == nullptr; }));
    EXPECT_TRUE(window->isEnabled());
    // Closing removes this workstation's own lock file.
    EXPECT_FALSE(QFile::exists(lockFile(QStringLiteral("Station01"))));
}

TEST_F(ScanningWindowTest, OpensOnTheFirstFreeStationAndOthersLocksAreKept)
{
    // Empty files are enough to hold Station01 and Station02, so the window takes the first
    // station without a file, Station03.
    TestHome::writeLines(lockFile(QStringLiteral("Station01")), {});
    TestHome::writeLines(lockFile(QStringLiteral("Station02")), {});
    start();
    ScanningWindow* scanning = openWithKeys();
    ASSERT_TRUE(scanning);
    EXPECT_TRUE(prompter.shown().isEmpty()) << prompter.texts().join('\n').toStdString();
    EXPECT_EQ(scanning->station(), QStringLiteral("Station03"));
    EXPECT_EQ(child<QComboBox>(scanning, "stationList")->currentText(), QStringLiteral("Station03"));
    EXPECT_TRUE(child<QPushButton>(scanning, "processDataButton")->isEnabled());
    scanning->close();
    EXPECT_TRUE(QTest::qWaitFor([this] { return window->scanningWindow() == nullptr; }));
    // The other workstations' locks stay where they are.
    EXPECT_TRUE(QFile::exists(lockFile(QStringLiteral("Station01"))));
    EXPECT_TRUE(QFile::exists(lockFile(QStringLiteral("Station02"))));
    // Only the lock the window took is removed; files it found in place are left alone.
    EXPECT_FALSE(QFile::exists(lockFile(QStringLiteral("Station03"))));
}

TEST_F(ScanningWindowTest, AFreeStationChosenAfterARefusalProcesses)
{
    // Every station is held elsewhere: the window opens on Station01 and is refused.
    for (const QString& station : ScanStation::names())
        TestHome::writeLines(lockFile(station), {});
    // Every station's file exists, so the window opens refused: no station, one lock message, and
    // Process Data disabled.
    start();
    ScanningWindow* scanning = openWithKeys();
    ASSERT_TRUE(scanning);
    EXPECT_EQ(prompter.texts(), QStringList{kLockMessage});
    EXPECT_TRUE(scanning->station().isEmpty());
    auto* process = child<QPushButton>(scanning, "processDataButton");
    EXPECT_FALSE(process->isEnabled());

    // Station20 is given up by its workstation; the keeper picks it from the list by keyboard.
    ASSERT_TRUE(QFile::remove(lockFile(QStringLiteral("Station20"))));
    auto* stations = child<QComboBox>(scanning, "stationList");
    ASSERT_TRUE(stations->isEnabled());
    stations->setFocus();
    // End selects the last item, Station20. Choosing a free station takes its lock, enables
    // Process Data and fixes the list again.
    QTest::keyClick(stations, Qt::Key_End);
    EXPECT_EQ(scanning->station(), QStringLiteral("Station20"));
    EXPECT_TRUE(process->isEnabled());
    EXPECT_FALSE(stations->isEnabled());
    EXPECT_TRUE(QFile::exists(lockFile(QStringLiteral("Station20"))));

    // A fixed record date makes the posted Date column predictable: 2026-03-02.
    scanning->setRecordDate(QDate(2026, 3, 2));
    auto* text = child<QPlainTextEdit>(scanning, "scanText");
    // Once a station is taken, the keyboard is in the scan text, ready for the scanner.
    EXPECT_EQ(QApplication::focusWidget(), text);
    // A line with no trailing Return is still processed: code 000000001 followed by SHED^ posts
    // one Shed row for A1.
    QTest::keyClicks(text, QStringLiteral("000000001SHED^"));
    QTest::mouseClick(process, Qt::LeftButton);
    EXPECT_EQ(TableRows::column(db, QStringLiteral("SELECT Id || '|' || Activity || '|' || Date FROM Activity")),
              QStringList{QStringLiteral("A1|Shed|2026-03-02")});
    // A batch that posts without errors closes the window and removes its Station20 lock.
    // Station01's file was written by the test and stays.
    EXPECT_TRUE(QTest::qWaitFor([this] { return window->scanningWindow() == nullptr; }));
    EXPECT_FALSE(QFile::exists(lockFile(QStringLiteral("Station20"))));
    EXPECT_TRUE(QFile::exists(lockFile(QStringLiteral("Station01"))));
}

TEST_F(ScanningWindowTest, ClosingWithScansAsksAndCancelLastScanDropsOneLine)
{
    start();
    ScanningWindow* scanning = openWithKeys();
    ASSERT_TRUE(scanning);
    auto* text = child<QPlainTextEdit>(scanning, "scanText");
    ASSERT_EQ(QApplication::focusWidget(), text);
    // Two lines, each ended by Return; Cancel Last Scan drops only the last, leaving
    // "000000001SHED^\n" and the keyboard back in the text.
    QTest::keyClicks(text, QStringLiteral("000000001SHED^"));
    QTest::keyClick(text, Qt::Key_Return);
    QTest::keyClicks(text, QStringLiteral("000000001DEFE^"));
    QTest::keyClick(text, Qt::Key_Return);

    QTest::mouseClick(child<QPushButton>(scanning, "cancelLastScanButton"), Qt::LeftButton);
    EXPECT_EQ(text->toPlainText(), QStringLiteral("000000001SHED^\n"));
    EXPECT_EQ(QApplication::focusWidget(), text);

    // Answers are queued before close() because the question is asked within the close call
    // itself.
    prompter.queueAnswer(Prompter::Answer::Cancel);
    scanning->close();
    EXPECT_EQ(prompter.texts().value(0), QStringLiteral("Close Without Processing?  Your data will be lost."));
    EXPECT_EQ(window->scanningWindow(), scanning) << "Cancel keeps the window and its scans";
    // OK to the same question closes the window and discards the remaining scan.
    prompter.queueAnswer(Prompter::Answer::Ok);
    scanning->close();
    EXPECT_TRUE(QTest::qWaitFor([this] { return window->scanningWindow() == nullptr; }));
}

TEST_F(ScanningWindowTest, ProcessDataPostsTheBatchAndClosesOnlyWhenTheLogIsEmpty)
{
    start();
    ScanningWindow* scanning = openWithKeys();
    ASSERT_TRUE(scanning);
    scanning->setRecordDate(QDate(2026, 3, 2));
    auto* text = child<QPlainTextEdit>(scanning, "scanText");
    QTest::keyClicks(text, QStringLiteral("000000001SHED^"));
    QTest::keyClick(text, Qt::Key_Return);
    QTest::keyClicks(text, QStringLiteral("000000002SHED^"));
    QTest::keyClick(text, Qt::Key_Return);
    // A code line with no activity word, and an unknown code (000000002 has no mastercodes row),
    // are the two errors this batch is built to produce.
    QTest::keyClicks(text, QStringLiteral("000000001"));
    QTest::keyClick(text, Qt::Key_Return);
    QTest::mouseClick(child<QPushButton>(scanning, "processDataButton"), Qt::LeftButton);

    EXPECT_EQ(scanning->errorLog(), (QStringList{QStringLiteral("Scan error.  No Activity for 000000001"),
                                                 QStringLiteral("Scan error.  No Master Record for 000000002")}));
    EXPECT_EQ(prompter.texts(),
              (QStringList{QStringLiteral("Data Processing is Complete."), QStringLiteral("Check error log.")}));
    // With entries in the error log, processing shows "Check error log." after the completion
    // message and leaves the window open.
    EXPECT_EQ(window->scanningWindow(), scanning) << "a batch with a log keeps the window open";
    EXPECT_EQ(child<QLineEdit>(scanning, "dataCollectionEdit")->text(), QStringLiteral("000000001"))
        << "the last line parsed stays in view";
    // The lines that failed stay for correction; the posted one went.
    EXPECT_EQ(text->toPlainText(), QStringLiteral("000000002SHED^\n000000001\n"));
    const QString posted = QStringLiteral("SELECT Id || '|' || Activity FROM Activity ORDER BY rowid");
    EXPECT_EQ(TableRows::column(db, posted), QStringList{QStringLiteral("A1|Shed")});
    // The scan table is empty after processing.
    EXPECT_EQ(TableRows::column(db, QStringLiteral("SELECT COUNT(*) FROM scan")), QStringList{QStringLiteral("0")});

    // A batch without a problem closes the window, and the main window takes over again.
    scanning->findChild<QPlainTextEdit*>(QStringLiteral("errorLog"))->clear();
    text->clear();
    prompter.clear();
    // Posted in the same second as the first batch: the animal's stamps do not collide.
    QTest::keyClicks(text, QStringLiteral("000000001DEFE^"));
    QTest::mouseClick(child<QPushButton>(scanning, "processDataButton"), Qt::LeftButton);
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("Data Processing is Complete.")});
    EXPECT_TRUE(QTest::qWaitFor([this] { return window->scanningWindow() == nullptr; }));
    EXPECT_TRUE(window->isEnabled());
    // Rows are read in rowid order, so Defecate from the second batch comes after Shed from the
    // first.
    EXPECT_EQ(TableRows::column(db, posted), (QStringList{QStringLiteral("A1|Shed"), QStringLiteral("A1|Defecate")}));
}

// A scanner that ends every code with Enter: the animal's code and the words scanned after it are posted as one line;
// a line that fails stays in the text, corrected there and run again.
TEST_F(ScanningWindowTest, CodesEndedByEnterArePostedAndFailedLinesStayForAnotherRun)
{
    // Food item code 00999 is named Jumbo Rat, so FEED00999^ records that food.
    TableRows::insert(db, QStringLiteral("fooditems"), {{"Itemname", "Jumbo Rat"}, {"code", "00999"}});
    start();
    ScanningWindow* scanning = openWithKeys();
    ASSERT_TRUE(scanning);
    scanning->setRecordDate(QDate(2026, 3, 2));
    auto* text = child<QPlainTextEdit>(scanning, "scanText");
    // Each Enter ends one scan. The animal code and the words after it make one posted line: feed
    // Jumbo Rat with REFU^ marking it refused, then WGHT^ followed by 350 as a weight. Code
    // 000000008 has no master record, so its SHED^ fails.
    for (const char* code : {"000000001", "FEED00999^", "REFU^", "000000008", "SHED^", "000000001", "WGHT^", "350"}) {
        QTest::keyClicks(text, QString::fromLatin1(code));
        QTest::keyClick(text, Qt::Key_Return);
    }
    QTest::mouseClick(child<QPushButton>(scanning, "processDataButton"), Qt::LeftButton);

    const QString stored = QStringLiteral("SELECT Id || '|' || Activity || '|' || COALESCE(FoodType, '') || '|' || "
                                          "COALESCE(FoodRefused, 0) || '|' || COALESCE(Weight, '') FROM Activity "
                                          "ORDER BY Stamp");
    // Stamp order puts the feeding before the measurement; the refused flag shows as 1 and the
    // weight 350 is stored as 350.0.
    EXPECT_EQ(TableRows::column(db, stored),
              (QStringList{QStringLiteral("A1|Feed|Jumbo Rat|1|"), QStringLiteral("A1|Measurements||0|350.0")}));
    EXPECT_EQ(scanning->errorLog(), QStringList{QStringLiteral("Scan error.  No Master Record for 000000008")});
    // The failed code and its word come back joined on one line, 000000008SHED^, ready to be
    // corrected.
    EXPECT_EQ(text->toPlainText(), QStringLiteral("000000008SHED^\n"));
    EXPECT_EQ(window->scanningWindow(), scanning);

    // Corrected to the right animal and run again: only that line is posted.
    text->clear();
    QTest::keyClicks(text, QStringLiteral("000000001SHED^"));
    scanning->findChild<QPlainTextEdit*>(QStringLiteral("errorLog"))->clear();
    prompter.clear();
    QTest::mouseClick(child<QPushButton>(scanning, "processDataButton"), Qt::LeftButton);
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("Data Processing is Complete.")});
    // The corrected run adds one row to the two already posted, three in all.
    EXPECT_EQ(TableRows::column(db, stored).size(), 3);
    EXPECT_TRUE(QTest::qWaitFor([this] { return window->scanningWindow() == nullptr; }));
}

// Under a window manager, with the program's own message boxes answered by Enter as a keeper answers them: every
// message of a posting belongs to the scanning window, which stays in front of the disabled main window and has the
// keyboard afterwards.
TEST_F(ScanningWindowTest, MessagesOfAPostingBelongToTheScanningWindowWhichStaysInFront)
{
    // Real message boxes replace the scripted prompter here; the test keeps the main window in its
    // own member so TearDown still sees it.
    GuiPrompter boxes;
    window = std::make_unique<MainWindow>(ws, boxes, home.programFolder());
    boxes.setParent(window.get());
    startMainWindow(*window);
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    ScanningWindow* scanning = openWithKeys();
    ASSERT_TRUE(scanning);
    ASSERT_TRUE(QTest::qWaitForWindowActive(scanning));

    // Each box in front is answered with Enter once it has the keyboard.
    AnsweringKeeper keeper;

    // From here the keeper answers each box with Enter, so clicking Process Data returns only
    // after both boxes were answered.
    scanning->setRecordDate(QDate(2026, 3, 2));
    auto* text = child<QPlainTextEdit>(scanning, "scanText");
    QTest::keyClicks(text, QStringLiteral("000000001SHED^"));
    QTest::keyClick(text, Qt::Key_Return);
    QTest::keyClicks(text, QStringLiteral("000000002SHED^"));
    QTest::mouseClick(child<QPushButton>(scanning, "processDataButton"), Qt::LeftButton);
    // The keeper is stopped before the checks so that no later box is answered without the test
    // knowing.
    keeper.stop();

    // Each answered entry is recorded as the box text, then " | ", then the object name of its
    // owning window; both must name the scanning window.
    const QString name = scanning->objectName();
    EXPECT_EQ(keeper.answered(), (QStringList{QStringLiteral("Data Processing is Complete. | ") + name,
                                              QStringLiteral("Check error log. | ") + name}));
    EXPECT_EQ(TableRows::column(db, QStringLiteral("SELECT Id || '|' || Activity FROM Activity")),
              QStringList{QStringLiteral("A1|Shed")});
    // The batch had an error, so the scanning window stays open and the main window stays
    // disabled.
    EXPECT_FALSE(window->isEnabled());
    // After the last OK the window manager hands the keyboard back: the scanning window is the one in front.
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        // On xcb the window manager needs time after the last box closes before it hands
        // activation back, hence the short wait and then a polled check of up to three seconds.
        QTest::qWait(200);
        EXPECT_TRUE(QTest::qWaitFor([scanning] { return QApplication::activeWindow() == scanning; }, 3000))
            << "active: "
            << (QApplication::activeWindow() ? QApplication::activeWindow()->objectName().toStdString()
                                             : std::string("none"));
        // A later index in the stacking order counts as higher, so the scanning window must come
        // after the main window.
        const QList<WId> stack = GuiTest::stackingOrder();
        ASSERT_TRUE(stack.contains(scanning->winId()) && stack.contains(window->winId()));
        EXPECT_GT(stack.indexOf(scanning->winId()), stack.indexOf(window->winId()))
            << "the scanning window sank behind the main window";
    }
    // The text is cleared before closing because the keeper is stopped and no box would answer the
    // close question.
    text->clear();
    scanning->close();
    EXPECT_TRUE(QTest::qWaitFor([this] { return window->scanningWindow() == nullptr; }));
    // The main window is released here, while the local message boxes are still in scope; TearDown
    // then finds no window to close.
    window.reset();
}

/** The scanning window open on Station01 with a second animal, A2 (000000002), and its reports recorded. */
class ScanningCommandsTest : public ScanningWindowTest
{
protected:
    // A2 and its code row are added before start() so the main window sees both animals. Report
    // output is then replaced so every report run is appended to runs instead of being printed.
    ScanningWindow* openRecording()
    {
        addAnimal(db, QStringLiteral("A2"),
                  keptAnimal(QStringLiteral("A2"), QStringLiteral("M"), QStringLiteral("Python regius"),
                             QStringLiteral("Ball Python"), QStringLiteral("Mojave")));
        TableRows::insert(db, QStringLiteral("mastercodes"),
                          {{QStringLiteral("Code"), QStringLiteral("000000002")}, {QStringLiteral("Id"), "A2"}});
        start();
        ScanningWindow* scanning = openWithKeys();
        if (scanning) {
            // The factory is handed the launcher's finished callback and passes it on, so the
            // recording output can signal the end of a run.
            scanning->reports()->setOutputFactory([this](std::function<void()> finished) {
                return std::unique_ptr<ReportOutput>(std::make_unique<RecordingOutput>(runs, std::move(finished)));
            });
        }
        return scanning;
    }
    // Each line is typed and followed by Return, as a scanner that ends codes with Enter would
    // send it.
    void type(ScanningWindow* scanning, const QStringList& lines)
    {
        auto* text = child<QPlainTextEdit>(scanning, "scanText");
        for (const QString& line : lines) {
            QTest::keyClicks(text, line);
            QTest::keyClick(text, Qt::Key_Return);
        }
    }
    // Returns "Inactive|DateOut" for the animal's first row, for example "1|2026-03-02" after
    // inactivation or "0|" for an active animal with no date out.
    QString inactive(const QString& id)
    {
        return TableRows::column(db,
                                 QStringLiteral("SELECT COALESCE(m.Inactive, 0) || '|' || COALESCE(d.DateOut, '') "
                                                "FROM Master m JOIN Master2 d ON d.Id = m.Id WHERE m.Id = ?"),
                                 {id})
            .value(0);
    }
    std::vector<RecordedRun> runs;
};

TEST_F(ScanningCommandsTest, InactivatingFromTheFileMenuChangesOnlyTheShownAnimal)
{
    ScanningWindow* scanning = openRecording();
    ASSERT_TRUE(scanning);
    // A2 is marked sold while sold animals are hidden, so inactivating all scanned animals must
    // skip it even though it was scanned.
    ASSERT_TRUE(db.exec(QStringLiteral("UPDATE Master SET Sold = 1 WHERE Id = 'A2'")));
    ws.filter.toggle(AnimalFilter::Hide::Sold);
    scanning->setRecordDate(QDate(2026, 3, 2));
    QStringList captions;
    for (QAction* a : scanning->menuBar()->actions().value(0)->menu()->actions())
        captions << a->text();
    // The captions are compared exactly as the menu shows them, spelling and double space
    // included.
    EXPECT_EQ(captions, (QStringList{QStringLiteral("Exit"), QStringLiteral("Invactivate All Scanned Animals"),
                                     QStringLiteral("Remove Scanned  Animals from Racks")}));
    type(scanning, {QStringLiteral("000000001"), QStringLiteral("000000002")});

    GuiTest::trigger(scanning, "actionInactivateScanned");

    EXPECT_EQ(inactive(QStringLiteral("A1")), QStringLiteral("1|2026-03-02"));
    EXPECT_EQ(inactive(QStringLiteral("A2")), QStringLiteral("0|"));
    EXPECT_TRUE(child<QPlainTextEdit>(scanning, "scanText")->toPlainText().isEmpty());
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("done")});
    // The gauge caption is back to its resting text after the command finishes.
    EXPECT_EQ(child<QLabel>(scanning, "gaugeCaption")->text(), QStringLiteral("Data Process Gauge"));
}

TEST_F(ScanningCommandsTest, TheHiddenEditMenusKeysRecodeAfterTheirQuestion)
{
    ScanningWindow* scanning = openRecording();
    ASSERT_TRUE(scanning);
    // No menu is captioned Edit, yet its Ctrl+Alt shortcuts still work.
    for (QAction* a : scanning->menuBar()->actions())
        EXPECT_NE(a->text(), QStringLiteral("Edit")) << "the Edit menu is not shown";
    // Next rack code 9 and A1's code 000000044 give a state that shows whether each recode command
    // changed anything.
    ASSERT_TRUE(db.exec(QStringLiteral("UPDATE usersetup SET nextrackcode = '9'")));
    ASSERT_TRUE(db.exec(QStringLiteral("UPDATE mastercodes SET Code = '000000044' WHERE Id = 'A1'")));
    scanning->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(scanning));
    // Ctrl+Alt plus the key goes to the focused widget, or to the scanning window when nothing has
    // focus.
    const auto press = [scanning](Qt::Key key) {
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : scanning, key, Qt::ControlModifier | Qt::AltModifier);
    };

    // With Yes queued, Ctrl+Alt+R asks its question and then reports that there are no racks,
    // leaving nextrackcode at 9.
    prompter.queueAnswer(Prompter::Answer::Yes);
    press(Qt::Key_R);
    EXPECT_EQ(prompter.texts(),
              (QStringList{QStringLiteral("This process will require ALL Racks have new barcodes printed and afixed to "
                                          "them.  Are you SURE you want to continue?"),
                           QStringLiteral("There are no racks: no rack code was changed.")}));
    EXPECT_EQ(TableRows::column(db, QStringLiteral("SELECT nextrackcode FROM usersetup")),
              QStringList{QStringLiteral("9")});

    prompter.clear();
    prompter.queueAnswer(Prompter::Answer::Yes);
    press(Qt::Key_A);
    EXPECT_EQ(prompter.texts().value(0),
              QStringLiteral("This process will require ALL animals have new barcodes printed and afixed to "
                             "enclosures.  Are you SURE you want to continue?"));
    // Recoding animals replaces the 000000044 set above: A1 and A2 end with codes 000000001 and
    // 000000002.
    EXPECT_EQ(TableRows::column(db, QStringLiteral("SELECT Id || '=' || Code FROM mastercodes ORDER BY Id")),
              (QStringList{QStringLiteral("A1=000000001"), QStringLiteral("A2=000000002")}));
}

TEST_F(ScanningCommandsTest, LabelButtonsPrintTheScannedAnimalsAndEmptyTheText)
{
    ScanningWindow* scanning = openRecording();
    ASSERT_TRUE(scanning);
    auto* text = child<QPlainTextEdit>(scanning, "scanText");
    EXPECT_EQ(child<QPushButton>(scanning, "standardLabelButton")->toolTip(),
              QStringLiteral("Print Barcode Label for this Animal"));
    EXPECT_EQ(child<QPushButton>(scanning, "altLabelButton")->toolTip(),
              QStringLiteral("Print alternate size Barcode for this animal."));
    EXPECT_EQ(child<QPushButton>(scanning, "exportLabelButton")->toolTip(), QStringLiteral("Print Export Label"));

    // 000000009 matches no animal, so the standard label produces only two runs, one for A1 and
    // one for A2, and empties the text.
    type(scanning, {QStringLiteral("000000009"), QStringLiteral("000000001"), QStringLiteral("000000002")});
    QTest::mouseClick(child<QPushButton>(scanning, "standardLabelButton"), Qt::LeftButton);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].request.report, QStringLiteral("barcodelabelsingleroll.rpt"));
    EXPECT_EQ(runs[0].request.settingsTitle, QStringLiteral("Main Screen Barcode Label"));
    // The code selects through the label's own join: each run prints its one animal.
    EXPECT_TRUE(runs[0].texts.contains(QStringLiteral("A1")));
    EXPECT_FALSE(runs[0].texts.contains(QStringLiteral("A2")));
    EXPECT_TRUE(runs[1].texts.contains(QStringLiteral("A2")));
    EXPECT_TRUE(text->toPlainText().isEmpty());

    runs.clear();
    type(scanning, {QStringLiteral("000000009"), QStringLiteral("000000002")});
    QTest::mouseClick(child<QPushButton>(scanning, "altLabelButton"), Qt::LeftButton);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].request.report, QStringLiteral("barcodelabelsingleroll_alt.rpt"));
    // The alternate label gets a single run whose selection names the one known code, and it
    // prints one page.
    EXPECT_EQ(runs[0].request.selection.value_or(QString()),
              QStringLiteral("{Mastercodes.code} in [\"000000002\", \"000000002\"]"));
    EXPECT_EQ(runs[0].pages, 1);
    EXPECT_TRUE(text->toPlainText().isEmpty());
    EXPECT_TRUE(prompter.texts().isEmpty());
}

TEST_F(ScanningCommandsTest, BreedScanSheetListsTheStationsScannedAnimals)
{
    ScanningWindow* scanning = openRecording();
    ASSERT_TRUE(scanning);
    // The unknown 000000077 is still kept in the scan table for Station01 alongside 000000002, but
    // the sheet lists only A2.
    type(scanning, {QStringLiteral("000000002"), QStringLiteral("000000077")});
    QTest::mouseClick(child<QPushButton>(scanning, "breedScanSheetButton"), Qt::LeftButton);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].request.report, QStringLiteral("TVN_BreedingScanSheet.rpt"));
    EXPECT_TRUE(runs[0].request.settingsTitle.isEmpty());
    EXPECT_TRUE(runs[0].texts.contains(QStringLiteral("A2")));
    EXPECT_FALSE(runs[0].texts.contains(QStringLiteral("A1")));
    EXPECT_TRUE(child<QPlainTextEdit>(scanning, "scanText")->toPlainText().isEmpty());
    EXPECT_EQ(TableRows::column(db, QStringLiteral("SELECT Codeid FROM scan WHERE Station = 'Station01'")),
              (QStringList{QStringLiteral("000000002"), QStringLiteral("000000077")}));
    EXPECT_TRUE(prompter.texts().isEmpty());
}

TEST_F(ScanningCommandsTest, AuditRetiresTheUnscannedAfterBothQuestionsAndCancelChangesNothing)
{
    ScanningWindow* scanning = openRecording();
    ASSERT_TRUE(scanning);
    // An export path is set so the audit's export report has somewhere to write.
    ws.setReportExportPath(home.root() + QStringLiteral("exports/"));
    scanning->setRecordDate(QDate(2026, 3, 2));
    auto* text = child<QPlainTextEdit>(scanning, "scanText");
    type(scanning, {QStringLiteral("000000001")});
    auto* audit = child<QPushButton>(scanning, "inventoryAuditButton");

    // OK to the first question and Cancel to the second: no animal changes, the scan text stays,
    // and no report runs.
    prompter.queueAnswer(Prompter::Answer::Ok);
    prompter.queueAnswer(Prompter::Answer::Cancel);
    QTest::mouseClick(audit, Qt::LeftButton);
    EXPECT_EQ(prompter.texts().size(), 2);
    EXPECT_EQ(inactive(QStringLiteral("A2")), QStringLiteral("0|"));
    EXPECT_EQ(text->toPlainText(), QStringLiteral("000000001\n"));
    EXPECT_TRUE(runs.empty());

    prompter.clear();
    // OK to both questions retires the unscanned A2 on the record date while the scanned A1 stays
    // active. The third message reports that posting is complete, and the export report runs once.
    prompter.queueAnswer(Prompter::Answer::Ok);
    prompter.queueAnswer(Prompter::Answer::Ok);
    QTest::mouseClick(audit, Qt::LeftButton);
    EXPECT_EQ(inactive(QStringLiteral("A1")), QStringLiteral("0|"));
    EXPECT_EQ(inactive(QStringLiteral("A2")), QStringLiteral("1|2026-03-02"));
    EXPECT_EQ(prompter.texts().value(2), QStringLiteral("Posting of Records is Complete."));
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].request.report, QStringLiteral("inventoryaudit_xlsexport.rpt"));
    EXPECT_TRUE(runs[0].request.settingsTitle.isEmpty());
    EXPECT_TRUE(runs[0].texts.contains(QStringLiteral("A1")));
    EXPECT_TRUE(text->toPlainText().isEmpty());
}

} // namespace

// A "BarCodes" entry three menus deep runs its report through the window's launcher with its settings title and no
// selection of its own; the roll of food states prints one label per state.
TEST_F(ScanningWindowTest, BarCodesMenuEntryRunsItsReportUnderItsSettingsTitle)
{
    // This test sits outside the anonymous namespace but in the same file, so it can still use the
    // base fixture.
    start();
    ScanningWindow* scanning = openWithKeys();
    ASSERT_TRUE(scanning);
    std::vector<RecordedRun> runs;
    // The recording factory is set on this window's own launcher, the same way openRecording()
    // does it.
    scanning->reports()->setOutputFactory([&runs](std::function<void()> finished) {
        return std::unique_ptr<ReportOutput>(std::make_unique<RecordingOutput>(runs, std::move(finished)));
    });
    auto* action = scanning->findChild<QAction*>(QStringLiteral("actionBarCodes_scansheetstaterollfreedom"));
    ASSERT_TRUE(action);
    // The path is built by walking up from the action through each parent that is a QMenu,
    // prepending each title, so the result runs from the top menu down to the entry.
    QStringList path{action->text()};
    for (auto* menu = qobject_cast<QMenu*>(action->parent()); menu; menu = qobject_cast<QMenu*>(menu->parent()))
        path.prepend(menu->title());
    EXPECT_EQ(path, (QStringList{"BarCodes", "Roll Label Feeder Codes", "3 x 1 Inch", "Food States"}));

    GuiTest::trigger(scanning, "actionBarCodes_scansheetstaterollfreedom");
    ASSERT_EQ(runs.size(), 1u) << prompter.texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(runs[0].request.report, QStringLiteral("scansheetstaterollfreedom.rpt"));
    EXPECT_EQ(runs[0].request.settingsTitle, QStringLiteral("Barcode Labels"));
    // The entry passes no selection of its own, so the report's run carries none.
    EXPECT_FALSE(runs[0].request.selection.has_value());
    EXPECT_EQ(runs[0].pages, 6);
    EXPECT_TRUE(runs[0].texts.contains(QStringLiteral("Frozen/Thawed")));
}
