#include "CurveFile.h"

#include "CliSupport.h"
#include "CurveChart.h"
#include "Pictures.h"

#include <CLI/CLI.hpp>

#include <QFile>
#include <QFileInfo>

#include <charconv>
#include <filesystem>
#include <fstream>

namespace {

QString FileName(const std::string& argument)
{
    return QFile::decodeName(QByteArray::fromStdString(argument));
}

bool IsCsv(const std::string& argument)
{
    return QFileInfo(FileName(argument)).suffix().compare(QLatin1String("csv"), Qt::CaseInsensitive) == 0;
}

// Checked while parsing, so that a curve that could never be written stops the command before
// it trains. Standard output ("-") has no extension: it carries the error lines already.
std::string CurveFileError(const std::string& argument)
{
    return IsCsv(argument) || PictureFormatOf(FileName(argument)) ? std::string()
                                                                  : "the file name must end in .csv, .png or .svg";
}

std::string PositiveError(const std::string& value)
{
    long long number = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
    return error == std::errc() && end == value.data() + value.size() && number >= 1 ? std::string()
                                                                                      : "must be 1 or more";
}

void WriteText(const QString& path, const std::string& text)
{
    std::ofstream file(std::filesystem::path(path.toStdU16String()), std::ios::binary);
    file << text;
    if (!file.flush()) throw Exception("書き込めません: " + Utf8(path));
}

} // namespace

void AddCurveOptions(CLI::App& command, TCurveOptions& options, int defaultEvery)
{
    options.every = defaultEvery;
    command.add_option("--curve", options.file, "Write the learning curve to this file: CSV, or a 1000 x 600 PNG or SVG chart")
        ->check(CLI::Validator(CurveFileError, "FILE.csv|png|svg"));
    command.add_option("--curve-every", options.every, "Epochs between the curve's points")
        ->capture_default_str()
        ->check(CLI::Validator(PositiveError, "1 or more"));
}

TCurveFile::TCurveFile(TOutputFiles& files, const TCurveOptions& options) : FFiles(files)
{
    if (!options.file) return;
    FIndex = files.Add(*options.file);
    FTarget = *options.file;
}

void TCurveFile::Write(const TLearningCurve& curve, const QString& title)
{
    if (!FIndex) return;
    // The temporary file has no extension of its own: the target's decides.
    if (IsCsv(FTarget)) {
        FFiles.Write(*FIndex, [&](const QString& path) { WriteText(path, curve.Csv()); });
        return;
    }
    const TPictureFormat format = *PictureFormatOf(FileName(FTarget));
    FFiles.Write(*FIndex, [&](const QString& path) {
        SavePicture(path, format, CurveChartSize, [&](QPainter& painter) { PaintCurveChart(painter, curve.Points(), title); });
    });
}
