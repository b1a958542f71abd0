#include "report_painter.h"

#include "report_text.h"

#include <QApplication>
#include <QCache>
#include <QChart>
#include <QDateTime>
#include <QDateTimeAxis>
#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QHash>
#include <QLineSeries>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QSaveFile>
#include <QValueAxis>
#include <cmath>
#include <memory>
#include <zint.h>

namespace ReportPainter {
namespace {

// Code 128 asks for a quiet zone of ten modules on either side of the bars.
constexpr int kQuietModules = 10;

// Pictures are drawn at no more than this resolution, so a PDF of many photos stays small and quick to write.
constexpr double kImageDpi = 300;

// A PDF's coordinates are kept at this resolution; barcode bars are placed on whole units of it.
constexpr int kPdfResolution = 1200;

/**
 * Draws the items of pages on one painter; keeps the pictures it scaled down so that a picture shared by many pages
 * is scaled once and, in a PDF, embedded once.
 */
class PagePainter
{
public:
    explicit PagePainter(QPainter& painter) : m_painter(painter) {}

    void paint(const LaidOutPage& page)
    {
        for (const PageItem& item : page.items) {
            m_painter.save();
            switch (item.type) {
            case PageItem::Type::Text:
                drawText(item);
                break;
            case PageItem::Type::Barcode:
                drawBarcode(item);
                break;
            case PageItem::Type::Image:
                drawImage(item);
                break;
            case PageItem::Type::Line:
                drawLine(item);
                break;
            case PageItem::Type::Box:
                drawBox(item);
                break;
            case PageItem::Type::Chart:
                drawChart(item);
                break;
            }
            m_painter.restore();
        }
    }

private:
    /** The font of an item, sized so that one unit of the painter's coordinates (a point) is one pixel of it. */
    QFont fontFor(const ReportFont& f, double size) const { return ReportText::font(f, size, m_painter.device()); }

    static Qt::Alignment horizontal(ReportItem::Align align)
    {
        switch (align) {
        case ReportItem::Align::Center:
            return Qt::AlignHCenter;
        case ReportItem::Align::Right:
            return Qt::AlignRight;
        case ReportItem::Align::Left:
            break;
        }
        return Qt::AlignLeft;
    }

    static QColor colorOr(const QColor& color, const QColor& fallback) { return color.isValid() ? color : fallback; }

    /**
     * Text in its rect, whole: one line centred vertically unless the rect holds two lines or more (or the layout
     * grew it for wrapped text); a smaller font where the item's is too large for the rect.
     */
    void drawTextIn(const QRectF& rect, const QString& text, const ReportFont& f, Qt::Alignment halign,
                    const QColor& color, bool grown = false)
    {
        if (text.isEmpty() || rect.isEmpty())
            return;
        const QPaintDevice* device = m_painter.device();
        const bool wrap = grown || ReportText::wraps(f, rect.height(), device);
        const QFont font = fontFor(f, ReportText::fittedSize(text, f, rect, wrap, device));
        m_painter.setFont(font);
        m_painter.setPen(color);
        if (wrap) {
            m_painter.setClipRect(rect.adjusted(0, 0, 0, rect.height()), Qt::IntersectClip);
            const double lineHeight = QFontMetricsF(font, m_painter.device()).lineSpacing();
            double top = rect.top();
            for (const QString& line : ReportText::wrapLines(text, font, rect.width(), device)) {
                m_painter.drawText(QRectF(rect.left(), top, rect.width(), lineHeight),
                                   int(halign | Qt::AlignTop | Qt::TextSingleLine), line);
                top += lineHeight;
            }
            return;
        }
        QString line = text;
        line.replace(QLatin1Char('\n'), QLatin1Char(' '));
        // Only the leading above the capitals may reach past a tight rect; across, the fitted line stays inside.
        m_painter.setClipRect(rect.adjusted(0, -rect.height(), 0, rect.height()), Qt::IntersectClip);
        m_painter.drawText(rect, int(halign | Qt::AlignVCenter | Qt::TextSingleLine), line);
    }

    void drawText(const PageItem& item)
    {
        drawTextIn(item.rect, item.text, item.font, horizontal(item.align), colorOr(item.color, Qt::black),
                   item.grown);
    }

    void drawBarcodeError(const PageItem& item)
    {
        m_painter.setPen(QPen(Qt::red, 0.5));
        m_painter.setBrush(Qt::NoBrush);
        m_painter.drawRect(item.rect.adjusted(0.25, 0.25, -0.25, -0.25));
        drawTextIn(item.rect, QStringLiteral("barcode error"), item.font, Qt::AlignHCenter, Qt::red);
    }

    void drawBarcode(const PageItem& item)
    {
        if (item.text.isEmpty() || item.rect.isEmpty())
            return; // nothing to encode (an animal without a code): the place stays blank
        if (item.symbology.compare(QLatin1String("code128"), Qt::CaseInsensitive) != 0) {
            drawBarcodeError(item);
            return;
        }
        std::unique_ptr<zint_symbol, decltype(&ZBarcode_Delete)> symbol(ZBarcode_Create(), &ZBarcode_Delete);
        if (!symbol) {
            drawBarcodeError(item);
            return;
        }
        symbol->symbology = BARCODE_CODE128;
        symbol->input_mode = UNICODE_MODE;
        symbol->show_hrt = 0; // the text is drawn below with the report's font
        symbol->output_options = BARCODE_NO_QUIET_ZONES;
        const QByteArray data = item.text.toUtf8();
        int result =
            ZBarcode_Encode(symbol.get(), reinterpret_cast<const unsigned char*>(data.constData()), int(data.size()));
        if (result < ZINT_ERROR)
            result = ZBarcode_Buffer_Vector(symbol.get(), 0);
        if (result >= ZINT_ERROR || !symbol->vector || symbol->width <= 0 || symbol->vector->width <= 0) {
            drawBarcodeError(item);
            return;
        }

        const QColor color = colorOr(item.color, Qt::black);
        QRectF bars = item.rect;
        if (item.showText) {
            // The text takes at most a third of the height, so the bars stay tall enough to scan.
            const double size = std::min(item.font.size, item.rect.height() / 3 / 1.2);
            ReportFont font = item.font;
            font.size = size;
            const double textHeight = QFontMetricsF(fontFor(font, size), m_painter.device()).lineSpacing();
            const QRectF textRect(item.rect.left(), item.rect.bottom() - textHeight, item.rect.width(), textHeight);
            bars.setBottom(textRect.top() - size * 0.2);
            m_painter.save();
            drawTextIn(textRect, item.text, font, Qt::AlignHCenter, color);
            m_painter.restore();
        }
        if (bars.height() <= 0)
            return;

        // The vector holds the bars in its own units; one module is its width over the symbol's modules.
        const double unit = double(symbol->vector->width) / symbol->width;
        const int modules = symbol->width + 2 * kQuietModules;
        const QTransform device = m_painter.deviceTransform();
        double left = 0;
        double moduleWidth = 0;
        QRectF target = bars;
        if (device.type() <= QTransform::TxScale) {
            // Bars on whole device dots: a module of two dots scans, one of 2.2 dots smeared over three does not.
            const QRectF onDevice = device.mapRect(bars);
            const double dots = std::floor(onDevice.width() / modules);
            if (dots >= 1) {
                m_painter.resetTransform();
                target = QRectF(std::round(onDevice.left()), std::round(onDevice.top()), onDevice.width(),
                                std::round(onDevice.bottom()) - std::round(onDevice.top()));
                moduleWidth = dots;
                left = target.left() + std::round((target.width() - dots * modules) / 2);
            }
        }
        if (moduleWidth == 0) {
            moduleWidth = bars.width() / modules;
            left = bars.left();
        }
        left += kQuietModules * moduleWidth;
        m_painter.setPen(Qt::NoPen);
        m_painter.setBrush(color);
        m_painter.setRenderHint(QPainter::Antialiasing, false);
        for (const zint_vector_rect* r = symbol->vector->rectangles; r; r = r->next) {
            const double start = std::round(r->x / unit);
            const double width = std::round(r->width / unit);
            m_painter.drawRect(QRectF(left + start * moduleWidth, target.top(), width * moduleWidth, target.height()));
        }
    }

    /**
     * The picture at no more pixels than its rect needs at the pictures' resolution. One a little larger is drawn as
     * it is: scaling costs more than the few pixels it saves. The scaled copies of recent pictures are kept, so that
     * a picture on every page (a logo) is scaled once and, in a PDF, embedded once.
     */
    QImage scaledImage(const QImage& image, const QSizeF& points)
    {
        const QSize wanted = (points * (kImageDpi / 72)).toSize();
        if (wanted.isEmpty() || qint64(image.width()) * image.height() <= 2 * qint64(wanted.width()) * wanted.height())
            return image;
        const ScaledKey key{image.cacheKey(), wanted.width(), wanted.height()};
        if (const QImage* found = m_scaled.object(key))
            return *found;
        const QImage scaled = image.scaled(wanted, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        m_scaled.insert(key, new QImage(scaled), std::max<qsizetype>(1, scaled.sizeInBytes() / 1024));
        return scaled;
    }

    void drawImage(const PageItem& item)
    {
        if (item.image.isNull() || item.rect.isEmpty())
            return;
        QSizeF size = item.image.size();
        size.scale(item.rect.size(), Qt::KeepAspectRatio);
        const QRectF target(item.rect.left() + (item.rect.width() - size.width()) / 2,
                            item.rect.top() + (item.rect.height() - size.height()) / 2, size.width(), size.height());
        m_painter.setRenderHint(QPainter::SmoothPixmapTransform);
        m_painter.drawImage(target, scaledImage(item.image, size));
    }

    void drawLine(const PageItem& item)
    {
        if (item.thickness <= 0)
            return;
        m_painter.setPen(QPen(colorOr(item.color, Qt::black), item.thickness, Qt::SolidLine, Qt::FlatCap));
        m_painter.drawLine(item.rect.topLeft(), item.rect.bottomRight());
    }

    void drawBox(const PageItem& item)
    {
        if (item.fill.isValid())
            m_painter.fillRect(item.rect, item.fill);
        if (item.thickness > 0) {
            // The border lies inside the rect, so a box never reaches past the place it was given.
            const double half = std::min(item.thickness, std::min(item.rect.width(), item.rect.height())) / 2;
            m_painter.setPen(
                QPen(colorOr(item.color, Qt::black), 2 * half, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
            m_painter.setBrush(Qt::NoBrush);
            m_painter.drawRect(item.rect.adjusted(half, half, -half, -half));
        }
    }

    void drawChart(const PageItem& item)
    {
        if (item.rect.isEmpty())
            return;
        m_painter.setClipRect(item.rect, Qt::IntersectClip);
        const QFont font = fontFor(item.font, item.font.size);
        const ReportFont& textFont = item.font;
        if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
            // Charts are widgets of their own and need the program's widget application.
            drawTextIn(item.rect, QStringLiteral("chart unavailable"), textFont, Qt::AlignHCenter, Qt::red);
            return;
        }
        // The chart is laid out at screen size (96 dots an inch), where its default fonts and margins fit, and drawn
        // scaled into the rect.
        const QSizeF layoutSize = item.rect.size() * (96.0 / 72);
        QGraphicsScene scene;
        auto* chart = new QChart;
        scene.addItem(chart);
        chart->setAnimationOptions(QChart::NoAnimation);
        chart->setBackgroundRoundness(0);
        chart->setBackgroundPen(QPen(Qt::black, 0.5));
        chart->legend()->hide();
        chart->setTitle(item.title);

        auto* series = new QLineSeries;
        series->setPen(QPen(colorOr(item.color, QColor(0x20, 0x4a, 0x87)), 2));
        series->setPointsVisible(item.points.size() < 60);
        for (const QPointF& p : item.points) {
            // The axis shows local time: noon keeps every day on its own date whatever the clock changes do.
            const double x =
                item.xIsDate ? double(QDateTime(QDate::fromJulianDay(qint64(p.x())), QTime(12, 0)).toMSecsSinceEpoch())
                             : p.x();
            series->append(x, p.y());
        }
        chart->addSeries(series);

        QAbstractAxis* xAxis = nullptr;
        if (item.xIsDate) {
            auto* axis = new QDateTimeAxis;
            axis->setFormat(item.xDateFormat);
            axis->setLabelsAngle(-45);
            xAxis = axis;
        } else {
            xAxis = new QValueAxis;
        }
        xAxis->setTitleText(item.xLabel);
        auto* yAxis = new QValueAxis;
        yAxis->setTitleText(item.yLabel);
        chart->addAxis(xAxis, Qt::AlignBottom);
        chart->addAxis(yAxis, Qt::AlignLeft);
        series->attachAxis(xAxis);
        series->attachAxis(yAxis);
        if (!item.points.isEmpty()) {
            double low = item.points.first().y();
            double high = low;
            for (const QPointF& p : item.points) {
                low = std::min(low, p.y());
                high = std::max(high, p.y());
            }
            const double pad = high > low ? (high - low) * 0.05 : std::max(std::abs(high) * 0.1, 1.0);
            yAxis->setRange(low - pad, high + pad);
            yAxis->applyNiceNumbers();
        } else {
            // Without points the axes have no range: their made-up labels (the first days of 1970) would mislead.
            xAxis->setLabelsVisible(false);
            yAxis->setLabelsVisible(false);
        }

        // Laid out now: a chart otherwise places its axes only when the event loop next runs.
        chart->setGeometry(QRectF(QPointF(0, 0), layoutSize));
        chart->layout()->activate();
        m_painter.setRenderHint(QPainter::Antialiasing);
        scene.render(&m_painter, item.rect, QRectF(QPointF(0, 0), layoutSize), Qt::IgnoreAspectRatio);
        if (item.points.isEmpty()) {
            const QRectF plot = chart->plotArea();
            const double sx = item.rect.width() / layoutSize.width();
            const double sy = item.rect.height() / layoutSize.height();
            const QRectF inRect(item.rect.left() + plot.left() * sx, item.rect.top() + plot.top() * sy,
                                plot.width() * sx, plot.height() * sy);
            drawTextIn(inRect.isEmpty() ? item.rect : inRect, QStringLiteral("No data"), textFont, Qt::AlignHCenter,
                       Qt::darkGray);
        }
    }

    struct ScaledKey
    {
        qint64 image;
        int width;
        int height;
        bool operator==(const ScaledKey&) const = default;
    };
    friend size_t qHash(const ScaledKey& key, size_t seed = 0)
    {
        return qHashMulti(seed, key.image, key.width, key.height);
    }

    QPainter& m_painter;
    QCache<ScaledKey, QImage> m_scaled{64 * 1024}; // in KB
};

QPageSize pageSizeOf(const QSizeF& points)
{
    return QPageSize(points, QPageSize::Point, QString(), QPageSize::ExactMatch);
}

} // namespace

void paintPage(QPainter& painter, const LaidOutPage& page)
{
    PagePainter(painter).paint(page);
}

QImage renderPage(const LaidOutPage& page, double dpi)
{
    const double scale = dpi / 72;
    QImage image(std::max(1, int(std::ceil(page.size.width() * scale - 1e-6))),
                 std::max(1, int(std::ceil(page.size.height() * scale - 1e-6))), QImage::Format_RGB32);
    image.setDotsPerMeterX(int(std::round(dpi / 0.0254)));
    image.setDotsPerMeterY(int(std::round(dpi / 0.0254)));
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    painter.scale(scale, scale);
    paintPage(painter, page);
    painter.end();
    return image;
}

bool writePdf(const LaidOutReport& report, const QString& path, QString* error)
{
    auto fail = [&](const QString& why) {
        if (error)
            *error = QStringLiteral("Cannot write the PDF file %1: %2").arg(QDir::toNativeSeparators(path), why);
        return false;
    };
    if (report.pages.isEmpty())
        return fail(QStringLiteral("the report has no pages."));
    // Written beside the target and renamed over it only once complete, so a failure leaves any earlier file alone.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return fail(file.errorString());
    {
        QPdfWriter writer(&file);
        writer.setTitle(report.title);
        writer.setCreator(QStringLiteral("Vexlo Husbandry Database"));
        writer.setResolution(kPdfResolution);
        writer.setPageSize(pageSizeOf(report.pages.first().size));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);
        QPainter painter;
        if (!painter.begin(&writer)) {
            file.cancelWriting();
            return fail(QStringLiteral("the PDF could not be started."));
        }
        PagePainter pages(painter);
        const double scale = double(kPdfResolution) / 72;
        for (qsizetype i = 0; i < report.pages.size(); ++i) {
            const LaidOutPage& page = report.pages.at(i);
            if (i > 0) {
                if (page.size != report.pages.at(i - 1).size)
                    writer.setPageSize(pageSizeOf(page.size));
                if (!writer.newPage()) {
                    painter.end();
                    file.cancelWriting();
                    return fail(QStringLiteral("a new page could not be started."));
                }
            }
            painter.save();
            painter.scale(scale, scale);
            pages.paint(page);
            painter.restore();
        }
        painter.end();
    }
    if (!file.commit())
        return fail(file.errorString());
    return true;
}

bool print(const LaidOutReport& report, QPrinter& printer, QString* error)
{
    // A printer writing into a file has no name of its own; the file names it then.
    const QString name =
        printer.outputFileName().isEmpty() ? printer.printerName() : QDir::toNativeSeparators(printer.outputFileName());
    QPainter painter;
    if (!painter.begin(&printer)) {
        if (error)
            *error = QStringLiteral("Cannot print on %1.").arg(name);
        return false;
    }
    PagePainter pages(painter);
    const QRectF area = printer.pageRect(QPrinter::DevicePixel);
    for (qsizetype i = 0; i < report.pages.size(); ++i) {
        const LaidOutPage& page = report.pages.at(i);
        if (i > 0 && !printer.newPage()) {
            painter.end();
            if (error)
                *error = QStringLiteral("Cannot start a new page on %1.").arg(name);
            return false;
        }
        if (page.size.isEmpty())
            continue;
        // The page drawn as large as the printable area allows, keeping its proportions.
        const double scale = std::min(area.width() / page.size.width(), area.height() / page.size.height());
        painter.save();
        painter.scale(scale, scale);
        pages.paint(page);
        painter.restore();
    }
    painter.end();
    return true;
}

} // namespace ReportPainter
