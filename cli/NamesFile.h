#pragma once
// The side-car of names (DataNames.h) that travels from a data file to the network trained on
// it (train-file, cascade): added to the command's outputs before the work when the data has
// one (or else the network trained from), read once the data's shape is known, written beside
// the network. Where no source has one, a side-car already beside the network names another
// network's inputs and classes: it is removed once the network is written (RemoveStale).

#include "DataNames.h"
#include "OutputFiles.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class TNamesFile {
public:
    // sources (the data first) and output as the command line names them.
    TNamesFile(TOutputFiles& files, const std::vector<std::string>& sources, const std::string& output);
    // Reads the data's side-car, checked for numInput inputs and numOutput outputs.
    void Read(std::uint32_t numInput, std::uint32_t numOutput);
    void Write();
    // After the outputs' commit.
    void RemoveStale() const;

private:
    TOutputFiles& FFiles;
    std::string FData, FOutput;
    std::optional<TOutputFiles::TIndex> FIndex;
    std::optional<TDataNames> FNames;
};

// Removes the side-car beside a network just written (output as the command line names it) from
// no data with names, where there is one: it would name another network's inputs and classes.
void RemoveStaleNames(const std::string& output);
