#include "Pictures.h"

#include "Errors.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QSvgGenerator>

#include <cstdio>
#include <memory>

namespace {

// The application lives for one picture when the program has none of its own.
class TPictureApplication {
public:
    TPictureApplication()
    {
        if (QCoreApplication::instance()) return;
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        // Qt's own notes about the environment (no runtime folder, no display) are no concern
        // of a terminal tool's user; its critical messages still show.
        FPreviousHandler = qInstallMessageHandler(QuietHandler);
        FApplication = std::make_unique<QApplication>(argc, argv);
    }
    ~TPictureApplication()
    {
        if (!FApplication) return;
        FApplication.reset();
        qInstallMessageHandler(FPreviousHandler);
    }
    TPictureApplication(const TPictureApplication&) = delete;
    TPictureApplication& operator=(const TPictureApplication&) = delete;

private:
    // QApplication keeps references to these for its whole life.
    static inline int argc = 1;
    static inline char name[] = "tovrim-cli";
    static inline char* argv[] = {name, nullptr};
    static void QuietHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        if (type != QtCriticalMsg && type != QtFatalMsg) return;
        if (FPreviousHandler) FPreviousHandler(type, context, message);
        else std::fprintf(stderr, "%s\n", qPrintable(message));
    }
    static inline QtMessageHandler FPreviousHandler = nullptr;
    std::unique_ptr<QApplication> FApplication;
};

void Paint(QPaintDevice& device, QSize size, const std::function<void(QPainter&)>& paint)
{
    QPainter painter(&device);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.fillRect(QRect(QPoint(), size), Qt::white);
    paint(painter);
}

} // namespace

std::optional<TPictureFormat> PictureFormatOf(const QString& fileName)
{
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    if (suffix == QLatin1String("png")) return TPictureFormat::Png;
    if (suffix == QLatin1String("svg")) return TPictureFormat::Svg;
    return std::nullopt;
}

void SavePicture(const QString& path, TPictureFormat format, QSize size,
                 const std::function<void(QPainter&)>& paint)
{
    const TPictureApplication application;
    const std::string failed = "画像を書き込めません: " + path.toStdString();
    if (format == TPictureFormat::Png) {
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        Paint(image, size, paint);
        if (!image.save(path, "PNG")) throw Exception(failed);
        return;
    }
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
