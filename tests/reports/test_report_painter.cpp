/*
 * Tests ReportPainter, which draws laid-out pages (a LaidOutPage holding PageItem values) as
 * images through renderPage(page, dpi), as PDF files through writePdf(report, path, &error), and
 * on a QPrinter through print(report, printer, &error). Image results are checked pixel by pixel
 * with boundsOf, px, isInk and isWhite. PDF results are checked by running pdftoppm, pdftotext and
 * pdfinfo, and barcodes are compared with what BarcodeReader's scan decodes from a saved PNG. Each
 * test builds its own pages with textItem, barcodeItem and pageOf and keeps every file in a
 * QTemporaryDir.
 */
#include "barcode_reader.h"
#include "qt_printers.h"
#include "report_painter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A roll label of 2.25 x 1.25 inches, in points.
const QSizeF kLabel(162, 90);

// Only type, rect, text and align are set; every other PageItem field keeps its default, which a
// test can override afterwards, as TextFormats does with font and color.
PageItem textItem(const QRectF& rect, const QString& text, ReportItem::Align align = ReportItem::Align::Left)
{
    PageItem item;
    item.type = PageItem::Type::Text;
    item.rect = rect;
    item.text = text;
    item.align = align;
    return item;
}

// The barcode data goes in item.text, the same field a text item uses. showText defaults to true,
// so the human-readable line is requested unless a test passes false.
PageItem barcodeItem(const QRectF& rect, const QString& data, bool showText = true)
{
    PageItem item;
    item.type = PageItem::Type::Barcode;
    item.rect = rect;
    item.text = data;
    item.showText = showText;
    return item;
}

// The page carries its own size, apart from LaidOutReport::pageSize; the tests always give both
// the same value.
LaidOutPage pageOf(const QSizeF& size, const QList<PageItem>& items)
{
    LaidOutPage page;
    page.size = size;
    page.items = items;
    return page;
}

// Dark by Qt's weighted grey level, (11r + 16g + 5b) / 32. Pure red gives 87 and pure blue gives
// 39, so both count as ink, but the yellow fill (255, 255, 0) gives 215 and does not.
bool isInk(QRgb pixel)
{
    return qGray(pixel) < 128;
}

// The alpha byte is masked off and all three colour channels must be 255. Any anti-aliased edge
// pixel therefore counts as not white, which makes this stricter than isInk.
bool isWhite(QRgb pixel)
{
    return (pixel & 0xffffff) == 0xffffff;
}

/** The smallest rectangle (in pixels) holding every pixel the test counts, within the area given. */
QRect boundsOf(const QImage& image, const std::function<bool(QRgb)>& counts, QRect area = QRect())
{
    // QRect() is null, so the default argument means the whole image.
    if (area.isNull())
        area = image.rect();
    // This starts invalid and stays invalid when no pixel matches, and the tests read isValid() as
    // "something was drawn". Uniting an invalid rect with a 1x1 rect yields just the 1x1 rect.
    QRect bounds;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (counts(image.pixel(x, y)))
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

/** A rect in points as pixels at 72 dpi (the tests render text and shapes at one pixel a point unless told). */
QRect px(const QRectF& points, double dpi = 72)
{
    // For example, (9, 18, 144, 66) at 203 dpi scales by 2.8194 to (25.375, 50.75, 406, 186.08).
    // toAlignedRect rounds outward to QRect(25, 50, 407, 187).
    const double s = dpi / 72;
    return QRectF(points.topLeft() * s, points.size() * s).toAlignedRect();
}

using BarcodeReader::run;
using BarcodeReader::scan;

} // namespace

// A label's barcode must scan as printed on a thermal label printer (203 dpi), at 300 dpi, and from the PDF.
TEST(ReportPainter, Code128OnARollLabelScans)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Each code goes through the same label layout, raster checks and PDF check.
    for (const QString& data : {QStringLiteral("A1B2C3D4E"), QStringLiteral("BP-2024-001")}) {
        const LaidOutPage page = pageOf(kLabel, {textItem(QRectF(9, 4, 144, 12), QStringLiteral("Ball python")),
                                                 barcodeItem(QRectF(9, 18, 144, 66), data)});
        for (const double dpi : {203.0, 300.0}) {
            SCOPED_TRACE(QStringLiteral("%1 at %2 dpi").arg(data).arg(dpi).toStdString());
            const QImage image = ReportPainter::renderPage(page, dpi);
            // Partial pixels round up. At 203 dpi, 2.25 x 203 = 456.75 gives 457 and 1.25 x 203 =
            // 253.75 gives 254. At 300 dpi the size is 675 x 375.
            EXPECT_EQ(image.size(), QSize(qCeil(2.25 * dpi), qCeil(1.25 * dpi)));
            // The same PNG path is overwritten on every pass.
            const QString png = dir.filePath(QStringLiteral("label.png"));
            ASSERT_TRUE(image.save(png));
            EXPECT_EQ(scan(png), data);
        }

        // The PDF path is tested separately, because the barcode is drawn into a PDF and then
        // rasterised by another program.
        LaidOutReport report;
        report.pageSize = kLabel;
        report.pages = {page};
        const QString pdf = dir.filePath(QStringLiteral("label.pdf"));
        QString error;
        ASSERT_TRUE(ReportPainter::writePdf(report, pdf, &error)) << error.toStdString();
        // -singlefile makes pdftoppm write fromPdf.png with no page-number suffix. run's result is
        // not checked here; a failed conversion shows up as a scan mismatch.
        run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-png"),
                                         QStringLiteral("-singlefile"), pdf, dir.filePath(QStringLiteral("fromPdf"))});
        EXPECT_EQ(scan(dir.filePath(QStringLiteral("fromPdf.png"))), data) << data.toStdString();
    }
}

TEST(ReportPainter, BarcodeTextUnderTheBarsOnlyWhenAsked)
{
    // At 72 dpi the rect covers pixel rows 9 to 80 and columns 9 to 152.
    const QRectF rect(9, 9, 144, 72);
    for (const bool showText : {true, false}) {
        const QImage image =
            ReportPainter::renderPage(pageOf(kLabel, {barcodeItem(rect, "BP-2024-001", showText)}), 72);
        // Rows of the rect with ink: bars from the top, then, with the text, a blank gap and the text's rows.
        QList<int> inkRows;
        // Each row is tested only inside the rect's columns, so ink elsewhere on the page does not
        // count.
        for (int y = 0; y < image.height(); ++y)
            if (boundsOf(image, isInk, QRect(9, y, 144, 1)).isValid())
                inkRows << y;
        ASSERT_FALSE(inkRows.isEmpty());
        EXPECT_EQ(inkRows.first(), 9);
        // The inked rows are contiguous exactly when last - first + 1 equals their count. For
        // example, rows 9 to 80 all inked give 72 == 72, so there is no gap.
        const bool gap = inkRows.last() - inkRows.first() + 1 != inkRows.size();
        EXPECT_EQ(gap, showText) << showText;
        EXPECT_NEAR(inkRows.last(), 80, 2) << "bars or text reach the bottom of the rect";
        // More than 55 of the rect's 72 rows must hold ink.
        EXPECT_GT(inkRows.size(), 55) << "the bars take most of the height";
        // Nothing dark may appear in the 9-pixel strip left of the rect, so the bars start no
        // earlier than the rect's left edge.
        EXPECT_FALSE(boundsOf(image, isInk).intersects(QRect(0, 0, 9, 90))); // the left margin stays clean
    }
}

// Data a Code 128 symbol cannot carry draws a visible error in the rect (no crash, nothing that would scan).
TEST(ReportPainter, BarcodeOfDataItCannotEncodeShowsAnError)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QRectF rect(9, 9, 144, 72);
    // Two inputs that are expected to be unencodable: one with non-Latin characters, and 200
    // digits followed by non-ASCII characters.
    for (const QString& data :
         {QStringLiteral("蛇-01"), QString(200, QLatin1Char('7')).append(QStringLiteral("é蛇"))}) {
        PageItem item = barcodeItem(rect, data);
        const QImage image = ReportPainter::renderPage(pageOf(kLabel, {item}), 203);
        // Red here means a red channel above 200 and green below 80; blue is not checked.
        const QRect red = boundsOf(image, [](QRgb p) { return qRed(p) > 200 && qGreen(p) < 80; });
        EXPECT_TRUE(red.isValid());
        // The page is rendered at 203 dpi, so the rect is converted at the same dpi. It is then
        // widened by one pixel on each side to allow for anti-aliased edges.
        EXPECT_TRUE(px(rect, 203).adjusted(-1, -1, 1, 1).contains(red));
        const QString png = dir.filePath(QStringLiteral("error.png"));
        ASSERT_TRUE(image.save(png));
        // An error drawing must not decode as any barcode, so scan is expected to return an empty
        // string.
        EXPECT_EQ(scan(png), QString());
    }
    // An empty code leaves the place blank.
    const QImage blank = ReportPainter::renderPage(pageOf(kLabel, {barcodeItem(rect, QString())}), 72);
    // Every pixel must stay pure white, so an empty code draws no error marker either.
    EXPECT_FALSE(boundsOf(blank, [](QRgb p) { return !isWhite(p); }).isValid());
}

TEST(ReportPainter, TextAlignsInItsRect)
{
    // The rect's horizontal middle is 20 + 150 = 170 and its vertical middle is 30, the values
    // checked below.
    const QRectF rect(20, 20, 300, 20);
    struct Case
    {
        ReportItem::Align align;
        int left;
        int right;
    };
    // Expected ink: left from the rect's left edge, right up to its right edge, centre around its middle.
    for (const Case& c : {Case{ReportItem::Align::Left, 20, -1}, Case{ReportItem::Align::Right, -1, 320},
                          Case{ReportItem::Align::Center, -1, -1}}) {
        const QImage image =
            ReportPainter::renderPage(pageOf(QSizeF(340, 60), {textItem(rect, QStringLiteral("HHHH"), c.align)}), 72);
        const QRect ink = boundsOf(image, isInk);
        ASSERT_TRUE(ink.isValid());
        if (c.left >= 0) {
            EXPECT_NEAR(ink.left(), c.left, 3);
        }
        if (c.right >= 0) {
            // ink.right() is the last inked column, so adding 1 gives the exclusive edge to
            // compare with 320.
            EXPECT_NEAR(ink.right() + 1, c.right, 3);
        }
        if (c.left < 0 && c.right < 0) {
            EXPECT_NEAR(ink.center().x(), 170, 3);
        }
        EXPECT_NEAR(ink.center().y(), 30, 2) << "one line is centred vertically";
        EXPECT_GT(ink.width(), 25);
        // Together with the lower bound, this limits four capitals to 25–60 pixels at 72 dpi.
        EXPECT_LT(ink.width(), 60) << "10 point capitals";
    }
}

// Nothing printed is ever cut: a one-line rect holds the whole text on one line, in a smaller font where the text
// is wider than the rect; a taller rect wraps between words only, never inside one (an ID), and makes the font
// smaller until every line fits. Read back from the PDF, every word is there and an ID stands on one line.
TEST(ReportPainter, TextPrintsWholeInItsRectNeverCut)
{
    const QString longText = QStringLiteral("Python regius, pastel clown het. pied, from the spring clutch of 2024");
    const QString id = QStringLiteral("WC-2018-0042-PASTEL-CLOWN-HET-PIED-FEMALE-0001");
    // 100 x 14 points is 200 x 28 pixels at 144 dpi.
    const QRectF oneLine(20, 20, 100, 14);
    const QImage image = ReportPainter::renderPage(pageOf(QSizeF(200, 100), {textItem(oneLine, longText)}), 144);
    const QRect ink = boundsOf(image, [](QRgb p) { return !isWhite(p); });
    ASSERT_TRUE(ink.isValid());
    EXPECT_TRUE(px(oneLine, 144).contains(ink));
    // The text must cover more than 120 of the 200 pixels, so it has been shrunk, not clipped.
    EXPECT_GT(ink.width(), 120) << "the whole text across the width";
    // Under 20 pixels is under 10 points, so the text stays on one line in a smaller font.
    EXPECT_LT(ink.height(), 20) << "one line, in a smaller font";

    // A rect of several lines wraps the words instead, from the top.
    const QRectF tall(20, 20, 100, 60);
    const QImage wrapped = ReportPainter::renderPage(pageOf(QSizeF(200, 100), {textItem(tall, longText)}), 144);
    const QRect wrappedInk = boundsOf(wrapped, [](QRgb p) { return !isWhite(p); });
    EXPECT_TRUE(px(tall, 144).contains(wrappedInk));
    // More than 60 pixels (30 points) of height means more than one line.
    EXPECT_GT(wrappedInk.height(), 60) << "several lines";
    // The rect's top is 20 points, which is 40 pixels at 144 dpi.
    EXPECT_NEAR(wrappedInk.top(), 40, 8) << "wrapped text starts at the top";

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString pdf = dir.filePath(QStringLiteral("whole.pdf"));
    LaidOutReport report;
    report.pageSize = QSizeF(300, 300);
    // Four cases on one page: the ID alone in a narrow one-line rect, the long text in a small
    // box, "Paired with" followed by the ID, which must wrap before the ID, and the text twice
    // over in a wide one-line rect.
    report.pages << pageOf(report.pageSize,
                           {textItem(QRectF(10, 10, 100, 14), id), textItem(QRectF(10, 40, 60, 40), longText),
                            textItem(QRectF(10, 100, 60, 40), QStringLiteral("Paired with ") + id),
                            textItem(QRectF(10, 160, 280, 14), longText + QStringLiteral(" ") + longText)});
    QString error;
    ASSERT_TRUE(ReportPainter::writePdf(report, pdf, &error)) << error.toStdString();
    QProcess text;
    // "-" makes pdftotext write to standard output. The wait allows 30 seconds.
    text.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished(30000));
    const QString out = QString::fromUtf8(text.readAllStandardOutput());
    const QStringList lines = out.split(QLatin1Char('\n'));
    // The ID on a line of its own twice: in its one-line rect, and wrapped whole after "Paired with".
    EXPECT_EQ(lines.count(id), 2) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("Paired with"))) << out.toStdString();
    QString words = out;
    // Collapsing all whitespace, newlines included, joins the wrapped lines back into the original
    // sentence.
    words.replace(QRegularExpression(QStringLiteral("\\s+")), QStringLiteral(" "));
    EXPECT_TRUE(words.contains(longText)) << "every word of the wrapped text:\n" << out.toStdString();
    EXPECT_TRUE(words.contains(longText + QStringLiteral(" ") + longText)) << out.toStdString();
    EXPECT_FALSE(out.contains(QChar(0x2026))) << "nothing ends in an ellipsis";
}

TEST(ReportPainter, TextFormats)
{
    const QRectF rect(10, 10, 200, 40);
    PageItem plain = textItem(rect, QStringLiteral("Morelia"));
    // At 24 points, about 15 pixels of capital height or more is expected at 72 dpi.
    plain.font.size = 24;
    PageItem bold = plain;
    bold.font.bold = true;
    bold.color = QColor(0, 0, 255);
    // Returns the count of every non-white pixel (colour and anti-aliasing included) and the
    // bounds of the dark pixels only.
    const auto inkOf = [](const PageItem& item) {
        const QImage image = ReportPainter::renderPage(pageOf(QSizeF(220, 60), {item}), 72);
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                count += !isWhite(image.pixel(x, y));
        return std::make_pair(count, boundsOf(image, isInk));
    };
    const auto [plainCount, plainInk] = inkOf(plain);
    const auto [boldCount, boldInk] = inkOf(bold);
    EXPECT_GT(plainInk.height(), 15) << "24 points tall";
    // The bold blue text must have more than 20% more non-white pixels than the plain text.
    EXPECT_GT(boldCount, plainCount * 1.2);
    const QImage image = ReportPainter::renderPage(pageOf(QSizeF(220, 60), {bold}), 72);
    // The blue (0, 0, 255) text also counts as ink by grey level, but here its own colour is
    // checked.
    const QRect blue = boundsOf(image, [](QRgb p) { return qBlue(p) > 200 && qRed(p) < 60 && qGreen(p) < 60; });
    EXPECT_GT(blue.width(), 60);
}

TEST(ReportPainter, ImageKeepsItsProportionsCentred)
{
    // A 2:1 image placed in a square rect, so the fit is limited by its width.
    QImage wide(400, 200, QImage::Format_RGB32);
    wide.fill(Qt::red);
    PageItem item;
    item.type = PageItem::Type::Image;
    item.rect = QRectF(10, 10, 100, 100);
    item.image = wide;
    const QImage image = ReportPainter::renderPage(pageOf(QSizeF(120, 120), {item}), 72);
    const QRect red = boundsOf(image, [](QRgb p) { return qRed(p) > 200 && qGreen(p) < 60; });
    // The scale is min(100/400, 100/200) = 0.25, so the image is drawn 100 x 50 and centred
    // vertically: 10 + (100 - 50) / 2 = 35, giving QRect(10, 35, 100, 50).
    EXPECT_EQ(red, QRect(10, 35, 100, 50));

    // A null image leaves its rect blank.
    item.image = QImage();
    const QImage blank = ReportPainter::renderPage(pageOf(QSizeF(120, 120), {item}), 72);
    EXPECT_FALSE(boundsOf(blank, [](QRgb p) { return !isWhite(p); }).isValid());
}

// A large photo goes into a PDF at the resolution its place needs, and a picture on every page is embedded once.
TEST(ReportPainter, PdfEmbedsPicturesSmallAndOnce)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QImage photo(3000, 2000, QImage::Format_RGB32);
    // The noise comes from a fixed seed, so the photo and the PDF sizes are the same on every run.
    quint32 seed = 7;
    for (int y = 0; y < photo.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(photo.scanLine(y));
        for (int x = 0; x < photo.width(); ++x) {
            seed = seed * 1664525u + 1013904223u; // noise, which compresses badly
            // The upper 24 bits of the state become RGB, and the alpha byte is forced opaque.
            line[x] = 0xff000000u | (seed >> 8);
        }
    }
    PageItem item;
    item.type = PageItem::Type::Image;
    item.rect = QRectF(36, 36, 72, 48); // 1 inch wide: 300 pixels at 300 dpi
    item.image = photo;
    // Every call overwrites the same file and returns its size in bytes.
    const auto pdfSize = [&](int pages) {
        LaidOutReport report;
        report.pageSize = QSizeF(288, 432);
        for (int i = 0; i < pages; ++i)
            report.pages << pageOf(report.pageSize, {item});
        const QString path = dir.filePath(QStringLiteral("photos.pdf"));
        QString error;
        EXPECT_TRUE(ReportPainter::writePdf(report, path, &error)) << error.toStdString();
        return QFileInfo(path).size();
    };
    const qint64 one = pdfSize(1);
    // 300 x 200 x 3 bytes is 180,000 bytes raw, which fits under the limit; 3000 x 2000 x 3 bytes
    // is 18,000,000 and would not.
    EXPECT_LT(one, 600 * 1000) << "300 x 200 pixels, not 3000 x 2000";
    // Nineteen extra pages may add under 20,000 bytes in all, far less than another copy of the
    // picture.
    EXPECT_LT(pdfSize(20), one + 20 * 1000) << "the picture once, not once a page";
}

TEST(ReportPainter, BoxesAndLines)
{
    PageItem box;
    box.type = PageItem::Type::Box;
    box.rect = QRectF(10, 10, 40, 20);
    box.fill = QColor(255, 255, 0);
    // A thickness of 0 means no border at all.
    box.thickness = 0;
    PageItem framed = box;
    framed.rect = QRectF(60, 10, 40, 20);
    // The same yellow fill with a 2-point black border.
    framed.thickness = 2;
    framed.color = Qt::black;
    PageItem line;
    line.type = PageItem::Type::Line;
    // The line's rect runs from (10, 40) to (100, 70), so its centre is (55, 55).
    line.rect = QRectF(10, 40, 90, 30);
    line.thickness = 2;
    line.color = QColor(0, 128, 0);
    const QImage image = ReportPainter::renderPage(pageOf(QSizeF(110, 80), {box, framed, line}), 72);

    EXPECT_EQ(image.pixel(30, 20), qRgb(255, 255, 0));
    // The fill reaches the very corner pixel when there is no border.
    EXPECT_EQ(image.pixel(10, 10), qRgb(255, 255, 0)) << "no border when the thickness is 0";
    EXPECT_EQ(image.pixel(80, 20), qRgb(255, 255, 0));
    // Column 60 is the framed box's left edge, so the border is drawn inside the rect.
    EXPECT_EQ(image.pixel(60, 20), qRgb(0, 0, 0)) << "the border";
    // Rows 0 to 36 exclude the line. The non-white bounds must be exactly (10, 10) to (100, 30),
    // the left box's left edge to the framed box's right edge, so neither fills nor borders spill
    // out.
    EXPECT_EQ(boundsOf(
                  image, [](QRgb p) { return !isWhite(p); }, QRect(0, 0, 110, 37)),
              QRect(10, 10, 90, 20))
        << "fills and borders stay inside their rects";
    const auto green = [](QRgb p) { return qGreen(p) > 60 && qRed(p) < 100 && qBlue(p) < 100; };
    EXPECT_TRUE(green(image.pixel(55, 55))) << "the line passes through the middle of its rect";
    // (15, 65) lies near the rect's bottom-left corner and (95, 45) near its top-right corner,
    // both on the other diagonal.
    EXPECT_FALSE(green(image.pixel(15, 65))) << "from top left to bottom right, not the other diagonal";
    EXPECT_FALSE(green(image.pixel(95, 45)));
}

TEST(ReportPainter, ChartDrawsInsideItsRectOnly)
{
    PageItem chart;
    chart.type = PageItem::Type::Chart;
    chart.rect = QRectF(36, 36, 400, 250);
    chart.title = QStringLiteral("Weight");
    chart.xIsDate = true;
    chart.yLabel = QStringLiteral("g");
    // With xIsDate set, x values are Julian day numbers.
    const qint64 day = QDate(2024, 3, 1).toJulianDay();
    chart.points = {{double(day), 120}, {double(day + 30), 180}, {double(day + 75), 260}};
    chart.color = QColor(255, 0, 0);
    // A copy with the same frame, title and labels but no points.
    PageItem empty = chart;
    empty.points.clear();
    for (const PageItem& item : {chart, empty}) {
        const QImage image = ReportPainter::renderPage(pageOf(QSizeF(472, 322), {item}), 72);
        const QRect drawn = boundsOf(image, [](QRgb p) { return !isWhite(p); });
        ASSERT_TRUE(drawn.isValid());
        // At 72 dpi this is the rect itself, (36, 36, 400, 250).
        EXPECT_TRUE(px(chart.rect).contains(drawn));
        EXPECT_GT(drawn.width(), 300) << "the frame spans the rect";
        // The series in its colour, only when there are points.
        const QRect red = boundsOf(image, [](QRgb p) { return qRed(p) > 200 && qGreen(p) < 80 && qBlue(p) < 80; });
        EXPECT_EQ(red.isValid(), !item.points.isEmpty());
        if (red.isValid()) {
            EXPECT_GT(red.width(), 150);
            // The value axis and its labels, between the frame and the series.
            EXPECT_TRUE(boundsOf(image, isInk, QRect(40, 45, red.left() - 45, 230)).isValid());
        }
    }
}

TEST(ReportPainter, PdfHasEveryPageAtItsSize)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct Case
    {
        QSizeF size;
        QString expected;
    };
    // Page sizes as pdfinfo prints them, in points; 792 x 612 is wider than it is tall.
    for (const Case& c :
         {Case{kLabel, QStringLiteral("162 x 90 pts")}, Case{{288, 432}, QStringLiteral("288 x 432 pts")},
          Case{{792, 612}, QStringLiteral("792 x 612 pts")}}) {
        LaidOutReport report;
        report.title = QStringLiteral("Cage cards");
        report.pageSize = c.size;
        for (int i = 0; i < 3; ++i)
            report.pages << pageOf(c.size, {textItem(QRectF(10, 10, 100, 20), QStringLiteral("Page %1").arg(i + 1))});
        const QString pdf = dir.filePath(QStringLiteral("cards.pdf"));
        QString error;
        ASSERT_TRUE(ReportPainter::writePdf(report, pdf, &error)) << error.toStdString();
        const QString info = run(QStringLiteral("pdfinfo"), {pdf});
        EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages: +3\\b")))) << info.toStdString();
        EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Page size: +") + c.expected)))
            << info.toStdString();
        // -f 3 starts at page 3, which is also the last page, so only its text comes out.
        const QString text =
            run(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QStringLiteral("3"), pdf, QStringLiteral("-")});
        EXPECT_EQ(text.trimmed(), QStringLiteral("Page 3"));
        // The directory must hold only the finished PDF, with no leftover temporary files.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("cards.pdf")});
    }
}

TEST(ReportPainter, PdfThatCannotBeWrittenFailsLeavingNothing)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A directory named like the target, so the file cannot be created there.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("taken.pdf")));
    LaidOutReport report;
    report.pageSize = kLabel;
    report.pages << pageOf(kLabel, {barcodeItem(QRectF(9, 9, 144, 72), QStringLiteral("BP-2024-001"))});
    for (const QString& path :
         {dir.filePath(QStringLiteral("missing/out.pdf")), dir.filePath(QStringLiteral("taken.pdf"))}) {
        QString error;
        EXPECT_FALSE(ReportPainter::writePdf(report, path, &error));
        EXPECT_TRUE(error.contains(QDir::toNativeSeparators(path))) << error.toStdString();
        // Nothing new may appear: the missing directory is not created and no partial file is
        // left.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                  QStringList{QStringLiteral("taken.pdf")});
        EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral("taken.pdf"))).isDir());
    }

    // A report without pages writes nothing either, and an earlier file stays as it was.
    const QString earlier = dir.filePath(QStringLiteral("earlier.pdf"));
    // Known content, used to prove that a failed write does not touch an existing file.
    QFile file(earlier);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("earlier");
    file.close();
    QString error;
    // A default LaidOutReport has no pages.
    EXPECT_FALSE(ReportPainter::writePdf(LaidOutReport(), earlier, &error));
    EXPECT_FALSE(error.isEmpty());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("earlier"));
}

TEST(ReportPainter, PrintsEveryPageScaledToThePrinter)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    LaidOutReport report;
    report.pageSize = kLabel;
    for (const QString& code : {QStringLiteral("A1B2C3D4E"), QStringLiteral("BP-2024-001")})
        report.pages << pageOf(kLabel, {barcodeItem(QRectF(9, 9, 144, 72), code)});
    // Letter paper is used, so the 162 x 90-point label pages must be scaled onto 612 x 792-point
    // sheets.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString pdf = dir.filePath(QStringLiteral("printed.pdf"));
    printer.setOutputFileName(pdf);
    printer.setPageSize(QPageSize(QPageSize::Letter));
    QString error;
    ASSERT_TRUE(ReportPainter::print(report, printer, &error)) << error.toStdString();
    const QString info = run(QStringLiteral("pdfinfo"), {pdf});
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages: +2\\b")))) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Page size: +612 x 792")))) << info.toStdString();
    // -f 2 with -singlefile renders only page 2, into second.png.
    run(QStringLiteral("pdftoppm"),
        {QStringLiteral("-r"), QStringLiteral("150"), QStringLiteral("-png"), QStringLiteral("-f"), QStringLiteral("2"),
         QStringLiteral("-singlefile"), pdf, dir.filePath(QStringLiteral("second"))});
    // The second page's barcode must still scan after scaling, at 150 dpi.
    EXPECT_EQ(scan(dir.filePath(QStringLiteral("second.png"))), QStringLiteral("BP-2024-001"));

    // A printer that cannot start prints nothing and says which it is.
    const QString nowhere = dir.filePath(QStringLiteral("missing/printed.pdf"));
    // The same printer is reused, now with an output path it cannot write to.
    printer.setOutputFileName(nowhere);
    EXPECT_FALSE(ReportPainter::print(report, printer, &error));
    EXPECT_TRUE(error.contains(QDir::toNativeSeparators(nowhere))) << error.toStdString();
}
