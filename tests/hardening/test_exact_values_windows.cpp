// Every value exactly as typed, through the windows: the main window's animal record, an activity's note, a food
// item name and a vendor's name are typed key by key into the real controls, stored exactly (read back with bound
// statements) and shown back exactly; what a rule refuses is refused with its message and stores nothing.
#include "activity_dialog.h"
#include "activity_page.h"
#include "animal_record.h"
#include "awkward_values.h"
#include "gui_test.h"
#include "line_file.h"
#include "main_window.h"
#include "main_window_start.h"
#include "scripted_prompter.h"
#include "settings_files.h"
#include "table_rows.h"
#include "test_animals.h"
#include "test_home.h"
#include "vendors_window.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSqlQuery>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

using Answer = Prompter::Answer;
using GuiTest::child;
using GuiTest::click;
using GuiTest::typeText;

/** Gives the widget the focus, types the text and leaves with Tab. */
void typeInto(QWidget* widget, const QString& text)
{
    widget->setFocus();
    typeText(widget, text);
    QTest::keyClick(widget, Qt::Key_Tab);
}

/** What the general tab of an animal holds, field by field. */
struct Shown
{
    QString id, name, species, locality, morph, notes;
    bool operator==(const Shown&) const = default;
};

void PrintTo(const Shown& s, std::ostream* os)
{
    *os << '{' << s.id.toStdString() << " | " << s.name.toStdString() << " | " << s.species.toStdString() << " | "
        << s.locality.toStdString() << " | " << s.morph.toStdString() << " | " << s.notes.toStdString() << '}';
}

class ExactValuesWindows : public ::testing::Test
{
protected:
    ExactValuesWindows() : ws((writeZvIni(home, true), home.programFolder())) { prompter.watch(ws.db()); }

    void start()
    {
        ws.clock().setFixed(QDateTime(QDate(2026, 12, 13), QTime(10, 42, 7)));
        window = std::make_unique<MainWindow>(ws, prompter, home.programFolder());
        ASSERT_NO_FATAL_FAILURE(startMainWindow(*window));
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    template <class T> T* control(const char* name) { return child<T>(window.get(), name); }

    Shown shownRecord()
    {
        return {control<QLineEdit>("idEdit")->text(),        control<QLineEdit>("nameEdit")->text(),
                control<QComboBox>("speciesCombo")->currentText(), control<QLineEdit>("localityEdit")->text(),
                control<QComboBox>("morphCombo")->currentText(), control<QPlainTextEdit>("notesEdit")->toPlainText()};
    }

    Shown storedRecord(const QString& id)
    {
        QSqlQuery q;
        EXPECT_TRUE(ws.db().select(
            q, QStringLiteral("SELECT Id, Name, Species, Locality, Morph, Notes FROM Master WHERE Id = ?"), {id}));
        if (!q.next())
            return {};
        return {q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                q.value(3).toString(), q.value(4).toString(), q.value(5).toString()};
    }

    int count(const QString& sql, const QVariantList& values = {}) { return ws.db().scalar(sql, values).toInt(); }

    TestHome home;
    Workspace ws;
    ScriptedPrompter prompter;
    std::unique_ptr<MainWindow> window;
};

} // namespace

// A new animal with a typed ID: every field typed key by key is stored as typed and shown back as typed by a window
// opened afresh; an ID with a quote is refused with the rule's message; a field takes no more than its width.
TEST_F(ExactValuesWindows, AnimalRecordStoresAndShowsEveryValueAsTyped)
{
    start();
    const struct
    {
        QString id;
        QString text;    // typed into Name, Species, Locality, Morph and Notes
        QString refusal; // the message when the ID is refused
    } cases[] = {
        {"BP%_1", "'", {}},
        {"C:\\snakes;2", "\"", {}},
        {"Bäck–蛇✓3", "%", {}},
        {" pad 4 ", "_", {}},
        {"A-5", "\\", {}},
        {"A-6", ";", {}},
        {"A-7", Awkward::mixed, {}},
        {"A-8", Awkward::foreign, {}},
        {"A-9", Awkward::markup, {}},
        {"A-10", "Tom, Dick", {}},
        {"A-11", "  padded both  ", {}},
        {QStringLiteral("x%").repeated(25), Awkward::ofWidth(50), {}},
        {"BP'01", "x", "Single quotes cannot be used in animal ID."},
        {"BP\"01", "x", "Double quotes cannot be used in animal ID."},
    };
    QMap<QString, Shown> typed;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id.toStdString());
        prompter.clear();
        prompter.queueAnswer(Answer::No);
        click(window.get(), "newButton");
        typeInto(control<QLineEdit>("idEdit"), c.id);
        if (!c.refusal.isEmpty()) {
            EXPECT_EQ(prompter.texts().last(), c.refusal);
            EXPECT_EQ(count("SELECT COUNT(*) FROM Master WHERE Id = ?", {c.id}), 0);
            continue;
        }
        typeInto(control<QLineEdit>("nameEdit"), c.text);
        typeInto(control<QComboBox>("speciesCombo")->lineEdit(), c.text);
        typeInto(control<QLineEdit>("localityEdit"), c.text);
        typeInto(control<QComboBox>("morphCombo")->lineEdit(), c.text);
        typeInto(control<QPlainTextEdit>("notesEdit"), c.text);
        click(window.get(), "saveButton");
        EXPECT_EQ(prompter.texts().size(), 2) << prompter.texts().join('|').toStdString(); // the ID questions only
        const Shown expected{c.id, c.text, c.text, c.text, c.text, c.text};
        EXPECT_EQ(storedRecord(c.id), expected);
        EXPECT_EQ(shownRecord(), expected);
        EXPECT_EQ(count("SELECT COUNT(*) FROM morph WHERE Morph = ?", {c.text}), 1);
        typed.insert(c.id, expected);
    }

    // One character more than a field holds is not taken: the field keeps exactly its width.
    prompter.clear();
    prompter.queueAnswer(Answer::No);
    click(window.get(), "newButton");
    const QString longId = QStringLiteral("W%_\\;蛇ä").repeated(8);
    typeInto(control<QLineEdit>("idEdit"), longId.left(51));
    EXPECT_EQ(control<QLineEdit>("idEdit")->text(), longId.left(50));
    typeInto(control<QLineEdit>("nameEdit"), Awkward::ofWidth(51));
    click(window.get(), "saveButton");
    EXPECT_EQ(storedRecord(longId.left(50)).name, Awkward::ofWidth(50));
    ASSERT_EQ(prompter.texts().size(), 2) << prompter.texts().join('|').toStdString();

    // A window opened afresh shows every animal as typed.
    window.reset();
    start();
    QMap<QString, Shown> shown;
    for (int k = 0; k < count("SELECT COUNT(*) FROM Master"); ++k) {
        QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : window.get();
        QTest::keyClick(focus, k == 0 ? Qt::Key_F9 : Qt::Key_F11);
        const Shown s = shownRecord();
        if (typed.contains(s.id))
            shown.insert(s.id, s);
    }
    EXPECT_EQ(shown, typed);
}

// An activity's note, a food item name and a vendor's name, typed into their windows, are stored exactly; a food
// item name longer than the field of its feedings is refused with its message.
TEST_F(ExactValuesWindows, NotesFoodItemsAndVendorsAreStoredAsTyped)
{
    start();
    const QList<QString> texts = Awkward::texts();
    for (qsizetype k = 0; k < texts.size(); ++k)
        addAnimal(ws.db(), QStringLiteral("N-%1").arg(k), {{"Sex", "F"}});
    ASSERT_TRUE(window->animalRecord().refresh());

    for (qsizetype k = 0; k < texts.size(); ++k) {
        const QString id = QStringLiteral("N-%1").arg(k);
        window->setCurrentAnimal(id);
        click(window->activityPage(), "quickPostShedButton");
        ActivityDialog& dialog = *window->activityDialog();
        ASSERT_TRUE(dialog.isVisible());
        typeInto(child<QPlainTextEdit>(&dialog, "activityNotesEdit"), texts.at(k));
        click(&dialog, "okButton");
        EXPECT_EQ(TableRows::column(ws.db(), "SELECT Notes FROM Activity WHERE Id = ?", {id}), QStringList{texts.at(k)});
    }
    EXPECT_TRUE(prompter.texts().isEmpty()) << prompter.texts().join('|').toStdString();

    // Food items: a name goes into the list file and the stock table; the width is that of a feeding's food type.
    GuiTest::trigger(window.get(), "actionFoodItemList");
    QWidget* editor = GuiTest::openWindow("foodItemsWindow");
    ASSERT_NE(editor, nullptr);
    QStringList added;
    for (const QString& name : texts + QList<QString>{Awkward::ofWidth(25), Awkward::ofWidth(26)}) {
        SCOPED_TRACE(name.toStdString());
        prompter.clear();
        auto* edit = child<QLineEdit>(editor, "nameEdit");
        edit->clear();
        edit->setFocus();
        typeText(edit, name);
        click(editor, "addToListButton");
        if (name.size() > 25) {
            EXPECT_EQ(prompter.texts(), QStringList{"A food item name may have at most 25 characters."});
            EXPECT_EQ(count("SELECT COUNT(*) FROM fooditems WHERE Itemname = ?", {name}), 0);
            continue;
        }
        EXPECT_TRUE(prompter.texts().isEmpty()) << prompter.texts().join('|').toStdString();
        EXPECT_EQ(count("SELECT COUNT(*) FROM fooditems WHERE Itemname = ?", {name}), 1);
        added << name;
    }
    click(editor, "okButton");
    const QStringList listed = LineFile::read(ws.files().path(SettingFile::FoodItemsIni));
    EXPECT_EQ(listed.mid(listed.size() - added.size()), added);

    // Vendors.
    VendorsWindow vendors(ws, prompter);
    vendors.show();
    for (const QString& name : texts) {
        SCOPED_TRACE(name.toStdString());
        prompter.clear();
        click(&vendors, "newButton");
        typeText(child<QLineEdit>(&vendors, "NameEdit"), name);
        typeText(child<QLineEdit>(&vendors, "CityEdit"), name);
        click(&vendors, "saveButton");
        EXPECT_TRUE(prompter.texts().isEmpty()) << prompter.texts().join('|').toStdString();
        EXPECT_EQ(count("SELECT COUNT(*) FROM vendor WHERE Name = ? AND City = ?", {name, name}), 1);
    }
}
