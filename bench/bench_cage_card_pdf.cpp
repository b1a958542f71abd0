/*
 * Times how long ReportPainter::writePdf takes to write 1,000 hand-built cage card pages to a PDF.
 * main decodes the photos and builds every LaidOutPage first, without timing them, and then times
 * only the write into a temporary folder. card() puts a frame, the photo, a rule, text items from
 * text() and a barcode on each 288 x 432 point page, which is 4 x 6 inches at 72 points per inch.
 * --cards and --photos change the counts, and when there are fewer photos than cards the photos
 * are reused in turn.
 */
#include "bench_photo.h"
#include "bench_table.h"
#include "report_painter.h"

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPainter>
#include <QTemporaryDir>
#include <cstdio>

// Cage cards to PDF: 1,000 4 x 6 inch cards laid out by hand, each with its own photo (an 800 x 600 JPEG, decoded
// as the layout would), texts and a barcode of the animal's code, written with the report painter.

namespace {

/** A distinct photo, decoded as the layout hands it over. */
QImage photo(int n)
{
    return QImage::fromData(benchPhotoJpeg(n), "JPEG");
}

// The size defaults to 10 and the weight to regular, which is the body text of a card.
PageItem text(const QRectF& rect, const QString& value, double size = 10, bool bold = false)
{
    PageItem item;
    item.type = PageItem::Type::Text;
    item.rect = rect;
    item.text = value;
    item.font.size = size;
    item.font.bold = bold;
    return item;
}

// The frame is inset 9 points on each side (9 + 270 + 9 = 288), the rule is a line of zero height
// at y = 162, and the barcode for n = 7 reads "BP-2024-0007".
LaidOutPage card(int n, const QImage& image)
{
    LaidOutPage page;
    page.size = QSizeF(288, 432);
    PageItem frame;
    frame.type = PageItem::Type::Box;
    frame.rect = QRectF(9, 9, 270, 414);
    frame.thickness = 1.5;
    PageItem picture;
    picture.type = PageItem::Type::Image;
    picture.rect = QRectF(18, 18, 180, 135);
    picture.image = image;
    PageItem rule;
    rule.type = PageItem::Type::Line;
    rule.rect = QRectF(18, 162, 252, 0);
    PageItem barcode;
    barcode.type = PageItem::Type::Barcode;
    barcode.rect = QRectF(36, 354, 216, 60);
    barcode.text = QStringLiteral("BP-2024-%1").arg(n, 4, 10, QLatin1Char('0'));
    page.items = {
        frame,
        picture,
        text(QRectF(204, 18, 66, 14), QStringLiteral("ID %1").arg(n), 10, true),
        text(QRectF(204, 36, 66, 40), QStringLiteral("Python regius")),
        rule,
        text(QRectF(18, 168, 252, 18), QStringLiteral("Pastel Clown het. Pied #%1").arg(n), 14, true),
        text(QRectF(18, 190, 126, 14), QStringLiteral("Sex: Female")),
        text(QRectF(144, 190, 126, 14), QStringLiteral("Hatched: 2024-06-%1").arg(n % 28 + 1, 2, 10, QLatin1Char('0'))),
        text(QRectF(18, 208, 252, 14), QStringLiteral("Sire: BP-2019-0042 Pastel Clown")),
        text(QRectF(18, 226, 252, 14), QStringLiteral("Dam: BP-2020-0107 Pied het. Clown")),
        text(QRectF(18, 250, 252, 90),
             QStringLiteral("Feeds on frozen-thawed rats every 10 days; refused twice in winter. Shed "
                            "complete on the last check, weight steady.")),
        barcode};
    return page;
}

} // namespace

int main(int argc, char** argv)
{
    // Always forces the offscreen platform, so the run needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    int cards = 1000;
    int photos = 1000;
    const QStringList args = app.arguments();
    // A flag counts only when a value follows it; a value that is not a number converts to 0.
    for (qsizetype i = 1; i + 1 < args.size(); ++i) {
        if (args.at(i) == QLatin1String("--cards"))
            cards = args.at(i + 1).toInt();
        if (args.at(i) == QLatin1String("--photos"))
            photos = args.at(i + 1).toInt();
    }
    // Clamps photos to the range 1 to cards: --cards 50 with 1,000 photos decodes only 50, and 0
    // photos becomes 1, which keeps the i % photos below from dividing by zero.
    photos = std::max(1, std::min(photos, cards));

    QElapsedTimer prepare;
    prepare.start();
    QList<QImage> images;
    for (int i = 0; i < photos; ++i)
        images << photo(i);
    LaidOutReport report;
    report.title = QStringLiteral("Cage Cards");
    report.pageSize = QSizeF(288, 432);
    for (int i = 0; i < cards; ++i)
        report.pages << card(i + 1, images.at(i % photos));
    std::printf("%d cards with %d distinct photos prepared in %.1f s (not timed)\n", cards, photos,
                prepare.elapsed() / 1000.0);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("cagecards4x6.pdf"));
    QElapsedTimer timer;
    timer.start();
    QString error;
    if (!ReportPainter::writePdf(report, path, &error)) {
        std::fprintf(stderr, "bench_cage_card_pdf: %s\n", qPrintable(error));
        return 1;
    }
    const double seconds = timer.nsecsElapsed() / 1e9;
    // The budget counts as met only when the time is strictly under 10 s; the goal table gets the
    // same time in milliseconds, compared against 10,000.
    std::printf("%-44s %8.2f s  (%.1f MB; budget 10 s: %s)\n", "cage cards 4x6 to PDF", seconds,
                QFileInfo(path).size() / 1e6, seconds < 10 ? "met" : "MISSED");
    BenchTable::againstGoal(QStringLiteral("%1 4x6 cage cards laid out by hand, painted to PDF").arg(cards),
                            seconds * 1000, 10000);
    return 0;
}
