// Feeding a whole rack: the first 30 x 32 rack of a large collection made by bench_generate, its 960 tubs each
// holding an animal with its feeding history, all selected, prepared from each animal's last feeding and posted with
// the feeder stock drawn down. The target is prep and post of all 960 tubs together in under 1 s. Works on a copy
// of the collection in a temporary folder, so the collection itself is not changed; prints timings only.
//
//   bench_rack_feeding INSTALL

#include "bench_collection.h"
#include "bench_table.h"
#include "demo_rows.h"
#include "progress.h"
#include "rack_feeding.h"
#include "rack_store.h"
#include "workspace.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

namespace {

const QString kRack = QStringLiteral("Rack 01");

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

double ms(const QElapsedTimer& t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "bench_rack_feeding: expected the installation folder made by bench_generate\n");
        return 1;
    }
    QTemporaryDir copy;
    QTemporaryDir home;
    Workspace ws(home.path());
    if (!BenchCollection::openCopy(ws, args.at(1), copy.path(), "bench_rack_feeding"))
        return 1;
    ws.feederTracking = true;
    ws.clock().setFixed(QDateTime(QDate(2026, 12, 13), QTime(10, 0, 0)));

    KeepingPrompter reader;
    const std::optional<RackRow> rackRow = RackStore(ws.db(), reader).rack(kRack);
    int housed = 0;
    if (rackRow) {
        for (const TubRow& tub : RackStore(ws.db(), reader).tubs(kRack))
            housed += tub.animalId.isEmpty() ? 0 : 1;
    }
    if (!rackRow || housed != rackRow->tubCount()) {
        std::fprintf(stderr,
                     "bench_rack_feeding: the collection has no full rack %s (%d animals housed); make it "
                     "again with bench_generate\n",
                     qPrintable(kRack), housed);
        return 1;
    }
    std::printf("%s: %d x %d tubs, every one housing an animal\n", qPrintable(kRack), rackRow->columns, rackRow->rows);

    YesPrompter prompter;
    NullProgress progress;
    RackFeeding rack(ws, prompter);
    if (!rack.selectAll(kRack)) {
        std::fprintf(stderr, "select all failed: %s\n", qPrintable(prompter.lastError));
        return 1;
    }
    QElapsedTimer timer;
    timer.start();
    const bool prepared = rack.prepare(kRack, progress);
    const double prepMs = ms(timer);
    timer.restart();
    const RackFeeding::PostOutcome outcome = rack.post(kRack, ws.clock().today(), progress);
    const double postMs = ms(timer);
    if (!prepared || outcome != RackFeeding::PostOutcome::Posted || rack.postedCount() != housed) {
        std::fprintf(stderr, "rack feeding failed (%d posted): %s\n", rack.postedCount(),
                     qPrintable(prompter.lastError));
        return 1;
    }
    timer.restart();
    rack.resetPreparation();
    const double resetMs = ms(timer);
    std::printf("prep. feedings, %d tubs: %.1f ms\n", housed, prepMs);
    std::printf("post feedings, %d tubs: %.1f ms\n", rack.postedCount(), postMs);
    std::printf("prep + post: %.1f ms (target < 1000 ms) %s\n", prepMs + postMs,
                prepMs + postMs < 1000.0 ? "ok" : "TOO SLOW");
    std::printf("reset of the preparation: %.1f ms\n", resetMs);
    BenchTable::againstGoal(QStringLiteral("rack feeding of %1 tubs, prepared and posted").arg(rack.postedCount()),
                            prepMs + postMs, 1000);
    return 0;
}
