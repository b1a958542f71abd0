/*
 * Tests IdScheme::generate and IdScheme::refusal against a fresh TestHome workspace. Each generate
 * test follows the same steps. It seeds the usersetup prefix and counter with setSetup, attaches a
 * ScriptedPrompter to the workspace database and queues the answer to the confirmation. It then
 * checks the outcome, each prompt shown with its kind, and the stored NextIDNumber read back with
 * nextIdNumber. The answer is queued before generate runs because generate asks its confirmation
 * through the prompter. refusal is checked alone, as a function of the typed ID.
 */
#include "database.h"
#include "id_scheme.h"
#include "scripted_prompter.h"
#include "test_home.h"

#include <gtest/gtest.h>

namespace {

// Writes both columns in one UPDATE without a WHERE, so every usersetup row receives them.
// ASSERT_TRUE inside a void helper only returns from the helper on failure, so the calling test
// keeps running.
void setSetup(Database& db, const QVariant& prefix, const QVariant& next)
{
    ASSERT_TRUE(db.exec(QStringLiteral("UPDATE usersetup SET DefaultIdPrefix = ?, NextIDNumber = ?"), {prefix, next}));
}

// Returns the raw QVariant so a caller can read it as a number or, after a failed generate, as the
// text it was seeded with.
QVariant nextIdNumber(Database& db)
{
    return db.scalar(QStringLiteral("SELECT NextIDNumber FROM usersetup"));
}

} // namespace

// Prefix, dash, the year of the clock, dash, the counter; the counter is stored plus one at once.
TEST(IdScheme, AcceptedIdIsComposedAndTheCounterAdvances)
{
    // Each case pairs the seeded prefix and counter with the expected ID, the exact closing
    // information message and the counter stored afterwards.
    const struct
    {
        // A null QVariant is written as NULL; the second case shows that a NULL prefix composes as
        // an empty string, so the ID begins with the dash.
        QVariant prefix;
        // A NULL counter is read as 0: the third case yields ID number 0 and then stores 1.
        QVariant next;
        const char* id;
        const char* message;
        int after;
    } cases[] = {
        {QStringLiteral("RB"), 17, "RB-2026-17",
         "ID \"RB\" with year \"2026\" with ID number \"17\" has been generated.", 18},
        {QVariant(), 17, "-2026-17", "ID \"\" with year \"2026\" with ID number \"17\" has been generated.", 18},
        {QStringLiteral("RB"), QVariant(), "RB-2026-0",
         "ID \"RB\" with year \"2026\" with ID number \"0\" has been "
         "generated.",
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        // A fresh TestHome per case, so the counter one case advances cannot leak into the next.
        TestHome home;
        Workspace& ws = home.workspace();
        setSetup(ws.db(), c.prefix, c.next);
        ScriptedPrompter prompter;
        prompter.watch(ws.db());
        // Only one answer is queued, for the confirmation shown first.
        prompter.queueAnswer(Prompter::Answer::Yes);
        const IdScheme::Result result = IdScheme::generate(ws, prompter);
        EXPECT_EQ(result.outcome, IdScheme::Outcome::Generated);
        EXPECT_EQ(result.id, QString::fromLatin1(c.id));
        ASSERT_EQ(prompter.shown().size(), 2);
        EXPECT_EQ(prompter.shown()[0].text, QStringLiteral("Use the system auto-assigned ID?"));
        EXPECT_EQ(prompter.shown()[0].kind, Prompter::Kind::Confirmation);
        EXPECT_EQ(prompter.shown()[1].text, QString::fromLatin1(c.message));
        EXPECT_EQ(prompter.shown()[1].kind, Prompter::Kind::Information);
        // Trace for the first case: seeded 17, the ID ends in -17, and 18 is stored.
        EXPECT_EQ(nextIdNumber(ws.db()).toInt(), c.after);
    }
}

// Declining must not spend a number: the counter stays at 17 and the last prompt is an information
// message asking for a typed ID.
TEST(IdScheme, DecliningLeavesTheCounterAndAsksForAnId)
{
    TestHome home;
    Workspace& ws = home.workspace();
    setSetup(ws.db(), QStringLiteral("RB"), 17);
    ScriptedPrompter prompter;
    prompter.watch(ws.db());
    prompter.queueAnswer(Prompter::Answer::No);
    EXPECT_EQ(IdScheme::generate(ws, prompter).outcome, IdScheme::Outcome::Declined);
    EXPECT_EQ(prompter.texts().last(), QStringLiteral("You Must Enter a Unique ID for this animal in the ID field."));
    EXPECT_EQ(prompter.shown().last().kind, Prompter::Kind::Information);
    EXPECT_EQ(nextIdNumber(ws.db()).toInt(), 17);
}

// With skipIdPrompt set, three calls in a row each return Skipped, show nothing and leave the
// counter, so the flag keeps working across repeated calls.
TEST(IdScheme, SkipFlagAsksNothingAndLeavesTheCounter)
{
    TestHome home;
    Workspace& ws = home.workspace();
    setSetup(ws.db(), QStringLiteral("RB"), 17);
    ws.flags.skipIdPrompt = true;
    ScriptedPrompter prompter;
    prompter.watch(ws.db());
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(IdScheme::generate(ws, prompter).outcome, IdScheme::Outcome::Skipped);
    EXPECT_TRUE(prompter.shown().isEmpty());
    EXPECT_EQ(nextIdNumber(ws.db()).toInt(), 17);
}

// A counter stored as the text x17 is not read as a number: generate fails with an Error prompt
// quoting the stored text, and the column keeps that text.
TEST(IdScheme, CounterThatIsNoNumberGeneratesNothing)
{
    TestHome home;
    Workspace& ws = home.workspace();
    setSetup(ws.db(), QStringLiteral("RB"), QStringLiteral("x17"));
    ScriptedPrompter prompter;
    prompter.watch(ws.db());
    prompter.queueAnswer(Prompter::Answer::Yes);
    EXPECT_EQ(IdScheme::generate(ws, prompter).outcome, IdScheme::Outcome::Failed);
    EXPECT_EQ(prompter.shown().last().kind, Prompter::Kind::Error);
    // Streams the whole message into the failure output so a mismatch shows what was actually
    // said.
    EXPECT_TRUE(prompter.texts().last().contains(QStringLiteral("\"x17\""))) << prompter.texts().last().toStdString();
    EXPECT_EQ(nextIdNumber(ws.db()).toString(), QStringLiteral("x17"));
}

// refusal returns an empty string for an acceptable ID and otherwise its reason. Quotes of either
// kind are refused. The 50-character limit counts QString characters, so 50 accented letters pass
// while 51 ASCII letters fail. Percent signs, underscores, spaces and non-ASCII letters are all
// allowed.
TEST(IdScheme, TypedIdRefusals)
{
    const struct
    {
        QString id;
        QString refusal;
    } cases[] = {
        {QStringLiteral("O'Neil 1"), QStringLiteral("Single quotes cannot be used in animal ID.")},
        {QStringLiteral("12\" boa"), QStringLiteral("Double quotes cannot be used in animal ID.")},
        {QString(51, QLatin1Char('x')), QStringLiteral("An animal ID can have at most 50 characters.")},
        {QString(50, QChar(0x00e9)), QString()},
        {QStringLiteral("100% Ñandú_2026"), QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IdScheme::refusal(c.id), c.refusal) << c.id.toStdString();
}
