// The pictures in tovrim-cli-pictures: painted here, with charts/ and the network's diagram.

#include "Painting.h"

#include "AnswerMap.h"
#include "BroxFann.h"
#include "Classes.h"
#include "ConfusionMatrix.h"
#include "CurveChart.h"
#include "DiagramLegend.h"
#include "DisplayTexts.h"
#include "Errors.h"
#include "FileNames.h"
#include "HandOverVariable.h"
#include "PictureApplication.h"
#include "Pictures.h"
#include "Translation.h"

#include <QImage>

#include <memory>
#include <vector>

namespace {

// Lives from TPainting's constructor to its destructor; it only holds the place for the Qt
// application, which Ensure makes on the first picture.
std::unique_ptr<TPictureApplication> application;

// The target's extension picks the format; when PictureFormatOf gives none, PNG is used.
TPictureFormat FormatOf(const std::string& target)
{
    return PictureFormatOf(FileArgument(target)).value_or(TPictureFormat::Png);
}

} // namespace

// Makes only the holder, not the QApplication, so a command that paints nothing never starts Qt.
TPainting::TPainting(int, char**)
{
    application = std::make_unique<TPictureApplication>();
}

// Destroys the Qt application, if one was made, and its private runtime folder, while main is
// still running.
TPainting::~TPainting()
{
    application.reset();
}

// Example: a tovrim-cli of version A sets the variable to A; a tovrim-cli-pictures of version A
// goes on, while one of version B raises, naming both versions.
void TPainting::CheckCaller() const
{
    // Started directly: no caller to check.
    if (!qEnvironmentVariableIsSet(HandOverVariable)) return;
    const QString caller = qEnvironmentVariable(HandOverVariable);
    // The variable is removed once read, so it does not stay in this process's environment after
    // the check.
    qunsetenv(HandOverVariable);
    if (caller != QLatin1String(TOVRIM_VERSION))
        throw Exception(Tr("Writers", "tovrim-cli %1 handed the command over to tovrim-cli-pictures %2, which draws "
                                      "pictures only for its own version: install both of one version")
                            .arg(caller, QLatin1String(TOVRIM_VERSION)));
}

// Nothing to do: this program paints the pictures itself.
void PicturesNeeded() {}

void WriteDiagram(const QString& path, const std::string&, const TBroxFann& net)
{
    QImage bitmap;
    net.CreateNeuronBmp(bitmap);
    // A legend where the picture is wide enough for it: its words need the application's fonts.
    if (bitmap.width() >= DiagramLegendWidth) TPictureApplication::Ensure();
    // Always saved as PNG; the target's extension is not consulted.
    SavePng(DiagramWithLegend(bitmap), path);
}

void WriteCurveChart(const QString& path, const std::string& target, const std::vector<TCurvePoint>& points,
                     const QString& title, const TTask* task, TCurveAxis axis, bool scaled)
{
    // The chart is painted with the application's fonts, so the application must exist before
    // SavePicture paints.
    TPictureApplication::Ensure();
    SavePicture(path, FormatOf(target), CurveChartSize,
                [&](QPainter& painter) { PaintCurveChart(painter, points, title, task, axis, scaled); });
}

void WriteCurvesChart(const QString& path, const std::string& target, const std::vector<TNamedCurve>& curves,
                      const QString& title, const std::optional<TCurveStar>& star)
{
    TPictureApplication::Ensure();
    SavePicture(path, FormatOf(target), CurveChartSize,
                [&](QPainter& painter) { PaintCurvesChart(painter, curves, title, star); });
}

void WriteAnswerMap(const QString& path, const std::string& target, const TTask& task, std::span<const float> outputs,
                    const QString& title)
{
    TPictureApplication::Ensure();
    SavePicture(path, FormatOf(target), AnswerMapSize,
                [&](QPainter& painter) { PaintAnswerMap(painter, task, outputs, title); });
}

void WriteConfusionMatrix(const QString& path, const std::string& target, const TClassReport& report,
                          const QString& title)
{
    TPictureApplication::Ensure();
    std::vector<QString> classes;
    // Each class name is passed through DisplayName and turned into a QString before the matrix is
    // painted with them.
    for (const std::string& name : report.classes) classes.push_back(QString::fromStdString(DisplayName(name)));
    SavePicture(path, FormatOf(target), ConfusionMatrixSize,
                [&](QPainter& painter) { PaintConfusionMatrix(painter, classes, report.confusion, title); });
}
