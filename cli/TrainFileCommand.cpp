// train-file: trains a saved network from a training-data file, with the wrapper's tuning.

#include "AdditionSession.h"
#include "Arguments.h"
#include "CurveFile.h"
#include "FileNames.h"
#include "FileTraining.h"
#include "InputFile.h"
#include "Names.h"
#include "NamesFile.h"
#include "NumberTexts.h"
#include "OutputFiles.h"
#include "SideCarNames.h"
#include "Subcommands.h"
#include "Terminal.h"
#include "Translation.h"
#include "ValidationOptions.h"

#include <CLI/CLI.hpp>

#include <QJsonDocument>
#include <QJsonObject>

#include <limits>
#include <optional>

namespace {

// Holds the values that the parsed command line fills in. AddTrainFileCommand keeps them behind a
// shared_ptr, so the callback can still read them after parsing. TrainFile then uses them to
// refuse clashing standard inputs, register the output files, load the network and data, and apply
// the set-up. Next it trains through TrainFromFile, prints the result as text or JSON, and writes
// the network, names and curve before committing. Defaults are 10000 epochs at most and a desired
// error of 0.0001.
struct TTrainFileOptions {
    std::string network, data, output;
    // 0 is allowed and means no epoch is trained: TrainFile then loads the network with
    // LoadNetwork rather than LoadNetworkToTrain, and the error printed is the network's error on
    // the data.
    std::uint32_t maxEpochs = 10000;
    float desiredError = 0.0001f;
    TTrainingSetup setup;
    TCurveOptions curve;
    bool json = false;
    TValidationOptions validation;
    // Empty unless --seed is given; the same value goes both to the set-up's Apply and to the
    // training itself.
    std::optional<unsigned> seed;
};

// Reads the algorithm back from the network rather than from the options, so it names what was
// actually trained once the set-up has been applied. TrainFile calls it only after training.
// Example: "train-file a on b: <algorithm>, at most 10000 epochs, desired error 0.0001".
QString CurveTitle(const TTrainFileOptions& o, const TBroxFann& net)
{
    return Tr("TrainFileCommand", "train-file %1 on %2: %3, at most %4 epochs, desired error %5")
        .arg(TitleName(o.network), TitleName(o.data),
             QString::fromStdString(ShortName(static_cast<TFann_train_enum>(net.GetTrainingAlgorithm()))),
             QString::number(o.maxEpochs), QString::number(o.desiredError));
}

void TrainFile(const TTrainFileOptions& options)
{
    // Standard input can be read only once, so each pair of the network, data and validation files
    // is checked.
    RefuseTwoStandardInputs(options.network, options.data);
    if (options.validation.file) {
        RefuseTwoStandardInputs(options.network, *options.validation.file);
        RefuseTwoStandardInputs(options.data, *options.validation.file);
    }
    // The outputs are registered before anything is loaded or trained, and are only written
    // through files.Write near the end, followed by Commit.
    TOutputFiles files(TOutputFiles::TResults::OnStandardOutput);
    const auto trained = files.Add(options.output);
    // The names file is given both the data and the network as the places its names come from.
    TNamesFile names(files, {options.data, options.network}, options.output);
    TCurveFile curveFile(files, options.curve);

    const bool progress = ProgressWanted();
    // Not finite already: refused where it is to be trained (no epoch measures it as it is).
    const auto net = options.maxEpochs > 0 ? LoadNetworkToTrain(options.network) : LoadNetwork(options.network);
    const TTrainingDataFile data = LoadData(TInputFile(options.data), *net);
    // Runs only after the data is loaded, because it needs the data's input and output counts.
    names.Read(data.NumInput(), data.NumOutput());
    const std::optional<TTrainingDataFile> validation = options.validation.Load(*net);
    // Apply receives the data, for what it derives from the data's spans, and the seed; what it
    // returns is passed to WarnConstantInputs.
    WarnConstantInputs(options.setup.Apply(*net, &data, options.seed), options.data, data.NumInput(), data.NumOutput());
    const std::uint32_t max = options.maxEpochs;
    TFileTraining training;
    training.maxEpochs = max;
    training.desiredError = options.desiredError;
    // The reports carry the curve's points and the validation's measures; without either they
    // only move the progress line.
    training.every = EveryFor(options.curve, max);
    // Points are kept only when a curve file was asked for, as tested by the TCurveFile's bool
    // conversion.
    training.keepPoints = static_cast<bool>(curveFile);
    training.validation = options.validation.For(validation);
    training.seed = options.seed;
    if (progress)
        training.control = TJobControl([&](const TJobReport& r) {
            QString line = Tr("TrainFileCommand", "epoch %1/%2").arg(QString::number(r.step), QString::number(max));
            if (r.validationMse)
                line += Tr("TrainFileCommand", ", validation error %1").arg(QString::fromStdString(CNumber(*r.validationMse)));
            Progress(line.toStdString());
        });
    const TFileTrainingResult result = TrainFromFile(*net, data, training);
    if (progress) EndProgress();
    // The error of the network saved; the epochs are those of the whole training, to the epoch
    // that it stopped at.
    const TSavedNetwork saved = result.Saved(*net);
    if (options.json) {
        // Example output: {"mse": 0.0003, "epochs": 250}. The epoch count is widened to qint64 for
        // QJsonObject.
        QJsonObject report{{"mse", JsonNumber(saved.mse)}, {"epochs", static_cast<qint64>(result.steps)}};
        options.validation.AddJson(report, result, false);
        Print(QJsonDocument(report).toJson(QJsonDocument::Indented).toStdString());
    } else {
        Print(MseText(saved.mse).toStdString() + "\n" +
              Tr("TrainFileCommand", "epochs trained: %1").arg(QString::number(result.steps)).toStdString() + "\n" +
              options.validation.Lines(result, false));
    }
    // The divergence check runs before the network file is written, after the results have already
    // been printed.
    result.divergence.Refuse(saved.net);
    files.Write(trained, [&](const QString& path) { saved.net.SaveToFile(path); });
    names.Write();
    curveFile.Write(result.curve, CurveTitle(options, *net));
    // Commit follows every Write; stale names are removed only after the commit.
    files.Commit();
    names.RemoveStale();
}

} // namespace

// Registers train-file. The shared_ptr options outlive this function because the callback holds a
// copy, and TrainFile runs only once CLI11 has parsed the command line.
void AddTrainFileCommand(CLI::App& app)
{
    auto options = std::make_shared<TTrainFileOptions>();
    CLI::App* command =
        app.add_subcommand("train-file", TrS("TrainFileCommand", "Train a saved network from a training-data file"));
    AddNetworkArgument(*command, options->network);
    AddDataArgument(*command, options->data);
    AddOutputOption(*command, options->output, TrS("TrainFileCommand", "Save the trained network to this file"));
    // At most: training stops earlier at the desired error (--epochs, of train and tune, is exact);
    // --epochs is still taken here, for the scripts that wrote it.
    const auto maxEpochs =
        command
            ->add_option("--max-epochs", options->maxEpochs,
                         TrS("TrainFileCommand", "Most epochs to train (0: none; the error printed is then the "
                                                 "network's error on the data, as test measures it)"))
            ->capture_default_str()
            ->check(AtLeast(0, std::numeric_limits<std::uint32_t>::max()));
    // Makes --epochs a hidden alias of --max-epochs, so both fill the same value.
    AddHiddenAlias(*command, "--epochs", maxEpochs);
    AddDesiredErrorOption(*command, options->desiredError);
    // When the option is absent, the help shows that the network's own algorithm is kept. The same
    // holds for the learning rate and momentum below.
    AddAlgorithmOption(*command, options->setup.algorithm, TrS("TrainFileCommand", "Training algorithm"))
        ->default_str(NetworksOwn());
    command->add_option("--learning-rate", options->setup.learningRate, TrS("TrainFileCommand", "Learning rate"))
        ->check(FloatBetween(0, std::numeric_limits<float>::max()))
        ->default_str(NetworksOwn());
    command->add_option("--momentum", options->setup.momentum, TrS("TrainFileCommand", "Learning momentum"))
        ->check(FloatBetween(0, std::numeric_limits<float>::max()))
        ->default_str(NetworksOwn());
    AddActivationOptions(*command, options->setup, {}, TrainableFunctions());
    command->add_flag("--scale", options->setup.scale,
                      TrS("TrainFileCommand",
                          "Scale the network to the data's own units, as the data file spans them; saved with the "
                          "network, so that run and test then take and give raw values"));
    AddCurveOptions(*command, options->curve, TCurveEveryFromEpochs{});
    options->validation.Add(*command);
    // RangeOrData also offers widrow-nguyen, since train-file has its training data at hand when
    // the set-up is applied.
    AddTrainingStartOptions(*command, options->setup, TStartWeightsOffered::RangeOrData);
    AddJsonOption(*command, options->json);
    AddSeedOption(*command, options->seed,
                  TrS("TrainFileCommand", "Reproducible random numbers: the new weights of --init-weights and what "
                                          "SARPROP draws"))
        ->default_str(NewEachRun());
    command->callback([options] { TrainFile(*options); });
}
