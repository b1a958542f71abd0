// Feeding a whole rack: a generated 30 x 32 rack whose 960 tubs each hold an animal with a feeding history, all
// selected, prepared from each animal's last feeding and posted with the feeder stock drawn down. The target is
// prep and post of all 960 tubs together in under 1 s. Makes its own installation in a temporary folder; prints
// timings only.
//
//   bench_rack_feeding [--feedings N]     N feedings per animal (default 100)

#include "activity_store.h"
#include "bench_collection.h"
#include "bench_table.h"
#include "demo_rows.h"
#include "progress.h"
#include "rack_feeding.h"
#include "workspace.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

namespace {

constexpr int kColumns = 30;
constexpr int kRows = 32;
const QString kRack = QStringLiteral("BIG RACK");
const QString kFood = QStringLiteral("Small Mouse");

/** The keeper who answers Yes to the posting question and reads every message. */
class YesPrompter : public KeepingPrompter
{
public:
    Answer ask(Kind kind, Buttons buttons, const QString& text) override
    {
        if (buttons == Buttons::YesNo)
            return Answer::Yes;
        return KeepingPrompter::ask(kind, buttons, text);
    }
};

QString animalId(int i)
{
    return QStringLiteral("RK-%1").arg(i, 4, 10, QLatin1Char('0'));
}

bool fill(Workspace& ws, int feedings, QString* error)
{
    Database& db = ws.db();
    Transaction tx(db);
    if (!db.exec(QStringLiteral("INSERT INTO rack (Rackid, C, R) VALUES (?, ?, ?)"), {kRack, kColumns, kRows}, error))
        return false;
    ActivityStore store(ws);
    const QDate start(2024, 1, 1);
    for (int n = 1; n <= kColumns * kRows; ++n) {
        const QString id = animalId(n);
        const QVariantMap master = DemoRows::fields(
            {"Id", "Name", "Sex", "Species", "Morph", "rackid", "tubid"},
            {id, QStringLiteral("Snake ") + id, n % 2 ? "F" : "M", "Python regius", "Normal", kRack, n});
        if (!DemoRows::insertAnimal(db, master, {}, error) ||
            !db.exec(QStringLiteral("INSERT INTO tubs (Rackid, Tubid, Animalid, Flagged, Foodqty, morph) VALUES (?, ?, "
                                    "?, 0, 0, ?)"),
                     {kRack, n, id, QStringLiteral("Normal")}, error))
            return false;
        for (int k = 0; k < feedings; ++k) {
            ActivityRow row;
            row.id = id;
            row.date = start.addDays(7 * k);
            row.activity = QStringLiteral("Feed");
            row.foodType = kFood;
            row.foodState = k % 3 ? QStringLiteral("FT") : QStringLiteral("L");
            row.foodQty = 1 + k % 2;
            row.totalAssociatedCost = 1.5;
            if (!DemoRows::insertActivity(ws, store, row, row.date.startOfDay().addSecs(19 * 3600 + n), error))
                return false;
        }
    }
    if (!db.exec(QStringLiteral("UPDATE fooditems SET Onhand = 100000, Value = 150000 WHERE Itemname = ?"), {kFood},
                 error))
        return false;
    return tx.commit(error);
}

double ms(const QElapsedTimer& t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    int feedings = 100;
    const QStringList args = app.arguments();
    const qsizetype at = args.indexOf(QStringLiteral("--feedings"));
    if (at >= 0 && at + 1 < args.size())
        feedings = args.at(at + 1).toInt();

    QTemporaryDir dir;
    const QString installation = dir.path() + QStringLiteral("/installation/");
    QString error;
    Workspace ws(dir.path() + QStringLiteral("/home/"));
    if (!BenchCollection::createEmpty(ws, installation, "bench_rack_feeding"))
        return 1;
    ws.feederTracking = true;

    QElapsedTimer timer;
    timer.start();
    if (!fill(ws, feedings, &error)) {
        std::fprintf(stderr, "cannot fill the collection: %s\n", qPrintable(error));
        return 1;
    }
    std::printf("generated %d animals in a %d x %d rack with %d feedings each: %.0f ms\n", kColumns * kRows, kColumns,
                kRows, feedings, ms(timer));
    ws.clock().setFixed(QDateTime(QDate(2026, 12, 13), QTime(10, 0, 0)));

    YesPrompter prompter;
    NullProgress progress;
    RackFeeding rack(ws, prompter);
    if (!rack.selectAll(kRack)) {
        std::fprintf(stderr, "select all failed: %s\n", qPrintable(prompter.lastError));
        return 1;
    }
    timer.restart();
    const bool prepared = rack.prepare(kRack, progress);
    const double prepMs = ms(timer);
    timer.restart();
    const RackFeeding::PostOutcome outcome = rack.post(kRack, ws.clock().today(), progress);
    const double postMs = ms(timer);
    if (!prepared || outcome != RackFeeding::PostOutcome::Posted || rack.postedCount() != kColumns * kRows) {
        std::fprintf(stderr, "rack feeding failed (%d posted): %s\n", rack.postedCount(),
                     qPrintable(prompter.lastError));
        return 1;
    }
    timer.restart();
    rack.resetPreparation();
    const double resetMs = ms(timer);
    std::printf("prep. feedings, %d tubs: %.1f ms\n", kColumns * kRows, prepMs);
    std::printf("post feedings, %d tubs: %.1f ms\n", rack.postedCount(), postMs);
    std::printf("prep + post: %.1f ms (target < 1000 ms) %s\n", prepMs + postMs,
                prepMs + postMs < 1000.0 ? "ok" : "TOO SLOW");
    std::printf("reset of the preparation: %.1f ms\n", resetMs);
    BenchTable::againstGoal(QStringLiteral("rack feeding of %1 tubs, prepared and posted").arg(rack.postedCount()),
                            prepMs + postMs, 1000);
    return 0;
}
