// create: a new network of any layer sizes, with the wrapper's defaults.

#include "Arguments.h"
#include "OutputFiles.h"
#include "NamesFile.h"
#include "Subcommands.h"
#include "Translation.h"

#include <CLI/CLI.hpp>

#include <optional>
#include <vector>

namespace {

struct TCreateOptions {
    std::vector<std::uint32_t> sizes;
    std::string output;
    float connectionRate = 1.0f;
    std::optional<unsigned> seed;
    TTrainingSetup setup;
    bool shortcut = false;
};

// Reserves the output before building the network, then applies the activation and start options.
// It writes through TOutputFiles and commits only after the write has returned.
void Create(const TCreateOptions& options)
{
    TOutputFiles files;
    const auto output = files.Add(options.output);
    // The shortcut constructor takes no connection rate; the --shortcut flag excludes
    // --connection-rate, so no rate can be given with it.
    TBroxFann net = options.shortcut ? TBroxFann(TBroxFann::TShortcut{}, options.sizes, options.seed)
                                     : TBroxFann(options.sizes, options.connectionRate, options.seed);
    // The same seed goes to the setup as to the construction.
    options.setup.Apply(net, nullptr, options.seed);
    files.Write(output, [&](const QString& path) { net.SaveToFile(path); });
    files.Commit();
    RemoveStaleNames(options.output);
}

} // namespace

void AddCreateCommand(CLI::App& app)
{
    auto options = std::make_shared<TCreateOptions>();
    CLI::App* command = app.add_subcommand(
        "create", TrS("CreateCommand", "Make a new network of the given layer sizes, input layer first"));
    // At least two sizes, each checked by AtLeast(1): "create 2 5 1" gives 2 inputs, 5 hidden and
    // 1 output.
    command->add_option("SIZE", options->sizes,
                        TrS("CreateCommand", "Neurons in each layer, input layer first (two layers or more)"))
        ->required()
        ->expected(2, -1)
        ->check(AtLeast(1));
    AddOutputOption(*command, options->output,
                    TrS("CreateCommand", "Save the network to this file (- for standard output)"),
                    TStandardOutput::Allowed);
    command->add_option("--connection-rate", options->connectionRate,
                        TrS("CreateCommand", "Share of the possible connections; below 1 makes a sparse network"))
        ->capture_default_str()
        ->check(FloatBetween(0, 1));
    AddSeedOption(*command, options->seed, TrS("CreateCommand", "Start from reproducible random weights"))
        ->default_str(NewEachRun());
    AddActivationOptions(*command, options->setup, TrS("CreateCommand", " (default sigmoid)"));
    command
        ->add_flag("--shortcut", options->shortcut,
                   TrS("CreateCommand", "A shortcut network: every layer fed by all the layers before it (the kind "
                                        "that cascade grows)"))
        ->excludes(command->get_option("--connection-rate"));
    AddTrainingStartOptions(*command, options->setup, TStartWeightsOffered::Range);
    // The callback holds the options' shared pointer, so the parsed values live until the command
    // runs.
    command->callback([options] { Create(*options); });
}
