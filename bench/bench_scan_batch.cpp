// A night's scanning: a batch of 10,000 scanned lines (feedings with a food item, sheds, weights, defecations and
// batch refusals) parsed into a station's rows and posted as activities with the feeder stock drawn down, on a copy
// of a large collection made by bench_generate. The target is parse and post together in under 2 s. The copy is
// made in a temporary folder, so the collection itself is not changed; prints timings only.
//
//   bench_scan_batch INSTALL [--lines N]

#include "bench_collection.h"
#include "bench_table.h"
#include "codes.h"
#include "demo_rows.h"
#include "installation.h"
#include "scan_batch.h"
#include "scan_posting.h"
#include "workspace.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>

namespace {

const QString kStation = QStringLiteral("Station01");
const QString kFoodCode = QStringLiteral("90001");

bool fail(const QString& error)
{
    std::fprintf(stderr, "bench_scan_batch: %s\n", error.toUtf8().constData());
    return false;
}

/** Every animal coded (when the collection has no codes yet) and a food item with a code and plenty of stock. */
bool prepare(Workspace& ws)
{
    QString error;
    // Other benchmarks add an index of their own to the collection; the program's layout has only its own.
    if (!Installation::ensureIndexes(ws.db(), &error) ||
        !ws.db().exec(QStringLiteral("DROP INDEX IF EXISTS bench_Activity_Id_Date_Stamp"), {}, &error))
        return fail(error);
    const QVariant coded = ws.db().scalar(QStringLiteral("SELECT COUNT(*) FROM mastercodes"), {}, &error);
    if (!error.isEmpty())
        return fail(error);
    if (coded.toInt() == 0 && !Codes::renumberAnimals(ws.db(), &error))
        return fail(error);
    if (!ws.db().exec(QStringLiteral("DELETE FROM fooditems WHERE code = ?"), {kFoodCode}, &error) ||
        !ws.db().exec(QStringLiteral("INSERT INTO fooditems (Itemname, code, Onhand, Value) VALUES (?, ?, ?, ?)"),
                      {QStringLiteral("Bench Mouse"), kFoodCode, 1000000, 1500000.0}, &error))
        return fail(error);
    return true;
}

/**
 * The scanned lines: codes of the first animals in turn, each with one command; every 50th line starts a batch
 * refusal run of the codes after it.
 */
QStringList scanLines(Workspace& ws, int count)
{
    QString error;
    QStringList codes;
    QSqlQuery q;
    if (ws.db().select(q, QStringLiteral("SELECT Code FROM mastercodes ORDER BY Code LIMIT 10000"), {}, &error))
        while (q.next())
            codes << q.value(0).toString();
    if (codes.isEmpty())
        return {};
    const QString sep = ws.scan.tokenSeparator;
    const QStringList commands = {QStringLiteral("FEED") + kFoodCode + sep, QStringLiteral("SHED") + sep,
                                  QStringLiteral("WGHT") + sep + QStringLiteral("350"), QStringLiteral("DEFE") + sep,
                                  QStringLiteral("FEED") + kFoodCode + sep + QStringLiteral("STATEFT") + sep};
    QStringList lines;
    for (int n = 0; lines.size() < count; ++n) {
        const QString& code = codes.at(n % codes.size());
        if (n % 50 == 49) {
            lines << QStringLiteral("REFU") + sep << code; // a refusal run of one code, ended by the next line
            continue;
        }
        lines << code + commands.at(n % commands.size());
    }
    lines.resize(count);
    return lines;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Times a scan batch parsed and posted on a large collection."));
    parser.addHelpOption();
    const QCommandLineOption linesOption(QStringLiteral("lines"), QStringLiteral("Scanned lines."), QStringLiteral("N"),
                                         QStringLiteral("10000"));
    parser.addOption(linesOption);
    parser.addPositionalArgument(QStringLiteral("INSTALL"), QStringLiteral("an installation made by bench_generate"));
    parser.process(app);
    if (parser.positionalArguments().size() != 1) {
        std::fprintf(stderr, "bench_scan_batch: expected the installation folder; see --help\n");
        return 1;
    }
    QTemporaryDir copy;
    QTemporaryDir home;
    Workspace ws(home.path());
    if (!BenchCollection::openCopy(ws, parser.positionalArguments().at(0), copy.path(), "bench_scan_batch") ||
        !prepare(ws))
        return 1;
    ws.feederTracking = true;
    const QStringList lines = scanLines(ws, qMax(1, parser.value(linesOption).toInt()));
    if (lines.isEmpty()) {
        std::fprintf(stderr, "bench_scan_batch: the collection has no animals\n");
        return 1;
    }

    KeepingPrompter prompter;
    ScanBatch batch(ws, prompter);
    ScanPosting posting(ws, prompter);
    QElapsedTimer t;
    t.start();
    const std::optional<ScanParseResult> parsed = batch.parse(kStation, lines);
    const double parseMs = t.nsecsElapsed() / 1e6;
    if (!parsed) {
        std::fprintf(stderr, "bench_scan_batch: the parse failed: %s\n", prompter.lastError.toUtf8().constData());
        return 1;
    }
    QStringList log = parsed->log;
    t.restart();
    const ScanPosting::Outcome outcome = posting.post(kStation, ws.clock().today(), FeederState::Live, log);
    const double postMs = t.nsecsElapsed() / 1e6;
    if (outcome != ScanPosting::Outcome::Complete && outcome != ScanPosting::Outcome::CheckLog) {
        std::fprintf(stderr, "bench_scan_batch: nothing was posted: %s\n", prompter.lastError.toUtf8().constData());
        return 1;
    }
    std::printf("%d lines parsed into %lld rows     %8.1f ms\n", int(lines.size()),
                static_cast<long long>(parsed->rows.size()), parseMs);
    std::printf("posted (%lld log lines)              %8.1f ms\n", static_cast<long long>(log.size()), postMs);
    const double total = parseMs + postMs;
    std::printf("parse and post                        %8.1f ms  (target < 2000 ms: %s)\n", total,
                total < 2000 ? "met" : "MISSED");
    BenchTable::againstGoal(QStringLiteral("scan batch of %1 lines, parsed and posted").arg(lines.size()), total, 2000);
    return 0;
}
