/*
 * Tests the animal finder used from the rack screens, against three animals of two species: B2
 * "Alpha" sold, A1 "Delta", and C3 "Bravo" inactive. Rows are checked for sort order, species
 * filtering and hide filters, and the scan box for how it handles length, case and missing codes.
 */
#include "animal_filter.h"
#include "rack_find.h"
#include "rack_fixture.h"

namespace {

// Reduces picker rows to their IDs, keeping the order, so that expectations compare plain lists.
QStringList idsOf(const QList<PickerRow>& rows)
{
    QStringList ids;
    for (const PickerRow& r : rows)
        ids << r.id;
    return ids;
}

/** Animals of two species, one sold and one inactive, with names out of ID order. */
struct RackFindTest : RackFixture
{
    RackFind find{db, prompter};

    void SetUp() override
    {
        RackFixture::SetUp();
        const auto add = [this](const char* id, const char* name, const char* species, const char* code,
                                const QVariantMap& flags) {
            QVariantMap extra = flags;
            extra.insert(QStringLiteral("Name"), QString::fromLatin1(name));
            extra.insert(QStringLiteral("Species"), QString::fromLatin1(species));
            animal(QString::fromLatin1(id), QString::fromLatin1(code), extra);
        };
        // B2's code has letters, so the scan test can check case handling.
        add("B2", "Alpha", "Python regius", "00000ABC1", {{QStringLiteral("Sold"), 1}});
        add("A1", "Delta", "Boa imperator", "000000002", {});
        add("C3", "Bravo", "Python regius", "000000003", {{QStringLiteral("Inactive"), 1}});
    }
};

TEST_F(RackFindTest, SpeciesChoicesStartWithShowAll)
{
    EXPECT_EQ(find.speciesChoices(), QStringList({"Show All Species", "Boa imperator", "Python regius"}));
}

TEST_F(RackFindTest, ListSortsAndFiltersBySpecies)
{
    const AnimalFilter none;
    EXPECT_EQ(idsOf(find.rows(RackFind::Sort::ById, false, {}, none)), QStringList({"A1", "B2", "C3"}));
    // Sorted by name the order is Alpha, Bravo, Delta, which gives B2, C3, A1.
    EXPECT_EQ(idsOf(find.rows(RackFind::Sort::ByName, false, {}, none)), QStringList({"B2", "C3", "A1"}));
    EXPECT_EQ(idsOf(find.rows(RackFind::Sort::ByName, true, QStringLiteral("Python regius"), none)),
              QStringList({"B2", "C3"}));
    // The species only counts with the check box, and "Show All Species" is no species.
    EXPECT_EQ(idsOf(find.rows(RackFind::Sort::ById, false, QStringLiteral("Python regius"), none)).size(), 3);
    EXPECT_EQ(idsOf(find.rows(RackFind::Sort::ById, true, RackFind::allSpecies(), none)).size(), 3);
}

TEST_F(RackFindTest, TheHideCommandCheckedLastDecides)
{
    AnimalFilter filter;
    filter.toggle(AnimalFilter::Hide::Sold);
    // Toggling Sold hides B2. Toggling Inactive next shows B2 again and hides C3, so only the
    // latest toggle applies.
    EXPECT_EQ(idsOf(find.rows(RackFind::Sort::ById, false, {}, filter)), QStringList({"A1", "C3"}));
    // With "Hide Sold Animals" and "Hide All Inactives" both chosen only the inactive filter applies.
    filter.toggle(AnimalFilter::Hide::Inactive);
    EXPECT_EQ(idsOf(find.rows(RackFind::Sort::ById, false, {}, filter)), QStringList({"A1", "B2"}));
}

TEST_F(RackFindTest, ScanBoxWaitsForNineCharactersAndCasesTheCode)
{
    QString id;
    // Scanning acts only on exactly nine characters: eight and ten both wait without any message.
    EXPECT_EQ(find.scan(QStringLiteral("00000abc"), QStringLiteral("Y"), &id), RackFind::Scan::Waiting);
    EXPECT_EQ(find.scan(QStringLiteral("00000abc1x"), QStringLiteral("Y"), &id), RackFind::Scan::Waiting);
    EXPECT_TRUE(prompter.texts().isEmpty());
    // Mode "Y" lets lower-case input match the stored "00000ABC1".
    EXPECT_EQ(find.scan(QStringLiteral("00000abc1"), QStringLiteral("Y"), &id), RackFind::Scan::Found);
    EXPECT_EQ(id, QStringLiteral("B2"));

    const struct
    {
        const char* mode;
        const char* message;
    } missing[] = {{"N", "Scan Code Not Found in System for 00000abc1"},
                   {"X", "Scan Code Not Found in System for 00000aBc1"}};
    for (const auto& m : missing) {
        prompter.clear();
        // Under "N" the message shows the code in lower case, and under "X" it shows the code as
        // typed.
        EXPECT_EQ(find.scan(QStringLiteral("00000aBc1"), QString::fromLatin1(m.mode), &id), RackFind::Scan::NotFound);
        EXPECT_EQ(prompter.texts(), QStringList{QString::fromLatin1(m.message)});
    }
}

} // namespace
