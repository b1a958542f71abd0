/*
 * Tests the logic behind the animal record window. AnimalRecord moves between Browsing, Inserting
 * and Editing over an animal's Master and Master2 rows and its mastercodes code. newAnimal either,
 * after a Yes, generates an ID from the setup's prefix and counter, or, after a No, waits for
 * enterId. setValue and pickDate check values as they enter; save writes only the changed fields
 * and derives the Sold and Dead flags; moving or cancelling stores or drops pending edits. Further
 * tests cover deletion across tables, filters, reproductive history, lineage morphs, morph
 * completion and the titles of grid columns.
 */
#include "animal_details.h"
#include "animal_record.h"
#include "animal_store.h"
#include "database.h"
#include "progress.h"
#include "schema.h"
#include "scripted_prompter.h"
#include "table_rows.h"
#include "test_animals.h"
#include "test_home.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

namespace {

using Part = AnimalRecord::Part;
using Kind = Prompter::Kind;

/** Records the gauge's calls. */
struct RecordingProgress : Progress
{
    // -1 means start was never called, which the delete test uses to show that a declined deletion
    // never began.
    int maximum = -1;
    QList<int> values;
    bool finished = false;
    void start(int, int max, const QString&) override { maximum = max; }
    void setValue(int v) override { values << v; }
    void setPhase(const QString&) override {}
    void finish() override { finished = true; }
};

class AnimalRecordTest : public ::testing::Test
{
protected:
    // Hands the database to the prompter's watch before any test runs.
    AnimalRecordTest() { prompter.watch(db); }

    /** Inserts a row into a table of the data directory, binding every value. */
    void insert(const QString& table, const QVariantMap& row) { TableRows::insert(db, table, row); }
    // One value from the query's first row, with the given bindings.
    QVariant value(const QString& sql, const QVariantList& bindings = {}) { return db.scalar(sql, bindings); }
    // The scalar as an int, for COUNT queries and numeric setup fields.
    int count(const QString& sql, const QVariantList& bindings = {}) { return value(sql, bindings).toInt(); }
    QStringList column(const QString& sql, const QVariantList& bindings = {})
    {
        QStringList list;
        QSqlQuery q;
        EXPECT_TRUE(db.select(q, sql, bindings));
        while (q.next())
            list << q.value(0).toString();
        return list;
    }
    // Updates every usersetup row; the field name is quoted as an identifier and the value is
    // bound.
    void setSetup(const QString& field, const QVariant& v)
    {
        ASSERT_TRUE(db.exec(QStringLiteral("UPDATE usersetup SET \"%1\" = ?").arg(field), {v}));
    }

    TestHome home;
    Workspace& ws = home.workspace();
    Database& db = ws.db();
    ScriptedPrompter prompter;
    RecordingProgress progress;
    AnimalRecord record{ws, prompter, progress};
};

} // namespace

TEST_F(AnimalRecordTest, NewWithTheGeneratedIdStoresBothRowsWithTheCodeAndEditsThem)
{
    // ZZ-1 is stored first, so the generated ID has a neighbour in ids() and sorts before it.
    addAnimal(db, QStringLiteral("ZZ-1"));
    setSetup(QStringLiteral("DefaultIdPrefix"), QStringLiteral("RB"));
    setSetup(QStringLiteral("NextIDNumber"), 17);
    setSetup(QStringLiteral("nextcode"), QStringLiteral("7"));
    ASSERT_TRUE(record.refresh());

    // Yes asks for a generated ID.
    prompter.queueAnswer(Prompter::Answer::Yes);
    ASSERT_EQ(record.newAnimal(), AnimalRecord::NewOutcome::Generated);
    // The prefix RB, the year 2026 and the counter 17, joined by hyphens.
    const QString id = QStringLiteral("RB-2026-17");
    EXPECT_EQ(record.state(), AnimalRecord::State::Editing);
    EXPECT_EQ(record.currentId(), id);
    EXPECT_EQ(ws.currentAnimalId, id);
    EXPECT_EQ(record.ids(), (QStringList{id, QStringLiteral("ZZ-1")}));
    // A generated ID cannot be typed over, so the ID field stays disabled.
    EXPECT_FALSE(record.idFieldEnabled());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Master WHERE Id = ?"), {id}), 1);
    EXPECT_EQ(value(QStringLiteral("SELECT FeedingInterval FROM Master2 WHERE Id = ?"), {id}), QVariant(0));
    // quote() writes 0 as "0" and NULL as "NULL", so five zeros prove that every flag was stored
    // as 0 and none was left null.
    EXPECT_EQ(value(QStringLiteral("SELECT quote(m.Sold) || quote(m.Dead) || quote(m.Inactive) || quote(m2.Sold) || "
                                   "quote(m2.Inactive) FROM Master m JOIN Master2 m2 ON m2.Id = m.Id WHERE m.Id = ?"),
                    {id})
                  .toString(),
              QStringLiteral("00000"));
    // nextcode "7" padded to nine digits becomes the code, and the counter moves on to "8".
    EXPECT_EQ(column(QStringLiteral("SELECT Code FROM mastercodes WHERE Id = ?"), {id}),
              QStringList{QStringLiteral("000000007")});
    EXPECT_EQ(value(QStringLiteral("SELECT nextcode FROM usersetup")).toString(), QStringLiteral("8"));
    EXPECT_EQ(record.animalCode(), QStringLiteral("000000007"));

    // Texts with quotes, percent signs and non-ASCII letters are stored as typed.
    const QString name = QStringLiteral("O'Brien's \"100%\" Café_");
    const QString notes = QStringLiteral("Ñandú; DROP TABLE Master; -- 50% ' \"");
    ASSERT_TRUE(record.setValue(Part::Master, QStringLiteral("Name"), name));
    ASSERT_TRUE(record.setValue(Part::Master, QStringLiteral("Notes"), notes));
    ASSERT_TRUE(record.setValue(Part::Master2, QStringLiteral("MicroChipInfo"), notes));
    ASSERT_TRUE(record.save());
    const std::optional<AnimalValues> stored = AnimalStore::load(db, id, nullptr);
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->text(Part::Master, QStringLiteral("Name")), name);
    EXPECT_EQ(stored->text(Part::Master, QStringLiteral("Notes")), notes);
    EXPECT_EQ(stored->text(Part::Master2, QStringLiteral("MicroChipInfo")), notes);
    EXPECT_EQ(prompter.shown().size(), 2); // the question and the generated ID
}

TEST_F(AnimalRecordTest, TakenGeneratedIdStoresNothingAndTheNextNewTakesTheNextNumber)
{
    // The counter 5 will produce RB-2026-5, which already exists, along with its code.
    addAnimal(db, QStringLiteral("RB-2026-5"));
    insert(QStringLiteral("mastercodes"), {{QStringLiteral("Code"), QStringLiteral("000000001")},
                                           {QStringLiteral("Id"), QStringLiteral("RB-2026-5")}});
    setSetup(QStringLiteral("DefaultIdPrefix"), QStringLiteral("RB"));
    setSetup(QStringLiteral("NextIDNumber"), 5);
    setSetup(QStringLiteral("nextcode"), QStringLiteral("2"));
    ASSERT_TRUE(record.refresh());

    prompter.queueAnswer(Prompter::Answer::Yes);
    // The clash fails the new animal with an error, and the window stays on the existing animal.
    EXPECT_EQ(record.newAnimal(), AnimalRecord::NewOutcome::Failed);
    EXPECT_EQ(prompter.shown().last().kind, Kind::Error);
    EXPECT_EQ(prompter.texts().last(),
              QStringLiteral("RB-2026-5 is already assigned to another animal in the system."));
    EXPECT_EQ(record.state(), AnimalRecord::State::Browsing);
    EXPECT_EQ(record.currentId(), QStringLiteral("RB-2026-5"));
    EXPECT_EQ(column(QStringLiteral("SELECT Code || '=' || Id FROM mastercodes")),
              QStringList{QStringLiteral("000000001=RB-2026-5")});
    // No code was used, so nextcode stays "2"; NextIDNumber still moved on to 6, so the next
    // attempt does not hit the same ID.
    EXPECT_EQ(value(QStringLiteral("SELECT nextcode FROM usersetup")).toString(), QStringLiteral("2"));
    EXPECT_EQ(count(QStringLiteral("SELECT NextIDNumber FROM usersetup")), 6);

    prompter.queueAnswer(Prompter::Answer::Yes);
    EXPECT_EQ(record.newAnimal(), AnimalRecord::NewOutcome::Generated);
    EXPECT_EQ(record.currentId(), QStringLiteral("RB-2026-6"));
    // The retry gets RB-2026-6 and the code that was not used before.
    EXPECT_EQ(record.animalCode(), QStringLiteral("000000002"));
}

TEST_F(AnimalRecordTest, EmptyAnimalCounterStoresNoNewAnimal)
{
    // A null nextcode stops the new animal before any row is written to Master, Master2 or
    // mastercodes.
    setSetup(QStringLiteral("nextcode"), QVariant());
    prompter.queueAnswer(Prompter::Answer::Yes);
    EXPECT_EQ(record.newAnimal(), AnimalRecord::NewOutcome::Failed);
    EXPECT_TRUE(prompter.texts().last().startsWith(QStringLiteral("The next animal code (nextcode) is empty")));
    EXPECT_EQ(db.rowCount(QStringLiteral("Master")), 0);
    EXPECT_EQ(db.rowCount(QStringLiteral("Master2")), 0);
    EXPECT_EQ(db.rowCount(QStringLiteral("mastercodes")), 0);
}

TEST_F(AnimalRecordTest, TypedIdIsStoredWithItsCode)
{
    setSetup(QStringLiteral("NextIDNumber"), 17);
    // No asks for a typed ID: the record enters Inserting with the ID field enabled.
    prompter.queueAnswer(Prompter::Answer::No);
    ASSERT_EQ(record.newAnimal(), AnimalRecord::NewOutcome::TypeId);
    EXPECT_EQ(record.state(), AnimalRecord::State::Inserting);
    EXPECT_TRUE(record.idFieldEnabled());
    EXPECT_TRUE(record.typedIdFlag());
    EXPECT_EQ(prompter.texts().last(), QStringLiteral("You Must Enter a Unique ID for this animal in the ID field."));
    // An empty ID gives Empty and stores nothing; the typed ID that follows still goes through.
    EXPECT_EQ(record.enterId(QString()), AnimalRecord::IdOutcome::Empty);

    const QString id = QStringLiteral("Ñandú 100%_x");
    ASSERT_EQ(record.enterId(id), AnimalRecord::IdOutcome::Stored);
    EXPECT_EQ(record.state(), AnimalRecord::State::Editing);
    EXPECT_FALSE(record.idFieldEnabled());
    EXPECT_FALSE(record.typedIdFlag());
    EXPECT_EQ(record.currentId(), id);
    EXPECT_EQ(column(QStringLiteral("SELECT Id FROM Master")), QStringList{id});
    // The Master2 row is created together with the Master row, with FeedingInterval 0 as for a
    // generated ID.
    EXPECT_EQ(column(QStringLiteral("SELECT Id FROM Master2 WHERE FeedingInterval = 0")), QStringList{id});
    EXPECT_EQ(column(QStringLiteral("SELECT Code FROM mastercodes WHERE Id = ?"), {id}),
              QStringList{QStringLiteral("000000001")});
    // A typed ID leaves NextIDNumber alone; only generated IDs use it.
    EXPECT_EQ(count(QStringLiteral("SELECT NextIDNumber FROM usersetup")), 17);
}

TEST_F(AnimalRecordTest, RefusedTypedIdCancelsTheNewAnimal)
{
    const struct
    {
        QString id;
        QString message;
    } cases[] = {
        {QStringLiteral("O'Neil"), QStringLiteral("Single quotes cannot be used in animal ID.")},
        {QStringLiteral("12\" boa"), QStringLiteral("Double quotes cannot be used in animal ID.")},
        {QString(51, QLatin1Char('x')), QStringLiteral("An animal ID can have at most 50 characters.")},
    };
    addAnimal(db, QStringLiteral("A1"));
    ASSERT_TRUE(record.refresh());
    // Each refused ID cancels the whole new animal: the record returns to A1 in Browsing, and no
    // Master row or code is written.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id.toStdString());
        prompter.queueAnswer(Prompter::Answer::No);
        ASSERT_EQ(record.newAnimal(), AnimalRecord::NewOutcome::TypeId);
        EXPECT_EQ(record.enterId(c.id), AnimalRecord::IdOutcome::Cancelled);
        EXPECT_EQ(prompter.texts().last(), c.message);
        EXPECT_EQ(record.state(), AnimalRecord::State::Browsing);
        EXPECT_FALSE(record.idFieldEnabled());
        EXPECT_EQ(record.currentId(), QStringLiteral("A1"));
        EXPECT_EQ(db.rowCount(QStringLiteral("Master")), 1);
        EXPECT_EQ(db.rowCount(QStringLiteral("mastercodes")), 0);
    }
}

TEST_F(AnimalRecordTest, TypedIdOfAnotherAnimalKeepsThatAnimalAndItsCode)
{
    addAnimal(db, QStringLiteral("F001"), {{QStringLiteral("Name"), QStringLiteral("Original")}},
              {{QStringLiteral("MicroChipID"), QStringLiteral("985")}});
    insert(QStringLiteral("mastercodes"),
           {{QStringLiteral("Code"), QStringLiteral("000000042")}, {QStringLiteral("Id"), QStringLiteral("F001")}});
    ASSERT_TRUE(record.refresh());

    prompter.queueAnswer(Prompter::Answer::No);
    ASSERT_EQ(record.newAnimal(), AnimalRecord::NewOutcome::TypeId);
    // An unsaved change to the new record that must not reach the existing animal.
    ASSERT_TRUE(record.setValue(Part::Master, QStringLiteral("Name"), QStringLiteral("Intruder")));
    // F001 is taken, so the new animal is cancelled. F001's name, chip number and code stay as
    // they were, and nextcode is still 1, so no code was drawn.
    EXPECT_EQ(record.enterId(QStringLiteral("F001")), AnimalRecord::IdOutcome::Cancelled);
    EXPECT_EQ(prompter.texts().last(), QStringLiteral("F001 is already assigned to another animal in the system."));
    EXPECT_FALSE(record.duplicateIdFlag()); // Cancel clears it
    EXPECT_EQ(record.currentId(), QStringLiteral("F001"));
    EXPECT_EQ(column(QStringLiteral("SELECT Code FROM mastercodes WHERE Id = 'F001'")),
              QStringList{QStringLiteral("000000042")});
    EXPECT_EQ(column(QStringLiteral("SELECT Name FROM Master")), QStringList{QStringLiteral("Original")});
    EXPECT_EQ(column(QStringLiteral("SELECT MicroChipID FROM Master2")), QStringList{QStringLiteral("985")});
    EXPECT_EQ(value(QStringLiteral("SELECT nextcode FROM usersetup")).toString(), QStringLiteral("1"));
}

TEST_F(AnimalRecordTest, CancelWithdrawsOnlyTheCodeOfTheUnsavedAnimal)
{
    addAnimal(db, QStringLiteral("F001"));
    insert(QStringLiteral("mastercodes"),
           {{QStringLiteral("Code"), QStringLiteral("000000001")}, {QStringLiteral("Id"), QStringLiteral("F001")}});
    // A code with no stored animal, under the ID the first loop pass types.
    insert(QStringLiteral("mastercodes"),
           {{QStringLiteral("Code"), QStringLiteral("000000009")}, {QStringLiteral("Id"), QStringLiteral("NEW 1")}});
    ASSERT_TRUE(record.refresh());

    // Cancel removes the code of the unsaved ID "NEW 1", but typing "F001" and cancelling leaves
    // the stored F001's code alone, so only F001's code remains.
    for (const QString& typed : {QStringLiteral("NEW 1"), QStringLiteral("F001")}) {
        prompter.queueAnswer(Prompter::Answer::No);
        ASSERT_EQ(record.newAnimal(), AnimalRecord::NewOutcome::TypeId);
        ASSERT_TRUE(record.setValue(Part::Master, QStringLiteral("Id"), typed));
        record.cancel();
        EXPECT_EQ(record.state(), AnimalRecord::State::Browsing);
        EXPECT_FALSE(record.idFieldEnabled());
    }
    EXPECT_EQ(column(QStringLiteral("SELECT Id FROM mastercodes")), QStringList{QStringLiteral("F001")});
    EXPECT_EQ(record.currentId(), QStringLiteral("F001"));

    // Cancelling edits of a stored animal re-reads it.
    ASSERT_TRUE(record.edit());
    ASSERT_TRUE(record.setValue(Part::Master, QStringLiteral("Name"), QStringLiteral("Changed")));
    record.cancel();
    EXPECT_TRUE(record.values().isEmpty(Part::Master, QStringLiteral("Name")));
    EXPECT_TRUE(value(QStringLiteral("SELECT Name FROM Master")).isNull());
}

// A sold price marks the animal sold, a date of death dead; both flags are stored as true or false, and Save asks
// nothing (the prompter fails on any question).
TEST_F(AnimalRecordTest, SaveDerivesSoldAndDeadFlags)
{
    // Every animal starts with Sold and Dead set and an old price and date of death, so each flag
    // must be worked out again from the new values. A price of "0" still means sold, and empty
    // strings count as no price and no date.
    const struct
    {
        const char* id;
        QVariant soldPrice;
        QVariant dod;
        int sold;
        int dead;
    } cases[] = {
        {"active", QVariant(), QVariant(), 0, 0},
        {"sold", QStringLiteral("150"), QVariant(), 1, 0},
        {"sold for nothing", QStringLiteral("0"), QVariant(), 1, 0},
        {"dead", QVariant(), QDate(2026, 3, 5), 0, 1},
        {"sold and dead", QStringLiteral("80.5"), QDate(2026, 3, 5), 1, 1},
        {"cleared", QStringLiteral(""), QStringLiteral(""), 0, 0},
    };
    for (const auto& c : cases)
        addAnimal(db, QString::fromLatin1(c.id), {{QStringLiteral("Sold"), 1}, {QStringLiteral("Dead"), 1}},
                  {{QStringLiteral("SoldPrice"), 9}, {QStringLiteral("DOD"), QStringLiteral("2020-01-01")}});
    ASSERT_TRUE(record.refresh());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        const QString id = QString::fromLatin1(c.id);
        // Each case moves to its animal, edits, sets both values and saves, which returns the
        // record to Browsing.
        ASSERT_TRUE(record.moveTo(id));
        ASSERT_TRUE(record.edit());
        ASSERT_TRUE(record.setValue(Part::Master2, QStringLiteral("SoldPrice"), c.soldPrice));
        ASSERT_TRUE(record.setValue(Part::Master2, QStringLiteral("DOD"), c.dod));
        ASSERT_TRUE(record.save());
        EXPECT_EQ(record.state(), AnimalRecord::State::Browsing);
        EXPECT_EQ(value(QStringLiteral("SELECT Sold FROM Master WHERE Id = ?"), {id}), QVariant(c.sold));
        EXPECT_EQ(value(QStringLiteral("SELECT Dead FROM Master WHERE Id = ?"), {id}), QVariant(c.dead));
    }
    EXPECT_TRUE(prompter.shown().isEmpty());
}

// The first store of a new animal with a typed ID runs the Save rule too; so does storing it by moving on.
TEST_F(AnimalRecordTest, FirstStoreOfATypedIdDerivesSoldAndDeadFlags)
{
    const struct
    {
        const char* id;
        QVariant soldPrice;
        QVariant dod;
        int sold;
        int dead;
    } cases[] = {
        {"typed active", QVariant(), QVariant(), 0, 0},
        {"typed sold", QStringLiteral("150"), QVariant(), 1, 0},
        {"typed dead", QVariant(), QDate(2026, 3, 5), 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        const QString id = QString::fromLatin1(c.id);
        // No starts a typed-ID animal; the values are set before the ID is entered.
        prompter.queueAnswer(Prompter::Answer::No);
        ASSERT_EQ(record.newAnimal(), AnimalRecord::NewOutcome::TypeId);
        ASSERT_TRUE(record.setValue(Part::Master2, QStringLiteral("SoldPrice"), c.soldPrice));
        ASSERT_TRUE(record.setValue(Part::Master2, QStringLiteral("DOD"), c.dod));
        ASSERT_EQ(record.enterId(id), AnimalRecord::IdOutcome::Stored);
        // Cancel after the first store keeps the stored record as it is.
        record.cancel();
        EXPECT_EQ(value(QStringLiteral("SELECT Sold FROM Master WHERE Id = ?"), {id}), QVariant(c.sold));
        EXPECT_EQ(value(QStringLiteral("SELECT Dead FROM Master WHERE Id = ?"), {id}), QVariant(c.dead));
        // The flags nobody set are stored off, not null.
        EXPECT_EQ(value(QStringLiteral("SELECT quote(m.Inactive) || quote(m2.Sold) || quote(m2.Inactive) FROM Master m "
                                       "JOIN Master2 m2 ON m2.Id = m.Id WHERE m.Id = ?"),
                        {id})
                      .toString(),
                  QStringLiteral("000"));
    }
}

// Another workstation changed the animal while it was being edited here: only what the keeper changed is written.
TEST_F(AnimalRecordTest, SaveWritesOnlyTheFieldsTheKeeperChanged)
{
    // The keeper edits Locality and FeedingInterval while another workstation changes Name,
    // MicroChipID and SoldPrice.
    addAnimal(db, QStringLiteral("A1"), {{QStringLiteral("Name"), QStringLiteral("Old name")}},
              {{QStringLiteral("MicroChipID"), QStringLiteral("111")}});
    ASSERT_TRUE(record.refresh());
    ASSERT_TRUE(record.edit());
    ASSERT_TRUE(record.setValue(Part::Master, QStringLiteral("Locality"), QStringLiteral("Ghana")));
    ASSERT_TRUE(record.setValue(Part::Master2, QStringLiteral("FeedingInterval"), QStringLiteral("10")));
    // Meanwhile, elsewhere: a new name, a new chip number and a sold price.
    ASSERT_TRUE(db.exec(QStringLiteral("UPDATE Master SET Name = 'Renamed' WHERE Id = 'A1'")));
    ASSERT_TRUE(db.exec(QStringLiteral("UPDATE Master2 SET MicroChipID = '222', SoldPrice = 90 WHERE Id = 'A1'")));

    // "Renamed/Ghana/10": the other workstation's name is kept, the keeper's locality is written,
    // and Sold comes out as 1 from the price set elsewhere, with Dead 0.
    ASSERT_TRUE(record.save());
    EXPECT_EQ(column(QStringLiteral("SELECT Name || '/' || Locality || '/' || Sold || Dead FROM Master")),
              QStringList{QStringLiteral("Renamed/Ghana/10")});
    EXPECT_EQ(column(QStringLiteral("SELECT MicroChipID || '/' || FeedingInterval FROM Master2")),
              QStringList{QStringLiteral("222/10")});
    // The window shows the record as stored.
    EXPECT_EQ(record.values().text(Part::Master, QStringLiteral("Name")), QStringLiteral("Renamed"));
}

TEST_F(AnimalRecordTest, SaveOfAnAnimalDeletedElsewhereStoresNothing)
{
    // A1 has no Master2 row from the start; A2 has both rows.
    addAnimal(db, QStringLiteral("A1"), {}, {}, SecondHalf::Missing);
    addAnimal(db, QStringLiteral("A2"));
    ASSERT_TRUE(record.refresh());
    for (const char* id : {"A1", "A2"}) {
        SCOPED_TRACE(id);
        ASSERT_TRUE(record.moveTo(QString::fromLatin1(id)));
        ASSERT_TRUE(record.edit());
        ASSERT_TRUE(record.setValue(Part::Master2, QStringLiteral("MicroChipID"), QStringLiteral("985")));
        // Both rows are deleted after the edit began, as another workstation would delete them.
        ASSERT_TRUE(db.exec(QStringLiteral("DELETE FROM Master WHERE Id = ?"), {QString::fromLatin1(id)}));
        ASSERT_TRUE(db.exec(QStringLiteral("DELETE FROM Master2 WHERE Id = ?"), {QString::fromLatin1(id)}));
        EXPECT_FALSE(record.save());
        EXPECT_EQ(prompter.shown().last().kind, Kind::Error);
        EXPECT_EQ(prompter.texts().last(),
                  QStringLiteral("The animal %1 is no longer in the database (another workstation may have deleted "
                                 "it). Nothing was stored.")
                      .arg(QString::fromLatin1(id)));
        const QString lone = QStringLiteral("SELECT COUNT(*) FROM Master2 WHERE Id = ?");
        // For A1, a save would otherwise create the missing Master2 row, as the next test shows;
        // here no lone second half may appear.
        EXPECT_EQ(count(lone, {QString::fromLatin1(id)}), 0) << "no lone second half";
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Master WHERE Id = ?"), {QString::fromLatin1(id)}), 0);
        // The edit stays pending; Cancel drops it.
        EXPECT_EQ(record.state(), AnimalRecord::State::Editing);
        record.cancel();
        EXPECT_EQ(count(lone, {QString::fromLatin1(id)}), 0);
    }
}

TEST_F(AnimalRecordTest, MissingSecondHalfShowsEmptyAndIsStartedByTheNextSave)
{
    // Only the Master row exists, so the Master2 values are shown as nulls and master2Stored is
    // false.
    addAnimal(db, QStringLiteral("Half"), {{QStringLiteral("Name"), QStringLiteral("Solo")}}, {}, SecondHalf::Missing);
    ASSERT_TRUE(record.refresh());
    EXPECT_FALSE(record.values().master2Stored);
    for (auto it = record.values().master2.cbegin(); it != record.values().master2.cend(); ++it)
        EXPECT_TRUE(it.value().isNull()) << it.key().toStdString();
    EXPECT_EQ(record.values().text(Part::Master, QStringLiteral("Name")), QStringLiteral("Solo"));

    ASSERT_TRUE(record.edit());
    ASSERT_TRUE(record.setValue(Part::Master2, QStringLiteral("MicroChipID"), QStringLiteral("985 112")));
    // The first save creates the Master2 row with the keeper's value.
    ASSERT_TRUE(record.save());
    EXPECT_EQ(column(QStringLiteral("SELECT Id || '/' || MicroChipID FROM Master2")),
              QStringList{QStringLiteral("Half/985 112")});
    ASSERT_TRUE(record.edit());
    // A second save finds the row and adds no duplicate.
    ASSERT_TRUE(record.save());
    EXPECT_EQ(db.rowCount(QStringLiteral("Master2")), 1);
}

TEST_F(AnimalRecordTest, DatesEnterAsPickedOrTypedAndDeathFillsDateOut)
{
    addAnimal(db, QStringLiteral("A1"));
    ASSERT_TRUE(record.refresh());
    ASSERT_TRUE(record.edit());
    // A picked date of death is stored as ISO text and copies itself into DateOut.
    ASSERT_TRUE(record.pickDate(Part::Master2, QStringLiteral("DOD"), QDate(2026, 3, 5)));
    EXPECT_EQ(record.values().text(Part::Master2, QStringLiteral("DOD")), QStringLiteral("2026-03-05"));
    EXPECT_EQ(record.values().text(Part::Master2, QStringLiteral("DateOut")), QStringLiteral("2026-03-05"));

    // Picking a birth date leaves DateOut as it was.
    ASSERT_TRUE(record.pickDate(Part::Master, QStringLiteral("DOB"), QDate(2024, 7, 1)));
    EXPECT_EQ(record.values().text(Part::Master2, QStringLiteral("DateOut")), QStringLiteral("2026-03-05"));
    // With the US format off, "03/05/2025" is read day first and becomes 2025-05-03.
    ws.usDateFormat = false;
    ASSERT_TRUE(record.setValue(Part::Master, QStringLiteral("DateIn"), QStringLiteral("03/05/2025")));
    EXPECT_EQ(record.values().text(Part::Master, QStringLiteral("DateIn")), QStringLiteral("2025-05-03"));
    ASSERT_TRUE(record.save());
    EXPECT_EQ(value(QStringLiteral("SELECT DateOut FROM Master2")).toString(), QStringLiteral("2026-03-05"));
}

TEST_F(AnimalRecordTest, ValuesThatDoNotFitAreRefusedWhereTheyEnter)
{
    addAnimal(db, QStringLiteral("A1"), {{QStringLiteral("Name"), QStringLiteral("Kept")}});
    ASSERT_TRUE(record.refresh());
    QString error;
    // Outside Edit, every change is refused with a message that points to the Edit button.
    EXPECT_FALSE(record.setValue(Part::Master, QStringLiteral("Name"), QStringLiteral("Changed"), &error));
    EXPECT_EQ(error, QStringLiteral("Press Edit before changing the animal record."));

    ASSERT_TRUE(record.edit());
    // Each case is refused with its own message and leaves the field's value as it was. Lengths
    // count characters: 51 'é' fail and 50 pass.
    const struct
    {
        Part part;
        const char* field;
        QVariant value;
        const char* message;
    } cases[] = {
        {Part::Master, "Name", QString(51, QChar(0x00e9)), "Name can hold at most 50 characters."},
        {Part::Master, "Sex", QStringLiteral("MF"), "Sex can hold at most 1 characters."},
        {Part::Master, "Cost", QStringLiteral("ten"), "\"ten\" is not a number for Cost."},
        {Part::Master2, "DOD", QStringLiteral("31/31/2026"), "\"31/31/2026\" is not a valid date for DOD."},
        {Part::Master2, "FeedingInterval", QStringLiteral("7.5"), "\"7.5\" is not a whole number for FeedingInterval."},
        {Part::Master, "Id", QStringLiteral("B2"),
         "The ID of a stored animal is changed with \"Edit Current Record Animal ID\"."},
        {Part::Master, "NoSuchField", QStringLiteral("x"), "The animal record has no field NoSuchField."},
    };
    for (const auto& c : cases) {
        const QString field = QString::fromLatin1(c.field);
        const QVariant before = record.values().value(c.part, field);
        EXPECT_FALSE(record.setValue(c.part, field, c.value, &error)) << c.field;
        EXPECT_EQ(error, QString::fromUtf8(c.message));
        EXPECT_EQ(record.values().value(c.part, field), before) << c.field;
    }
    // Exactly 50 'é' characters are accepted.
    EXPECT_TRUE(record.setValue(Part::Master, QStringLiteral("Name"), QString(50, QChar(0x00e9)), &error));
}

TEST_F(AnimalRecordTest, MovingStoresPendingEdits)
{
    addAnimal(db, QStringLiteral("A1"));
    addAnimal(db, QStringLiteral("A2"));
    ASSERT_TRUE(record.refresh());
    ASSERT_TRUE(record.edit());
    ASSERT_TRUE(record.setValue(Part::Master, QStringLiteral("Name"), QStringLiteral("Moved on")));
    // Moving on stores the pending edit of A1 and returns the record to Browsing.
    ASSERT_TRUE(record.next());
    EXPECT_EQ(record.currentId(), QStringLiteral("A2"));
    EXPECT_EQ(record.state(), AnimalRecord::State::Browsing);
    EXPECT_EQ(value(QStringLiteral("SELECT Name FROM Master WHERE Id = 'A1'")).toString(), QStringLiteral("Moved on"));
    // next at the last animal returns false.
    EXPECT_FALSE(record.next());
    EXPECT_TRUE(record.first());
    EXPECT_EQ(record.currentId(), QStringLiteral("A1"));
    EXPECT_TRUE(record.last());
    EXPECT_EQ(ws.currentAnimalId, QStringLiteral("A2"));
}

// One hide filter at a time; a flag with no value counts as false; IDs compare exactly (upper case first).
TEST_F(AnimalRecordTest, FiltersHideOneKindOfAnimalAtATime)
{
    // The IDs mix letter cases; upper-case IDs sort before lower-case ones.
    addAnimal(db, QStringLiteral("a-sold"), {{QStringLiteral("Sold"), 1}});
    addAnimal(db, QStringLiteral("B-dead"), {{QStringLiteral("Dead"), 1}});
    addAnimal(db, QStringLiteral("c-inactive"), {{QStringLiteral("Inactive"), 1}});
    addAnimal(db, QStringLiteral("D-null"));
    addAnimal(db, QStringLiteral("e-zero"),
              {{QStringLiteral("Sold"), 0}, {QStringLiteral("Dead"), 0}, {QStringLiteral("Inactive"), 0}});
    const QStringList all{QStringLiteral("B-dead"), QStringLiteral("D-null"), QStringLiteral("a-sold"),
                          QStringLiteral("c-inactive"), QStringLiteral("e-zero")};
    ASSERT_TRUE(record.refresh());
    EXPECT_EQ(record.ids(), all);
    ASSERT_TRUE(record.moveTo(QStringLiteral("D-null")));

    using Hide = AnimalFilter::Hide;
    // A hide filter removes the matching animals from ids() and is recorded in the workspace
    // filter.
    ASSERT_TRUE(record.toggleFilter(Hide::Sold));
    EXPECT_TRUE(ws.filter.hideSold());
    EXPECT_FALSE(record.ids().contains(QStringLiteral("a-sold")));
    EXPECT_EQ(record.ids().size(), 4);

    // Turning on a second hide turns off the first: a-sold comes back and c-inactive leaves.
    ASSERT_TRUE(record.toggleFilter(Hide::Inactive));
    EXPECT_FALSE(ws.filter.hideSold());
    EXPECT_TRUE(ws.filter.hideInactive());
    EXPECT_EQ(record.ids(), (QStringList{QStringLiteral("B-dead"), QStringLiteral("D-null"), QStringLiteral("a-sold"),
                                         QStringLiteral("e-zero")}));
    // The current animal stays where it was, since it is still listed.
    EXPECT_EQ(record.currentId(), QStringLiteral("D-null"));

    ASSERT_TRUE(record.toggleFilter(Hide::Deceased));
    EXPECT_EQ(record.ids().size(), 4);
    EXPECT_FALSE(record.ids().contains(QStringLiteral("B-dead")));
    // Toggling the active hide again turns it off and lists everyone.
    ASSERT_TRUE(record.toggleFilter(Hide::Deceased));
    EXPECT_EQ(record.ids(), all);

    ASSERT_TRUE(record.toggleFilter(Hide::Sold));
    ASSERT_TRUE(record.moveTo(QStringLiteral("e-zero")));
    // showAll clears the hide and keeps e-zero as the current animal; both null and 0 flags count
    // as not hidden.
    ASSERT_TRUE(record.showAll());
    EXPECT_EQ(record.ids(), all);
    EXPECT_FALSE(ws.filter.hideSold());
    EXPECT_EQ(record.currentId(), QStringLiteral("e-zero"));
}

class DeleteTest : public AnimalRecordTest
{
protected:
    // Builds two related animals and one without a second half. The victim, whose ID holds a
    // quote, has a code, clutches, a photo, activities and a tub. Other names the victim as sire,
    // dam, grandsire, clutch male, second sire and pairing partner. The setup ends on the victim.
    void SetUp() override
    {
        const QString v = QStringLiteral("Vic'tim");
        const QString other = QStringLiteral("Other");
        addAnimal(db, v, {}, {{QStringLiteral("GrandSireID"), other}});
        addAnimal(db, other, {{QStringLiteral("SireID"), v}, {QStringLiteral("DamID"), v}},
                  {{QStringLiteral("GrandSireID"), v}});
        addAnimal(db, QStringLiteral("Zed"), {}, {}, SecondHalf::Missing);
        for (const auto& [code, id] : {std::pair{"000000001", v}, std::pair{"000000002", other}})
            insert(QStringLiteral("mastercodes"),
                   {{QStringLiteral("Code"), QString::fromLatin1(code)}, {QStringLiteral("Id"), id}});
        insert(QStringLiteral("Clutch"),
               {{QStringLiteral("FemaleID"), v}, {QStringLiteral("ClutchID"), QStringLiteral("c1")}});
        insert(QStringLiteral("Clutch"), {{QStringLiteral("FemaleID"), other},
                                          {QStringLiteral("MaleID"), v},
                                          {QStringLiteral("Sire2"), v},
                                          {QStringLiteral("ClutchID"), QStringLiteral("c2")}});
        for (const QString& id : {v, other})
            insert(QStringLiteral("Photos"),
                   {{QStringLiteral("Id"), id}, {QStringLiteral("Stamp"), QStringLiteral("20260101000000")}});
        insert(QStringLiteral("Activity"), {{QStringLiteral("Id"), v}, {QStringLiteral("Stamp"), QStringLiteral("1")}});
        insert(QStringLiteral("Activity"), {{QStringLiteral("Id"), v}, {QStringLiteral("Stamp"), QStringLiteral("2")}});
        insert(QStringLiteral("Activity"), {{QStringLiteral("Id"), other},
                                            {QStringLiteral("Stamp"), QStringLiteral("1")},
                                            {QStringLiteral("PairedWith"), v}});
        insert(QStringLiteral("tubs"), {{QStringLiteral("Rackid"), QStringLiteral("R1")},
                                        {QStringLiteral("Tubid"), 1},
                                        {QStringLiteral("Animalid"), v}});
        insert(QStringLiteral("tubs"), {{QStringLiteral("Rackid"), QStringLiteral("R1")},
                                        {QStringLiteral("Tubid"), 2},
                                        {QStringLiteral("Animalid"), other}});
        ASSERT_TRUE(record.refresh());
        ASSERT_TRUE(record.moveTo(v));
    }

    /** Every table's rows, so that a test can tell whether anything changed. */
    QStringList snapshot()
    {
        QStringList all;
        for (const char* sql :
             {"SELECT Code || Id FROM mastercodes", "SELECT FemaleID || ClutchID FROM Clutch", "SELECT Id FROM Photos",
              "SELECT Id || Stamp FROM Activity", "SELECT Tubid || COALESCE(Animalid, '-') FROM tubs",
              "SELECT Id FROM Master2", "SELECT Id FROM Master"})
            all << column(QString::fromLatin1(sql)).join(QLatin1Char(','));
        return all;
    }

    const QString victim = QStringLiteral("Vic'tim");
};

TEST_F(DeleteTest, RemovesTheAnimalsRowsEverywhereAndKeepsRowsThatReferToIt)
{
    // Yes to the warning and Ok to the announcement.
    prompter.queueAnswer(Prompter::Answer::Yes);
    prompter.queueAnswer(Prompter::Answer::Ok);
    ASSERT_TRUE(record.deleteCurrent());

    ASSERT_EQ(prompter.shown().size(), 3);
    EXPECT_EQ(prompter.shown()[0].kind, Kind::Warning);
    EXPECT_EQ(prompter.shown()[0].buttons, Prompter::Buttons::YesNo);
    EXPECT_EQ(prompter.shown()[0].text,
              QStringLiteral("This action is permenant and non-reversable.  Are you sure you want to continue?"));
    EXPECT_EQ(prompter.shown()[1].kind, Kind::Information);
    EXPECT_EQ(prompter.shown()[1].buttons, Prompter::Buttons::OkAbort);
    EXPECT_EQ(
        prompter.shown()[1].text,
        QStringLiteral("Complete Deletion of all records for Vic'tim across the entire database will now proceed"));
    EXPECT_EQ(prompter.shown()[2].kind, Kind::Information);
    EXPECT_EQ(prompter.shown()[2].text, QStringLiteral("Deletion process complete."));
    // Six progress steps, each reported once in order, and the gauge is finished.
    EXPECT_EQ(progress.maximum, 6);
    EXPECT_EQ(progress.values, (QList<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_TRUE(progress.finished);

    // The victim's code, its own clutch c1, its photo, both its activities and its Master and
    // Master2 rows are gone. Its tub stays with Animalid cleared ("1-").
    EXPECT_EQ(snapshot(), (QStringList{QStringLiteral("000000002Other"), QStringLiteral("Otherc2"),
                                       QStringLiteral("Other"), QStringLiteral("Other1"), QStringLiteral("1-,2Other"),
                                       QStringLiteral("Other"), QStringLiteral("Other,Zed")}));
    // References to the deleted animal stay as they were.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Master WHERE SireID = ? AND DamID = ?"), {victim, victim}), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Master2 WHERE GrandSireID = ?"), {victim}), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Clutch WHERE MaleID = ? AND Sire2 = ?"), {victim, victim}), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Activity WHERE PairedWith = ?"), {victim}), 1);

    // The remaining animals are listed, and the record now shows Zed.
    EXPECT_EQ(record.ids(), (QStringList{QStringLiteral("Other"), QStringLiteral("Zed")}));
    EXPECT_EQ(record.currentId(), QStringLiteral("Zed"));
}

TEST_F(DeleteTest, EitherQuestionStopsItAndAFailureChangesNothing)
{
    const QStringList before = snapshot();
    // No at the warning stops at once; Yes then Abort stops at the announcement. Neither starts
    // the gauge or changes a table.
    prompter.queueAnswer(Prompter::Answer::No);
    EXPECT_FALSE(record.deleteCurrent());
    prompter.queueAnswer(Prompter::Answer::Yes);
    prompter.queueAnswer(Prompter::Answer::Abort);
    EXPECT_FALSE(record.deleteCurrent());
    EXPECT_EQ(progress.maximum, -1);
    EXPECT_EQ(snapshot(), before);

    // A trigger makes the last step fail after the other tables were already changed.
    ASSERT_TRUE(db.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE DELETE ON Master "
                                       "BEGIN SELECT RAISE(ABORT, 'locked by test'); END")));
    prompter.queueAnswer(Prompter::Answer::Yes);
    prompter.queueAnswer(Prompter::Answer::Ok);
    EXPECT_FALSE(record.deleteCurrent());
    EXPECT_EQ(prompter.shown().last().kind, Kind::Error);
    EXPECT_TRUE(prompter.texts().last().contains(QStringLiteral("locked by test")));
    EXPECT_TRUE(progress.finished);
    // Every table is back as it was, the gauge was still finished, and the record stays on the
    // victim.
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(record.currentId(), victim);
}

TEST_F(AnimalRecordTest, ReproductiveHistoryFollowsTheSex)
{
    const QString x = QStringLiteral("X");
    const QString y = QStringLiteral("Y");
    // Table order differs from date order on purpose.
    const struct
    {
        QString female;
        QString male;
        const char* date;
        const char* clutch;
    } clutches[] = {
        {x, y, "2024-06-01", "F-late"},  {x, QString(), "2023-01-01", "F-early"}, {y, x, "2025-01-01", "M-late"},
        {y, x, "2022-01-01", "M-early"}, {y, y, "2021-01-01", "other"},
    };
    for (const auto& c : clutches)
        insert(QStringLiteral("Clutch"), {{QStringLiteral("FemaleID"), c.female},
                                          {QStringLiteral("MaleID"), c.male},
                                          {QStringLiteral("Date"), QString::fromLatin1(c.date)},
                                          {QStringLiteral("ClutchID"), QString::fromLatin1(c.clutch)}});
    // F lists clutches where X is female, oldest first. M lists those where X is male. U lists the
    // female ones in table order. An empty sex or lower-case "f" matches nothing, so the sex is
    // compared exactly.
    const struct
    {
        const char* sex;
        QStringList clutchIds;
    } cases[] = {
        {"F", {QStringLiteral("F-early"), QStringLiteral("F-late")}},
        {"M", {QStringLiteral("M-early"), QStringLiteral("M-late")}},
        {"U", {QStringLiteral("F-late"), QStringLiteral("F-early")}},
        {"", {}},
        {"f", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sex);
        const QueryRows rows = AnimalDetails::reproductiveHistory(db, x, QString::fromLatin1(c.sex));
        // Whatever the sex, the result has the same 27 columns.
        EXPECT_EQ(rows.fields.size(), 27);
        const int clutchColumn = int(rows.fields.indexOf(QStringLiteral("ClutchID")));
        QStringList ids;
        for (const QVariantList& row : rows.rows)
            ids << row.at(clutchColumn).toString();
        EXPECT_EQ(ids, c.clutchIds);
    }

    // The record uses X's stored sex, M, so it shows the two clutches where X is male.
    addAnimal(db, x, {{QStringLiteral("Sex"), QStringLiteral("M")}});
    ASSERT_TRUE(record.refresh());
    EXPECT_EQ(record.reproductiveHistory().rows.size(), 2);
}

TEST_F(AnimalRecordTest, LineageLabelsShowTheAncestorsMorphs)
{
    addAnimal(db, QStringLiteral("sire"), {{QStringLiteral("Morph"), QStringLiteral("Pastel")}});
    addAnimal(db, QStringLiteral("gs"), {{QStringLiteral("Morph"), QStringLiteral("Spider")}});
    addAnimal(db, QStringLiteral("gd"), {{QStringLiteral("Morph"), QStringLiteral("Mojave")}});
    addAnimal(db, QStringLiteral("dd"), {{QStringLiteral("Morph"), QStringLiteral("Ghost 'Het'")}});
    // DamID names no animal and no dam's sire is set, so those two labels come out empty.
    // DGrandDamID feeds the dam's-dam label.
    addAnimal(
        db, QStringLiteral("kid"),
        {{QStringLiteral("SireID"), QStringLiteral("sire")}, {QStringLiteral("DamID"), QStringLiteral("unknown")}},
        {{QStringLiteral("GrandSireID"), QStringLiteral("gs")},
         {QStringLiteral("GrandDamID"), QStringLiteral("gd")},
         {QStringLiteral("DGrandDamID"), QStringLiteral("dd")}});
    ASSERT_TRUE(record.refresh());
    ASSERT_TRUE(record.moveTo(QStringLiteral("kid")));
    const auto labels = record.lineageMorphs();
    using L = AnimalDetails::LineageLabel;
    EXPECT_EQ(labels[L::Sire], QStringLiteral("Pastel"));
    EXPECT_EQ(labels[L::Dam], QString());
    EXPECT_EQ(labels[L::SiresSire], QStringLiteral("Spider"));
    EXPECT_EQ(labels[L::DamsSire], QString());
    EXPECT_EQ(labels[L::SiresDam], QStringLiteral("Mojave"));
    EXPECT_EQ(labels[L::DamsDam], QStringLiteral("Ghost 'Het'"));
}

TEST(MorphField, CompletesTheFirstMorphBeginningWithTheTypedText)
{
    const QStringList morphs{QStringLiteral("Pinstripe"), QStringLiteral("Pastel"), QStringLiteral("pastel Lesser"),
                             QStringLiteral("Albino")};
    // Matching ignores letter case and takes the first morph in list order that begins with the
    // typed text. selectionStart equals the typed length, so the completed remainder is selected.
    // A backspace turns completion off, and text that matches nothing or is empty stays as typed.
    const struct
    {
        const char* typed;
        bool backspace;
        const char* text;
        int selectionStart;
        bool completed;
    } cases[] = {
        {"pa", false, "Pastel", 2, true},
        {"PI", false, "Pinstripe", 2, true},
        {"pastel ", false, "pastel Lesser", 7, true},
        {"pa", true, "pa", 2, false},
        {"xyz", false, "xyz", 3, false},
        {"", false, "", 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const MorphField::Completion done = MorphField::complete(morphs, QString::fromLatin1(c.typed), c.backspace);
        EXPECT_EQ(done.text, QString::fromLatin1(c.text));
        EXPECT_EQ(done.selectionStart, c.selectionStart);
        EXPECT_EQ(done.completed, c.completed);
    }
}

TEST_F(AnimalRecordTest, MorphFieldListsCompletesAndAddsMorphsOfTheCommonName)
{
    const QString ball = QStringLiteral("Ball Python");
    // Two morphs for the animal's common name and one for another name, which must not be listed.
    for (const char* morph : {"Pinstripe", "Pastel"})
        insert(QStringLiteral("morph"), {{QStringLiteral("CommonName"), ball},
                                         {QStringLiteral("Morph"), QString::fromLatin1(morph)},
                                         {QStringLiteral("Code"), QStringLiteral("00001")}});
    insert(QStringLiteral("morph"), {{QStringLiteral("CommonName"), QStringLiteral("Corn Snake")},
                                     {QStringLiteral("Morph"), QStringLiteral("Palmetto")}});
    setSetup(QStringLiteral("nextmorphcode"), QStringLiteral("12"));
    addAnimal(db, QStringLiteral("A1"), {{QStringLiteral("CommonName"), ball}});
    ASSERT_TRUE(record.refresh());

    // Only the morphs of A1's common name, in table order.
    EXPECT_EQ(record.morphList(), (QStringList{QStringLiteral("Pinstripe"), QStringLiteral("Pastel")}));
    // Completion works only while the record is being edited.
    EXPECT_EQ(record.completeMorph(QStringLiteral("pa"), false).text, QStringLiteral("pa"));
    ASSERT_TRUE(record.edit());
    EXPECT_EQ(record.completeMorph(QStringLiteral("pa"), false).text, QStringLiteral("Pastel"));

    // A listed morph adds no row; one typed in another letter case is stored as the list spells
    // it.
    ASSERT_TRUE(record.leaveMorphField(QStringLiteral("Pastel")));
    // A listed morph typed in another letter case is that morph, as the list spells it.
    ASSERT_TRUE(record.leaveMorphField(QStringLiteral("pASTEL")));
    EXPECT_EQ(record.values().text(Part::Master, QStringLiteral("Morph")), QStringLiteral("Pastel"));
    EXPECT_EQ(db.rowCount(QStringLiteral("morph")), 3);
    const QString banana = QStringLiteral("Banana 'Coral' 100% Glöw");
    // An unlisted morph is added under the common name with the code from nextmorphcode: "12"
    // padded to five digits gives "00012", and the counter moves to "13".
    ASSERT_TRUE(record.leaveMorphField(banana));
    EXPECT_EQ(record.values().text(Part::Master, QStringLiteral("Morph")), banana);
    EXPECT_EQ(column(QStringLiteral("SELECT Code FROM morph WHERE CommonName = ? AND Morph = ?"), {ball, banana}),
              QStringList{QStringLiteral("00012")});
    EXPECT_EQ(value(QStringLiteral("SELECT nextmorphcode FROM usersetup")).toString(), QStringLiteral("13"));
    EXPECT_EQ(record.morphList().last(), banana);
    // Leaving with the same new morph again, or with an empty field, adds nothing: the count stays
    // at four.
    ASSERT_TRUE(record.leaveMorphField(banana));
    ASSERT_TRUE(record.leaveMorphField(QString()));
    EXPECT_EQ(db.rowCount(QStringLiteral("morph")), 4);

    // A shared series past 99999 adds nothing and says why.
    setSetup(QStringLiteral("nextmorphcode"), QStringLiteral("100000"));
    // A counter of 100000 does not fit five digits, so the morph is refused with an error and no
    // row is added.
    EXPECT_FALSE(record.leaveMorphField(QStringLiteral("Clown")));
    EXPECT_EQ(prompter.shown().last().kind, Kind::Error);
    EXPECT_EQ(db.rowCount(QStringLiteral("morph")), 4);
}

TEST_F(AnimalRecordTest, HideFinancialEditsFollowsTheSetup)
{
    // Null counts as false, and 1 counts as true.
    EXPECT_FALSE(AnimalRecord::hideFinancialEdits(db));
    setSetup(QStringLiteral("Hidefinancial"), 1);
    EXPECT_TRUE(AnimalRecord::hideFinancialEdits(db));
    setSetup(QStringLiteral("Hidefinancial"), QVariant());
    EXPECT_FALSE(AnimalRecord::hideFinancialEdits(db));
}

// While hatchlings or imported animals are created, New asks nothing and the caller sets the ID itself.
TEST_F(AnimalRecordTest, SkipIdPromptFlagLetsTheCallerSetTheId)
{
    ws.flags.skipIdPrompt = true;
    setSetup(QStringLiteral("NextIDNumber"), 17);
    for (const QString& id : {QStringLiteral("BP-26-1"), QStringLiteral("BP-26-2")}) {
        // With the flag set, New asks nothing and starts a record whose ID field stays disabled;
        // the caller sets the ID through setValue.
        ASSERT_EQ(record.newAnimal(), AnimalRecord::NewOutcome::Started);
        EXPECT_FALSE(record.idFieldEnabled());
        ASSERT_TRUE(record.setValue(Part::Master, QStringLiteral("Id"), id));
        ASSERT_TRUE(record.setValue(Part::Master2, QStringLiteral("ClutchID"), QStringLiteral("BP26-1*F1")));
        ASSERT_TRUE(record.save());
    }
    EXPECT_TRUE(prompter.shown().isEmpty());
    EXPECT_EQ(record.ids(), (QStringList{QStringLiteral("BP-26-1"), QStringLiteral("BP-26-2")}));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Master2 WHERE ClutchID = 'BP26-1*F1'")), 2);
    // The ID counter is not used when the caller sets the IDs.
    EXPECT_EQ(count(QStringLiteral("SELECT NextIDNumber FROM usersetup")), 17);
    // No code: the creating service gives the codes itself.
    EXPECT_EQ(db.rowCount(QStringLiteral("mastercodes")), 0);
}

TEST(AnimalDetails, GridColumnsAreTitledAsAKeeperReadsThem)
{
    // Known fields whose titles are not just the name split into words.
    const std::pair<const char*, const char*> titles[] = {
        {"Id", "ID"},
        {"N_eggslaidgood", "Eggs Good"},
        {"N_eggslaidq", "Eggs Questionable"},
        {"N_totallive", "Live Total"},
        {"FirstEggPiping", "Actual Hatch Date"},
        {"LastEggPiping", "Last Hatchling Out"},
        {"ProjectedHatchDate", "Projected Hatch Date"},
        {"malemorph", "Male Morph"},
        {"Sire2", "Sire 2"},
        {"DOB", "Date of Birth"},
        {"DGrandDamID", "Dam's Dam ID"},
        {"FeedingInterval", "Feeding Interval"},
        {"Siresource", "Sire Source"},
        {"location", "Location"},
        {"Notes", "Notes"},
    };
    for (const auto& [field, title] : titles)
        EXPECT_EQ(AnimalDetails::fieldCaption(QString::fromLatin1(field)), QString::fromLatin1(title)) << field;
    // Every field of the grids that show whole rows gets a title of words.
    for (const char* table : {"Master", "Master2", "Clutch"}) {
        for (const QString& field : Schema::table(QString::fromLatin1(table))->fieldNames()) {
            const QString title = AnimalDetails::fieldCaption(field);
            EXPECT_FALSE(title.contains(QLatin1Char('_'))) << field.toStdString();
            EXPECT_TRUE(title.at(0).isUpper()) << field.toStdString();
        }
    }
}
