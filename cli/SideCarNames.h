#pragma once
// The side-car of names (DataNames.h) beside a data or network file named on the command line:
// its name, and its names where it exists, checked for numInput inputs and numOutput outputs.
// Standard input ("-") has none.

#include "CsvImport.h"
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

// Says once, on standard error, which inputs scaling put in the middle of their range for having
// one value throughout (TTrainingSetup::Apply's): by number from 1 and by the names beside data
// where it has some. Nothing where there are none.
void WarnConstantInputs(const std::vector<std::uint32_t>& inputs, const std::string& data, std::uint32_t numInput,
                        std::uint32_t numOutput);

// The columns of a table mapped as the import that made names mapped its table: the input
// columns by name in the inputs' order (where none are chosen already), the categorical columns
// with their levels, the classes where none are given. source names the side-car's file in a
// refusal: names without column names (a table without a header) cannot find columns. Where
// the command line chose no outputs, the names' class column or output columns too.
void MapColumnsLike(const TDataNames& names, const std::string& source, TImportOptions& import);
