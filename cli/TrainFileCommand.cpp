// train-file: trains a saved network from a training-data file, with the wrapper's tuning.

#include "AdditionSession.h"
#include "Arguments.h"
#include "CurveFile.h"
#include "Divergence.h"
#include "FileNames.h"
#include "InputFile.h"
#include "OutputFiles.h"
#include "PictureHandOver.h"
#include "Subcommands.h"
#include "Terminal.h"
#include "Translation.h"

#include <CLI/CLI.hpp>

#include <cmath>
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
    return QStringLiteral("train-file %1 on %2: %3, at most %4 epochs, desired error %5")
        .arg(TitleName(o.network), TitleName(o.data),
             QString::fromStdString(TrainingAlgorithmName(net.GetTrainingAlgorithm())), QString::number(o.maxEpochs),
             QString::number(o.desiredError));
}

void TrainFile(const TTrainFileOptions& options)
{
    RefuseTwoStandardInputs(options.network, options.data);
    if (CurveIsPicture(options.curve)) PicturesNeeded();
    TOutputFiles files(TOutputFiles::TResults::OnStandardOutput);
    const auto trained = files.Add(options.output);
    TCurveFile curveFile(files, options.curve);

    const bool progress = ProgressWanted();
    const auto net = LoadNetwork(options.network);
    if (options.algorithm) net->SetTrainingAlgorithm(*options.algorithm);
    if (options.learningRate) net->SetLearningRate(*options.learningRate);
    if (options.momentum) net->SetLearningMomentum(*options.momentum);
    options.activation.Apply(*net);
    const TInputFile data(options.data);
    // From the data as given, before any training; the network keeps it from then on.
    if (options.scale) data.Use([&](const QString& path) { net->SetScalingFromFile(path); });
    const std::uint32_t max = options.maxEpochs;
    std::vector<TCurvePoint> curve;
    std::optional<std::int64_t> diverged;  // the first report whose error was not finite
    const auto report = [&](const TTrainingReport& r) {
        if (!diverged && !std::isfinite(r.mse)) diverged = r.step;
        if (curveFile) curve.push_back({r.step, r.mse, std::nullopt});
        if (progress)
            Progress(Tr("train-file", "epoch %1/%2").arg(QString::number(r.step), QString::number(max)).toStdString());
    };
    const std::uint32_t interval =
        curveFile ? static_cast<std::uint32_t>(options.curve.every) : TBroxFann::EpochsBetweenReports;
    data.Use([&](const QString& path) { net->TrainOnFile(path, max, options.desiredError, report, interval); });
    if (progress) EndProgress();
    // With no epoch trained the library's error measure holds nothing: the network's error on
    // the data is what there is to show.
    const float mse =
        max == 0 ? data.Use([&](const QString& path) { return net->TestOnFile(path).MSE; }) : net->GetMSE();
    Print(MseText(mse).toStdString() + "\n");
    RefuseDiverged(*net, diverged);
    files.Write(trained, [&](const QString& path) { net->SaveToFile(path); });
    curveFile.Write(curve, CurveTitle(options, *net));
    files.Commit();
}

} // namespace

void AddTrainFileCommand(CLI::App& app)
{
    auto options = std::make_shared<TTrainFileOptions>();
    CLI::App* command =
        app.add_subcommand("train-file", TrS("train-file", "Train a saved network from a training-data file"));
    AddNetworkArgument(*command, options->network);
    AddDataArgument(*command, options->data);
    AddOutputOption(*command, options->output, TrS("train-file", "Save the trained network to this file"));
    command->add_option("--max-epochs", options->maxEpochs, TrS("train-file", "Most epochs to train"))
        ->capture_default_str();
    AddDesiredErrorOption(*command, options->desiredError);
    AddAlgorithmOption(*command, options->algorithm, TrS("train-file", "Training algorithm"));
    command->add_option("--learning-rate", options->learningRate, TrS("train-file", "Learning rate"))
        ->check(FloatBetween(0, std::numeric_limits<float>::max()));
    command->add_option("--momentum", options->momentum, TrS("train-file", "Learning momentum"))
        ->check(FloatBetween(0, std::numeric_limits<float>::max()));
    options->activation.Add(*command);
    command->add_flag("--scale", options->scale,
                      TrS("train-file",
                          "Scale the network to the data's own units, as the data file spans them; saved with the "
                          "network, so that run and test then take and give raw values"));
    AddCurveOptions(*command, options->curve, TBroxFann::EpochsBetweenReports);
    command->callback([options] { TrainFile(*options); });
}
