/*
 * Registers the asked-for PNG and SVG targets with the command's output files when constructed.
 * Later it writes the answer map to each registered target through TOutputFiles::Write, whose
 * lambda receives the path to write.
 */
#include "AnswerMapFiles.h"

#include "Painting.h"

TAnswerMapFiles::TAnswerMapFiles(TOutputFiles& files, const std::optional<std::string>& png,
                                 const std::optional<std::string>& svg)
    : FFiles(files), FPngTarget(png), FSvgTarget(svg)
{
    if (png) FPng = files.Add(*png);
    if (svg) FSvg = files.Add(*svg);
}

void TAnswerMapFiles::Write(const TTask& task, std::span<const float> outputs, const QString& title)
{
    if (FPng)
        FFiles.Write(*FPng, [&](const QString& path) { WriteAnswerMap(path, *FPngTarget, task, outputs, title); });
    if (FSvg)
        FFiles.Write(*FSvg, [&](const QString& path) { WriteAnswerMap(path, *FSvgTarget, task, outputs, title); });
}
