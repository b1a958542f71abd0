/*
 * Builds a new installation in a temporary folder, makes a 30 x 32 rack and houses 900 animals in
 * tubs 1 to 900, flagging every third one. It then times ten rounds of opening
 * RackOperationsWindow and choosing the rack again. Each series is reported by its 95th percentile
 * against a 200 ms budget.
 */
#include "bench_table.h"
#include "database.h"
#include "installation.h"
#include "prompter.h"
#include "rack_operations_window.h"
#include "rack_placement.h"
#include "rack_store.h"
#include "workspace.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

namespace {

// Sorts the times and takes the median at index size/2 and the 95th percentile at
// floor(size*0.95), clamped to the last index. With 10 samples that index is 9, so the 95th
// percentile equals the maximum.
void report(const char* what, QList<double> ms, double budgetMs)
{
    std::sort(ms.begin(), ms.end());
    const double median = ms.at(ms.size() / 2);
    const double p95 = ms.at(qMin(ms.size() - 1, qsizetype(ms.size() * 0.95)));
    std::printf("%-44s median %8.2f ms  p95 %8.2f ms  max %8.2f ms  (budget %.0f ms: %s)\n", what, median, p95,
                ms.last(), budgetMs, p95 <= budgetMs ? "met" : "MISSED");
    BenchTable::againstGoal(QStringLiteral("%1 (p95 of %2)").arg(QLatin1String(what)).arg(ms.size()), p95, budgetMs);
}

} // namespace

// Times the rack window on a 30 x 32 rack (960 tubs, most of them housing an animal): from opening the window to its
// first paint, and choosing the rack again with the grid repainted.
int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const QString installation = dir.path() + QStringLiteral("/installation/");
    QString error;
    if (!Installation::create(installation, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    Workspace ws(dir.path() + QStringLiteral("/home/"));
    ws.setInstallationPath(installation);
    if (!ws.db().open(ws.databaseFile(), false, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    SilentPrompter prompter;
    const QString rackId = QStringLiteral("Big Rack");
    if (!RackStore(ws.db(), prompter).create(rackId, QStringLiteral("30"), QStringLiteral("32"))) {
        std::fprintf(stderr, "The rack could not be made.\n");
        return 1;
    }
    {
        Transaction tx(ws.db(), Transaction::Mode::Immediate);
        // All 1800 statements share one immediate transaction. Tub numbers 1 to 900 receive
        // animals, and tubs 901 to 960 stay empty.
        for (int n = 1; n <= 900; ++n) {
            const QString id = QStringLiteral("BR-%1").arg(n, 4, 10, QLatin1Char('0'));
            ws.db().exec(QStringLiteral("INSERT INTO Master (Id, Name, Morph) VALUES (?, ?, 'Pastel Spider')"),
                         {id, QStringLiteral("Animal ") + QString::number(n)});
            ws.db().exec(QStringLiteral("UPDATE tubs SET Animalid = ?, morph = 'Pastel Spider', Flagged = ? WHERE "
                                        "Rackid = ? AND Tubid = ?"),
                         {id, n % 3 == 0 ? 1 : 0, rackId, n});
        }
        tx.commit();
    }

    QList<double> open;
    QList<double> choose;
    for (int round = 0; round < 10; ++round) {
        QElapsedTimer t;
        t.start();
        // Choosing the rack before show makes the first paint include the grid. repaint paints at
        // once, so the measured time includes the painting.
        auto* window = new RackOperationsWindow(ws, prompter, nullptr, {});
        window->selectRack(rackId);
        window->show();
        window->repaint();
        open << t.nsecsElapsed() / 1e6;
        t.restart();
        window->selectRack(rackId);
        window->repaint();
        choose << t.nsecsElapsed() / 1e6;
        // Processing events lets the close be handled before the next round opens a new window.
        window->close();
        QApplication::processEvents();
    }
    report("Rack window, 960 tubs: open and paint", open, 200);
    report("Rack window, 960 tubs: choose and repaint", choose, 200);
    return 0;
}
