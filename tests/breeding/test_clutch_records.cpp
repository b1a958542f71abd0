/*
 * Tests the clutch record helpers on a fresh TestHome database. They cover the insert of a new
 * clutch, the edit path from a loaded row through typed input to storing only the changed fields,
 * and the hatchling lookup by clutch ID. Width checks are tried on both sides of each field's
 * limit. The refused inserts also show that no row is written and that the barcode counter in
 * usersetup does not move.
 */
#include "animal_details.h"
#include "clutch_records.h"
#include "table_rows.h"
#include "test_animals.h"
#include "test_home.h"
#include "workspace.h"

#include <gtest/gtest.h>

// The clutch insert checks its texts against the fields of `Clutch`: a text too wide is refused with the field's
// name, and neither a row nor a barcode is taken.
TEST(ClutchRecords, TextsWiderThanTheirFieldsAreRefused)
{
    TestHome home;
    Database& db = home.workspace().db();
    // This is the barcode counter before any insert. The refused inserts must leave it unchanged,
    // and the stored insert takes it as its barcode.
    const QString counter = db.scalar(QStringLiteral("SELECT nextmorphcode FROM usersetup")).toString();
    const struct
    {
        // Each case changes one field of an otherwise valid clutch, so only that field's width
        // check can fail.
        void (*set)(NewClutch&);
        const char* message;
    } cases[] = {
        {[](NewClutch& c) { c.clutchId = QString(81, QLatin1Char('c')); }, "ClutchID can hold at most 80 characters."},
        {[](NewClutch& c) { c.femaleId = QString(51, QLatin1Char('f')); }, "FemaleID can hold at most 50 characters."},
        {[](NewClutch& c) { c.maleId = QString(51, QLatin1Char('m')); }, "MaleID can hold at most 50 characters."},
        {[](NewClutch& c) { c.maleMorph = QString(70, QLatin1Char('p')); },
         "malemorph can hold at most 50 characters."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        // This is a valid egg clutch, the same in every case; its trailing numbers are filled in
        // by position.
        NewClutch clutch{QStringLiteral("BP26-1*F1"),
                         QStringLiteral("F1"),
                         QStringLiteral("M1"),
                         QStringLiteral("Pastel"),
                         QDate(2026, 5, 1),
                         true,
                         6,
                         1,
                         0,
                         7};
        c.set(clutch);
        QString barcode;
        QString error;
        // The 60 passed here is the day count that gives the projected hatch date in the stored
        // case below.
        EXPECT_FALSE(ClutchRecords::insertLocked(db, clutch, 60, &barcode, &error));
        EXPECT_EQ(error, QString::fromLatin1(c.message));
        EXPECT_TRUE(barcode.isEmpty());
    }
    // None of the refused cases left a Clutch row.
    EXPECT_EQ(db.rowCount(QStringLiteral("Clutch")), 0);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT nextmorphcode FROM usersetup")).toString(), counter);

    // At the widths exactly, the egg clutch is stored with its barcode and projected hatch date.
    NewClutch full{QString(80, QLatin1Char('c')),
                   QString(50, QLatin1Char('f')),
                   QStringLiteral("M1"),
                   QString(50, QLatin1Char('p')),
                   QDate(2026, 5, 1),
                   true,
                   6,
                   1,
                   0,
                   7};
    QString barcode;
    QString error;
    // The successful insert runs inside an immediate transaction, which the test commits before
    // reading the row back.
    Transaction tx(db, Transaction::Mode::Immediate);
    ASSERT_TRUE(ClutchRecords::insertLocked(db, full, 60, &barcode, &error)) << error.toStdString();
    ASSERT_TRUE(tx.commit(&error)) << error.toStdString();
    // The barcode is the counter read before the inserts, left-padded with zeros to five
    // characters; for example, 42 would give 00042.
    EXPECT_EQ(barcode, counter.rightJustified(5, QLatin1Char('0')));
    // 2026-05-01 plus the 60 days gives 2026-06-30: 30 days to 31 May, then 30 more to 30 June.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT ProjectedHatchDate FROM Clutch")).toString(),
              QStringLiteral("2026-06-30"));
}

// The keeper's edits of a clutch record: only the changed fields are written over the row as stored now, texts are
// checked against their fields, typed dates and counts are read, and a record without clutch ID stores nothing.
TEST(ClutchRecords, StoreEdits)
{
    TestHome home;
    Database& db = home.workspace().db();
    TableRows::insert(db, QStringLiteral("Clutch"),
                      {{"FemaleID", "F1"},
                       {"ClutchID", "BP07-12*F1"},
                       {"LiveOrEggs", "Eggs"},
                       {"Notes", "old"},
                       {"N_eggslaidtotal", 7},
                       {"TrackingGenerated", 0}});
    // load finds the row by female ID and clutch ID and returns its fields as a map. That map
    // serves both as the original and as the base of the edits.
    const std::optional<QVariantMap> original = ClutchRecords::load(db, "F1", "BP07-12*F1", nullptr);
    ASSERT_TRUE(original);
    EXPECT_EQ(ClutchRecords::kindOf(original->value("LiveOrEggs")), ClutchRecords::Kind::Eggs);

    QVariantMap edited = *original;
    QString error;
    // The last argument selects US dates, so 07/20/2007 is read as 20 July 2007.
    ASSERT_TRUE(ClutchRecords::setTyped(edited, "FirstEggPiping", "07/20/2007", true, &error));
    ASSERT_TRUE(ClutchRecords::setTyped(edited, "FinalNumberHatchlings", "6", true, &error));
    ASSERT_TRUE(ClutchRecords::setTyped(edited, "Sire2", "M2", true, &error));
    // shown formats the stored date back according to the flag: mm/dd/yyyy for US, dd/mm/yyyy
    // otherwise.
    EXPECT_EQ(ClutchRecords::shown(edited, "FirstEggPiping", true), "07/20/2007");
    EXPECT_EQ(ClutchRecords::shown(edited, "FirstEggPiping", false), "20/07/2007");

    const struct
    {
        const char* field;
        const char* typed;
        bool us;
        const char* message;
    } refused[] = {
        {"Sire3", "12345678901234567890123456789012345678901234567890X", true, "Sire3 can hold at most 50 characters."},
        {"LastEggPiping", "20/07/2007", true, "LastEggPiping: \"20/07/2007\" is not a date (mm/dd/yyyy)."},
        {"LastEggPiping", "07/20/2007", false, "LastEggPiping: \"07/20/2007\" is not a date (dd/mm/yyyy)."},
        {"N_eggslaidgood", "six", true, "N_eggslaidgood: \"six\" is not a whole number."},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.message);
        // A refused value must leave the map exactly as it was, so a failed entry never
        // half-changes the record.
        QVariantMap copy = edited;
        EXPECT_FALSE(ClutchRecords::setTyped(copy, r.field, r.typed, r.us, &error));
        EXPECT_EQ(error, QString::fromLatin1(r.message));
        EXPECT_EQ(copy, edited);
    }

    // Another workstation changes the notes meanwhile: they stay.
    db.exec("UPDATE Clutch SET Notes = 'theirs'");
    // storeEdits compares the original with the edited map and writes only the three changed
    // fields over the current row. The other workstation's Notes therefore survive, and the typed
    // date is stored as 2007-07-20.
    EXPECT_EQ(ClutchRecords::storeEdits(db, *original, edited, &error), ClutchRecords::StoreOutcome::Stored)
        << error.toStdString();
    EXPECT_EQ(TableRows::column(db, "SELECT FirstEggPiping || '|' || FinalNumberHatchlings || '|' || Sire2 || '|' || "
                                    "Notes FROM Clutch"),
              QStringList{"2007-07-20|6|M2|theirs"});
    // Identical maps leave nothing to write, which is reported as Unchanged.
    EXPECT_EQ(ClutchRecords::storeEdits(db, edited, edited, &error), ClutchRecords::StoreOutcome::Unchanged);

    // No clutch ID: the message, nothing stored.
    const QStringList before = TableRows::dump(db, "Clutch");
    QVariantMap empty;
    QVariantMap emptyEdited;
    emptyEdited.insert("Notes", "x");
    EXPECT_EQ(ClutchRecords::storeEdits(db, empty, emptyEdited, &error), ClutchRecords::StoreOutcome::EmptyClutchId);
    EXPECT_EQ(error, "Please enter Clutch Activity Data.");
    EXPECT_EQ(TableRows::dump(db, "Clutch"), before);
}

// The hatchling grid: the animals whose second half names the clutch; an empty clutch ID lists none.
TEST(ClutchRecords, Hatchlings)
{
    TestHome home;
    Database& db = home.workspace().db();
    addAnimal(db, "BP-001", {}, {{"ClutchID", "C1"}});
    addAnimal(db, "BP-002", {}, {{"ClutchID", "C2"}});
    addAnimal(db, "X", {}, {});
    // Only BP-001 names C1; BP-002 names C2, and X names no clutch.
    const QueryRows rows = ClutchRecords::hatchlings(db, "C1");
    ASSERT_EQ(rows.rows.size(), 1);
    // Columns are found by name in fields rather than by position.
    EXPECT_EQ(rows.rows.at(0).at(rows.fields.indexOf("Id")).toString(), "BP-001");
    EXPECT_EQ(rows.rows.at(0).at(rows.fields.indexOf("ClutchID")).toString(), "C1");
    // An empty clutch ID lists no animal, not even X, which has no clutch ID.
    EXPECT_TRUE(ClutchRecords::hatchlings(db, QString()).rows.isEmpty());
}
