/*
 * Adds the --curve options to a training command and writes the curve file after training, as CSV
 * text or as a chart, chosen by the target name's extension. The file name is checked during
 * parsing. When constructed, TCurveFile reserves the name in the command's TOutputFiles, so the
 * curve is written and committed together with the command's other outputs. Write does nothing
 * when no curve was asked for.
 */
#include "CurveFile.h"

#include "Arguments.h"
#include "FileNames.h"
#include "Painting.h"
#include "PictureOptions.h"
#include "Translation.h"

#include <CLI/CLI.hpp>

#include <QFileInfo>

namespace {

bool HasSuffix(const std::string& argument, const char* suffix)
{
    // Compares without regard to case, so plot.PNG counts as a PNG.
    return QFileInfo(FileArgument(argument)).suffix().compare(QLatin1String(suffix), Qt::CaseInsensitive) == 0;
}

bool IsCsv(const std::string& argument)
{
    return HasSuffix(argument, "csv");
}

// Checked while parsing, so that a curve that could never be written stops the command before
// it trains. Standard output ("-") has no extension: it carries the error lines already.
std::string CurveFileError(const std::string& argument)
{
    return IsCsv(argument) || HasSuffix(argument, "png") || HasSuffix(argument, "svg")
               ? std::string()
               : TrS("CurveFile", "the file name must end in .csv, .png or .svg");
}

} // namespace

void AddCurveOptions(CLI::App& command, TCurveOptions& options, int defaultEvery)
{
    // Set before the option is added, so --curve-every shows this value as its captured default.
    options.every = defaultEvery;
    AddPictureOption(command, "--curve", options.file,
                     TrS("CurveFile", "Write the learning curve to this file: CSV, or a 1000 x 600 PNG or SVG chart"),
                     {".png", ".svg"})
        ->check(CLI::Validator(CurveFileError, TrS("CurveFile", "FILE.csv|png|svg")));
    // With 0, no --curve-every is added here; the TCurveEveryFromEpochs overload adds its own,
    // with a default worked out from the epochs.
    if (defaultEvery == 0) return;
    command.add_option("--curve-every", options.every, TrS("CurveFile", "Epochs between the curve's points"))
        ->capture_default_str()
        ->check(AtLeast(1));
}

void AddCurveOptions(CLI::App& command, TCurveOptions& options, TCurveEveryFromEpochs)
{
    AddCurveOptions(command, options, 0);
    const QString points = QString::number(CurvePoints);
    command
        .add_option("--curve-every", options.every,
                    Tr("CurveFile", "Epochs between the curve's points and the validation's reports; by default about "
                                    "%1 points in all")
                        .arg(points)
                        .toStdString())
        ->default_str(Tr("CurveFile", "--max-epochs / %1, at least 1").arg(points).toStdString())
        ->check(AtLeast(1));
}

std::uint32_t EveryFor(const TCurveOptions& options, std::uint32_t epochs)
{
    if (options.every > 0) return static_cast<std::uint32_t>(options.every);
    // With 30000 epochs the interval is 30000 / 200 = 150. With 150 epochs the division gives 0,
    // which is raised to 1.
    return std::max<std::uint32_t>(1, epochs / CurvePoints);
}

TCurveFile::TCurveFile(TOutputFiles& files, const TCurveOptions& options) : FFiles(files)
{
    // Without --curve, FIndex stays empty, so the object tests false and Write returns at once.
    if (!options.file) return;
    FIndex = files.Add(*options.file);
    FTarget = *options.file;
}

void TCurveFile::Write(const std::vector<TCurvePoint>& points, const QString& title, const TTask* task, TCurveAxis axis,
                       bool scaled)
{
    if (!FIndex) return;
    // The temporary file has no extension of its own: the target's decides.
    if (IsCsv(FTarget)) {
        // The CSV text is built before the write, so the lambda only writes it to the path that
        // FFiles hands over.
        const std::string csv = CurveCsv(points, task ? task->Name() : std::string(), axis);
        FFiles.Write(*FIndex, [&](const QString& path) { WriteText(path, csv); });
        return;
    }
    FFiles.Write(*FIndex, [&](const QString& path) { WriteCurveChart(path, FTarget, points, title, task, axis, scaled); });
}
