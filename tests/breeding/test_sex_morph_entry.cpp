#include "scripted_prompter.h"
#include "sex_morph_entry.h"
#include "test_animals.h"
#include "test_home.h"

#include <gtest/gtest.h>

namespace {

using Row = SexMorphRow;

/** A female F1 (Ball Python) with an egg clutch of five generated hatchlings H1..H5 and a live-born clutch. */
struct SexMorphEntryTest : ::testing::Test
{
    TestHome home;
    Database& db = home.workspace().db();
    ScriptedPrompter prompter;
    SexMorphEntry entry{db, prompter};

    void SetUp() override
    {
        prompter.watch(db);
        ASSERT_TRUE(db.exec(QStringLiteral("DELETE FROM morph")));
        ASSERT_TRUE(db.exec(QStringLiteral("UPDATE usersetup SET nextmorphcode = '41'")));
        for (const char* morph : {"Pastel", "Albino", "Spider"})
            ASSERT_TRUE(db.exec(QStringLiteral("INSERT INTO morph (CommonName, Morph, Code) VALUES (?, ?, '00001')"),
                                {QStringLiteral("Ball Python"), QString::fromLatin1(morph)}));
        addAnimal(db, QStringLiteral("F1"),
                  keptAnimal(QStringLiteral("F1"), QStringLiteral("F"), QStringLiteral("Python regius"),
                             QStringLiteral("Ball Python")));
        clutch(QStringLiteral("BP07-1*F1"), QStringLiteral("Eggs"), true, 5, QVariant());
        // Stored out of name order: the table follows the order the records were stored in.
        for (const char* id : {"H3", "H1", "H2", "H5", "H4"})
            hatchling(QString::fromLatin1(id), QStringLiteral("BP07-1*F1"));
    }

    void clutch(const QString& id, const QString& liveOrEggs, bool generated, const QVariant& hatchlings,
                const QVariant& liveBorn)
    {
        ASSERT_TRUE(db.exec(QStringLiteral("INSERT INTO Clutch (FemaleID, ClutchID, LiveOrEggs, TrackingGenerated, "
                                           "FinalNumberHatchlings, FinalNumberLiveBorn) VALUES ('F1', ?, ?, ?, ?, ?)"),
                            {id, liveOrEggs, generated ? 1 : 0, hatchlings, liveBorn}));
    }
    void hatchling(const QString& id, const QString& clutchId)
    {
        addAnimal(db, id,
                  keptAnimal(id, QStringLiteral("U"), QStringLiteral("Python regius"), QStringLiteral("Ball Python"),
                             QStringLiteral("Old")),
                  {{QStringLiteral("ClutchID"), clutchId}});
    }
    QStringList stored(const QStringList& ids)
    {
        QStringList out;
        for (const QString& id : ids) {
            QSqlQuery q;
            EXPECT_TRUE(db.select(q, QStringLiteral("SELECT Sex, Morph, Name FROM Master WHERE Id = ?"), {id}));
            EXPECT_TRUE(q.next()) << id.toStdString();
            out << QStringLiteral("%1:%2/%3/%4")
                       .arg(id, q.value(0).isNull() ? QStringLiteral("null") : q.value(0).toString(),
                            q.value(1).isNull() ? QStringLiteral("null") : q.value(1).toString(),
                            q.value(2).toString());
        }
        return out;
    }
    void loadEggs() { ASSERT_TRUE(entry.load(QStringLiteral("F1"), QStringLiteral("BP07-1*F1"))); }
};

const QStringList kIds{"H3", "H1", "H2", "H5", "H4"};

QList<Row> rowsOf(const QStringList& sexes, const QStringList& morphs)
{
    QList<Row> rows;
    for (int i = 0; i < kIds.size(); ++i)
        rows << Row{kIds[i], sexes.value(i), morphs.value(i)};
    return rows;
}

} // namespace

// Opening: the hatchlings in the order they were stored, with empty sex and morph, under the clutch total; the
// morphs of the female's common name sorted by name.
TEST_F(SexMorphEntryTest, LoadsTheHatchlingsOfTheClutch)
{
    loadEggs();
    EXPECT_EQ(entry.title(), QStringLiteral("Clutch Total = 5"));
    EXPECT_EQ(entry.rows(), rowsOf({}, {}));
    EXPECT_EQ(entry.commonName(), QStringLiteral("Ball Python"));
    EXPECT_EQ(entry.morphs(), (QStringList{"Albino", "Pastel", "Spider"}));
    EXPECT_TRUE(prompter.texts().isEmpty());
}

// A live birth counts its final number live born; a final number above the hatchlings found leaves rows without
// an ID, and hatchlings past it get no row.
TEST_F(SexMorphEntryTest, LiveBirthUsesFinalNumberLiveBorn)
{
    clutch(QStringLiteral("BP07-2*F1"), QStringLiteral("Live"), true, QVariant(), 3);
    hatchling(QStringLiteral("L1"), QStringLiteral("BP07-2*F1"));
    hatchling(QStringLiteral("L2"), QStringLiteral("BP07-2*F1"));
    ASSERT_TRUE(entry.load(QStringLiteral("F1"), QStringLiteral("BP07-2*F1")));
    EXPECT_EQ(entry.title(), QStringLiteral("Clutch Total = 3"));
    EXPECT_EQ(entry.rows(), (QList<Row>{{"L1", "", ""}, {"L2", "", ""}, {"", "", ""}}));

    clutch(QStringLiteral("BP07-3*F1"), QStringLiteral("Live"), true, QVariant(), 1);
    hatchling(QStringLiteral("M1"), QStringLiteral("BP07-3*F1"));
    hatchling(QStringLiteral("M2"), QStringLiteral("BP07-3*F1"));
    ASSERT_TRUE(entry.load(QStringLiteral("F1"), QStringLiteral("BP07-3*F1")));
    EXPECT_EQ(entry.rows(), (QList<Row>{{"M1", "", ""}}));
}

TEST_F(SexMorphEntryTest, RefusesAClutchWithoutGeneratedHatchlings)
{
    loadEggs();
    clutch(QStringLiteral("BP07-4*F1"), QStringLiteral("Eggs"), false, 4, QVariant());
    EXPECT_FALSE(entry.load(QStringLiteral("F1"), QStringLiteral("BP07-4*F1")));
    ASSERT_EQ(prompter.shown().size(), 1);
    EXPECT_EQ(prompter.shown()[0].kind, Prompter::Kind::Plain);
    EXPECT_EQ(prompter.shown()[0].text, QStringLiteral("You must generate hatchlings first."));
    // The table of the clutch loaded before stays.
    EXPECT_EQ(entry.title(), QStringLiteral("Clutch Total = 5"));
    EXPECT_EQ(entry.rows().size(), 5);
}

// The fill rule: males, then females, then unsexed from the first row without a sex; "Normal" for an empty morph;
// a second Add goes on after the last filled row; entries past the last row overwrite it.
TEST_F(SexMorphEntryTest, AddFillsRowsByCounts)
{
    struct Step
    {
        const char *males, *females, *unsexed, *morph;
    };
    struct Case
    {
        const char* name;
        QList<Step> steps;
        QStringList sexes;
        QStringList morphs;
    };
    const QList<Case> cases{
        {"two males Albino, three females",
         {{"2", "0", "0", "Albino"}, {"0", "3", "0", ""}},
         {"M", "M", "F", "F", "F"},
         {"Albino", "Albino", "Normal", "Normal", "Normal"}},
        {"one Add of all three",
         {{"1", "2", "1", "Pastel"}},
         {"M", "F", "F", "U", ""},
         {"Pastel", "Pastel", "Pastel", "Pastel", ""}},
        {"second Add continues",
         {{"1", "0", "0", "Spider"}, {"0", "0", "2", ""}},
         {"M", "U", "U", "", ""},
         {"Spider", "Normal", "Normal", "", ""}},
        {"seven entries for five rows",
         {{"3", "2", "2", "Albino"}},
         {"M", "M", "M", "F", "U"},
         {"Albino", "Albino", "Albino", "Albino", "Albino"}},
        {"overflow after a first Add",
         {
             {"0", "4", "0", ""},
             {"2", "0", "0", "Pastel"},
         },
         {"F", "F", "F", "F", "M"},
         {"Normal", "Normal", "Normal", "Normal", "Pastel"}},
        {"counts with blanks around them", {{" 1 ", "0", "0", "Albino"}}, {"M"}, {"Albino"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        loadEggs();
        for (const Step& s : c.steps)
            EXPECT_TRUE(entry.add(QString::fromLatin1(s.males), QString::fromLatin1(s.females),
                                  QString::fromLatin1(s.unsexed), QString::fromLatin1(s.morph)));
        EXPECT_EQ(entry.rows(), rowsOf(c.sexes, c.morphs));
        EXPECT_TRUE(prompter.texts().isEmpty());
    }
}

// Unsettled and bad input: nothing changes and the message says why, naming the count or the field.
TEST_F(SexMorphEntryTest, AddThatCannotFillChangesNothing)
{
    struct Case
    {
        const char *males, *females, *unsexed;
        QString morph;
        QString message;
    };
    const QString fifty(50, QLatin1Char('x'));
    const QList<Case> cases{
        {"2", "x", "0", "",
         "\"Number FEMALES:\" must be a whole number of 0 or more; \"x\" is not. No row was changed."},
        {"", "0", "0", "",
         "\"Number of MALES:\" must be a whole number of 0 or more; \"\" is not. No row was changed."},
        {"1", "0", "1.5", "",
         "\"Number UNSEXED\" must be a whole number of 0 or more; \"1.5\" is not. No row was "
         "changed."},
        {"-1", "0", "0", "",
         "\"Number of MALES:\" must be a whole number of 0 or more; \"-1\" is not. No row was "
         "changed."},
        {"0", "0", "0", "Albino", "Every count is 0: there is nothing to add. No row was changed."},
        {"1", "0", "0", fifty + QLatin1Char('x'), "Morph can hold at most 50 characters. No row was changed."},
    };
    loadEggs();
    ASSERT_TRUE(entry.add(QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("Albino")));
    const QList<Row> before = entry.rows();
    for (const Case& c : cases) {
        prompter.clear();
        EXPECT_FALSE(entry.add(QString::fromLatin1(c.males), QString::fromLatin1(c.females),
                               QString::fromLatin1(c.unsexed), c.morph));
        EXPECT_EQ(prompter.texts(), QStringList{c.message});
        EXPECT_EQ(entry.rows(), before);
    }
    // A morph of exactly the field's width is taken.
    EXPECT_TRUE(entry.add(QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("0"), fifty));
    EXPECT_EQ(entry.rows()[1].morph, fifty);
}

TEST_F(SexMorphEntryTest, AddWithEveryRowSexedAddressesNoRow)
{
    loadEggs();
    ASSERT_TRUE(entry.add(QStringLiteral("5"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("Albino")));
    const QList<Row> full = entry.rows();
    EXPECT_FALSE(entry.add(QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("0"), QString()));
    EXPECT_EQ(prompter.texts(), QStringList{"Every hatchling in the table has a sex already: there is no row left to "
                                            "fill. No row was changed."});
    EXPECT_EQ(entry.rows(), full);

    // A clutch total of 0 has no row at all.
    clutch(QStringLiteral("BP07-5*F1"), QStringLiteral("Eggs"), true, 0, QVariant());
    ASSERT_TRUE(entry.load(QStringLiteral("F1"), QStringLiteral("BP07-5*F1")));
    EXPECT_TRUE(entry.rows().isEmpty());
    EXPECT_FALSE(entry.add(QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("0"), QString()));
}

// Post writes Sex and Morph of every row's hatchling and nothing else, in one go; a row left empty keeps what its
// hatchling has (a clutch sexed in two sittings loses nothing); a row whose animal is gone is skipped.
TEST_F(SexMorphEntryTest, PostWritesSexAndMorphOnly)
{
    loadEggs();
    ASSERT_TRUE(entry.add(QStringLiteral("2"), QStringLiteral("2"), QStringLiteral("0"), QStringLiteral("Albino")));
    ASSERT_TRUE(db.exec(QStringLiteral("DELETE FROM Master WHERE Id = 'H1'")));
    // Another workstation renames a hatchling meanwhile: the post keeps that.
    ASSERT_TRUE(db.exec(QStringLiteral("UPDATE Master SET Name = 'Renamed' WHERE Id = 'H2'")));
    ASSERT_TRUE(db.exec(QStringLiteral("UPDATE Master SET Sex = 'F', Morph = 'Pastel' WHERE Id = 'H4'")));
    int written = 0;
    EXPECT_TRUE(entry.post(&written));
    EXPECT_EQ(written, 3);
    EXPECT_TRUE(prompter.texts().isEmpty());
    EXPECT_EQ(stored({"H3", "H2", "H5", "H4"}), (QStringList{"H3:M/Albino/Name of H3", "H2:F/Albino/Renamed",
                                                             "H5:F/Albino/Name of H5", "H4:F/Pastel/Name of H4"}));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Master WHERE Id = 'H1'")).toInt(), 0);
}

TEST_F(SexMorphEntryTest, PostWithNothingToWriteSaysSo)
{
    loadEggs();
    EXPECT_FALSE(entry.post());
    EXPECT_EQ(prompter.texts(), QStringList{"No sex or morph has been added to the table: nothing was posted."});
    prompter.clear();

    loadEggs();
    ASSERT_TRUE(entry.add(QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("0"), QString()));
    ASSERT_TRUE(db.exec(QStringLiteral("DELETE FROM Master WHERE Id LIKE 'H%'")));
    EXPECT_FALSE(entry.post());
    EXPECT_EQ(prompter.texts(), QStringList{"None of the hatchlings in the table is stored: nothing was posted."});
}

// A morph not listed for the common name is asked for: Cancel empties the text and adds nothing; Yes adds it with
// the next shared code; a listed morph in other letters takes the list's spelling without a question.
TEST_F(SexMorphEntryTest, NewMorphIsAskedFor)
{
    loadEggs();
    EXPECT_EQ(entry.leaveMorph(QStringLiteral("albino")), QStringLiteral("Albino"));
    EXPECT_TRUE(prompter.texts().isEmpty());

    prompter.queueAnswer(Prompter::Answer::Cancel);
    EXPECT_EQ(entry.leaveMorph(QStringLiteral("Mojave")), QString());
    ASSERT_EQ(prompter.shown().size(), 1);
    EXPECT_EQ(prompter.shown()[0].text, QStringLiteral("This is a NEW Morph! Create New Morph Record?"));
    EXPECT_EQ(prompter.shown()[0].buttons, Prompter::Buttons::YesCancel);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM morph WHERE Morph = 'Mojave'")).toInt(), 0);

    prompter.queueAnswer(Prompter::Answer::Yes);
    EXPECT_EQ(entry.leaveMorph(QStringLiteral("Mojave")), QStringLiteral("Mojave"));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT Code FROM morph WHERE CommonName = 'Ball Python' AND Morph = "
                                       "'Mojave'"))
                  .toString(),
              QStringLiteral("00041"));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT nextmorphcode FROM usersetup")).toString(), QStringLiteral("42"));
    EXPECT_TRUE(entry.morphs().contains(QStringLiteral("Mojave")));
}
