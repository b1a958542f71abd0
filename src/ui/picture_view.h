#pragma once

#include <QImage>
#include <QScrollArea>

class QLabel;

/** A picture in a frame: fitted to the frame at its proportions, or at its natural size times a zoom factor. */
class PictureView : public QScrollArea
{
    Q_OBJECT
public:
    explicit PictureView(QWidget* parent = nullptr);

    void setImage(const QImage& image);
    const QImage& image() const { return m_image; }

    /** Fitted to the frame (true) or at natural size times the zoom (false). */
    void setFitted(bool fitted);
    bool fitted() const { return m_fitted; }
    void setZoom(double zoom);
    /** Zooms from the size shown now (a fitted picture leaves the fit at its fitted size). */
    void zoomBy(double factor);
    double zoom() const { return m_zoom; }

    /** The label that shows the picture (its pixmap is what the keeper sees). */
    QLabel* pictureLabel() const { return m_label; }

Q_SIGNALS:
    /** Emitted when the keeper clicks the picture. */
    void clicked();
    /** Emitted when the frame changes its size. */
    void frameResized(const QSize& size);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void render();

    QLabel* m_label;
    QImage m_image;
    bool m_fitted = true;
    double m_zoom = 1.0;
};
