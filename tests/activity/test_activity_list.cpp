/*
 * Tests ActivityVocabulary, which classifies activity names, and ActivityList, the editable list
 * of names kept in activityitems.ini in the data directory. The vocabulary tests cover the
 * refusals that depend on sex, the kind and mode of each name, and the counts of breeding and
 * protected names. Each list test first writes or removes the file, builds the list over the
 * workspace files and a ScriptedPrompter, and calls open. It then drives add, removeAt, the moves
 * or save, and checks the in-memory items, the file's lines and the messages the prompter
 * recorded.
 */
#include "activity_list.h"
#include "activity_vocabulary.h"
#include "builtin_lists.h"
#include "scripted_prompter.h"
#include "test_home.h"

#include <gtest/gtest.h>

namespace {

QString listFile(const TestHome& home)
{
    return home.dataDirectory() + QStringLiteral("activityitems.ini");
}

} // namespace

TEST(ActivityVocabulary, SexRulesRefuseBreedingOnMalesAndClutchesOnAllButFemales)
{
    using ActivityVocabulary::sexRefusal;
    const QString notOnMales = ActivityVocabulary::notOnMalesMessage();
    const QString femalesOnly = ActivityVocabulary::femalesOnlyMessage();
    // An empty refusal means the name is allowed. Males are refused the pairing-type records, but
    // sex "U" and an empty sex are not. Cycled, Cooling and Burmation pass on males. Clutch
    // records are refused for every sex but "F", an empty sex included. Lower-case "pairing"
    // passes because names compare exactly.
    const struct
    {
        const char* name;
        const char* sex;
        QString refusal;
    } cases[] = {
        {"Pairing", "M", notOnMales},
        {"Post Ovulation Shed", "M", notOnMales},
        {"Follicles", "M", notOnMales},
        {"Pairing", "U", {}},
        {"Pairing", "", {}},
        {"Cycled", "M", {}},
        {"Cooling", "M", {}},
        {"Burmation", "M", {}},
        {"Clutch (Eggs Laid)", "U", femalesOnly},
        {"Clutch (Live Birth)", "", femalesOnly},
        {"Clutch (Eggs Laid)", "M", femalesOnly},
        {"Clutch (Eggs Laid)", "F", {}},
        {"Feed", "M", {}},
        {"pairing", "M", {}}, // names compare exactly
    };
    for (const auto& c : cases) {
        const std::optional<QString> r = sexRefusal(QString::fromLatin1(c.name), QString::fromLatin1(c.sex));
        // value_or turns "no refusal" into an empty string, so it compares equal to the {}
        // entries.
        EXPECT_EQ(r.value_or(QString()), c.refusal) << c.name << " / " << c.sex;
    }
    EXPECT_EQ(notOnMales,
              QStringLiteral("Pairing, Separate, Courting and Copulation records may only be entered on female "
                             "activity record."));
}

TEST(ActivityVocabulary, KindsOfNamesAndTheBreedingRecords)
{
    using namespace ActivityVocabulary;
    EXPECT_EQ(kindOf(QStringLiteral("Regurge")), Kind::Feeding);
    EXPECT_EQ(kindOf(QStringLiteral("Measurements")), Kind::Measurement);
    EXPECT_EQ(kindOf(QStringLiteral("Burmation")), Kind::BreedingAnySex);
    EXPECT_EQ(kindOf(QStringLiteral("Separate")), Kind::BreedingNotOnMales);
    EXPECT_EQ(kindOf(QStringLiteral("Clutch (Live Birth)")), Kind::ClutchFemalesOnly);
    EXPECT_EQ(kindOf(QStringLiteral("Snake Show")), Kind::Plain);
    EXPECT_EQ(modeOf(QStringLiteral("Follicles")), Mode::Breeding);
    // Exactly 12 breeding record names and 25 protected names are expected; changing either list
    // changes these counts.
    EXPECT_EQ(breedingRecordNames().size(), 12);
    EXPECT_FALSE(isBreedingRecord(QStringLiteral("Defecate")));
    EXPECT_EQ(protectedNames().size(), 25);
}

TEST(ActivityList, MissingFileStandsForTheBuiltInListAndIsWrittenOnce)
{
    TestHome home;
    Workspace& ws = home.workspace();
    QFile::remove(listFile(home));
    // With no file, load returns the built-in names without creating the file. ensureExists writes
    // them.
    EXPECT_EQ(ActivityList::load(ws.files()), BuiltinLists::activityNames());
    QString error;
    ASSERT_TRUE(ActivityList::ensureExists(ws.files(), &error)) << error.toStdString();
    EXPECT_EQ(TestHome::readLines(listFile(home)), BuiltinLists::activityNames());
    TestHome::writeLines(listFile(home), {QStringLiteral("Feed")});
    // A second ensureExists leaves an existing file alone, so a one-line file stays one line.
    ASSERT_TRUE(ActivityList::ensureExists(ws.files(), &error));
    EXPECT_EQ(ActivityList::load(ws.files()), QStringList{QStringLiteral("Feed")});
}

TEST(ActivityList, AddRefusesBuiltInNamesEvenWhenNotListedAndAppendsOthersTwice)
{
    TestHome home;
    Workspace& ws = home.workspace();
    TestHome::writeLines(listFile(home), {QStringLiteral("Shed"), QStringLiteral("Spot Clean")});
    ScriptedPrompter prompter;
    prompter.watch(ws.db());
    ActivityList list(ws.files(), prompter);
    // The file exists here, so the items come from it rather than from the empty list passed in.
    list.open({});

    // "Feed" is refused because it is built in, even though it is not in the file. The refusal
    // shows a message through the prompter.
    EXPECT_FALSE(list.add(QStringLiteral("Feed"))); // deleted from the file by hand, still refused
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("This activity already exists in the list")});
    // Names that are not built in may be added twice. Empty names and names of 101 characters are
    // refused.
    EXPECT_TRUE(list.add(QStringLiteral("Spot Clean"))); // not built in: a second copy
    EXPECT_FALSE(list.add(QString()));
    EXPECT_FALSE(list.add(QString(101, QLatin1Char('x'))));
    const QStringList expected{QStringLiteral("Shed"), QStringLiteral("Spot Clean"), QStringLiteral("Spot Clean")};
    EXPECT_EQ(list.items(), expected);
    // Each accepted add is written to the file at once; no save is called.
    EXPECT_EQ(TestHome::readLines(listFile(home)), expected);
}

TEST(ActivityList, DeleteRefusesProtectedNamesAndAsksForOthers)
{
    TestHome home;
    Workspace& ws = home.workspace();
    TestHome::writeLines(listFile(home),
                         {QStringLiteral("Water Change"), QStringLiteral("Snake Show"), QStringLiteral("Vet Visit")});
    ScriptedPrompter prompter;
    prompter.watch(ws.db());
    ActivityList list(ws.files(), prompter);
    list.open({});

    // "Water Change" is protected: it is refused with a message, and no confirmation is asked.
    EXPECT_FALSE(list.removeAt(0));
    EXPECT_EQ(prompter.texts().last(), QStringLiteral("You may not delete this activity from the list"));

    // The queued answer is consumed by the Yes/No "Are you sure?" prompt. No keeps all three
    // items; Yes removes the item and rewrites the file.
    prompter.queueAnswer(Prompter::Answer::No);
    EXPECT_FALSE(list.removeAt(1));
    EXPECT_EQ(prompter.shown().last().text, QStringLiteral("Are you sure?"));
    EXPECT_EQ(prompter.shown().last().buttons, Prompter::Buttons::YesNo);
    EXPECT_EQ(list.items().size(), 3);

    prompter.queueAnswer(Prompter::Answer::Yes);
    EXPECT_TRUE(list.removeAt(1));
    const QStringList expected{QStringLiteral("Water Change"), QStringLiteral("Vet Visit")};
    EXPECT_EQ(list.items(), expected);
    EXPECT_EQ(TestHome::readLines(listFile(home)), expected);
}

TEST(ActivityList, MovesStopAtTheEndsAndTheEditorOpensOnTheCurrentListWithoutAFile)
{
    TestHome home;
    Workspace& ws = home.workspace();
    QFile::remove(listFile(home));
    ScriptedPrompter prompter;
    prompter.watch(ws.db());
    ActivityList list(ws.files(), prompter);
    // There is no file, so the editor starts from the list given to open.
    list.open({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
    // Each move returns the item's new index. At either end, or for -1, it returns the index
    // unchanged and nothing moves. Trace: [A,B,C] moveDown(0) gives [B,A,C] and returns 1;
    // moveDown(1) gives [B,C,A] and returns 2.
    EXPECT_EQ(list.moveUp(0), 0);
    EXPECT_EQ(list.moveDown(2), 2);
    EXPECT_EQ(list.moveUp(-1), -1);
    EXPECT_EQ(list.moveDown(0), 1);
    EXPECT_EQ(list.moveDown(1), 2);
    EXPECT_EQ(list.items(), (QStringList{"B", "C", "A"}));
    EXPECT_EQ(list.moveUp(2), 1);
    EXPECT_EQ(list.items(), (QStringList{"B", "A", "C"}));
    // save creates the missing file with the current order.
    ASSERT_TRUE(list.save());
    EXPECT_EQ(TestHome::readLines(listFile(home)), (QStringList{"B", "A", "C"}));
}
