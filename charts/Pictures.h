#pragma once
// Pictures saved as PNG or SVG from one paint function, drawn without a display.

#include <QSize>
#include <QString>

#include <functional>
#include <optional>

class QImage;
class QPainter;

enum class TPictureFormat { Png, Svg };

// The format that a file name's extension (.png, .svg, any case) names; nothing for others.
std::optional<TPictureFormat> PictureFormatOf(const QString& fileName);

// Writes image to path as PNG; a failed write raises.
void SavePng(const QImage& image, const QString& path);

// Paints a picture of the given size on a white ground and writes it to path. Fonts and charts
// need the program's Qt application (a QApplication) to exist.
void SavePicture(const QString& path, TPictureFormat format, QSize size,
                 const std::function<void(QPainter&)>& paint);
