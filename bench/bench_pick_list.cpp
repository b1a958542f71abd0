/*
 * Times the program's daily pick list against a plain SQLite reference working on the same
 * database file. main opens a collection made by bench_generate in a workspace with a temporary
 * home and makes sure its indexes exist. For each round it runs PickList::compute and then
 * Reference::run, timing each, and compares their medians. Both write the feedpick table, so the
 * two take turns over the same table. Reference holds its own sqlite3 connection for its whole
 * lifetime beside the workspace's connection.
 */
#include "bench_collection.h"
#include "bench_table.h"
#include "installation.h"
#include "pick_list.h"
#include "progress.h"
#include "workspace.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <sqlite3.h>

namespace {

/**
 * The straightforward reference: the same SQLite file through the C interface, each eligible animal's latest
 * Feed/Opaque/Shed rows walked through an (Id, Date, Stamp) index, the daily list's rows written to feedpick.
 */
class Reference
{
public:
    // Opens without SQLITE_OPEN_CREATE, so the file must already exist. The 8000 ms busy timeout
    // waits out locks held by the workspace's connection. Because the index is created with IF NOT
    // EXISTS, later runs reuse it.
    explicit Reference(const QString& file)
    {
        sqlite3_open_v2(file.toUtf8().constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_busy_timeout(m_db, 8000);
        sqlite3_exec(m_db, "CREATE INDEX IF NOT EXISTS bench_Activity_Id_Date_Stamp ON Activity (Id, Date, Stamp)",
                     nullptr, nullptr, nullptr);
    }
    ~Reference() { sqlite3_close(m_db); }

    // Rebuilds feedpick from every eligible animal's newest feeding date and returns how many rows
    // it wrote.
    int run(const QDate& today)
    {
        // Eligible animals have no date of death, no date out (NULL or empty counts as none), are
        // not inactive and have a feeding interval; they are taken in Id order.
        sqlite3_stmt* animals =
            prepare("SELECT m.Id, m.Name, m.Species, t.FeedingInterval FROM Master m JOIN Master2 t "
                    "ON t.Id = m.Id WHERE COALESCE(t.DOD, '') = '' AND COALESCE(t.DateOut, '') = '' "
                    "AND COALESCE(m.Inactive, 0) = 0 AND t.FeedingInterval IS NOT NULL "
                    "ORDER BY m.Id");
        // INDEXED BY makes the walk use the index built in the constructor. Rows come newest
        // first, by Date and then by Stamp.
        sqlite3_stmt* rows = prepare("SELECT Activity, Date, FoodType, FoodState, FoodQty, Regurge, FoodRefused "
                                     "FROM Activity INDEXED BY bench_Activity_Id_Date_Stamp WHERE Id = ?1 AND "
                                     "Activity IN ('Feed', 'Opaque', 'Shed') ORDER BY Date DESC, Stamp DESC");
        sqlite3_stmt* insert = prepare("INSERT INTO feedpick (Id, Name, Species, Ldate, Ftype, Fstate, Fqty, Interval, "
                                       "Daydiff, blue) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, 0)");
        // BEGIN IMMEDIATE takes the write lock at once. The delete clears feedpick, and all
        // inserts share this one transaction until the COMMIT below.
        sqlite3_exec(m_db, "BEGIN IMMEDIATE; DELETE FROM feedpick", nullptr, nullptr, nullptr);
        int written = 0;
        while (sqlite3_step(animals) == SQLITE_ROW) {
            // SQLITE_TRANSIENT makes SQLite copy the text, because the column pointer is valid
            // only until the animals statement steps again.
            sqlite3_bind_text(rows, 1, text(animals, 0), -1, SQLITE_TRANSIENT);
            bool first = true;
            bool shedSeen = false;
            QByteArray fixed;
            while (sqlite3_step(rows) == SQLITE_ROW) {
                const QByteArray activity = text(rows, 0);
                // An animal whose newest row is Opaque gets no pick-list row at all.
                if (first && activity == "Opaque")
                    break;
                if (first)
                    shedSeen = activity == "Shed";
                first = false;
                // A Feed row counts only if Regurge and FoodRefused are both present and both 0.
                const bool counted = activity == "Feed" && sqlite3_column_type(rows, 5) != SQLITE_NULL &&
                                     sqlite3_column_int(rows, 5) == 0 && sqlite3_column_type(rows, 6) != SQLITE_NULL &&
                                     sqlite3_column_int(rows, 6) == 0;
                if (counted) {
                    // fixed holds the date of the newest counted feeding. Further counted feedings
                    // on that same date each add a row, and the first counted row with another
                    // date ends the walk. Example: counted feeds on 2026-12-10 (two rows) and
                    // 2026-12-03 give two rows, both with Ldate 2026-12-10.
                    const QByteArray date = text(rows, 1);
                    if (fixed.isEmpty())
                        fixed = date;
                    else if (date != fixed)
                        break;
                    // Columns 0 to 2 of the animal query (Id, Name, Species) are bound to
                    // parameters 1 to 3.
                    for (int c = 0; c < 3; ++c)
                        sqlite3_bind_text(insert, c + 1, text(animals, c), -1, SQLITE_TRANSIENT);
                    sqlite3_bind_text(insert, 4, fixed.constData(), -1, SQLITE_TRANSIENT);
                    sqlite3_bind_text(insert, 5, text(rows, 2), -1, SQLITE_TRANSIENT);
                    sqlite3_bind_text(insert, 6, text(rows, 3), -1, SQLITE_TRANSIENT);
                    // A quantity of 0 or NULL is written as 1.
                    sqlite3_bind_int(insert, 7, std::max(1, sqlite3_column_int(rows, 4)));
                    sqlite3_bind_int(insert, 8, sqlite3_column_int(animals, 3));
                    // Daydiff counts days from the feeding to today: with fixed 2026-12-10 and
                    // today 2026-12-13 it is 3.
                    sqlite3_bind_int64(insert, 9,
                                       QDate::fromString(QString::fromLatin1(fixed), Qt::ISODate).daysTo(today));
                    sqlite3_step(insert);
                    sqlite3_reset(insert);
                    ++written;
                }
                // Once an Opaque row is met with no Shed newer than it, no older rows are read.
                if (!shedSeen && activity == "Opaque")
                    break;
                if (activity == "Shed")
                    shedSeen = true;
            }
            // Resets the statement so it can be bound to the next animal's Id.
            sqlite3_reset(rows);
        }
        sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_finalize(animals);
        sqlite3_finalize(rows);
        sqlite3_finalize(insert);
        return written;
    }

private:
    // On failure prints SQLite's message and returns null.
    sqlite3_stmt* prepare(const char* sql)
    {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(m_db, sql, -1, &s, nullptr) != SQLITE_OK)
            std::fprintf(stderr, "reference: %s\n", sqlite3_errmsg(m_db));
        return s;
    }
    // A NULL column becomes an empty string, so comparisons and binds never receive a null
    // pointer.
    static const char* text(sqlite3_stmt* s, int column)
    {
        const unsigned char* t = sqlite3_column_text(s, column);
        return t ? reinterpret_cast<const char*>(t) : "";
    }

    sqlite3* m_db = nullptr;
};

// Takes the list by value, so sorting leaves the caller's list untouched. With an even count it
// picks the upper middle: for 4 times, index 2.
double median(QList<double> ms)
{
    std::sort(ms.begin(), ms.end());
    return ms.at(ms.size() / 2);
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Times the daily pick list beside a straightforward reference."));
    parser.addHelpOption();
    const QCommandLineOption rounds(QStringLiteral("rounds"), QStringLiteral("Runs of each."), QStringLiteral("N"),
                                    QStringLiteral("5"));
    parser.addOption(rounds);
    parser.addPositionalArgument(QStringLiteral("INSTALL"), QStringLiteral("an installation made by bench_generate"));
    parser.process(app);
    if (parser.positionalArguments().size() != 1) {
        std::fprintf(stderr, "bench_pick_list: expected the installation folder; see --help\n");
        return 1;
    }
    // The workspace home is a temporary folder that is removed when home goes out of scope.
    QTemporaryDir home;
    Workspace ws(home.path());
    if (!BenchCollection::open(ws, parser.positionalArguments().at(0), "bench_pick_list"))
        return 1;
    // As the program's start does: every index of the current layout is there.
    QString error;
    // Creates indexes as the program's start does, so PickList is timed against the database the
    // program would see.
    if (!Installation::ensureIndexes(ws.db(), &error)) {
        std::fprintf(stderr, "bench_pick_list: %s\n", error.toUtf8().constData());
        return 1;
    }
    Reference reference(ws.databaseFile());
    // At least one round is run: --rounds 0 or a non-number gives 1.
    const int n = qMax(1, parser.value(rounds).toInt());

    NullProgress progress;
    PickList list(ws, progress);
    QList<double> ours, theirs;
    int ourRows = 0, theirRows = 0;
    // Each round runs the program's list first and then the reference, so each one starts from the
    // feedpick rows the other just wrote.
    for (int i = 0; i < n; ++i) {
        QElapsedTimer t;
        t.start();
        PickList::Result result;
        if (!list.compute(PickList::Kind::Daily, {}, &result, &error)) {
            std::fprintf(stderr, "bench_pick_list: %s\n", error.toUtf8().constData());
            return 1;
        }
        ours << t.nsecsElapsed() / 1e6;
        ourRows = result.rows;
        t.restart();
        // The reference uses the workspace clock's date, so its Daydiff values match the
        // program's.
        theirRows = reference.run(ws.clock().today());
        theirs << t.nsecsElapsed() / 1e6;
    }
    std::printf("daily pick list, computed and written     median %8.2f ms  (%d rows)\n", median(ours), ourRows);
    std::printf("reference through (Id, Date, Stamp)       median %8.2f ms  (%d rows)\n", median(theirs), theirRows);
    std::printf("%s\n", median(ours) < median(theirs) ? "faster than the reference" : "SLOWER than the reference");
    BenchTable::againstReference("daily pick list, computed and written", median(ours),
                                 QStringLiteral("index walk"), median(theirs), 1.0);
    return 0;
}
