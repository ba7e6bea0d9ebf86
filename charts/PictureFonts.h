#pragma once
// The pictures' fonts: the painter's own, at a size in pixels, so that a picture looks the same
// whatever the screen's resolution.

#include <QFont>
#include <QPainter>

inline QFont PixelFont(const QPainter& painter, int pixels, bool bold = false)
{
    QFont font = painter.font();
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}
