#include "Pictures.h"

#include "Errors.h"

#include <QFile>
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
    return "画像を書き込めません: " + path.toStdString();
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
    if (!image.save(path, "PNG")) throw Exception(Failed(path));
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
    const std::string failed = Failed(path);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) throw Exception(failed);
    {
        QSvgGenerator svg;
        svg.setOutputDevice(&file);
        svg.setSize(size);
        svg.setViewBox(QRect(QPoint(), size));
        // Written in millimetres: at the CSS 96 per inch, the size is size's pixels.
        svg.setResolution(96);
        Paint(svg, size, paint);
    }
    // The generator reports no write errors of its own.
    if (!file.flush() || file.error() != QFileDevice::NoError) throw Exception(failed);
}
