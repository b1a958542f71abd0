#include "activity_table_model.h"
#include "activity_vocabulary.h"
#include "activity_window_fixture.h"
#include "animal_record.h"
#include "clutch_data_page.h"
#include "clutch_info_panel.h"
#include "date_field.h"
#include "date_text.h"
#include "hatchling_segments.h"
#include "recording_output.h"
#include "report_menu.h"
#include "sex_morph_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QToolButton>

namespace {

const QString kEggs = QStringLiteral("BP07-12*F1");
const QString kLive = QStringLiteral("BP07-13*F1");

/** A female with an egg clutch, a live birth and a feeding on the Activity tab, shown in the main window. */
class ClutchDataTest : public ActivityWindowTest
{
protected:
    void SetUp() override
    {
        ActivityWindowTest::SetUp();
        addAnimal(db(), "F1", keptAnimal("F1", "F", "Python regius", "Ball Python"));
        addAnimal(db(), "M1", keptAnimal("M1", "M", "Python regius", "Ball Python"));
        addActivity("2007-07-10", "Clutch (Eggs Laid)", "10:00:00", kEggs);
        addActivity("2007-08-01", "Clutch (Live Birth)", "10:00:00", kLive);
        addActivity("2007-08-02", "Feed", "10:00:00", QString());
        TableRows::insert(db(), "Clutch",
                          {{"FemaleID", "F1"},
                           {"MaleID", "M1"},
                           {"ClutchID", kEggs},
                           {"Date", "2007-07-10"},
                           {"LiveOrEggs", "Eggs"},
                           {"TrackingGenerated", 0},
                           {"N_eggslaidtotal", 7},
                           {"barcode", "00042"}});
        TableRows::insert(db(), "Clutch",
                          {{"FemaleID", "F1"},
                           {"MaleID", "M1"},
                           {"ClutchID", kLive},
                           {"Date", "2007-08-01"},
                           {"LiveOrEggs", "Live"},
                           {"TrackingGenerated", 1},
                           {"N_totallive", 4}});
        show("F1");
    }

    void addActivity(const QString& date, const QString& activity, const QString& time, const QString& clutchId)
    {
        QVariantMap row{{"Id", "F1"},
                        {"Date", date},
                        {"Activity", activity},
                        {"Stamp", QString(date).remove('-') + date + ' ' + time}};
        if (!clutchId.isEmpty())
            row.insert("ClutchID", clutchId);
        TableRows::insert(db(), "Activity", row);
    }
    void show(const QString& id)
    {
        window.animalRecord().refresh();
        ASSERT_TRUE(window.animalRecord().moveTo(id));
        window.showCurrentAnimal();
        page().refresh();
    }
    /** Selects the activity row of the clutch (an empty clutch ID: the feeding). */
    void selectRow(const QString& clutchId)
    {
        QTableView* grid = page().grid();
        for (int r = 0; r < grid->model()->rowCount(); ++r) {
            if (grid->model()->index(r, ActivityTableModel::Activity).data().toString() ==
                (clutchId == kEggs   ? "Clutch (Eggs Laid)"
                 : clutchId == kLive ? "Clutch (Live Birth)"
                                     : "Feed")) {
                grid->setCurrentIndex(grid->model()->index(r, 0));
                return;
            }
        }
        ADD_FAILURE() << "no row for " << clutchId.toStdString();
    }
    /** Report runs go to a recorder instead of the preview window or a printer. */
    void recordReports()
    {
        window.reportMenu()->setOutputFactory([this](std::function<void()> finished) {
            return std::make_unique<RecordingOutput>(runs, std::move(finished));
        });
    }
    std::vector<RecordedRun> runs;
    ClutchDataPage& tab() { return *window.clutchDataPage(); }
    QString shown(const char* name) { return child<QLineEdit>(&tab(), name)->text(); }
    bool enabled(const char* name) { return child<QWidget>(&tab(), name)->isEnabled(); }
    void type(const char* name, const QString& text)
    {
        auto* edit = child<QLineEdit>(&tab(), name);
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
    QVariant stored(const char* field, const QString& clutchId = kEggs)
    {
        return db().scalar(QStringLiteral("SELECT %1 FROM Clutch WHERE ClutchID = ?").arg(QLatin1String(field)),
                           {clutchId});
    }
    void prepareGeneration()
    {
        ASSERT_TRUE(db().exec("UPDATE Species SET ClutchPrefix = 'BP', Hatchling = 8 WHERE Species = 'Python regius'"));
        ASSERT_TRUE(HatchlingSegments::setCount(ws.files(), 1, nullptr));
        ASSERT_TRUE(ws.files().writeLines(SettingFile::SegsDelimitIni, {"1"}));
        ASSERT_TRUE(db().exec("UPDATE usersetup SET s1text = NULL, s1auto = 0, s1prompt = 0"));
        ASSERT_TRUE(db().exec("UPDATE Clutch SET FinalNumberHatchlings = 2, FirstEggPiping = '2007-09-05' "
                              "WHERE ClutchID = ?",
                              {kEggs}));
    }
};

} // namespace

// The tab follows the selected activity row: an egg clutch enables the egg group, a live birth the live group, a
// row without clutch neither (and the overlay asks for a clutch activity); a generated clutch shows Generate
// disabled at once.
TEST_F(ClutchDataTest, FollowsTheSelectedActivityRow)
{
    auto* panel = child<ClutchInfoPanel>(&window, "clutchInfoPanel");
    const struct
    {
        QString clutchId;
        bool eggs, live, generate, generated, overlay;
        const char* type;
    } cases[] = {
        {kEggs, true, false, true, false, false, "Eggs"},
        {kLive, false, true, false, true, false, "Live"},
        {QString(), false, false, true, false, true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        selectRow(c.clutchId);
        EXPECT_EQ(shown("clutchClutchId"), c.clutchId);
        EXPECT_EQ(shown("clutchLiveOrEggs"), QString::fromLatin1(c.type));
        EXPECT_EQ(child<QGroupBox>(&tab(), "eggGroup")->isEnabled(), c.eggs);
        EXPECT_EQ(child<QGroupBox>(&tab(), "liveGroup")->isEnabled(), c.live);
        EXPECT_EQ(enabled("generateTrackingButton"), c.generate);
        EXPECT_EQ(child<QCheckBox>(&tab(), "trackingGeneratedCheck")->isChecked(), c.generated);
        EXPECT_EQ(!panel->isHidden(), c.overlay);
        EXPECT_EQ(child<QTableView>(&tab(), "hatchlingGrid")->model()->rowCount(), 0);
    }
    EXPECT_EQ(panel->text(), "To Record Clutch Data, first enter an Activity Record for the Clutch.");
    selectRow(kEggs);
    EXPECT_EQ(shown("clutchBarcode"), "00042");
    EXPECT_EQ(shown("clutchDate"), "07/10/2007");
}

// Typing does not edit: "Edit Clutch" starts the edit and enables the other sires, "Save Clutch" stores only what
// changed and leaves edit; the other-sires panel is hidden at start and toggled by its button.
TEST_F(ClutchDataTest, EditAndSaveClutch)
{
    selectRow(kEggs);
    auto* sires = child<QToolButton>(&tab(), "otherSiresButton");
    EXPECT_EQ(sires->toolTip(), "Slut Button.  Click to View other possible Sires for this Clutch.");
    EXPECT_TRUE(child<QWidget>(&tab(), "otherSiresPanel")->isHidden());
    sires->click();
    EXPECT_FALSE(child<QWidget>(&tab(), "otherSiresPanel")->isHidden());

    EXPECT_TRUE(child<QLineEdit>(&tab(), "clutchFinalHatchlings")->isReadOnly());
    EXPECT_FALSE(enabled("clutchSire2"));
    EXPECT_FALSE(enabled("saveClutchButton"));
    click(&tab(), "editClutchButton");
    EXPECT_TRUE(enabled("clutchSire2"));
    EXPECT_TRUE(enabled("saveClutchButton"));
    type("clutchFinalHatchlings", "6");
    type("clutchSire2", "M7");
    // Another workstation writes the notes meanwhile: they stay.
    ASSERT_TRUE(db().exec("UPDATE Clutch SET Notes = 'theirs' WHERE ClutchID = ?", {kEggs}));
    click(&tab(), "saveClutchButton");
    EXPECT_EQ(stored("FinalNumberHatchlings").toInt(), 6);
    EXPECT_EQ(stored("Sire2").toString(), "M7");
    EXPECT_EQ(stored("Notes").toString(), "theirs");
    EXPECT_FALSE(tab().isEditing());
    EXPECT_FALSE(enabled("clutchSire2"));
    EXPECT_TRUE(prompter.texts().isEmpty()) << prompter.texts().join('\n').toStdString();

    // A count that is no number is refused with the field's name; the edit stays.
    click(&tab(), "editClutchButton");
    type("clutchEggsGood", "five");
    click(&tab(), "saveClutchButton");
    EXPECT_EQ(prompter.texts(), QStringList{"N_eggslaidgood: \"five\" is not a whole number."});
    EXPECT_TRUE(tab().isEditing());
    EXPECT_TRUE(stored("N_eggslaidgood").isNull());
}

// Storing a clutch without clutch ID: the message, nothing stored, the edit cancelled and the Activity tab shown.
TEST_F(ClutchDataTest, EmptyClutchIdIsNotStored)
{
    selectRow(QString());
    auto* tabs = child<QTabWidget>(&window, "tabs");
    tabs->setCurrentWidget(&tab());
    const QStringList before = TableRows::dump(db(), "Clutch");
    click(&tab(), "editClutchButton");
    type("clutchIncubationType", "Maternal");
    click(&tab(), "saveClutchButton");
    EXPECT_EQ(prompter.texts(), QStringList{"Please enter Clutch Activity Data."});
    EXPECT_EQ(prompter.shown().value(0).kind, Prompter::Kind::Plain);
    EXPECT_EQ(TableRows::dump(db(), "Clutch"), before);
    EXPECT_FALSE(tab().isEditing());
    EXPECT_EQ(shown("clutchIncubationType"), "");
    EXPECT_EQ(tabs->currentWidget()->objectName(), "ActivityTab");
}

// The three date pickers write the picked date in the keeper's order; Save Clutch stores it.
TEST_F(ClutchDataTest, DatePickersInTheKeepersOrder)
{
    const struct
    {
        bool us;
        const char* picker;
        const char* edit;
        const char* field;
        const char* text;
    } cases[] = {
        {true, "projectedHatch", "projectedHatchEdit", "ProjectedHatchDate", "09/05/2007"},
        {false, "actualHatch", "actualHatchEdit", "FirstEggPiping", "05/09/2007"},
        {false, "lastHatchling", "lastHatchlingEdit", "LastEggPiping", "05/09/2007"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        ws.usDateFormat = c.us;
        selectRow(kEggs);
        auto* picker = child<DateField>(&tab(), c.picker);
        Q_EMIT picker->datePicked(QDate(2007, 9, 5));
        EXPECT_EQ(shown(c.edit), QString::fromLatin1(c.text));
        EXPECT_TRUE(stored(c.field).isNull()) << "the picker stores nothing by itself";
        click(&tab(), "saveClutchButton");
        EXPECT_EQ(stored(c.field).toString(), "2007-09-05");
    }
}

// "Generate Tracking Records" from the tab: the hatchlings show in the grid, the button is disabled, the clutch is
// back up with its dam as it is stored, not in edit; SaveClutchInfo and moving to another animal keep the real
// hatch date and store nothing the keeper did not type.
TEST_F(ClutchDataTest, GenerateFromTheTab)
{
    prepareGeneration();
    selectRow(kEggs);
    click(&tab(), "generateTrackingButton");
    EXPECT_EQ(prompter.texts(), QStringList{"AutoGeneration of Tracking Records is Complete."});
    EXPECT_EQ(TableRows::column(db(), "SELECT Id FROM Master2 WHERE ClutchID = ? ORDER BY rowid", {kEggs}),
              (QStringList{"BP-008", "BP-009"}));
    EXPECT_EQ(window.animalRecord().currentId(), "F1");
    EXPECT_EQ(shown("clutchClutchId"), kEggs);
    EXPECT_EQ(child<QTableView>(&tab(), "hatchlingGrid")->model()->rowCount(), 2);
    EXPECT_FALSE(enabled("generateTrackingButton"));
    EXPECT_TRUE(child<QCheckBox>(&tab(), "trackingGeneratedCheck")->isChecked());
    EXPECT_TRUE(child<QLineEdit>(&window, "scanBox")->text().isEmpty());
    EXPECT_EQ(child<QTabWidget>(&window, "tabs")->currentWidget(), &tab());
    EXPECT_FALSE(tab().isEditing());
    EXPECT_EQ(shown("actualHatchEdit"), DateText::display(QDate(2007, 9, 5), ws.usDateFormat));

    const auto clutchRow = [this] {
        return TableRows::column(db(),
                                 "SELECT quote(FirstEggPiping) || '|' || quote(LastEggPiping) || '|' || "
                                 "quote(FinalNumberHatchlings) || '|' || quote(TrackingGenerated) FROM Clutch "
                                 "WHERE ClutchID = ?",
                                 {kEggs});
    };
    EXPECT_EQ(clutchRow(), QStringList{"'2007-09-05'|NULL|2|1"});
    trigger("actionSaveClutchInfo");
    trigger("actionNextRecord");
    EXPECT_EQ(clutchRow(), QStringList{"'2007-09-05'|NULL|2|1"});
    EXPECT_EQ(prompter.texts(), QStringList{"AutoGeneration of Tracking Records is Complete."});
}

// GenTrack runs the same steps with the button disabled; with the label marker it asks for the labels instead of
// the completion message.
TEST_F(ClutchDataTest, GenTrackRunsEvenWhenGeneratedAndAsksForLabels)
{
    prepareGeneration();
    ASSERT_TRUE(db().exec("UPDATE Clutch SET TrackingGenerated = 1 WHERE ClutchID = ?", {kEggs}));
    ASSERT_TRUE(ws.files().setSwitch(SettingFile::AutoPrintGenTrack, true));
    selectRow(kEggs);
    ASSERT_FALSE(enabled("generateTrackingButton"));
    QSignalSpy labels(&window, &MainWindow::hatchlingLabelsAfterGeneration);
    recordReports();
    trigger("actionGenTrack");
    EXPECT_TRUE(prompter.texts().isEmpty()) << prompter.texts().join('\n').toStdString();
    ASSERT_EQ(labels.size(), 1);
    EXPECT_EQ(labels.at(0).at(0).toString(), kEggs);
    EXPECT_EQ(TableRows::column(db(), "SELECT COUNT(*) FROM Master2 WHERE ClutchID = ?", {kEggs}), QStringList{"2"});
    // The labels of exactly the clutch's two hatchlings, one roll label each.
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].pages, 2);
    EXPECT_TRUE(runs[0].texts.contains("BP-008"));
    EXPECT_TRUE(runs[0].texts.contains("BP-009"));
    EXPECT_TRUE(runs[0].texts.filter("BP-0").size() >= 2);
    EXPECT_EQ(runs[0].texts.filter("F1").size(), 0) << "the dam has no label of her own";
}

// The tab's print buttons run their reports on the shown clutch: the clutch label of the dam and clutch, and the
// hatchling labels of "Regular", "ALT" and "EXP" over the clutch's hatchlings; "Sex/Morph Quick Entry" shows the
// entry window with the hatchlings.
TEST_F(ClutchDataTest, PrintButtonsAndSexMorphEntryFollowTheShownClutch)
{
    prepareGeneration();
    selectRow(kEggs);
    click(&tab(), "generateTrackingButton");
    prompter.clear();
    recordReports();
    const QString hatchlings = QStringLiteral(R"({Master.Id} in ["BP-008", "BP-009"])");
    const struct
    {
        const char* button;
        const char* report;
        QString selection;
    } cases[] = {
        {"printClutchLabelButton", "clutchlabel.rpt",
         QStringLiteral(R"({Master.Id} = "F1" and {Clutch.ClutchId} = ")") + kEggs + '"'},
        {"hatchlingLabelsRegularButton", "barcodelabelsingleroll.rpt", hatchlings},
        {"hatchlingLabelsALTButton", "barcodelabelsingleroll_alt.rpt", hatchlings},
        {"hatchlingLabelsEXPButton", "velmarkexportlabel.rpt", hatchlings},
    };
    for (const auto& c : cases) {
        runs.clear();
        click(&tab(), c.button);
        ASSERT_EQ(runs.size(), 1u) << c.button << ": " << prompter.texts().join('\n').toStdString();
        EXPECT_EQ(runs[0].request.report, QString::fromLatin1(c.report)) << c.button;
        EXPECT_EQ(runs[0].request.selection.value_or(QString()), c.selection) << c.button;
    }

    click(&tab(), "sexMorphButton");
    auto* entry = child<SexMorphWindow>(&window, "sexMorphWindow");
    EXPECT_TRUE(entry->isVisible());
    auto* table = child<QTableWidget>(entry, "sexMorphTable");
    ASSERT_EQ(table->rowCount(), 2); // the titles are the table's header
    EXPECT_EQ(table->item(0, 0)->text(), "BP-008");
    EXPECT_EQ(table->item(1, 0)->text(), "BP-009");
    entry->close();
}

// SaveClutchInfo (Ctrl+-, pressed in the field being typed) stores the clutch, shows the Activity tab and puts the
// focus into the scan box; Ctrl+T reaches GenTrack from the same field.
TEST_F(ClutchDataTest, SaveClutchInfoAndGenTrackKeys)
{
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    selectRow(kEggs);
    child<QTabWidget>(&window, "tabs")->setCurrentWidget(&tab());
    click(&tab(), "editClutchButton");
    auto* edit = child<QLineEdit>(&tab(), "clutchIncubationType");
    edit->setFocus();
    type("clutchIncubationType", "Artificial");
    QTest::keyClick(edit, Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_EQ(stored("IncubationType").toString(), "Artificial");
    EXPECT_EQ(child<QTabWidget>(&window, "tabs")->currentWidget()->objectName(), "ActivityTab");
    EXPECT_TRUE(child<QLineEdit>(&window, "scanBox")->hasFocus());

    // The Activity tab selected its last row (the feeding): the egg clutch is brought back up.
    selectRow(kEggs);
    child<QTabWidget>(&window, "tabs")->setCurrentWidget(&tab());
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_T, Qt::ControlModifier);
    EXPECT_EQ(prompter.texts(), QStringList{"You Must Enter the Final Number and save to Generate Records."});
}

// Hatching by scanner: EGG and the clutch barcode put the focus into "Final Number Hatchlings"; the Bad Egg Count key
// (a Tab) moves on to "Bad Eggs or Slugs", and both counts are stored.
TEST_F(ClutchDataTest, ScannedHatchingTabsFromTheHatchlingCountToTheBadEggs)
{
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    auto* scan = child<QLineEdit>(&window, "scanBox");
    scan->setFocus();
    QTest::keyClicks(scan, "EGG00042");
    auto* hatchlings = child<QLineEdit>(&tab(), "clutchFinalHatchlings");
    ASSERT_TRUE(hatchlings->hasFocus());
    QTest::keyClicks(hatchlings, "5");
    QTest::keyClick(hatchlings, Qt::Key_Tab);
    auto* bad = child<QLineEdit>(&tab(), "clutchEggsBad");
    ASSERT_TRUE(bad->hasFocus()) << QApplication::focusWidget()->objectName().toStdString();
    QTest::keyClicks(bad, "2");
    QTest::keyClick(bad, Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_EQ(stored("FinalNumberHatchlings").toInt(), 5);
    EXPECT_EQ(stored("N_eggslaidbad").toInt(), 2);
    EXPECT_TRUE(prompter.texts().isEmpty()) << prompter.texts().join('\n').toStdString();
}

// Record Activity with real keys: the male highlighted with the arrow keys is the sire the label names and the
// clutch stores, and reopened for the next row the dialog highlights no male while it names none; a date typed
// digit by digit is the row's date.
TEST_F(ClutchDataTest, RecordActivityStoresTheHighlightedSireAndATypedDate)
{
    addAnimal(db(), "M2", keptAnimal("M2", "M", "Python regius", "Ball Python"));
    ASSERT_TRUE(db().exec("UPDATE Species SET ClutchPrefix = 'BP', NextClutchNo = 7 WHERE Species = 'Python regius'"));
    show("F1");
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    auto* males = child<QTableWidget>(&dialog(), "maleList");
    auto* label = child<QLabel>(&dialog(), "selectedSireLabel");
    const auto highlighted = [&] {
        const QList<QTableWidgetItem*> selected = males->selectedItems();
        return selected.isEmpty() ? QString() : males->item(selected.first()->row(), 0)->text();
    };
    const auto newClutch = [&] {
        trigger("actionNewActivity");
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog()));
        auto* box = child<QComboBox>(&dialog(), "activityBox");
        box->setCurrentIndex(box->findText(ActivityVocabulary::eggsLaid()));
        ASSERT_EQ(males->rowCount(), 2);
    };

    newClutch();
    EXPECT_EQ(label->text(), ActivityEntry::noneSelected());
    EXPECT_TRUE(highlighted().isEmpty());
    males->setFocus();
    QTRY_VERIFY(males->hasFocus());
    QTest::keyClick(males, Qt::Key_Down);
    QTest::keyClick(males, Qt::Key_Down);
    const QString sire = highlighted();
    ASSERT_FALSE(sire.isEmpty());
    EXPECT_EQ(label->text(), sire);

    // Clicked into the month, as a keeper does, and typed digit by digit.
    auto* date = child<QDateEdit>(&dialog(), "activityDatePicker");
    auto* dateText = date->findChild<QLineEdit*>();
    ASSERT_NE(dateText, nullptr);
    QTest::mouseClick(dateText, Qt::LeftButton, {}, QPoint(3, dateText->height() / 2));
    QTRY_VERIFY(date->hasFocus());
    QTest::qWait(50);
    QTest::keyClicks(QApplication::focusWidget(), "03042026");
    EXPECT_EQ(date->date(), QDate(2026, 3, 4));
    auto* good = child<QLineEdit>(&dialog(), "eggsGoodEdit");
    good->setFocus();
    QTest::keyClicks(good, "5");
    click(&dialog(), "okButton");
    EXPECT_FALSE(dialog().isVisible());
    EXPECT_EQ(TableRows::column(db(),
                                "SELECT c.MaleID || '|' || a.Date FROM Clutch c JOIN Activity a ON a.Id = c.FemaleID "
                                "AND a.ClutchID = c.ClutchID WHERE c.ClutchID NOT IN (?, ?)",
                                {kEggs, kLive}),
              QStringList{sire + "|2026-03-04"});

    // The next clutch starts with no sire named and none highlighted.
    newClutch();
    EXPECT_EQ(label->text(), ActivityEntry::noneSelected());
    EXPECT_TRUE(highlighted().isEmpty());
    click(&dialog(), "cancelButton");
    EXPECT_TRUE(prompter.texts().isEmpty()) << prompter.texts().join('\n').toStdString();
}

// Double-clicks: a clutch of a female the filter hides gives "Inactive Animal Record."; a shown hatchling opens on
// the Activity tab.
TEST_F(ClutchDataTest, DoubleClicksInTheGrids)
{
    prepareGeneration();
    selectRow(kEggs);
    click(&tab(), "generateTrackingButton");
    prompter.clear();
    auto* hatchlings = child<QTableView>(&tab(), "hatchlingGrid");
    ASSERT_EQ(hatchlings->model()->rowCount(), 2);
    Q_EMIT hatchlings->doubleClicked(hatchlings->model()->index(1, 0));
    EXPECT_EQ(window.animalRecord().currentId(), "BP-009");
    EXPECT_EQ(child<QTabWidget>(&window, "tabs")->currentWidget()->objectName(), "ActivityTab");

    show("F1");
    ASSERT_TRUE(db().exec("UPDATE Master SET Inactive = 1 WHERE Id = 'F1'"));
    trigger("actionHideInactives");
    show("M1");
    auto* history = child<QTableView>(&tab(), "reproductiveHistory");
    ASSERT_EQ(history->model()->rowCount(), 2);
    Q_EMIT history->doubleClicked(history->model()->index(0, 0));
    EXPECT_EQ(prompter.texts(), QStringList{"Inactive Animal Record."});
    EXPECT_EQ(prompter.shown().value(0).kind, Prompter::Kind::Information);
    EXPECT_EQ(window.animalRecord().currentId(), "M1");
}
