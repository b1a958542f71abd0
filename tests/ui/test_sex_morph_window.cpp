/*
 * Drives the sex-and-morph window with real mouse and key events and checks its grid, its morph
 * drop-down and what Post writes to the Master table. SetUp builds every test's data: three stored
 * morphs, female F1, clutch C1 with generated tracking and three hatchlings, and clutch C2 without
 * generated tracking. Tests call open() before touching widgets, and keyTarget() needs the window
 * active because it sends keys to the current focus widget. table() and stored() flatten rows into
 * "Id/Sex/Morph" strings so that the grid and the database compare as plain lists. The
 * ScriptedPrompter records each message the window shows and hands back queued answers, so tests
 * check prompts by their text.
 */
#include "database.h"
#include "gui_test.h"
#include "scripted_prompter.h"
#include "sex_morph_window.h"
#include "test_animals.h"
#include "test_home.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

using GuiTest::child;
using GuiTest::click;

namespace {

/**
 * The window on a female F1 whose egg clutch of three has generated hatchlings H1..H3, with the morphs Kingpin,
 * Banana and Killer stored in that order. Run under X11 as well (tests/ui/CMakeLists.txt), with real key events.
 */
class SexMorphWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // When VEXLO_TEST_PLATFORM is set, the test fails at once unless Qt really runs on that
        // platform, so a run meant for X11 cannot pass on another platform.
        const QByteArray platform = qgetenv("VEXLO_TEST_PLATFORM");
        if (!platform.isEmpty()) {
            ASSERT_EQ(QGuiApplication::platformName(), QString::fromLatin1(platform));
        }
        prompter.watch(db);
        // The table is emptied first so the combo holds exactly these three morphs. They are
        // inserted as Kingpin, Banana, Killer, so the sorted order the tests expect (Banana,
        // Killer, Kingpin) shows that the window sorts them itself.
        ASSERT_TRUE(db.exec(QStringLiteral("DELETE FROM morph")));
        for (const char* morph : {"Kingpin", "Banana", "Killer"})
            ASSERT_TRUE(db.exec(QStringLiteral("INSERT INTO morph (CommonName, Morph, Code) VALUES (?, ?, '00001')"),
                                {QStringLiteral("Ball Python"), QString::fromLatin1(morph)}));
        addAnimal(db, QStringLiteral("F1"),
                  keptAnimal(QStringLiteral("F1"), QStringLiteral("F"), QStringLiteral("Python regius"),
                             QStringLiteral("Ball Python")));
        // Both clutches report 3 final hatchlings; only TrackingGenerated (1 for C1, 0 for C2)
        // tells them apart when showForClutch decides whether to open.
        for (const auto& [id, generated] : {std::pair{"C1", 1}, std::pair{"C2", 0}})
            ASSERT_TRUE(db.exec(QStringLiteral("INSERT INTO Clutch (FemaleID, ClutchID, LiveOrEggs, TrackingGenerated, "
                                               "FinalNumberHatchlings) VALUES ('F1', ?, 'Eggs', ?, 3)"),
                                {QString::fromLatin1(id), generated}));
        // Hatchlings are stored with Sex U and no morph, all in C1. The grid still starts with
        // blank sex and morph cells, and stored() reads "H1/U/" when nothing is posted.
        for (const char* id : {"H1", "H2", "H3"})
            addAnimal(db, QString::fromLatin1(id),
                      keptAnimal(QString::fromLatin1(id), QStringLiteral("U"), QStringLiteral("Python regius"),
                                 QStringLiteral("Ball Python")),
                      {{QStringLiteral("ClutchID"), QStringLiteral("C1")}});
    }

    void open()
    {
        ASSERT_TRUE(window.showForClutch(QStringLiteral("F1"), QStringLiteral("C1")));
        window.activateWindow();
        // Waiting for activation matters because keyTarget() reads QApplication::focusWidget,
        // which stays unset while the window is inactive.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    QLineEdit* morphEdit() { return child<QComboBox>(&window, "morphCombo")->lineEdit(); }
    /** The widget the window system hands keys to: the combo box holds the focus for its line edit. */
    QWidget* keyTarget()
    {
        // Keys go to the focus widget rather than straight to the line edit, so they reach
        // whichever widget would get them from a real keyboard, including the open drop-down.
        QWidget* focus = QApplication::focusWidget();
        EXPECT_NE(focus, nullptr);
        return focus;
    }
    QStringList table()
    {
        // Columns 0 to 2 are read as Id, sex and morph, so every one of those cells must hold an
        // item, or this dereferences null.
        auto* grid = child<QTableWidget>(&window, "sexMorphTable");
        QStringList rows;
        for (int r = 0; r < grid->rowCount(); ++r)
            rows << grid->item(r, 0)->text() + QLatin1Char('/') + grid->item(r, 1)->text() + QLatin1Char('/') +
                        grid->item(r, 2)->text();
        return rows;
    }
    QStringList stored()
    {
        QStringList rows;
        QSqlQuery q;
        // LIKE 'H%' keeps F1 out, and ORDER BY Id puts H1..H3 in the grid's order, giving for
        // example "H1/M/Banana".
        EXPECT_TRUE(db.select(q, QStringLiteral("SELECT Id, Sex, Morph FROM Master WHERE Id LIKE 'H%' ORDER BY Id")));
        while (q.next())
            rows << q.value(0).toString() + QLatin1Char('/') + q.value(1).toString() + QLatin1Char('/') +
                        q.value(2).toString();
        return rows;
    }
    void chooseNumber(const char* button, int number)
    {
        click(&window, button);
        auto* list = child<QListWidget>(&window, "numberList");
        ASSERT_TRUE(list->isVisible());
        // The list offers 0 through 20 (21 items), so item(number) is the row showing that number:
        // chooseNumber(..., 2) clicks the "2".
        EXPECT_EQ(list->count(), 21);
        EXPECT_EQ(list->item(20)->text(), QStringLiteral("20"));
        QListWidgetItem* item = list->item(number);
        // The item is clicked at its centre in viewport coordinates, as a mouse would, instead of
        // setting the current row; the list is expected to hide after the pick.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
        EXPECT_FALSE(list->isVisible());
    }
    void closePopup()
    {
        auto* combo = child<QComboBox>(&window, "morphCombo");
        // QTRY_VERIFY polls until the view is hidden, so later clicks land on the window's buttons
        // rather than on the drop-down.
        combo->hidePopup();
        QTRY_VERIFY(!combo->view()->isVisible());
    }

    // Members are initialised in declaration order: db refers into home's workspace and window
    // takes db and prompter, so home must stay first and window last.
    TestHome home;
    Database& db = home.workspace().db();
    ScriptedPrompter prompter;
    SexMorphWindow window{db, prompter};
};

} // namespace

TEST_F(SexMorphWindowTest, OpensOnlyForGeneratedHatchlings)
{
    // C2 has no generated tracking, so the window refuses to open, stays hidden and shows exactly
    // one message.
    EXPECT_FALSE(window.showForClutch(QStringLiteral("F1"), QStringLiteral("C2")));
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(prompter.texts(), QStringList{"You must generate hatchlings first."});

    open();
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // The title carries C1's FinalNumberHatchlings of 3.
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Clutch Total = 3"));
    auto* grid = child<QTableWidget>(&window, "sexMorphTable");
    EXPECT_EQ(grid->horizontalHeaderItem(1)->text(), QStringLiteral("SEX"));
    EXPECT_EQ(table(), (QStringList{"H1//", "H2//", "H3//"}));
    auto* combo = child<QComboBox>(&window, "morphCombo");
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    EXPECT_EQ(items, (QStringList{"Banana", "Killer", "Kingpin"}));
}

// A keeper's round: a count from the "#" list, a morph from the letter buttons, Add, then typed counts, Add and
// Post; the window closes and says so.
TEST_F(SexMorphWindowTest, AddAndPostWithButtons)
{
    open();
    QSignalSpy posted(&window, &SexMorphWindow::posted);
    chooseNumber("malesNumberButton", 2);
    EXPECT_EQ(child<QLineEdit>(&window, "malesEdit")->text(), QStringLiteral("2"));
    // With CAPS checked, letter B types a capital B, which completes to Banana with "anana"
    // selected and the drop-down open.
    click(&window, "capsButton");
    click(&window, "letterB");
    EXPECT_EQ(morphEdit()->text(), QStringLiteral("Banana"));
    EXPECT_EQ(morphEdit()->selectedText(), QStringLiteral("anana"));
    EXPECT_TRUE(child<QComboBox>(&window, "morphCombo")->view()->isVisible());
    closePopup();
    // Add gives the 2 males to the first two hatchlings without a sex, H1 and H2, then resets the
    // males count to 0 and empties the morph.
    click(&window, "addButton");
    EXPECT_EQ(table(), (QStringList{"H1/M/Banana", "H2/M/Banana", "H3//"}));
    EXPECT_EQ(child<QLineEdit>(&window, "malesEdit")->text(), QStringLiteral("0"));
    EXPECT_TRUE(morphEdit()->text().isEmpty());

    auto* females = child<QLineEdit>(&window, "femalesEdit");
    // Clicking the field selects its "0", so the typed "1" replaces it instead of making "01".
    QTest::mouseClick(females, Qt::LeftButton);
    QTRY_COMPARE(females->selectedText(), QStringLiteral("0"));
    QTest::keyClicks(females, QStringLiteral("1"));
    // With the morph left empty, Add records Normal, so H3 becomes F/Normal.
    click(&window, "addButton");
    EXPECT_EQ(table(), (QStringList{"H1/M/Banana", "H2/M/Banana", "H3/F/Normal"}));

    click(&window, "postButton");
    EXPECT_EQ(posted.count(), 1);
    EXPECT_FALSE(window.isVisible());
    // Post writes the grid rows to Master, emits posted once, hides the window and shows no
    // message.
    EXPECT_EQ(stored(), (QStringList{"H1/M/Banana", "H2/M/Banana", "H3/F/Normal"}));
    EXPECT_TRUE(prompter.texts().isEmpty());
}

TEST_F(SexMorphWindowTest, CancelWritesNothing)
{
    open();
    QSignalSpy posted(&window, &SexMorphWindow::posted);
    chooseNumber("unsexedNumberButton", 3);
    click(&window, "addButton");
    EXPECT_EQ(table(), (QStringList{"H1/U/Normal", "H2/U/Normal", "H3/U/Normal"}));
    morphEdit()->setFocus();
    QTRY_VERIFY(morphEdit()->hasFocus());
    // No morph starts with Z, so nothing completes and "Zebra" stays as typed. Cancel then closes
    // without asking about a new morph, leaving morph at 3 rows and Master unchanged.
    QTest::keyClicks(keyTarget(), QStringLiteral("Zebra"));
    EXPECT_EQ(morphEdit()->text(), QStringLiteral("Zebra"));
    click(&window, "cancelButton");
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(posted.count(), 0);
    EXPECT_EQ(stored(), (QStringList{"H1/U/", "H2/U/", "H3/U/"}));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM morph")).toInt(), 3);
    EXPECT_TRUE(prompter.texts().isEmpty());
}

// Typing completes to the first morph of the sorted list beginning with the text, selecting the rest so that typing
// on replaces it; Backspace does not complete. The letter buttons type small letters without CAPS.
TEST_F(SexMorphWindowTest, TypeAheadWithRealKeys)
{
    open();
    QLineEdit* edit = morphEdit();
    edit->setFocus();
    QTRY_VERIFY(edit->hasFocus());
    // In the sorted list the first morph beginning with K is Killer, so typing "K" gives "Killer"
    // with "iller" selected. "i" replaces the selection and still gives Killer; "n" makes "Kin",
    // which completes to Kingpin with "gpin" selected.
    QTest::keyClick(keyTarget(), Qt::Key_K);
    EXPECT_EQ(edit->text(), QStringLiteral("Killer"));
    EXPECT_EQ(edit->selectedText(), QStringLiteral("iller"));
    QTest::keyClick(keyTarget(), Qt::Key_I);
    QTest::keyClick(keyTarget(), Qt::Key_N);
    EXPECT_EQ(edit->text(), QStringLiteral("Kingpin"));
    EXPECT_EQ(edit->selectedText(), QStringLiteral("gpin"));
    // The first Backspace removes only the selected "gpin"; the second removes "n" and does not
    // complete again.
    QTest::keyClick(keyTarget(), Qt::Key_Backspace);
    EXPECT_EQ(edit->text(), QStringLiteral("Kin"));
    QTest::keyClick(keyTarget(), Qt::Key_Backspace);
    EXPECT_EQ(edit->text(), QStringLiteral("Ki"));
    EXPECT_TRUE(edit->selectedText().isEmpty());

    click(&window, "clearMorphButton");
    EXPECT_TRUE(edit->text().isEmpty());
    EXPECT_TRUE(edit->hasFocus());
    ASSERT_FALSE(child<QPushButton>(&window, "capsButton")->isChecked());
    // A letter with no morph stays as the small letter typed.
    click(&window, "letterZ");
    EXPECT_EQ(edit->text(), QStringLiteral("z"));
    closePopup();
    // A small "k" still completes to Killer, so matching ignores case and the text takes the
    // morph's own capital.
    click(&window, "letterK");
    EXPECT_EQ(edit->text(), QStringLiteral("Killer"));
    EXPECT_EQ(edit->selectedText(), QStringLiteral("iller"));
    closePopup();
    EXPECT_TRUE(prompter.texts().isEmpty());
}

// After a letter button the drop-down is open and has the keys: what is typed goes on into the morph text and its
// completion, and Enter takes the morph the text completed to ("K", "in", Enter: Kingpin, not the list's own
// search). A text naming no morph keeps Enter from taking another.
TEST_F(SexMorphWindowTest, KeysTypedIntoTheOpenDropDownGoOnIntoTheMorph)
{
    open();
    auto* combo = child<QComboBox>(&window, "morphCombo");
    child<QLineEdit>(&window, "malesEdit")->setText(QStringLiteral("1"));
    click(&window, "letterK");
    ASSERT_TRUE(combo->view()->isVisible());
    EXPECT_EQ(morphEdit()->text(), QStringLiteral("Killer"));
    // "in" replaces the selected "iller", so "Kin" completes to Kingpin, as in the previous test.
    QTest::keyClicks(keyTarget(), QStringLiteral("in"));
    EXPECT_EQ(morphEdit()->text(), QStringLiteral("Kingpin"));
    // Enter keeps the completed Kingpin rather than the popup's current row; with males at 1, Add
    // fills only H1.
    QTest::keyClick(keyTarget(), Qt::Key_Enter);
    QTRY_VERIFY(!combo->view()->isVisible());
    EXPECT_EQ(morphEdit()->text(), QStringLiteral("Kingpin"));
    click(&window, "addButton");
    EXPECT_EQ(table(), (QStringList{"H1/M/Kingpin", "H2//", "H3//"}));

    child<QLineEdit>(&window, "femalesEdit")->setText(QStringLiteral("1"));
    click(&window, "letterB");
    ASSERT_TRUE(combo->view()->isVisible());
    // "o" replaces the selected "anana", giving "Bo", which matches no morph, so "Box" stays with
    // the capital from the completion.
    QTest::keyClicks(keyTarget(), QStringLiteral("ox"));
    EXPECT_EQ(morphEdit()->text(), QStringLiteral("Box")); // the completion's capital stays
    QTest::keyClick(keyTarget(), Qt::Key_Backspace);
    QTest::keyClick(keyTarget(), Qt::Key_Backspace);
    EXPECT_EQ(morphEdit()->text(), QStringLiteral("B"));
    QTest::keyClicks(keyTarget(), QStringLiteral("a"));
    EXPECT_EQ(morphEdit()->text(), QStringLiteral("Banana"));
    QTest::keyClick(keyTarget(), Qt::Key_Return);
    QTRY_VERIFY(!combo->view()->isVisible());
    click(&window, "addButton");
    click(&window, "postButton");
    // H3 was never added, so Post leaves it at U with no morph.
    EXPECT_EQ(stored(), (QStringList{"H1/M/Kingpin", "H2/F/Banana", "H3/U/"}));
    EXPECT_TRUE(prompter.texts().isEmpty()) << prompter.texts().join('\n').toStdString();
}

// Leaving a morph not listed asks once; Cancel empties it and keeps the focus there, Yes adds it and Add uses it.
TEST_F(SexMorphWindowTest, NewMorphQuestionOnLeaving)
{
    open();
    QLineEdit* edit = morphEdit();
    edit->setFocus();
    QTRY_VERIFY(edit->hasFocus());
    QTest::keyClicks(keyTarget(), QStringLiteral("Zebra"));
    // The queued Cancel answers the question raised when focus leaves the unlisted "Zebra"; the
    // text is emptied and focus goes back to the morph edit.
    prompter.queueAnswer(Prompter::Answer::Cancel);
    child<QLineEdit>(&window, "malesEdit")->setFocus();
    EXPECT_TRUE(edit->text().isEmpty());
    EXPECT_TRUE(edit->hasFocus());
    EXPECT_EQ(prompter.texts(), QStringList{"This is a NEW Morph! Create New Morph Record?"});

    prompter.clear();
    // Focus is back in the morph edit, so these keys go to it again.
    QTest::keyClicks(keyTarget(), QStringLiteral("Zebra"));
    child<QLineEdit>(&window, "malesEdit")->setText(QStringLiteral("1"));
    prompter.queueAnswer(Prompter::Answer::Yes);
    // Add asks again about the unlisted morph; the Yes answer is used up (no answers left), adds
    // one Zebra morph row, and Zebra goes to H1.
    click(&window, "addButton");
    EXPECT_EQ(prompter.texts(), QStringList{"This is a NEW Morph! Create New Morph Record?"});
    EXPECT_EQ(prompter.pendingAnswers(), 0u);
    EXPECT_EQ(table(), (QStringList{"H1/M/Zebra", "H2//", "H3//"}));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM morph WHERE Morph = 'Zebra'")).toInt(), 1);
}

// A count that is not a number names the count and leaves the table as it was.
TEST_F(SexMorphWindowTest, BadCountChangesNoRow)
{
    open();
    // "two" fails the whole-number check. The message quotes the field's label and its value, and
    // both the table and the field's text stay as they were.
    child<QLineEdit>(&window, "malesEdit")->setText(QStringLiteral("two"));
    click(&window, "addButton");
    EXPECT_EQ(prompter.texts(),
              QStringList{"\"Number of MALES:\" must be a whole number of 0 or more; \"two\" is not. No row was "
                          "changed."});
    EXPECT_EQ(table(), (QStringList{"H1//", "H2//", "H3//"}));
    EXPECT_EQ(child<QLineEdit>(&window, "malesEdit")->text(), QStringLiteral("two"));
}
