#include "AnswerMapFiles.h"

#include "AnswerMap.h"
#include "BroxFann.h"
#include "Pictures.h"
#include "TovrimCommands.h"

#include <array>

TAnswerMapFiles::TAnswerMapFiles(TOutputFiles& files, const std::optional<std::string>& png,
                                 const std::optional<std::string>& svg)
    : FFiles(files)
{
    if (png) FPng = files.Add(*png);
    if (svg) FSvg = files.Add(*svg);
}

void TAnswerMapFiles::Write(TBroxFann& net, const QString& title)
{
    if (!FPng && !FSvg) return;
    std::array<float, Samples.size()> outputs;
    for (std::size_t k = 0; k < Samples.size(); ++k) net.Run(Samples[k].inputs, std::span(&outputs[k], 1));
    const auto paint = [&](QPainter& painter) { PaintAnswerMap(painter, outputs, title); };
    if (FPng) FFiles.Write(*FPng, [&](const QString& path) { SavePicture(path, TPictureFormat::Png, AnswerMapSize, paint); });
    if (FSvg) FFiles.Write(*FSvg, [&](const QString& path) { SavePicture(path, TPictureFormat::Svg, AnswerMapSize, paint); });
}
