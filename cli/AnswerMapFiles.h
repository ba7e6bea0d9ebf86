#pragma once
// The answer map's files of table (--png, --svg): added to the command's outputs before the
// network is read, written once it has answered.

#include "OutputFiles.h"

#include <QString>

#include <optional>
#include <string>

class TBroxFann;

class TAnswerMapFiles {
public:
    TAnswerMapFiles(TOutputFiles& files, const std::optional<std::string>& png, const std::optional<std::string>& svg);
    // The map of net's answers for the 121 sums, in each file asked for.
    void Write(TBroxFann& net, const QString& title);

private:
    TOutputFiles& FFiles;
    std::optional<TOutputFiles::TIndex> FPng, FSvg;
};
