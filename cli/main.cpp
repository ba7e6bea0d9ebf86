// tovrim-cli: the demo and the network wrapper's file and tuning features from a terminal.
// Exit codes: 0 success, 1 a failure (files, numbers), 2 wrong usage.

#include "CliCommands.h"
#include "Errors.h"

#include <CLI/CLI.hpp>

#include <QString>

#include <cstdio>
#include <iostream>
#include <map>
#include <string>

#ifdef _WIN32
#include <io.h>
#define isatty _isatty
#define fileno _fileno
#else
#include <unistd.h>
#endif

namespace {

// Names for the library's codes on the command line: "rprop" or "FANN_TRAIN_RPROP".
template <typename Enum>
std::map<std::string, Enum> Names(const char* const* names, std::size_t count, const std::string& prefix)
{
    std::map<std::string, Enum> map;
    for (std::size_t code = 0; code < count; ++code) {
        const std::string full = names[code];
        std::string shortName = full.substr(prefix.size());
        for (char& c : shortName) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        map[full] = map[shortName] = static_cast<Enum>(code);
    }
    return map;
}

QString Text(const std::string& utf8)
{
    return QString::fromStdString(utf8);
}

} // namespace

int main(int argc, char** argv)
{
    CLI::App app{"Tovrim on the terminal: train a 2-5-2-1 network to add, run, draw and tune it.", "tovrim-cli"};
    app.require_subcommand(1);
    const bool terminal = isatty(fileno(stderr));

    std::string from, output, diagram, network, a, b, png, data;
    TTrainOptions train;
    auto* trainCommand = app.add_subcommand("train", "What \"学習\" does: train the 2-5-2-1 network on the 121 sums");
    trainCommand->add_option("--from", from, "Continue training the network in this file");
    trainCommand->add_option("--presses", train.presses, "How many presses")->capture_default_str()->check(CLI::NonNegativeNumber);
    trainCommand->add_option("--epochs", train.epochs, "Epochs per press")->capture_default_str()->check(CLI::NonNegativeNumber);
    trainCommand->add_option("--seed", train.seed, "Start from a reproducible random network");
    trainCommand->add_option("-o,--output", output, "Save the network to this file");
    trainCommand->add_option("--diagram", diagram, "Write the network's diagram to this PNG file");

    auto* addCommand = app.add_subcommand("add", "What \"加算\" does: the network's answer for A + B");
    addCommand->add_option("NET", network, "Network file")->required();
    addCommand->add_option("A", a, "First number")->required();
    addCommand->add_option("B", b, "Second number")->required();

    bool json = false;
    auto* tableCommand = app.add_subcommand("table", "The network's answers for 0..10 + 0..10");
    tableCommand->add_option("NET", network, "Network file")->required();
    tableCommand->add_flag("--json", json, "Write JSON");

    auto* drawCommand = app.add_subcommand("draw", "Write the diagram of a network as PNG");
    drawCommand->add_option("NET", network, "Network file")->required();
    drawCommand->add_option("PNG", png, "PNG file to write")->required();

    auto* infoCommand = app.add_subcommand("info", "Layers, neurons, connections and training algorithm of a network");
    infoCommand->add_option("NET", network, "Network file")->required();
    infoCommand->add_flag("--json", json, "Write JSON");

    auto* makeDataCommand = app.add_subcommand("make-data", "Write the 121 sums as training data");
    makeDataCommand->add_option("OUT", output, "Training-data file to write")->required();

    TTrainFileOptions trainFile;
    const auto algorithms = Names<TFann_train_enum>(FANN_TRAIN_NAMES, std::size(FANN_TRAIN_NAMES), "FANN_TRAIN_");
    const auto functions = Names<TFann_activationfunc_enum>(FANN_ACTIVATIONFUNC_NAMES,
                                                            std::size(FANN_ACTIVATIONFUNC_NAMES), "FANN_");
    auto* trainFileCommand = app.add_subcommand("train-file", "Train a saved network from a training-data file");
    trainFileCommand->add_option("NET", network, "Network file")->required();
    trainFileCommand->add_option("DATA", data, "Training-data file")->required();
    trainFileCommand->add_option("-o,--output", output, "Save the trained network to this file")->required();
    trainFileCommand->add_option("--max-epochs", trainFile.maxEpochs, "Most epochs to train")->capture_default_str();
    trainFileCommand->add_option("--desired-error", trainFile.desiredError, "Stop at this error")->capture_default_str();
    trainFileCommand->add_option("--algorithm", trainFile.algorithm, "Training algorithm")
        ->transform(CLI::CheckedTransformer(algorithms, CLI::ignore_case));
    trainFileCommand->add_option("--learning-rate", trainFile.learningRate, "Learning rate");
    trainFileCommand->add_option("--momentum", trainFile.momentum, "Learning momentum");
    trainFileCommand->add_option("--hidden", trainFile.hidden, "Activation function of the hidden layers")
        ->transform(CLI::CheckedTransformer(functions, CLI::ignore_case));
    trainFileCommand->add_option("--output-function", trainFile.outputFunction,
                                 "Activation function of the output layer")
        ->transform(CLI::CheckedTransformer(functions, CLI::ignore_case));

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        const int code = app.exit(error);
        return code == 0 ? 0 : 2;
    }

    try {
        if (*trainCommand) {
            train.from = Text(from);
            train.output = Text(output);
            train.diagram = Text(diagram);
            train.progress = terminal;
            Train(train, std::cout);
        } else if (*addCommand) {
            Add(Text(network), Text(a), Text(b), std::cout);
        } else if (*tableCommand) {
            Table(Text(network), json, std::cout);
        } else if (*drawCommand) {
            Draw(Text(network), Text(png));
        } else if (*infoCommand) {
            Info(Text(network), json, std::cout);
        } else if (*makeDataCommand) {
            MakeData(Text(output));
        } else if (*trainFileCommand) {
            trainFile.network = Text(network);
            trainFile.data = Text(data);
            trainFile.output = Text(output);
            trainFile.progress = terminal;
            TrainFile(trainFile, std::cout);
        }
    } catch (const std::exception& error) {
        std::cerr << "tovrim-cli: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
