/*
 * Keeps a picture and two scaling flags; every setter schedules a repaint. Painting draws the
 * picture, smoothly scaled, into the rectangle that DestRect computes from the top-left corner.
 */
#include "TImage.h"

#include <QPainter>

void TImage::SetPicture(const QImage& picture)
{
    FPicture = picture;
    update();
}

void TImage::SetProportional(bool on)
{
    FProportional = on;
    update();
}

void TImage::SetStretch(bool on)
{
    FStretch = on;
    update();
}

QRect TImage::DestRect() const
{
    QSize size = FPicture.size();
    const QSize room = this->size();
    // A 400×300 picture in a 200×200 control becomes 200×150 with Proportional on, and 200×200
    // with Stretch alone, which ignores the ratio.
    if (FStretch || (FProportional && (size.width() > room.width() || size.height() > room.height()))) {
        // Proportional alone only shrinks a picture that does not fit; with Stretch it also grows.
        size = FProportional ? size.scaled(room, Qt::KeepAspectRatio) : room;
    }
    return QRect(QPoint(0, 0), size);
}

void TImage::paintEvent(QPaintEvent*)
{
    if (FPicture.isNull()) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(DestRect(), FPicture);
}
