/*
 * Tests that changing an animal's ID rewrites every row that belongs to the animal, plus the
 * pairing rows of females that name it, while rows naming it as sire or grandsire keep the old ID.
 * The fixture seeds a small herd. Its prompter both answers from a script and records, for each
 * message, whether stamping was suspended and whether a transaction was open. A test calls begin
 * for the announcement and the clutch check, then submit with the old and new IDs. The tests check
 * the returned outcome (Changed, Refused, Located or Failed) together with the table contents and
 * the exact list of messages shown.
 */
#include "animal_id_change.h"
#include "progress.h"
#include "scripted_prompter.h"
#include "table_rows.h"
#include "test_home.h"

#include <gtest/gtest.h>

namespace {

using Answer = Prompter::Answer;

/**
 * Records, with every message, whether the stamping suspension flag was raised at that moment, and fails the test
 * when a message is shown while a transaction holds the tables.
 */
class FlagWatchingPrompter : public ScriptedPrompter
{
public:
    // Hands the workspace database to the base class's watch and keeps the workspace so that ask
    // can read its flags at the moment each message appears.
    explicit FlagWatchingPrompter(Workspace& ws) : m_ws(ws) { watch(ws.db()); }
    // Records the flag before handing over to the scripted answer, so suspendedWhileShown holds
    // one entry per message in the same order as texts(). The transaction check is a non-fatal
    // expectation: it marks the test failed, but the scripted answer is still returned and the
    // change carries on.
    Answer ask(Kind kind, Buttons buttons, const QString& text) override
    {
        suspendedWhileShown << m_ws.flags.stampingSuspended;
        EXPECT_FALSE(m_ws.db().inTransaction()) << "shown inside a transaction: " << text.toStdString();
        return ScriptedPrompter::ask(kind, buttons, text);
    }
    // Compared position by position with the message list, so the first and last entries belong to
    // the announcement and the completion message.
    QList<bool> suspendedWhileShown;

private:
    Workspace& m_ws;
};

// The first message begin shows. The tests compare whole message lists, so this text must match
// exactly, including the double space after "proceed.".
QString announcement(const QString& id)
{
    return QStringLiteral("Editing of all records for ") + id +
           QStringLiteral(" across the entire database will now proceed.  You will be prompted to enter a new ID for "
                          "this animal.");
}

/**
 * A male M1 with every kind of row of his own, paired with F1 (her pairing row names him), sire of H1 and
 * grandsire of G1; Z9 is unrelated.
 */
class AnimalIdChangeTest : public ::testing::Test
{
protected:
    // Each of the five animals gets a Master and a Master2 row. M1 then gets a sex, a previd,
    // Master2 values, a code, two photos, two activities and a tub. F1's pairing activity names
    // M1, H1 names M1 as sire, G1 names M1 as grandsire, and Z9 gets an activity and a tub of its
    // own. The expectations in every test depend on exactly these rows.
    void SetUp() override
    {
        Database& db = ws.db();
        using TableRows::insert;
        for (const char* id : {"F1", "H1", "M1", "Z9", "G1"})
            insert(db, QStringLiteral("Master"), {{"Id", id}, {"Name", QStringLiteral("name of %1").arg(id)}});
        for (const char* id : {"F1", "H1", "M1", "Z9", "G1"})
            insert(db, QStringLiteral("Master2"), {{"Id", id}});
        // Raw updates fill columns the inserts left empty; previd and the Master2 values must
        // survive the move of the rows unchanged.
        db.exec(QStringLiteral("UPDATE Master SET Sex = 'M', previd = 'OLD-7' WHERE Id = 'M1'"));
        // The sire and grandsire references set here are what the first test checks stay on the
        // old ID "M1".
        db.exec(QStringLiteral("UPDATE Master SET SireID = 'M1', SireName = 'name of M1' WHERE Id = 'H1'"));
        db.exec(QStringLiteral("UPDATE Master2 SET GrandSireID = 'M1' WHERE Id = 'G1'"));
        db.exec(QStringLiteral("UPDATE Master2 SET FeedingInterval = 14, MicroChipID = '985' WHERE Id = 'M1'"));
        // M1's code must follow the new ID, so that scanning its label still finds the animal;
        // F1's code is a neighbour that must stay as it is.
        insert(db, QStringLiteral("mastercodes"), {{"Code", "000000003"}, {"Id", "M1"}});
        insert(db, QStringLiteral("mastercodes"), {{"Code", "000000004"}, {"Id", "F1"}});
        insert(db, QStringLiteral("Photos"), {{"Id", "M1"}, {"Stamp", "20261101090000"}, {"Cardphoto", 1}});
        // A stamp carrying the 0000* prefix. The change keeps stamps as stored, so under the new
        // ID this row sorts before "20261101090000", because '0' comes before '2'.
        insert(db, QStringLiteral("Photos"), {{"Id", "M1"}, {"Stamp", "0000*20261102090000"}});
        // Stamp, Month and Year are set explicitly so the first test can show the change leaves
        // them exactly as stored.
        insert(db, QStringLiteral("Activity"),
               {{"Id", "M1"},
                {"Date", "2026-11-01"},
                {"Activity", "Feed"},
                {"Stamp", "202611012026-11-01 08:00:00"},
                {"Month", "11"},
                {"Year", "2026"}});
        insert(db, QStringLiteral("Activity"),
               {{"Id", "M1"},
                {"Date", "2026-10-03"},
                {"Activity", "Shed"},
                {"Stamp", "202610032026-10-04 19:30:00"},
                {"Month", "10"},
                {"Year", "2026"}});
        // F1's own pairing row: its Id stays F1, but its PairedWith must follow M1 to the new ID.
        insert(db, QStringLiteral("Activity"),
               {{"Id", "F1"},
                {"Date", "2026-09-09"},
                {"Activity", "Pairing"},
                {"Stamp", "202609092026-09-09 12:00:00"},
                {"PairedWith", "M1"}});
        // Z9 shares F1's stamp, which lets the second test pick both rows with one LIKE on the
        // stamp prefix.
        insert(db, QStringLiteral("Activity"),
               {{"Id", "Z9"}, {"Date", "2026-09-09"}, {"Activity", "Feed"}, {"Stamp", "202609092026-09-09 12:00:00"}});
        // M1's tub must be renamed, while Z9's neighbouring tub must stay as it is.
        insert(db, QStringLiteral("tubs"), {{"Rackid", "Rack A"}, {"Tubid", 1}, {"Animalid", "M1"}});
        insert(db, QStringLiteral("tubs"), {{"Rackid", "Rack A"}, {"Tubid", 2}, {"Animalid", "Z9"}});
    }

    // Runs the query with the given bindings and returns its column as strings, which is why
    // counts are compared as "0" or "1".
    QStringList ids(const QString& sql, const QVariantList& values = {})
    {
        return TableRows::column(ws.db(), sql, values);
    }

    // Members are initialised in declaration order, and each one uses an earlier one: the
    // workspace comes from home, and the prompter and the change both use the workspace.
    // Reordering these lines would hand them an uninitialised reference.
    TestHome home;
    Workspace& ws = home.workspace();
    FlagWatchingPrompter prompter{ws};
    NullProgress progress;
    AnimalIdChange change{ws, prompter, progress};
};

TEST_F(AnimalIdChangeTest, NewIdReachesEveryRowOfTheAnimalAndTheFemalesPairingRows)
{
    // The file's presence in the program folder switches on the per-table messages; without it, as
    // the next test shows, only the outcome is shown.
    TestHome::touch(home.programFolder() + QStringLiteral("debug.ini"));
    // Answers the announcement; an Abort here makes begin return false, as the clutch test shows.
    prompter.queueAnswer(Answer::Ok);
    ASSERT_TRUE(change.begin(QStringLiteral("M1")));
    // submit takes the old and the new ID and is the step that rewrites the rows.
    EXPECT_EQ(change.submit(QStringLiteral("M1"), QStringLiteral("M1-2026")), AnimalIdChange::Outcome::Changed);

    EXPECT_EQ(ids(QStringLiteral("SELECT Id FROM Master ORDER BY Id")),
              (QStringList{"F1", "G1", "H1", "M1-2026", "Z9"}));
    EXPECT_EQ(ids(QStringLiteral("SELECT previd FROM Master WHERE Id = 'M1-2026'")), QStringList{"OLD-7"});
    EXPECT_EQ(ids(QStringLiteral("SELECT FeedingInterval || '/' || MicroChipID FROM Master2 WHERE Id = 'M1-2026'")),
              QStringList{"14/985"});
    // The Master2 row is moved rather than copied: no row is left under the old ID.
    EXPECT_EQ(ids(QStringLiteral("SELECT COUNT(*) FROM Master2 WHERE Id = 'M1'")), QStringList{"0"});
    EXPECT_EQ(ids(QStringLiteral(
                  "SELECT Stamp || ' ' || COALESCE(Cardphoto, '-') FROM Photos WHERE Id = 'M1-2026' ORDER BY Stamp")),
              (QStringList{"0000*20261102090000 -", "20261101090000 1"}));
    // The activity rows keep their stamps, months and years.
    EXPECT_EQ(ids(QStringLiteral("SELECT Stamp || ' ' || Month || ' ' || Year FROM Activity WHERE Id = ? "
                                 "ORDER BY Stamp"),
                  {QStringLiteral("M1-2026")}),
              (QStringList{"202610032026-10-04 19:30:00 10 2026", "202611012026-11-01 08:00:00 11 2026"}));
    // F1 keeps its own Id, while the partner named in its pairing row follows the rename.
    EXPECT_EQ(ids(QStringLiteral("SELECT PairedWith FROM Activity WHERE Id = 'F1'")), QStringList{"M1-2026"});
    EXPECT_EQ(ids(QStringLiteral("SELECT Animalid FROM tubs ORDER BY Tubid")), (QStringList{"M1-2026", "Z9"}));
    // The code stays with the animal: scanning its label still finds it.
    EXPECT_EQ(ids(QStringLiteral("SELECT Id FROM mastercodes WHERE Code = '000000003'")), QStringList{"M1-2026"});
    // References as sire or grandsire keep the old ID.
    EXPECT_EQ(ids(QStringLiteral("SELECT SireID FROM Master WHERE Id = 'H1'")), QStringList{"M1"});
    EXPECT_EQ(ids(QStringLiteral("SELECT GrandSireID FROM Master2 WHERE Id = 'G1'")), QStringList{"M1"});

    // The order of the debug messages gives the order in which the tables are processed: photos,
    // activity, paired activity, Master2, Master, tubs and finally codes.
    EXPECT_EQ(prompter.texts(),
              (QStringList{announcement(QStringLiteral("M1")), "Photo table processed.", "Activity processed.",
                           "Activity paired processed.", "Master2 processed", "Master processed", "Tubs processed",
                           "Codes processed", "ID Change is complete."}));
    // Raised while the rows were changed (the debug messages), lowered before and after.
    EXPECT_EQ(prompter.suspendedWhileShown, (QList<bool>{false, true, true, true, true, true, true, true, false}));
    EXPECT_FALSE(ws.flags.stampingSuspended);
    EXPECT_EQ(ws.currentAnimalId, QStringLiteral("F1")) << "the views are reopened on their first animal";
}

TEST_F(AnimalIdChangeTest, WithoutDebugSwitchOnlyTheOutcomeIsShownAndAnAnimalWithoutRowsKeepsHavingNone)
{
    ws.flags.debug = true; // the change reads the switch file again
    // No begin call here: submit on its own changes the animal and shows only the completion
    // message, because the switch file is absent.
    EXPECT_EQ(change.submit(QStringLiteral("Z9"), QStringLiteral("Z10")), AnimalIdChange::Outcome::Changed);
    EXPECT_EQ(prompter.texts(), QStringList{"ID Change is complete."});
    EXPECT_FALSE(ws.flags.debug);
    // Z9 had no photos, so none appear under Z10; the change creates no rows.
    EXPECT_EQ(ids(QStringLiteral("SELECT COUNT(*) FROM Photos WHERE Id = 'Z10'")), QStringList{"0"});
    // F1 and Z9 share this stamp prefix. Getting back F1 and Z10 shows that only Z9's row was
    // renamed and F1's stayed.
    EXPECT_EQ(ids(QStringLiteral("SELECT Id FROM Activity WHERE Stamp LIKE '20260909%' ORDER BY Id")),
              (QStringList{"F1", "Z10"}));
}

TEST_F(AnimalIdChangeTest, AnimalsWithClutchesAreRefusedBeforeAskingForTheNewId)
{
    // One clutch names F1 as female and M1 as male, so both animals are blocked, each with a
    // message that names its role.
    TableRows::insert(ws.db(), QStringLiteral("Clutch"), {{"FemaleID", "F1"}, {"MaleID", "M1"}, {"ClutchID", "C1"}});
    const struct
    {
        const char* id;
        QString message;
    } cases[] = {
        {"F1", "The Female Animal F1 has existing Clutch records. Modification to the ID is not possible."},
        {"M1", "The Male Animal M1 has existing Clutch records. Modification to the ID is not possible."},
    };
    // Each case starts with an empty prompter and an Ok queued for the announcement, so the clutch
    // refusal is the second and last text.
    for (const auto& c : cases) {
        prompter.clear();
        prompter.queueAnswer(Answer::Ok);
        EXPECT_FALSE(change.begin(QString::fromLatin1(c.id))) << c.id;
        EXPECT_EQ(prompter.texts(), (QStringList{announcement(QString::fromLatin1(c.id)), c.message}));
        EXPECT_EQ(prompter.shown().last().kind, Prompter::Kind::Information);
        // A change started some other way is refused the same.
        QString error;
        // change is the path with no prompts; it returns false and hands back the same refusal
        // through the error string.
        EXPECT_FALSE(change.change(QString::fromLatin1(c.id), QStringLiteral("NEW"), &error));
        EXPECT_EQ(error, c.message);
    }
    // Neither refused animal was renamed: both IDs are still in Master.
    EXPECT_EQ(ids(QStringLiteral("SELECT COUNT(*) FROM Master WHERE Id IN ('F1', 'M1')")), QStringList{"2"});

    prompter.clear();
    // Abort at the announcement stops begin with no further message. The unrelated Z9, which has
    // no clutch, then passes once Ok is given.
    prompter.queueAnswer(Answer::Abort);
    EXPECT_FALSE(change.begin(QStringLiteral("Z9")));
    EXPECT_EQ(prompter.texts(), QStringList{announcement(QStringLiteral("Z9"))});
    prompter.queueAnswer(Answer::Ok);
    EXPECT_TRUE(change.begin(QStringLiteral("Z9")));
}

TEST_F(AnimalIdChangeTest, BadNewIdsAreRefusedAndTheWindowStaysOpen)
{
    // A dump of every table, joined into one string, used to prove that refused IDs change nothing
    // anywhere.
    const QString before = TableRows::dumpAll(ws.db()).join(QLatin1Char('\n'));
    // The single-quote check runs before the double-quote check, so text holding both reports the
    // single quote. Blank or whitespace-only text asks for an ID, and 51 characters is one over
    // the limit.
    const struct
    {
        QString typed;
        QString message;
    } cases[] = {
        {"M'1", "Single quotes cannot be used in animal ID."},
        {"M\"1", "Double quotes cannot be used in animal ID."},
        {"'\"", "Single quotes cannot be used in animal ID."},
        {"", "Enter the new ID for this animal."},
        {"   ", "Enter the new ID for this animal."},
        {QString(51, QLatin1Char('x')), "An animal ID can have at most 50 characters."},
    };
    for (const auto& c : cases) {
        prompter.clear();
        // Each refusal returns Refused and shows exactly one message, the one that names the
        // problem.
        EXPECT_EQ(change.submit(QStringLiteral("M1"), c.typed), AnimalIdChange::Outcome::Refused);
        EXPECT_EQ(prompter.texts(), QStringList{c.message}) << c.typed.toStdString();
    }
    EXPECT_EQ(TableRows::dumpAll(ws.db()).join(QLatin1Char('\n')), before);

    // Fifty characters, percent signs and text beyond ASCII are fine.
    const QString allowed = QString(48, QLatin1Char('y')) + QStringLiteral("%é");
    EXPECT_EQ(AnimalIdChange::checkNewId(allowed), QString());
    EXPECT_EQ(change.submit(QStringLiteral("M1"), allowed), AnimalIdChange::Outcome::Changed);
    // The code row follows even this unusual ID, so the new ID was stored character for character.
    EXPECT_EQ(ids(QStringLiteral("SELECT Id FROM mastercodes WHERE Code = '000000003'")), QStringList{allowed});
}

TEST_F(AnimalIdChangeTest, TakenIdMovesToThatAnimalAndChangesNothing)
{
    // Sets M1 as current so the move to Z9 can be seen in currentAnimalId.
    ws.currentAnimalId = QStringLiteral("M1");
    const QString before = TableRows::dumpAll(ws.db()).join(QLatin1Char('\n'));
    // A taken ID gives Located: the window moves to the animal that owns the ID and no rows
    // change.
    EXPECT_EQ(change.submit(QStringLiteral("M1"), QStringLiteral("Z9")), AnimalIdChange::Outcome::Located);
    EXPECT_EQ(ws.currentAnimalId, QStringLiteral("Z9"));
    EXPECT_EQ(prompter.texts(), (QStringList{"Z9 is already assigned to another animal in the system.",
                                             "This record has been located for your convenience."}));
    EXPECT_EQ(TableRows::dumpAll(ws.db()).join(QLatin1Char('\n')), before);
    // IDs compare exactly: another letter case is a free ID.
    EXPECT_EQ(change.submit(QStringLiteral("M1"), QStringLiteral("z9")), AnimalIdChange::Outcome::Changed);
}

TEST_F(AnimalIdChangeTest, FailureOnTheLastTableLeavesEveryTableAsItWas)
{
    // With the per-table messages on, the test can show that the codes step never reported
    // success.
    TestHome::touch(home.programFolder() + QStringLiteral("debug.ini"));
    // The code table refuses the update, after every other table was changed in the transaction.
    ASSERT_TRUE(ws.db().exec(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON mastercodes "
                                            "BEGIN SELECT RAISE(ABORT, 'disk I/O error'); END")));
    // The dump is taken after the trigger exists, so that the comparison below covers only what
    // the failed change did.
    const QString before = TableRows::dumpAll(ws.db()).join(QLatin1Char('\n'));

    // Photos, Activity, Master2, Master and tubs were already rewritten when the codes table
    // refused the update.
    EXPECT_EQ(change.submit(QStringLiteral("M1"), QStringLiteral("M2")), AnimalIdChange::Outcome::Failed);

    // Every earlier table is back as it was, so all the earlier updates were rolled back together
    // with the failing one.
    EXPECT_EQ(TableRows::dumpAll(ws.db()).join(QLatin1Char('\n')), before);
    ASSERT_FALSE(prompter.shown().isEmpty());
    EXPECT_EQ(prompter.shown().last().kind, Prompter::Kind::Error);
    // The error message carries the database's own text and states that nothing was changed.
    EXPECT_TRUE(prompter.shown().last().text.contains(QLatin1String("disk I/O error")));
    EXPECT_TRUE(prompter.shown().last().text.contains(QLatin1String("Nothing was changed.")));
    EXPECT_FALSE(prompter.texts().contains(QStringLiteral("Codes processed")));
    EXPECT_FALSE(prompter.texts().contains(QStringLiteral("ID Change is complete.")));
    // The suspension flag is lowered on the failure path as well as on success.
    EXPECT_FALSE(ws.flags.stampingSuspended);
    // Nothing is left locked: the same change works once the table accepts it.
    ASSERT_TRUE(ws.db().exec(QStringLiteral("DROP TRIGGER refuse")));
    EXPECT_EQ(change.submit(QStringLiteral("M1"), QStringLiteral("M2")), AnimalIdChange::Outcome::Changed);
}

TEST_F(AnimalIdChangeTest, AnimalRemovedMeanwhileIsReportedNotChanged)
{
    // The animal is deleted between the window being opened and the change being submitted.
    ws.db().exec(QStringLiteral("DELETE FROM Master WHERE Id = 'Z9'"));
    EXPECT_EQ(change.submit(QStringLiteral("Z9"), QStringLiteral("Z10")), AnimalIdChange::Outcome::Failed);
    EXPECT_TRUE(prompter.texts().last().contains(QLatin1String("The animal Z9 no longer exists.")));
    // Z9's Master2 row, which the test left in place, still carries the old ID: when the Master
    // row is gone, nothing is renamed.
    EXPECT_EQ(ids(QStringLiteral("SELECT COUNT(*) FROM Master2 WHERE Id = 'Z9'")), QStringList{"1"});
}

} // namespace
