#pragma once
// The options that several subcommands take, each registered and checked here; description is
// the command's own help text where it has one.

#include "FannTypes.h"
#include "Names.h"

#include <CLI/CLI.hpp>

#include <optional>
#include <string>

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

// An older name of option that scripts may still use: it takes the same values into the same
// option (whose checks and messages apply, under its own name), and neither the help nor the
// completion shows it.
CLI::Option* AddHiddenAlias(CLI::App& command, const std::string& name, CLI::Option* option);
