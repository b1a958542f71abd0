/*
 * Shows a picture inside a scroll area that wraps a QLabel, either fitted to the frame or at
 * natural size times a zoom. Each setter stores its state and calls render, which sets scroll
 * bars, resizing and the label's pixmap for the chosen mode. A resize re-renders only when fitted,
 * because a zoomed picture keeps its size. A left press on the frame or on the label emits
 * clicked.
 */
#include "picture_view.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>

PictureView::PictureView(QWidget* parent) : QScrollArea(parent), m_label(new QLabel)
{
    m_label->setAlignment(Qt::AlignCenter);
    // The label must be free to shrink with the frame, or a fitted picture would only ever grow.
    m_label->setMinimumSize(1, 1);
    m_label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    m_label->installEventFilter(this);
    setAlignment(Qt::AlignCenter);
    setWidget(m_label);
    setWidgetResizable(true);
    setFrameShape(QFrame::StyledPanel);
}

void PictureView::setImage(const QImage& image)
{
    m_image = image;
    render();
}

void PictureView::setFitted(bool fitted)
{
    m_fitted = fitted;
    render();
}

void PictureView::setZoom(double zoom)
{
    // Zoom is clamped to the range 0.05 to 20.
    m_zoom = qBound(0.05, zoom, 20.0);
    render();
}

void PictureView::zoomBy(double factor)
{
    if (m_image.isNull())
        return;
    double base = m_zoom;
    if (m_fitted) {
        const QSize room = viewport()->size();
        // Starts from the zoom the fit is using now. For example, a 2000×1000 picture in a 500×400
        // viewport gives min(0.25, 0.4) = 0.25, and Zoom In then sets 0.3125.
        base = qMin(double(room.width()) / m_image.width(), double(room.height()) / m_image.height());
        m_fitted = false;
    }
    setZoom(base * factor);
}

void PictureView::render()
{
    if (m_image.isNull()) {
        m_label->clear();
        // With no picture, the label is resized to fill the frame again.
        setWidgetResizable(true);
        return;
    }
    if (m_fitted) {
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setWidgetResizable(true);
        // The scaled size is capped at 16384 pixels a side, and at least 1×1.
        const QSize room = viewport()->size().boundedTo(QSize(1 << 14, 1 << 14));
        m_label->setPixmap(QPixmap::fromImage(
            m_image.scaled(room.expandedTo(QSize(1, 1)), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
        return;
    }
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // For example, 800×600 at zoom 0.5 gives a 400×300 pixmap, while zoom 1.0 uses the image
    // unscaled.
    const QSize size = (QSizeF(m_image.size()) * m_zoom).toSize().expandedTo(QSize(1, 1));
    m_label->setPixmap(QPixmap::fromImage(
        m_zoom == 1.0 ? m_image : m_image.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    setWidgetResizable(false);
    // The label is at least as large as the viewport, so a small picture stays centred.
    m_label->resize(size.expandedTo(viewport()->size()));
}

void PictureView::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    if (m_fitted)
        render();
    Q_EMIT frameResized(size());
}

void PictureView::mousePressEvent(QMouseEvent* event)
{
    QScrollArea::mousePressEvent(event);
    if (event->button() == Qt::LeftButton)
        Q_EMIT clicked();
}

bool PictureView::eventFilter(QObject* watched, QEvent* event)
{
    // A press on the label reaches the label rather than the scroll area, so it is caught here.
    if (watched == m_label && event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
        Q_EMIT clicked();
    return QScrollArea::eventFilter(watched, event);
}
