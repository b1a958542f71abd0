#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>

/**
 * A photo as a keeper's camera gives it, scaled down: 800 x 600, different for every number (a gradient, shapes and
 * the number itself), so no two compress alike. Drawn on a QImage only, so it may be made on any thread.
 */
inline QImage benchPhoto(int n)
{
    QImage image(800, 600, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, 800, 600);
    gradient.setColorAt(0, QColor::fromHsv((n * 37) % 360, 120, 230));
    gradient.setColorAt(1, QColor::fromHsv((n * 53 + 120) % 360, 200, 90));
    painter.fillRect(image.rect(), gradient);
    painter.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < 12; ++i) {
        painter.setBrush(QColor::fromHsv((n * 11 + i * 29) % 360, 180, 200));
        painter.drawEllipse(QPointF((n * 13 + i * 71) % 800, (n * 7 + i * 47) % 600), 40 + i * 5, 25 + i * 3);
    }
    painter.setFont(QFont(QStringLiteral("DejaVu Sans"), 60));
    painter.drawText(image.rect(), Qt::AlignCenter, QString::number(n));
    painter.end();
    return image;
}

/** The photo as the camera's JPEG file of quality 85, for the benchmarks that print photos as a file gives them. */
inline QByteArray benchPhotoJpeg(int n)
{
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    benchPhoto(n).save(&buffer, "JPEG", 85);
    return jpeg;
}
