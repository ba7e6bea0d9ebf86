#include "CurveFile.h"

#include "Arguments.h"
#include "CurveChart.h"
#include "FileNames.h"
#include "PictureApplication.h"
#include "Pictures.h"

#include <CLI/CLI.hpp>

#include <QFileInfo>

namespace {

bool IsCsv(const std::string& argument)
{
    return QFileInfo(FileArgument(argument)).suffix().compare(QLatin1String("csv"), Qt::CaseInsensitive) == 0;
}

// Checked while parsing, so that a curve that could never be written stops the command before
// it trains. Standard output ("-") has no extension: it carries the error lines already.
std::string CurveFileError(const std::string& argument)
{
    return IsCsv(argument) || PictureFormatOf(FileArgument(argument)) ? std::string()
                                                                  : "the file name must end in .csv, .png or .svg";
}

} // namespace

void AddCurveOptions(CLI::App& command, TCurveOptions& options, int defaultEvery)
{
    options.every = defaultEvery;
    command.add_option("--curve", options.file, "Write the learning curve to this file: CSV, or a 1000 x 600 PNG or SVG chart")
        ->check(FileName())
        ->check(CLI::Validator(CurveFileError, "FILE.csv|png|svg"));
    command.add_option("--curve-every", options.every, "Epochs between the curve's points")
        ->capture_default_str()
        ->check(AtLeast(1));
}

TCurveFile::TCurveFile(TOutputFiles& files, const TCurveOptions& options) : FFiles(files)
{
    if (!options.file) return;
    FIndex = files.Add(*options.file);
    FTarget = *options.file;
}

void TCurveFile::Write(const std::vector<TCurvePoint>& points, const QString& title, const TTask* task)
{
    if (!FIndex) return;
    // The temporary file has no extension of its own: the target's decides.
    if (IsCsv(FTarget)) {
        const std::string csv = CurveCsv(points, task ? task->Name() : std::string());
        FFiles.Write(*FIndex, [&](const QString& path) { WriteText(path, csv); });
        return;
    }
    const TPictureFormat format = *PictureFormatOf(FileArgument(FTarget));
    TPictureApplication::Ensure();
    FFiles.Write(*FIndex, [&](const QString& path) {
        SavePicture(path, format, CurveChartSize,
                    [&](QPainter& painter) { PaintCurveChart(painter, points, title, task); });
    });
}
