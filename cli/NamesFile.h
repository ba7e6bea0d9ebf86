#pragma once
// The side-car of names (DataNames.h) that travels from a data file to the network trained on
// it (train-file, cascade): added to the command's outputs before the work when the data has
// one, read once the data's shape is known, written beside the network.

#include "DataNames.h"
#include "OutputFiles.h"

#include <cstdint>
#include <optional>
#include <string>

class TNamesFile {
public:
    // data and output as the command line names them.
    TNamesFile(TOutputFiles& files, const std::string& data, const std::string& output);
    // Reads the data's side-car, checked for numInput inputs and numOutput outputs.
    void Read(std::uint32_t numInput, std::uint32_t numOutput);
    void Write();

private:
    TOutputFiles& FFiles;
    std::string FData;
    std::optional<TOutputFiles::TIndex> FIndex;
    std::optional<TDataNames> FNames;
};
