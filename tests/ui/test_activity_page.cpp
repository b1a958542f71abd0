/*
 * Drives the activity page and its dialog through the main window as a keeper would. Rows are put
 * straight into the tables, an animal is made current, and clicks and keys on named widgets open
 * the dialog and store records. Each test then checks the stored rows, the feeder stock, the
 * grid's model and what the scripted prompter was asked to show. ActivityPageTest adds helpers for
 * rows, grid cells and dialog fields. BreedingOnlyAtStartTest makes the breeding switch file
 * before the window starts.
 */
#include "activity_table_model.h"
#include "activity_vocabulary.h"
#include "activity_window_fixture.h"
#include "clutch_info_panel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>

namespace {

const QString kMouse = QStringLiteral("Small Mouse");
const QString kBall = QStringLiteral("Python regius");
const QString kBallName = QStringLiteral("Ball Python");

class ActivityPageTest : public ActivityWindowTest
{
protected:
    void addRow(const QString& id, const QString& date, const QString& activity, const QString& time,
                const QVariantMap& more = {})
    {
        // The Stamp is the date without its dashes, then the date, a space and the time.
        // activities() orders by it, so for these rows the order follows the date and then the
        // time.
        QVariantMap row{
            {QStringLiteral("Id"), id},
            {QStringLiteral("Date"), date},
            {QStringLiteral("Activity"), activity},
            {QStringLiteral("Stamp"), QString(date).remove(QLatin1Char('-')) + date + QLatin1Char(' ') + time}};
        // Fields in more are inserted last, so a test can also replace Id, Date, Activity or
        // Stamp.
        row.insert(more);
        TableRows::insert(db(), QStringLiteral("Activity"), row);
    }

    QTableView* grid() { return page().grid(); }
    int gridRows() { return grid()->model()->rowCount(); }
    QString gridText(int row, int column) { return grid()->model()->index(row, column).data().toString(); }
    // Reads the Activity column of the grid's current row. With no current index the row is -1 and
    // the text comes back empty.
    QString currentActivity() { return gridText(grid()->currentIndex().row(), ActivityTableModel::Activity); }

    void retype(QWidget* parent, const char* name, const QString& text)
    {
        auto* edit = child<QLineEdit>(parent, name);
        ASSERT_NE(edit, nullptr);
        // Focus and selectAll make the typed keys replace the old text, sent as real key events so
        // the dialog's reactions to typing run.
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
    QString text(const char* name) { return child<QLineEdit>(&dialog(), name)->text(); }
    QString comboText(const char* name) { return child<QComboBox>(&dialog(), name)->currentText(); }
    void chooseActivity(const QString& name)
    {
        auto* box = child<QComboBox>(&dialog(), "activityBox");
        const int index = box->findText(name);
        // Fails the test when the activity box lists no such name.
        ASSERT_GE(index, 0) << name.toStdString();
        box->setCurrentIndex(index);
    }
    void clickGridRow(QAbstractItemView* view, int row, bool twice = false)
    {
        // The click lands on the center of column 1 of that row, in viewport coordinates, as a
        // mouse would.
        const QRect rect = view->visualRect(view->model()->index(row, 1));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rect.center());
        // A double-click is the second press of a pair on the same row.
        if (twice)
            QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, rect.center());
    }
    QStringList activities(const QString& id)
    {
        return TableRows::column(db(), QStringLiteral("SELECT Activity FROM Activity WHERE Id = ? ORDER BY Stamp"),
                                 {id});
    }
};

} // namespace

TEST_F(ActivityPageTest, FeedQuickPostProposesTheLastMealAndStoresItWithItsCostAndStockDrawDown)
{
    addAnimal(db(), QStringLiteral("F1"), keptAnimal(QStringLiteral("F1"), QStringLiteral("F"), kBall, kBallName));
    // The latest feeding by stamp is the one proposed, whatever its event date.
    addRow(QStringLiteral("F1"), QStringLiteral("2026-12-06"), QStringLiteral("Feed"), QStringLiteral("08:00:00"),
           {{QStringLiteral("FoodType"), kMouse},
            {QStringLiteral("FoodState"), QStringLiteral("FT")},
            {QStringLiteral("FoodQty"), 2}});
    addRow(QStringLiteral("F1"), QStringLiteral("2026-11-20"), QStringLiteral("Feed"), QStringLiteral("08:00:00"),
           {{QStringLiteral("FoodType"), QStringLiteral("Pinky Mouse")},
            {QStringLiteral("FoodState"), QStringLiteral("L")},
            {QStringLiteral("FoodQty"), 1}});
    // At 10 on hand worth 12.50, each mouse prices at 1.25. The proposed 2 then cost 2.50, and 3
    // cost 3.75.
    setStock(kMouse, 10, 12.50);
    window.setCurrentAnimal(QStringLiteral("F1"));
    EXPECT_EQ(gridRows(), 2);

    click(&page(), "quickPostFeedButton");
    ASSERT_TRUE(dialog().isVisible());
    EXPECT_EQ(dialog().windowTitle(), QStringLiteral("Record Activity"));
    EXPECT_EQ(comboText("activityBox"), QStringLiteral("Feed"));
    // The dialog's date is the fixed clock's day, not the date of the proposed meal.
    EXPECT_EQ(child<QDateEdit>(&dialog(), "activityDatePicker")->date(), QDate(2026, 12, 13));
    EXPECT_EQ(comboText("foodTypeBox"), kMouse);
    EXPECT_EQ(comboText("foodStateBox"), QStringLiteral("FT"));
    EXPECT_EQ(text("foodQtyEdit"), QStringLiteral("2"));
    EXPECT_EQ(text("activityCostEdit"), QStringLiteral("2.50"));
    EXPECT_EQ(child<QGroupBox>(&dialog(), "measurementGroup")->title(), QStringLiteral("Feeder Weight"));
    EXPECT_FALSE(child<QGroupBox>(&dialog(), "breedingGroup")->isVisible());

    // The quantity buttons price the meal again.
    click(&dialog(), "foodQtyUpButton");
    EXPECT_EQ(text("foodQtyEdit"), QStringLiteral("3"));
    EXPECT_EQ(text("activityCostEdit"), QStringLiteral("3.75"));
    click(&dialog(), "foodQtyDownButton");
    EXPECT_EQ(text("activityCostEdit"), QStringLiteral("2.50"));

    // Enter stores (OK is the default button).
    QTest::keyClick(child<QLineEdit>(&dialog(), "foodQtyEdit"), Qt::Key_Return);
    EXPECT_FALSE(dialog().isVisible());
    // The newest row by Stamp is read back as one joined text: food, quantity, cost, the fixed day
    // and its month and year kept apart.
    EXPECT_EQ(TableRows::column(db(),
                                QStringLiteral("SELECT FoodType || '|' || FoodState || '|' || FoodQty || '|' || "
                                               "TotalAssociatedCost || '|' || Date || '|' || Month || '|' || Year "
                                               "FROM Activity WHERE Id = ? ORDER BY Stamp DESC LIMIT 1"),
                                {QStringLiteral("F1")}),
              QStringList{QStringLiteral("Small Mouse|FT|2|2.5|2026-12-13|12|2026")});
    // Storing draws the stock down by the meal: 10 - 2 = 8 on hand, and 12.50 - 2.50 = 10.00 in
    // value.
    EXPECT_EQ(onhand(kMouse), 8);
    EXPECT_DOUBLE_EQ(value(kMouse), 10.00);

    // The grid shows the stored row, selected.
    EXPECT_EQ(gridRows(), 3);
    EXPECT_EQ(currentActivity(), QStringLiteral("Feed"));
    EXPECT_EQ(gridText(grid()->currentIndex().row(), ActivityTableModel::Cost), QStringLiteral("2.50"));
    // The grid shows dates month first.
    EXPECT_EQ(gridText(grid()->currentIndex().row(), ActivityTableModel::Date), QStringLiteral("12/13/2026"));
    // Nothing was shown along the way; the joined texts appear in the failure output otherwise.
    EXPECT_TRUE(prompter.texts().isEmpty()) << prompter.texts().join(QLatin1Char('\n')).toStdString();
}

TEST_F(ActivityPageTest, ClutchActivityCreatesTheClutchRecordAndShowsTheClutchDataTab)
{
    addAnimal(db(), QStringLiteral("F1"), keptAnimal(QStringLiteral("F1"), QStringLiteral("F"), kBall, kBallName));
    // M1 is a male of her species with the morph Pastel.
    addAnimal(db(), QStringLiteral("M1"),
              keptAnimal(QStringLiteral("M1"), QStringLiteral("M"), kBall, kBallName, QStringLiteral("Pastel")));
    // M2 is a male of another species, listed only once the same-species box is unchecked.
    addAnimal(db(), QStringLiteral("M2"),
              keptAnimal(QStringLiteral("M2"), QStringLiteral("M"), QStringLiteral("Pantherophis guttatus"),
                         QStringLiteral("Corn Snake"), QStringLiteral("Amel")));
    // Pastel is already in the morph table, so storing it as the male morph must add no second
    // row; this is checked at the end.
    TableRows::insert(db(), QStringLiteral("morph"),
                      {{QStringLiteral("CommonName"), kBallName},
                       {QStringLiteral("Morph"), QStringLiteral("Pastel")},
                       {QStringLiteral("Code"), QStringLiteral("00090")}});
    // Her species' prefix, next clutch number and incubation days feed the clutch id, the counter
    // and the projected hatch date.
    ASSERT_TRUE(db().exec(QStringLiteral("UPDATE Species SET ClutchPrefix = 'BP', NextClutchNo = 7, IncubationDays = "
                                         "58 WHERE Species = ?"),
                          {kBall}));
    window.setCurrentAnimal(QStringLiteral("F1"));

    // No rows yet: an empty grid and the panel over "Clutch Data" with its two texts.
    EXPECT_EQ(gridRows(), 0);
    auto* panel = child<ClutchInfoPanel>(&window, "clutchInfoPanel");
    EXPECT_FALSE(panel->isHidden());
    EXPECT_EQ(panel->text(), QStringLiteral("To Record Clutch Data, first enter an Activity Record for the Clutch."));
    EXPECT_EQ(panel->secondaryText(),
              QStringLiteral("To view Clutch Detail Data, Select the Clutch Activity Record on the Activity Tab."));

    click(&page(), "newActivityButton");
    ASSERT_TRUE(dialog().isVisible());
    // Post Edit is off for a new record, in both the button and the menu action.
    EXPECT_FALSE(child<QPushButton>(&dialog(), "postEditButton")->isEnabled());
    EXPECT_FALSE(child<QAction>(&dialog(), "actionPostEdit")->isEnabled());
    chooseActivity(ActivityVocabulary::eggsLaid());
    EXPECT_TRUE(child<QGroupBox>(&dialog(), "breedingGroup")->isVisible());
    EXPECT_TRUE(child<QGroupBox>(&dialog(), "eggFields")->isVisible());
    // The id joins the prefix BP, then 26 and clutch number 7, then * and the female's id.
    EXPECT_EQ(text("clutchIdEdit"), QStringLiteral("BP26-7*F1"));

    // The male list: the active males of her species, all of them once the box is unchecked.
    auto* males = child<QTableWidget>(&dialog(), "maleList");
    EXPECT_EQ(males->rowCount(), 1);
    // Each click toggles the box. The second click puts the list back to her species only.
    QTest::mouseClick(child<QCheckBox>(&dialog(), "sameSpeciesCheck"), Qt::LeftButton);
    EXPECT_EQ(males->rowCount(), 2);
    QTest::mouseClick(child<QCheckBox>(&dialog(), "sameSpeciesCheck"), Qt::LeftButton);
    ASSERT_EQ(males->rowCount(), 1);
    clickGridRow(males, 0);
    EXPECT_EQ(child<QLabel>(&dialog(), "selectedSireLabel")->text(), QStringLiteral("M1"));
    EXPECT_EQ(comboText("maleMorphBox"), QStringLiteral("Pastel"));

    retype(&dialog(), "eggsGoodEdit", QStringLiteral("5"));
    retype(&dialog(), "eggsBadEdit", QStringLiteral("1"));
    // Eggs laid is the sum of the good and bad counts: 5 + 1 = 6.
    EXPECT_EQ(text("eggsLaidEdit"), QStringLiteral("6"));
    click(&dialog(), "okButton");
    EXPECT_FALSE(dialog().isVisible());

    // The projected hatch date lies 58 incubation days after the fixed day. N_eggslaidq is 0
    // because none was typed, and the barcode is checked only for its length of 5.
    EXPECT_EQ(
        TableRows::column(db(), QStringLiteral("SELECT ClutchID || '|' || FemaleID || '|' || MaleID || '|' || "
                                               "malemorph || '|' || LiveOrEggs || '|' || N_eggslaidgood || '|' || "
                                               "N_eggslaidbad || '|' || N_eggslaidq || '|' || N_eggslaidtotal || "
                                               "'|' || ProjectedHatchDate || '|' || length(barcode) FROM Clutch")),
        QStringList{QStringLiteral("BP26-7*F1|F1|M1|Pastel|Eggs|5|1|0|6|2027-02-09|5")});
    // The activity row carries the clutch id, the sire as PairedWith, his morph in User2 and the
    // total laid.
    EXPECT_EQ(TableRows::column(db(), QStringLiteral("SELECT ClutchID || '|' || PairedWith || '|' || User2 || '|' || "
                                                     "NumEggsLaid FROM Activity WHERE Id = 'F1'")),
              QStringList{QStringLiteral("BP26-7*F1|M1|Pastel|6")});
    // Storing the clutch moves the species counter on from 7 to 8.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT NextClutchNo FROM Species WHERE Species = ?"), {kBall}).toInt(), 8);
    // Still one Pastel row: the listed morph was reused, not added again.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM morph WHERE Morph = 'Pastel'")), 1);

    // The main window moves to "Clutch Data"; the stored clutch row is selected, so the panel is gone.
    auto* tabs = child<QTabWidget>(&window, "tabs");
    EXPECT_EQ(tabs->currentWidget()->objectName(), QStringLiteral("ClutchDataTab"));
    EXPECT_EQ(currentActivity(), ActivityVocabulary::eggsLaid());
    EXPECT_TRUE(panel->isHidden());
    EXPECT_TRUE(prompter.texts().isEmpty()) << prompter.texts().join(QLatin1Char('\n')).toStdString();
}

// Typing into "Male Morph:" completes to the listed morph as the list spells it; storing it adds no morph and takes
// no code.
TEST_F(ActivityPageTest, TypedMaleMorphTakesTheListedSpelling)
{
    addAnimal(db(), QStringLiteral("F1"), keptAnimal(QStringLiteral("F1"), QStringLiteral("F"), kBall, kBallName));
    TableRows::insert(db(), QStringLiteral("morph"),
                      {{QStringLiteral("CommonName"), kBallName},
                       {QStringLiteral("Morph"), QStringLiteral("Pastel")},
                       {QStringLiteral("Code"), QStringLiteral("00090")}});
    window.setCurrentAnimal(QStringLiteral("F1"));
    click(&page(), "newActivityButton");
    ASSERT_TRUE(dialog().isVisible());
    chooseActivity(ActivityVocabulary::liveBirth());
    // The morph code counter is read before storing, so the end can check that it did not move.
    const QString counter = db().scalar(QStringLiteral("SELECT nextmorphcode FROM usersetup")).toString();

    auto* morph = child<QComboBox>(&dialog(), "maleMorphBox");
    morph->setFocus();
    QTest::keyClicks(morph->lineEdit(), QStringLiteral("pa"));
    EXPECT_EQ(morph->currentText(), QStringLiteral("Pastel"));
    EXPECT_EQ(morph->lineEdit()->selectedText(), QStringLiteral("stel")); // typing on replaces the completed part
    click(&dialog(), "okButton");
    EXPECT_FALSE(dialog().isVisible());
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT malemorph FROM Clutch")).toString(), QStringLiteral("Pastel"));
    // Still one morph row, because the completed spelling matched the listed one exactly.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM morph")), 1);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT nextmorphcode FROM usersetup")).toString(), counter);
    EXPECT_TRUE(prompter.texts().isEmpty()) << prompter.texts().join(QLatin1Char('\n')).toStdString();
}

TEST_F(ActivityPageTest, BreedingFilterHidesAQuickPostedDefecationButStoresIt)
{
    addAnimal(db(), QStringLiteral("F1"), keptAnimal(QStringLiteral("F1"), QStringLiteral("F"), kBall, kBallName));
    addRow(QStringLiteral("F1"), QStringLiteral("2026-12-01"), QStringLiteral("Pairing"), QStringLiteral("09:00:00"));
    window.setCurrentAnimal(QStringLiteral("F1"));
    // breedonly.ini in the program folder is the filter's switch file. Checking the box creates it
    // and unchecking deletes it.
    const QString marker = home.programFolder() + QStringLiteral("breedonly.ini");

    auto* filter = child<QCheckBox>(&page(), "breedingOnlyCheck");
    QTest::mouseClick(filter, Qt::LeftButton);
    EXPECT_TRUE(filter->isChecked());
    EXPECT_TRUE(QFile::exists(marker));

    click(&page(), "quickPostDefecateButton");
    ASSERT_TRUE(dialog().isVisible());
    EXPECT_EQ(comboText("activityBox"), QStringLiteral("Defecate"));
    EXPECT_EQ(text("activityCostEdit"), QStringLiteral("0"));
    click(&dialog(), "okButton");
    // The defecation is stored although the filter hides it. The table holds both rows, while the
    // grid shows only the Pairing.
    EXPECT_EQ(activities(QStringLiteral("F1")), (QStringList{"Pairing", "Defecate"}));
    ASSERT_EQ(gridRows(), 1);
    EXPECT_EQ(gridText(0, ActivityTableModel::Activity), QStringLiteral("Pairing"));

    QTest::mouseClick(filter, Qt::LeftButton);
    EXPECT_FALSE(QFile::exists(marker));
    // With the filter off again, the grid shows both rows.
    EXPECT_EQ(gridRows(), 2);
}

class BreedingOnlyAtStartTest : public ActivityPageTest
{
protected:
    // The file is made in the constructor, before SetUp starts the window, so the start itself
    // finds it.
    BreedingOnlyAtStartTest() { TestHome::touch(home.programFolder() + QStringLiteral("breedonly.ini")); }
};

TEST_F(BreedingOnlyAtStartTest, SwitchFileChecksTheBoxAtStart)
{
    addAnimal(db(), QStringLiteral("F1"), keptAnimal(QStringLiteral("F1"), QStringLiteral("F"), kBall, kBallName));
    addRow(QStringLiteral("F1"), QStringLiteral("2026-12-01"), QStringLiteral("Defecate"), QStringLiteral("09:00:00"));
    addRow(QStringLiteral("F1"), QStringLiteral("2026-12-02"), QStringLiteral("Ovulation"), QStringLiteral("09:00:00"));
    window.setCurrentAnimal(QStringLiteral("F1"));
    EXPECT_TRUE(child<QCheckBox>(&page(), "breedingOnlyCheck")->isChecked());
    // With the box checked at start, only the Ovulation shows and the Defecate row is filtered
    // out.
    ASSERT_EQ(gridRows(), 1);
    EXPECT_EQ(gridText(0, ActivityTableModel::Activity), QStringLiteral("Ovulation"));
}

TEST_F(ActivityPageTest, RawEditAsksFirstAndPostEditLeavesTheStockAlone)
{
    addAnimal(db(), QStringLiteral("F1"), keptAnimal(QStringLiteral("F1"), QStringLiteral("F"), kBall, kBallName));
    addRow(QStringLiteral("F1"), QStringLiteral("2026-12-10"), QStringLiteral("Feed"), QStringLiteral("09:00:00"),
           {{QStringLiteral("FoodType"), kMouse},
            {QStringLiteral("FoodState"), QStringLiteral("FT")},
            {QStringLiteral("FoodQty"), 2},
            {QStringLiteral("TotalAssociatedCost"), 2.5}});
    // The stock is set to what the stored meal already drew it to, so a second draw-down would
    // show below.
    setStock(kMouse, 8, 10.00);
    window.setCurrentAnimal(QStringLiteral("F1"));
    const QString question = QStringLiteral("Are you sure you want to edit the existing activity record?");

    // Declined: nothing opens.
    prompter.queueAnswer(Prompter::Answer::No);
    // A double-click on the row asks the same question as Raw Edit does, and No leaves the dialog
    // closed.
    clickGridRow(grid(), 0, true);
    EXPECT_EQ(prompter.texts(), QStringList{question});
    EXPECT_FALSE(dialog().isVisible());

    prompter.clear();
    prompter.queueAnswer(Prompter::Answer::Yes);
    click(&page(), "rawEditButton");
    EXPECT_EQ(prompter.texts(), QStringList{question});
    ASSERT_TRUE(dialog().isVisible());
    // In a raw edit the activity name is fixed and OK is off, while the record can be deleted or
    // posted.
    EXPECT_FALSE(child<QComboBox>(&dialog(), "activityBox")->isEnabled());
    EXPECT_FALSE(child<QPushButton>(&dialog(), "okButton")->isEnabled());
    EXPECT_TRUE(child<QPushButton>(&dialog(), "deleteRecordButton")->isEnabled());
    EXPECT_TRUE(child<QAction>(&dialog(), "actionPostEdit")->isEnabled());
    EXPECT_EQ(comboText("foodTypeBox"), kMouse);
    EXPECT_EQ(text("foodQtyEdit"), QStringLiteral("2"));
    const QString oldStamp = db().scalar(QStringLiteral("SELECT Stamp FROM Activity")).toString();

    retype(&dialog(), "foodQtyEdit", QStringLiteral("3"));
    click(&dialog(), "postEditButton");
    EXPECT_FALSE(dialog().isVisible());
    // Post Edit stores the new quantity but keeps the stored cost of 2.5, and gives the row a new
    // Stamp.
    EXPECT_EQ(TableRows::column(db(), QStringLiteral("SELECT FoodQty || '|' || TotalAssociatedCost FROM Activity")),
              QStringList{QStringLiteral("3|2.5")});
    EXPECT_NE(db().scalar(QStringLiteral("SELECT Stamp FROM Activity")).toString(), oldStamp);
    // The stock stays at 8 on hand worth 10.00, because a post edit draws nothing down.
    EXPECT_EQ(onhand(kMouse), 8);
    EXPECT_DOUBLE_EQ(value(kMouse), 10.00);
    EXPECT_EQ(gridText(0, ActivityTableModel::FoodQty), QStringLiteral("3"));
    // The workspace's edit flag is cleared once the edit is posted.
    EXPECT_FALSE(ws.flags.editActivity);
}

TEST_F(ActivityPageTest, RefusedNamesAndCancelStoreNothing)
{
    addAnimal(db(), QStringLiteral("M1"), keptAnimal(QStringLiteral("M1"), QStringLiteral("M"), kBall, kBallName));
    addAnimal(db(), QStringLiteral("U1"), keptAnimal(QStringLiteral("U1"), QStringLiteral("U"), kBall, kBallName));
    window.setCurrentAnimal(QStringLiteral("M1"));

    // "Pairing" on a male: the message, no dialog, no row.
    click(&page(), "quickPostPairingButton");
    EXPECT_EQ(prompter.texts(), QStringList{ActivityVocabulary::notOnMalesMessage()});
    EXPECT_FALSE(dialog().isVisible());

    // A clutch on an animal of sex "U" closes the dialog when the name is chosen.
    prompter.clear();
    window.setCurrentAnimal(QStringLiteral("U1"));
    click(&page(), "newActivityButton");
    chooseActivity(ActivityVocabulary::liveBirth());
    // Choosing Live Birth on sex U shows the females-only message and closes the dialog.
    EXPECT_EQ(prompter.texts(), QStringList{ActivityVocabulary::femalesOnlyMessage()});
    EXPECT_FALSE(dialog().isVisible());

    // Escape cancels; an empty name is refused with its message and the dialog stays.
    prompter.clear();
    click(&page(), "quickPostShedButton");
    QTest::keyClick(&dialog(), Qt::Key_Escape);
    EXPECT_FALSE(dialog().isVisible());
    click(&page(), "newActivityButton");
    // OK is clicked with no activity chosen.
    click(&dialog(), "okButton");
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("You did not enter an activity type.")});
    EXPECT_TRUE(dialog().isVisible());
    click(&dialog(), "cancelButton");
    // None of the attempts stored a row.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Activity")), 0);
}

TEST_F(ActivityPageTest, ColourRulesFollowTheSwitchAndTheTabShowsTheLastRow)
{
    addAnimal(db(), QStringLiteral("F1"), keptAnimal(QStringLiteral("F1"), QStringLiteral("F"), kBall, kBallName));
    // Row 0 is a feeding both regurgitated and refused, row 1 a shed and row 2 an observation.
    // Their stamps follow their dates.
    addRow(QStringLiteral("F1"), QStringLiteral("2026-12-01"), QStringLiteral("Feed"), QStringLiteral("09:00:00"),
           {{QStringLiteral("Regurge"), 1}, {QStringLiteral("FoodRefused"), 1}});
    addRow(QStringLiteral("F1"), QStringLiteral("2026-12-02"), QStringLiteral("Shed"), QStringLiteral("09:00:00"));
    addRow(QStringLiteral("F1"), QStringLiteral("2026-12-03"), QStringLiteral("Observation"),
           QStringLiteral("09:00:00"));
    window.setCurrentAnimal(QStringLiteral("F1"));
    const QAbstractItemModel* model = grid()->model();
    const auto role = [&](int row, int role) { return model->index(row, ActivityTableModel::Activity).data(role); };

    // With the colour switch off, even the shed row has no background.
    EXPECT_FALSE(role(1, Qt::BackgroundRole).isValid());

    ws.flags.activityColours = true;
    // The page is refreshed after the switch is set, so the model serves the colour roles.
    page().refresh();
    // A feeding both regurgitated and refused: the later rule (window colour, red bold text) wins.
    EXPECT_FALSE(role(0, Qt::BackgroundRole).isValid());
    EXPECT_EQ(role(0, Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::red));
    EXPECT_TRUE(role(0, Qt::FontRole).value<QFont>().bold());
    // A shed gets a grey background with blue text.
    EXPECT_EQ(role(1, Qt::BackgroundRole).value<QBrush>().color(), QColor(0x80, 0x80, 0x80));
    EXPECT_EQ(role(1, Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::blue));
    // An observation matches no colour rule.
    EXPECT_FALSE(role(2, Qt::ForegroundRole).isValid());
    // FoodRefused shows as a checked check box.
    EXPECT_EQ(model->index(0, ActivityTableModel::FoodRefused).data(Qt::CheckStateRole).toInt(), Qt::Checked);

    // Selecting the Activity tab reads the rows again and moves to the last one.
    auto* tabs = child<QTabWidget>(&window, "tabs");
    tabs->setCurrentIndex(0);
    // Row 0 is made current first, so ending on row 3 shows that reselecting the tab moved the
    // selection.
    clickGridRow(grid(), 0);
    // This row is added straight into the table, so only the tab's reading again brings it into
    // the grid.
    addRow(QStringLiteral("F1"), QStringLiteral("2026-12-04"), QStringLiteral("Urate"), QStringLiteral("09:00:00"));
    tabs->setCurrentIndex(1);
    EXPECT_EQ(gridRows(), 4);
    EXPECT_EQ(grid()->currentIndex().row(), 3);
    EXPECT_EQ(currentActivity(), QStringLiteral("Urate"));
}

TEST_F(ActivityPageTest, MeasurementByShortcutsNumberKeysAndEnglishConversion)
{
    addAnimal(db(), QStringLiteral("F1"), keptAnimal(QStringLiteral("F1"), QStringLiteral("F"), kBall, kBallName));
    window.setCurrentAnimal(QStringLiteral("F1"));
    click(&page(), "quickPostMeasurementsButton");
    // Short cuts and the focus need the dialog to be the active window, which the test platform leaves to us.
    dialog().activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([this] { return QApplication::activeWindow() == &dialog(); }));
    auto* weight = child<QLineEdit>(&dialog(), "weightEdit");
    auto* length = child<QLineEdit>(&dialog(), "lengthEdit");
    // Measurements opens with the focus in the weight field.
    EXPECT_TRUE(weight->hasFocus());
    EXPECT_TRUE(child<QGroupBox>(&dialog(), "numberKeysGroup")->isVisible());

    // The number keys type into the field that has the focus, which they leave there.
    click(&dialog(), "numberKey1");
    click(&dialog(), "numberKey2");
    click(&dialog(), "numberKey0");
    click(&dialog(), "numberKeyBack");
    // The keys 1, 2, 0 and then Back give 120 less its last digit, which is 12.
    EXPECT_EQ(weight->text(), QStringLiteral("12"));
    QTest::keyClick(&dialog(), Qt::Key_L, Qt::AltModifier);
    // Alt+L moved the focus to the length field, which key 9 then types into.
    EXPECT_TRUE(length->hasFocus());
    click(&dialog(), "numberKey9");
    EXPECT_EQ(length->text(), QStringLiteral("9"));
    QTest::keyClick(&dialog(), Qt::Key_C, Qt::AltModifier);
    click(&dialog(), "numberKey5");
    // After Alt+C the focus is on no field the number keys serve, so key 5 brings the message
    // instead.
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("Available field not selected.")});
    prompter.clear();

    // "Convert" fills the empty boxes with 0 and writes both fields.
    QTest::keyClicks(child<QLineEdit>(&dialog(), "poundsEdit"), QStringLiteral("1"));
    QTest::keyClicks(child<QLineEdit>(&dialog(), "feetEdit"), QStringLiteral("2"));
    click(&dialog(), "convertButton");
    EXPECT_EQ(child<QLineEdit>(&dialog(), "ozEdit")->text(), QStringLiteral("0"));
    // 1 pound is 453.592 grams and 2 feet are 60.96 centimeters; the ounces and inches left empty
    // count as 0.
    EXPECT_EQ(weight->text(), QStringLiteral("453.592"));
    EXPECT_EQ(length->text(), QStringLiteral("60.96"));

    // Ctrl+] saves and closes.
    QTest::keyClick(&dialog(), Qt::Key_BracketRight, Qt::ControlModifier);
    EXPECT_FALSE(dialog().isVisible());
    // Ctrl+] stored one Measurements row with both converted values.
    EXPECT_EQ(
        TableRows::column(db(), QStringLiteral("SELECT Activity || '|' || Weight || '|' || Length FROM Activity")),
        QStringList{QStringLiteral("Measurements|453.592|60.96")});
    // The page's weight view shows the stored weight.
    EXPECT_EQ(child<QLineEdit>(&page(), "activityWeightView")->text(), QStringLiteral("453.592"));
    EXPECT_TRUE(prompter.texts().isEmpty());
}
