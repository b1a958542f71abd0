// Several workstations sharing one data directory at once: real processes (vexlo-worker running the windows'
// services, vexlo-cli posting scan batches) released together on one demo installation. Afterwards every code is
// handed out once, no row or stock change is lost, nobody was told the database was locked or busy, no message was
// shown while a transaction was open, and the file is intact.

#include "cli_process.h"
#include "database.h"
#include "table_rows.h"
#include "test_home.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QSet>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

constexpr int kRounds = 8;         // rounds of each worker
constexpr int kTimeoutMs = 120000; // per process, generous for the sanitizer build on a busy machine

QString lockMessage()
{
    return QStringLiteral("This Station is Currently Active for Another User.  Check the Scanner for the Correct "
                          "Station Number.");
}

/** The work one process does. */
enum class Work { Activities, Animals, RackFeeding, Stock, Scans };

/**
 * One process of a run: what it is called in messages, its work, its workstation number (which gives the dates its
 * rows carry), its program and its arguments.
 */
struct Launch
{
    QString name;
    Work work = Work::Activities;
    int k = 0;
    QString program;
    QStringList arguments;
};

/** What one process gave. */
struct Finished
{
    QString name;
    Work work = Work::Activities;
    int k = 0;
    int status = -1;
    QStringList out;
    QString err;

    /** The tab-separated fields of the result lines of one kind ("activity", "animal", "rack", "stock"). */
    QList<QStringList> results(const QString& kind) const
    {
        QList<QStringList> rows;
        for (const QString& line : out) {
            const QStringList fields = line.split(QLatin1Char('\t'));
            if (fields.first() == kind)
                rows << fields.mid(1);
        }
        return rows;
    }
};

void copyTree(const QString& from, const QString& to)
{
    QDirIterator it(from, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString target = to + QDir(from).relativeFilePath(file);
        QDir().mkpath(QFileInfo(target).absolutePath());
        ASSERT_TRUE(QFile::copy(file, target)) << target.toStdString();
    }
}

class Workstations : public ::testing::Test
{
protected:
    /** The demo collection is made once; each test works on a copy of its program folder and installation. */
    static void SetUpTestSuite()
    {
        s_demo = new TestHome;
        s_made = runCli(s_demo->programFolder(), {QStringLiteral("demo"), s_demo->installationPath()});
    }
    static void TearDownTestSuite()
    {
        delete s_demo;
        s_demo = nullptr;
    }

    void SetUp() override { prepare(); }

    /** A fresh copy of the demo installation, its database open, and what it holds before the run. */
    void prepare()
    {
        ASSERT_EQ(s_made.status, 0) << s_made.errText().toStdString();
        db.close();
        m_home = std::make_unique<TestHome>();
        stockBefore.clear();
        copyTree(s_demo->programFolder(), home().programFolder());
        // Default scanning settings: "^" between tokens.
        TestHome::writeLines(home().dataDirectory() + QStringLiteral("scankey.ini"), {"^", "@", "Y"});
        QString error;
        ASSERT_TRUE(db.open(home().dataDirectory() + QStringLiteral("zv.sqlite"), false, &error)) << error.toStdString();
        // Plenty of every feeder, so that no feeding meets a shortage.
        ASSERT_TRUE(db.exec(QStringLiteral("UPDATE fooditems SET Onhand = 100000, Value = 25000"), {}, &error));
        food = TableRows::column(db, QStringLiteral("SELECT Itemname FROM fooditems WHERE COALESCE(code, '') <> '' "
                                                    "ORDER BY rowid"));
        foodCodes = TableRows::column(db, QStringLiteral("SELECT code FROM fooditems WHERE COALESCE(code, '') <> '' "
                                                         "ORDER BY rowid"));
        racks = TableRows::column(db, QStringLiteral("SELECT Rackid FROM rack ORDER BY rowid"));
        housed = TableRows::column(db, QStringLiteral("SELECT DISTINCT Animalid FROM tubs WHERE COALESCE(Animalid, '') "
                                                      "<> '' ORDER BY Animalid"));
        housedCodes = TableRows::column(db, QStringLiteral("SELECT MIN(c.Code) FROM tubs t JOIN mastercodes c ON "
                                                           "c.Id = t.Animalid GROUP BY t.Animalid ORDER BY t.Animalid"));
        ASSERT_GE(food.size(), 2);
        ASSERT_GE(racks.size(), 2);
        ASSERT_GE(housed.size(), 4);
        ASSERT_EQ(housedCodes.size(), housed.size());
        lastActivityRow = db.scalar(QStringLiteral("SELECT COALESCE(MAX(rowid), 0) FROM Activity")).toLongLong();
        const QStringList items = TableRows::column(db, QStringLiteral("SELECT Itemname FROM fooditems"));
        const QStringList onhand = TableRows::column(db, QStringLiteral("SELECT Onhand FROM fooditems"));
        for (qsizetype i = 0; i < items.size(); ++i)
            stockBefore.insert(items.at(i), onhand.at(i).toLongLong());
        nextCodeBefore = db.scalar(QStringLiteral("SELECT nextcode FROM usersetup")).toLongLong();
        nextIdBefore = db.scalar(QStringLiteral("SELECT COALESCE(NextIDNumber, 0) FROM usersetup")).toLongLong();
    }

    QString startFile() const { return home().root() + QStringLiteral("start"); }

    // The processes a test starts, numbered by workstation k from 0: each works on dates of its own, so that its
    // rows can be told apart afterwards.
    static QDate activityDate(int k) { return QDate(2031, 1, k + 1); }
    static QDate rackDate(int k) { return QDate(2031, 2, k + 1); }
    static QDate scanDate(int k) { return QDate(2031, 3, k + 1); }

    Launch worker(Work work, int k, const QStringList& arguments) const
    {
        return {QStringLiteral("%1 %2").arg(arguments.first()).arg(k), work, k, QStringLiteral(VEXLO_WORKER_PATH),
                QStringList{QStringLiteral("--home"), home().programFolder(), arguments.first(), home().installationPath(),
                            startFile(), QString::number(kRounds)} +
                    arguments.mid(1)};
    }
    Launch activities(int k) const
    {
        return worker(Work::Activities, k,
                      QStringList{QStringLiteral("share-activity"), activityDate(k).toString(Qt::ISODate),
                                  food.at(k % 2)} +
                          housed);
    }
    Launch animals(int k) const { return worker(Work::Animals, k, {QStringLiteral("share-animals")}); }
    Launch rackFeeding(int k) const
    {
        return worker(Work::RackFeeding, k,
                      {QStringLiteral("share-rack-feed"), rackDate(k).toString(Qt::ISODate), racks.at(k % racks.size())});
    }
    Launch stock(int k) const
    {
        return worker(Work::Stock, k, {QStringLiteral("share-stock"), food.at(k % 2)});
    }
    /** The work of workstation k: a scan batch at station k + 1 for the scans. */
    Launch launch(Work work, int k) const
    {
        switch (work) {
        case Work::Activities:
            return activities(k);
        case Work::Animals:
            return animals(k);
        case Work::RackFeeding:
            return rackFeeding(k);
        case Work::Stock:
            return stock(k);
        case Work::Scans:
            break;
        }
        return scans(k, k + 1);
    }
    /**
     * A scan batch at a station: each housed animal fed, shedding, defecating and leaving urates; the lines
     * repeated (a repeat adds to the row's count rather than another row) so the batch takes a moment.
     */
    Launch scans(int k, int station, int repeats = 1) const
    {
        QStringList lines;
        for (int r = 0; r < repeats; ++r) {
            for (qsizetype i = 0; i < housedCodes.size(); ++i)
                lines << housedCodes.at(i) + QStringLiteral("FEED") + foodCodes.at(i % 2) +
                             QStringLiteral("^SHED^DEFE^URAT^");
        }
        const QString file = home().root() + QStringLiteral("scans%1.txt").arg(k);
        TestHome::writeLines(file, lines);
        return {QStringLiteral("scan %1").arg(k), Work::Scans, k, QStringLiteral(VEXLO_CLI_PATH),
                {QStringLiteral("--home"), home().programFolder(), QStringLiteral("scan"), home().installationPath(),
                 QStringLiteral("--station"), QStringLiteral("Station%1").arg(station, 2, 10, QLatin1Char('0')),
                 QStringLiteral("--date"), scanDate(k).toString(Qt::ISODate), file}};
    }

    /** Starts every process, releases the workers together through the start file and waits for all to end. */
    QList<Finished> runTogether(const QList<Launch>& launches)
    {
        QFile::remove(startFile());
        std::vector<std::unique_ptr<QProcess>> processes;
        for (qsizetype i = 0; i < launches.size(); ++i) {
            auto p = std::make_unique<QProcess>();
            p->setProgram(launches.at(i).program);
            p->setArguments(launches.at(i).arguments);
            // Files, not pipes: no process can stall on a full pipe while another is waited for.
            p->setStandardOutputFile(home().root() + QStringLiteral("p%1.out").arg(i));
            p->setStandardErrorFile(home().root() + QStringLiteral("p%1.err").arg(i));
            p->start();
            processes.push_back(std::move(p));
        }
        for (auto& p : processes)
            EXPECT_TRUE(p->waitForStarted()) << p->program().toStdString();
        TestHome::touch(startFile());
        QList<Finished> finished;
        for (qsizetype i = 0; i < launches.size(); ++i) {
            QProcess& p = *processes.at(size_t(i));
            Finished f;
            f.name = launches.at(i).name;
            f.work = launches.at(i).work;
            f.k = launches.at(i).k;
            if (p.waitForFinished(kTimeoutMs) && p.exitStatus() == QProcess::NormalExit) {
                f.status = p.exitCode();
            } else {
                p.kill();
                p.waitForFinished();
            }
            f.out = TestHome::readLines(home().root() + QStringLiteral("p%1.out").arg(i));
            QFile err(home().root() + QStringLiteral("p%1.err").arg(i));
            if (err.open(QIODevice::ReadOnly))
                f.err = QString::fromUtf8(err.readAll());
            finished << f;
        }
        return finished;
    }

    /** Every process ended well, and none met a locked or busy database or a fault. */
    static void expectClean(const QList<Finished>& run)
    {
        for (const Finished& f : run) {
            const QString all = f.out.join(QLatin1Char('\n')) + QLatin1Char('\n') + f.err;
            EXPECT_EQ(f.status, 0) << f.name.toStdString() << ":\n" << all.toStdString();
            EXPECT_FALSE(all.contains(QStringLiteral("locked"), Qt::CaseInsensitive)) << f.name.toStdString();
            EXPECT_FALSE(all.contains(QStringLiteral("busy"), Qt::CaseInsensitive)) << f.name.toStdString();
            for (const QString& line : f.out)
                EXPECT_FALSE(line.startsWith(QStringLiteral("fault:"))) << f.name.toStdString() << ": "
                                                                         << line.toStdString();
        }
    }

    int activityCount(const QDate& date, const QString& extra = QString())
    {
        return db.scalar(QStringLiteral("SELECT COUNT(*) FROM Activity WHERE Date = ?") + extra,
                         {date.toString(Qt::ISODate)})
            .toInt();
    }

    /** The checks that hold after any run, whatever work it did. */
    void expectConsistent(const QList<Finished>& run)
    {
        expectClean(run);
        EXPECT_EQ(db.scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
        EXPECT_FALSE(db.inTransaction());

        // Stock: what it was, plus every commit printed, less every feeding stored since.
        QHash<QString, qint64> expected = stockBefore;
        for (const Finished& f : run) {
            if (f.work == Work::Stock) {
                EXPECT_EQ(f.results(QStringLiteral("stock")).size(), kRounds) << f.name.toStdString();
            }
            for (const QStringList& r : f.results(QStringLiteral("stock")))
                expected[r.at(0)] += r.at(1).toLongLong();
        }
        QSqlQuery fed;
        ASSERT_TRUE(db.select(fed,
                              QStringLiteral("SELECT FoodType, SUM(COALESCE(FoodQty, 0)) FROM Activity WHERE rowid > ? "
                                             "AND Activity = 'Feed' GROUP BY FoodType"),
                              {lastActivityRow}));
        while (fed.next()) {
            if (expected.contains(fed.value(0).toString()))
                expected[fed.value(0).toString()] -= fed.value(1).toLongLong();
        }
        for (auto it = expected.cbegin(); it != expected.cend(); ++it)
            EXPECT_EQ(db.scalar(QStringLiteral("SELECT Onhand FROM fooditems WHERE Itemname = ?"), {it.key()})
                          .toLongLong(),
                      it.value())
                << it.key().toStdString();

        // Activities: each printed row stored once, with its date; no other row of that date.
        for (const Finished& f : run) {
            if (f.work != Work::Activities)
                continue;
            const QList<QStringList> rows = f.results(QStringLiteral("activity"));
            EXPECT_EQ(rows.size(), kRounds) << f.name.toStdString();
            EXPECT_EQ(activityCount(activityDate(f.k)), rows.size()) << f.name.toStdString();
            for (const QStringList& r : rows)
                EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Activity WHERE Id = ? AND Stamp = ? AND "
                                                   "Date = ? AND COALESCE(FoodQty, 0) = ?"),
                                    {r.at(0), r.at(1), activityDate(f.k).toString(Qt::ISODate), r.at(2).toInt()})
                              .toInt(),
                          1)
                    << r.join(QLatin1Char(' ')).toStdString();
        }

        // Rack feeding: the rows every post reported, and one per housed animal of the rack each time whose tub has a
        // food item (a tub without one is not posted).
        for (const Finished& f : run) {
            if (f.work != Work::RackFeeding)
                continue;
            const QList<QStringList> rows = f.results(QStringLiteral("rack"));
            EXPECT_EQ(rows.size(), kRounds) << f.name.toStdString();
            int posted = 0;
            for (const QStringList& r : rows) {
                posted += r.at(1).toInt();
                EXPECT_EQ(r.at(1).toInt(), db.scalar(QStringLiteral("SELECT COUNT(*) FROM tubs WHERE Rackid = ? AND "
                                                                    "COALESCE(Animalid, '') <> '' AND "
                                                                    "COALESCE(Foodtype, '') <> ''"),
                                                     {r.at(0)})
                                               .toInt());
            }
            EXPECT_EQ(activityCount(rackDate(f.k), QStringLiteral(" AND Activity = 'Feed'")), posted)
                << f.name.toStdString();
        }

        // Codes: the animal codes and the ID numbers of the new animals, each handed out once and in one run
        // of numbers from where the counters stood; the counters stand one past the last.
        QStringList codes;
        QStringList ids;
        for (const Finished& f : run) {
            if (f.work == Work::Animals) {
                EXPECT_EQ(f.results(QStringLiteral("animal")).size(), kRounds) << f.name.toStdString();
            }
            for (const QStringList& r : f.results(QStringLiteral("animal"))) {
                ids << r.at(0);
                codes << r.at(1);
                EXPECT_EQ(TableRows::column(db, QStringLiteral("SELECT Id FROM mastercodes WHERE Code = ?"), {r.at(1)}),
                          QStringList{r.at(0)});
                EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Master WHERE Id = ?"), {r.at(0)}).toInt(), 1);
            }
        }
        EXPECT_EQ(QSet<QString>(codes.cbegin(), codes.cend()).size(), codes.size());
        EXPECT_EQ(QSet<QString>(ids.cbegin(), ids.cend()).size(), ids.size());
        QSet<qint64> numbers;
        QSet<qint64> idNumbers;
        for (const QString& code : codes)
            numbers.insert(code.toLongLong());
        for (const QString& id : ids)
            idNumbers.insert(id.section(QLatin1Char('-'), -1).toLongLong());
        QSet<qint64> wanted;
        QSet<qint64> wantedIds;
        for (qsizetype i = 0; i < codes.size(); ++i) {
            wanted.insert(nextCodeBefore + i);
            wantedIds.insert(nextIdBefore + i);
        }
        EXPECT_EQ(numbers, wanted);
        EXPECT_EQ(idNumbers, wantedIds);
        EXPECT_EQ(db.scalar(QStringLiteral("SELECT nextcode FROM usersetup")).toLongLong(),
                  nextCodeBefore + codes.size());
        EXPECT_EQ(db.scalar(QStringLiteral("SELECT NextIDNumber FROM usersetup")).toLongLong(),
                  nextIdBefore + ids.size());
        EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM (SELECT Code FROM mastercodes GROUP BY Code HAVING "
                                           "COUNT(*) > 1)"))
                      .toInt(),
                  0);

        // Scan batches: every one posted (expectClean saw each exit well), and no station's rows are left.
        for (const Finished& f : run) {
            if (f.work == Work::Scans)
                expectScanPosted(f, true);
        }
        EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM scan")).toInt(), 0);
    }

    /** A scan batch posted by the process: four rows per housed animal on its date, or none when it was refused. */
    void expectScanPosted(const Finished& f, bool posted, int repeats = 1)
    {
        const int rows = posted ? int(housed.size()) : 0;
        EXPECT_EQ(activityCount(scanDate(f.k)), 4 * rows) << f.name.toStdString();
        EXPECT_EQ(activityCount(scanDate(f.k), QStringLiteral(" AND Activity = 'Feed' AND FoodQty = %1").arg(repeats)),
                  rows)
            << f.name.toStdString();
    }

    void eachKindAlone(int processes);

    static TestHome* s_demo;
    static CliRun s_made;

    TestHome& home() const { return *m_home; }

    std::unique_ptr<TestHome> m_home;
    Database db;
    QStringList food;
    QStringList foodCodes;
    QStringList racks;
    QStringList housed;
    QStringList housedCodes;
    qint64 lastActivityRow = 0;
    QHash<QString, qint64> stockBefore;
    qint64 nextCodeBefore = 0;
    qint64 nextIdBefore = 0;
};

TestHome* Workstations::s_demo = nullptr;
CliRun Workstations::s_made;

/** Each kind of work done alone by some workstations at once, each kind on a fresh copy of the installation. */
void Workstations::eachKindAlone(int processes)
{
    for (const Work work : {Work::Activities, Work::Animals, Work::RackFeeding, Work::Stock, Work::Scans}) {
        SCOPED_TRACE(launch(work, 0).name.toStdString());
        prepare();
        if (HasFatalFailure())
            return;
        QList<Launch> launches;
        for (int k = 0; k < processes; ++k)
            launches << launch(work, k);
        expectConsistent(runTogether(launches));
    }
}

TEST_F(Workstations, TwoAtOnceDoingOneKindOfWorkLoseNothing)
{
    eachKindAlone(2);
}

TEST_F(Workstations, FourAtOnceDoingOneKindOfWorkLoseNothing)
{
    eachKindAlone(4);
}

// Every kind of work at once: feedings from the dialog, the rack window and two scanners draw on the same stock the
// Feeder Inventory window receives into, while another workstation enters new animals.
TEST_F(Workstations, AMixOfWorkAtOnceLosesNothing)
{
    expectConsistent(runTogether({activities(0), animals(1), rackFeeding(2), stock(3), rackFeeding(4), activities(5),
                                  scans(6, 7), scans(7, 8)}));
}

// Two workstations posting at the same station: the one that finds it taken says so and posts nothing; the other
// posts its batch once. Started together they may still not meet, so the pair is run again until they do.
TEST_F(Workstations, OneStationServesOneWorkstationAtATime)
{
    constexpr int kRepeats = 300; // a long batch, so that the station is held while the other one starts
    bool met = false;
    for (int attempt = 0; attempt < 5 && !met; ++attempt) {
        const int a = 2 * attempt;
        const int b = a + 1;
        const QList<Finished> run = runTogether({scans(a, 5, kRepeats), scans(b, 5, kRepeats)});
        int refused = 0;
        for (int i = 0; i < 2; ++i) {
            const Finished& f = run.at(i);
            const bool wasRefused = f.out.contains(lockMessage());
            if (wasRefused) {
                ++refused;
                EXPECT_NE(f.status, 0) << f.name.toStdString();
            } else {
                expectClean({f});
            }
            expectScanPosted(f, !wasRefused, kRepeats);
        }
        EXPECT_LE(refused, 1);
        met = refused == 1;
        EXPECT_FALSE(QFile::exists(home().dataDirectory() + QStringLiteral("Station05.ini")));
        EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM scan")).toInt(), 0);
    }
    EXPECT_TRUE(met) << "the two workstations never met at the station";
    EXPECT_EQ(db.scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
}

} // namespace
