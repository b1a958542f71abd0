// Timings of the activity log on a large collection: storing one activity, reading one animal's 2,000 rows and
// bulk feeding 1,000 animals. Makes its own installation in a temporary folder and fills it; prints timings only.
//
//   bench_activity [--rows N]     N activity rows in all (default 1,000,000)

#include "activity_entry.h"
#include "activity_store.h"
#include "bench_collection.h"
#include "bench_table.h"
#include "bulk_activity.h"
#include "prompter.h"
#include "workspace.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// The regular animals are animalId(0) to animalId(999); kBigAnimal is added after them as the one
// animal with exactly kBigAnimalRows rows, which main reads back.
constexpr int kAnimals = 1000;
constexpr int kBigAnimalRows = 2000;
const QString kBigAnimal = QStringLiteral("BIG-0001");
const QString kFood = QStringLiteral("Small Mouse");

// Pads the number to five digits, so 7 gives "A00007" and the IDs sort in numeric order.
QString animalId(int i)
{
    return QStringLiteral("A%1").arg(i, 5, 10, QLatin1Char('0'));
}

// All rows go in through one transaction; each failure returns false with the error text before
// the commit, and on success the commit's result is returned.
bool fill(Database& db, qint64 rows, QString* error)
{
    Transaction tx(db);
    QSqlQuery animal = db.query();
    animal.prepare(QStringLiteral("INSERT INTO Master (Id, Name, Sex, Species, Inactive) VALUES (?, ?, ?, ?, 0)"));
    QSqlQuery animal2 = db.query();
    animal2.prepare(QStringLiteral("INSERT INTO Master2 (Id) VALUES (?)"));
    QStringList ids;
    for (int i = 0; i < kAnimals; ++i)
        ids << animalId(i);
    ids << kBigAnimal;
    for (const QString& id : ids) {
        animal.addBindValue(id);
        animal.addBindValue(QStringLiteral("Snake ") + id);
        // Even list positions get "F" and odd ones "M"; the big animal, at index 1000, gets "F".
        animal.addBindValue(ids.indexOf(id) % 2 ? QStringLiteral("M") : QStringLiteral("F"));
        animal.addBindValue(QStringLiteral("Python regius"));
        animal2.addBindValue(id);
        if (!animal.exec() || !animal2.exec()) {
            *error = Database::errorText(animal);
            return false;
        }
    }
    // Indexed by k % 7, so "Feed" comes at 0 and 6 and two rows in every seven are feedings; k =
    // 13 gives 6, a feeding.
    static const char* const names[] = {"Feed", "Shed", "Defecate", "Urate", "Opaque", "Measurements", "Feed"};
    QSqlQuery act = db.query();
    act.prepare(QStringLiteral("INSERT INTO Activity (Id, Date, Activity, FoodType, FoodState, FoodQty, Stamp, Month, "
                               "Year, TotalAssociatedCost, Regurge, ForceFeed, OverNight, FoodRefused, Scented) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, 0, 0, 0)"));
    const QDate start(2000, 1, 1);
    // Only feedings get a food type, state, quantity and a cost of 1.5; the other kinds get nulls
    // and 0.0.
    auto insert = [&](const QString& id, qint64 k) {
        // Dates cycle over 9,000 consecutive days, so rows k and k + 9000 share a date.
        const QDate d = start.addDays(k % 9000);
        const QString name = QString::fromLatin1(names[k % 7]);
        const bool feeding = name == QLatin1String("Feed");
        act.addBindValue(id);
        act.addBindValue(d.toString(Qt::ISODate));
        act.addBindValue(name);
        act.addBindValue(feeding ? QVariant(kFood) : QVariant());
        act.addBindValue(feeding ? QVariant(QStringLiteral("FT")) : QVariant());
        act.addBindValue(feeding ? QVariant(1) : QVariant());
        // The stamp begins with the date as yyyyMMdd, so stamp order follows date order, and it
        // ends in the running "#k", so no two rows share a stamp; for k = 61 the seconds field is
        // "01" and the end is "#61".
        act.addBindValue(d.toString(QStringLiteral("yyyyMMdd")) +
                         QStringLiteral("2020-01-01 00:00:%1 #%2").arg(k % 60, 2, 10, QLatin1Char('0')).arg(k));
        act.addBindValue(d.toString(QStringLiteral("MM")));
        act.addBindValue(d.toString(QStringLiteral("yyyy")));
        act.addBindValue(feeding ? QVariant(1.5) : QVariant(0.0));
        return act.exec();
    };
    // The rows left after the big animal's share are split evenly: the default 1,000,000 gives
    // (1,000,000 - 2,000) / 1,000 = 998 per animal and 1,000,000 in all; any remainder is dropped,
    // and a count below 2,000 gives 0.
    const qint64 perAnimal = std::max<qint64>(0, (rows - kBigAnimalRows) / kAnimals);
    qint64 k = 0;
    for (int i = 0; i < kAnimals; ++i) {
        for (qint64 j = 0; j < perAnimal; ++j) {
            if (!insert(animalId(i), k++)) {
                *error = Database::errorText(act);
                return false;
            }
        }
    }
    for (int j = 0; j < kBigAnimalRows; ++j) {
        if (!insert(kBigAnimal, k++)) {
            *error = Database::errorText(act);
            return false;
        }
    }
    // Sets the stock and value of the food the feedings use; as an UPDATE it only changes a
    // fooditems row that the new installation already has under that name.
    if (!db.exec(QStringLiteral("UPDATE fooditems SET Onhand = 1000000, Value = 1500000 WHERE Itemname = ?"), {kFood},
                 error))
        return false;
    return tx.commit(error);
}

// Sorts its own copy; for an even count it takes the upper middle value, so 50 timings give the
// 26th smallest, and an empty list gives 0.0.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

double ms(const QElapsedTimer& t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    qint64 rows = 1000000;
    const QStringList args = app.arguments();
    // Only the value right after --rows is read; a value that is not a number converts to 0, which
    // leaves only the big animal's 2,000 rows.
    const qsizetype at = args.indexOf(QStringLiteral("--rows"));
    if (at >= 0 && at + 1 < args.size())
        rows = args.at(at + 1).toLongLong();

    QTemporaryDir dir;
    const QString installation = dir.path() + QStringLiteral("/installation/");
    QString error;
    Workspace ws(dir.path() + QStringLiteral("/home/"));
    if (!BenchCollection::createEmpty(ws, installation, "bench_activity"))
        return 1;
    ws.feederTracking = true;
    // A fixed clock makes today, and so the default activity date, the same in every run.
    ws.clock().setFixed(QDateTime(QDate(2026, 12, 13), QTime(10, 0, 0)));
    ws.defaultActivityDate = ws.clock().today();

    QElapsedTimer timer;
    timer.start();
    if (!fill(ws.db(), rows, &error)) {
        std::fprintf(stderr, "cannot fill the database: %s\n", qPrintable(error));
        return 1;
    }
    std::printf("collection: %lld activity rows, %d animals, made in %.0f ms\n",
                static_cast<long long>(ws.db().rowCount(QStringLiteral("Activity"))), kAnimals + 1, ms(timer));

    SilentPrompter prompter;
    std::vector<double> store;
    // Fifty single feedings, one for each of the first 50 regular animals; each timing covers
    // making the ActivityEntry, beginning the quick post and saving, and any outcome other than
    // Stored ends the run.
    for (int i = 0; i < 50; ++i) {
        ws.clock().advance(1);
        timer.restart();
        ActivityEntry entry(ws, prompter);
        entry.beginQuickPost(animalId(i), QStringLiteral("Feed"));
        if (entry.save() != ActivityEntry::Outcome::Stored) {
            std::fprintf(stderr, "a feeding was not stored\n");
            return 1;
        }
        store.push_back(ms(timer));
    }
    std::printf("store one activity (quick-posted feeding, proposal, price, draw-down): median %.2f ms, max %.2f ms "
                "(target < 20 ms)\n",
                median(store), *std::max_element(store.begin(), store.end()));
    // Only this median goes to the goal table; the read and bulk timings are only printed.
    BenchTable::againstGoal("storing one activity (median of 50)", median(store), 20);

    ActivityStore activities(ws);
    std::vector<double> read;
    qsizetype shown = 0;
    for (int i = 0; i < 20; ++i) {
        timer.restart();
        shown = activities.rowsOf(kBigAnimal).size();
        read.push_back(ms(timer));
    }
    std::printf("read an animal's %lld rows: median %.2f ms, max %.2f ms (target < 50 ms)\n",
                static_cast<long long>(shown), median(read), *std::max_element(read.begin(), read.end()));

    BulkActivity bulk(ws, prompter);
    // ids starts empty and is filled below with the 1,000 regular animals, leaving out the big
    // animal.
    BulkRequest request{ws.clock().today(),   QStringLiteral("Feed"), QStringLiteral("bench"), kFood,
                        QStringLiteral("FT"), QStringLiteral("1"),    QStringLiteral("1.50"),  {}};
    for (int i = 0; i < kAnimals; ++i)
        request.ids << animalId(i);
    ws.clock().advance(1);
    timer.restart();
    const bool ok = bulk.store(request);
    const double bulkMs = ms(timer);
    if (!ok) {
        std::fprintf(stderr, "bulk feeding was not stored\n");
        return 1;
    }
    std::printf("bulk feeding of %d animals: %.0f ms (target < 1000 ms)\n", bulk.storedCount(), bulkMs);
    return 0;
}
