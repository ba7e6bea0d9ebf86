#include "AnswerMapFiles.h"

#include "AnswerMap.h"
#include "PictureApplication.h"
#include "Pictures.h"

TAnswerMapFiles::TAnswerMapFiles(TOutputFiles& files, const std::optional<std::string>& png,
                                 const std::optional<std::string>& svg)
    : FFiles(files)
{
    if (png) FPng = files.Add(*png);
    if (svg) FSvg = files.Add(*svg);
}

void TAnswerMapFiles::Write(const TTask& task, std::span<const float> outputs, const QString& title)
{
    if (!FPng && !FSvg) return;
    TPictureApplication::Ensure();
    const auto paint = [&](QPainter& painter) { PaintAnswerMap(painter, task, outputs, title); };
    if (FPng) FFiles.Write(*FPng, [&](const QString& path) { SavePicture(path, TPictureFormat::Png, AnswerMapSize, paint); });
    if (FSvg) FFiles.Write(*FSvg, [&](const QString& path) { SavePicture(path, TPictureFormat::Svg, AnswerMapSize, paint); });
}
