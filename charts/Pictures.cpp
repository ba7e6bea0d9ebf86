#include "Pictures.h"

#include "Errors.h"
#include "Translation.h"
#include "WholeFile.h"

#include <QBuffer>

#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QSvgGenerator>

namespace {

void Paint(QPaintDevice& device, QSize size, const std::function<void(QPainter&)>& paint)
{
    QPainter painter(&device);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.fillRect(QRect(QPoint(), size), Qt::white);
    paint(painter);
}

std::string Failed(const QString& path)
{
    return Tr("Pictures", "cannot write the picture: %1").arg(path).toStdString();
}

} // namespace

std::optional<TPictureFormat> PictureFormatOf(const QString& fileName)
{
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    if (suffix == QLatin1String("png")) return TPictureFormat::Png;
    if (suffix == QLatin1String("svg")) return TPictureFormat::Svg;
    return std::nullopt;
}

void SavePng(const QImage& image, const QString& path)
{
    // Encoded in memory first: the image writer reports no failed write of its own.
    QByteArray png;
    QBuffer buffer(&png);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG")) throw Exception(Failed(path));
    WriteWholeFile(path, png);
}

void SavePicture(const QString& path, TPictureFormat format, QSize size,
                 const std::function<void(QPainter&)>& paint)
{
    if (format == TPictureFormat::Png) {
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        Paint(image, size, paint);
        SavePng(image, path);
        return;
    }
    QByteArray text;
    QBuffer buffer(&text);
    if (!buffer.open(QIODevice::WriteOnly)) throw Exception(Failed(path));
    {
        QSvgGenerator svg;
        svg.setOutputDevice(&buffer);
        svg.setSize(size);
        svg.setViewBox(QRect(QPoint(), size));
        // Written in millimetres: at the CSS 96 per inch, the size is size's pixels.
        svg.setResolution(96);
        Paint(svg, size, paint);
    }
    // The generator reports no write errors of its own: the whole text is written, checked.
    WriteWholeFile(path, text);
}
