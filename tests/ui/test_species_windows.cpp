/*
 * Drives the species windows of the main window through their object names. A fixture seeds two
 * species with one morph each and one animal of each species, then starts a MainWindow whose
 * messages go to a scripted prompter. Each test opens a dialog, finds it as a child of the window,
 * and clicks or types into it with QTest. It then checks the rows the list widgets show, the texts
 * the prompter recorded, and what the database or the window's animal record holds. An answer must
 * be queued on the prompter before the click that raises its question, and prompter.clear() keeps
 * one step's messages apart from the next.
 */
#include "animal_record.h"
#include "database.h"
#include "main_window.h"
#include "main_window_start.h"
#include "scripted_prompter.h"
#include "setup_dialog.h"
#include "test_animals.h"
#include "test_home.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

/** The main window on a species list of two species, with a ball python A1 and a corn snake C1. */
class SpeciesWindows : public ::testing::Test
{
protected:
    // Runs before each test, after the members are built but before the window exists. Every row
    // is written first, so the window starts on exactly this data.
    void SetUp() override
    {
        // The rows go in through the home's workspace while the window and later checks use ws.
        // The first test's list of exactly two species shows that both reach the same stored data.
        Database& db = home.workspace().db();
        // Both tables are emptied first, so the lists the tests compare hold only the rows
        // inserted below.
        ASSERT_TRUE(db.exec(QStringLiteral("DELETE FROM Species")));
        ASSERT_TRUE(db.exec(QStringLiteral("DELETE FROM morph")));
        // The incubation days 58 and 60 are the values the tests later read back from the edit
        // field and the reference grid.
        ASSERT_TRUE(db.exec(QStringLiteral("INSERT INTO Species (CommonName, Species, IncubationDays, NextClutchNo) "
                                           "VALUES ('Ball Python', 'Python regius', 58, 4), "
                                           "('Corn Snake', 'Pantherophis guttatus', 60, 1)")));
        ASSERT_TRUE(db.exec(QStringLiteral("INSERT INTO morph (CommonName, Morph, Code) VALUES "
                                           "('Ball Python', 'Pastel', '00003'), ('Corn Snake', 'Amel', '00004')")));
        // A1 is a female Ball Python; it is the animal whose names the rename and the morph
        // look-up are expected to reach.
        addAnimal(db, QStringLiteral("A1"),
                  keptAnimal(QStringLiteral("A1"), QStringLiteral("F"), QStringLiteral("Python regius"),
                             QStringLiteral("Ball Python")));
        addAnimal(db, QStringLiteral("C1"),
                  keptAnimal(QStringLiteral("C1"), QStringLiteral("M"), QStringLiteral("Pantherophis guttatus"),
                             QStringLiteral("Corn Snake")));
        writeZvIni(home, false);
        prompter.watch(ws.db());
        // The window is built only after the data and settings exist, and it is handed the same
        // prompter the test scripts.
        window = std::make_unique<MainWindow>(ws, prompter, home.programFolder());
        startMainWindow(*window);
    }

    // Looks a child up by object name anywhere below the parent, since findChild searches
    // recursively.
    template <typename T> T* child(const QWidget* parent, const char* name)
    {
        T* found = parent->findChild<T*>(QString::fromLatin1(name));
        // EXPECT rather than ASSERT, because gtest's ASSERT macros only compile in functions
        // returning void. A missing child records a failure naming it, and null is still returned.
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    // Collects the item texts in row order, so a comparison also checks the order; an empty widget
    // gives an empty list.
    QStringList listed(QListWidget* list)
    {
        QStringList items;
        for (int i = 0; i < list->count(); ++i)
            items << list->item(i)->text();
        return items;
    }
    // Always reads a combo of the main window, not of a dialog, which is where the animal's shown
    // names appear.
    QString shown(const char* combo) { return child<QComboBox>(window.get(), combo)->currentText(); }
    static void doubleClick(QAbstractItemView* view, const QModelIndex& index)
    {
        // Item views take mouse events on their viewport, and visualRect gives the item's
        // rectangle in viewport coordinates, so its centre is a point on the item.
        const QPoint at = view->visualRect(index).center();
        // A single click at the same point comes first, so the double-click follows a click on
        // that item as a user's would.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
    }

    // Declared first so it is built before ws, whose initializer reads home.programFolder();
    // reordering these members would use home before its construction.
    TestHome home;
    Workspace ws{home.programFolder()};
    ScriptedPrompter prompter;
    // Declared last so it is destroyed first, before the prompter and workspace it was handed.
    std::unique_ptr<MainWindow> window;
};

} // namespace

// "Species List" opens the list once; renaming the current species asks, and Yes shows the animal's new names.
TEST_F(SpeciesWindows, RenamingFromTheSpeciesListReachesTheShownAnimal)
{
    QAction* menu = child<QAction>(window.get(), "actionSpeciesList");
    menu->trigger();
    // Triggered twice on purpose: the second trigger must reuse the open list instead of opening
    // another.
    menu->trigger();
    const QList<QDialog*> open = window->findChildren<QDialog*>(QStringLiteral("speciesWindow"));
    ASSERT_EQ(open.size(), 1);
    QDialog* species = open.first();
    EXPECT_EQ(listed(child<QListWidget>(species, "speciesGrid")), (QStringList{"Ball Python", "Corn Snake"}));
    // On opening, the morph grid holds the morphs of both species; it narrows to one species only
    // once the current row is changed below.
    EXPECT_EQ(listed(child<QListWidget>(species, "morphGrid")), (QStringList{"Amel", "Pastel"}));

    child<QListWidget>(species, "speciesGrid")->setCurrentRow(1);
    EXPECT_EQ(listed(child<QListWidget>(species, "morphGrid")), QStringList{"Amel"});
    child<QListWidget>(species, "speciesGrid")->setCurrentRow(0);
    EXPECT_EQ(listed(child<QListWidget>(species, "morphGrid")), QStringList{"Pastel"});
    // 58 is the Ball Python row's IncubationDays from SetUp, showing the edits follow the current
    // row.
    EXPECT_EQ(child<QLineEdit>(species, "incubationDaysEdit")->text(), QStringLiteral("58"));
    QLineEdit* name = child<QLineEdit>(species, "commonNameEdit");
    // Selecting all first makes the typed text replace the old name instead of being appended to
    // it.
    name->selectAll();
    QTest::keyClicks(name, QStringLiteral("Royal Python"));
    // Queued before the click because the prompter answers the question from its queue while the
    // click is still running.
    prompter.queueAnswer(Prompter::Answer::Yes);
    child<QPushButton>(species, "storeSpeciesButton")->click();
    // The question names both the old and the new pair of common and scientific names; here only
    // the common name changed.
    EXPECT_EQ(prompter.texts(), QStringList{"Update existing animal master records that match Ball Python and "
                                            "Python regius to Royal Python and Python regius?"});
    EXPECT_EQ(listed(child<QListWidget>(species, "speciesGrid")), (QStringList{"Royal Python", "Corn Snake"}));
    // The Pastel morph stays listed under the renamed species.
    EXPECT_EQ(listed(child<QListWidget>(species, "morphGrid")), QStringList{"Pastel"});
    // The main window's combo shows the new name, so the animal record shown there was updated by
    // the Yes.
    EXPECT_EQ(shown("commonNameCombo"), QStringLiteral("Royal Python"));

    // A new species row is stored without a question.
    prompter.clear();
    child<QPushButton>(species, "addSpeciesButton")->click();
    // Typed without selectAll, so Add must have left the name field empty; otherwise the new name
    // would be appended to the old one.
    QTest::keyClicks(name, QStringLiteral("Milk Snake"));
    child<QPushButton>(species, "storeSpeciesButton")->click();
    EXPECT_TRUE(prompter.shown().isEmpty());
    // The new species is appended at the end of the list rather than sorted in.
    EXPECT_EQ(listed(child<QListWidget>(species, "speciesGrid")),
              (QStringList{"Royal Python", "Corn Snake", "Milk Snake"}));
    species->close();
}

// An edit left pending when another species is clicked, or the window closed, is not lost: the keeper is asked; Yes
// stores it, No throws it away, and a refused store keeps the typed values on their own row.
TEST_F(SpeciesWindows, APendingEditIsSettledBeforeAnotherSpeciesShows)
{
    child<QAction>(window.get(), "actionSpeciesList")->trigger();
    auto* species = window->findChild<QDialog*>(QStringLiteral("speciesWindow"));
    ASSERT_NE(species, nullptr);
    auto* list = child<QListWidget>(species, "speciesGrid");
    QLineEdit* days = child<QLineEdit>(species, "incubationDaysEdit");
    // Clicks through the viewport at the item's centre, as a keeper would, rather than setting the
    // current row directly.
    const auto clickSpecies = [&](int row) {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
    };
    const auto typeInto = [](QLineEdit* edit, const QString& text) {
        edit->selectAll();
        QTest::keyClicks(edit, text);
    };
    // Reads the stored value back from the database with a bound parameter, so the checks see what
    // was stored rather than what the field shows.
    const auto storedDays = [&](const char* commonName) {
        return ws.db()
            .scalar(QStringLiteral("SELECT IncubationDays FROM Species WHERE CommonName = ?"),
                    {QString::fromLatin1(commonName)})
            .toString();
    };

    // The list opens on Ball Python, so the edits below belong to that row.
    ASSERT_EQ(list->currentRow(), 0);
    typeInto(days, QStringLiteral("61"));
    prompter.queueAnswer(Prompter::Answer::Yes);
    clickSpecies(1);
    EXPECT_EQ(prompter.texts(), QStringList{"Would you like to save changes?"});
    // Yes stored the pending 61 into Ball Python before the list moved on.
    EXPECT_EQ(storedDays("Ball Python"), QStringLiteral("61"));
    EXPECT_EQ(list->currentRow(), 1);
    // 60 is Corn Snake's stored value, so the fields were refilled for the clicked row.
    EXPECT_EQ(days->text(), QStringLiteral("60"));

    // No: the stored row stays as it was and the clicked species shows.
    prompter.clear();
    typeInto(days, QStringLiteral("70"));
    prompter.queueAnswer(Prompter::Answer::No);
    clickSpecies(0);
    EXPECT_EQ(prompter.texts(), QStringList{"Would you like to save changes?"});
    // No left Corn Snake's stored 60 untouched; the typed 70 was dropped.
    EXPECT_EQ(storedDays("Corn Snake"), QStringLiteral("60"));
    EXPECT_EQ(list->currentRow(), 0);
    // Ball Python shows 61, the value stored by the earlier Yes.
    EXPECT_EQ(days->text(), QStringLiteral("61"));

    // Nothing typed: nothing is asked.
    prompter.clear();
    // Moving in both directions with nothing typed raises no question at all.
    clickSpecies(1);
    clickSpecies(0);
    EXPECT_TRUE(prompter.shown().isEmpty());

    // A prefix wider than its field is refused: the list stays on the row the edits belong to, the text stays.
    QLineEdit* prefix = child<QLineEdit>(species, "clutchPrefixEdit");
    typeInto(prefix, QStringLiteral("BPYTHON"));
    prompter.queueAnswer(Prompter::Answer::Yes);
    clickSpecies(1);
    // Two messages: the save question and one more raised by the refused store.
    ASSERT_EQ(prompter.texts().size(), 2);
    EXPECT_EQ(list->currentRow(), 0);
    EXPECT_EQ(prefix->text(), QStringLiteral("BPYTHON"));
    // The refused prefix never reached the database; the column is still NULL.
    EXPECT_TRUE(
        ws.db().scalar(QStringLiteral("SELECT ClutchPrefix FROM Species WHERE CommonName = 'Ball Python'")).isNull());

    // Closing with a pending edit asks as well.
    prompter.clear();
    typeInto(prefix, QStringLiteral("BP"));
    typeInto(days, QStringLiteral("59"));
    prompter.queueAnswer(Prompter::Answer::Yes);
    species->close();
    EXPECT_EQ(prompter.texts(), QStringList{"Would you like to save changes?"});
    EXPECT_EQ(storedDays("Ball Python"), QStringLiteral("59"));
    // No answer is left queued, so the close asked exactly one question and consumed the queued
    // Yes.
    EXPECT_EQ(prompter.pendingAnswers(), 0u);
}

// The morph look-up lists only the animal's species; a morph with quotes is added and, double-clicked, becomes
// the animal's morph; Delete removes the selected morph.
TEST_F(SpeciesWindows, MorphLookUpAddsAndHandsTheMorphToTheAnimal)
{
    // Opened from the main window's button, the list is limited to the current animal's species,
    // A1's Ball Python.
    child<QPushButton>(window.get(), "lookUpMorphButton")->click();
    auto* species = window->findChild<QDialog*>(QStringLiteral("speciesWindow"));
    ASSERT_NE(species, nullptr);
    EXPECT_EQ(listed(child<QListWidget>(species, "speciesGrid")), QStringList{"Ball Python"});

    // Holds both single and double quotes, so adding and storing it checks that quoting survives
    // the round trip.
    const QString quoted = QStringLiteral("Yellow 'Belly' \"YB\"");
    QLineEdit* morph = child<QLineEdit>(species, "morphEdit");
    for (const QString& name : {QStringLiteral("Spider"), quoted}) {
        QTest::keyClicks(morph, name);
        child<QPushButton>(species, "addMorphButton")->click();
        // The add must empty the morph field; the next name is typed without selectAll and would
        // otherwise be appended.
        EXPECT_TRUE(morph->text().isEmpty());
    }
    auto* morphs = child<QListWidget>(species, "morphGrid");
    EXPECT_EQ(listed(morphs), (QStringList{"Pastel", "Spider", quoted}));
    // Listed already, in any letter case: nothing is added, and the keeper is told.
    QTest::keyClicks(morph, QStringLiteral("pastel"));
    child<QPushButton>(species, "addMorphButton")->click();
    EXPECT_EQ(prompter.texts(), QStringList{"The morph Pastel is listed already for Ball Python."});
    EXPECT_EQ(listed(morphs), (QStringList{"Pastel", "Spider", quoted}));

    // Row 1 is Spider, so Spider is the morph deleted.
    morphs->setCurrentRow(1);
    child<QPushButton>(species, "deleteMorphButton")->click();
    EXPECT_EQ(listed(morphs), (QStringList{"Pastel", quoted}));

    // The dialog is shown and its events processed so the view is laid out and visualRect gives a
    // point the mouse can hit.
    species->show();
    QApplication::processEvents();
    // After Spider's removal, row 1 is the quoted morph.
    doubleClick(morphs, morphs->model()->index(1, 0));
    QApplication::processEvents();
    // findChild finds nothing, so the dialog was removed from the window and not just hidden.
    EXPECT_EQ(window->findChild<QDialog*>(QStringLiteral("speciesWindow")), nullptr);
    EXPECT_TRUE(window->animalRecord().isEditing());
    // The stored morph equals the quoted text exactly, quotes included.
    EXPECT_EQ(window->animalRecord().values().text(AnimalValues::Part::Master, QStringLiteral("Morph")), quoted);
}

// The reference list is searched by the first letters in any case; a double-click fills both names and the
// record stays in edit.
TEST_F(SpeciesWindows, ReferenceSearchFillsTheSpeciesOfTheAnimal)
{
    child<QPushButton>(window.get(), "lookUpSpeciesButton")->click();
    auto* reference = window->findChild<QDialog*>(QStringLiteral("speciesReferenceWindow"));
    ASSERT_NE(reference, nullptr);
    EXPECT_TRUE(reference->isModal());
    auto* grid = child<QTableWidget>(reference, "referenceGrid");
    // Two rows, one for each seeded species, before any search text is typed.
    EXPECT_EQ(grid->rowCount(), 2);
    // Lower-case "corn" still matches "Corn Snake", so the search ignores case.
    QTest::keyClicks(child<QLineEdit>(reference, "searchEdit"), QStringLiteral("corn"));
    ASSERT_EQ(grid->rowCount(), 1);
    EXPECT_EQ(grid->item(0, 0)->text(), QStringLiteral("Corn Snake"));
    // Column 2 shows Corn Snake's incubation days, 60 from SetUp.
    EXPECT_EQ(grid->item(0, 2)->text(), QStringLiteral("60"));
    // The double-click lands on column 1, so a double-click anywhere on the row selects it.
    doubleClick(grid, grid->model()->index(0, 1));
    QApplication::processEvents();
    EXPECT_EQ(window->findChild<QDialog*>(QStringLiteral("speciesReferenceWindow")), nullptr);
    EXPECT_TRUE(window->animalRecord().isEditing());
    EXPECT_EQ(shown("commonNameCombo"), QStringLiteral("Corn Snake"));
    EXPECT_EQ(shown("speciesCombo"), QStringLiteral("Pantherophis guttatus"));
    // Filling the names from the reference list raises no message.
    EXPECT_TRUE(prompter.shown().isEmpty());
}

// The setup dialog's "Species List" opens the same list, over the setup dialog.
TEST_F(SpeciesWindows, SetupDialogOpensTheSpeciesList)
{
    QAction* action = window->setupDialog()->findChild<QAction*>(QStringLiteral("actionSetupSpeciesList"));
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->text(), QStringLiteral("Species List"));
    action->trigger();
    // The list opened here is a child of the setup dialog, which places it over that dialog.
    auto* species = window->setupDialog()->findChild<QDialog*>(QStringLiteral("speciesWindow"));
    ASSERT_NE(species, nullptr);
    EXPECT_EQ(listed(child<QListWidget>(species, "speciesGrid")), (QStringList{"Ball Python", "Corn Snake"}));
    // Triggered while the setup dialog's list is open, the main window's own action still leaves
    // exactly one species window under the main window.
    child<QAction>(window.get(), "actionSpeciesList")->trigger();
    EXPECT_EQ(window->findChildren<QDialog*>(QStringLiteral("speciesWindow")).size(), 1);
}
