/*
 * Tests for ClutchBrowserWindow, built on a fixture. The fixture fixes the clock, adds the females
 * F1 and F2 of two species, gives each one clutch dated 2025-06-01, and links the hatchling H1 to
 * clutch E*F1. Each test finds widgets and actions by object name and drives them. It then checks
 * the prompts the ScriptedPrompter records, the signals the window emits, the row counts of both
 * grids and the rows left in the database.
 */
#include "clutch_browser_window.h"
#include "scripted_prompter.h"
#include "test_animals.h"
#include "test_home.h"
#include "workspace.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Each test gets a fresh home, database and window; the window is built last, so it loads the rows
// SetUp inserted.
class ClutchBrowserWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ws = &home.workspace();
        // A fixed "now" of 2026-03-01 09:00 lets the tests expect exact dates: the start date one
        // year back, 2025-03-01, and the saved end date 03/01/2026.
        ws->clock().setFixed(QDateTime(QDate(2026, 3, 1), QTime(9, 0)));
        Database& db = ws->db();
        addAnimal(db, QStringLiteral("F1"),
                  keptAnimal(QStringLiteral("F1"), QStringLiteral("F"), QStringLiteral("Python regius"),
                             QStringLiteral("Ball Python")));
        addAnimal(db, QStringLiteral("F2"),
                  keptAnimal(QStringLiteral("F2"), QStringLiteral("F"), QStringLiteral("Boa imperator"),
                             QStringLiteral("Boa")));
        for (const auto& [id, female] : {std::pair{"E*F1", "F1"}, std::pair{"L*F2", "F2"}})
            ASSERT_TRUE(db.exec(QStringLiteral("INSERT INTO Clutch (ClutchID, FemaleID, \"Date\") VALUES (?, ?, ?)"),
                                {QString::fromLatin1(id), QString::fromLatin1(female), QStringLiteral("2025-06-01")}));
        // H1's ClutchID is its only link to a clutch, so the hatchling grid shows it under E*F1
        // and shows nothing under L*F2.
        addAnimal(db, QStringLiteral("H1"), {}, {{QStringLiteral("ClutchID"), QStringLiteral("E*F1")}});
        prompter.watch(db);
        // The callback reads the member `shown` whenever it is called. It names F1 and F2 but not
        // H1, which is why a double-click on H1 is refused.
        window = std::make_unique<ClutchBrowserWindow>(*ws, prompter, [this] { return shown; });
        clutches = window->findChild<QTableView*>(QStringLiteral("clutchGrid"));
        hatchlings = window->findChild<QTableView*>(QStringLiteral("hatchlingGrid"));
    }

    // The action must exist under that object name, because the findChild result is used without a
    // check.
    void trigger(const char* name) { window->findChild<QAction*>(QString::fromLatin1(name))->trigger(); }
    void selectClutch(int row) { clutches->setCurrentIndex(clutches->model()->index(row, 0)); }
    // The first click makes the row current, then the double-click lands on the same cell centre.
    void doubleClick(QTableView* view, int row)
    {
        const QRect cell = view->visualRect(view->model()->index(row, 0));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, cell.center());
    }

    TestHome home;
    Workspace* ws = nullptr;
    ScriptedPrompter prompter;
    // This is the list of animals the window treats as shown; any ID outside it counts as
    // inactive.
    QStringList shown{QStringLiteral("F1"), QStringLiteral("F2")};
    std::unique_ptr<ClutchBrowserWindow> window;
    QTableView* clutches = nullptr;
    QTableView* hatchlings = nullptr;
};

TEST_F(ClutchBrowserWindowTest, OpensAYearBackAndFiltersByCommonName)
{
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Clutch Records"));
    // A fixed today of 2026-03-01, one year back, gives 2025-03-01.
    EXPECT_EQ(window->findChild<QDateEdit*>(QStringLiteral("startDate"))->date(), QDate(2025, 3, 1));
    EXPECT_EQ(clutches->model()->rowCount(), 2);
    EXPECT_EQ(hatchlings->model()->rowCount(), 1);

    auto* type = window->findChild<QComboBox*>(QStringLiteral("filterType"));
    auto* value = window->findChild<QComboBox*>(QStringLiteral("filterValue"));
    // Choosing the filter type and then the value narrows the clutch grid to the Boa female's
    // clutch, L*F2.
    type->setCurrentText(QStringLiteral("Common Name"));
    value->setCurrentText(QStringLiteral("Boa"));
    ASSERT_EQ(clutches->model()->rowCount(), 1);
    EXPECT_EQ(clutches->model()->index(0, 0).data().toString(), QStringLiteral("L*F2"));
    EXPECT_EQ(hatchlings->model()->rowCount(), 0);

    // A live birth without hatchlings prints nothing.
    QStringList printed;
    QObject::connect(window.get(), &ClutchBrowserWindow::labelsRequested,
                     [&](ReportCommands::HatchlingLabels, const QStringList& ids) { printed = ids; });
    trigger("actionLabels225x125");
    EXPECT_TRUE(printed.isEmpty());
    ASSERT_EQ(prompter.shown().size(), 1);
    EXPECT_EQ(prompter.shown()[0].kind, Prompter::Kind::Plain);
    EXPECT_EQ(prompter.shown()[0].text, QStringLiteral("No records to print."));

    // "Show All" brings both clutches back; row 0 is E*F1, whose only hatchling is H1.
    value->setCurrentText(QStringLiteral("Show All"));
    selectClutch(0);
    trigger("actionLabels3x1");
    EXPECT_EQ(printed, QStringList{QStringLiteral("H1")});

    // The dates are kept at closing.
    window->close();
    // On close, the start and end dates are written to the settings file as two lines, month
    // first.
    EXPECT_EQ(TestHome::readLines(ws->files().path(SettingFile::Cdate1Ini)),
              (QStringList{QStringLiteral("03/01/2025"), QStringLiteral("03/01/2026")}));
}

// A clutch ID of 17 characters and a hatchling ID of 20 show whole in their grids, not cut short with an ellipsis.
TEST_F(ClutchBrowserWindowTest, LongClutchAndAnimalIdsShowWhole)
{
    const QString clutch = QStringLiteral("2025-WC-F1-CLUTCH");
    const QString hatchling = QStringLiteral("WC-2025-F1-HATCH-001");
    // The new clutch ID must be written to Master2 as well, or the hatchling would lose its link
    // to the clutch.
    ASSERT_TRUE(ws->db().exec(QStringLiteral("UPDATE Clutch SET ClutchID = ? WHERE FemaleID = 'F1'"), {clutch}));
    ASSERT_TRUE(ws->db().exec(QStringLiteral("UPDATE Master SET Id = ? WHERE Id = 'H1'"), {hatchling}));
    ASSERT_TRUE(ws->db().exec(QStringLiteral("UPDATE Master2 SET Id = ?, ClutchID = ? WHERE Id = 'H1'"),
                              {hatchling, clutch}));
    // The window is rebuilt because the one from SetUp loaded the old IDs.
    window = std::make_unique<ClutchBrowserWindow>(*ws, prompter, [this] { return shown; });
    clutches = window->findChild<QTableView*>(QStringLiteral("clutchGrid"));
    hatchlings = window->findChild<QTableView*>(QStringLiteral("hatchlingGrid"));
    // The window is shown and exposed first, so that the column widths come from a real layout.
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    const auto shownWhole = [](QTableView* view, const QString& text) {
        for (int row = 0; row < view->model()->rowCount(); ++row) {
            for (int column = 0; column < view->model()->columnCount(); ++column) {
                if (view->model()->index(row, column).data().toString() != text)
                    continue;
                // The column must be at least 6 pixels wider than the text's advance for the text
                // to fit whole.
                return view->columnWidth(column) >= view->fontMetrics().horizontalAdvance(text) + 6;
            }
        }
        // The check fails when no cell holds the text at all.
        return false;
    };
    EXPECT_TRUE(shownWhole(clutches, clutch));
    EXPECT_TRUE(shownWhole(hatchlings, hatchling));
}

TEST_F(ClutchBrowserWindowTest, DoubleClicksGoOnlyToShownAnimals)
{
    window->show();
    QString female;
    QString clutch;
    QObject::connect(window.get(), &ClutchBrowserWindow::femaleRequested, [&](const QString& f, const QString& c) {
        female = f;
        clutch = c;
    });
    QString hatchling;
    QObject::connect(window.get(), &ClutchBrowserWindow::hatchlingRequested,
                     [&](const QString& id) { hatchling = id; });

    // The refusal emits no signal, shows one Information prompt and leaves the window open.
    doubleClick(hatchlings, 0); // H1 is not among the shown animals
    EXPECT_TRUE(hatchling.isEmpty());
    ASSERT_EQ(prompter.shown().size(), 1);
    EXPECT_EQ(prompter.shown()[0].kind, Prompter::Kind::Information);
    EXPECT_EQ(prompter.shown()[0].text, QStringLiteral("Inactive Animal Record."));
    EXPECT_TRUE(window->isVisible());

    // A double-click on a clutch sends both the female and the clutch ID, then hides the browser.
    doubleClick(clutches, 0);
    EXPECT_EQ(female, QStringLiteral("F1"));
    EXPECT_EQ(clutch, QStringLiteral("E*F1"));
    EXPECT_FALSE(window->isVisible());
}

TEST_F(ClutchBrowserWindowTest, DeleteRecordAsksFirstAndKeepsTheRowOnNo)
{
    const QString question = QStringLiteral(
        "Are you Sure?  The Clutch Actvity record will NOT be deleted.  This feature should only be used "
        "in the event that a Clutch record exists without a matching Activity record for that Clutch.");
    bool deleted = false;
    QObject::connect(window.get(), &ClutchBrowserWindow::clutchDeleted, [&] { deleted = true; });
    selectClutch(1);
    // The answer is queued before the action fires, because the question is answered from this
    // queue while the action runs.
    prompter.queueAnswer(Prompter::Answer::No);
    trigger("actionDeleteRecord");
    EXPECT_EQ(prompter.shown().value(0).text, question);
    EXPECT_EQ(prompter.shown().value(0).buttons, Prompter::Buttons::YesNo);
    // Answering No leaves both Clutch rows in place.
    EXPECT_EQ(ws->db().rowCount(QStringLiteral("Clutch")), 2);
    EXPECT_FALSE(deleted);

    prompter.queueAnswer(Prompter::Answer::Yes);
    trigger("actionDeleteRecord");
    EXPECT_TRUE(deleted);
    // Only E*F1 is left, which shows that row 1 of the grid was L*F2.
    EXPECT_EQ(ws->db().scalar(QStringLiteral("SELECT ClutchID FROM Clutch")).toString(), QStringLiteral("E*F1"));
    EXPECT_EQ(clutches->model()->rowCount(), 1);
}

} // namespace
