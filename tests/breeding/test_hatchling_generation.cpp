/*
 * Tests the generation of hatchling tracking records from a clutch, run through
 * HatchlingGeneration for the fixture's dam and clutch with a scripted prompter and a null
 * progress sink. The fixture stores a dam and a sire with their own parents. reset() then puts
 * back one species row, one egg clutch and the usersetup ID settings, so a case can change them
 * and start again. The tests check how IDs are built from segments, delimiter, species prefix and
 * counters, and which fields each hatchling takes from its dam, sire and clutch. They also check
 * the refusals that write nothing and the rollback when an ID is taken midway.
 */
#include "hatchling_generation.h"

#include "hatchling_segments.h"
#include "progress.h"
#include "scripted_prompter.h"
#include "table_rows.h"
#include "test_animals.h"
#include "test_home.h"
#include "workspace.h"

#include <QFile>
#include <functional>
#include <gtest/gtest.h>

namespace {

// The dam and clutch passed to every run; the sire is the clutch's MaleID unless a test replaces
// it.
const QString kDam = QStringLiteral("F001");
const QString kSire = QStringLiteral("M001");
const QString kClutch = QStringLiteral("BP07-12*F001");

/** A data directory with a ball python dam, her sire and an egg clutch of seven eggs, hatched on 20 July 2007. */
class Generation : public ::testing::Test
{
public:
    void SetUp() override
    {
        // The dam's Source, her parents, and their sources in the second map become the
        // hatchlings' Damsource and maternal grandparent fields.
        addAnimal(db(), kDam,
                  {{"Name", "Bella"},
                   {"Sex", "F"},
                   {"Species", "Python regius"},
                   {"CommonName", "Ball Python"},
                   {"Source", "Smith Reptiles"},
                   {"DamName", "Granny"},
                   {"DamID", "GD1"},
                   {"SireName", "Grandpa"},
                   {"SireID", "GS1"}},
                  {{"Damsource", "Granny's keeper"}, {"Siresource", "Grandpa's keeper"}});
        // The sire's Source, his parents and their sources become the hatchlings' Siresource and
        // paternal grandparent fields.
        addAnimal(db(), kSire,
                  {{"Name", "Max"},
                   {"Sex", "M"},
                   {"Source", "Jones"},
                   {"DamName", "Pat"},
                   {"DamID", "PD1"},
                   {"SireName", "Pop"},
                   {"SireID", "PS1"}},
                  {{"Damsource", "Pat's keeper"}, {"Siresource", "Pop's keeper"}});
        reset();
        prompter.watch(db());
    }

    /** The species, the clutch and the ID settings as at the start. */
    void reset()
    {
        // The rows are deleted first, so a repeated reset leaves exactly one species row and one
        // clutch.
        db().exec(QStringLiteral("DELETE FROM Species"));
        db().exec(QStringLiteral("DELETE FROM Clutch"));
        // The species row matches the dam's common name and gives the prefix BP. Hatchling is the
        // counter for the next hatchling ID, so a fresh fixture starts at 001.
        TableRows::insert(db(), QStringLiteral("Species"),
                          {{"CommonName", "Ball Python"},
                           {"Species", "Python regius"},
                           {"ClutchPrefix", "BP"},
                           {"Hatchling", 1},
                           {"NextClutchNo", 13}});
        // An egg clutch of seven eggs with a final number of two, hatched on 2007-07-20, ten days
        // after its date. TrackingGenerated 0 lets it be generated, and its barcode 00042 is
        // passed through to the result.
        TableRows::insert(db(), QStringLiteral("Clutch"),
                          {{"FemaleID", kDam},
                           {"MaleID", kSire},
                           {"ClutchID", kClutch},
                           {"Date", "2007-07-10"},
                           {"LiveOrEggs", "Eggs"},
                           {"TrackingGenerated", 0},
                           {"N_eggslaidtotal", 7},
                           {"FirstEggPiping", "2007-07-20"},
                           {"FinalNumberHatchlings", 2},
                           {"IncubationType", "Artificial"},
                           {"malemorph", "Albino"},
                           {"barcode", "00042"}});
        // The usersetup Name becomes each hatchling's Source; every segment auto-increment and the
        // verify prompt are switched off.
        db().exec(QStringLiteral("UPDATE usersetup SET Name = 'Vexlo Reptiles', s1auto = 0, s1text = NULL, "
                                 "s1prompt = 0, s1value = NULL, s2auto = 0, s3auto = 0, s4auto = 0"));
        setSegments(1, QStringLiteral("1"));
    }

    Database& db() { return home.workspace().db(); }
    // Writes the segment count and the single line of segsdelimit.ini. On failure, ASSERT_TRUE
    // returns only from this helper.
    void setSegments(int n, const QString& delimiterLine)
    {
        ASSERT_TRUE(HatchlingSegments::setCount(home.workspace().files(), n, nullptr));
        ASSERT_TRUE(home.workspace().files().writeLines(SettingFile::SegsDelimitIni, {delimiterLine}));
    }
    // The text is spliced into the SQL as written, so callers pass complete column assignments.
    void setClutch(const QString& assignments) { ASSERT_TRUE(db().exec("UPDATE Clutch SET " + assignments)); }
    QVariant clutchField(const char* field)
    {
        return db().scalar(QStringLiteral("SELECT %1 FROM Clutch").arg(QLatin1String(field)));
    }
    QStringList hatchlingIds()
    {
        return TableRows::column(db(), QStringLiteral("SELECT Id FROM Master2 WHERE ClutchID = ? ORDER BY rowid"),
                                 {kClutch});
    }
    // Builds a fresh generation for each run on the shared workspace, prompter and progress sink.
    GenerationResult generate()
    {
        HatchlingGeneration generation(home.workspace(), prompter, progress);
        return generation.run(kDam, kClutch);
    }

    TestHome home;
    ScriptedPrompter prompter;
    NullProgress progress;
};

} // namespace

// The final number may be up to two above the clutch's total; three above is a bad scan, which empties and stores
// that final number and generates nothing.
TEST_F(Generation, FinalNumberAgainstTheTotal)
{
    // finalNumber is written into finalField, and passes says whether that number is within two of
    // the clutch's total.
    const struct
    {
        const char* assignments;
        const char* finalField;
        int finalNumber;
        bool passes;
    } cases[] = {
        {"LiveOrEggs = 'Eggs', N_eggslaidtotal = 7, FinalNumberLiveBorn = NULL", "FinalNumberHatchlings", 9, true},
        {"LiveOrEggs = 'Eggs', N_eggslaidtotal = 7, FinalNumberLiveBorn = NULL", "FinalNumberHatchlings", 10, false},
        {"LiveOrEggs = 'Live', N_totallive = 4, FinalNumberHatchlings = NULL", "FinalNumberLiveBorn", 6, true},
        {"LiveOrEggs = 'Live', N_totallive = 4, FinalNumberHatchlings = NULL", "FinalNumberLiveBorn", 7, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.finalField) + " " + std::to_string(c.finalNumber));
        // Each case removes the hatchlings, animal codes and counter change of the case before,
        // then re-arms the clutch with TrackingGenerated 0.
        db().exec(QStringLiteral("DELETE FROM Master2 WHERE ClutchID IS NOT NULL"));
        db().exec(QStringLiteral("DELETE FROM Master WHERE Id NOT IN (?, ?)"), {kDam, kSire});
        db().exec(QStringLiteral("DELETE FROM mastercodes"));
        db().exec(QStringLiteral("UPDATE Species SET Hatchling = 1"));
        setClutch(QString::fromLatin1(c.assignments) + QStringLiteral(", TrackingGenerated = 0, ") +
                  QString::fromLatin1(c.finalField) + " = " + QString::number(c.finalNumber));
        prompter.clear();
        const GenerationResult r = generate();
        if (c.passes) {
            EXPECT_EQ(r.outcome, GenerationResult::Outcome::Generated);
            EXPECT_EQ(hatchlingIds().size(), c.finalNumber);
            // An accepted final number is kept in the clutch as given.
            EXPECT_EQ(clutchField(c.finalField).toInt(), c.finalNumber);
        } else {
            EXPECT_EQ(r.outcome, GenerationResult::Outcome::Stopped);
            EXPECT_EQ(prompter.texts(), QStringList{"Bad scan."});
            EXPECT_EQ(prompter.shown().value(0).kind, Prompter::Kind::Plain);
            // A refused final number is cleared in the clutch, while the tracking flag stays 0 and
            // no hatchling is created.
            EXPECT_TRUE(clutchField(c.finalField).isNull());
            EXPECT_TRUE(hatchlingIds().isEmpty());
            EXPECT_EQ(clutchField("TrackingGenerated").toInt(), 0);
        }
    }
}

// The hatchling ID from the segments, the delimiter file, the species' prefix and counter.
TEST_F(Generation, HatchlingIdsFromSegments)
{
    // Each case sets the segment count, the delimiter file's line or its absence, the segment
    // texts and the species counter. It then gives the two IDs expected from the fixture's final
    // number of two.
    const struct
    {
        const char* name;
        int segments;
        std::optional<QString> delimiterLine; // nullopt: no segsdelimit.ini
        const char* setup;
        // A null counter starts at 001, just as 0 does.
        QVariant speciesCounter;
        QStringList ids;
    } cases[] = {
        {"counter 0 starts at 001, one empty segment",
         1,
         QStringLiteral("1"),
         "s1text = NULL",
         0,
         {"BP-001", "BP-002"}},
        {"empty counter starts at 001", 1, QStringLiteral("1"), "s1text = NULL", QVariant(), {"BP-001", "BP-002"}},
        {"three segments, empty segment 1",
         3,
         QStringLiteral("1"),
         "s1text = NULL, s2text = 'AB', s3text = '07'",
         4,
         {"-BP-AB-07-004", "-BP-AB-07-005"}},
        {"no delimiter file", 2, std::nullopt, "s1text = 'RB', s2text = 'X'", 1, {"RBBPX001", "RBBPX002"}},
        {"empty delimiter line", 1, QString(), "s1text = 'RB'", 1, {"RBBP001", "RBBP002"}},
        {"period", 1, QStringLiteral("2"), "s1text = 'RB'", 1, {"RB.BP.001", "RB.BP.002"}},
        {"underscore", 1, QStringLiteral("3"), "s1text = 'RB'", 1, {"RB_BP_001", "RB_BP_002"}},
        {"any other line is the delimiter", 1, QStringLiteral("~"), "s1text = 'RB'", 1, {"RB~BP~001", "RB~BP~002"}},
        {"four segments",
         4,
         QStringLiteral("1"),
         "s1text = 'A', s2text = 'B', s3text = 'C', s4text = 'D'",
         1234,
         {"A-BP-B-C-D-1234", "A-BP-B-C-D-1235"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        db().exec(QStringLiteral("DELETE FROM Master2 WHERE ClutchID IS NOT NULL"));
        db().exec(QStringLiteral("DELETE FROM Master WHERE Id NOT IN (?, ?)"), {kDam, kSire});
        db().exec(QStringLiteral("DELETE FROM mastercodes"));
        db().exec(QStringLiteral("UPDATE Species SET Hatchling = ?"), {c.speciesCounter});
        db().exec(QStringLiteral("UPDATE usersetup SET ") + QString::fromLatin1(c.setup));
        setClutch(QStringLiteral("TrackingGenerated = 0"));
        ASSERT_TRUE(HatchlingSegments::setCount(home.workspace().files(), c.segments, nullptr));
        // The delimiter file is removed each time, so the no-file case is not masked by the file
        // of an earlier case.
        QFile::remove(home.workspace().files().path(SettingFile::SegsDelimitIni));
        if (c.delimiterLine) {
            ASSERT_TRUE(home.workspace().files().writeLines(SettingFile::SegsDelimitIni, {*c.delimiterLine}));
        }
        prompter.clear();
        const GenerationResult r = generate();
        // The result's created IDs and the Master2 rows for the clutch, in rowid order, must
        // agree.
        EXPECT_EQ(r.createdIds, c.ids);
        EXPECT_EQ(hatchlingIds(), c.ids);
    }
}

// Two segments, delimiter "-", segment 1 fixed text RB, segment 2 auto-increment with next value 5, prefix BP and
// counter 17: RB-BP-005-017, then RB-BP-006-018. The counters are left at the next numbers to give.
TEST_F(Generation, AutoIncrementSegmentAndCounters)
{
    setSegments(2, QStringLiteral("1"));
    // Segment 2 auto-increments from 5: each hatchling takes the current value padded to three
    // digits, and the next one gets it plus one. Two hatchlings therefore use 5 and 6 and leave 7
    // in both s2value and s2text. Segment 3 is also set to auto-increment but is outside the two
    // segments in use.
    db().exec(QStringLiteral("UPDATE usersetup SET s1text = 'RB', s2auto = 1, s2num = 1, s2value = '5', "
                             "s2text = '5', s3auto = 1, s3value = '40', s3text = '40'"));
    db().exec(QStringLiteral("UPDATE Species SET Hatchling = 17"));
    const GenerationResult r = generate();
    EXPECT_EQ(r.createdIds, (QStringList{"RB-BP-005-017", "RB-BP-006-018"}));
    // 17 plus two hatchlings leaves 19, the next number to give.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT Hatchling FROM Species")).toInt(), 19);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT s2value || '/' || s2text FROM usersetup")).toString(), "7/7");
    // A segment beyond the number in use is not changed.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT s3value || '/' || s3text FROM usersetup")).toString(), "40/40");
}

// Two hatchlings from a species counter of 8 leave the counter at 10; each gets an animal code and the fields of
// its dam, sire and clutch.
TEST_F(Generation, OutputFieldsOfAnEggClutch)
{
    db().exec(QStringLiteral("UPDATE Species SET Hatchling = 8"));
    // nextcode is read before the run; it must grow by one for each hatchling.
    const qint64 nextCode = db().scalar(QStringLiteral("SELECT nextcode FROM usersetup")).toLongLong();
    const GenerationResult r = generate();
    ASSERT_EQ(r.outcome, GenerationResult::Outcome::Generated);
    // Counter 8 gives BP-008 and BP-009, two IDs for the clutch's final number of two.
    EXPECT_EQ(r.createdIds, (QStringList{"BP-008", "BP-009"}));
    EXPECT_EQ(r.barcode, "00042");
    // No AutoPrintGenTrack switch is set, so the result asks for no labels.
    EXPECT_FALSE(r.printLabels);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT Hatchling FROM Species")).toInt(), 10);
    EXPECT_EQ(clutchField("TrackingGenerated").toInt(), 1);
    EXPECT_EQ(prompter.texts(), QStringList{"AutoGeneration of Tracking Records is Complete."});
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT nextcode FROM usersetup")).toLongLong(), nextCode + 2);
    // mastercodes gets one row per hatchling, in the same order as the created IDs.
    EXPECT_EQ(TableRows::column(db(), QStringLiteral("SELECT Id FROM mastercodes ORDER BY rowid")), r.createdIds);

    // These are the expected values for the second hatchling. Source is the usersetup Name, DOB
    // and DateIn are the clutch's FirstEggPiping, and Damsource and Siresource are the parents'
    // own Source. The DGrand fields come from the dam's parents and the Grand fields from the
    // sire's. IncubationDuration is the ten days from the clutch Date 2007-07-10 to the hatch
    // date.
    const QStringList expected{
        "Id=BP-009",
        "CommonName=Ball Python",
        "Species=Python regius",
        "Source=Vexlo Reptiles",
        "DOB=2007-07-20",
        "DateIn=2007-07-20",
        "Sex=U",
        "DamName=Bella",
        "DamID=F001",
        "Damsource=Smith Reptiles",
        "SireName=Max",
        "SireID=M001",
        "Siresource=Jones",
        "DGrandDamName=Granny",
        "DGrandDamID=GD1",
        "DGrandDamSource=Granny's keeper",
        "DGrandSireName=Grandpa",
        "DGrandSireID=GS1",
        "DGrandSireSource=Grandpa's keeper",
        "GrandSireName=Pop",
        "GrandSireID=PS1",
        "GrandSireSource=Pop's keeper",
        "GrandDamName=Pat",
        "GrandDamID=PD1",
        "GrandDamSource=Pat's keeper",
        "ClutchID=BP07-12*F001",
        "IncubationType=Artificial",
        "IncubationDuration=10",
        "FeedingInterval=0",
        "Morph=",
        "Name=",
    };
    QStringList actual;
    // Each field is read from Master when that table has the column and from Master2 otherwise.
    // toString turns a null into an empty text, so Morph= and Name= accept either null or empty.
    for (const QString& pair : expected) {
        const QString field = pair.section(QLatin1Char('='), 0, 0);
        const QString table = db().columns(QStringLiteral("Master")).contains(field) ? "Master" : "Master2";
        actual << field + "=" +
                      db().scalar(QStringLiteral("SELECT \"%1\" FROM %2 WHERE Id = 'BP-009'").arg(field, table))
                          .toString();
    }
    EXPECT_EQ(actual, expected);
}

// A live clutch: born on the clutch date, no incubation duration.
TEST_F(Generation, LiveClutchDatesAndEmptyDuration)
{
    // A live clutch with no hatch date and a final live-born number of one; the counter that reset
    // set to 1 gives BP-001.
    setClutch(QStringLiteral("LiveOrEggs = 'Live', FirstEggPiping = NULL, FinalNumberHatchlings = NULL, "
                             "FinalNumberLiveBorn = 1, N_totallive = 1"));
    ASSERT_EQ(generate().outcome, GenerationResult::Outcome::Generated);
    // Both dates come from the clutch Date, 2007-07-10.
    EXPECT_EQ(TableRows::column(db(), QStringLiteral("SELECT DOB || '/' || DateIn FROM Master WHERE Id = 'BP-001'")),
              QStringList{"2007-07-10/2007-07-10"});
    EXPECT_TRUE(db().scalar(QStringLiteral("SELECT IncubationDuration FROM Master2 WHERE Id = 'BP-001'")).isNull());
}

// A sire that is not stored: the information is shown before anything is written, and the hatchlings name the
// sire by the clutch's male morph, with no sire source and no paternal grandparents.
TEST_F(Generation, UnknownSire)
{
    const struct
    {
        const char* maleMorph;
        const char* sireName;
    } cases[] = {{"Albino", "Unknown Albino Sire"}, {nullptr, "Unknown Sire"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sireName);
        db().exec(QStringLiteral("DELETE FROM Master2 WHERE ClutchID IS NOT NULL"));
        db().exec(QStringLiteral("DELETE FROM Master WHERE Id NOT IN (?, ?)"), {kDam, kSire});
        db().exec(QStringLiteral("UPDATE Species SET Hatchling = 1"));
        // M999 is not a stored animal. Each case re-arms the clutch for one hatchling with the
        // case's male morph.
        db().exec(QStringLiteral("UPDATE Clutch SET TrackingGenerated = 0, MaleID = 'M999', FinalNumberHatchlings = 1,"
                                 " malemorph = ?"),
                  {c.maleMorph ? QVariant(QString::fromLatin1(c.maleMorph)) : QVariant()});
        prompter.clear();
        ASSERT_EQ(generate().outcome, GenerationResult::Outcome::Generated);
        EXPECT_EQ(prompter.texts(), (QStringList{"Sire Record was NOT found in database. Sire information for "
                                                 "hatchlings will have to be keyed.",
                                                 "AutoGeneration of Tracking Records is Complete."}));
        // The sire notice is of kind Information and comes before the completion message.
        EXPECT_EQ(prompter.shown().value(0).kind, Prompter::Kind::Information);
        // COALESCE folds null and empty together, so the expected line accepts either for the sire
        // source and the grandparents, while SireID keeps M999.
        EXPECT_EQ(TableRows::column(db(), QStringLiteral("SELECT m.SireName || '|' || m.SireID || '|' || "
                                                         "COALESCE(Siresource, '') || '|' || "
                                                         "COALESCE(GrandSireID, '') || COALESCE(GrandDamID, '') "
                                                         "FROM Master m JOIN Master2 m2 ON m.Id = m2.Id "
                                                         "WHERE m.Id = 'BP-001'")),
                  QStringList{QString::fromLatin1(c.sireName) + "|M999||"});
    }
}

// Every case the generation cannot settle gives its message and changes nothing: not the clutch flag, not a
// counter, not a row.
TEST_F(Generation, UnsettledCasesChangeNothing)
{
    const struct
    {
        const char* name;
        // arrange receives the fixture itself, so each case can change the clutch, species,
        // usersetup or setting files before the run.
        std::function<void(Generation&)> arrange;
        QString message;
        GenerationResult::Outcome outcome;
    } cases[] = {
        {"no final number",
         [](Generation& g) { g.setClutch("FinalNumberHatchlings = NULL, FinalNumberLiveBorn = NULL"); },
         "You Must Enter the Final Number and save to Generate Records.", GenerationResult::Outcome::Stopped},
        {"final number 0", [](Generation& g) { g.setClutch("FinalNumberHatchlings = 0"); },
         "The Final Number must be at least 1 to Generate Records. Nothing was changed.",
         GenerationResult::Outcome::Stopped},
        {"final number below 0", [](Generation& g) { g.setClutch("FinalNumberHatchlings = -3"); },
         "The Final Number must be at least 1 to Generate Records. Nothing was changed.",
         GenerationResult::Outcome::Stopped},
        {"egg clutch without actual hatch date", [](Generation& g) { g.setClutch("FirstEggPiping = NULL"); },
         "Please enter the Actual Hatch Date and save to Generate Records. Nothing was changed.",
         GenerationResult::Outcome::Stopped},
        {"final number without a total", [](Generation& g) { g.setClutch("N_eggslaidtotal = NULL"); },
         "The clutch total is empty, so the Final Number can not be checked. Enter the total and save to Generate "
         "Records. Nothing was changed.",
         GenerationResult::Outcome::Stopped},
        {"no segs.ini", [](Generation& g) { QFile::remove(g.home.workspace().files().path(SettingFile::SegsIni)); },
         "Hatchling Generation Not Setup.", GenerationResult::Outcome::OpenSetup},
        {"segs.ini out of range",
         [](Generation& g) { g.home.workspace().files().writeLines(SettingFile::SegsIni, {"5"}); },
         "Hatchling Generation Not Setup. The number of ID segments must be 1 to 4 (it is \"5\"). Nothing was "
         "changed.",
         GenerationResult::Outcome::OpenSetup},
        {"segs.ini empty", [](Generation& g) { g.home.workspace().files().writeLines(SettingFile::SegsIni, {""}); },
         "Hatchling Generation Not Setup. The number of ID segments must be 1 to 4 (it is \"\"). Nothing was "
         "changed.",
         GenerationResult::Outcome::OpenSetup},
        {"species without prefix", [](Generation& g) { g.db().exec("UPDATE Species SET ClutchPrefix = NULL"); },
         "Species/Common Name not found in Species Screen. Generation Not Setup.", GenerationResult::Outcome::Stopped},
        {"species not found by common name",
         [](Generation& g) { g.db().exec("UPDATE Species SET CommonName = 'Royal Python'"); },
         "Species/Common Name not found in Species Screen. Generation Not Setup.", GenerationResult::Outcome::Stopped},
        {"auto segment value not a number",
         [](Generation& g) { g.db().exec("UPDATE usersetup SET s1auto = 1, s1value = 'x'"); },
         "Hatchling Generation Not Setup. The Current Value of segment 1 must be a number (\"x\" is not). Nothing "
         "was changed.",
         GenerationResult::Outcome::OpenSetup},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Generation& g = *this;
        // reset() brings back the fixture's species, clutch, usersetup and segment settings before
        // each case makes its own change.
        g.reset();
        c.arrange(g);
        // A dump of every table is taken before the run and compared after it, so any written row,
        // counter or flag fails the case.
        const QStringList before = TableRows::dumpAll(g.db());
        g.prompter.clear();
        const GenerationResult r = g.generate();
        // In these cases, the segment count and the auto segment value give OpenSetup, while the
        // clutch and species checks give Stopped.
        EXPECT_EQ(r.outcome, c.outcome);
        EXPECT_EQ(g.prompter.texts(), QStringList{c.message});
        EXPECT_TRUE(r.createdIds.isEmpty());
        EXPECT_EQ(TableRows::dumpAll(g.db()), before);
        // The workspace's skipIdPrompt flag must still be false after each refused run.
        EXPECT_FALSE(g.home.workspace().flags.skipIdPrompt);
    }
}

// Asked to verify the ID data first: Yes stops with the reminder and opens the setup; No goes on.
TEST_F(Generation, VerifyQuestion)
{
    // s1prompt makes the run ask whether to verify the ID data first, and the queued answer is
    // used for that question.
    db().exec(QStringLiteral("UPDATE usersetup SET s1prompt = 1"));
    const QStringList before = TableRows::dumpAll(db());
    prompter.queueAnswer(Prompter::Answer::Yes);
    // Yes ends the run with OpenSetup after the reminder, and nothing is written.
    EXPECT_EQ(generate().outcome, GenerationResult::Outcome::OpenSetup);
    EXPECT_EQ(prompter.texts(), (QStringList{"Would you like to Verify ID Generation Data Before Proceeding.",
                                             "After reviewing ID information, please click Generate Tracking Records "
                                             "Again.  DO NOT FORGET to verify the data in the SPECIES Screen as "
                                             "well."}));
    EXPECT_EQ(TableRows::dumpAll(db()), before);

    prompter.clear();
    prompter.queueAnswer(Prompter::Answer::No);
    // No carries on and creates the fixture's two hatchlings.
    EXPECT_EQ(generate().outcome, GenerationResult::Outcome::Generated);
    EXPECT_EQ(hatchlingIds().size(), 2);
}

// An ID that already belongs to an animal part-way through: everything is rolled back, the clutch flag included.
TEST_F(Generation, ExistingIdMidwayRollsEverythingBack)
{
    // Final number 3 gives RB-BP-005-001, RB-BP-006-002 and RB-BP-007-003. The second of these is
    // stored as an animal beforehand, so the clash comes at the second hatchling.
    setSegments(2, QStringLiteral("1"));
    db().exec(QStringLiteral("UPDATE usersetup SET s1text = 'RB', s2auto = 1, s2num = 1, s2value = '5'"));
    db().exec(QStringLiteral("UPDATE Clutch SET FinalNumberHatchlings = 3"));
    addAnimal(db(), QStringLiteral("RB-BP-006-002"), keptAnimal(QStringLiteral("RB-BP-006-002"), "F"));
    const QStringList before = TableRows::dumpAll(db());
    const GenerationResult r = generate();
    EXPECT_EQ(r.outcome, GenerationResult::Outcome::Stopped);
    EXPECT_TRUE(r.createdIds.isEmpty());
    EXPECT_EQ(prompter.texts(), QStringList{"The hatchling ID \"RB-BP-006-002\" already belongs to an animal. No "
                                            "tracking records were generated; nothing was changed."});
    // The dump matches, so the first hatchling, its animal code, and the counter and segment
    // values are undone as well.
    EXPECT_EQ(TableRows::dumpAll(db()), before);
    EXPECT_EQ(clutchField("TrackingGenerated").toInt(), 0);
}

// With the label marker there is no completion message and the labels are asked for; with the debug switch the
// debug messages come in their order, those of the write transaction after its commit.
TEST_F(Generation, LabelsMarkerAndDebugMessages)
{
    // files is a copy of the workspace's setting files; the run reads its switches from the files
    // that setSwitch writes.
    const SettingsFiles files = home.workspace().files();
    ASSERT_TRUE(files.setSwitch(SettingFile::AutoPrintGenTrack, true));
    ASSERT_TRUE(files.setSwitch(SettingFile::Debug, true));
    db().exec(QStringLiteral("UPDATE Clutch SET FinalNumberHatchlings = 1"));
    const GenerationResult r = generate();
    EXPECT_TRUE(r.printLabels);
    // With final number 1 there is one hatchling, so the loop messages appear once, and the label
    // switch leaves out the completion message.
    EXPECT_EQ(prompter.texts(),
              (QStringList{"set nsegs.", "nsegs 1", "set delim.", "delim -", "nsegs and delim have been set.",
                           "point of no return.", "tracking flag set to true",
                           "You will see a message for each Hatchling Record created.", "start loop",
                           "master 1 and 2 in insert", "ID \"BP-001\" has been created.", "master 1 and 2 posted"}));
    // Index 10 is the message for the created hatchling, which is of kind Information.
    EXPECT_EQ(prompter.shown().value(10).kind, Prompter::Kind::Information);
}
