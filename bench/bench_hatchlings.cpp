// Timing of hatchling generation: 100 hatchlings of one egg clutch, each with its ID, lineage and animal code, then
// their labels queued as after a generation (the clutch's hatchlings listed, the label report run and laid out, one
// label per hatchling handed to the printer queue). Makes its own
// installation in a temporary folder; prints timings only. The target is under one second in all.
//
//   bench_hatchlings [--count N]     N hatchlings (default 100)

#include "bench_collection.h"
#include "bench_table.h"
#include "clutch_browser.h"
#include "hatchling_generation.h"
#include "hatchling_segments.h"
#include "progress.h"
#include "prompter.h"
#include "report_commands.h"
#include "report_pages.h"
#include "report_runner.h"
#include "workspace.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <cstdio>

namespace {

bool prepare(Workspace& ws, int count, QString* error)
{
    Database& db = ws.db();
    Transaction tx(db);
    const QList<std::pair<QString, QVariantList>> statements{
        {"INSERT INTO Species (CommonName, Species, ClutchPrefix, Hatchling) VALUES (?, ?, 'BP', 1)",
         {"Ball Python", "Python regius"}},
        {"INSERT INTO Master (Id, Name, Sex, Species, CommonName, DamID, SireID, Inactive) "
         "VALUES ('F001', 'Bella', 'F', 'Python regius', 'Ball Python', 'GD1', 'GS1', 0)",
         {}},
        {"INSERT INTO Master2 (Id, Damsource, Siresource) VALUES ('F001', 'a', 'b')", {}},
        {"INSERT INTO Master (Id, Name, Sex, Species, CommonName, Inactive) "
         "VALUES ('M001', 'Max', 'M', 'Python regius', 'Ball Python', 0)",
         {}},
        {"INSERT INTO Master2 (Id) VALUES ('M001')", {}},
        {"INSERT INTO Clutch (FemaleID, MaleID, ClutchID, Date, LiveOrEggs, TrackingGenerated, N_eggslaidtotal, "
         "FirstEggPiping, FinalNumberHatchlings, barcode) VALUES ('F001', 'M001', 'BP26-1*F001', '2026-07-10', "
         "'Eggs', 0, ?, '2026-09-05', ?, '00001')",
         {count, count}},
        {"UPDATE usersetup SET Name = 'Bench', s1text = 'RB', s1auto = 0, s1prompt = 0, s2auto = 1, s2num = 1, "
         "s2value = '1'",
         {}},
    };
    for (const auto& [sql, values] : statements) {
        if (!db.exec(sql, values, error))
            return false;
    }
    return tx.commit(error) && HatchlingSegments::setCount(ws.files(), 2, error) &&
           ws.files().writeLines(SettingFile::SegsDelimitIni, {QStringLiteral("1")}, error) &&
           ws.files().setSwitch(SettingFile::AutoPrintGenTrack, true, error);
}

} // namespace

/** The printer queue of the benchmark: counts the label pages handed to it. */
class CountingOutput : public ReportOutput
{
public:
    bool preview(const LaidOutReport& report, const ReportRequest&, QString*) override
    {
        pages += int(report.pages.size());
        return true;
    }
    bool print(const LaidOutReport& report, const QString&, QString*) override
    {
        pages += int(report.pages.size());
        return true;
    }
    int pages = 0;
};

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    int count = 100;
    const QStringList args = app.arguments();
    const qsizetype at = args.indexOf(QStringLiteral("--count"));
    if (at >= 0 && at + 1 < args.size())
        count = args.at(at + 1).toInt();

    QTemporaryDir dir;
    const QString installation = dir.path() + QStringLiteral("/installation/");
    QString error;
    QDir().mkpath(dir.path() + QStringLiteral("/home/"));
    Workspace ws(dir.path() + QStringLiteral("/home/"));
    if (!BenchCollection::createEmpty(ws, installation, "bench_hatchlings"))
        return 1;
    if (!prepare(ws, count, &error)) {
        std::fprintf(stderr, "cannot prepare the data: %s\n", qPrintable(error));
        return 1;
    }

    SilentPrompter prompter;
    NullProgress progress;
    QElapsedTimer timer;
    timer.start();
    HatchlingGeneration generation(ws, prompter, progress);
    const GenerationResult result = generation.run(QStringLiteral("F001"), QStringLiteral("BP26-1*F001"));
    const qint64 generated = timer.elapsed();
    if (result.outcome != GenerationResult::Outcome::Generated || result.createdIds.size() != count) {
        std::fprintf(stderr, "generation did not make %d hatchlings\n", count);
        return 1;
    }

    // The labels as the program queues them after a generation: the clutch's hatchlings from Master2, the label
    // request of the setup's format over their IDs, and the runner reading and laying out one label per hatchling,
    // handed to the printer queue (here, a counter).
    ClutchBrowser browser(ws);
    const std::optional<QStringList> ids = browser.hatchlingIds(QStringLiteral("BP26-1*F001"), &error);
    if (!ids || ids->size() != count) {
        std::fprintf(stderr, "the clutch's hatchlings were not found: %s\n", qPrintable(error));
        return 1;
    }
    const ReportRequest request =
        ReportCommands(ws).hatchlingLabels(ReportCommands::HatchlingLabels::AfterGeneration, *ids);
    CountingOutput queue;
    ReportRunner runner(ws, prompter, queue);
    const ReportRunner::Outcome outcome = runner.run(request);
    const qint64 total = timer.elapsed();
    if (outcome == ReportRunner::Outcome::Failed || outcome == ReportRunner::Outcome::Cancelled ||
        queue.pages != count) {
        std::fprintf(stderr, "the labels were not queued (%d pages): %s\n", queue.pages,
                     qPrintable(runner.lastError()));
        return 1;
    }
    std::printf("generated %d hatchlings (%s .. %s): %lld ms\n", count, qPrintable(result.createdIds.first()),
                qPrintable(result.createdIds.last()), static_cast<long long>(generated));
    std::printf("with %d labels laid out and queued: %lld ms (target under 1000 ms)\n", queue.pages,
                static_cast<long long>(total));
    BenchTable::againstGoal(QStringLiteral("%1 hatchlings generated, their labels queued").arg(count), double(total),
                            1000);
    return 0;
}
