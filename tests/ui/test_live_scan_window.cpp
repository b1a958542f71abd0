// The main window's scan box driven as a scanner drives it, one typed character at a time: animals come up, quick
// posts are stored, the dialog waits for the male or the follicle size, a clutch comes up for its hatch, labels are
// printed; and the commands that lead to the box.
#include "activity_dialog.h"
#include "activity_window_fixture.h"
#include "animal_record.h"
#include "clutch_data_page.h"
#include "date_text.h"
#include "recording_output.h"
#include "report_menu.h"
#include "table_rows.h"
#include "test_animals.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>
#include <QTest>

namespace {

using GuiTest::child;

class LiveScanTest : public ActivityWindowTest
{
protected:
    LiveScanTest() : ActivityWindowTest(false) {}

    void SetUp() override
    {
        const QByteArray platform = qgetenv("VEXLO_TEST_PLATFORM");
        if (!platform.isEmpty()) {
            ASSERT_EQ(QGuiApplication::platformName(), QString::fromLatin1(platform));
        }
        ActivityWindowTest::SetUp();
        animal("F1", "F", "000000001");
        animal("M1", "M", "000000002");
        animal("H1", "F", "000000003", true);
        window.animalRecord().refresh();
        window.showCurrentAnimal();
        window.reportMenu()->setOutputFactory([this](std::function<void()> finished) {
            return std::make_unique<RecordingOutput>(runs, std::move(finished));
        });
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    void TearDown() override { EXPECT_EQ(prompter.pendingAnswers(), 0u); }

    void animal(const char* id, const char* sex, const char* code, bool inactive = false)
    {
        addAnimal(db(), QString::fromLatin1(id),
                  keptAnimal(QString::fromLatin1(id), QString::fromLatin1(sex), QStringLiteral("Python regius"),
                             QStringLiteral("Ball Python"), QString(), inactive));
        TableRows::insert(db(), QStringLiteral("mastercodes"), {{"Code", code}, {"Id", id}});
    }
    QLineEdit* box() { return child<QLineEdit>(&window, "scanBox"); }
    /**
     * Types the text into the scan box character by character, as the scanner does, a second after the last scan
     * (so the rows, read back in key order, are in the order scanned).
     */
    void scan(const QString& text)
    {
        ws.clock().setFixed(ws.clock().now().addSecs(1));
        QTest::keyClicks(box(), text);
    }
    /** The animal's rows as "Activity|FoodType|FoodRefused|PairedWith", in key order. */
    QStringList rows(const QString& id)
    {
        return TableRows::column(db(),
                                 QStringLiteral("SELECT Activity || '|' || COALESCE(FoodType, '') || '|' || "
                                                "COALESCE(FoodRefused, 0) || '|' || COALESCE(PairedWith, '') "
                                                "FROM Activity WHERE Id = ? ORDER BY Stamp"),
                                 {id});
    }

    /**
     * Sends the text key by key as the X server delivers a scanner's keys: each to the widget that has the keyboard
     * at that moment. A key that arrives while no widget of the program has it is lost, as it is for a keeper.
     */
    void scanKeys(const QString& text)
    {
        ws.clock().setFixed(ws.clock().now().addSecs(1));
        for (const QChar c : text) {
            if (QWidget* target = QApplication::focusWidget())
                QTest::keyClick(target, c.toLatin1());
        }
    }
    /** Enter from the scanner, to the widget that has the keyboard. */
    void scanEnter()
    {
        if (QWidget* target = QApplication::focusWidget())
            QTest::keyClick(target, Qt::Key_Return);
    }
    /** Waits until the window manager has handed the keyboard on after a scan; true when the scan box has it. */
    bool scanBoxKeepsTheKeyboard()
    {
        QTest::qWait(150);
        return QTest::qWaitFor(
            [this] { return QApplication::activeWindow() == &window && QApplication::focusWidget() == box(); }, 2000);
    }

    /** Waits until the window manager has given the activity dialog the keyboard. */
    bool dialogHasTheKeyboard()
    {
        return QTest::qWaitFor([this] { return QApplication::activeWindow() == &dialog(); }, 3000);
    }

    std::vector<RecordedRun> runs;
};

// The roads of a feeding night: the female's code brings her up; SHED and SUBC are stored at once; a food code
// stores a feeding of that item; REFU marks it refused; WGHT leaves the dialog open; PAIR waits in the dialog's scan
// box and the male's code stores the row; FOLL waits in the follicle size; the separator is removed.
TEST_F(LiveScanTest, ScansPostForTheAnimalTheyBringUp)
{
    // Entering the box clears it.
    child<QWidget>(&window, "activityGrid")->setFocus();
    box()->setText(QStringLiteral("Scanning Box"));
    box()->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([this] { return box()->hasFocus(); }, 2000));
    EXPECT_TRUE(box()->text().isEmpty());

    scan(QStringLiteral("000000001"));
    EXPECT_EQ(window.animalRecord().currentId(), QStringLiteral("F1"));
    EXPECT_EQ(page().animalId(), QStringLiteral("F1"));
    EXPECT_TRUE(box()->text().isEmpty());

    TableRows::insert(db(), QStringLiteral("fooditems"), {{"Itemname", "Jumbo Rat"}, {"code", "00999"}});
    scan(QStringLiteral("SHED"));
    scan(QStringLiteral("^"));
    EXPECT_TRUE(box()->text().isEmpty());
    scan(QStringLiteral("subc"));
    scan(QStringLiteral("FEED00999"));
    EXPECT_FALSE(dialog().isVisible());
    EXPECT_EQ(rows("F1"), (QStringList{"Shed||0|", "Substrate Change||0|", "Feed|Jumbo Rat|0|"}));
    scan(QStringLiteral("REFU"));
    EXPECT_EQ(rows("F1").value(2), QStringLiteral("Feed|Jumbo Rat|1|"));

    scan(QStringLiteral("WGHT"));
    ASSERT_TRUE(dialog().isVisible());
    EXPECT_EQ(child<QComboBox>(&dialog(), "activityBox")->currentText(), QStringLiteral("Measurements"));
    static_cast<QDialog&>(dialog()).reject();
    EXPECT_FALSE(dialog().isVisible());

    scan(QStringLiteral("PAIR"));
    ASSERT_TRUE(dialog().isVisible());
    EXPECT_EQ(child<QComboBox>(&dialog(), "activityBox")->currentText(), QStringLiteral("Pairing"));
    auto* maleBox = child<QLineEdit>(&dialog(), "activityScanBox");
    EXPECT_TRUE(maleBox->isVisible());
    EXPECT_TRUE(QTest::qWaitFor([maleBox] { return maleBox->hasFocus(); }, 2000));
    EXPECT_TRUE(box()->text().isEmpty());
    QTest::keyClicks(maleBox, QStringLiteral("000000002"));
    EXPECT_FALSE(dialog().isVisible());
    EXPECT_EQ(rows("F1").value(3), QStringLiteral("Pairing||0|M1"));

    scan(QStringLiteral("FOLL"));
    ASSERT_TRUE(dialog().isVisible());
    EXPECT_EQ(child<QComboBox>(&dialog(), "activityBox")->currentText(), QStringLiteral("Follicles"));
    EXPECT_FALSE(child<QLineEdit>(&dialog(), "activityScanBox")->isVisible());
    auto* follicle = child<QLineEdit>(&dialog(), "follicleSizeEdit");
    // The dialog's focus: the keeper's next keys go into the follicle size once the dialog is active.
    EXPECT_EQ(dialog().focusWidget(), follicle);
    static_cast<QDialog&>(dialog()).reject();
    EXPECT_EQ(rows("F1").size(), 4);
    EXPECT_TRUE(prompter.texts().isEmpty()) << prompter.texts().join('\n').toStdString();
}

// The three messages of a scanned code, each followed by an empty box; the animal shown stays as it was.
TEST_F(LiveScanTest, CodesThatBringNoAnimalUpSaySo)
{
    ASSERT_TRUE(db().exec(QStringLiteral("DELETE FROM fooditems WHERE code = '00012'")));
    trigger("actionHideInactives");
    scan(QStringLiteral("000000001"));
    ASSERT_EQ(window.animalRecord().currentId(), QStringLiteral("F1"));
    scan(QStringLiteral("000000003"));
    scan(QStringLiteral("000000077"));
    scan(QStringLiteral("FEED00012"));
    EXPECT_EQ(prompter.texts(),
              (QStringList{"Master Record NOT Found for H1", "Scan Code Not Found in System for 000000077",
                           "Scan error.  No Food Item 00012"}));
    EXPECT_EQ(window.animalRecord().currentId(), QStringLiteral("F1"));
    // The unknown food leaves the feeding to the keeper: the dialog waits on a Feed row, nothing is stored.
    ASSERT_TRUE(dialog().isVisible());
    EXPECT_EQ(child<QComboBox>(&dialog(), "activityBox")->currentText(), QStringLiteral("Feed"));
    static_cast<QDialog&>(dialog()).reject();
    EXPECT_TRUE(rows("F1").isEmpty());
    EXPECT_TRUE(box()->text().isEmpty());
}

// EGG and the clutch barcode bring the dam's clutch up on "Clutch Data" in edit, with today's hatch date and the
// focus in "Final Number Hatchlings"; seven characters wait; nothing is stored before "Save Clutch".
TEST_F(LiveScanTest, ClutchBarcodeOpensTheClutchForItsHatch)
{
    const QString clutchId = QStringLiteral("BP26-1*F1");
    TableRows::insert(db(), QStringLiteral("Activity"),
                      {{"Id", "F1"},
                       {"Stamp", "202609012026-09-01 08:00:00"},
                       {"Date", "2026-09-01"},
                       {"Activity", "Clutch (Eggs Laid)"},
                       {"ClutchID", clutchId}});
    TableRows::insert(db(), QStringLiteral("Clutch"),
                      {{"FemaleID", "F1"},
                       {"ClutchID", clutchId},
                       {"Date", "2026-09-01"},
                       {"LiveOrEggs", "Eggs"},
                       {"barcode", "00017"}});
    scan(QStringLiteral("000000002"));
    ASSERT_EQ(window.animalRecord().currentId(), QStringLiteral("M1"));

    scan(QStringLiteral("EGG0001"));
    EXPECT_EQ(box()->text(), QStringLiteral("EGG0001"));
    box()->clear();
    scan(QStringLiteral("EGG00017"));
    EXPECT_TRUE(box()->text().isEmpty());
    EXPECT_EQ(window.animalRecord().currentId(), QStringLiteral("F1"));
    ClutchDataPage* tab = window.clutchDataPage();
    EXPECT_EQ(child<QTabWidget>(&window, "tabs")->currentWidget(), tab);
    EXPECT_EQ(tab->clutchId(), clutchId);
    EXPECT_TRUE(tab->isEditing());
    EXPECT_EQ(child<QLineEdit>(tab, "actualHatchEdit")->text(), DateText::display(QDate(2026, 12, 13), true));
    auto* finalNumber = child<QLineEdit>(tab, "clutchFinalHatchlings");
    EXPECT_TRUE(finalNumber->isEnabled());
    EXPECT_TRUE(QTest::qWaitFor([finalNumber] { return finalNumber->hasFocus(); }, 2000));
    EXPECT_TRUE(db().scalar(QStringLiteral("SELECT FirstEggPiping FROM Clutch")).isNull());
    EXPECT_TRUE(prompter.texts().isEmpty());
}

// PRINT, EXPORT and EGGLAY print the current animal's labels, in upper or lower case.
TEST_F(LiveScanTest, LabelWordsPrintTheCurrentAnimalsLabels)
{
    scan(QStringLiteral("000000001"));
    scan(QStringLiteral("PRINT"));
    scan(QStringLiteral("export"));
    scan(QStringLiteral("EGGLAY"));
    ASSERT_EQ(runs.size(), 3u) << prompter.texts().join('\n').toStdString();
    const char* reports[] = {"barcodelabelsingleroll.rpt", "velmarkexportlabel.rpt", "egghistory.rpt"};
    for (size_t i = 0; i < runs.size(); ++i) {
        EXPECT_EQ(runs[i].request.report, QString::fromLatin1(reports[i]));
        EXPECT_EQ(runs[i].request.selection.value_or(QString()), QStringLiteral(R"({Master.Id} = "F1")"));
    }
    EXPECT_TRUE(box()->text().isEmpty());
}

// "Live Scan" (F5) and "Wakeup" (Ctrl+6) put the focus into the emptied box; "Tools" holds the scanner's keys.
TEST_F(LiveScanTest, CommandsLeadToTheScanBox)
{
    QStringList tools;
    for (const QAction* a : child<QMenu>(&window, "menuTools")->actions())
        tools << a->text() + QLatin1Char(' ') + a->shortcut().toString();
    EXPECT_EQ(tools, (QStringList{"Wakeup Ctrl+6", "SaveClutchInfo Ctrl+-", "GenTrack Ctrl+T"}));
    EXPECT_TRUE(window.menuBar()->actions().contains(child<QAction>(&window, "actionLiveScan")));

    for (const QKeyCombination keys : {QKeyCombination(Qt::Key_F5), QKeyCombination(Qt::CTRL | Qt::Key_6)}) {
        SCOPED_TRACE(QKeySequence(keys).toString().toStdString());
        auto* notes = child<QWidget>(&window, "activityGrid");
        notes->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([notes] { return notes->hasFocus(); }, 2000));
        box()->setText(QStringLiteral("SH"));
        QTest::keyClick(QApplication::focusWidget(), keys.key(), keys.keyboardModifiers());
        EXPECT_TRUE(QTest::qWaitFor([this] { return box()->hasFocus(); }, 2000));
        EXPECT_TRUE(box()->text().isEmpty());
    }
}

// A scanner that types S, H, E and D one at a time: the shed is stored when the fourth character arrives, and a
// token separator typed into the emptied box is removed at once. Run offscreen and with real keys on X11.
TEST_F(LiveScanTest, KeysTypedOneAtATimePostAShedAtTheFourth)
{
    scan(QStringLiteral("000000001"));
    box()->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([this] { return box()->hasFocus(); }, 2000));
    const struct
    {
        char key;
        const char* left;
        int rows;
    } steps[] = {{'S', "S", 0}, {'H', "SH", 0}, {'E', "SHE", 0}, {'D', "", 1}, {'^', "", 1}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.key);
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : box(), s.key);
        EXPECT_EQ(box()->text(), QString::fromLatin1(s.left));
        EXPECT_EQ(rows("F1").size(), s.rows);
    }
    EXPECT_EQ(rows("F1"), QStringList{"Shed||0|"});
    EXPECT_FALSE(dialog().isVisible());
}

// A feeding night under a window manager: after every scan that is stored at once the main window keeps the keyboard
// in its scan box, so the next animal's label is taken; the printed "WGHT^" and "FOLL^" labels, then the number and
// Enter, store the measurement and the follicle size and hand the keyboard back to the scan box.
TEST_F(LiveScanTest, ScanBoxKeepsTheKeyboardScanAfterScan)
{
    box()->setFocus();
    ASSERT_TRUE(scanBoxKeepsTheKeyboard());
    scanKeys(QStringLiteral("000000001"));
    ASSERT_EQ(page().animalId(), QStringLiteral("F1"));

    for (const char* word : {"SHED^", "URAT^", "DEFE^", "OPAQ^"}) {
        SCOPED_TRACE(word);
        scanKeys(QString::fromLatin1(word));
        EXPECT_TRUE(scanBoxKeepsTheKeyboard())
            << "keyboard with "
            << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString()
                                            : std::string("no widget"));
        EXPECT_TRUE(box()->text().isEmpty());
    }
    EXPECT_EQ(rows("F1"), (QStringList{"Shed||0|", "Urate||0|", "Defecate||0|", "Opaque||0|"}));

    // The next animal's label is taken, and so is F5.
    scanKeys(QStringLiteral("000000002"));
    EXPECT_EQ(page().animalId(), QStringLiteral("M1"));
    scanKeys(QStringLiteral("SHED^"));
    ASSERT_TRUE(scanBoxKeepsTheKeyboard());
    EXPECT_EQ(rows("M1"), QStringList{"Shed||0|"});
    scanKeys(QStringLiteral("000000001"));
    EXPECT_EQ(page().animalId(), QStringLiteral("F1"));

    // "WGHT^", the grams, Enter: the dialog takes the grams once it is in front; the label's separator is dropped.
    scanKeys(QStringLiteral("WGHT"));
    ASSERT_TRUE(dialogHasTheKeyboard());
    scanKeys(QStringLiteral("^350"));
    EXPECT_EQ(child<QLineEdit>(&dialog(), "weightEdit")->text(), QStringLiteral("350"))
        << "keyboard with "
        << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString()
                                        : std::string("no widget"));
    scanEnter();
    EXPECT_FALSE(dialog().isVisible());
    EXPECT_EQ(TableRows::column(db(), QStringLiteral("SELECT Activity || '|' || Weight FROM Activity "
                                                     "WHERE Id = 'F1' AND Activity = 'Measurements'")),
              QStringList{QStringLiteral("Measurements|350.0")});
    EXPECT_TRUE(scanBoxKeepsTheKeyboard());

    // "FOLL^", the size, Enter.
    scanKeys(QStringLiteral("FOLL"));
    ASSERT_TRUE(dialogHasTheKeyboard());
    scanKeys(QStringLiteral("^12"));
    scanEnter();
    EXPECT_FALSE(dialog().isVisible());
    EXPECT_EQ(TableRows::column(db(), QStringLiteral("SELECT Activity || '|' || Length FROM Activity "
                                                     "WHERE Id = 'F1' AND Activity = 'Follicles'")),
              QStringList{QStringLiteral("Follicles|12.0")});
    EXPECT_TRUE(scanBoxKeepsTheKeyboard());
    scanKeys(QStringLiteral("000000002"));
    EXPECT_EQ(page().animalId(), QStringLiteral("M1"));
    EXPECT_TRUE(prompter.texts().isEmpty()) << prompter.texts().join('\n').toStdString();
}

} // namespace
