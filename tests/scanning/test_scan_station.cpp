// Scanning stations: the twenty names, the lock files taken with an exclusive create and released only by their
// holder, and the default feeder state of state.ini, with real files in a temporary data directory.
#include "scan_station.h"
#include "scripted_prompter.h"
#include "test_home.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSysInfo>
#include <gtest/gtest.h>

namespace {

// The refusal every taken station shows. Tests compare whole prompter texts against it, so its
// wording, double space included, must match what ScanStation shows exactly.
const QString TakenMessage = QStringLiteral(
    "This Station is Currently Active for Another User.  Check the Scanner for the Correct Station Number.");

// Each test gets its own TestHome, whose data directory holds the lock files and state.ini, and a
// prompter that records every message. ws is bound after home because members are initialised in
// declaration order.
struct ScanStationTest : ::testing::Test
{
    TestHome home;
    Workspace& ws = home.workspace();
    ScriptedPrompter prompter;
};

TEST_F(ScanStationTest, TwentyStations)
{
    // Names are zero-padded to two digits, so index 8 is Station09 and index 9 is Station10.
    // Checking both sides of that step catches an unpadded format.
    const QStringList names = ScanStation::names();
    ASSERT_EQ(names.size(), 20);
    EXPECT_EQ(names.first(), QStringLiteral("Station01"));
    EXPECT_EQ(names.at(8), QStringLiteral("Station09"));
    EXPECT_EQ(names.at(9), QStringLiteral("Station10"));
    EXPECT_EQ(names.last(), QStringLiteral("Station20"));
}

TEST_F(ScanStationTest, TwoWorkstationsCompeteForOneStation)
{
    // Two ScanStation objects on one workspace compete as two workstations would. Each has its own
    // prompter, so only the one refused sees the message.
    ScriptedPrompter otherPrompter;
    ScanStation first(ws, prompter);
    ScanStation second(ws, otherPrompter);
    // A station's lock is a file named after it with .ini, directly in the data directory.
    const QString lock = home.dataDirectory() + QStringLiteral("Station03.ini");

    ASSERT_TRUE(first.take(QStringLiteral("Station03")));
    // The lock names this computer and this process.
    EXPECT_EQ(TestHome::readLines(lock),
              (QStringList{QSysInfo::machineHostName(), QString::number(QCoreApplication::applicationPid())}));
    // A take that succeeds shows nothing.
    EXPECT_TRUE(prompter.shown().isEmpty());

    EXPECT_FALSE(second.take(QStringLiteral("Station03")));
    ASSERT_EQ(otherPrompter.shown().size(), 1);
    EXPECT_EQ(otherPrompter.shown().first().kind, Prompter::Kind::Information);
    EXPECT_EQ(otherPrompter.shown().first().text, TakenMessage);
    // A refused take leaves the object holding no station, so station() is empty.
    EXPECT_TRUE(second.station().isEmpty());

    // The refused one releases nothing: the lock stays the first one's.
    second.release();
    EXPECT_TRUE(QFile::exists(lock));

    first.release();
    EXPECT_FALSE(QFile::exists(lock));
    // Once the holder has released, the file is gone, and the exclusive create succeeds for the
    // other object.
    EXPECT_TRUE(second.take(QStringLiteral("Station03")));
}

TEST_F(ScanStationTest, LockLeftBehindKeepsTheStationTaken)
{
    // The touched file is empty and names no host or process, so it cannot be offered for release.
    // Its presence alone keeps the station taken.
    TestHome::touch(home.dataDirectory() + QStringLiteral("Station20.ini"));
    {
        ScanStation station(ws, prompter);
        EXPECT_FALSE(station.take(QStringLiteral("Station20")));
        EXPECT_EQ(prompter.texts(), QStringList{TakenMessage});
        // A refusal does not stop the same object from taking another station.
        EXPECT_TRUE(station.take(QStringLiteral("Station19")));
    }
    // Going away releases the lock it took, and only that one.
    EXPECT_FALSE(QFile::exists(home.dataDirectory() + QStringLiteral("Station19.ini")));
    EXPECT_TRUE(QFile::exists(home.dataDirectory() + QStringLiteral("Station20.ini")));
}

/** The id of a process of this computer that has ended. */
qint64 endedProcess()
{
    QProcess shell;
    // The shell prints its own process id and exits, so once waitForFinished returns, that id
    // belongs to an ended process.
    shell.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("echo $$")});
    shell.waitForFinished();
    // trimmed drops the line end echo adds. Output that is not a number gives 0, which the
    // ASSERT_GT below rejects.
    return shell.readAllStandardOutput().trimmed().toLongLong();
}

TEST_F(ScanStationTest, LockOfAnEndedProgramOnThisComputerIsOfferedForRelease)
{
    const qint64 ended = endedProcess();
    ASSERT_GT(ended, 0);
    const QString host = QSysInfo::machineHostName();
    const QString lock = home.dataDirectory() + QStringLiteral("Station05.ini");
    // The confirmation expected for a lock naming this host and an ended process; %1 becomes that
    // process id.
    const QString question = QStringLiteral("Station05 is locked by a program that is no longer running on this "
                                            "computer (process %1).  Release the lock and use Station05?")
                                 .arg(ended);

    // Locks that are not offered: one of a program still running, one of another computer, an empty one.
    const QStringList kept[] = {{host, QString::number(QCoreApplication::applicationPid())},
                                {host + QStringLiteral("-other"), QString::number(ended)},
                                {}};
    // For each kept lock, the take is refused with only the usual message and no question, and the
    // file's contents are unchanged. The empty list writes an empty file.
    for (const QStringList& contents : kept) {
        TestHome::writeLines(lock, contents);
        prompter.clear();
        ScanStation station(ws, prompter);
        // The contents are streamed so a failure shows which kind of lock broke.
        EXPECT_FALSE(station.take(QStringLiteral("Station05"))) << contents.join(' ').toStdString();
        EXPECT_EQ(prompter.texts(), QStringList{TakenMessage});
        EXPECT_EQ(TestHome::readLines(lock), contents);
    }

    // No keeps the lock and the refusal.
    TestHome::writeLines(lock, {host, QString::number(ended)});
    prompter.clear();
    // The queued No is used by the release question; the refusal then follows, so two texts are
    // expected.
    prompter.queueAnswer(Prompter::Answer::No);
    {
        ScanStation station(ws, prompter);
        EXPECT_FALSE(station.take(QStringLiteral("Station05")));
        EXPECT_EQ(prompter.texts(), (QStringList{question, TakenMessage}));
        // The release question is a Confirmation, unlike the Information refusal.
        EXPECT_EQ(prompter.shown().first().kind, Prompter::Kind::Confirmation);
    }
    EXPECT_EQ(TestHome::readLines(lock), (QStringList{host, QString::number(ended)}));

    // Yes releases it: the station is this process's now.
    prompter.clear();
    // With Yes the lock is rewritten with this host and this process id, and only the question is
    // shown, no refusal.
    prompter.queueAnswer(Prompter::Answer::Yes);
    ScanStation station(ws, prompter);
    EXPECT_TRUE(station.take(QStringLiteral("Station05")));
    EXPECT_EQ(prompter.texts(), QStringList{question});
    EXPECT_EQ(station.station(), QStringLiteral("Station05"));
    EXPECT_EQ(TestHome::readLines(lock), (QStringList{host, QString::number(QCoreApplication::applicationPid())}));
}

TEST_F(ScanStationTest, FirstFreeStationPassesOverTheLocked)
{
    ScanStation station(ws, prompter);
    // Names are tried in order, and the first one without a lock file is returned.
    EXPECT_EQ(station.firstFreeStation(), QStringLiteral("Station01"));
    TestHome::touch(home.dataDirectory() + QStringLiteral("Station01.ini"));
    TestHome::touch(home.dataDirectory() + QStringLiteral("Station02.ini"));
    EXPECT_EQ(station.firstFreeStation(), QStringLiteral("Station03"));
    ASSERT_TRUE(station.take(QStringLiteral("Station03")));
    // A station this object holds counts as free for it, though its file exists.
    EXPECT_EQ(station.firstFreeStation(), QStringLiteral("Station03")) << "the station held here is this one's";
    for (const QString& name : ScanStation::names())
        TestHome::touch(home.dataDirectory() + name + QStringLiteral(".ini"));
    ScanStation other(ws, prompter);
    // With all twenty files present, another object gets an empty string.
    EXPECT_EQ(other.firstFreeStation(), QString());
}

TEST_F(ScanStationTest, TakingAnotherStationReleasesTheFirst)
{
    ScanStation station(ws, prompter);
    ASSERT_TRUE(station.take(QStringLiteral("Station01")));
    // Taking a second station while holding one gives up the first's lock file.
    ASSERT_TRUE(station.take(QStringLiteral("Station02")));
    EXPECT_FALSE(QFile::exists(home.dataDirectory() + QStringLiteral("Station01.ini")));
    EXPECT_TRUE(QFile::exists(home.dataDirectory() + QStringLiteral("Station02.ini")));
    EXPECT_EQ(station.station(), QStringLiteral("Station02"));
}

TEST_F(ScanStationTest, OnlyOurNamesBecomeFiles)
{
    ScanStation station(ws, prompter);
    // An empty name, one beyond the twenty and a path-like name are each refused with one message.
    for (const QString& name : {QString(), QStringLiteral("Station21"), QStringLiteral("../Station01")}) {
        prompter.clear();
        EXPECT_FALSE(station.take(name));
        EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("You Must Select a Station.")});
    }
    // No file with Station in its name may appear in the data directory.
    EXPECT_EQ(QDir(home.dataDirectory()).entryList({QStringLiteral("*Station*")}, QDir::Files), QStringList());
}

TEST_F(ScanStationTest, LockThatCannotBeWrittenIsAnError)
{
    const QFile::Permissions before = QFile::permissions(home.dataDirectory());
    // Read and search without write on the data directory, so creating the lock file fails. The
    // old permissions are kept for restoring.
    QFile::setPermissions(home.dataDirectory(),
                          QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther);
    // The checks are folded into one bool the lambda returns, with the shown texts printed to
    // stderr when it is false, instead of gtest assertions inside it.
    const bool refused = home.runUnprivileged([&] {
        ScriptedPrompter childPrompter;
        ScanStation station(ws, childPrompter);
        const bool ok = !station.take(QStringLiteral("Station04")) && childPrompter.shown().size() == 1 &&
                        childPrompter.shown().first().kind == Prompter::Kind::Error &&
                        childPrompter.shown().first().text.startsWith(
                            QStringLiteral("The lock file of Station04 could not be written: "));
        if (!ok)
            fprintf(stderr, "shown: %s\n", qPrintable(childPrompter.texts().join(QLatin1Char('|'))));
        return ok;
    });
    // Restored whatever the outcome, before the result is checked.
    QFile::setPermissions(home.dataDirectory(), before);
    EXPECT_TRUE(refused);
}

TEST_F(ScanStationTest, FeederStateOfStateIni)
{
    ScanStation station(ws, prompter);
    const QString file = home.dataDirectory() + QStringLiteral("state.ini");
    ASSERT_FALSE(QFile::exists(file));
    // With no state.ini the feeder state reads as Live.
    EXPECT_EQ(station.feederState(), FeederState::Live);

    const struct
    {
        FeederState state;
        const char* line;
    } cases[] = {{FeederState::PreKilled, "1"}, {FeederState::FrozenThawed, "2"}, {FeederState::Live, "0"}};
    for (const auto& c : cases) {
        ASSERT_TRUE(station.setFeederState(c.state));
        EXPECT_EQ(TestHome::readLines(file), QStringList{QString::fromLatin1(c.line)});
        EXPECT_EQ(station.feederState(), c.state);
    }
    TestHome::writeLines(file, {QStringLiteral("2")});
    EXPECT_EQ(station.feederState(), FeederState::FrozenThawed);
    TestHome::writeLines(file, {QStringLiteral("7")});
    // A value with no state of its own, such as 7, reads as Live.
    EXPECT_EQ(station.feederState(), FeederState::Live);
}

} // namespace
