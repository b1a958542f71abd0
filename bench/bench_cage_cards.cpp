// Prints 1,000 4x6 cage cards, each with a photo and a barcode, to a PDF through the shipped cagecards4x6.rpt, and
// times each step. The promise: under 10 s from reading the definition to the finished file (release build).
#include "bench_photo.h"
#include "bench_table.h"
#include "database.h"
#include "demo_rows.h"
#include "installation.h"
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
#include <QTemporaryDir>
#include <cstdio>

namespace {

constexpr int kCards = 1000;

bool fill(Workspace& ws, QString* error)
{
    Database& db = ws.db();
    Transaction tx(db, Transaction::Mode::Immediate);
    for (int k = 0; k < kCards; ++k) {
        const QString id = QStringLiteral("BP%1").arg(k + 1, 5, 10, QLatin1Char('0'));
        const QVariantMap master = DemoRows::fields(
            {QStringLiteral("Id"), QStringLiteral("Name"), QStringLiteral("Species"), QStringLiteral("CommonName"),
             QStringLiteral("Morph"), QStringLiteral("Sex"), QStringLiteral("DOB"), QStringLiteral("SireName"),
             QStringLiteral("DamName"), QStringLiteral("Locality")},
            {id, QStringLiteral("Snake %1").arg(k + 1), QStringLiteral("Python regius"), QStringLiteral("Ball Python"),
             QStringLiteral("Pastel Clown"), k % 2 ? QStringLiteral("F") : QStringLiteral("M"),
             QStringLiteral("2023-06-%1").arg(1 + k % 28, 2, 10, QLatin1Char('0')), QStringLiteral("Apollo"),
             QStringLiteral("Hera"), QStringLiteral("Ghana")});
        const QVariantMap master2 = DemoRows::fields({QStringLiteral("FeedingInterval")}, {7});
        if (!DemoRows::insertAnimal(db, master, master2, error))
            return false;
        if (!db.exec(QStringLiteral("INSERT INTO Photos (Id, Stamp, Photo, DateTaken, Cardphoto, cofo) "
                                    "VALUES (?, ?, ?, ?, 1, 0)"),
                     {id, QStringLiteral("20240101120000"), benchPhotoJpeg(k), QStringLiteral("2024-01-01")}, error))
            return false;
        for (int a = 0; a < 6; ++a) {
            if (!db.exec(QStringLiteral("INSERT INTO Activity (Id, Date, Activity, FoodType, FoodState, FoodQty, "
                                        "Regurge, FoodRefused, Stamp) VALUES (?, ?, 'Feed', 'Small Rat', 'FT', 1, "
                                        "0, 0, ?)"),
                         {id, QStringLiteral("2024-05-%1").arg(1 + a * 4, 2, 10, QLatin1Char('0')),
                          QStringLiteral("202405%1120000").arg(1 + a * 4, 2, 10, QLatin1Char('0'))},
                         error))
                return false;
        }
    }
    return tx.commit(error);
}

double seconds(QElapsedTimer& t)
{
    const double s = double(t.nsecsElapsed()) / 1e9;
    t.restart();
    return s;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    QTemporaryDir dir;
    Workspace ws(QDir(dir.path()).filePath(QStringLiteral("program")));
    const QString installation = QDir(dir.path()).filePath(QStringLiteral("installation"));
    QString error;
    if (!Installation::create(installation, &error)) {
        std::fprintf(stderr, "bench_cage_cards: %s\n", qPrintable(error));
        return 1;
    }
    ws.setInstallationPath(installation);
    QElapsedTimer t;
    t.start();
    if (!ws.db().open(ws.databaseFile(), false, &error) || !fill(ws, &error)) {
        std::fprintf(stderr, "bench_cage_cards: %s\n", qPrintable(error));
        return 1;
    }
    std::printf("%d animals with a photo, a code and six feedings made in %.2f s\n", kCards, seconds(t));

    QElapsedTimer total;
    total.start();
    const QString file = ReportLocator::find(QStringLiteral("cagecards4x6.rpt"), ws.installationPath(), &error);
    QFile definitionFile(file);
    if (file.isEmpty() || !definitionFile.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "bench_cage_cards: %s\n", qPrintable(error));
        return 1;
    }
    const auto report = ReportDefinition::read(definitionFile.readAll(), &error);
    const auto rows =
        report ? ReportQuery::run(ws.db(), *report, QString(), {}, ws.clock().today(), &error) : std::nullopt;
    if (!rows) {
        std::fprintf(stderr, "bench_cage_cards: %s\n", qPrintable(error));
        return 1;
    }
    const double read = seconds(t);
    ReportLayout::Context context;
    context.db = &ws.db();
    context.installationPath = ws.installationPath();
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
    const double all = double(total.nsecsElapsed()) / 1e9;
    std::printf("cage cards 4x6: %lld pages, %.1f MB; read %.2f s, laid out %.2f s, PDF %.2f s; total %.2f s "
                "(goal < 10 s: %s)\n",
                qlonglong(pages->pages.size()), double(QFileInfo(pdf).size()) / 1e6, read, laid, painted, all,
                all < 10 ? "met" : "NOT met");
    BenchTable::againstGoal(QStringLiteral("%1 4x6 cage cards with photo and barcode to PDF").arg(pages->pages.size()),
                            all * 1000, 10000);
    return all < 10 ? 0 : 2;
}
