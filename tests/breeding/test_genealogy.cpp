/*
 * Tests three genealogy helpers. The first is the Bacon Bits export, which rewrites the treedata
 * table for one animal and its sire. The second checks whether an ancestor ID can be located among
 * the animals the main window shows, and the third is the set of morph labels that follow an
 * animal's ancestor IDs. Animals are stored through the test helpers and read back with
 * AnimalStore::load, so each test works from the stored values rather than from the maps it built.
 */
#include "animal_details.h"
#include "animal_store.h"
#include "genealogy.h"
#include "scripted_prompter.h"
#include "test_animals.h"
#include "test_home.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

namespace {

// Loads a stored animal. If the load fails, the test is marked failed and empty values are
// returned.
AnimalValues loaded(Database& db, const QString& id)
{
    QString error;
    const std::optional<AnimalValues> values = AnimalStore::load(db, id, &error);
    EXPECT_TRUE(values) << error.toStdString();
    return values.value_or(AnimalValues());
}

// Reads treedata in rowid order as one pipe-joined line of ten fields per row. A null field is
// written <null> to tell it apart from an empty text.
QStringList treeRows(Database& db)
{
    QStringList rows;
    QSqlQuery q;
    EXPECT_TRUE(db.select(q, QStringLiteral("SELECT id, name, commonname, morph, sex, treelevel, side, sib, clutchid, "
                                            "dob FROM treedata ORDER BY rowid")));
    while (q.next()) {
        QStringList fields;
        for (int i = 0; i < 10; ++i)
            fields << (q.value(i).isNull() ? QStringLiteral("<null>") : q.value(i).toString());
        rows << fields.join(QLatin1Char('|'));
    }
    return rows;
}

} // namespace

// "Bacon Bits" empties the tree table and writes the animal's row and its sire's, so running it twice leaves two.
TEST(Genealogy, BaconBitsWritesTheAnimalAndItsSire)
{
    TestHome home;
    Database& db = home.workspace().db();
    ScriptedPrompter prompter;
    prompter.watch(db);
    QVariantMap sire =
        keptAnimal(QStringLiteral("M1"), QStringLiteral("M"), QString(), QString(), QStringLiteral("Pastel"));
    addAnimal(db, QStringLiteral("M1"), sire);
    QVariantMap young = keptAnimal(QStringLiteral("H1"), QStringLiteral("F"), QStringLiteral("Python regius"),
                                   QStringLiteral("Ball Python"), QStringLiteral("Albino"));
    young.insert(QStringLiteral("SireID"), QStringLiteral("M1"));
    young.insert(QStringLiteral("SireName"), QStringLiteral("Old Boy"));
    young.insert(QStringLiteral("DOB"), QStringLiteral("2026-04-02"));
    addAnimal(db, QStringLiteral("H1"), young, {{QStringLiteral("ClutchID"), QStringLiteral("BP26-1*F1")}});
    // This stale row shows that the export empties the table before writing.
    ASSERT_TRUE(db.exec(QStringLiteral("INSERT INTO treedata (id, treelevel) VALUES ('stale', 3)")));

    const AnimalValues animal = loaded(db, QStringLiteral("H1"));
    // The animal row has tree level 0 and side A. The sire row has level -1 and side S, and takes
    // its name from the young animal's SireName (Old Boy, not M1's own name) and its morph from
    // M1. It also carries the fixed texts COMMONNAME, x, CLUTCHID and 1933-01-01.
    const QStringList expected{
        "H1|Name of H1|Ball Python|Albino|F|0|A|N|BP26-1*F1|2026-04-02",
        "M1|Old Boy|COMMONNAME|Pastel|x|-1|S|N|CLUTCHID|1933-01-01",
    };
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        // The prompter is cleared per run, so each run's start and end messages are checked on
        // their own.
        prompter.clear();
        EXPECT_TRUE(Genealogy::baconBits(db, prompter, animal));
        EXPECT_EQ(prompter.texts(), (QStringList{"start", "end"}));
        EXPECT_EQ(prompter.shown().value(0).kind, Prompter::Kind::Plain);
        EXPECT_EQ(treeRows(db), expected);
    }
}

// An animal without a sire still gets the sire's row, with an empty ID and morph.
TEST(Genealogy, BaconBitsWithoutSireWritesAnEmptySireRow)
{
    TestHome home;
    Database& db = home.workspace().db();
    ScriptedPrompter prompter;
    addAnimal(db, QStringLiteral("W1"), keptAnimal(QStringLiteral("W1"), QStringLiteral("M")));
    EXPECT_TRUE(Genealogy::baconBits(db, prompter, loaded(db, QStringLiteral("W1"))));
    // With no SireID, the sire row's ID, name and morph are null, while its fixed fields match
    // those written for a known sire.
    EXPECT_EQ(treeRows(db).value(1), QStringLiteral("<null>|<null>|COMMONNAME|<null>|x|-1|S|N|CLUTCHID|1933-01-01"));
}

// A click on an ancestor ID reaches only animals the main window shows; an empty ID is no link at all.
TEST(Genealogy, AncestorLinksLocateOnlyShownAnimals)
{
    const QStringList shown{QStringLiteral("F1"), QStringLiteral("M1")};
    const struct
    {
        const char* id;
        bool located;
        const char* message;
    } cases[] = {
        {"M1", true, ""},
        {"m1", false, "Locate Record Failed.  Animal may be inactive."},
        {"SOLD9", false, "Locate Record Failed.  Animal may be inactive."},
        {"", false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        QString message;
        EXPECT_EQ(Genealogy::canLocate(shown, QString::fromLatin1(c.id), &message), c.located);
        EXPECT_EQ(message, QString::fromLatin1(c.message));
    }
}

// Each morph label shows the morph of the animal its ancestor ID names, and stays empty for an unknown ID.
TEST(Genealogy, MorphLabelsFollowTheAncestorIds)
{
    TestHome home;
    Database& db = home.workspace().db();
    addAnimal(db, QStringLiteral("S"), keptAnimal(QStringLiteral("S"), QStringLiteral("M"), {}, {}, "Pastel"));
    addAnimal(db, QStringLiteral("DGD"), keptAnimal(QStringLiteral("DGD"), QStringLiteral("F"), {}, {}, "Mojave"));
    QVariantMap master = keptAnimal(QStringLiteral("H"), QStringLiteral("F"));
    master.insert(QStringLiteral("SireID"), QStringLiteral("S"));
    master.insert(QStringLiteral("DamID"), QStringLiteral("NOBODY"));
    // DGrandDamID goes in the second field map, and the morph label for the dam's dam is read from
    // it.
    addAnimal(db, QStringLiteral("H"), master, {{QStringLiteral("DGrandDamID"), QStringLiteral("DGD")}});
    const auto morphs = AnimalDetails::lineageMorphs(db, loaded(db, QStringLiteral("H")));
    using L = AnimalDetails::LineageLabel;
    EXPECT_EQ(morphs[L::Sire], QStringLiteral("Pastel"));
    // NOBODY is not a stored animal, so the dam label stays empty; SiresDam is empty because no ID
    // for it is set at all.
    EXPECT_EQ(morphs[L::Dam], QString());
    EXPECT_EQ(morphs[L::DamsDam], QStringLiteral("Mojave"));
    EXPECT_EQ(morphs[L::SiresDam], QString());
}
