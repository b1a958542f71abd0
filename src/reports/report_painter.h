#pragma once

#include "report_pages.h"

#include <QImage>
#include <QString>

class QPainter;
class QPrinter;

/**
 * Draws laid-out pages: text, Code 128 barcodes (drawn as vector bars, so they scan at label sizes and stay sharp in
 * a PDF), images scaled into their boxes keeping their proportions, lines, boxes and charts.
 */
namespace ReportPainter {

/** Draws one page; the painter's coordinates are points from the page's top left corner. */
void paintPage(QPainter& painter, const LaidOutPage& page);

/** The page as an image at the resolution given (dots per inch), white behind. */
QImage renderPage(const LaidOutPage& page, double dpi);

/** Writes every page into a PDF file, replacing it only once it is complete. */
bool writePdf(const LaidOutReport& report, const QString& path, QString* error);

/** Prints every page on the printer (its page size and orientation already set by the caller). */
bool print(const LaidOutReport& report, QPrinter& printer, QString* error);

} // namespace ReportPainter
