#include "rack_sheet.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A 2 x 1 rack whose tub 150 is empty and tub 151 holds an animal with its prepared food and morph.
const QList<QStringList> kGrid = {
    {"R7", "Column 1", "Column 2"},
    {"Row 1", "Bin 150", "Bin 151 BP-04 Small Mouse FT 2 Pastel"},
};
const QList<int> kWidths = {40, 100, 120};

} // namespace

TEST(RackSheet, LaysTheGridOutInPrinterUnits)
{
    const QList<RackSheetItem> items = RackSheet::layout(QStringLiteral("R7"), kGrid, kWidths);
    ASSERT_EQ(items.size(), 7);
    const RackSheetItem& title = items.at(0);
    EXPECT_EQ(title.text, QStringLiteral("R7"));
    EXPECT_EQ(title.rect.top(), 100);
    EXPECT_EQ(title.rect.left(), 0);
    EXPECT_TRUE(title.bold && title.underline);
    EXPECT_EQ(title.pointSize, 12);
    EXPECT_EQ(title.family, QStringLiteral("Times New Roman"));

    // Each case: item, text, left, top, right edge (exclusive), bottom edge (exclusive), bold.
    struct Case
    {
        int item;
        const char* text;
        int left, top, right, bottom;
        bool bold;
    };
    const Case cases[] = {
        {1, "R7", 50, 350, 370, 580, true},          // column 0: 0 .. 400 - 30, band 300 .. 580
        {2, "Column 1", 450, 350, 1370, 580, true},  // column 1: 400 .. 1400 - 30
        {3, "Column 2", 1450, 350, 2570, 580, true}, // column 2: 1400 .. 2600 - 30
        {4, "Row 1", 50, 850, 370, 1330, true},      // row 1: 800 .. 1330
        {5, "Bin 150", 450, 850, 1370, 1330, false}, // an empty tub prints its cell text
        {6, "BP-04 Small Mouse FT 2 Pastel", 1450, 850, 2570, 1330, false},
    };
    for (const Case& c : cases) {
        const RackSheetItem& item = items.at(c.item);
        SCOPED_TRACE(c.text);
        EXPECT_EQ(item.text, QString::fromLatin1(c.text));
        EXPECT_EQ(item.rect.left(), c.left);
        EXPECT_EQ(item.rect.top(), c.top);
        EXPECT_EQ(item.rect.right() + 1, c.right);
        EXPECT_EQ(item.rect.bottom() + 1, c.bottom);
        EXPECT_EQ(item.bold, c.bold);
        EXPECT_EQ(item.pointSize, 8);
    }
}

TEST(RackSheet, PrintsOneLandscapePageAReaderCanRead)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("sheet.pdf"));
    {
        QPdfWriter writer(pdf);
        writer.setResolution(600);
        ASSERT_TRUE(RackSheet::print(writer, QStringLiteral("R7"), kGrid, kWidths));
    }
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished(30000));
    const QString out = QString::fromUtf8(text.readAllStandardOutput());
    EXPECT_TRUE(out.contains(QStringLiteral("Bin 150"))) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("BP-04 Small Mouse FT 2 Pastel"))) << out.toStdString();
    EXPECT_FALSE(out.contains(QStringLiteral("Bin 151"))) << out.toStdString();

    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {pdf});
    ASSERT_TRUE(info.waitForFinished(30000));
    const QString pages = QString::fromUtf8(info.readAllStandardOutput());
    EXPECT_TRUE(pages.contains(QRegularExpression(QStringLiteral("Pages: +1\n")))) << pages.toStdString();
    const QRegularExpressionMatch size =
        QRegularExpression(QStringLiteral("Page size: +([0-9.]+) x ([0-9.]+)")).match(pages);
    ASSERT_TRUE(size.hasMatch()) << pages.toStdString();
    EXPECT_GT(size.captured(1).toDouble(), size.captured(2).toDouble()); // landscape
}

// At 1200 dpi the printer units are small: the title keeps its whole line with the underline (its place grows to
// hold it), and the rack ID in cell (0, 0), a column narrower than the ID, prints whole on one line in a smaller font.
TEST(RackSheet, AtTwelveHundredDpiTheTitleKeepsItsUnderlineAndTheRackIdIsWhole)
{
    const QString rackId = QStringLiteral("NORTH-WALL-RACK-2026");
    QList<QStringList> grid = kGrid;
    grid[0][0] = rackId;
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("sheet.pdf"));
    {
        QPdfWriter writer(pdf);
        writer.setResolution(1200);
        writer.setPageOrientation(QPageLayout::Landscape);
        const QList<RackSheetItem> items = RackSheet::layout(rackId, grid, kWidths, &writer);
        ASSERT_EQ(items.size(), 7);
        for (int i : {0, 1}) {
            const RackSheetItem& item = items.at(i);
            SCOPED_TRACE(i);
            EXPECT_EQ(item.text, rackId);
            QFont font(item.family);
            font.setPointSizeF(item.pointSize);
            font.setBold(item.bold);
            font.setUnderline(item.underline);
            const QFontMetricsF metrics(font, &writer);
            EXPECT_LE(metrics.horizontalAdvance(rackId), item.rect.width()) << "on one line, whole";
            EXPECT_GE(item.rect.height(), metrics.ascent() + metrics.underlinePos()) << "the underline inside";
        }
        EXPECT_EQ(items.at(0).pointSize, 12) << "the title has room across the page";
        EXPECT_LT(items.at(1).pointSize, 8) << "cell (0, 0) is 320 units wide";
        EXPECT_EQ(items.at(1).rect.left(), 50);
        EXPECT_EQ(items.at(1).rect.right() + 1, 370);
        ASSERT_TRUE(RackSheet::print(writer, rackId, grid, kWidths));
    }
    // The page as a keeper sees it: under the title a line of ink as wide as the title (the underline).
    QProcess raster;
    raster.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("150"), QStringLiteral("-png"),
                                              QStringLiteral("-singlefile"), pdf, dir.filePath(QStringLiteral("p"))});
    ASSERT_TRUE(raster.waitForFinished(60000));
    const QImage page(dir.filePath(QStringLiteral("p.png")));
    ASSERT_FALSE(page.isNull());
    int longest = 0;
    // The title's band: 100 .. 450 printer units from the top of the printable area, at 150 of 1200 dpi.
    for (int y = 0; y < 100 && y < page.height(); ++y) {
        int run = 0;
        for (int x = 0; x < page.width(); ++x) {
            run = qGray(page.pixel(x, y)) < 128 ? run + 1 : 0;
            longest = std::max(longest, run);
        }
    }
    EXPECT_GT(longest, 150) << "an underline under the 20 characters of the title";
}
