#include "CliSupport.h"

#include <QFile>
#include <QImage>

#include <cctype>
#include <cstdio>

#ifdef _WIN32
#include <io.h>
#define isatty _isatty
#define fileno _fileno
#else
#include <unistd.h>
#endif

QString PathArgument(const std::string& argument)
{
    return QFile::decodeName(QByteArray::fromStdString(argument));
}

QString TextArgument(const std::string& argument)
{
    return QString::fromStdString(argument);
}

std::string Utf8(const QString& text)
{
    return text.toStdString();
}

std::unique_ptr<TBroxFann> LoadNetwork(const QString& path)
{
    return std::make_unique<TBroxFann>(path);
}

QImage Diagram(const TBroxFann& network)
{
    QImage bitmap;
    network.CreateNeuronBmp(bitmap);
    return bitmap;
}

void SavePng(const QImage& image, const QString& path)
{
    if (!image.save(path, "PNG")) throw Exception("画像を書き込めません: " + Utf8(path));
}

bool ProgressWanted()
{
    return isatty(fileno(stderr));
}

void Progress(const std::string& line)
{
    std::fprintf(stderr, "%s\r", line.c_str());
    std::fflush(stderr);
}

void EndProgress()
{
    std::fputs("\033[K", stderr);  // clears the progress line
    std::fflush(stderr);
}

namespace {

template <typename Enum, std::size_t Count>
std::map<std::string, Enum> Names(const char* const (&names)[Count], const std::string& prefix)
{
    std::map<std::string, Enum> map;
    for (std::size_t code = 0; code < Count; ++code) {
        const std::string full = names[code];
        std::string shortName = full.substr(prefix.size());
        for (char& c : shortName) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        map[full] = map[shortName] = static_cast<Enum>(code);
    }
    return map;
}

} // namespace

const std::map<std::string, TFann_train_enum>& TrainingAlgorithmNames()
{
    static const auto names = Names<TFann_train_enum>(FANN_TRAIN_NAMES, "FANN_TRAIN_");
    return names;
}

const std::map<std::string, TFann_activationfunc_enum>& ActivationFunctionNames()
{
    static const auto names = Names<TFann_activationfunc_enum>(FANN_ACTIVATIONFUNC_NAMES, "FANN_");
    return names;
}

std::string TrainingAlgorithmName(std::uint32_t code)
{
    return code < std::size(FANN_TRAIN_NAMES) ? FANN_TRAIN_NAMES[code] : "?";
}
