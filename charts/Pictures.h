#pragma once
// Pictures saved as PNG or SVG from one paint function, drawn without a display.

#include <QSize>
#include <QString>

#include <functional>
#include <optional>

class QPainter;

enum class TPictureFormat { Png, Svg };

// The format that a file name's extension (.png, .svg, any case) names; nothing for others.
std::optional<TPictureFormat> PictureFormatOf(const QString& fileName);

// Paints a picture of the given size on a white ground and writes it to path. Makes the Qt
// application that fonts and charts need when there is none, on the offscreen platform unless
// QT_QPA_PLATFORM names another.
void SavePicture(const QString& path, TPictureFormat format, QSize size,
                 const std::function<void(QPainter&)>& paint);
