#pragma once
// NET and DATA: the arguments that name a network file or a training-data file ("-": standard
// input), and how a command reads them: loaded once, checked against each other, and refused
// with the file named as the command line named it (and the data format said where the file is
// not in it).

#include "BroxFann.h"
#include "Errors.h"
#include "InputFile.h"
#include "TrainingDataFile.h"

#include <CLI/CLI.hpp>

#include <QString>

#include <memory>
#include <string>

// NET: a network file, "-" for standard input; description replaces the standard help text.
CLI::Option* AddNetworkArgument(CLI::App& command, std::string& network, const std::string& description = {});
// The library's data format in a few words, for the help and for a file that is not in it.
std::string DataFormat();
// The DATA argument: a training-data file, - for standard input; the command's help ends with
// the data format.
CLI::Option* AddDataArgument(CLI::App& command, std::string& data);

// The network in a file named on the command line ("-": standard input).
std::unique_ptr<TBroxFann> LoadNetwork(const std::string& argument);
// The same, for a command that trains it: refused when its weights are not finite already.
std::unique_ptr<TBroxFann> LoadNetworkToTrain(const std::string& argument);
// The training data of an input file, read once and checked for net's inputs and outputs, or for
// those that its header declares; a refusal names the file as the command line did.
TTrainingDataFile LoadData(const TInputFile& file, const TBroxFann& net);
TTrainingDataFile LoadData(const TInputFile& file);
// Within a catch block of a data file's refusal: when the file's first line is not a header of
// the data format (a table, a network), the refusal again with the format said; else rethrown.
[[noreturn]] void RethrowPointingToDataFormat(const QString& path);
// read() of the data file at path, refused with the format said as above.
template <typename Read>
auto ReadPointingToFormat(const QString& path, Read read)
{
    try {
        return read();
    } catch (const Exception&) {
        RethrowPointingToDataFormat(path);
    }
}
// Standard input can be read once: a usage error when both arguments name it.
void RefuseTwoStandardInputs(const std::string& network, const std::string& data);
