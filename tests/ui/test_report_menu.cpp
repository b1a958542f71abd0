/*
 * Exercises the main window's Reports menu, report tool bar and report shortcuts through GUI
 * tests. ReportMenuTest builds on ActivityWindowTest and normally swaps the window's report output
 * for a RecordingOutput that appends every run to `runs`. A subclass can set m_realOutput before
 * SetUp to keep the window's own preview instead. Helpers seed animals and Activity rows and read
 * back the feedpick table. Tests then press tool bar buttons, trigger actions or send keys, and
 * check the recorded request, the prompter's questions and queued answers, and that the scan box
 * gets the focus back.
 */
#include "activity_table_model.h"
#include "activity_vocabulary.h"
#include "activity_window_fixture.h"
#include "custom_report_viewer.h"
#include "recording_output.h"
#include "report_menu.h"
#include "settings_files.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>

namespace {

const QString kBall = QStringLiteral("Python regius");
const QString kBallName = QStringLiteral("Ball Python");

class ReportMenuTest : public ActivityWindowTest
{
protected:
    ReportMenuTest() : ActivityWindowTest(false) {}

    void SetUp() override
    {
        // When VEXLO_TEST_PLATFORM is set, the run fails unless Qt is on that platform plugin;
        // when it is unset or empty, any platform is accepted.
        const QByteArray platform = qgetenv("VEXLO_TEST_PLATFORM");
        if (!platform.isEmpty()) {
            ASSERT_EQ(QGuiApplication::platformName(), QString::fromLatin1(platform));
        }
        ActivityWindowTest::SetUp();
        // With the real output, neither the recording factory nor the window activation below is
        // set up.
        if (m_realOutput)
            return;
        // Each report run gets a fresh RecordingOutput that records into `runs` and is handed the
        // window's `finished` callback.
        window.reportMenu()->setOutputFactory([this](std::function<void()> finished) {
            return std::make_unique<RecordingOutput>(runs, std::move(finished));
        });
        // The focus checks on the scan box and the key shortcuts sent later need the main window
        // to be the active one.
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    // Adds a kept ball python with the given sex; `interval` goes into FeedingInterval, which the
    // pick list uses to decide whether the animal is due.
    void animal(const QString& id, const QVariant& interval, const QString& sex = QStringLiteral("F"))
    {
        addAnimal(db(), id, keptAnimal(id, sex, kBall, kBallName), {{QStringLiteral("FeedingInterval"), interval}});
    }
    void row(const QString& id, const QString& date, const QString& activity, int seq, const QVariantMap& more = {})
    {
        // Stamp is the date without dashes, then the date, then " 08:00:" and `seq` padded to two
        // digits, so seq 1 gives "08:00:01" and rows on one date stay distinct.
        QVariantMap fields{{"Id", id},
                           {"Date", date},
                           {"Activity", activity},
                           {"Regurge", 0},
                           {"FoodRefused", 0},
                           {"Stamp", QString(date).remove(QLatin1Char('-')) + date +
                                         QStringLiteral(" 08:00:%1").arg(seq, 2, 10, QLatin1Char('0'))}};
        // QMap::insert of a whole map replaces values for keys already present, so `more` can
        // override the defaults, such as Regurge.
        fields.insert(more);
        TableRows::insert(db(), QStringLiteral("Activity"), fields);
    }
    void feed(const QString& id, const QString& date, int seq)
    {
        row(id, date, QStringLiteral("Feed"), seq, {{"FoodType", "Small Mouse"}, {"FoodState", "F/T"}, {"FoodQty", 1}});
    }
    QStringList feedpick()
    {
        // Rows come back as "Id|Ldate|Daydiff" in insertion order, so a single due animal reads
        // like "F1|<last feed date>|3".
        return TableRows::column(db(), QStringLiteral("SELECT Id || '|' || Ldate || '|' || Daydiff FROM feedpick "
                                                      "ORDER BY rowid"));
    }
    /** Presses a report button of the tool bar with the mouse. */
    void press(const char* action)
    {
        // Clicking the tool bar's own button, rather than triggering the action, takes the same
        // path as the keeper's mouse, including the focus change it causes.
        auto* bar = child<QToolBar>(&window, "reportToolBar");
        auto* a = child<QAction>(&window, action);
        ASSERT_TRUE(bar && a);
        QWidget* button = bar->widgetForAction(a);
        ASSERT_NE(button, nullptr) << action;
        QTest::mouseClick(button, Qt::LeftButton);
    }
    // Joins every text the prompter showed; tests print it on failure to show what the window said
    // instead of running a report.
    QString noMessages() { return prompter.texts().join(QLatin1Char('\n')); }

    // One entry per report run while the recording output is in use; tests clear it before each
    // press they count.
    std::vector<RecordedRun> runs;
    bool m_realOutput = false;
};

// Separators are skipped so that only the captions and their order are compared.
QStringList captions(const QMenu* menu)
{
    QStringList texts;
    for (const QAction* a : menu->actions()) {
        if (!a->isSeparator())
            texts << a->text();
    }
    return texts;
}

// Takes the first action that has a submenu with exactly this text; otherwise it records a
// non-fatal failure and returns null, which the caller's ASSERT_NE then stops on.
const QMenu* submenu(const QMenu* menu, const QString& title)
{
    for (const QAction* a : menu->actions()) {
        if (a->menu() && a->text() == title)
            return a->menu();
    }
    ADD_FAILURE() << "no submenu " << title.toStdString();
    return nullptr;
}

TEST_F(ReportMenuTest, TheReportsMenuHoldsItsEntriesWithTheirCaptions)
{
    // The '&' mnemonic markers are removed so that the captions compare as plain words.
    QStringList bar;
    for (const QAction* a : window.menuBar()->actions())
        bar << QString(a->text()).remove(QLatin1Char('&'));
    EXPECT_EQ(bar, (QStringList{"File", "Edit", "View", "Navigate", "Tools", "Live Scan", "Clutch Records", "Reports",
                                "Help"}));

    auto* reports = child<QMenu>(&window, "menuReports");
    ASSERT_NE(reports, nullptr);
    // The top level mixes submenu titles with the two entries that run directly, Male Breeding
    // Report and Custom Report Viewer.
    EXPECT_EQ(captions(reports),
              (QStringList{"Activity", "Cage Cards", "Cage Types", "Charts", "Feeding", "Financial", "Quick Info",
                           "Specimen Reports", "Production Reports", "Male Breeding Report", "Custom Report Viewer"}));
    const struct
    {
        const char* title;
        QStringList entries;
    } expected[] = {
        {"Activity",
         {"Lifetime Activity (current record) ASC", "Lifetime Activity (all) ASC",
          "Lifetime Activity (current record) DESC", "Lifetime Activity (all) DESC",
          "Pick Activity (current record) ASC", "Pick Activity (all) ASC", "Pick Activity (current record) DESC",
          "Pick Activity (all) DESC"}},
        {"Cage Cards",
         {"4x6 Index for Current Animal", "4x6 Index Cards (all animals)", "5x7 for Current Animal",
          "5x7 (all animals)", "Cage Labels (5164)", "Cage Labels (5164 with barcodes)"}},
        {"Cage Types", {"Cage Type Population"}},
        {"Charts", {"Growth Chart (current animal)", "Growth Chart (species)", "Growth Chart Pick Animals"}},
        {"Feeding",
         {"Feeder Pick List (for today)", "Future Date Pick List", "Problem Feeder Info Pick List",
          "Feeder Inventory On Hand", "Food Cost for Date Range (current record)",
          "Food Cost for Date Range (all animals including inactives)", "Super Model Report (30+ days no food)"}},
        {"Financial", {"Price List", "P/L on Sold Animals", "P/L Including Associated Cost", "Barcode Price Labels"}},
        {"Quick Info",
         {"Collection Summary", "Extended Collection Summary", "Certificate of Origin (full)",
          "Certificate of Origin (condensed)", "Photo ID", "Family Tree"}},
        {"Specimen Reports",
         {"Specimen Report Short", "Specimen Report Lifetime by Activity", "Specimen Report Lifetime by Date"}},
        {"Production Reports", {"Production by Clutch", "Production Detail by Morph"}},
    };
    for (const auto& e : expected) {
        const QMenu* sub = submenu(reports, QString::fromLatin1(e.title));
        ASSERT_NE(sub, nullptr);
        EXPECT_EQ(captions(sub), e.entries) << e.title;
    }
    auto* viewer = child<QAction>(&window, "actionCustomReportViewer");
    EXPECT_EQ(viewer->shortcut(), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_V));
    EXPECT_EQ(child<QAction>(&window, "actionMaleBreedingReport")->shortcut(), QKeySequence(Qt::ALT | Qt::Key_M));

    // "Future Pick List (generate)" is a command of the window that no menu shows.
    auto* generate = child<QAction>(&window, "actionFuturePickListGenerate");
    ASSERT_NE(generate, nullptr);
    EXPECT_EQ(generate->text(), QStringLiteral("Future Pick List (generate)"));
    EXPECT_TRUE(window.actions().contains(generate));
    // Every menu in the window is searched, so the hidden command must be absent from all of them,
    // not just from Reports.
    for (const QMenu* menu : window.findChildren<QMenu*>())
        EXPECT_FALSE(menu->actions().contains(generate)) << menu->title().toStdString();

    // The buttons.
    QStringList buttons;
    for (const QAction* a : child<QToolBar>(&window, "reportToolBar")->actions())
        buttons << a->text();
    // The tool bar has no price label button, which is why the next test triggers that action
    // directly.
    EXPECT_EQ(buttons, (QStringList{"Pick List", "CageCard", "Activity Report Ascending", "Activity Report Descending",
                                    "Pick Act.", "Food Cst.", "Label", "ALT", "Xp", "EGG"}));
    // The label buttons' hints, as the keepers' documents give them.
    const std::pair<const char*, const char*> hints[] = {
        {"actionPrintBarcodeLabel", "Print barcode for this animal."},
        {"actionPrintAltBarcodeLabel", "Print alternate size Barcode for this animal."},
        {"actionPrintExportLabel", "Print Export Label"},
        {"actionPrintEggHistoryLabel", "Print Egg Laying History Label"},
    };
    for (const auto& [name, hint] : hints)
        EXPECT_EQ(child<QAction>(&window, name)->toolTip(), QString::fromLatin1(hint)) << name;
}

TEST_F(ReportMenuTest, ButtonsRunTheirReportForTheCurrentAnimal)
{
    // The double quote in the ID checks the quoting of the selection formula: `"` is doubled,
    // giving {Master.Id} = "F""1".
    animal(QStringLiteral("F\"1"), 7);
    feed(QStringLiteral("F\"1"), QStringLiteral("2026-12-10"), 1);
    window.setCurrentAnimal(QStringLiteral("F\"1"));
    const struct
    {
        const char* button;
        const char* report;
        const char* settings;
    } cases[] = {
        {"actionActivityReportAscending", "lifetimeactivityallasc.rpt", "Activity and Financial Reports"},
        {"actionActivityReportDescending", "lifetimeactivityall.rpt", "Activity and Financial Reports"},
        {"actionPrintBarcodeLabel", "barcodelabelsingleroll.rpt", "Main Screen Barcode Label"},
        {"actionPrintAltBarcodeLabel", "barcodelabelsingleroll_alt.rpt", "Main Screen Atl Barcode Label"},
        {"actionPrintExportLabel", "velmarkexportlabel.rpt", "Main Screen Barcode Label"},
        {"actionPrintEggHistoryLabel", "egghistory.rpt", "Main Screen Barcode Label"},
        {"actionBarcodePriceLabels", "barcode_pricelabel.rpt", "Main Screen Barcode Label"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        runs.clear();
        // Barcode Price Labels has no tool bar button, so its action is triggered directly.
        if (QLatin1String(c.button) == QLatin1String("actionBarcodePriceLabels"))
            child<QAction>(&window, c.button)->trigger();
        else
            press(c.button);
        // Exactly one run per button; if there is none, the prompter's messages explain why.
        ASSERT_EQ(runs.size(), 1u) << noMessages().toStdString();
        EXPECT_EQ(runs[0].request.report, QString::fromLatin1(c.report));
        EXPECT_EQ(runs[0].request.selection.value_or(QString()), QStringLiteral(R"({Master.Id} = "F""1")"));
        EXPECT_EQ(runs[0].request.settingsTitle, QString::fromLatin1(c.settings));
        // At least one page shows that the output was really driven, not just requested.
        EXPECT_GE(runs[0].pages, 1);
    }
    // No message at all may appear across the seven reports.
    EXPECT_TRUE(prompter.texts().isEmpty()) << noMessages().toStdString();
}

TEST_F(ReportMenuTest, PickActOffersTheActivityListAndCancellingItPrintsNothing)
{
    animal(QStringLiteral("F1"), 7);
    row(QStringLiteral("F1"), QStringLiteral("2026-12-11"), QStringLiteral("Tail Check"), 1);
    window.setCurrentAnimal(QStringLiteral("F1"));
    // Tail Check is appended to the activity items file so that the pick prompt offers it; the
    // whole list is then expected as the prompt's items.
    QStringList list = ws.files().lines(SettingFile::ActivityItemsIni);
    list << QStringLiteral("Tail Check");
    ASSERT_TRUE(ws.files().writeLines(SettingFile::ActivityItemsIni, list));

    // The answer is queued before the press because the prompt consumes it synchronously.
    prompter.queueText(QStringLiteral("Tail Check"));
    press("actionPickActButton");
    ASSERT_EQ(runs.size(), 1u) << noMessages().toStdString();
    EXPECT_EQ(runs[0].request.report, QStringLiteral("singlelifetimeactivityalldesc.rpt"));
    ASSERT_EQ(prompter.shown().size(), 1);
    EXPECT_EQ(prompter.shown().at(0).items, list);

    // A queued nullopt answers the prompt with a cancel.
    prompter.clear();
    prompter.queueText(std::nullopt);
    child<QPushButton>(&page(), "newActivityButton")->setFocus();
    press("actionPickActButton");
    // Still the one run from the first press: cancelling prints nothing.
    EXPECT_EQ(runs.size(), 1u);
    EXPECT_EQ(prompter.pendingAnswers(), 0u);
    // Focus was put on the new-activity button first, so finding it on the scan box shows the
    // cancel path hands focus back.
    EXPECT_TRUE(child<QLineEdit>(&window, "scanBox")->hasFocus());
}

TEST_F(ReportMenuTest, TheCageCardButtonFollowsTheCardFormatBetweenPresses)
{
    animal(QStringLiteral("F1"), 7);
    window.setCurrentAnimal(QStringLiteral("F1"));
    const SettingsFiles files = ws.files();
    const QList<SettingFile> cards{SettingFile::Card4x6, SettingFile::Card5x7};
    const struct
    {
        SettingFile chosen;
        const char* report;
    } presses[] = {{SettingFile::Card4x6, "cagecards4x6.rpt"},
                   {SettingFile::Card5x7, "cagecards5x7.rpt"},
                   {SettingFile::Card4x6, "cagecards4x6.rpt"}};
    for (const auto& p : presses) {
        // The card formats act as a group with one switch on; going 4x6, 5x7, then 4x6 again shows
        // the button reads the format at each press.
        ASSERT_TRUE(files.selectSwitch(cards, p.chosen));
        runs.clear();
        press("actionCageCardButton");
        ASSERT_EQ(runs.size(), 1u) << noMessages().toStdString();
        EXPECT_EQ(runs[0].request.report, QString::fromLatin1(p.report));
        // The export name is "CageCard for " followed by the animal's ID.
        EXPECT_EQ(runs[0].request.exportFileName, QStringLiteral("CageCard for F1"));
    }
}

TEST_F(ReportMenuTest, ThePickListLiftsTheActivityFilterAndGivesTheWindowBack)
{
    animal(QStringLiteral("F1"), 3); // due: fed three days ago
    feed(QStringLiteral("F1"), QStringLiteral("2026-12-10"), 1);
    row(QStringLiteral("F1"), QStringLiteral("2026-12-11"), QStringLiteral("Pairing"), 1);
    window.setCurrentAnimal(QStringLiteral("F1"));
    // With breeding-only on, just the Pairing row of the two rows stays in the model.
    auto* breedingOnly = child<QCheckBox>(&page(), "breedingOnlyCheck");
    QTest::mouseClick(breedingOnly, Qt::LeftButton);
    ASSERT_TRUE(breedingOnly->isChecked());
    ASSERT_EQ(page().model().rowCount(), 1);

    child<QPushButton>(&page(), "newActivityButton")->setFocus();
    press("actionPickListButton");
    ASSERT_EQ(runs.size(), 1u) << noMessages().toStdString();
    EXPECT_EQ(runs[0].request.report, QStringLiteral("picklistnew.rpt"));
    // The title carries the pick date as month/day/year and time; the expected values assume the
    // window sees a fixed current time.
    EXPECT_EQ(runs[0].request.title, QStringLiteral("Pick List Date is: 12/13/2026 10:42:07"));
    // Daydiff 3: the last feed is three days before the pick date, matching the interval of 3.
    EXPECT_EQ(feedpick(), QStringList{QStringLiteral("F1|2026-12-10|3")});

    // Every row is shown again; the box and its switch file stay as the keeper left them.
    EXPECT_EQ(page().model().rowCount(), 2);
    EXPECT_TRUE(breedingOnly->isChecked());
    EXPECT_TRUE(ws.files().isOn(SettingFile::BreedingOnly));
    EXPECT_TRUE(child<QProgressBar>(&window, "progressGauge")->isHidden());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // Focus may come back after queued events, so the test waits up to two seconds.
    EXPECT_TRUE(QTest::qWaitFor([this] { return child<QLineEdit>(&window, "scanBox")->hasFocus(); }, 2000));

    // The box applies the filter again when the keeper turns it off and on.
    QTest::mouseClick(breedingOnly, Qt::LeftButton);
    QTest::mouseClick(breedingOnly, Qt::LeftButton);
    EXPECT_EQ(page().model().rowCount(), 1);
}

TEST_F(ReportMenuTest, TheProcessingDateWindowRunsTheFutureListOnlyOnOk)
{
    animal(QStringLiteral("F1"), 3);
    feed(QStringLiteral("F1"), QStringLiteral("2026-12-10"), 1);

    trigger("actionFutureDatePickList");
    QWidget* dateWindow = openWindow("processingDateWindow");
    ASSERT_NE(dateWindow, nullptr);
    // The picker opens on today, the same day the daily pick list uses.
    EXPECT_EQ(child<QDateEdit>(dateWindow, "processingDatePicker")->date(), QDate(2026, 12, 13));
    click(dateWindow, "processingDateCancel");
    EXPECT_FALSE(dateWindow->isVisible());
    EXPECT_TRUE(runs.empty());
    // Cancel neither runs the report nor fills feedpick.
    EXPECT_TRUE(feedpick().isEmpty());

    // Opened again: the same window, the picker on today again.
    trigger("actionFutureDatePickList");
    // Triggering again brings back the one window, so `dateWindow` from the first opening is still
    // valid.
    EXPECT_EQ(openWindows("processingDateWindow"), 1);
    auto* picker = child<QDateEdit>(dateWindow, "processingDatePicker");
    picker->setDate(QDate(2026, 12, 16));
    click(dateWindow, "processingDateOk");
    EXPECT_FALSE(dateWindow->isVisible());
    ASSERT_EQ(runs.size(), 1u) << noMessages().toStdString();
    EXPECT_EQ(runs[0].request.report, QStringLiteral("picklistnew.rpt"));
    EXPECT_EQ(runs[0].request.title, QStringLiteral("Pick List Date is: 12/16/2026 10:42:07"));
    // The future list runs with no settings title, unlike the reports on the buttons.
    EXPECT_TRUE(runs[0].request.settingsTitle.isEmpty());
    // Three days ahead: three more than the daily list's 3.
    EXPECT_EQ(feedpick(), QStringList{QStringLiteral("F1|2026-12-10|6")});
    // The report menu keeps the chosen date after the window closes.
    EXPECT_EQ(window.reportMenu()->pickDate().date(), QDate(2026, 12, 16));

    // The hidden command counts to the pick date kept from the window.
    ASSERT_TRUE(db().exec(QStringLiteral("DELETE FROM feedpick")));
    runs.clear();
    trigger("actionFuturePickListGenerate");
    ASSERT_EQ(runs.size(), 1u);
    // Still 6, so the hidden command counted to the kept date rather than to now.
    EXPECT_EQ(feedpick(), QStringList{QStringLiteral("F1|2026-12-10|6")});

    // The daily list sets the pick date back to now.
    press("actionPickListButton");
    // Back to 3 once the daily list has reset the pick date to now.
    EXPECT_EQ(feedpick(), QStringList{QStringLiteral("F1|2026-12-10|3")});
    EXPECT_EQ(window.reportMenu()->pickDate(), QDateTime(QDate(2026, 12, 13), QTime(10, 42, 7)));
}

// Adds a helper that records an Eggs Laid activity through the activity dialog, for tests of the
// clutch label printed after it.
class ClutchLabelTest : public ReportMenuTest
{
protected:
    void layEggs()
    {
        addAnimal(db(), QStringLiteral("F1"), keptAnimal(QStringLiteral("F1"), QStringLiteral("F"), kBall, kBallName));
        // The species' ClutchPrefix 'BP' and NextClutchNo 7 show up in the expected clutch ID
        // 'BP26-7*F1'.
        ASSERT_TRUE(db().exec(QStringLiteral("UPDATE Species SET ClutchPrefix = 'BP', NextClutchNo = 7, "
                                             "IncubationDays = 58 WHERE Species = ?"),
                              {kBall}));
        window.setCurrentAnimal(QStringLiteral("F1"));
        click(&page(), "newActivityButton");
        ASSERT_TRUE(dialog().isVisible());
        auto* box = child<QComboBox>(&dialog(), "activityBox");
        // The entry is looked up by the vocabulary's text, so a change of wording there does not
        // break the index.
        box->setCurrentIndex(box->findText(ActivityVocabulary::eggsLaid()));
        auto* good = child<QLineEdit>(&dialog(), "eggsGoodEdit");
        // The good-egg count is typed into the focused field, as a keeper would enter it.
        good->setFocus();
        QTest::keyClicks(good, QStringLiteral("5"));
        click(&dialog(), "okButton");
        ASSERT_FALSE(dialog().isVisible());
        // Exactly one clutch row with the composed ID must exist before the print can be checked.
        ASSERT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Clutch WHERE ClutchID = 'BP26-7*F1'")), 1);
    }
};

TEST_F(ClutchLabelTest, IsPrintedAfterAnEggClutchWhenTheSetupSaysSo)
{
    // The switch is set before the eggs are saved, because saving is what decides whether to
    // print.
    ASSERT_TRUE(ws.files().setSwitch(SettingFile::PrintClutch, true));
    layEggs();
    ASSERT_EQ(runs.size(), 1u) << noMessages().toStdString();
    EXPECT_EQ(runs[0].request.report, QStringLiteral("clutchlabel.rpt"));
    // The selection ties the label to both the animal and the new clutch.
    EXPECT_EQ(runs[0].request.selection.value_or(QString()),
              QStringLiteral(R"({Master.Id} = "F1" and {Clutch.ClutchId} = "BP26-7*F1")"));
    EXPECT_EQ(runs[0].request.settingsTitle, QStringLiteral("Clutch Label"));
    EXPECT_GE(runs[0].pages, 1);
}

TEST_F(ClutchLabelTest, IsNotPrintedWithoutTheSetting)
{
    layEggs();
    // No switch is set here, so saving the clutch runs no report.
    EXPECT_TRUE(runs.empty());
}

/** The window's own output: the preview window. */
class ReportPreviewTest : public ReportMenuTest
{
protected:
    // Set in the constructor body, so the flag is in place before SetUp skips the recording
    // factory.
    ReportPreviewTest() { m_realOutput = true; }
};

TEST_F(ReportPreviewTest, AReportOpensInThePreviewAndClosingItGivesTheScanBoxTheFocus)
{
    animal(QStringLiteral("F1"), 7);
    feed(QStringLiteral("F1"), QStringLiteral("2026-12-10"), 1);
    window.setCurrentAnimal(QStringLiteral("F1"));
    child<QPushButton>(&page(), "newActivityButton")->setFocus();
    press("actionActivityReportAscending");
    QWidget* preview = openWindow("reportPreview");
    // Null here means no preview opened; the prompter's texts show what was said instead.
    ASSERT_NE(preview, nullptr) << noMessages().toStdString();
    // The keeper works on while the preview is open; a second report opens a preview of its own.
    press("actionActivityReportDescending");
    // A second report while the first preview is open opens a second window instead of reusing the
    // first.
    ASSERT_EQ(openWindows("reportPreview"), 2);
    // Each pass closes whichever preview openWindow finds at that moment, so two passes close
    // both.
    for (int i = 0; i < 2; ++i)
        openWindow("reportPreview")->close();
    // Closing may finish after queued events, so the test waits for both windows to go.
    EXPECT_TRUE(QTest::qWaitFor([] { return openWindows("reportPreview") == 0; }, 2000));
    EXPECT_TRUE(QTest::qWaitFor([this] { return child<QLineEdit>(&window, "scanBox")->hasFocus(); }, 2000));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(prompter.texts().isEmpty()) << noMessages().toStdString();
}

// The full certificate of an animal without a certificate photo finds no rows: the keeper reads why, no preview
// opens on a blank page, and the scan box has the focus again.
TEST_F(ReportPreviewTest, AReportWithoutRowsSaysSoAndOpensNoPreview)
{
    animal(QStringLiteral("F1"), 7);
    window.setCurrentAnimal(QStringLiteral("F1"));
    // A full certificate for an animal with no certificate photo selects no rows.
    child<QAction>(&window, "actionCertificateFull")->trigger();
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("No records to print.")});
    // No preview window is opened for an empty report.
    EXPECT_EQ(openWindows("reportPreview"), 0);
    EXPECT_TRUE(QTest::qWaitFor([this] { return child<QLineEdit>(&window, "scanBox")->hasFocus(); }, 2000));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// Alt+M: on a female or an animal of unknown sex only the message; on a male his breeding report for the dates
// asked.
TEST_F(ReportMenuTest, AltMRunsTheMaleBreedingReportForAMaleOnly)
{
    animal(QStringLiteral("F1"), 7, QStringLiteral("F"));
    animal(QStringLiteral("U1"), 7, QStringLiteral("U"));
    animal(QStringLiteral("M\"1"), 7, QStringLiteral("M"));
    // The Pairing row's PairedWith names the male, which is what his breeding report selects on.
    row(QStringLiteral("F1"), QStringLiteral("2026-12-01"), QStringLiteral("Pairing"), 1,
        {{"PairedWith", QStringLiteral("M\"1")}});
    auto* scan = child<QLineEdit>(&window, "scanBox");
    // A female and an animal of unknown sex both get only the message, with no run.
    for (const char* id : {"F1", "U1"}) {
        SCOPED_TRACE(id);
        window.setCurrentAnimal(QString::fromLatin1(id));
        prompter.clear();
        scan->setFocus();
        QTest::keyClick(scan, Qt::Key_M, Qt::AltModifier);
        EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("Please select a Male to report on.")});
        EXPECT_TRUE(runs.empty());
    }
    window.setCurrentAnimal(QStringLiteral("M\"1"));
    prompter.clear();
    // The date range is queued before the key, so the report's date prompt is answered from it.
    prompter.queueDates(Prompter::Dates{QDate(2026, 1, 1), QDate(2026, 12, 31)});
    scan->setFocus();
    QTest::keyClick(scan, Qt::Key_M, Qt::AltModifier);
    ASSERT_EQ(runs.size(), 1u) << noMessages().toStdString();
    EXPECT_EQ(runs[0].request.report, QStringLiteral("malebreedingactivity.rpt"));
    // The male's quote is doubled like the ID quoting above, and the date is left to the
    // {?DateRange} parameter.
    EXPECT_EQ(runs[0].request.selection.value_or(QString()),
              QStringLiteral(R"({Activity.PairedWith} = "M""1" and {Activity.Date} = {?DateRange})"));
    EXPECT_EQ(runs[0].request.settingsTitle, QStringLiteral("Activity and Financial Reports"));
    // Zero pending answers shows the queued dates were consumed.
    EXPECT_EQ(prompter.pendingAnswers(), 0u);
}

// "Growth Chart Pick Animals" offers the active animals to pick from; the chart is of those picked.
TEST_F(ReportMenuTest, GrowthChartPickAnimalsOffersTheActiveAnimals)
{
    animal(QStringLiteral("F1"), 7);
    animal(QStringLiteral("F2"), 7);
    animal(QStringLiteral("F3"), 7);
    // F2 is made inactive, so it must be left out of the pick offer.
    ASSERT_TRUE(db().exec(QStringLiteral("UPDATE Master SET Inactive = 1 WHERE Id = 'F2'")));
    for (const char* id : {"F1", "F3"})
        row(QString::fromLatin1(id), QStringLiteral("2026-11-01"), QStringLiteral("Measurements"), 1,
            {{"Weight", 120}});
    window.setCurrentAnimal(QStringLiteral("F1"));
    // Answers are queued in prompt order: first the date range, then the animals picked.
    prompter.queueDates(Prompter::Dates{QDate(2026, 1, 1), QDate(2026, 12, 31)});
    prompter.queuePicks(QStringList{QStringLiteral("F3")});
    child<QAction>(&window, "actionGrowthChartPick")->trigger();
    ASSERT_EQ(runs.size(), 1u) << noMessages().toStdString();
    EXPECT_EQ(runs[0].request.report, QStringLiteral("growthchartpick.rpt"));
    ASSERT_EQ(prompter.shown().size(), 2);
    // The second prompt is the pick list, which offers only the active animals, F1 and F3.
    EXPECT_EQ(prompter.shown().at(1).items, (QStringList{"F1", "F3"}));
    EXPECT_EQ(prompter.pendingAnswers(), 0u);
}

TEST_F(ReportMenuTest, CtrlAltVOpensTheOneCustomReportViewer)
{
    auto* scan = child<QLineEdit>(&window, "scanBox");
    scan->setFocus();
    QTest::keyClick(scan, Qt::Key_V, Qt::ControlModifier | Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([] { return openWindow("customReportViewer") != nullptr; }, 2000));
    // An empty scan box shows the shortcut was taken by the command rather than typed as text.
    EXPECT_TRUE(scan->text().isEmpty()) << "the key went to the command, not into the scan box";
    // Pressed again, from the main window: the same viewer comes forward.
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    scan->setFocus();
    QTest::keyClick(scan, Qt::Key_V, Qt::ControlModifier | Qt::AltModifier);
    QApplication::processEvents();
    // One open viewer window and one CustomReportViewer child of the window: the second press
    // brings the existing viewer forward instead of creating another.
    EXPECT_EQ(openWindows("customReportViewer"), 1);
    EXPECT_EQ(window.findChildren<CustomReportViewer*>().size(), 1);
    openWindow("customReportViewer")->close();
}

} // namespace
