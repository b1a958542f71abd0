#pragma once

#include "report_definition.h"

#include <QFont>
#include <QRectF>
#include <QString>
#include <QStringList>

class QPaintDevice;

/**
 * How a text is fitted into its rect, one rule for the layout (which grows bands for wrapped text) and the painter
 * (which draws it): nothing is ever cut off or broken inside a word.
 *
 * - A rect lower than two lines holds one line: the whole text on it, centred vertically, in a smaller font where
 *   the item's font is too wide or too tall for the rect (an ID at its field's full width on a small label).
 * - A rect of two lines or more wraps the text at word boundaries only, from the top; when a word is wider than the
 *   rect, or the lines are more than the rect holds, the font is made smaller until everything fits.
 */
namespace ReportText {

/** The item's font at the size, so that one unit of the device's coordinates (a point on our pages) is one pixel. */
QFont font(const ReportFont& f, double size, const QPaintDevice* device);

/** A device of 72 dots per inch: its units are points, as the layout measures. */
const QPaintDevice* pointDevice();

/** Whether a rect of this height wraps text in the font (two lines or more) or holds one line. */
bool wraps(const ReportFont& f, double height, const QPaintDevice* device);

/**
 * The text broken into lines no wider than the width where words allow: at blanks and line breaks only (an ID with
 * hyphens stays whole); a word wider than the width stands on a line of its own.
 */
QStringList wrapLines(const QString& text, const QFont& font, double width, const QPaintDevice* device);

/** The height of the text wrapped at word boundaries into the width, in the item's font. */
double wrappedHeight(const QString& text, const ReportFont& f, double width, const QPaintDevice* device);

/** The largest size, at most the font's, at which the text fits the rect whole (as described above). */
double fittedSize(const QString& text, const ReportFont& f, const QRectF& rect, bool wrap, const QPaintDevice* device);

} // namespace ReportText
