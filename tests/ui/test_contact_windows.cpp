/*
 * Drives the main animal window's contact features through its widgets: the field menus that fill
 * source, location and cage-type fields from stored vendors and cage types, the vendors, cage
 * types and customers windows those menus and commands open, and the sale flow that stores a
 * customer and prints a receipt. The fixture adds one kept animal, A1, and shows it. It also
 * routes reports run through the window's report menu into a RecordingOutput, so tests check the
 * requested report name and selection rather than any printed page. Each test then reads its
 * results back from the database, data-directory files and the scripted prompter's recorded
 * messages.
 */
#include "activity_window_fixture.h"
#include "animal_record.h"
#include "contact_commands.h"
#include "customers_window.h"
#include "feeder_inventory_window.h"
#include "report_menu.h"
#include "vendors_window.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>

namespace {

/** An output that records the requests it gets, as a preview the keeper closes at once. */
class RecordingOutput : public ReportOutput
{
public:
    // Keeps a reference to the fixture's list, so that list must outlive the output; finished is
    // called once per recorded request.
    RecordingOutput(QList<ReportRequest>& runs, std::function<void()> finished)
        : m_runs(runs), m_finished(std::move(finished))
    {
    }
    // Appends the request and signals completion at once, returning true, so the report menu sees
    // a preview that succeeded and was closed; the laid-out report is never looked at.
    bool preview(const LaidOutReport&, const ReportRequest& request, QString*) override
    {
        m_runs << request;
        m_finished();
        return true;
    }
    // A print carries no request, so a default ReportRequest is appended in its place; run counts
    // therefore include prints too.
    bool print(const LaidOutReport&, const QString&, QString*) override
    {
        m_runs << ReportRequest();
        m_finished();
        return true;
    }

private:
    // Refers to ContactWindowsTest::runs.
    QList<ReportRequest>& m_runs;
    std::function<void()> m_finished;
};

class ContactWindowsTest : public ActivityWindowTest
{
protected:
    // tracking is passed on to ActivityWindowTest; ContactWindowsTrackingTest sets it so the
    // feeder inventory window can open.
    explicit ContactWindowsTest(bool tracking = false) : ActivityWindowTest(tracking) {}

    // The output factory is installed before any test step so that each report run is captured in
    // runs. The record is refreshed after A1 is inserted so it can see the row, and
    // showCurrentAnimal loads A1 into the fields whose menus the tests open.
    void SetUp() override
    {
        ActivityWindowTest::SetUp();
        window.reportMenu()->setOutputFactory([this](std::function<void()> finished) {
            return std::make_unique<RecordingOutput>(runs, std::move(finished));
        });
        addAnimal(db(), QStringLiteral("A1"), keptAnimal(QStringLiteral("A1"), QStringLiteral("F")));
        ASSERT_TRUE(window.animalRecord().refresh());
        window.showCurrentAnimal();
    }

    // Looks the command object up by its object name on each call and dereferences the result
    // directly.
    ContactCommands& commands() { return *window.findChild<ContactCommands*>(QStringLiteral("contactCommands")); }
    // Flattens a menu to its action texts, with separators written as "---", so whole menus,
    // including the divider after the add entry, compare as one list.
    QStringList entries(QMenu& menu)
    {
        QStringList texts;
        for (const QAction* a : menu.actions())
            texts << (a->isSeparator() ? QStringLiteral("---") : a->text());
        return texts;
    }
    // The caller owns the returned menu; an edit that cannot be found yields a null pointer, which
    // the tests check with ASSERT_TRUE.
    std::unique_ptr<QMenu> menuOf(const char* field)
    {
        auto* edit = child<QLineEdit>(&window, field);
        return edit ? commands().fieldMenu(edit) : nullptr;
    }
    // Triggers only the first action whose text matches exactly; when none matches, the test is
    // marked failed but keeps running.
    void triggerEntry(QMenu& menu, const QString& text)
    {
        for (QAction* a : menu.actions()) {
            if (a->text() == text) {
                a->trigger();
                return;
            }
        }
        ADD_FAILURE() << "no entry " << text.toStdString();
    }
    // A NULL result converts to an empty string, so NULL and empty columns compare alike.
    QString stored(const QString& sql) { return db().scalar(sql).toString(); }

    // One entry per preview or print recorded by RecordingOutput.
    QList<ReportRequest> runs;
};

/** With feeder inventory tracking on, so that the feeder inventory window opens. */
class ContactWindowsTrackingTest : public ContactWindowsTest
{
protected:
    ContactWindowsTrackingTest() : ContactWindowsTest(true) {}
};

} // namespace

TEST_F(ContactWindowsTest, WithoutAnimalVendorsTheSourceMenusHoldOnlyAddNewVendor)
{
    // A feeder vendor is no animal vendor.
    TableRows::insert(db(), QStringLiteral("vendor"),
                      {{QStringLiteral("Name"), QStringLiteral("Mice Direct")},
                       {QStringLiteral("AVendor"), 0},
                       {QStringLiteral("FVendor"), 1}});
    // The location field is checked along with every source field. Each menu shows only the add
    // entry and its separator, because the one stored vendor has AVendor 0.
    for (const char* field : {"sourceEdit", "sireSourceEdit", "damSourceEdit", "siresSireSourceEdit",
                              "siresDamSourceEdit", "damsSireSourceEdit", "damsDamSourceEdit", "locationEdit"}) {
        SCOPED_TRACE(field);
        std::unique_ptr<QMenu> menu = menuOf(field);
        ASSERT_TRUE(menu);
        EXPECT_EQ(entries(*menu), (QStringList{QStringLiteral("Add New Vendor"), QStringLiteral("---")}));
    }
}

TEST_F(ContactWindowsTest, AVendorChosenOnTheDamsSourceFillsDamsourceOnly)
{
    // The names go in unsorted and one holds double quotes, so the expected menu checks both
    // alphabetical order and that the quotes survive unchanged.
    for (const char* name : {"Zeta Boas", "Alpha \"Royal\" Pythons"})
        TableRows::insert(db(), QStringLiteral("vendor"),
                          {{QStringLiteral("Name"), QString::fromUtf8(name)}, {QStringLiteral("AVendor"), 1}});
    std::unique_ptr<QMenu> menu = menuOf("damSourceEdit");
    ASSERT_TRUE(menu);
    EXPECT_EQ(entries(*menu), (QStringList{QStringLiteral("Add New Vendor"), QStringLiteral("---"),
                                           QStringLiteral("Alpha \"Royal\" Pythons"), QStringLiteral("Zeta Boas")}));
    // Picking a vendor switches the record into editing and fills only the field whose menu was
    // opened.
    triggerEntry(*menu, QStringLiteral("Alpha \"Royal\" Pythons"));
    EXPECT_EQ(window.animalRecord().state(), AnimalRecord::State::Editing);
    EXPECT_EQ(child<QLineEdit>(&window, "damSourceEdit")->text(), QStringLiteral("Alpha \"Royal\" Pythons"));
    trigger("actionSave");
    EXPECT_EQ(stored(QStringLiteral("SELECT Damsource FROM Master2 WHERE Id = 'A1'")),
              QStringLiteral("Alpha \"Royal\" Pythons"));
    // The other Master2 source columns, each folded through COALESCE, must concatenate to nothing,
    // which proves the choice wrote Damsource alone.
    EXPECT_EQ(stored(QStringLiteral("SELECT COALESCE(Siresource, '') || COALESCE(GrandDamSource, '') || "
                                    "COALESCE(DGrandDamSource, '') FROM Master2 WHERE Id = 'A1'")),
              QString());
    // The same check for Master's source and location columns.
    EXPECT_EQ(stored(QStringLiteral("SELECT COALESCE(Source, '') || COALESCE(location, '') FROM Master WHERE Id = "
                                    "'A1'")),
              QString());
    EXPECT_TRUE(prompter.shown().isEmpty());
}

TEST_F(ContactWindowsTest, AddNewVendorStartsANewVendorStoredWithItsFlagsAndQuotes)
{
    std::unique_ptr<QMenu> menu = menuOf("sourceEdit");
    ASSERT_TRUE(menu);
    triggerEntry(*menu, QStringLiteral("Add New Vendor"));
    // The add entry opens the vendors window as window-modal and already inserting a new vendor.
    auto* vendors = qobject_cast<VendorsWindow*>(openWindow("vendorsWindow"));
    ASSERT_NE(vendors, nullptr);
    EXPECT_EQ(vendors->windowTitle(), QStringLiteral("Vendors"));
    EXPECT_EQ(vendors->windowModality(), Qt::WindowModal) << "the main window waits";
    EXPECT_EQ(vendors->book().state(), ContactBook::State::Inserting);
    auto* name = child<QLineEdit>(vendors, "NameEdit");
    // 101 characters is one over the 100-character limit, so saving is refused with one message
    // and the vendor table stays empty.
    QTest::keyClicks(name, QString(101, QLatin1Char('x')));
    click(vendors, "saveButton");
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("Name can hold at most 100 characters.")});
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM vendor")), 0);
    name->clear();
    // A single quote and double quotes together check that the name is stored exactly as typed.
    QTest::keyClicks(name, QStringLiteral("O'Brien's \"Best\""));
    // Only the animal-vendor box is ticked, so the row must hold AVendor 1 and FVendor 0.
    child<QCheckBox>(vendors, "AVendorCheck")->click();
    click(vendors, "saveButton");
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM vendor WHERE Name = ? AND AVendor = 1 AND FVendor = 0"),
                    {QStringLiteral("O'Brien's \"Best\"")}),
              1);
    // The new animal vendor is offered at once.
    menu = menuOf("locationEdit");
    // Index 2 is the first entry after the add entry and its separator, so a freshly built menu
    // for another field already lists the new vendor.
    EXPECT_EQ(entries(*menu).value(2), QStringLiteral("O'Brien's \"Best\""));
    // The vendor list report runs unfiltered, so its request has no selection.
    click(vendors, "viewVendorListButton");
    ASSERT_EQ(runs.size(), 1);
    EXPECT_EQ(runs.at(0).report, QStringLiteral("vendorlisting.rpt"));
    EXPECT_FALSE(runs.at(0).selection.has_value());
    vendors->close();
}

TEST_F(ContactWindowsTest, CageTypesSkipEmptyAndPromptTextsAndFillTheCageTypeField)
{
    std::unique_ptr<QMenu> menu = menuOf("cagetypeEdit");
    ASSERT_TRUE(menu);
    EXPECT_EQ(entries(*menu), (QStringList{QStringLiteral("Add New Cage/Tub Type"), QStringLiteral("---")}));
    triggerEntry(*menu, QStringLiteral("Add New Cage/Tub Type"));
    QWidget* types = openWindow("cageTypesWindow");
    ASSERT_NE(types, nullptr);
    EXPECT_EQ(types->windowTitle(), QStringLiteral("Cage Types"));
    auto* edit = child<QLineEdit>(types, "cageTypeEdit");
    auto* list = child<QListWidget>(types, "cageTypeList");
    // The edit starts with prompt text. Adding that text, and then adding an empty edit, both
    // leave the list empty.
    EXPECT_EQ(edit->text(), QStringLiteral("Enter Cage/Tub Type Here."));
    click(types, "addButton");
    edit->clear();
    click(types, "addButton");
    EXPECT_EQ(list->count(), 0);
    QTest::keyClicks(edit, QStringLiteral("Tub 6qt"));
    click(types, "addButton");
    EXPECT_EQ(list->count(), 1);
    EXPECT_TRUE(edit->text().isEmpty());
    // Closing writes the list to cages.ini in the data directory, one type per line.
    click(types, "closeButton");
    EXPECT_EQ(TestHome::readLines(ws.dataDirectory() + QStringLiteral("cages.ini")),
              QStringList{QStringLiteral("Tub 6qt")});

    // The menu is rebuilt from the saved list, so the new type now follows the separator.
    menu = menuOf("cagetypeEdit");
    EXPECT_EQ(entries(*menu),
              (QStringList{QStringLiteral("Add New Cage/Tub Type"), QStringLiteral("---"), QStringLiteral("Tub 6qt")}));
    triggerEntry(*menu, QStringLiteral("Tub 6qt"));
    trigger("actionSave");
    EXPECT_EQ(stored(QStringLiteral("SELECT cagetype FROM Master WHERE Id = 'A1'")), QStringLiteral("Tub 6qt"));
}

// "Sold Animal", a new customer, an empty price, "Complete Sale": the customer is stored in soldto, the animal stays
// unsold, the receipt of the animal is printed under the activity and financial reports' settings.
TEST_F(ContactWindowsTest, ASaleWithAnEmptyPriceStoresTheCustomerLeavesTheAnimalUnsoldAndPrintsTheReceipt)
{
    // Sold Animal opens the customers window in sale mode and puts the animal record into editing.
    trigger("actionSoldAnimal");
    auto* customers = qobject_cast<CustomersWindow*>(openWindow("customersWindow"));
    ASSERT_NE(customers, nullptr);
    EXPECT_EQ(customers->windowTitle(), QStringLiteral("Customers"));
    EXPECT_TRUE(ws.flags.saleMode);
    EXPECT_TRUE(child<QWidget>(customers, "saleControls")->isVisible());
    EXPECT_EQ(child<QLabel>(customers, "saleAnimalLabel")->text(), QStringLiteral("Animal A1 Name of A1 "));
    EXPECT_EQ(window.animalRecord().state(), AnimalRecord::State::Editing);
    click(customers, "newButton");
    QTest::keyClicks(child<QLineEdit>(customers, "NameEdit"), QStringLiteral("Kim \"KO\" O'Hara"));
    child<QDateEdit>(customers, "saleDatePicker")->setDate(QDate(2026, 12, 10));
    // The picker drives the text box, which shows the date in month/day/year form, while DateOut
    // below is stored in year-month-day form.
    EXPECT_EQ(child<QLineEdit>(customers, "saleDateEdit")->text(), QStringLiteral("12/10/2026"));
    EXPECT_TRUE(child<QLineEdit>(customers, "sellingPriceEdit")->text().isEmpty());
    click(customers, "completeSaleButton");

    EXPECT_EQ(
        count(QStringLiteral("SELECT COUNT(*) FROM customer WHERE Name = ?"), {QStringLiteral("Kim \"KO\" O'Hara")}),
        1);
    // soldto receives the customer's name, yet Sold stays 0 because no price was entered.
    EXPECT_EQ(stored(QStringLiteral("SELECT soldto || '|' || Sold FROM Master WHERE Id = 'A1'")),
              QStringLiteral("Kim \"KO\" O'Hara|0"));
    EXPECT_EQ(stored(QStringLiteral("SELECT DateOut FROM Master2 WHERE Id = 'A1'")), QStringLiteral("2026-12-10"));
    EXPECT_FALSE(ws.flags.saleMode);
    ASSERT_EQ(runs.size(), 1);
    // The receipt is requested for this animal only, under the activity and financial reports'
    // settings.
    EXPECT_EQ(runs.at(0).report, QStringLiteral("rcpt.rpt"));
    EXPECT_EQ(runs.at(0).selection.value_or(QString()), QStringLiteral("{Master.Id} = \"A1\""));
    EXPECT_EQ(runs.at(0).settingsTitle, QStringLiteral("Activity and Financial Reports"));
    // QTRY_COMPARE keeps polling while events are processed, since the customers window may close
    // only after returning to the event loop.
    QTRY_COMPARE(openWindows("customersWindow"), 0);
    EXPECT_TRUE(prompter.shown().isEmpty());
}

// The sale controls show the animal's stored sale date, in the setup's format in the box and in the picker, and
// Complete Sale keeps it; today (the clock's 12/13/2026) only when no date is stored.
TEST_F(ContactWindowsTest, TheSaleDateIsTheStoredOneAndTodayOnlyWithoutOne)
{
    // Each case pairs a stored DateOut (null for none) with the text both date widgets must show
    // and the value Complete Sale must keep; the null case relies on the fixture clock's current
    // day.
    const struct
    {
        const char* stored;
        const char* shown;
        const char* kept;
    } cases[] = {
        {"2026-11-02", "11/02/2026", "2026-11-02"},
        {nullptr, "12/13/2026", "2026-12-13"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        // The window of the last round is gone, not only hidden.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Each round clears the price and the Sold flag so the previous round's sale does not
        // carry over.
        ASSERT_TRUE(db().exec(QStringLiteral("UPDATE Master2 SET DateOut = ?, SoldPrice = NULL WHERE Id = 'A1'"),
                              {c.stored ? QVariant(QString::fromLatin1(c.stored)) : QVariant()}));
        ASSERT_TRUE(db().exec(QStringLiteral("UPDATE Master SET Sold = 0 WHERE Id = 'A1'")));
        // Refreshing and moving back to A1 makes the record reload the row just changed before the
        // sale starts.
        ASSERT_TRUE(window.animalRecord().refresh());
        ASSERT_TRUE(window.animalRecord().moveTo(QStringLiteral("A1")));
        window.showCurrentAnimal();
        trigger("actionSoldAnimal");
        auto* customers = qobject_cast<CustomersWindow*>(openWindow("customersWindow"));
        ASSERT_NE(customers, nullptr);
        EXPECT_EQ(child<QLineEdit>(customers, "saleDateEdit")->text(), QString::fromLatin1(c.shown));
        EXPECT_EQ(child<QDateEdit>(customers, "saleDatePicker")->text(), QString::fromLatin1(c.shown));
        click(customers, "newButton");
        QTest::keyClicks(child<QLineEdit>(customers, "NameEdit"), QStringLiteral("Dana"));
        QTest::keyClicks(child<QLineEdit>(customers, "sellingPriceEdit"), QStringLiteral("120"));
        click(customers, "completeSaleButton");
        // The typed 120 reads back as 120.0, so SoldPrice holds a real number.
        EXPECT_EQ(stored(QStringLiteral("SELECT DateOut || '|' || SoldPrice FROM Master2 WHERE Id = 'A1'")),
                  QString::fromLatin1(c.kept) + QStringLiteral("|120.0"));
        QTRY_COMPARE(openWindows("customersWindow"), 0);
    }
    EXPECT_TRUE(prompter.shown().isEmpty()) << prompter.texts().join('\n').toStdString();
}

TEST_F(ContactWindowsTest, OutsideSaleModeTheSaleControlsAreHidden)
{
    // Opened from the menu the window is not in sale mode, so the animal record stays browsing.
    trigger("actionCustomers");
    QWidget* customers = openWindow("customersWindow");
    ASSERT_NE(customers, nullptr);
    EXPECT_FALSE(child<QWidget>(customers, "saleControls")->isVisible());
    EXPECT_EQ(window.animalRecord().state(), AnimalRecord::State::Browsing);
    // A customer typed and the window closed: the pending edit is stored.
    QTest::keyClicks(child<QLineEdit>(customers, "NameEdit"), QStringLiteral("Dana"));
    GuiTest::trigger(customers, "actionClose");
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM customer WHERE Name = 'Dana'")), 1);
}

// The feeder inventory's "Add New Vendor" opens the vendors window on a new vendor.
TEST_F(ContactWindowsTrackingTest, TheFeederInventorysAddNewVendorOpensTheVendorsWindow)
{
    trigger("actionFeederInventory");
    auto* inventory = window.findChild<FeederInventoryWindow*>();
    ASSERT_NE(inventory, nullptr);
    // The signal is emitted directly; the main window's handler must answer it by opening the
    // vendors window on a new vendor.
    Q_EMIT inventory->vendorsRequested();
    auto* vendors = qobject_cast<VendorsWindow*>(openWindow("vendorsWindow"));
    ASSERT_NE(vendors, nullptr);
    EXPECT_EQ(vendors->book().state(), ContactBook::State::Inserting);
    vendors->close();
    inventory->close();
}
