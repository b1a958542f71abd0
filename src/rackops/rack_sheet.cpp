#include "rack_sheet.h"

#include <QFont>
#include <QPagedPaintDevice>
#include <QPainter>

namespace {

const QString kFamily = QStringLiteral("Times New Roman");

} // namespace

QString RackSheet::tubText(const QString& cell)
{
    // A cell shorter than 8 characters is an empty tub ("Bin 999"); an occupied one reads "Bin n Id food ... morph".
    if (cell.size() < 8)
        return cell;
    const qsizetype blank = cell.indexOf(QLatin1Char(' '), 4);
    return blank < 0 ? cell : cell.mid(blank + 1);
}

QList<RackSheetItem> RackSheet::layout(const QString& rackId, const QList<QStringList>& cells,
                                       const QList<int>& columnWidths)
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
    title.rect = QRect(QPoint(0, 100), QPoint(qMax(total * 10, 2000), 299));
    items << title;

    for (int r = 0; r < cells.size(); ++r) {
        const int top = r == 0 ? 300 : 500 * r + 300;
        const int bottom = r == 0 ? 580 : 500 * r + 830;
        int left = 0;
        for (int c = 0; c < cells.at(r).size() && c < columnWidths.size(); ++c) {
            const int right = left + columnWidths.at(c) * 10;
            RackSheetItem item;
            item.family = kFamily;
            item.pointSize = 8;
            item.bold = r == 0 || c == 0;
            const QString& cell = cells.at(r).at(c);
            item.text = r == 0 || c == 0 ? cell : tubText(cell);
            // Text starts 50 units in from the band's left and top; the band ends 30 units short of the next column.
            item.rect = QRect(QPoint(left + 50, top + 50), QPoint(right - 30 - 1, bottom - 1));
            items << item;
            left = right;
        }
    }
    return items;
}

void RackSheet::paint(QPainter& painter, const QList<RackSheetItem>& items)
{
    for (const RackSheetItem& item : items) {
        QFont font(item.family);
        font.setPointSize(item.pointSize);
        font.setBold(item.bold);
        font.setUnderline(item.underline);
        painter.setFont(font);
        painter.drawText(item.rect, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, item.text);
    }
}

bool RackSheet::print(QPagedPaintDevice& device, const QString& rackId, const QList<QStringList>& cells,
                      const QList<int>& columnWidths)
{
    device.setPageOrientation(QPageLayout::Landscape);
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    paint(painter, layout(rackId, cells, columnWidths));
    return painter.end();
}
