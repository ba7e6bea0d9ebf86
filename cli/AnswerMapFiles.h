#pragma once
// The answer map's files of table (--png, --svg): added to the command's outputs before the
// network is read, written once it has answered.

#include "OutputFiles.h"
#include "Task.h"

#include <QString>

#include <optional>
#include <span>
#include <string>

class TAnswerMapFiles {
public:
    TAnswerMapFiles(TOutputFiles& files, const std::optional<std::string>& png, const std::optional<std::string>& svg);
    // The map of a network's answers, given by its outputs for the task's samples, in each file
    // asked for.
    void Write(const TTask& task, std::span<const float> outputs, const QString& title);

private:
    TOutputFiles& FFiles;
    std::optional<std::string> FPngTarget, FSvgTarget;
    std::optional<TOutputFiles::TIndex> FPng, FSvg;
};
