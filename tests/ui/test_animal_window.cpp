/*
 * Drives the main window's animal record through its named widgets on a new installation that each
 * test seeds first. The tests cover creating animals with generated or typed IDs, the sold and
 * dead flags derived on save, dates in US or European order, navigation and filters, the morph
 * completer, genealogy and reproductive history, the photo tabs and editor, closing with pending
 * edits, and command captions and help links. AnimalWindowTest writes rows straight into the
 * database through seed, then start() builds the window on a fixed clock, so IDs and photo stamps
 * are predictable. Keys go to the focused widget as a keyboard would send them, and each test
 * checks the shown text, the scripted prompter's messages and the stored rows.
 */
#include "activity_page.h"
#include "animal_photos.h"
#include "animal_record.h"
#include "codes.h"
#include "database.h"
#include "gui_prompter.h"
#include "gui_test.h"
#include "main_window.h"
#include "main_window_start.h"
#include "paths.h"
#include "photo_editor.h"
#include "picture_view.h"
#include "scripted_prompter.h"
#include "table_rows.h"
#include "test_animals.h"
#include "test_home.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>
#include <memory>

namespace {

using Kind = Prompter::Kind;
using Answer = Prompter::Answer;

/** Takes the addresses the window asks the desktop to open. */
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    // Every address the desktop was asked to open, in the order asked.
    QList<QUrl> opened;
public Q_SLOTS:
    // Named as the slot passed to QDesktopServices::setUrlHandler, which calls it by that name for
    // each URL of the handled scheme.
    void open(const QUrl& url) { opened << url; }
};

// A solid image of one colour. Its default size of 64 by 48 is the natural size that the stretch
// check compares against.
QImage filled(const QColor& colour, const QSize& size = QSize(64, 48))
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

bool isReddish(const QImage& image)
{
    // Only the centre pixel is sampled, so a solid red image passes, and the isNull check makes a
    // null image fail.
    const QColor c = image.pixelColor(image.width() / 2, image.height() / 2);
    return !image.isNull() && c.red() > 180 && c.blue() < 80;
}

bool isBluish(const QImage& image)
{
    // The blue counterpart of isReddish, sampled the same way.
    const QColor c = image.pixelColor(image.width() / 2, image.height() / 2);
    return !image.isNull() && c.blue() > 180 && c.red() < 80;
}

using GuiTest::typeText;

/** A main window on a new installation that the test fills first, driven through its controls by name. */
class AnimalWindowTest : public ::testing::Test
{
protected:
    // Seed rows go in through the same database that the assertions later read.
    void insert(const QString& table, const QVariantMap& row) { TableRows::insert(seed, table, row); }
    void addPhoto(const QString& id, const QString& stamp, const QColor& colour)
    {
        insert(QStringLiteral("Photos"),
               {{"Id", id}, {"Stamp", stamp}, {"Photo", AnimalPhotos::encodeJpeg(filled(colour))}});
    }
    // Reads a single value through seed, so the checks see what the window stored.
    QVariant value(const QString& sql, const QVariantList& bindings = {}) { return seed.scalar(sql, bindings); }
    // Collects the first column of every result row as text; a failing query is reported and
    // yields an empty list.
    QStringList column(const QString& sql, const QVariantList& bindings = {})
    {
        QStringList list;
        QSqlQuery q;
        EXPECT_TRUE(seed.select(q, sql, bindings));
        while (q.next())
            list << q.value(0).toString();
        return list;
    }

    void start()
    {
        // A default settings file is written only when the test has not written its own, so a
        // date-format or link setting written earlier is kept.
        if (!QFile::exists(home.programFolder() + QStringLiteral("zv.ini")))
            writeZvIni(home, false);
        // The fixed clock supplies the year in a generated ID and the stamp of a newly saved
        // photo, so both can be compared exactly.
        ws.clock().setFixed(QDateTime(QDate(2026, 12, 13), QTime(10, 42, 7)));
        prompter.watch(ws.db());
        window = std::make_unique<MainWindow>(ws, prompter, home.programFolder());
        ASSERT_NO_FATAL_FAILURE(startMainWindow(*window));
        // Waiting for the window to be active lets shortcut keys and focus changes reach it.
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    // The helpers below all look widgets up by object name under the main window.
    template <class T> T* child(const char* name) { return GuiTest::child<T>(window.get(), name); }
    QLineEdit* edit(const char* name) { return child<QLineEdit>(name); }
    QString shown(const char* name) { return edit(name)->text(); }
    QString label(const char* name) { return child<QLabel>(name)->text(); }
    bool enabled(const char* name) { return child<QWidget>(name)->isEnabled(); }

    void trigger(const char* name) { GuiTest::trigger(window.get(), name); }
    void click(const char* name) { GuiTest::click(window.get(), name); }
    /** A key as the keyboard gives it: to the widget with the focus. */
    void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // Falls back to the window when nothing has focus, so shortcuts still arrive.
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : window.get();
        QTest::keyClick(target, Qt::Key(key), modifiers);
    }
    /** Types into a field and leaves it with Tab. */
    void typeInto(const char* name, const QString& text, bool leave = true)
    {
        QWidget* w = child<QWidget>(name);
        w->setFocus();
        typeText(w, text);
        // Leaving with Tab runs the field's leave handling, such as settling a typed ID or adding
        // a new morph; pass false to stay in the field with the edit pending.
        if (leave)
            QTest::keyClick(w, Qt::Key_Tab);
    }
    void replaceIn(const char* name, const QString& text)
    {
        QLineEdit* e = edit(name);
        e->setFocus();
        // Select All and Delete empty the field first, so an empty text clears it, as the sold
        // price check relies on.
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Delete);
        typeInto(name, text);
    }
    /** Chooses a date with the picker button beside a date field. */
    void pick(const char* name, const QDate& date)
    {
        const QString base = QString::fromLatin1(name);
        // The picker button and its popup follow one naming rule: for dob, dobPicker opens a popup
        // named dobCalendar.
        click((base + QStringLiteral("Picker")).toLatin1().constData());
        QWidget* popup = QApplication::activePopupWidget();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->objectName(), base + QStringLiteral("Calendar"));
        auto* calendar = popup->findChild<QCalendarWidget*>();
        calendar->setSelectedDate(date);
        // Return on the calendar's grid accepts the selected date and closes the popup.
        QTest::keyClick(calendar->findChild<QTableView*>(), Qt::Key_Return);
    }

    // Declaration order matters: home exists before seed and ws use its folders, and window,
    // declared last, is destroyed before the prompter and workspace it was built on.
    TestHome home;
    Database& seed = home.workspace().db();
    Workspace ws{home.programFolder()};
    ScriptedPrompter prompter;
    std::unique_ptr<MainWindow> window;
};

} // namespace

TEST_F(AnimalWindowTest, NewAnimalTakesTheGeneratedIdAndSaveDerivesTheSoldAndDeadFlags)
{
    start();
    // While browsing, ID and name are read-only and nothing can be saved.
    EXPECT_TRUE(edit("idEdit")->isReadOnly());
    EXPECT_TRUE(edit("nameEdit")->isReadOnly());
    EXPECT_FALSE(enabled("saveButton"));

    // Yes to using the generated ID.
    prompter.queueAnswer(Answer::Yes);
    press(Qt::Key_Insert);
    EXPECT_EQ(prompter.texts(), (QStringList{"Use the system auto-assigned ID?",
                                             "ID \"\" with year \"2026\" with ID number \"1\" has been generated."}));
    // The ID joins an empty prefix, the clock's year and the number 1, giving -2026-1, and the bar
    // code shows that number as nine digits.
    EXPECT_EQ(shown("idEdit"), QStringLiteral("-2026-1"));
    EXPECT_TRUE(edit("idEdit")->isReadOnly());
    EXPECT_EQ(QApplication::focusWidget(), edit("nameEdit"));
    EXPECT_EQ(label("barCodeValue"), QStringLiteral("000000001"));
    EXPECT_EQ(shown("feedingIntervalEdit"), QStringLiteral("0"));
    EXPECT_TRUE(enabled("saveButton"));
    EXPECT_TRUE(enabled("dobPicker"));
    EXPECT_TRUE(enabled("dodPicker"));
    // The new row is stored at once, before Save is pressed.
    EXPECT_EQ(value("SELECT COUNT(*) FROM Master").toInt(), 1);

    // A name typed, a sold price and a birth date picked; Save stores them with the flags.
    typeInto("nameEdit", QStringLiteral("Sunny"));
    typeInto("soldPriceEdit", QStringLiteral("150"));
    pick("dob", QDate(2026, 3, 4));
    EXPECT_EQ(shown("dobEdit"), QStringLiteral("03/04/2026"));
    click("saveButton");
    EXPECT_EQ(value("SELECT Name FROM Master WHERE Id = '-2026-1'").toString(), QStringLiteral("Sunny"));
    EXPECT_EQ(value("SELECT DOB FROM Master WHERE Id = '-2026-1'").toString(), QStringLiteral("2026-03-04"));
    // A sold price makes the animal sold and not dead.
    EXPECT_EQ(value("SELECT Sold FROM Master").toInt(), 1);
    EXPECT_EQ(value("SELECT Dead FROM Master").toInt(), 0);
    EXPECT_EQ(value("SELECT SoldPrice FROM Master2 WHERE Id = '-2026-1'").toDouble(), 150.0);
    // Saving returns to browsing: Save and the pickers turn off and the name is read-only again.
    EXPECT_FALSE(enabled("saveButton"));
    EXPECT_FALSE(enabled("dobPicker"));
    EXPECT_TRUE(edit("nameEdit")->isReadOnly());

    // Browsing, the check box ignores a click; editing, it takes it.
    auto* inactive = child<QCheckBox>("inactiveCheck");
    QTest::mouseClick(inactive, Qt::LeftButton);
    EXPECT_FALSE(inactive->isChecked());

    // The date of death fills Date Out too; without a sold price the animal is dead and not sold.
    press(Qt::Key_E, Qt::ControlModifier);
    // Ctrl+E enters editing, after which the check box takes the click.
    QTest::mouseClick(inactive, Qt::LeftButton);
    EXPECT_TRUE(inactive->isChecked());
    EXPECT_TRUE(enabled("saveButton"));
    // Picking the date of death also copies it into Date Out.
    pick("dod", QDate(2026, 12, 1));
    EXPECT_EQ(shown("dodEdit"), QStringLiteral("12/01/2026"));
    EXPECT_EQ(shown("dateOutEdit"), QStringLiteral("12/01/2026"));
    // Clearing the sold price while a date of death is set saves the animal as dead and not sold,
    // with SoldPrice stored as null.
    replaceIn("soldPriceEdit", QString());
    press(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(value("SELECT Sold FROM Master").toInt(), 0);
    EXPECT_EQ(value("SELECT Dead FROM Master").toInt(), 1);
    EXPECT_EQ(value("SELECT Inactive FROM Master").toInt(), 1);
    EXPECT_EQ(value("SELECT DOD FROM Master2").toString(), QStringLiteral("2026-12-01"));
    EXPECT_EQ(value("SELECT DateOut FROM Master2").toString(), QStringLiteral("2026-12-01"));
    EXPECT_TRUE(value("SELECT SoldPrice FROM Master2").isNull());

    // A date the keeper's format cannot read is refused with its message and the field shows the stored date.
    press(Qt::Key_E, Qt::ControlModifier);
    prompter.clear();
    // 31/31/2026 is no valid US date: one error is shown, and the field falls back to the stored
    // DateIn, which is empty.
    replaceIn("dateInEdit", QStringLiteral("31/31/2026"));
    ASSERT_EQ(prompter.shown().size(), 1);
    EXPECT_EQ(prompter.shown().first().kind, Kind::Error);
    EXPECT_EQ(shown("dateInEdit"), QString());
    // Escape cancels editing, so nothing is stored.
    press(Qt::Key_Escape);
    EXPECT_FALSE(enabled("saveButton"));
    EXPECT_TRUE(value("SELECT DateIn FROM Master").isNull());
}

TEST_F(AnimalWindowTest, DatesAreShownAndTypedInTheEuropeanFormatWhenTheSettingsSaySo)
{
    // eurodate on the first line switches to day-first dates; start finds the file already written
    // and keeps it.
    TestHome::writeLines(
        home.programFolder() + QStringLiteral("zv.ini"),
        {QStringLiteral("eurodate"), QStringLiteral(" "), QStringLiteral(" "), QStringLiteral("false")});
    addAnimal(seed, QStringLiteral("F"), {{"Sex", "F"}, {"DOB", "2026-03-04"}});
    insert(QStringLiteral("Clutch"), {{"FemaleID", "F"}, {"ClutchID", "BP26-1*F"}, {"Date", "2026-05-01"}});
    start();
    EXPECT_FALSE(ws.usDateFormat);
    // The stored DOB is shown day first.
    EXPECT_EQ(shown("dobEdit"), QStringLiteral("04/03/2026"));
    const QAbstractItemModel* history = child<QTableView>("reproductiveHistory")->model();
    QStringList dates;
    // The Date column is found by its header, so the check does not depend on column order.
    for (int c = 0; c < history->columnCount(); ++c) {
        if (history->headerData(c, Qt::Horizontal).toString() == QLatin1String("Date"))
            dates << history->index(0, c).data().toString();
    }
    EXPECT_EQ(dates, QStringList{"01/05/2026"});

    press(Qt::Key_E, Qt::ControlModifier);
    // Typed day first and stored in ISO order.
    replaceIn("dateInEdit", QStringLiteral("25/12/2025"));
    pick("dod", QDate(2026, 12, 1));
    EXPECT_EQ(shown("dateOutEdit"), QStringLiteral("01/12/2026"));
    press(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(value("SELECT DateIn FROM Master").toString(), QStringLiteral("2025-12-25"));
    EXPECT_EQ(value("SELECT DateOut FROM Master2").toString(), QStringLiteral("2026-12-01"));
    EXPECT_TRUE(prompter.texts().isEmpty());
}

TEST_F(AnimalWindowTest, TypedIdsAreRefusedWithAQuoteOrWhenTakenAndStoredWithTheirCodeOtherwise)
{
    start();
    // No means the keeper types the ID, so the field opens for typing and takes the focus.
    prompter.queueAnswer(Answer::No);
    click("newButton");
    EXPECT_EQ(prompter.texts(), (QStringList{"Use the system auto-assigned ID?",
                                             "You Must Enter a Unique ID for this animal in the ID field."}));
    EXPECT_FALSE(edit("idEdit")->isReadOnly());
    EXPECT_EQ(QApplication::focusWidget(), edit("idEdit"));

    prompter.clear();
    // Leaving the field with a quote in the ID refuses it: no row is stored, the field is emptied
    // and read-only again, and Save stays off.
    typeInto("idEdit", QStringLiteral("BP'01"));
    EXPECT_EQ(prompter.texts(), QStringList{"Single quotes cannot be used in animal ID."});
    EXPECT_EQ(value("SELECT COUNT(*) FROM Master").toInt(), 0);
    EXPECT_TRUE(edit("idEdit")->isReadOnly());
    EXPECT_EQ(shown("idEdit"), QString());
    EXPECT_FALSE(enabled("saveButton"));

    // The name typed before the ID is stored with the animal when the ID is settled.
    prompter.queueAnswer(Answer::No);
    click("newButton");
    // The name is typed while the ID is still missing; settling the ID stores both and gives the
    // first bar code.
    typeInto("nameEdit", QStringLiteral("Zoë 100%"));
    typeInto("idEdit", QStringLiteral("BP-01"));
    EXPECT_EQ(value("SELECT Name FROM Master WHERE Id = 'BP-01'").toString(), QStringLiteral("Zoë 100%"));
    EXPECT_EQ(value("SELECT Code FROM mastercodes WHERE Id = 'BP-01'").toString(), QStringLiteral("000000001"));
    EXPECT_EQ(label("barCodeValue"), QStringLiteral("000000001"));
    EXPECT_TRUE(edit("idEdit")->isReadOnly());
    EXPECT_TRUE(enabled("saveButton"));
    click("saveButton");

    prompter.clear();
    prompter.queueAnswer(Answer::No);
    click("newButton");
    // A taken ID is refused on leaving: there is still one animal and one code, and the fields
    // keep what they show.
    typeInto("idEdit", QStringLiteral("BP-01"));
    EXPECT_EQ(prompter.texts().last(), QStringLiteral("BP-01 is already assigned to another animal in the system."));
    EXPECT_EQ(value("SELECT COUNT(*) FROM Master").toInt(), 1);
    EXPECT_EQ(column("SELECT Code FROM mastercodes"), QStringList{"000000001"});
    EXPECT_EQ(shown("idEdit"), QStringLiteral("BP-01"));
    EXPECT_EQ(shown("nameEdit"), QStringLiteral("Zoë 100%"));
}

TEST_F(AnimalWindowTest, NavigationKeysMoveThroughTheViewAndTheFiltersHideAnimals)
{
    // Three animals, one sold with a price and one dead, for the filters below.
    addAnimal(seed, QStringLiteral("A-1"), {{"Name", "Ada"}});
    addAnimal(seed, QStringLiteral("B-2"), {{"Name", "Bo"}, {"Sold", 1}}, {{"SoldPrice", 90}});
    addAnimal(seed, QStringLiteral("C-3"), {{"Name", "Cy"}, {"Dead", 1}});
    start();
    EXPECT_EQ(shown("idEdit"), QStringLiteral("A-1"));
    // At the first animal, Prior is disabled.
    EXPECT_FALSE(enabled("navPrior"));
    // F12 goes last, F9 first, F11 next and F10 previous; the second F11 at C-3 shows that Next
    // stops at the last animal.
    const struct
    {
        int key;
        const char* id;
    } moves[] = {{Qt::Key_F12, "C-3"}, {Qt::Key_F9, "A-1"},  {Qt::Key_F11, "B-2"},
                 {Qt::Key_F11, "C-3"}, {Qt::Key_F11, "C-3"}, {Qt::Key_F10, "B-2"}};
    for (const auto& move : moves) {
        press(move.key);
        EXPECT_EQ(shown("idEdit"), QString::fromLatin1(move.id)) << move.key;
        // Each move also updates the workspace's current ID and the activity page.
        EXPECT_EQ(ws.currentAnimalId, QString::fromLatin1(move.id));
        EXPECT_EQ(window->activityPage()->animalId(), QString::fromLatin1(move.id));
    }
    EXPECT_EQ(shown("nameEdit"), QStringLiteral("Bo"));
    EXPECT_EQ(shown("soldPriceEdit"), QStringLiteral("90"));

    // The sold animal that is current gives way; navigation then skips it.
    trigger("actionHideSold");
    EXPECT_TRUE(child<QAction>("actionHideSold")->isChecked());
    // B-2, current and sold, gives way to A-1; Next then skips straight to C-3, the last one
    // shown.
    EXPECT_EQ(shown("idEdit"), QStringLiteral("A-1"));
    press(Qt::Key_F11);
    EXPECT_EQ(shown("idEdit"), QStringLiteral("C-3"));
    EXPECT_FALSE(enabled("navNext"));
    press(Qt::Key_F10);
    EXPECT_EQ(shown("idEdit"), QStringLiteral("A-1"));

    // "Hide Deceased Animals" replaces it: the sold animal is back, the dead one is gone.
    trigger("actionHideDeceased");
    EXPECT_FALSE(child<QAction>("actionHideSold")->isChecked());
    // With the dead hidden, the last animal shown is B-2.
    press(Qt::Key_F12);
    EXPECT_EQ(shown("idEdit"), QStringLiteral("B-2"));

    trigger("actionShowAll");
    EXPECT_FALSE(child<QAction>("actionHideDeceased")->isChecked());
    // Show All clears both filters, so C-3 can be reached again.
    click("navLast");
    EXPECT_EQ(shown("idEdit"), QStringLiteral("C-3"));

    // Deleting the last animal shows the one before it.
    prompter.queueAnswer(Answer::Yes);
    prompter.queueAnswer(Answer::Ok);
    // The two queued answers confirm the delete and dismiss the message saying it is complete.
    press(Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(prompter.texts().last(), QStringLiteral("Deletion process complete."));
    EXPECT_EQ(column("SELECT Id FROM Master ORDER BY Id"), (QStringList{"A-1", "B-2"}));
    EXPECT_EQ(shown("idEdit"), QStringLiteral("B-2"));
    // The progress gauge is not left on screen afterwards.
    EXPECT_FALSE(child<QProgressBar>("progressGauge")->isVisible());
}

TEST_F(AnimalWindowTest, MorphFieldCompletesTypingAndAddsANewMorphOnLeaving)
{
    // Three morphs for Ball Python, the species of BP-1, all sharing one code.
    for (const char* morph : {"Pastel", "Piebald", "Pinstripe"})
        insert(QStringLiteral("morph"), {{"CommonName", "Ball Python"}, {"Morph", morph}, {"Code", "00001"}});
    addAnimal(seed, QStringLiteral("BP-1"), {{"CommonName", "Ball Python"}});
    start();

    // While browsing, the field takes no typing and opens no list.
    auto* morph = child<QComboBox>("morphCombo");
    QLineEdit* line = morph->lineEdit();
    morph->setFocus();
    // Typing and Alt+Down are both ignored while browsing.
    QTest::keyClicks(line, QStringLiteral("x"));
    QTest::keyClick(morph, Qt::Key_Down, Qt::AltModifier);
    EXPECT_TRUE(line->text().isEmpty());
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    press(Qt::Key_E, Qt::ControlModifier);
    morph->setFocus();
    // While editing, pa completes to the first match, Pastel, with the completed part stel
    // selected so further typing replaces it.
    QTest::keyClicks(line, QStringLiteral("pa"));
    EXPECT_EQ(line->text(), QStringLiteral("Pastel"));
    EXPECT_EQ(line->selectedText(), QStringLiteral("stel"));
    QStringList listed;
    for (int i = 0; i < morph->count(); ++i)
        listed << morph->itemText(i);
    // The list holds this species' morphs in order.
    EXPECT_EQ(listed, (QStringList{"Pastel", "Piebald", "Pinstripe"}));

    // Backspace removes the completed part (the typed letters keep the entry's case) and does not complete again.
    // Typed as the keyboard sends it: to the focus widget, which is the combo, not its line edit.
    ASSERT_EQ(QApplication::focusWidget(), morph);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
    EXPECT_EQ(line->text(), QStringLiteral("Pa"));
    EXPECT_TRUE(line->selectedText().isEmpty());

    line->selectAll();
    // pi matches both Piebald and Pinstripe; the third letter leaves only Pinstripe.
    QTest::keyClicks(line, QStringLiteral("pin"));
    EXPECT_EQ(line->text(), QStringLiteral("Pinstripe"));

    // A morph not yet listed is added with the next shared code when the keeper leaves the field.
    const QString nextCode = Codes::pad(value("SELECT nextmorphcode FROM usersetup").toLongLong(), 5);
    line->selectAll();
    QTest::keyClicks(line, QStringLiteral("Banana"));
    // Tab leaves the field, which adds Banana to the morph table for this species.
    QTest::keyClick(line, Qt::Key_Tab);
    EXPECT_EQ(value("SELECT Code FROM morph WHERE Morph = 'Banana' AND CommonName = 'Ball Python'").toString(),
              nextCode);
    // Save stores the new morph on the animal, and the box keeps showing it.
    click("saveButton");
    EXPECT_EQ(value("SELECT Morph FROM Master WHERE Id = 'BP-1'").toString(), QStringLiteral("Banana"));
    EXPECT_EQ(morph->currentText(), QStringLiteral("Banana"));
}

TEST_F(AnimalWindowTest, GenealogyLabelsHistoryAndCodeFollowTheCurrentAnimal)
{
    // K has sire S, dam D and sire's sire GS; its dam's dam names an ID that has no animal.
    addAnimal(seed, QStringLiteral("D"), {{"Morph", "Pied"}});
    addAnimal(seed, QStringLiteral("GS"), {{"Morph", "Clown"}});
    addAnimal(seed, QStringLiteral("K"), {{"SireID", "S"}, {"DamID", "D"}, {"Sex", "F"}},
              {{"GrandSireID", "GS"}, {"DGrandDamID", "nobody"}});
    addAnimal(seed, QStringLiteral("S"), {{"Morph", "Albino"}, {"Sex", "M"}});
    insert(QStringLiteral("mastercodes"), {{"Id", "K"}, {"Code", "000000042"}});
    // The clutches are inserted out of date order, so the history's sort shows.
    insert(QStringLiteral("Clutch"),
           {{"FemaleID", "K"}, {"MaleID", "S"}, {"ClutchID", "BP26-2*K"}, {"Date", "2026-06-02"}});
    insert(QStringLiteral("Clutch"),
           {{"FemaleID", "K"}, {"MaleID", "S"}, {"ClutchID", "BP26-1*K"}, {"Date", "2026-05-01"}});
    start();
    auto* tabs = child<QTabWidget>("tabs");
    auto* history = child<QTableView>("reproductiveHistory");

    // In ID order D, GS, K, S: First and then two Nexts reach K.
    press(Qt::Key_F9);
    press(Qt::Key_F11);
    press(Qt::Key_F11);
    EXPECT_EQ(shown("idEdit"), QStringLiteral("K"));
    EXPECT_EQ(label("barCodeValue"), QStringLiteral("000000042"));
    EXPECT_EQ(shown("sireIdEdit"), QStringLiteral("S"));
    EXPECT_EQ(shown("siresSireIdEdit"), QStringLiteral("GS"));
    // The female's clutches in date order, dates as the keeper reads them.
    ASSERT_EQ(history->model()->rowCount(), 2);
    int date = -1;
    for (int c = 0; c < history->model()->columnCount(); ++c) {
        if (history->model()->headerData(c, Qt::Horizontal).toString() == QLatin1String("Date"))
            date = c;
    }
    ASSERT_GE(date, 0);
    // The earlier clutch comes first, shown month first.
    EXPECT_EQ(history->model()->index(0, date).data().toString(), QStringLiteral("05/01/2026"));

    // The labels are filled only while the Genealogy tab is shown, and then at every move.
    EXPECT_TRUE(label("sireMorph").isEmpty());
    // Index 3 is the Genealogy tab.
    tabs->setCurrentIndex(3);
    EXPECT_EQ(label("sireMorph"), QStringLiteral("Albino"));
    EXPECT_EQ(label("damMorph"), QStringLiteral("Pied"));
    EXPECT_EQ(label("siresSireMorph"), QStringLiteral("Clown"));
    // Dam's dam names no stored animal and sire's dam is not set, so both labels stay empty.
    EXPECT_TRUE(label("damsDamMorph").isEmpty());
    EXPECT_TRUE(label("siresDamMorph").isEmpty());
    // The tab's two halves, each holding its parent and that parent's parents.
    for (const auto& [half, title, members] :
         {std::tuple{"sireLineageGroup", "Sire Lineage", QStringList{"sireGroup", "siresSireGroup", "siresDamGroup"}},
          std::tuple{"damLineageGroup", "Dam Lineage", QStringList{"damGroup", "damsSireGroup", "damsDamGroup"}}}) {
        auto* box = child<QGroupBox>(half);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->title(), QString::fromLatin1(title));
        QStringList held;
        // findChildren searches recursively, so any group nested deeper would also show up in this
        // list.
        for (const QGroupBox* inner : box->findChildren<QGroupBox*>())
            held << inner->objectName();
        EXPECT_EQ(held, members);
        EXPECT_TRUE(box->isVisible());
    }

    // S has no parents and no code row, so the labels and the bar code clear; its two clutches
    // show with it as the sire.
    press(Qt::Key_F11);
    EXPECT_EQ(shown("idEdit"), QStringLiteral("S"));
    EXPECT_TRUE(label("sireMorph").isEmpty());
    EXPECT_TRUE(label("barCodeValue").isEmpty());
    EXPECT_EQ(history->model()->rowCount(), 2); // as the sire
    // Going back to K refills the labels, because the Genealogy tab is still shown.
    press(Qt::Key_F10);
    EXPECT_EQ(label("sireMorph"), QStringLiteral("Albino"));

    // Next Tab and Previous Tab go round.
    press(Qt::Key_Tab, Qt::ControlModifier);
    // Starting from tab 3, Ctrl+Tab reaches the last tab, 4, then wraps to 0, and Ctrl+Alt+Tab
    // wraps back to 4.
    EXPECT_EQ(tabs->currentIndex(), 4);
    press(Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(tabs->currentIndex(), 0);
    press(Qt::Key_Tab, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(tabs->currentIndex(), 4);
    EXPECT_TRUE(prompter.texts().isEmpty());
}

TEST_F(AnimalWindowTest, PhotosTabSetsTheFirstPictureShownOnTheGeneralTab)
{
    addAnimal(seed, QStringLiteral("A"));
    // Red has the earlier stamp, so it is shown first.
    addPhoto(QStringLiteral("A"), QStringLiteral("20260101100000"), Qt::red);
    addPhoto(QStringLiteral("A"), QStringLiteral("20260202100000"), Qt::blue);
    start();
    auto* general = child<PictureView>("generalPicture");
    auto* photo = child<PictureView>("photoView");
    // The General tab shows the first photo in stamp order.
    EXPECT_TRUE(isReddish(general->image()));

    // A click on the General tab's picture selects the Photos tab.
    QTest::mouseClick(general->pictureLabel(), Qt::LeftButton);
    EXPECT_EQ(child<QTabWidget>("tabs")->currentWidget()->objectName(), QStringLiteral("PhotosTab"));
    // The Photos tab reports its picture area's current size in pixels.
    EXPECT_EQ(
        label("photoContainerLabel"),
        QStringLiteral("Image container is currently %1 wide x %2 high").arg(photo->width()).arg(photo->height()));
    EXPECT_TRUE(isReddish(photo->image()));
    click("photoNext");
    EXPECT_TRUE(isBluish(photo->image()));

    // Marking the blue photo prefixes its stamp with 0000*, which sorts it first: it becomes the
    // first photo, Prior turns off, and the General tab shows it.
    click("firstPicButton");
    EXPECT_EQ(prompter.texts(), QStringList{"Photo has been set to display on General tab by default."});
    EXPECT_EQ(column("SELECT Stamp FROM Photos ORDER BY Stamp"),
              (QStringList{"0000*20260202100000", "20260101100000"}));
    EXPECT_TRUE(isBluish(photo->image()));
    EXPECT_FALSE(enabled("photoPrior"));
    EXPECT_TRUE(isBluish(general->image()));

    // Choosing the other picture leaves only it with the prefix.
    click("photoNext");
    click("firstPicButton");
    // The prefix moves to the red photo's stamp and comes off the blue one.
    EXPECT_EQ(column("SELECT Stamp FROM Photos ORDER BY Stamp"),
              (QStringList{"0000*20260101100000", "20260202100000"}));
    EXPECT_TRUE(isReddish(general->image()));

    prompter.clear();
    click("cardPhotoButton");
    EXPECT_EQ(prompter.texts(), QStringList{"Photo has been set for Cage Card printing."});
    // Only the current photo, the prefixed red one, is marked for the cage card.
    EXPECT_EQ(column("SELECT Stamp FROM Photos WHERE Cardphoto = 1"), QStringList{"0000*20260101100000"});

    // Stretch off shows the picture at its natural size.
    click("stretchButton");
    // With stretch off the filled image shows at its 64 by 48; turning it on again scales it to
    // the view.
    EXPECT_EQ(photo->pictureLabel()->pixmap().size(), QSize(64, 48));
    click("stretchButton");
    EXPECT_NE(photo->pictureLabel()->pixmap().size(), QSize(64, 48));
}

TEST_F(AnimalWindowTest, PhotoEditorStoresLoadedPicturesAndRefusesEmptyAndUnreadableOnes)
{
    addAnimal(seed, QStringLiteral("A"));
    start();
    child<QTabWidget>("tabs")->setCurrentIndex(4);
    click("editPhotosButton");
    auto* editor = window->findChild<PhotoEditor*>(QStringLiteral("photoEditor"));
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->isVisible());
    // The editor opens on the current animal's ID, with New on and Save off.
    EXPECT_EQ(editor->findChild<QLineEdit*>(QStringLiteral("editorIdEdit"))->text(), QStringLiteral("A"));
    const auto button = [editor](const char* name) {
        return editor->findChild<QAbstractButton*>(QString::fromLatin1(name));
    };
    EXPECT_TRUE(button("editorNewButton")->isEnabled());
    EXPECT_FALSE(button("editorSaveButton")->isEnabled());

    // "Edit Photos" again brings up the same editor.
    click("editPhotosButton");
    // A second click reuses the open editor instead of creating another one.
    EXPECT_EQ(window->findChildren<PhotoEditor*>().size(), 1);

    // New turns Save on; saving with no picture loaded is refused and stores no row.
    QTest::mouseClick(button("editorNewButton"), Qt::LeftButton);
    EXPECT_FALSE(button("editorNewButton")->isEnabled());
    EXPECT_TRUE(button("editorSaveButton")->isEnabled());
    QTest::mouseClick(button("editorSaveButton"), Qt::LeftButton);
    EXPECT_EQ(prompter.texts(), QStringList{"You did not insert a photo"});
    EXPECT_EQ(value("SELECT COUNT(*) FROM Photos").toInt(), 0);

    const QString text = home.root() + QStringLiteral("notes.jpg");
    // A text file with a picture's extension, so loading must fail on the file's content.
    TestHome::writeLines(text, {QStringLiteral("not a picture")});
    prompter.clear();
    // The queued text answers the request for a file with this path.
    prompter.queueText(text);
    QTest::mouseClick(button("editorLoadButton"), Qt::LeftButton);
    ASSERT_EQ(prompter.shown().size(), 2);
    EXPECT_EQ(prompter.shown().last().kind, Kind::Error);
    EXPECT_TRUE(prompter.shown().last().text.contains(text));

    // A readable blue image of 120 by 80, offered through the same queued path.
    const QString file = home.root() + QStringLiteral("snake.png");
    ASSERT_TRUE(filled(Qt::blue, QSize(120, 80)).save(file));
    prompter.queueText(file);
    QTest::mouseClick(button("editorLoadButton"), Qt::LeftButton);
    auto* comments = editor->findChild<QPlainTextEdit*>(QStringLiteral("editorCommentsEdit"));
    comments->setFocus();
    QTest::keyClicks(comments, QStringLiteral("First shed, 100% clean"));
    QTest::mouseClick(button("editorSaveButton"), Qt::LeftButton);
    // The stamp comes from the fixed clock, and the stored bytes are JPEG data although a PNG was
    // loaded.
    EXPECT_EQ(column("SELECT Stamp FROM Photos WHERE Id = 'A'"), QStringList{"20261213104207"});
    EXPECT_EQ(value("SELECT Comments FROM Photos").toString(), QStringLiteral("First shed, 100% clean"));
    EXPECT_TRUE(value("SELECT Photo FROM Photos").toByteArray().startsWith("\xFF\xD8"));
    EXPECT_TRUE(button("editorNewButton")->isEnabled());
    EXPECT_FALSE(button("editorSaveButton")->isEnabled());
    // The main window follows: the Photos tab and the General tab show the stored picture.
    EXPECT_TRUE(isBluish(child<PictureView>("photoView")->image()));
    EXPECT_TRUE(isBluish(child<PictureView>("generalPicture")->image()));

    // The file dialogs belong to the editor, which stays in front when they close. (A window that is a child of the
    // active window counts as active itself, so the test asks which one the application has made active.)
    const auto activeIs = [](QWidget* w) { return QTest::qWaitFor([w] { return QApplication::activeWindow() == w; }); };
    editor->activateWindow();
    ASSERT_TRUE(activeIs(editor));
    // GuiPrompter parents its dialogs on the active window: the editor while it is active, the
    // main window once that one is.
    EXPECT_EQ(GuiPrompter(window.get()).dialogParent(), editor);
    // Save to File writes the stored picture; the editor comes back in front even where the main window took it.
    const QString copy = home.root() + QStringLiteral("copy.jpg");
    prompter.queueText(copy);
    // Making the main window active first shows that saving to a file brings the editor back to
    // the front.
    window->activateWindow();
    ASSERT_TRUE(activeIs(window.get()));
    EXPECT_EQ(GuiPrompter(window.get()).dialogParent(), window.get());
    QTest::mouseClick(button("editorSaveFileButton"), Qt::LeftButton);
    EXPECT_TRUE(isBluish(QImage(copy)));
    EXPECT_TRUE(activeIs(editor));

    prompter.clear();
    prompter.queueAnswer(Answer::Yes);
    // Yes confirms the delete; removing the only photo empties the General tab's picture too.
    QTest::mouseClick(button("editorDeleteButton"), Qt::LeftButton);
    EXPECT_EQ(prompter.texts(), QStringList{"Are you sure you want to delete this photo?"});
    EXPECT_EQ(value("SELECT COUNT(*) FROM Photos").toInt(), 0);
    EXPECT_TRUE(child<PictureView>("generalPicture")->image().isNull());
    editor->close();
}

TEST_F(AnimalWindowTest, ClosingAsksToSavePendingEdits)
{
    addAnimal(seed, QStringLiteral("A"), {{"Name", "Old"}});
    start();
    press(Qt::Key_E, Qt::ControlModifier);
    // Passing false keeps the focus in the name field, so the edit is still pending when the
    // window closes.
    typeInto("nameEdit", QStringLiteral("-No"), false);
    // No: the window closes and the stored name stays Old.
    prompter.queueAnswer(Answer::No);
    EXPECT_TRUE(window->close());
    EXPECT_EQ(prompter.texts(), QStringList{"Would you like to save changes?"});
    EXPECT_EQ(value("SELECT Name FROM Master").toString(), QStringLiteral("Old"));

    // Each case gets a fresh window on the same database, which keeps what the previous window
    // stored.
    window.reset();
    prompter.clear();
    start();
    press(Qt::Key_E, Qt::ControlModifier);
    typeInto("nameEdit", QStringLiteral("-Yes"), false);
    // Yes saves on close, giving Old followed by the typed -Yes.
    prompter.queueAnswer(Answer::Yes);
    EXPECT_TRUE(window->close());
    EXPECT_EQ(value("SELECT Name FROM Master").toString(), QStringLiteral("Old-Yes"));

    // A new animal without its ID cannot be stored: the window stays open and nothing is lost.
    window.reset();
    prompter.clear();
    start();
    // No at New leaves the ID to be typed; Yes at closing then tries to save an animal that has no
    // ID.
    prompter.queueAnswer(Answer::No);
    click("newButton");
    typeInto("nameEdit", QStringLiteral("Nameless"));
    prompter.queueAnswer(Answer::Yes);
    // close returns false: the window stays open with the typed name, and the ID field is still
    // open for typing.
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(prompter.texts().last(), QStringLiteral("You Must Enter a Unique ID for this animal in the ID field."));
    EXPECT_EQ(shown("nameEdit"), QStringLiteral("Nameless"));
    EXPECT_FALSE(edit("idEdit")->isReadOnly());

    // Browsing, nothing is asked.
    press(Qt::Key_Escape);
    // After Escape the window is browsing, so closing asks nothing.
    prompter.clear();
    EXPECT_TRUE(window->close());
    EXPECT_TRUE(prompter.texts().isEmpty());
}

TEST_F(AnimalWindowTest, CommandsCarryTheirCaptionsAndShortCutsAndHelpOpensTheConfiguredAddresses)
{
    // Setting Hidefinancial before start makes the window open with the price fields hidden.
    ASSERT_TRUE(seed.exec(QStringLiteral("UPDATE usersetup SET Hidefinancial = 1")));
    // links.ini holds the help address on its first line and the forum address on its second.
    TestHome::writeLines(
        home.programFolder() + QStringLiteral("links.ini"),
        {QStringLiteral("https://help.example.org/vexlo"), QStringLiteral("https://forum.example.org/")});
    addAnimal(seed, QStringLiteral("A"));
    start();

    // Each command's object name, menu text and shortcut; an empty sequence means the command has
    // no shortcut.
    const struct
    {
        const char* name;
        const char* caption;
        QKeySequence shortcut;
    } commands[] = {
        {"actionNewMasterRecord", "Master Record", QKeySequence(Qt::Key_Insert)},
        {"actionSave", "Save", QKeySequence(Qt::CTRL | Qt::Key_S)},
        {"actionEditRecord", "Edit Current Record (master record)", QKeySequence(Qt::CTRL | Qt::Key_E)},
        {"actionCancelEdits", "Cancel Edits to Current Record", QKeySequence(Qt::Key_Escape)},
        {"actionDeleteRecord", "Delete Current Record (master and all detail records)",
         QKeySequence(Qt::CTRL | Qt::Key_Delete)},
        {"actionFirstRecord", "First", QKeySequence(Qt::Key_F9)},
        {"actionLastRecord", "Last", QKeySequence(Qt::Key_F12)},
        {"actionPreviousRecord", "Previous", QKeySequence(Qt::Key_F10)},
        {"actionNextRecord", "Next", QKeySequence(Qt::Key_F11)},
        {"actionNextTab", "Next Tab", QKeySequence(Qt::CTRL | Qt::Key_Tab)},
        {"actionPreviousTab", "Previous Tab", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_Tab)},
        {"actionHelp", "Help", QKeySequence(Qt::Key_F1)},
        {"actionOnlineForum", "Online Forum", QKeySequence()},
    };
    for (const auto& c : commands) {
        auto* action = child<QAction>(c.name);
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->text(), QString::fromLatin1(c.caption)) << c.name;
        EXPECT_EQ(action->shortcut(), c.shortcut) << c.name;
    }
    EXPECT_EQ(child<QWidget>("cancelButton")->toolTip(), QStringLiteral("Cancel Changes to Current Record"));

    // "Hide Financial Edits" hides the four prices with their labels.
    for (const char* name :
         {"costLabel", "askingPriceLabel", "soldPriceLabel", "marketLabel", "costEdit", "soldPriceEdit"})
        EXPECT_FALSE(child<QWidget>(name)->isVisible()) << name;
    EXPECT_TRUE(child<QWidget>("nameEdit")->isVisible());

    UrlCatcher catcher;
    // The catcher takes https addresses in place of a browser; the handler is removed before the
    // check, so a failing check cannot leave it installed.
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &catcher, "open");
    // F1 opens help first and the forum second, the order the expected list keeps.
    press(Qt::Key_F1);
    trigger("actionOnlineForum");
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    EXPECT_EQ(catcher.opened, (QList<QUrl>{QUrl(QStringLiteral("https://help.example.org/vexlo")),
                                           QUrl(QStringLiteral("https://forum.example.org/"))}));
}

TEST_F(AnimalWindowTest, HelpWithoutAnAddressOpensTheKeepersGuideAndABlankForumSaysSo)
{
    // links.ini names no support page (a new workstation's file has none): Help opens the guide shipped with the
    // program, as a local file.
    TestHome::writeLines(home.programFolder() + QStringLiteral("links.ini"), {QString(), QString()});
    addAnimal(seed, QStringLiteral("A"));
    start();

    UrlCatcher catcher;
    // Only file URLs are caught here, so the guide is the single address expected.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "open");
    press(Qt::Key_F1);
    trigger("actionOnlineForum");
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    ASSERT_EQ(catcher.opened.size(), 1);
    EXPECT_EQ(catcher.opened.first(), QUrl::fromLocalFile(Paths::guideFile()));
    EXPECT_TRUE(catcher.opened.first().toLocalFile().endsWith(QStringLiteral("guide/index.html")));
    // With its line blank, the forum command opens nothing and names the file and the line to fill
    // in.
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("No forum address is set up: write it on line 2 of %1.")
                                                .arg(home.programFolder() + QStringLiteral("links.ini"))});
}

#include "test_animal_window.moc"
