#include "report_text.h"

#include <QFontMetricsF>
#include <QImage>
#include <algorithm>
#include <cmath>

namespace ReportText {

namespace {

const QString kDefaultFamily = QStringLiteral("DejaVu Sans");
// Below this size a text is not made smaller: it is not readable there anyway, and the loop must end.
constexpr double kSmallest = 1.0;
// Widths measured on one device and drawn on another differ by a hair: a text is fitted with this much room.
constexpr double kRoom = 0.995;

struct Wrapped
{
    double widest = 0;
    double height = 0;
};

Wrapped wrap(const QString& text, const QFont& font, double width, const QPaintDevice* device)
{
    const QFontMetricsF metrics(font, const_cast<QPaintDevice*>(device));
    Wrapped out;
    const QStringList lines = wrapLines(text, font, width, device);
    for (const QString& line : lines)
        out.widest = std::max(out.widest, metrics.horizontalAdvance(line));
    out.height = double(lines.size()) * metrics.lineSpacing();
    return out;
}

} // namespace

QStringList wrapLines(const QString& text, const QFont& font, double width, const QPaintDevice* device)
{
    const QFontMetricsF metrics(font, const_cast<QPaintDevice*>(device));
    QStringList lines;
    for (const QString& paragraph : text.split(QLatin1Char('\n'))) {
        QString line;
        for (const QString& word : paragraph.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const QString longer = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
            if (line.isEmpty() || metrics.horizontalAdvance(longer) <= width) {
                line = longer;
                continue;
            }
            lines << line;
            line = word;
        }
        lines << line;
    }
    return lines;
}

QFont font(const ReportFont& f, double size, const QPaintDevice* device)
{
    QFont font(f.family.isEmpty() ? kDefaultFamily : f.family);
    const int dpi = device ? device->logicalDpiY() : 72;
    font.setPointSizeF(std::max(size, 0.1) * 72.0 / std::max(dpi, 1));
    font.setBold(f.bold);
    font.setItalic(f.italic);
    // Hinted glyph widths belong to one pixel size; pages are drawn scaled, so every device measures design widths.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

const QPaintDevice* pointDevice()
{
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_ARGB32);
        const int dotsPerMeter = int(std::lround(72 / 0.0254));
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        return image;
    }();
    return &device;
}

bool wraps(const ReportFont& f, double height, const QPaintDevice* device)
{
    return height >= 2 * QFontMetricsF(font(f, f.size, device), const_cast<QPaintDevice*>(device)).lineSpacing();
}

double wrappedHeight(const QString& text, const ReportFont& f, double width, const QPaintDevice* device)
{
    if (text.isEmpty())
        return 0;
    return wrap(text, font(f, f.size, device), width, device).height;
}

double fittedSize(const QString& text, const ReportFont& f, const QRectF& rect, bool wrapText,
                  const QPaintDevice* device)
{
    double size = std::max(f.size, kSmallest);
    if (text.isEmpty() || rect.width() <= 0 || rect.height() <= 0)
        return size;
    QString line = text;
    if (!wrapText)
        line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    for (int tries = 0; tries < 40 && size > kSmallest; ++tries) {
        const QFont sized = font(f, size, device);
        double ratio = 1;
        if (wrapText) {
            const Wrapped w = wrap(line, sized, rect.width(), device);
            if (w.widest > rect.width() * kRoom)
                ratio = rect.width() * kRoom / w.widest;
            else if (w.height > rect.height())
                // Fewer lines fit as the font shrinks, so the height is approached in small steps.
                ratio = std::max(0.9, std::sqrt(rect.height() / w.height));
            if (ratio >= 1)
                return size;
        } else {
            const QFontMetricsF metrics(sized, const_cast<QPaintDevice*>(device));
            const double width = metrics.horizontalAdvance(line);
            // Capitals and descenders must fit; the line's leading above them may be cut by a tight rect.
            const double height = metrics.capHeight() + metrics.descent();
            if (width > rect.width() * kRoom)
                ratio = rect.width() * kRoom / width;
            if (height > rect.height())
                ratio = std::min(ratio, rect.height() / height);
            if (ratio >= 1)
                return size;
        }
        size = std::max(kSmallest, size * std::min(ratio, 0.995));
    }
    return size;
}

} // namespace ReportText
