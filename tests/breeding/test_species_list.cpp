#include "scripted_prompter.h"
#include "species_list.h"
#include "table_rows.h"
#include "test_animals.h"
#include "test_home.h"

#include <gtest/gtest.h>

namespace {

struct SpeciesFixture : ::testing::Test
{
    TestHome home;
    Database& db = home.workspace().db();
    ScriptedPrompter prompter;

    void SetUp() override
    {
        prompter.watch(db);
        ASSERT_TRUE(db.exec(QStringLiteral("DELETE FROM Species")));
        ASSERT_TRUE(db.exec(QStringLiteral("DELETE FROM morph")));
        for (const auto& [common, species] :
             {std::pair{"Ball Python", "Python regius"}, std::pair{"Corn Snake", "Pantherophis guttatus"}})
            ASSERT_TRUE(
                db.exec(QStringLiteral("INSERT INTO Species (CommonName, Species, IncubationDays, ClutchPrefix) "
                                       "VALUES (?, ?, 58, 'BP')"),
                        {QString::fromLatin1(common), QString::fromLatin1(species)}));
        for (const auto& [common, morph] :
             {std::pair{"Ball Python", "Pastel"}, std::pair{"Ball Python", "Albino"}, std::pair{"Corn Snake", "Amel"}})
            ASSERT_TRUE(db.exec(QStringLiteral("INSERT INTO morph (CommonName, Morph, Code) VALUES (?, ?, '00009')"),
                                {QString::fromLatin1(common), QString::fromLatin1(morph)}));
        addAnimal(db, QStringLiteral("B1"),
                  keptAnimal(QStringLiteral("B1"), QStringLiteral("F"), QStringLiteral("Python regius"),
                             QStringLiteral("Ball Python")));
        // Common name and species are carried one by one: an animal with only the old species follows too.
        addAnimal(db, QStringLiteral("B2"),
                  keptAnimal(QStringLiteral("B2"), QStringLiteral("M"), QStringLiteral("Python regius"),
                             QStringLiteral("Royal")));
        addAnimal(db, QStringLiteral("C1"),
                  keptAnimal(QStringLiteral("C1"), QStringLiteral("F"), QStringLiteral("Pantherophis guttatus"),
                             QStringLiteral("Corn Snake")));
    }

    SpeciesRow ballPython()
    {
        const QList<SpeciesRow> rows = SpeciesList::rows(db, QStringLiteral("Ball Python"));
        EXPECT_EQ(rows.size(), 1);
        return rows.value(0);
    }

    void rename(Prompter::Answer answer, const QStringList& animals);

    QStringList animalNames()
    {
        QStringList names;
        for (const QString& id : {QStringLiteral("B1"), QStringLiteral("B2"), QStringLiteral("C1")})
            names << id + QLatin1Char(':') +
                         db.scalar(QStringLiteral("SELECT CommonName || '/' || Species FROM Master WHERE Id = ?"), {id})
                             .toString();
        return names;
    }
};

} // namespace

// Renaming a species moves its morphs at once; the animal records follow only when the keeper answers Yes.
void SpeciesFixture::rename(Prompter::Answer answer, const QStringList& animals)
{
    const SpeciesRow read = ballPython();
    SpeciesRow row = read;
    row.commonName = QStringLiteral("Royal Python");
    row.species = QStringLiteral("Python regius regius");
    prompter.queueAnswer(answer);
    bool animalsChanged = false;
    ASSERT_TRUE(SpeciesList::storeAsked(db, prompter, row, read, &animalsChanged));
    EXPECT_EQ(prompter.texts(), QStringList{"Update existing animal master records that match Ball Python and "
                                            "Python regius to Royal Python and Python regius regius?"});
    EXPECT_EQ(prompter.shown().value(0).buttons, Prompter::Buttons::YesNo);
    EXPECT_EQ(animalsChanged, answer == Prompter::Answer::Yes);
    EXPECT_EQ(animalNames(), animals);
    EXPECT_EQ(SpeciesList::morphs(db, QStringLiteral("Royal Python")), (QStringList{"Albino", "Pastel"}));
    EXPECT_TRUE(SpeciesList::morphs(db, QStringLiteral("Ball Python")).isEmpty());
    EXPECT_EQ(SpeciesList::morphs(db, QStringLiteral("Corn Snake")), QStringList{"Amel"});
    EXPECT_EQ(SpeciesList::rows(db, QStringLiteral("Royal Python")).value(0).species,
              QStringLiteral("Python regius regius"));
}

TEST_F(SpeciesFixture, RenamingWithYesCarriesTheNamesIntoTheAnimals)
{
    rename(Prompter::Answer::Yes, {"B1:Royal Python/Python regius regius", "B2:Royal/Python regius regius",
                                   "C1:Corn Snake/Pantherophis guttatus"});
}

TEST_F(SpeciesFixture, RenamingWithNoLeavesTheAnimals)
{
    rename(Prompter::Answer::No,
           {"B1:Ball Python/Python regius", "B2:Royal/Python regius", "C1:Corn Snake/Pantherophis guttatus"});
}

// A new species row, and a stored row whose names did not change, are stored without a question.
TEST_F(SpeciesFixture, StoringWithoutRenameAsksNothing)
{
    SpeciesRow added{QVariant(),
                     QStringLiteral("Milk Snake"),
                     QStringLiteral("Lampropeltis triangulum"),
                     45,
                     QVariant(),
                     QStringLiteral("MS"),
                     QVariant()};
    ASSERT_TRUE(SpeciesList::storeAsked(db, prompter, added, SpeciesRow()));
    EXPECT_FALSE(added.key.isNull());
    const SpeciesRow read = ballPython();
    SpeciesRow same = read;
    same.incubationDays = 60;
    ASSERT_TRUE(SpeciesList::storeAsked(db, prompter, same, read));
    EXPECT_TRUE(prompter.shown().isEmpty());
    EXPECT_EQ(ballPython().incubationDays.toInt(), 60);
    EXPECT_EQ(SpeciesList::rows(db, QStringLiteral("Milk Snake")).value(0).clutchPrefix, QStringLiteral("MS"));
}

// The keeper changes the incubation days while another workstation takes a clutch number and generates hatchlings:
// the counters raised meanwhile stay, and a name the keeper did not touch is not written back over a rename.
TEST_F(SpeciesFixture, StoringWritesOnlyWhatTheKeeperChanged)
{
    const SpeciesRow read = ballPython();
    ASSERT_TRUE(db.exec(QStringLiteral("UPDATE Species SET NextClutchNo = 7, Hatchling = 12, Species = 'Python regius "
                                       "(royal)' WHERE CommonName = 'Ball Python'")));
    SpeciesRow row = read;
    row.incubationDays = 60;
    ASSERT_TRUE(SpeciesList::storeAsked(db, prompter, row, read));
    EXPECT_TRUE(prompter.shown().isEmpty());
    const SpeciesRow stored = ballPython();
    EXPECT_EQ(stored.incubationDays.toInt(), 60);
    EXPECT_EQ(stored.nextClutchNo.toInt(), 7);
    EXPECT_EQ(stored.hatchling.toInt(), 12);
    EXPECT_EQ(stored.species, QStringLiteral("Python regius (royal)"));
}

// Widths: the species row's own fields refuse before anything is stored; a new common name that fits the species
// list but not the animal record's field is refused for the animals, which keep their names.
TEST_F(SpeciesFixture, NamesTooWideAreRefusedNamingTheField)
{
    SpeciesRow row = ballPython();
    row.clutchPrefix = QStringLiteral("TOOLONG");
    EXPECT_FALSE(SpeciesList::storeAsked(db, prompter, row, ballPython()));
    EXPECT_EQ(prompter.texts(), QStringList{"ClutchPrefix can hold at most 5 characters."});
    EXPECT_EQ(ballPython().clutchPrefix, QStringLiteral("BP"));

    prompter.clear();
    row = ballPython();
    row.commonName = QString(76, QLatin1Char('n'));
    prompter.queueAnswer(Prompter::Answer::Yes);
    bool animalsChanged = true;
    EXPECT_TRUE(SpeciesList::storeAsked(db, prompter, row, ballPython(), &animalsChanged));
    EXPECT_FALSE(animalsChanged);
    EXPECT_EQ(prompter.texts().value(1), QStringLiteral("CommonName can hold at most 75 characters."));
    EXPECT_EQ(prompter.shown().value(1).kind, Prompter::Kind::Error);
    EXPECT_EQ(animalNames().value(0), QStringLiteral("B1:Ball Python/Python regius"));
}

// Morphs are added with their quotes as typed and the next code of the shared series; a morph listed already (in any
// letter case) adds nothing and says so; Delete removes only the named morph of the species.
TEST_F(SpeciesFixture, MorphsAreAddedAndDeletedByName)
{
    ASSERT_TRUE(db.exec(QStringLiteral("UPDATE usersetup SET nextmorphcode = NULL")));
    const QString quoted = QStringLiteral("O'Neil \"Ghost\"");
    QString notice;
    QString error;
    std::optional<MorphList::Result> added =
        SpeciesList::addMorph(db, QStringLiteral("Ball Python"), quoted, &notice, &error);
    ASSERT_TRUE(added) << error.toStdString();
    EXPECT_TRUE(added->added);
    EXPECT_TRUE(notice.isEmpty());
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT Code FROM morph WHERE Morph = ?"), {quoted}).toString(),
              QStringLiteral("00001"));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT nextmorphcode FROM usersetup")).toString(), QStringLiteral("2"));

    added =
        SpeciesList::addMorph(db, QStringLiteral("Ball Python"), QStringLiteral("o'neil \"ghost\""), &notice, &error);
    ASSERT_TRUE(added);
    EXPECT_FALSE(added->added);
    EXPECT_EQ(notice, QStringLiteral("The morph O'Neil \"Ghost\" is listed already for Ball Python."));
    EXPECT_EQ(SpeciesList::morphs(db, QStringLiteral("Ball Python")), (QStringList{"Albino", quoted, "Pastel"}));
    EXPECT_EQ(SpeciesList::morphs(db, std::nullopt), (QStringList{"Albino", "Amel", quoted, "Pastel"}));

    bool deleted = false;
    ASSERT_TRUE(SpeciesList::deleteMorph(db, QStringLiteral("Ball Python"), quoted, &deleted, &error));
    EXPECT_TRUE(deleted);
    ASSERT_TRUE(SpeciesList::deleteMorph(db, QStringLiteral("Ball Python"), QStringLiteral("Amel"), &deleted, &error));
    EXPECT_FALSE(deleted);
    EXPECT_EQ(SpeciesList::morphs(db, std::nullopt), (QStringList{"Albino", "Amel", "Pastel"}));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT nextmorphcode FROM usersetup")).toString(), QStringLiteral("2"));
}

// The reference list keeps the common names that begin with the typed text, whatever its letter case.
TEST_F(SpeciesFixture, ReferenceSearchMatchesTheFirstLettersIgnoringCase)
{
    const struct
    {
        const char* search;
        QStringList names;
    } cases[] = {
        {"", {"Ball Python", "Corn Snake"}},
        {"ball", {"Ball Python"}},
        {"CORN s", {"Corn Snake"}},
        {"python", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.search);
        QStringList names;
        for (const SpeciesRow& row : SpeciesList::reference(db, QString::fromLatin1(c.search)))
            names << row.commonName;
        EXPECT_EQ(names, c.names);
    }
}
