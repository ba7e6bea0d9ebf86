#pragma once
// What tovrim-cli's subcommands share on the command line: the NET argument and the networks it
// names, validators, the library's names for its codes, and the options that several
// subcommands take (registered and applied in one place each).

#include "BroxFann.h"
#include "DataNames.h"
#include "InputFile.h"
#include "TrainingDataFile.h"
#include "Translation.h"

#include <CLI/CLI.hpp>

#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// A choice among the library's names for its codes: "rprop" or "FANN_TRAIN_RPROP", in any case.
template <typename Enum>
struct TChoice {
    std::map<std::string, Enum> codes;  // by lower-case name, short and full
    std::string shortNames;             // for the help: "incremental|batch|..."
};
const TChoice<TFann_train_enum>& TrainingAlgorithms();
const TChoice<TFann_activationfunc_enum>& ActivationFunctions();
const TChoice<TFann_errorfunc_enum>& ErrorFunctions();
// What a command that trains takes: the algorithms that grow a network, and the activation
// functions that training can follow (not the steps, which have no slope).
const TChoice<TFann_train_enum>& CascadeAlgorithms();
const TChoice<TFann_activationfunc_enum>& TrainableFunctions();
// Turns an option's text into the code of its name; the help lists the short names.
template <typename Enum>
CLI::Validator ChoiceOf(const TChoice<Enum>& choice)
{
    return CLI::Validator(
        [&choice](std::string& value) -> std::string {
            std::string lower;
            for (char c : value) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            const auto it = choice.codes.find(lower);
            if (it == choice.codes.end())
                return Tr("Arguments", "'%1' is not one of %2")
                    .arg(QString::fromStdString(value), QString::fromStdString(choice.shortNames))
                    .toStdString();
            value = std::to_string(static_cast<int>(it->second));
            return {};
        },
        choice.shortNames, "choice");
}
// NET: a network file, "-" for standard input; description replaces the standard help text.
// The network must have the inputs and outputs of the demo's task where the command says so.
CLI::Option* AddNetworkArgument(CLI::App& command, std::string& network, const std::string& description = {});
// The library's data format in a few words, for the help and for a file that is not in it.
std::string DataFormat();
// The DATA argument: a training-data file, - for standard input; the command's help ends with
// the data format.
CLI::Option* AddDataArgument(CLI::App& command, std::string& data);

// The options that several subcommands take, each registered and checked here; description is
// the command's own help text where it has one.
//
// -o/--output FILE: where the command saves what it makes; required for a std::string, not for
// a std::optional. Standard output ("-") is refused where it carries the command's results.
enum class TStandardOutput { Allowed, CarriesResults };
CLI::Option* AddOutputOption(CLI::App& command, std::string& file, const std::string& description,
                             TStandardOutput standardOutput = TStandardOutput::CarriesResults);
CLI::Option* AddOutputOption(CLI::App& command, std::optional<std::string>& file, const std::string& description);
// --from NET: a network file to start from.
CLI::Option* AddFromOption(CLI::App& command, std::optional<std::string>& network, const std::string& description);
// --seed S: reproducible random numbers.
CLI::Option* AddSeedOption(CLI::App& command, std::optional<unsigned>& seed, const std::string& description);
// --json: the results as JSON.
CLI::Option* AddJsonOption(CLI::App& command, bool& json);
// --desired-error E: a training stops once its error is this low.
CLI::Option* AddDesiredErrorOption(CLI::App& command, float& desiredError);
// --algorithm NAME: the training algorithm, by the library's name, among those of choice.
CLI::Option* AddAlgorithmOption(CLI::App& command, std::optional<TFann_train_enum>& algorithm,
                                const std::string& description,
                                const TChoice<TFann_train_enum>& choice = TrainingAlgorithms());
// --output-function NAME: the output layer's activation function, among those of choice;
// defaults: how the help names what applies when the option is not given.
CLI::Option* AddOutputFunctionOption(CLI::App& command, std::optional<TFann_activationfunc_enum>& function,
                                     const std::string& defaults = {},
                                     const TChoice<TFann_activationfunc_enum>& choice = ActivationFunctions());
// What the help shows as the default of an option that leaves the network's own setting.
std::string NetworksOwn();
// ... and of a --seed that is drawn anew each run when not given.
std::string NewEachRun();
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

// The side-car of names (DataNames.h) beside a data or network file named on the command line:
// its name, and its names where it exists, checked for numInput inputs and numOutput outputs.
// Standard input ("-") has none.
std::string NamesArgument(const std::string& argument);
std::optional<TDataNames> ReadNamesBeside(const std::string& argument, std::uint32_t numInput,
                                          std::uint32_t numOutput);
// Names as a terminal shows them (DisplayName), comma-separated.
QString ShownNames(const std::vector<std::string>& names);

// Validators: a whole number from least to most (most: what the option's type holds; the help
// names only the least); an output file name other than "-" where standard output already
// carries the results. The help shows a range validator's description with the option's own
// (named RangeValidator).
inline const std::string RangeValidator = "range";
CLI::Validator AtLeast(long long least, long long most = std::numeric_limits<int>::max());
// A number that a 32-bit float holds as a finite value, from least to most (the float's largest:
// no bound); the float option itself then reads it.
CLI::Validator FloatBetween(double least, double most);
// A file name: not empty.
const CLI::Validator& FileName();
// A file name that ends in suffix (".png"), in any case, or "-" (a standard stream).
CLI::Validator EndsIn(const std::string& suffix);
const CLI::Validator& NotStandardOutput();

// An older name of option that scripts may still use: it takes the same values into the same
// option (whose checks and messages apply, under its own name), and neither the help nor the
// completion shows it.
CLI::Option* AddHiddenAlias(CLI::App& command, const std::string& name, CLI::Option* option);

// The library's own name for a training algorithm code; "?" for an unknown one.
std::string TrainingAlgorithmName(std::uint32_t code);

// --hidden-function (formerly --hidden) and --output-function: the activation functions of the hidden and output layers.
struct TActivationOptions {
    std::optional<TFann_activationfunc_enum> hidden, output;

    // defaults: how the help names what applies when an option is not given; choice: the
    // functions offered.
    void Add(CLI::App& command, const std::string& defaults = {},
             const TChoice<TFann_activationfunc_enum>& choice = ActivationFunctions());
    // Gives the network the functions that were asked for.
    void Apply(TBroxFann& net) const;
};

// --error-function and --init-weights: what training minimises, and the weights it starts from
// (a range, or Widrow and Nguyen's start from the training data where there is data).
struct TTrainingStartOptions {
    std::optional<TFann_errorfunc_enum> errorFunction;
    std::optional<std::string> initWeights;

    // Which starts --init-weights offers, if any.
    enum class TWeights { NotOffered, Range, RangeOrData };
    void Add(CLI::App& command, TWeights offered);
    // Gives the network what was asked for; data is the training data where there is some.
    void Apply(TBroxFann& net, const TTrainingDataFile* data, std::optional<unsigned> seed) const;
};
