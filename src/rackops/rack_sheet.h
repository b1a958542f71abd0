#pragma once

#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

class QPagedPaintDevice;
class QPaintDevice;
class QPainter;

/** One text of the printed rack sheet, in printer units (device pixels of the page). */
struct RackSheetItem
{
    QRect rect;
    QString text;
    QString family;
    double pointSize = 8;
    bool bold = false;
    bool underline = false;
    bool whole = false; // an ID: printed on one line, never cut (the font made smaller where the place is narrow)
};

/**
 * "Print Rack Sheet": the rack window's grid printed on one landscape page, without the report engine. Each grid
 * column keeps its screen width times 10; the rows stand 500 units apart under the title. Racks with many rows run
 * past the page: the sheet does not break pages.
 */
class RackSheet
{
public:
    /**
     * The sheet of a grid as the rack window shows it: cells[row][column], row 0 the column titles, column 0 the row
     * titles, cell (0, 0) the rack ID; columnWidths the screen widths of the grid's columns. Given the device it is
     * printed on, the rack ID fits whole at that resolution: the title's place holds its line with the underline,
     * across the page, and cell (0, 0) takes a smaller font where its column is narrower than the ID.
     */
    static QList<RackSheetItem> layout(const QString& rackId, const QList<QStringList>& cells,
                                       const QList<int>& columnWidths, const QPaintDevice* device = nullptr);

    /** What a tub cell prints: an empty tub its text ("Bin 150"), an occupied one its text after the tub number. */
    static QString tubText(const QString& cell);

    /** Paints the items with the painter (already begun on the page). */
    static void paint(QPainter& painter, const QList<RackSheetItem>& items);

    /** Turns the device's page to landscape and paints the sheet on it; false when the device can not be painted. */
    static bool print(QPagedPaintDevice& device, const QString& rackId, const QList<QStringList>& cells,
                      const QList<int>& columnWidths);
};
