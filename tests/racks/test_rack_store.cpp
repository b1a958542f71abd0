/*
 * Exercises RackStore through the RackFixture helpers. rack() builds racks, animal() and house()
 * create animals and place them in tubs, and the results are read back from the rack, tubs and
 * usersetup tables and from what the prompter recorded. Every question the store asks is answered
 * in advance with queueAnswer. Each refusal must leave the database exactly as TableRows::dumpAll
 * showed it before. The static helpers place, cellText, shade and tubNumber are checked directly
 * against worked values.
 */
#include "rack_fixture.h"

namespace {

using RackStoreTest = RackFixture;

TEST_F(RackStoreTest, ThreeByTwoRackNumbersItsTubsRowByRowFromTheTopLeft)
{
    rack(QStringLiteral("X"), 3, 2);
    EXPECT_EQ(occupants(QStringLiteral("X")).size(), 6);
    // The rack's row keeps the sizes as given, columns first, so 3 by 2 reads back as columns 3
    // and rows 2.
    const std::optional<RackRow> row = store.rack(QStringLiteral("X"));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->columns, 3);
    EXPECT_EQ(row->rows, 2);
    // Tubs 1 2 3 in the top row, 4 5 6 below; tub 5 is row 2, column 2.
    const struct
    {
        int tub, row, column;
    } cases[] = {{1, 1, 1}, {2, 1, 2}, {3, 1, 3}, {4, 2, 1}, {5, 2, 2}, {6, 2, 3}};
    for (const auto& c : cases) {
        // place takes the tub number and the column count. All six cases fit row = (tub - 1) / 3 +
        // 1 and column = (tub - 1) % 3 + 1, for example tub 5 gives row 2, column 2.
        const TubPlace p = RackStore::place(c.tub, 3);
        EXPECT_EQ(p.row, c.row) << c.tub;
        EXPECT_EQ(p.column, c.column) << c.tub;
    }
    // Tubs are inserted in tub order, so rowid order lists them 1 to 6.
    EXPECT_EQ(TableRows::column(db, QStringLiteral("SELECT Tubid FROM tubs WHERE Rackid = 'X' ORDER BY rowid")),
              QStringList({"1", "2", "3", "4", "5", "6"}));
}

TEST_F(RackStoreTest, NewRackTakesTheNextRackCodeAndRaisesTheCounter)
{
    // With no counter set, the first rack still gets code 00001, zero-padded to five digits.
    ASSERT_TRUE(db.exec(QStringLiteral("UPDATE usersetup SET nextrackcode = NULL")));
    rack(QStringLiteral("A"), 2, 2);
    // A stored counter of 41 is used as the code 00041, and the counter is then raised to 42.
    ASSERT_TRUE(db.exec(QStringLiteral("UPDATE usersetup SET nextrackcode = '41'")));
    rack(QStringLiteral("B"), 1, 1);
    EXPECT_EQ(TableRows::column(db, QStringLiteral("SELECT code FROM rack ORDER BY rowid")),
              QStringList({"00001", "00041"}));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT nextrackcode FROM usersetup")).toString(), QStringLiteral("42"));
    EXPECT_EQ(store.rackIds(), QStringList({"A", "B"}));
}

TEST_F(RackStoreTest, SizesAndIdsAreCheckedBeforeAnythingIsStored)
{
    // Occupies an id so the duplicate-id case below has something to collide with.
    rack(QStringLiteral("Taken"), 2, 2);
    // A snapshot of every table, compared after all refusals to prove none of them wrote anything.
    const QStringList before = TableRows::dumpAll(db);
    // Shared by every case whose size is zero, negative, not a number, blank or a fraction.
    const QString counts = QStringLiteral("The number of columns and the number of rows must each be a whole number of "
                                          "1 or more.");
    const struct
    {
        const char* id;
        const char* columns;
        const char* rows;
        QString message;
    } refused[] = {
        {"R", "40", "25", QStringLiteral("Rack is too Large.")},
        {"R", "1000", "1", QStringLiteral("Rack is too Large.")},
        {"R", "70000", "70000", QStringLiteral("Rack is too Large.")},
        {"", "3", "2", QStringLiteral("Please enter a Rack ID for the new rack.")},
        {"   ", "3", "2", QStringLiteral("Please enter a Rack ID for the new rack.")},
        {"Enter Rack ID Here", "3", "2", QStringLiteral("Please enter a Rack ID for the new rack.")},
        {"Taken", "3", "2",
         QStringLiteral("The Rack ID Taken is already used by another rack.  Please enter another Rack ID.")},
        {"R", "0", "2", counts},
        {"R", "3", "-1", counts},
        {"R", "x", "2", counts},
        {"R", "3", "", counts},
        {"R", "2.5", "2", counts},
    };
    // 40 by 25 and 1000 by 1 are both 1000 tubs and too large. 70000 by 70000 is 4.9 billion,
    // beyond a 32-bit int, and must still be refused as too large. Blank, all-space and the
    // placeholder text all count as a missing id.
    for (const auto& c : refused) {
        // Cleared on each pass so the prompter's texts hold only this case's single message.
        prompter.clear();
        EXPECT_FALSE(
            store.create(QString::fromLatin1(c.id), QString::fromLatin1(c.columns), QString::fromLatin1(c.rows)))
            << c.id << " " << c.columns << "x" << c.rows;
        EXPECT_EQ(prompter.texts(), QStringList{c.message}) << c.id << " " << c.columns << "x" << c.rows;
        // value(0) gives a default entry when nothing was shown, so this also relies on the
        // message check above.
        EXPECT_EQ(prompter.shown().value(0).kind, Prompter::Kind::Plain);
    }
    prompter.clear();
    // An id of 51 characters passes the other checks and is refused with one message that names
    // the Rackid field.
    EXPECT_FALSE(store.create(QString(51, QLatin1Char('r')), QStringLiteral("2"), QStringLiteral("2")));
    ASSERT_EQ(prompter.texts().size(), 1);
    EXPECT_TRUE(prompter.texts().first().contains(QStringLiteral("Rackid"))) << prompter.texts().first().toStdString();
    EXPECT_EQ(TableRows::dumpAll(db), before);

    // 31 columns by 32 rows: 992 tubs, the largest that fits below the limit of this layout.
    prompter.clear();
    // 992 tubs are accepted where 1000 were refused above.
    rack(QStringLiteral("Big"), 31, 32);
    EXPECT_EQ(occupants(QStringLiteral("Big")).size(), 992);
    EXPECT_TRUE(prompter.texts().isEmpty());
}

TEST_F(RackStoreTest, CellTextsShadesAndTubNumbers)
{
    TubRow empty{999, {}, 0, {}, {}, 0, {}};
    // A tub with no animal id prints only "Bin" and its number.
    EXPECT_EQ(RackStore::cellText(empty), QStringLiteral("Bin 999"));
    EXPECT_EQ(RackStore::shade(RackStore::cellText(empty), empty.flagged), TubShade::Empty);
    // tubNumber reads the number back out of a cell text.
    EXPECT_EQ(RackStore::tubNumber(QStringLiteral("Bin 999")), 999);

    TubRow fed{7, QStringLiteral("A1"),    1, QStringLiteral("Small Mouse"), QStringLiteral("FT"),
               2, QStringLiteral("Pastel")};
    EXPECT_EQ(RackStore::cellText(fed), QStringLiteral("Bin 7 A1 Small Mouse FT 2 Pastel"));
    EXPECT_EQ(RackStore::tubNumber(RackStore::cellText(fed)), 7);
    // The shortest occupied cell still reads as occupied.
    TubRow bare{1, QStringLiteral("A"), {}, {}, {}, {}, {}};
    // Each empty field after the id still adds its separating space: food type, food state,
    // quantity and morph give four spaces.
    EXPECT_EQ(RackStore::cellText(bare), QStringLiteral("Bin 1 A    "));
    // A quantity shows only with a prepared feeding: no stray "0" in a tub that has none.
    const TubRow unprepared{3, QStringLiteral("B"), 0, {}, {}, 0, QStringLiteral("Albino")};
    // The quantity field is left out entirely here, while the empty food type and state still add
    // their spaces.
    EXPECT_EQ(RackStore::cellText(unprepared), QStringLiteral("Bin 3 B    Albino"));
    const TubRow none{3, QStringLiteral("B"), 1, QStringLiteral("Rat Pup"), QStringLiteral("L"), 0, {}};
    // With a food type the quantity 0 is printed, and the empty morph leaves a trailing space.
    EXPECT_EQ(RackStore::cellText(none), QStringLiteral("Bin 3 B Rat Pup L 0 "));
    const struct
    {
        QVariant flagged;
        TubShade shade;
    } shades[] = {{1, TubShade::Flagged}, {0, TubShade::Unflagged}, {QVariant(), TubShade::Unmarked}};
    for (const auto& s : shades)
        EXPECT_EQ(RackStore::shade(RackStore::cellText(bare), s.flagged), s.shade);
    // A text that is not a tub cell gives tub number 0.
    EXPECT_EQ(RackStore::tubNumber(QStringLiteral("Row 1")), 0);
}

TEST_F(RackStoreTest, DeletingARackEmptiesItsAnimalsPlacesInOneGo)
{
    rack(QStringLiteral("X"), 2, 2);
    rack(QStringLiteral("Y"), 2, 1);
    animal(QStringLiteral("A"), QStringLiteral("000000001"));
    animal(QStringLiteral("B"), QStringLiteral("000000002"));
    house(QStringLiteral("A"), QStringLiteral("X"), 3);
    house(QStringLiteral("B"), QStringLiteral("Y"), 1);

    // Abort must make deleteRack return false and leave every table untouched.
    prompter.queueAnswer(Prompter::Answer::Abort);
    const QStringList before = TableRows::dumpAll(db);
    EXPECT_FALSE(store.deleteRack(QStringLiteral("X")));
    EXPECT_EQ(TableRows::dumpAll(db), before);

    prompter.clear();
    prompter.queueAnswer(Prompter::Answer::Ok);
    EXPECT_TRUE(store.deleteRack(QStringLiteral("X")));
    ASSERT_EQ(prompter.shown().size(), 1);
    EXPECT_EQ(prompter.shown().first().kind, Prompter::Kind::Information);
    EXPECT_EQ(prompter.shown().first().buttons, Prompter::Buttons::OkAbort);
    EXPECT_EQ(prompter.texts().first(),
              QStringLiteral("Are you sure you want to delete the rack X and all of the tub info?"));
    // placeOf gives rack/tub, so "/" means A no longer has a rack or a tub, while B in the other
    // rack keeps its place.
    EXPECT_EQ(placeOf(QStringLiteral("A")), QStringLiteral("/"));
    EXPECT_EQ(placeOf(QStringLiteral("B")), QStringLiteral("Y/1"));
    EXPECT_EQ(store.rackIds(), QStringList{QStringLiteral("Y")});
    // The tubs of the deleted rack are removed, not just emptied.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM tubs WHERE Rackid = 'X'")).toInt(), 0);
}

TEST_F(RackStoreTest, ClearingARackEmptiesItsTubsAndResetsItsOwnPreparationOnly)
{
    rack(QStringLiteral("X"), 2, 1);
    rack(QStringLiteral("Y"), 1, 1);
    animal(QStringLiteral("A"), QStringLiteral("000000001"));
    animal(QStringLiteral("B"), QStringLiteral("000000002"));
    house(QStringLiteral("A"), QStringLiteral("X"), 2);
    house(QStringLiteral("B"), QStringLiteral("Y"), 1);
    // Flags every tub and gives it food and a morph, in both racks.
    ASSERT_TRUE(db.exec(QStringLiteral("UPDATE tubs SET Flagged = 1, Foodtype = 'Rat', Foodstate = 'FT', Foodqty = 3, "
                                       "morph = 'Pastel'")));

    prompter.queueAnswer(Prompter::Answer::Ok);
    EXPECT_TRUE(store.clearRack(QStringLiteral("X")));
    EXPECT_EQ(prompter.texts(),
              QStringList{QStringLiteral("Are you sure you want to clear the rack X of the tub info?")});
    // "-" marks an empty tub, so both of X's tubs lost their occupant.
    EXPECT_EQ(occupants(QStringLiteral("X")), QStringList({"-", "-"}));
    EXPECT_EQ(placeOf(QStringLiteral("A")), QStringLiteral("/"));
    EXPECT_EQ(placeOf(QStringLiteral("B")), QStringLiteral("Y/1"));
    // X's tubs end with a null morph (":-"), Flagged 0, no food type and quantity 0, giving
    // "X:-:00". Y keeps everything it had.
    EXPECT_EQ(
        TableRows::column(db, QStringLiteral("SELECT COALESCE(Rackid || ':' || morph, Rackid || ':-') || ':' || "
                                             "Flagged || COALESCE(Foodtype, '') || Foodqty FROM tubs ORDER BY rowid")),
        QStringList({"X:-:00", "X:-:00", "Y:Pastel:1Rat3"})); // rack Y may be another workstation's feeding
}

TEST_F(RackStoreTest, RackScanBoxFindsARackByItsCode)
{
    rack(QStringLiteral("X"), 1, 1);
    rack(QStringLiteral("Y"), 1, 1);
    const QString unknown = QStringLiteral("no fucking rack was found. what the shit?");
    const struct
    {
        const char* scanned;
        const char* rack;
        QStringList messages;
    } cases[] = {
        {"rack00002", "Y", {}},     {"RACK00001", "X", {}},      {"Rack00001", nullptr, {}},
        {"rack0002", nullptr, {}},  {"rack000002", nullptr, {}}, {"rack00077", nullptr, {unknown}},
        {"000000001", nullptr, {}},
    };
    // Only lower-case "rack" or all upper case with exactly five digits is read as a rack code. A
    // mixed-case prefix or four or six digits gives nothing and no message. A well-formed code of
    // no rack gives nothing plus the message. A nine-digit animal code is ignored silently.
    for (const auto& c : cases) {
        prompter.clear();
        const std::optional<QString> found = store.rackForScan(QString::fromLatin1(c.scanned));
        EXPECT_EQ(found.value_or(QString()), QString::fromLatin1(c.rack)) << c.scanned;
        EXPECT_EQ(prompter.texts(), c.messages) << c.scanned;
    }
}

TEST_F(RackStoreTest, DoubleClickLocatesOnlyShownAnimals)
{
    // Locating succeeds only when the id is among the ids currently shown; otherwise the inactive
    // hint is shown.
    EXPECT_TRUE(store.locateShown({QStringLiteral("A"), QStringLiteral("B")}, QStringLiteral("B")));
    EXPECT_TRUE(prompter.texts().isEmpty());
    EXPECT_FALSE(store.locateShown({QStringLiteral("A")}, QStringLiteral("B")));
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("Animal not found. Possibly Marked Inactive.")});
}

} // namespace
