// train-file: trains a saved network from a training-data file, with the wrapper's tuning.

#include "AdditionSession.h"
#include "Arguments.h"
#include "CurveFile.h"
#include "FileNames.h"
#include "FileTraining.h"
#include "InputFile.h"
#include "NamesFile.h"
#include "OutputFiles.h"
#include "Subcommands.h"
#include "Terminal.h"
#include "Translation.h"

#include <CLI/CLI.hpp>

#include <limits>
#include <optional>

namespace {

struct TTrainFileOptions {
    std::string network, data, output;
    std::uint32_t maxEpochs = 10000;
    float desiredError = 0.0001f;
    std::optional<TFann_train_enum> algorithm;
    std::optional<float> learningRate, momentum;
    TActivationOptions activation;
    TCurveOptions curve;
    bool scale = false;
};

QString CurveTitle(const TTrainFileOptions& o, const TBroxFann& net)
{
    return Tr("TrainFileCommand", "train-file %1 on %2: %3, at most %4 epochs, desired error %5")
        .arg(TitleName(o.network), TitleName(o.data),
             QString::fromStdString(TrainingAlgorithmName(net.GetTrainingAlgorithm())), QString::number(o.maxEpochs),
             QString::number(o.desiredError));
}

void TrainFile(const TTrainFileOptions& options)
{
    RefuseTwoStandardInputs(options.network, options.data);
    TOutputFiles files(TOutputFiles::TResults::OnStandardOutput);
    const auto trained = files.Add(options.output);
    TNamesFile names(files, options.data, options.output);
    TCurveFile curveFile(files, options.curve);

    const bool progress = ProgressWanted();
    const auto net = LoadNetwork(options.network);
    if (options.algorithm) net->SetTrainingAlgorithm(*options.algorithm);
    if (options.learningRate) net->SetLearningRate(*options.learningRate);
    if (options.momentum) net->SetLearningMomentum(*options.momentum);
    options.activation.Apply(*net);
    const TTrainingDataFile data = LoadData(TInputFile(options.data), *net);
    names.Read(data.NumInput(), data.NumOutput());
    // From the data as given, before any training; the network keeps it from then on.
    if (options.scale) net->SetScalingFromData(data);
    const std::uint32_t max = options.maxEpochs;
    TFileTraining training;
    training.maxEpochs = max;
    training.desiredError = options.desiredError;
    if (curveFile) training.every = static_cast<std::uint32_t>(options.curve.every);
    training.keepPoints = static_cast<bool>(curveFile);
    if (progress)
        training.onReport = [&](const TTrainingReport& r) {
            Progress(
                Tr("TrainFileCommand", "epoch %1/%2").arg(QString::number(r.step), QString::number(max)).toStdString());
            return TNext::Continue;
        };
    const TFileTrainingResult result = TrainFromFile(*net, data, training);
    if (progress) EndProgress();
    Print(MseText(result.mse).toStdString() + "\n");
    result.divergence.Refuse(*net);
    files.Write(trained, [&](const QString& path) { net->SaveToFile(path); });
    names.Write();
    curveFile.Write(result.curve, CurveTitle(options, *net));
    files.Commit();
}

} // namespace

void AddTrainFileCommand(CLI::App& app)
{
    auto options = std::make_shared<TTrainFileOptions>();
    CLI::App* command =
        app.add_subcommand("train-file", TrS("TrainFileCommand", "Train a saved network from a training-data file"));
    AddNetworkArgument(*command, options->network);
    AddDataArgument(*command, options->data);
    AddOutputOption(*command, options->output, TrS("TrainFileCommand", "Save the trained network to this file"));
    command->add_option("--max-epochs", options->maxEpochs, TrS("TrainFileCommand", "Most epochs to train"))
        ->capture_default_str();
    AddDesiredErrorOption(*command, options->desiredError);
    AddAlgorithmOption(*command, options->algorithm, TrS("TrainFileCommand", "Training algorithm"));
    command->add_option("--learning-rate", options->learningRate, TrS("TrainFileCommand", "Learning rate"))
        ->check(FloatBetween(0, std::numeric_limits<float>::max()));
    command->add_option("--momentum", options->momentum, TrS("TrainFileCommand", "Learning momentum"))
        ->check(FloatBetween(0, std::numeric_limits<float>::max()));
    options->activation.Add(*command);
    command->add_flag("--scale", options->scale,
                      TrS("TrainFileCommand",
                          "Scale the network to the data's own units, as the data file spans them; saved with the "
                          "network, so that run and test then take and give raw values"));
    AddCurveOptions(*command, options->curve, TBroxFann::EpochsBetweenReports);
    command->callback([options] { TrainFile(*options); });
}
