// train-file: trains a saved network from a training-data file, with the wrapper's tuning.

#include "CliSupport.h"
#include "CurveFile.h"
#include "OutputFiles.h"
#include "Subcommands.h"
#include "TovrimCommands.h"

#include <CLI/CLI.hpp>

#include <optional>

namespace {

struct TTrainFileOptions {
    std::string network, data, output;
    std::uint32_t maxEpochs = 10000;
    float desiredError = 0.0001f;
    // Codes of the library's names, as ChoiceOf gives them.
    std::optional<int> algorithm, hidden, outputFunction;
    std::optional<float> learningRate, momentum;
    TCurveOptions curve;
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
    if (options.network == "-" && options.data == "-")
        throw CLI::ValidationError("NET and DATA", "cannot both be - (standard input)");
    TOutputFiles files;
    const auto trained = files.Add(options.output);
    TCurveFile curveFile(files, options.curve);

    const bool progress = ProgressWanted();
    const auto net = LoadNetwork(options.network);
    if (options.algorithm) net->SetTrainingAlgorithm(static_cast<TFann_train_enum>(*options.algorithm));
    if (options.learningRate) net->SetLearningRate(*options.learningRate);
    if (options.momentum) net->SetLearningMomentum(*options.momentum);
    if (options.hidden) net->SetActivationFunctionHidden(static_cast<TFann_activationfunc_enum>(*options.hidden));
    if (options.outputFunction)
        net->SetActivationFunctionOutput(static_cast<TFann_activationfunc_enum>(*options.outputFunction));
    const std::uint32_t max = options.maxEpochs;
    const TInputFile data(options.data);
    TLearningCurve curve;
    net->TrainOnFile(
        data.Path(), max, options.desiredError,
        [&](std::uint32_t epochs, float mse) {
            if (curveFile) curve.Add(epochs, mse);
            if (progress) Progress("epoch " + std::to_string(epochs) + "/" + std::to_string(max));
        },
        curveFile ? static_cast<std::uint32_t>(options.curve.every) : 1000);
    if (progress) EndProgress();
    Print(Utf8(MseText(net->GetMSE())) + "\n");
    files.Write(trained, [&](const QString& path) { net->SaveToFile(path); });
    curveFile.Write(curve, CurveTitle(options, *net));
    files.Commit();
}

} // namespace

void AddTrainFileCommand(CLI::App& app)
{
    auto options = std::make_shared<TTrainFileOptions>();
    CLI::App* command = app.add_subcommand("train-file", "Train a saved network from a training-data file");
    command->add_option("NET", options->network, "Network file (- for standard input)")->required();
    command->add_option("DATA", options->data, "Training-data file (- for standard input)")->required();
    command->add_option("-o,--output", options->output, "Save the trained network to this file")
        ->required()
        ->check(NotStandardOutput());
    command->add_option("--max-epochs", options->maxEpochs, "Most epochs to train")->capture_default_str();
    command->add_option("--desired-error", options->desiredError, "Stop at this error")->capture_default_str();
    command->add_option("--algorithm", options->algorithm, "Training algorithm")
        ->transform(ChoiceOf(TrainingAlgorithms()))
        ->type_name("NAME");
    command->add_option("--learning-rate", options->learningRate, "Learning rate");
    command->add_option("--momentum", options->momentum, "Learning momentum");
    command->add_option("--hidden", options->hidden, "Activation function of the hidden layers")
        ->transform(ChoiceOf(ActivationFunctions()))
        ->type_name("NAME");
    command->add_option("--output-function", options->outputFunction, "Activation function of the output layer")
        ->transform(ChoiceOf(ActivationFunctions()))
        ->type_name("NAME");
    AddCurveOptions(*command, options->curve, 1000);
    command->callback([options] { TrainFile(*options); });
}
