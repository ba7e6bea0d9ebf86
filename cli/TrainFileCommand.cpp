// train-file: trains a saved network from a training-data file, with the wrapper's tuning.

#include "CliSupport.h"
#include "StagedFiles.h"
#include "Subcommands.h"
#include "TovrimCommands.h"

#include <CLI/CLI.hpp>

#include <iostream>
#include <optional>

namespace {

struct TTrainFileOptions {
    std::string network, data, output;
    std::uint32_t maxEpochs = 10000;
    float desiredError = 0.0001f;
    std::optional<TFann_train_enum> algorithm;
    std::optional<float> learningRate, momentum;
    std::optional<TFann_activationfunc_enum> hidden, outputFunction;
};

void TrainFile(const TTrainFileOptions& options)
{
    const bool progress = ProgressWanted();
    const auto net = LoadNetwork(PathArgument(options.network));
    if (options.algorithm) net->SetTrainingAlgorithm(*options.algorithm);
    if (options.learningRate) net->SetLearningRate(*options.learningRate);
    if (options.momentum) net->SetLearningMomentum(*options.momentum);
    if (options.hidden) net->SetActivationFunctionHidden(*options.hidden);
    if (options.outputFunction) net->SetActivationFunctionOutput(*options.outputFunction);
    const std::uint32_t max = options.maxEpochs;
    net->TrainOnFile(PathArgument(options.data), max, options.desiredError, [&](std::uint32_t epochs, float) {
        if (progress) Progress("epoch " + std::to_string(epochs) + "/" + std::to_string(max));
    });
    if (progress) EndProgress();
    std::cout << Utf8(MseText(net->GetMSE())) << '\n';
    TStagedFiles files;
    files.Stage(PathArgument(options.output), [&](const QString& path) { net->SaveToFile(path); });
    files.Commit();
}

} // namespace

void AddTrainFileCommand(CLI::App& app)
{
    auto options = std::make_shared<TTrainFileOptions>();
    CLI::App* command = app.add_subcommand("train-file", "Train a saved network from a training-data file");
    command->add_option("NET", options->network, "Network file")->required();
    command->add_option("DATA", options->data, "Training-data file")->required();
    command->add_option("-o,--output", options->output, "Save the trained network to this file")->required();
    command->add_option("--max-epochs", options->maxEpochs, "Most epochs to train")->capture_default_str();
    command->add_option("--desired-error", options->desiredError, "Stop at this error")->capture_default_str();
    command->add_option("--algorithm", options->algorithm, "Training algorithm")
        ->transform(CLI::CheckedTransformer(TrainingAlgorithmNames(), CLI::ignore_case));
    command->add_option("--learning-rate", options->learningRate, "Learning rate");
    command->add_option("--momentum", options->momentum, "Learning momentum");
    command->add_option("--hidden", options->hidden, "Activation function of the hidden layers")
        ->transform(CLI::CheckedTransformer(ActivationFunctionNames(), CLI::ignore_case));
    command->add_option("--output-function", options->outputFunction, "Activation function of the output layer")
        ->transform(CLI::CheckedTransformer(ActivationFunctionNames(), CLI::ignore_case));
    command->callback([options] { TrainFile(*options); });
}
