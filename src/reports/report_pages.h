#pragma once

#include "report_definition.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

/**
 * A report laid out into pages: every item placed on its page with its final text, image or points, in points
 * (1/72 inch) from the page's top left corner. The layout fills it from a definition and its rows; the painter draws
 * it on a preview, a printer or a PDF. Nothing here refers back to the database, so tests can inspect a layout and
 * the painter can draw it without one.
 */
struct PageItem
{
    enum class Type { Text, Barcode, Image, Line, Box, Chart };

    Type type = Type::Text;
    QRectF rect; // on the page; a line runs from the top left to the bottom right corner

    // Text: the text with every placeholder filled in. Barcode: the data encoded.
    QString text;
    ReportFont font;
    ReportItem::Align align = ReportItem::Align::Left;
    QColor color = Qt::black;
    bool grown = false; // a text the layout gave the height of its wrapped lines: it wraps whatever its height

    // Barcode
    QString symbology = QStringLiteral("code128");
    bool showText = true;

    // Image: null when there is nothing to show (an animal without a photo, no logo).
    QImage image;

    // Line and box (a band highlight is a filled box without a border: thickness 0)
    double thickness = 1; // points
    QColor fill;          // invalid: not filled

    // Chart: one series of points in the order of the rows; x is a day number (QDate::toJulianDay) when xIsDate.
    QString title;
    QString chartKind = QStringLiteral("line");
    QList<QPointF> points;
    bool xIsDate = false;
    QString xDateFormat = QStringLiteral("yyyy-MM-dd"); // how the dates of the x axis are written
    QString xLabel;
    QString yLabel;
};

struct LaidOutPage
{
    QSizeF size; // as printed (turned for landscape)
    QList<PageItem> items;
};

struct LaidOutReport
{
    QString title;
    bool landscape = false;
    QSizeF pageSize; // as printed
    QList<LaidOutPage> pages;
};
