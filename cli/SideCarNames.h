#pragma once
// The side-car of names (DataNames.h) beside a data or network file named on the command line:
// its name, and its names where it exists, checked for numInput inputs and numOutput outputs.
// Standard input ("-") has none.

#include "DataNames.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

std::string NamesArgument(const std::string& argument);
std::optional<TDataNames> ReadNamesBeside(const std::string& argument, std::uint32_t numInput,
                                          std::uint32_t numOutput);
// Names as a terminal shows them (DisplayName), comma-separated.
QString ShownNames(const std::vector<std::string>& names);
// The classes' names: the side-car's beside data, else beside network, where one says the outputs
// are classes; none otherwise.
std::vector<std::string> ClassNamesBeside(const std::string& data, const std::string& network,
                                          std::uint32_t numInput, std::uint32_t numOutput);
