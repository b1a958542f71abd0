#pragma once

// The commands the kill tests interrupt, as a table, and the one test every command goes through: killed before
// each of a spread of its events, the data directory must be wholly as before the command, wholly as after it (or,
// for a command of several steps, as after one of its committed steps), and the command must then run to the end.

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

/** The collection every case starts from, made once per test program, and the animals and things it names. */
struct KillFixture
{
    QString home;     // the program folder; the installation is its "installation/" folder
    QString deleteId; // a dam with clutches, activities, a photo and a code
    QString changeId; // an animal without clutches, housed in a tub, with activities, a photo and a pairing
    QString damId;    // the dam of a clutch ready for its hatchlings
    QString clutchId;
    QString rackId;       // a rack with animals housed
    QString scanFile;     // a batch of scans of a few animals
    QString transferId;   // the animal of the transfer file
    QString transferFile; // its transfer file, written before it was deleted from the case's copy
    QString archive;      // a backup archive of the collection
};

/** One command of the table. */
struct KilledCommand
{
    const char* name;
    bool worker; // run by vexlo-worker; else by vexlo-cli
    /** Each transaction it commits is a state of its own (the upgrade steps, parse then post); else it is one. */
    bool steps;
    /** The transactions an uninterrupted run commits; -1 when they depend on the data. */
    int transactions;
    /** The global options and the command's name, as given before the installation, and its arguments. */
    QStringList (*before)(const KillFixture&);
    QStringList (*after)(const KillFixture&);
    /** What the case's copy goes through before the command; nullptr for nothing. False when it failed. */
    bool (*prepare)(const KillFixture&, const QString& programFolder);
    /** Events the command is always killed before, whatever the budget (its riskiest moments); nullptr for none. */
    bool (*mustKillBefore)(const QString& event) = nullptr;
};

class KilledPartWay : public ::testing::TestWithParam<KilledCommand>
{
public:
    static void SetUpTestSuite();
    static void TearDownTestSuite();

protected:
    static const KillFixture& fixture();
    /** Runs the table's command on a copy of the collection, killing it at each sampled point; budget: the kills. */
    void runCase(const KilledCommand& command, int budget);
};

/** The commands of the windows (run by vexlo-worker) and of vexlo-cli. */
QList<KilledCommand> windowCommands();
QList<KilledCommand> cliCommands();

/** Names the command in gtest's messages. */
void PrintTo(const KilledCommand& command, std::ostream* out);

/** A test's name from the command's. */
std::string killedCommandName(const ::testing::TestParamInfo<KilledCommand>& info);
