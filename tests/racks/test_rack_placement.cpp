/*
 * Tests how animals are put into and taken out of tubs on racks X (six tubs) and Y (four tubs).
 * Placing goes through three paths: the picker, the scanner build from a list of scanned lines,
 * and the general tab's rack and bin lists. Each test checks the tubs table, the animal's own rack
 * and tub, and the tub's morph, and refused actions leave the full database dump unchanged.
 */
#include "rack_fixture.h"
#include "rack_placement.h"

namespace {

const QString kRemoveFirst = QStringLiteral("Please Remove the Current Animal First.");

/** Racks X (3 x 2) and Y (2 x 2); animals A, B, C, D with codes 000000001.. and morphs "Morph <id>". */
struct RackPlacementTest : RackFixture
{
    RackPlacement placement{db, prompter};

    void SetUp() override
    {
        RackFixture::SetUp();
        rack(QStringLiteral("X"), 3, 2);
        rack(QStringLiteral("Y"), 2, 2);
        int n = 0;
        for (const char* id : {"A", "B", "C", "D"})
            animal(QString::fromLatin1(id), QStringLiteral("00000000%1").arg(++n));
    }
    QString morphOf(const QString& rackId, int tub)
    {
        // COALESCE maps a NULL morph to "-", which sets a cleared tub apart from an empty-text
        // morph.
        return db
            .scalar(QStringLiteral("SELECT COALESCE(morph, '-') FROM tubs WHERE Rackid = ? AND Tubid = ?"),
                    {rackId, tub})
            .toString();
    }
};

TEST_F(RackPlacementTest, PickerPlacesAnAnimalWithItsMorph)
{
    EXPECT_TRUE(placement.placeAnimal(QStringLiteral("X"), 5, QStringLiteral("A")));
    EXPECT_TRUE(prompter.texts().isEmpty());
    // Tub 5 is the fifth entry of occupants, which lists tubs in order.
    EXPECT_EQ(occupants(QStringLiteral("X")), QStringList({"-", "-", "-", "-", "A", "-"}));
    EXPECT_EQ(placeOf(QStringLiteral("A")), QStringLiteral("X/5"));
    EXPECT_EQ(morphOf(QStringLiteral("X"), 5), QStringLiteral("Morph A"));
}

TEST_F(RackPlacementTest, PickerRefusesATakenTubAndAHousedAnimal)
{
    house(QStringLiteral("A"), QStringLiteral("X"), 3);
    house(QStringLiteral("B"), QStringLiteral("Y"), 1);
    const QStringList before = TableRows::dumpAll(db);

    // Tub X/3 holds A, so C is refused with the remove-first message.
    EXPECT_FALSE(placement.placeAnimal(QStringLiteral("X"), 3, QStringLiteral("C")));
    EXPECT_EQ(prompter.texts(), QStringList{kRemoveFirst});

    prompter.clear();
    // A is already in X/3, so two messages name its current place and nothing moves.
    EXPECT_FALSE(placement.placeAnimal(QStringLiteral("Y"), 2, QStringLiteral("A")));
    EXPECT_EQ(prompter.texts(), QStringList({QStringLiteral("This Animal is already in another location.  You must "
                                                            "remove it from the current location first."),
                                             QStringLiteral("The current location is Rack X Bin 3.")}));
    for (const auto& s : prompter.shown())
        EXPECT_EQ(s.kind, Prompter::Kind::Plain);
    EXPECT_EQ(TableRows::dumpAll(db), before);
}

TEST_F(RackPlacementTest, RemovingEmptiesTheTubAndThePlace)
{
    ASSERT_TRUE(placement.placeAnimal(QStringLiteral("X"), 2, QStringLiteral("A")));
    // Removing clears the tub's animal and morph and the animal's rack and tub together.
    EXPECT_TRUE(placement.removeAnimal(QStringLiteral("X"), 2));
    EXPECT_EQ(occupants(QStringLiteral("X")), QStringList({"-", "-", "-", "-", "-", "-"}));
    EXPECT_EQ(morphOf(QStringLiteral("X"), 2), QStringLiteral("-"));
    EXPECT_EQ(placeOf(QStringLiteral("A")), QStringLiteral("/"));

    // Nothing to remove is said, not passed over as done.
    EXPECT_FALSE(placement.removeAnimal(QStringLiteral("X"), 2));
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("Bin 2 is empty; there is no animal to remove.")});
}

TEST_F(RackPlacementTest, BuildingWithTheScannerLeavesTheTubOfABlankLineAlone)
{
    house(QStringLiteral("C"), QStringLiteral("X"), 2); // stays: its line is blank
    house(QStringLiteral("B"), QStringLiteral("Y"), 4); // moves from Y to X
    // Line i fills tub i + 1, and a blank line skips tub 2 without emptying it. The return value
    // counts placements: A to tub 1, and B moved from Y/4 to tub 3.
    EXPECT_EQ(placement.buildWithScanner(QStringLiteral("X"),
                                         {QStringLiteral("000000001"), QString(), QStringLiteral("000000002")}),
              2);
    EXPECT_TRUE(prompter.texts().isEmpty()) << prompter.texts().join('|').toStdString();
    EXPECT_EQ(occupants(QStringLiteral("X")), QStringList({"A", "C", "B", "-", "-", "-"}));
    EXPECT_EQ(occupants(QStringLiteral("Y")), QStringList({"-", "-", "-", "-"}));
    EXPECT_EQ(placeOf(QStringLiteral("A")), QStringLiteral("X/1"));
    EXPECT_EQ(placeOf(QStringLiteral("B")), QStringLiteral("X/3"));
    EXPECT_EQ(placeOf(QStringLiteral("C")), QStringLiteral("X/2"));
    EXPECT_EQ(morphOf(QStringLiteral("X"), 3), QStringLiteral("Morph B"));
}

// The empty tub key's word stands for the blank line: A, EMPTY, B fills tubs 1 and 3 and leaves tub 2 as it was.
TEST_F(RackPlacementTest, BuildingTakesTheEmptyTubWordAsABlankLine)
{
    house(QStringLiteral("C"), QStringLiteral("X"), 2);
    // The word matches in any case and with surrounding whitespace. Tubs 1 and 3 are emptied each
    // round so the next build finds them free.
    for (const char* empty : {"EMPTY", "empty", "  Empty\t"}) {
        SCOPED_TRACE(empty);
        prompter.clear();
        EXPECT_EQ(
            placement.buildWithScanner(QStringLiteral("X"), {QStringLiteral("000000001"), QString::fromLatin1(empty),
                                                             QStringLiteral("000000002")}),
            2);
        EXPECT_TRUE(prompter.texts().isEmpty()) << prompter.texts().join('|').toStdString();
        EXPECT_EQ(occupants(QStringLiteral("X")), QStringList({"A", "C", "B", "-", "-", "-"}));
        EXPECT_EQ(placeOf(QStringLiteral("C")), QStringLiteral("X/2"));
        ASSERT_TRUE(placement.removeAnimal(QStringLiteral("X"), 1));
        ASSERT_TRUE(placement.removeAnimal(QStringLiteral("X"), 3));
    }

    // Only the word itself: anything more is a code, looked up and reported.
    prompter.clear();
    // "EMPTY2" is looked up as a code, fails, and places nothing.
    EXPECT_EQ(placement.buildWithScanner(QStringLiteral("X"), {QStringLiteral("EMPTY2")}), 0);
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("Code EMPTY2 not located in system.")});
}

TEST_F(RackPlacementTest, BuildingReportsUnknownCodesAndTakenTubsAndStopsAtTheLastTub)
{
    house(QStringLiteral("C"), QStringLiteral("Y"), 2);
    // Exact text: an upper-case-only scanner setting does not apply here, and lines past tub 4 are not read.
    EXPECT_EQ(placement.buildWithScanner(QStringLiteral("Y"), {QStringLiteral("999999999"), QStringLiteral("000000001"),
                                                               QStringLiteral("000000002"), QStringLiteral("000000004"),
                                                               QStringLiteral("000000003")}),
              2);
    EXPECT_EQ(prompter.texts(), QStringList({QStringLiteral("Code 999999999 not located in system."), kRemoveFirst}));
    EXPECT_EQ(occupants(QStringLiteral("Y")), QStringList({"-", "C", "B", "D"}));
    EXPECT_EQ(placeOf(QStringLiteral("A")), QStringLiteral("/"));
}

TEST_F(RackPlacementTest, GeneralTabListsMoveTheAnimalAndSayFromWhere)
{
    // Bin numbers run 1 to the tub count as text, and an unknown rack gives an empty list.
    EXPECT_EQ(placement.binNumbers(QStringLiteral("Y")), QStringList({"1", "2", "3", "4"}));
    EXPECT_TRUE(placement.binNumbers(QStringLiteral("none")).isEmpty());
    house(QStringLiteral("A"), QStringLiteral("X"), 4);
    // The move empties X/4 and tells where the animal came from.
    EXPECT_TRUE(placement.placeFromList(QStringLiteral("A"), QStringLiteral("Y"), QStringLiteral("2")));
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("Location changed from Rack X Bin 4.")});
    EXPECT_EQ(occupants(QStringLiteral("X")), QStringList({"-", "-", "-", "-", "-", "-"}));
    EXPECT_EQ(occupants(QStringLiteral("Y")), QStringList({"-", "A", "-", "-"}));
    EXPECT_EQ(placeOf(QStringLiteral("A")), QStringLiteral("Y/2"));
    // This path leaves the tub's morph to "Update Morphs from Master Records".
    EXPECT_EQ(morphOf(QStringLiteral("Y"), 2), QStringLiteral("-"));
}

TEST_F(RackPlacementTest, GeneralTabAsksBeforeTakingAnotherAnimalsTub)
{
    house(QStringLiteral("B"), QStringLiteral("Y"), 3);
    const QStringList before = TableRows::dumpAll(db);
    // Answering No leaves the database exactly as before.
    prompter.queueAnswer(Prompter::Answer::No);
    EXPECT_FALSE(placement.placeFromList(QStringLiteral("A"), QStringLiteral("Y"), QStringLiteral("3")));
    ASSERT_EQ(prompter.shown().size(), 1);
    EXPECT_EQ(prompter.shown().first().buttons, Prompter::Buttons::YesNo);
    EXPECT_EQ(TableRows::dumpAll(db), before);

    prompter.clear();
    prompter.queueAnswer(Prompter::Answer::Yes);
    // Answering Yes moves A in and strips B of its place, so exactly one animal row points at Y/3.
    EXPECT_TRUE(placement.placeFromList(QStringLiteral("A"), QStringLiteral("Y"), QStringLiteral("3")));
    EXPECT_EQ(occupants(QStringLiteral("Y")), QStringList({"-", "-", "A", "-"}));
    EXPECT_EQ(placeOf(QStringLiteral("A")), QStringLiteral("Y/3"));
    EXPECT_EQ(placeOf(QStringLiteral("B")), QStringLiteral("/"));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Master WHERE rackid = 'Y' AND tubid = 3")).toInt(), 1);
}

TEST_F(RackPlacementTest, GeneralTabRefusesATubThatDoesNotExist)
{
    house(QStringLiteral("A"), QStringLiteral("X"), 4);
    const QStringList before = TableRows::dumpAll(db);
    // Rack Y has only four tubs, so "9" is refused with no change made.
    EXPECT_FALSE(placement.placeFromList(QStringLiteral("A"), QStringLiteral("Y"), QStringLiteral("9")));
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("Rack or Tub not found.  Please check configuration on "
                                                           "Rack Ops screen.")});
    EXPECT_EQ(TableRows::dumpAll(db), before);
}

} // namespace
