// Prints 1,000 4x6 cage cards, each with a photo and a barcode, to a PDF through the shipped cagecards4x6.rpt, and
// times each step: the first 1,000 animals (in ID order) of a large collection made by bench_generate that have a
// cage card photo, chosen by the report's selection. The promise: under 10 s from reading the definition to the
// finished file (release build).
//
//   bench_cage_cards INSTALL
#include "bench_collection.h"
#include "bench_table.h"
#include "database.h"
#include "report_definition.h"
#include "report_layout.h"
#include "report_locator.h"
#include "report_painter.h"
#include "report_query.h"
#include "workspace.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// An upper bound on the number of cards; if fewer animals have a card photo, there are fewer
// cards.
constexpr int kCards = 1000;

/** The selection of the first animals with a cage card photo: {Master.Id} in ["...", ...]. */
QString cardSelection(Database& db, int* count, QString* error)
{
    QSqlQuery q;
    QStringList ids;
    // If the select fails, the empty selection is returned and count is left unchanged, and main
    // set it to 0.
    if (!db.select(q,
                   QStringLiteral("SELECT Id FROM Master m WHERE EXISTS (SELECT 1 FROM Photos p WHERE p.Id = m.Id AND "
                                  "p.Cardphoto = 1) ORDER BY Id LIMIT ?"),
                   {kCards}, error))
        return {};
    // Each ID is put in double quotes with any inner quotes doubled, so a"b becomes "a""b"; with
    // the IDs A1 and A2 the result is {Master.Id} in ["A1", "A2"].
    while (q.next())
        ids << QLatin1Char('"') + q.value(0).toString().replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
                   QLatin1Char('"');
    *count = int(ids.size());
    return QStringLiteral("{Master.Id} in [%1]").arg(ids.join(QStringLiteral(", ")));
}

// Returns the time since the last start or restart and then restarts, so successive calls give the
// length of each step in turn.
double seconds(QElapsedTimer& t)
{
    const double s = double(t.nsecsElapsed()) / 1e9;
    t.restart();
    return s;
}

} // namespace

int main(int argc, char** argv)
{
    // Keeps a platform that is already set in the environment, and uses offscreen otherwise.
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    if (app.arguments().size() != 2) {
        std::fprintf(stderr, "bench_cage_cards: expected the installation folder made by bench_generate\n");
        return 1;
    }
    QTemporaryDir dir;
    Workspace ws(QDir(dir.path()).filePath(QStringLiteral("program")));
    if (!BenchCollection::open(ws, app.arguments().at(1), "bench_cage_cards"))
        return 1;
    QString error;
    int cards = 0;
    const QString selection = cardSelection(ws.db(), &cards, &error);
    // A count of 0 covers two cases: a failed select, when error holds the reason, and a
    // collection with no card photo, when error is empty.
    if (cards == 0) {
        std::fprintf(stderr, "bench_cage_cards: no animal of the collection has a cage card photo %s\n",
                     qPrintable(error));
        return 1;
    }
    std::printf("%d animals with a cage card photo chosen\n", cards);
    // Both timers start after the selection query, so choosing the animals is not counted.
    QElapsedTimer t;
    t.start();

    QElapsedTimer total;
    total.start();
    const QString file = ReportLocator::find(QStringLiteral("cagecards4x6.rpt"), ws.installationPath(), &error);
    QFile definitionFile(file);
    // A path that was not found and a file that cannot be opened both end here, with whatever
    // error holds.
    if (file.isEmpty() || !definitionFile.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "bench_cage_cards: %s\n", qPrintable(error));
        return 1;
    }
    const auto report = ReportDefinition::read(definitionFile.readAll(), &error);
    // The query runs only on a parsed definition, so rows is empty when either step fails, and one
    // message covers both.
    const auto rows =
        report ? ReportQuery::run(ws.db(), *report, selection, {}, ws.clock().today(), &error) : std::nullopt;
    if (!rows) {
        std::fprintf(stderr, "bench_cage_cards: %s\n", qPrintable(error));
        return 1;
    }
    // read covers locating and parsing the definition and running its query.
    const double read = seconds(t);
    ReportLayout::Context context;
    context.db = &ws.db();
    context.installationPath = ws.installationPath();
    // The print date comes from the real clock, while the query's today comes from the workspace
    // clock.
    context.printDate = QDateTime::currentDateTime();
    const auto pages = ReportLayout::layOut(*report, *rows, context, &error);
    if (!pages) {
        std::fprintf(stderr, "bench_cage_cards: %s\n", qPrintable(error));
        return 1;
    }
    const double laid = seconds(t);
    const QString pdf = QDir(dir.path()).filePath(QStringLiteral("cards.pdf"));
    if (!ReportPainter::writePdf(*pages, pdf, &error)) {
        std::fprintf(stderr, "bench_cage_cards: %s\n", qPrintable(error));
        return 1;
    }
    const double painted = seconds(t);
    // all runs from just before the definition is located, so it also covers the time between the
    // three steps.
    const double all = double(total.nsecsElapsed()) / 1e9;
    std::printf("cage cards 4x6: %lld pages, %.1f MB; read %.2f s, laid out %.2f s, PDF %.2f s; total %.2f s "
                "(goal < 10 s: %s)\n",
                qlonglong(pages->pages.size()), double(QFileInfo(pdf).size()) / 1e6, read, laid, painted, all,
                all < 10 ? "met" : "NOT met");
    BenchTable::againstGoal(QStringLiteral("%1 4x6 cage cards with photo and barcode to PDF").arg(pages->pages.size()),
                            all * 1000, 10000);
    // Exit code 2 marks a missed goal, kept apart from 1 for a failure.
    return all < 10 ? 0 : 2;
}
