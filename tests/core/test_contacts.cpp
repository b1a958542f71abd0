/*
 * Tests the vendor and customer books, the cage type list and the sale of an animal against a
 * fresh test database. Each ContactsTest owns a TestHome workspace and a ScriptedPrompter watching
 * its database, so messages the code would show are captured and checked as text. ContactBook is
 * driven the way a window drives it: refresh, then startNew or a move to a row, then setValue,
 * then save, next or removeCurrent. The stored rows are read back with plain SQL. The sale tests
 * go through AnimalRecord and AnimalSale and check Master and Master2 with one joined query.
 */
#include "animal_record.h"
#include "animal_sale.h"
#include "cage_types.h"
#include "contact_book.h"
#include "database.h"
#include "line_file.h"
#include "progress.h"
#include "scripted_prompter.h"
#include "table_rows.h"
#include "test_animals.h"
#include "test_home.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

using Kind = ContactBook::Kind;

class ContactsTest : public ::testing::Test
{
protected:
    // The prompter is hooked to the database in the constructor body, after all members exist and
    // before any book is made.
    ContactsTest() { prompter.watch(db); }

    // Bindings are passed separately, so values such as quoted names are never spliced into the
    // SQL.
    QVariant value(const QString& sql, const QVariantList& bindings = {}) { return db.scalar(sql, bindings); }
    int count(const QString& sql, const QVariantList& bindings = {}) { return value(sql, bindings).toInt(); }

    // Members are built in declaration order: home first, then its workspace and database, so the
    // references below are valid when used.
    TestHome home;
    Workspace& ws = home.workspace();
    Database& db = ws.db();
    ScriptedPrompter prompter;
};

} // namespace

// Names with quotes are kept exactly (every value bound) and found again exactly, in both books.
TEST_F(ContactsTest, NamesWithQuotesAreStoredAndFoundExactly)
{
    // Holds single and double quotes, a semicolon and a comment marker, so any splicing into SQL
    // would change or break the statement.
    const QString name = QStringLiteral("O'Brien's \"Best\" Reptiles; DROP TABLE vendor --");
    for (Kind kind : {Kind::Vendors, Kind::Customers}) {
        ContactBook book(db, prompter, kind);
        ASSERT_TRUE(book.refresh());
        ASSERT_TRUE(book.startNew());
        ASSERT_TRUE(book.setValue(QStringLiteral("Name"), name));
        ASSERT_TRUE(book.setValue(QStringLiteral("City"), QStringLiteral("Boone")));
        // Only the vendor gets the animal flag, which is why vendorNames for animals finds this
        // name later.
        if (kind == Kind::Vendors) {
            ASSERT_TRUE(book.setValue(QStringLiteral("AVendor"), true));
        }
        ASSERT_TRUE(book.save());
        // The table name comes from the book and is spliced in, while the name itself is bound.
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Name = ?").arg(book.table()), {name}), 1);
        // A second book reads the row back from the database rather than from the first book's
        // state.
        ContactBook again(db, prompter, kind);
        ASSERT_TRUE(again.refresh());
        EXPECT_EQ(again.value(QStringLiteral("Name")), name);
    }
    // The single vendor stored above is the only one carrying the animal flag.
    EXPECT_EQ(ContactBook::vendorNames(db, ContactBook::VendorFlag::Animal), QStringList{name});
    // Flags are written as 0 or 1, never left empty.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM vendor WHERE FVendor = 0 AND CVendor = 0 AND SVendor = 0")),
              1);
    // No step of either save showed a message.
    EXPECT_TRUE(prompter.shown().isEmpty());
}

// A value wider than its field is refused with a message naming the field; nothing is stored and the edit stays.
TEST_F(ContactsTest, TooLongValuesAndAMissingNameAreRefusedNamingTheField)
{
    // Each case names the field, a refused value and the one message the prompter must receive.
    // "(828) 555-0123" is 14 characters, one more than Phone holds. A name of only spaces counts
    // as missing.
    const struct
    {
        Kind kind;
        const char* field;
        QString value;
        const char* message;
    } cases[] = {
        {Kind::Vendors, "Name", QString(101, QLatin1Char('n')), "Name can hold at most 100 characters."},
        {Kind::Customers, "Name", QString(101, QLatin1Char('n')), "Name can hold at most 100 characters."},
        {Kind::Vendors, "State", QStringLiteral("NCX"), "State can hold at most 2 characters."},
        {Kind::Customers, "Phone", QStringLiteral("(828) 555-0123"), "Phone can hold at most 13 characters."},
        {Kind::Vendors, "Name", QString(), "Name is required: the vendor was not stored."},
        {Kind::Customers, "Name", QStringLiteral("  "), "Name is required: the customer was not stored."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        // Cleared for each case, so texts() holds only this case's message.
        prompter.clear();
        ContactBook book(db, prompter, c.kind);
        ASSERT_TRUE(book.refresh());
        ASSERT_TRUE(book.startNew());
        // Other fields first get a valid name, so only the field under test is at fault.
        if (QLatin1String(c.field) != QLatin1String("Name"))
            book.setValue(QStringLiteral("Name"), QStringLiteral("Fine"));
        book.setValue(QString::fromLatin1(c.field), c.value);
        // After a refusal the book stays Inserting and the table stays empty, so the keeper can
        // correct the value and save again.
        EXPECT_FALSE(book.save());
        EXPECT_EQ(prompter.texts(), QStringList{QString::fromLatin1(c.message)});
        EXPECT_EQ(book.state(), ContactBook::State::Inserting);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM %1").arg(book.table())), 0);
    }
}

// An edit writes only the fields the keeper changed, over the row as stored now; Delete removes it at once.
TEST_F(ContactsTest, EditWritesOnlyChangedFieldsAndDeleteRemovesAtOnce)
{
    // Two customers are inserted straight into the table; the book opens on Dana, the first row.
    TableRows::insert(
        db, QStringLiteral("customer"),
        {{QStringLiteral("Name"), QStringLiteral("Dana")}, {QStringLiteral("City"), QStringLiteral("Asheville")}});
    TableRows::insert(db, QStringLiteral("customer"), {{QStringLiteral("Name"), QStringLiteral("Marcus")}});
    ContactBook book(db, prompter, Kind::Customers);
    ASSERT_TRUE(book.refresh());
    ASSERT_EQ(book.count(), 2);
    ASSERT_TRUE(book.setValue(QStringLiteral("City"), QStringLiteral("Boone")));
    // Another workstation changes the phone meanwhile.
    ASSERT_TRUE(db.exec(QStringLiteral("UPDATE customer SET Phone = '555' WHERE Name = 'Dana'")));
    ASSERT_TRUE(book.next()); // moving stores the pending edit
    // City comes from the edit and Phone from the other change. This shows the update wrote City
    // only and did not overwrite Phone with the value the book had read.
    EXPECT_EQ(value(QStringLiteral("SELECT City || '/' || Phone FROM customer WHERE Name = 'Dana'")).toString(),
              QStringLiteral("Boone/555"));
    EXPECT_EQ(book.value(QStringLiteral("Name")), QStringLiteral("Marcus"));
    // Removing Marcus leaves Dana as the current row, with no confirmation message shown.
    ASSERT_TRUE(book.removeCurrent());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM customer")), 1);
    EXPECT_EQ(book.value(QStringLiteral("Name")), QStringLiteral("Dana"));
    EXPECT_TRUE(prompter.shown().isEmpty());
}

TEST_F(ContactsTest, VendorMenusListOnlyVendorsOfTheirKindByName)
{
    // Inserts a vendor with its animal flag a and feeder flag f.
    const auto vendor = [&](const char* name, int a, int f) {
        TableRows::insert(db, QStringLiteral("vendor"),
                          {{QStringLiteral("Name"), QString::fromLatin1(name)},
                           {QStringLiteral("AVendor"), a},
                           {QStringLiteral("FVendor"), f}});
    };
    EXPECT_TRUE(ContactBook::vendorNames(db, ContactBook::VendorFlag::Animal).isEmpty());
    vendor("Zeta Boas", 1, 0);
    vendor("Mice Direct", 0, 1);
    vendor("Alpha Pythons", 1, 1);
    // Only vendors with the matching flag are listed, sorted by name whatever the insert order.
    // Alpha Pythons carries both flags, so it is in both lists.
    EXPECT_EQ(ContactBook::vendorNames(db, ContactBook::VendorFlag::Animal),
              (QStringList{QStringLiteral("Alpha Pythons"), QStringLiteral("Zeta Boas")}));
    EXPECT_EQ(ContactBook::vendorNames(db, ContactBook::VendorFlag::Feeder),
              (QStringList{QStringLiteral("Alpha Pythons"), QStringLiteral("Mice Direct")}));
}

// Empty text and the prompt text add nothing; the list is kept one type a line in the order entered.
TEST_F(ContactsTest, CageTypesSkipEmptyAndPromptTextsAndKeepTheirOrder)
{
    const QString file = ws.dataDirectory() + QStringLiteral("cages.ini");
    CageTypes types(ws.files());
    // No file exists yet, so nothing is saved.
    EXPECT_TRUE(types.saved().isEmpty());
    types.load();
    // Empty text and the prompt text are refused and add nothing to the list.
    EXPECT_FALSE(types.add(QString()));
    EXPECT_FALSE(types.add(QStringLiteral("Enter Cage/Tub Type Here.")));
    EXPECT_TRUE(types.add(QStringLiteral("Tub 6qt")));
    EXPECT_TRUE(types.add(QStringLiteral("Glass 40 gal")));
    EXPECT_TRUE(types.add(QStringLiteral("Rack tub")));
    // Index 1 is "Glass 40 gal"; index 5 is past the end and is refused.
    EXPECT_TRUE(types.removeAt(1));
    EXPECT_FALSE(types.removeAt(5));
    // add and removeAt change only the list in memory; the file is written only by save.
    EXPECT_FALSE(QFile::exists(file)) << "written when the window closes";
    QString error;
    ASSERT_TRUE(types.save(&error)) << error.toStdString();
    EXPECT_EQ(LineFile::read(file), (QStringList{QStringLiteral("Tub 6qt"), QStringLiteral("Rack tub")}));
    // A new CageTypes reads the same list back from the file.
    EXPECT_EQ(CageTypes(ws.files()).saved(), (QStringList{QStringLiteral("Tub 6qt"), QStringLiteral("Rack tub")}));
}

// "Complete Sale" stores price, date and customer through the animal record's Save: an empty price stores the
// customer and leaves the animal unsold; a price marks it sold. A price that is not a number stores nothing.
TEST_F(ContactsTest, CompletingASaleStoresTheCustomerAndSoldFollowsThePrice)
{
    NullProgress progress;
    // The Id holds a double quote to show it is carried into the caption unchanged.
    addAnimal(db, QStringLiteral("A\"1"),
              {{QStringLiteral("Name"), QStringLiteral("Biscuit")},
               {QStringLiteral("CommonName"), QStringLiteral("Ball Python")},
               {QStringLiteral("Sold"), 0},
               {QStringLiteral("Dead"), 0}});
    AnimalRecord record(ws, prompter, progress);
    ASSERT_TRUE(record.refresh());
    AnimalSale sale(ws, record, prompter);
    EXPECT_EQ(AnimalSale::animalCaption(record.values()), QStringLiteral("Animal A\"1 Biscuit Ball Python"));
    const QString customer = QStringLiteral("O'Hara \"Jr\"");
    // Joins Sold, buyer, price and date out into one pipe-separated string, empty where a value is
    // missing, so "0|||" means unsold with nothing stored.
    const QString soldSql = QStringLiteral("SELECT m.Sold || '|' || COALESCE(m.soldto, '') || '|' || "
                                           "COALESCE(m2.SoldPrice, '') || '|' || COALESCE(m2.DateOut, '') FROM Master "
                                           "m JOIN Master2 m2 ON m2.Id = m.Id");

    sale.start();
    ASSERT_TRUE(sale.beginEditing());
    // A price that is not a number is refused with one message; sale mode stays on and nothing is
    // written.
    EXPECT_FALSE(sale.complete(QStringLiteral("sixty"), QStringLiteral("12/13/2026"), customer));
    EXPECT_EQ(prompter.shown().size(), 1);
    EXPECT_TRUE(ws.flags.saleMode) << "the keeper corrects the price and completes again";
    EXPECT_EQ(value(soldSql).toString(), QStringLiteral("0|||"));

    prompter.clear();
    // With an empty price the customer and date are stored but Sold stays 0. The date typed month
    // first is stored year first, and sale mode ends.
    ASSERT_TRUE(sale.complete(QString(), QStringLiteral("12/13/2026"), customer));
    EXPECT_EQ(value(soldSql).toString(), QStringLiteral("0|O'Hara \"Jr\"||2026-12-13"));
    EXPECT_FALSE(ws.flags.saleMode);

    // start turns sale mode on again; this second complete is called without beginEditing.
    sale.start();
    // pickedDate turns a calendar date into the text complete takes, and a numeric price marks the
    // animal sold.
    ASSERT_TRUE(sale.complete(QStringLiteral("185.5"), sale.pickedDate(QDate(2026, 12, 14)), customer));
    EXPECT_EQ(value(soldSql).toString(), QStringLiteral("1|O'Hara \"Jr\"|185.5|2026-12-14"));
    EXPECT_TRUE(prompter.shown().isEmpty());
}

TEST_F(ContactsTest, ASaleWithoutAnAnimalSaysSoAndStoresNothing)
{
    NullProgress progress;
    AnimalRecord record(ws, prompter, progress);
    ASSERT_TRUE(record.refresh());
    AnimalSale sale(ws, record, prompter);
    // With no animal loaded, complete refuses with a message asking for the animal, and sale mode
    // stays on.
    sale.start();
    EXPECT_FALSE(sale.complete(QStringLiteral("10"), QString(), QStringLiteral("Dana")));
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("There is no animal to sell: choose the animal first.")});
    EXPECT_TRUE(ws.flags.saleMode);
}
