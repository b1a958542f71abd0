/*
 * Prints the rack grid as a list of positioned text items in device units. layout() places the
 * title and one item per cell, in bands scaled from the screen column widths. Given a paint
 * device, it also shrinks or enlarges the ID items to fit their place. paint() draws the items,
 * and print() does both on a landscape page.
 */
#include "rack_sheet.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {

const QString kFamily = QStringLiteral("Times New Roman");

QFont fontOf(const RackSheetItem& item)
{
    QFont font(item.family);
    font.setPointSizeF(item.pointSize);
    font.setBold(item.bold);
    font.setUnderline(item.underline);
    return font;
}

/**
 * An ID placed whole on the device: its rect made as tall as its line (underline included) where it was lower, and
 * its font made smaller until the line is no wider than the rect.
 */
void fitWhole(RackSheetItem* item, const QPaintDevice& device)
{
    // Each try scales the font by the ratio of the room to the text width, capped at 0.98, so
    // every try shrinks the font by at least 2 percent. The size never goes below 1 point. For
    // example, text 1000 units wide in a 500-unit rect takes 8 pt down to 4 pt.
    for (int tries = 0; tries < 30 && item->pointSize > 1; ++tries) {
        // const_cast is needed because QFontMetricsF takes a non-const device pointer. The device
        // is only measured.
        const QFontMetricsF metrics(fontOf(*item), const_cast<QPaintDevice*>(&device));
        const double width = metrics.horizontalAdvance(item->text);
        if (width <= item->rect.width())
            break;
        item->pointSize = std::max(1.0, item->pointSize * std::min(0.98, item->rect.width() / width));
    }
    const QFontMetricsF metrics(fontOf(*item), const_cast<QPaintDevice*>(&device));
    // The line reaches to the descent or to the bottom of the underline, whichever is lower. The
    // rect is grown to that height plus one, because QRect heights count inclusive pixels.
    const int line = int(std::ceil(metrics.ascent() + std::max(metrics.descent(), metrics.underlinePos() +
                                                                                      metrics.lineWidth())));
    if (item->rect.height() < line + 1)
        item->rect.setHeight(line + 1);
}

} // namespace

QString RackSheet::tubText(const QString& cell)
{
    // A cell shorter than 8 characters is an empty tub ("Bin 999"); an occupied one reads "Bin n Id food ... morph".
    if (cell.size() < 8)
        return cell;
    // The search starts at index 4, past "Bin ", so it finds the blank after the tub number. For
    // "Bin 12 A001 mice", the blank is at index 6 and the result is "A001 mice". A cell with no
    // blank there is returned whole.
    const qsizetype blank = cell.indexOf(QLatin1Char(' '), 4);
    return blank < 0 ? cell : cell.mid(blank + 1);
}

QList<RackSheetItem> RackSheet::layout(const QString& rackId, const QList<QStringList>& cells,
                                       const QList<int>& columnWidths, const QPaintDevice* device)
{
    QList<RackSheetItem> items;
    RackSheetItem title;
    title.text = rackId;
    title.family = kFamily;
    title.pointSize = 12;
    title.bold = true;
    title.underline = true;
    int total = 0;
    for (int w : columnWidths)
        total += w;
    // The title spans the grid's width (the screen widths times 10) but at least 2000 units. It
    // sits at y 100 to 299, above the first row.
    title.rect = QRect(QPoint(0, 100), QPoint(qMax(total * 10, 2000), 299));
    title.whole = true;
    if (device) {
        title.rect.setRight(std::max(title.rect.right(), device->width() - 1));
        fitWhole(&title, *device);
    }
    items << title;

    for (int r = 0; r < cells.size(); ++r) {
        // Row 0 spans 300 to 579. Row r spans 500r+300 to 500r+829, so row 1 spans 800 to 1329.
        const int top = r == 0 ? 300 : 500 * r + 300;
        const int bottom = r == 0 ? 580 : 500 * r + 830;
        int left = 0;
        // Cells beyond the last given column width are not laid out.
        for (int c = 0; c < cells.at(r).size() && c < columnWidths.size(); ++c) {
            const int right = left + columnWidths.at(c) * 10;
            RackSheetItem item;
            item.family = kFamily;
            item.pointSize = 8;
            item.bold = r == 0 || c == 0;
            const QString& cell = cells.at(r).at(c);
            // Only tub cells are shortened; the column and row titles print as they are.
            item.text = r == 0 || c == 0 ? cell : tubText(cell);
            // Text starts 50 units in from the band's left and top; the band ends 30 units short of the next column.
            item.rect = QRect(QPoint(left + 50, top + 50), QPoint(right - 30 - 1, bottom - 1));
            item.whole = r == 0 && c == 0;
            if (item.whole && device)
                fitWhole(&item, *device);
            items << item;
            left = right;
        }
    }
    return items;
}

void RackSheet::paint(QPainter& painter, const QList<RackSheetItem>& items)
{
    for (const RackSheetItem& item : items) {
        painter.setFont(fontOf(item));
        if (item.whole)
            painter.drawText(item.rect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip,
                             item.text);
        else
            painter.drawText(item.rect, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, item.text);
    }
}

bool RackSheet::print(QPagedPaintDevice& device, const QString& rackId, const QList<QStringList>& cells,
                      const QList<int>& columnWidths)
{
    // The orientation is set before begin(), so the page painted on is already landscape.
    device.setPageOrientation(QPageLayout::Landscape);
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    paint(painter, layout(rackId, cells, columnWidths, &device));
    return painter.end();
}
