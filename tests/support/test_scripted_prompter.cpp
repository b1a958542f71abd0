/*
 * Tests that a watched ScriptedPrompter raises a failure when a prompt is shown while the watched
 * connection holds an open transaction, and only then. failuresOf captures the gtest failures a
 * step raises, so the test can inspect them instead of failing. The Showings table runs the same
 * check over each kind of prompt, each time with its answer queued first.
 */
#include "database.h"
#include "scripted_prompter.h"
#include "test_home.h"

#include <functional>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace {

/** The failures a step reports, caught instead of failing this test. */
QStringList failuresOf(const std::function<void()>& step)
{
    ::testing::TestPartResultArray results;
    {
        ::testing::ScopedFakeTestPartResultReporter reporter(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
        step();
    }
    // The fake reporter intercepts only while in scope, so the results are read after the block
    // has closed it.
    QStringList messages;
    for (int i = 0; i < results.size(); ++i)
        messages << QString::fromStdString(results.GetTestPartResult(i).message());
    return messages;
}

struct Showing
{
    const char* what;
    std::function<void(ScriptedPrompter&)> show;
};

// Prompts that need an answer queue it before they are shown, so the prompter has something to
// return.
const Showing Showings[] = {
    {"a message", [](ScriptedPrompter& p) { p.information(QStringLiteral("Stored.")); }},
    {"a question",
     [](ScriptedPrompter& p) {
         p.queueAnswer(Prompter::Answer::Yes);
         p.confirm(QStringLiteral("Stored."));
     }},
    {"a text question",
     [](ScriptedPrompter& p) {
         p.queueText(QStringLiteral("x"));
         p.askText(QStringLiteral("Title"), QStringLiteral("Stored."), QString());
     }},
    {"a file choice",
     [](ScriptedPrompter& p) {
         p.queueText(QStringLiteral("/tmp/x"));
         p.chooseFile(Prompter::FileMode::Open, QStringLiteral("Stored."), QString(), QString());
     }},
};

} // namespace

TEST(ScriptedPrompter, FailsWhenAnythingIsShownInsideAnOpenTransactionOfAWatchedDatabase)
{
    TestHome home;
    Database& db = home.workspace().db();
    for (const Showing& s : Showings) {
        SCOPED_TRACE(s.what);
        ScriptedPrompter prompter;
        prompter.watch(db);
        Transaction tx(db, Transaction::Mode::Immediate);
        ASSERT_TRUE(tx.isActive());
        const QStringList failures = failuresOf([&] { s.show(prompter); });
        // Exactly one failure is expected, naming the open transaction and the database file
        // before the shown text.
        ASSERT_EQ(failures.size(), 1) << failures.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(failures.first().contains(QStringLiteral("transaction is open"))) << failures.first().toStdString();
        EXPECT_TRUE(failures.first().contains(QStringLiteral("zv.sqlite: Stored."))) << failures.first().toStdString();
        // Still recorded and answered, so the test reads on as it would.
        EXPECT_EQ(prompter.texts(), QStringList{"Stored."});

        // After the commit the same is fine.
        ASSERT_TRUE(tx.commit());
        // clear() empties the record before the same prompt is shown again with no transaction
        // open.
        prompter.clear();
        EXPECT_EQ(failuresOf([&] { s.show(prompter); }), QStringList());
    }
}

TEST(ScriptedPrompter, ATransactionOfAnotherConnectionIsNotItsConcern)
{
    // Another workstation writing meanwhile does not make a message of this one wrong.
    TestHome home;
    Workspace& ws = home.workspace();
    Database other;
    QString error;
    // A second connection on the same file, which the prompter does not watch.
    ASSERT_TRUE(other.open(ws.databaseFile(), false, &error)) << error.toStdString();
    ScriptedPrompter prompter;
    prompter.watch(ws.db());
    // The immediate transaction is held only by the other connection, so no failure is expected.
    Transaction tx(other, Transaction::Mode::Immediate);
    ASSERT_TRUE(tx.isActive());
    EXPECT_EQ(failuresOf([&] { prompter.warning(QStringLiteral("The data directory is busy.")); }), QStringList());
    EXPECT_EQ(prompter.texts(), QStringList{"The data directory is busy."});
}
