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

// The generator writes a drawn text's characters as they are, and XML allows neither controls
// other than tab, line feed and carriage return nor U+FFFE and U+FFFF: each such character
// becomes U+FFFD, so that the file is well-formed whatever a text holds. (No byte below 0x80
// is part of a longer UTF-8 character.)
QByteArray XmlCharactersOnly(const QByteArray& text)
{
    static const QByteArray replacement = QByteArrayLiteral("\xEF\xBF\xBD");
    QByteArray kept;
    kept.reserve(text.size());
    for (qsizetype at = 0; at < text.size(); ++at) {
        const auto byte = static_cast<unsigned char>(text[at]);
        if (byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r') {
            kept += replacement;
        } else if (byte == 0xEF && at + 2 < text.size() && static_cast<unsigned char>(text[at + 1]) == 0xBF &&
                   (static_cast<unsigned char>(text[at + 2]) & 0xFE) == 0xBE) {
            kept += replacement;
            at += 2;
        } else {
            kept += text[at];
        }
    }
    return kept;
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
    WriteWholeFile(path, XmlCharactersOnly(text));
}
