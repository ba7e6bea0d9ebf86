#include "CurveFile.h"

#include "Arguments.h"
#include "Errors.h"
#include "FileNames.h"
#include "Translation.h"

#if TOVRIM_CLI_PICTURES
#include "CurveChart.h"
#include "PictureApplication.h"
#include "Pictures.h"
#endif

#include <CLI/CLI.hpp>

#include <QFileInfo>

namespace {

bool HasSuffix(const std::string& argument, const char* suffix)
{
    return QFileInfo(FileArgument(argument)).suffix().compare(QLatin1String(suffix), Qt::CaseInsensitive) == 0;
}

bool IsCsv(const std::string& argument)
{
    return HasSuffix(argument, "csv");
}

bool IsPicture(const std::string& argument)
{
    return HasSuffix(argument, "png") || HasSuffix(argument, "svg");
}

// Checked while parsing, so that a curve that could never be written stops the command before
// it trains. Standard output ("-") has no extension: it carries the error lines already.
std::string CurveFileError(const std::string& argument)
{
    return IsCsv(argument) || IsPicture(argument) ? std::string()
                                                  : TrS("CurveFile", "the file name must end in .csv, .png or .svg");
}

} // namespace

bool CurveIsPicture(const TCurveOptions& options)
{
    return options.file && IsPicture(*options.file);
}

void AddCurveOptions(CLI::App& command, TCurveOptions& options, int defaultEvery)
{
    options.every = defaultEvery;
    command.add_option("--curve", options.file,
                       TrS("CurveFile", "Write the learning curve to this file: CSV, or a 1000 x 600 PNG or SVG chart"))
        ->check(FileName())
        ->check(CLI::Validator(CurveFileError, TrS("CurveFile", "FILE.csv|png|svg")));
    if (defaultEvery == 0) return;
    command.add_option("--curve-every", options.every, TrS("CurveFile", "Epochs between the curve's points"))
        ->capture_default_str()
        ->check(AtLeast(1));
}

TCurveFile::TCurveFile(TOutputFiles& files, const TCurveOptions& options) : FFiles(files)
{
    if (!options.file) return;
    FIndex = files.Add(*options.file);
    FTarget = *options.file;
}

void TCurveFile::Write(const std::vector<TCurvePoint>& points, [[maybe_unused]] const QString& title,
                       const TTask* task, TCurveAxis axis)
{
    if (!FIndex) return;
    // The temporary file has no extension of its own: the target's decides.
    if (IsCsv(FTarget)) {
        const std::string csv = CurveCsv(points, task ? task->Name() : std::string(), axis);
        FFiles.Write(*FIndex, [&](const QString& path) { WriteText(path, csv); });
        return;
    }
#if TOVRIM_CLI_PICTURES
    const TPictureFormat format = *PictureFormatOf(FileArgument(FTarget));
    TPictureApplication::Ensure();
    FFiles.Write(*FIndex, [&](const QString& path) {
        SavePicture(path, format, CurveChartSize,
                    [&](QPainter& painter) { PaintCurveChart(painter, points, title, task, axis); });
    });
#else
    // The command was handed to tovrim-cli-pictures before it started.
    throw Exception(Tr("CurveFile", "cannot draw the learning curve: %1").arg(QString::fromStdString(FTarget)));
#endif
}
