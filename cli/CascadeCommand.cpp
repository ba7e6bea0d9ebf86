// cascade: grows a network while it trains: the library adds hidden neurons one at a time, each
// the best of a pool of trained candidates, until the error is reached or enough were added.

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

// Filled by CLI11 while the options set up in AddCascadeCommand are parsed, then read by Cascade.
// maxNeurons starts at 20, which --max-neurons shows as its default, and desiredError starts at
// 0.0001.
struct TCascadeOptions {
    std::string data, output;
    std::optional<std::string> from;  // a shortcut network to grow; a new one of inputs and outputs without
    std::uint32_t maxNeurons = 20;
    float desiredError = 0.0001f;
    std::optional<unsigned> seed;
    TTrainingSetup setup;
    bool json = false;
    TCurveOptions curve;
    TValidationOptions validation;
};

// Builds the title of the curve file from the source network (or the note that the network is
// new), the data's name, the algorithm and the two limits. The algorithm is read back from the
// network, so it is the one in force after the set-up was applied, whether chosen by --algorithm
// or the network's own.
QString CurveTitle(const TCascadeOptions& o, const TBroxFann& net)
{
    return Tr("CascadeCommand", "cascade %1 on %2: %3, at most %4 neurons, desired error %5")
        .arg(o.from ? QStringLiteral("--from ") + TitleName(*o.from) : Tr("CascadeCommand", "from inputs and outputs"),
             TitleName(o.data),
             QString::fromStdString(ShortName(static_cast<TFann_train_enum>(net.GetTrainingAlgorithm()))),
             QString::number(o.maxNeurons), QString::number(o.desiredError));
}

void Cascade(const TCascadeOptions& options)
{
    // Each pair among the network, the data and the validation file is checked before any output
    // is registered or any file read; the validation pairs are checked only when a validation file
    // is given.
    if (options.from) RefuseTwoStandardInputs(*options.from, options.data);
    if (options.validation.file) {
        if (options.from) RefuseTwoStandardInputs(*options.from, *options.validation.file);
        RefuseTwoStandardInputs(options.data, *options.validation.file);
    }
    // Results go to standard output; grown is the handle that Write uses later to save the network
    // under the -o name.
    TOutputFiles files(TOutputFiles::TResults::OnStandardOutput);
    const auto grown = files.Add(options.output);
    TNamesFile names(files, {options.data, options.from.value_or("-")}, options.output);
    TCurveFile curveFile(files, options.curve);

    const bool progress = ProgressWanted();
    std::unique_ptr<TBroxFann> net;
    std::optional<TTrainingDataFile> data;
    // With --from, the network is loaded first and the data is read against it. Without it, the
    // data is read first because its counts size the new shortcut network: a file of 2 inputs and
    // 1 output gives a 2-1 network with no hidden neuron yet, whose weights come from the seed.
    if (options.from) {
        net = LoadNetworkToTrain(*options.from);
        data.emplace(LoadData(TInputFile(options.data), *net));
    } else {
        data.emplace(LoadData(TInputFile(options.data)));
        const std::uint32_t sizes[] = {data->NumInput(), data->NumOutput()};
        net = std::make_unique<TBroxFann>(TBroxFann::TShortcut{}, sizes, options.seed);
    }
    // Needs the data's input and output counts, so it can only follow the loading.
    names.Read(data->NumInput(), data->NumOutput());
    // The set-up is applied to the network and data before the validation file is loaded against
    // the network. Apply's result is what WarnConstantInputs checks.
    WarnConstantInputs(options.setup.Apply(*net, &*data, options.seed), options.data, data->NumInput(), data->NumOutput());
    const std::optional<TTrainingDataFile> validation = options.validation.Load(*net);

    TCascadeTraining training;
    training.maxNeurons = options.maxNeurons;
    training.desiredError = options.desiredError;
    training.seed = options.seed;
    // Points of the curve are kept only when a curve file was asked for.
    training.keepPoints = static_cast<bool>(curveFile);
    training.validation = options.validation.For(validation);
    // Without progress no callback is set. Each report shows the neurons added so far against the
    // limit, e.g. "neurons 3/20", and shows the validation error only when the report carries one.
    if (progress)
        training.control = TJobControl([&](const TJobReport& r) {
            QString line = Tr("CascadeCommand", "neurons %1/%2, error %3")
                               .arg(QString::number(r.step), QString::number(options.maxNeurons), MseText(*r.mse));
            if (r.validationMse)
                line += Tr("CascadeCommand", ", validation error %1").arg(QString::fromStdString(CNumber(*r.validationMse)));
            Progress(line.toStdString());
        });
    const TFileTrainingResult result = GrowFromFile(*net, *data, training);
    if (progress) EndProgress();
    // The network saved, with the neurons it had then.
    const TSavedNetwork saved = result.Saved(*net);
    // The report is printed before the divergence check and before any file is written.
    if (options.json) {
        QJsonObject report{{"mse", JsonNumber(saved.mse)}, {"neurons_added", static_cast<qint64>(saved.steps)}};
        options.validation.AddJson(report, result, true);
        Print(QJsonDocument(report).toJson(QJsonDocument::Indented).toStdString());
    } else {
        Print(MseText(saved.mse).toStdString() + "\n" +
              Tr("CascadeCommand", "neurons added: %1").arg(QString::number(saved.steps)).toStdString() + "\n" +
              options.validation.Lines(result, true));
    }
    result.divergence.Refuse(saved.net);
    // Every output is written in this order and only then committed; stale names files are removed
    // only after the commit.
    files.Write(grown, [&](const QString& path) { saved.net.SaveToFile(path); });
    names.Write();
    curveFile.Write(result.curve, CurveTitle(options, *net), nullptr, TCurveAxis::Neurons);
    files.Commit();
    names.RemoveStale();
}

} // namespace

// Registers the subcommand. The options live in a shared_ptr that the callback captures, so they
// outlive this function and hold what CLI11 filled in when the callback runs after parsing.
void AddCascadeCommand(CLI::App& app)
{
    auto options = std::make_shared<TCascadeOptions>();
    CLI::App* command = app.add_subcommand(
        "cascade",
        TrS("CascadeCommand", "Grow a network while it trains: hidden neurons added one at a time, each the best "
                              "of a pool of trained candidates"));
    AddDataArgument(*command, options->data);
    AddOutputOption(*command, options->output, TrS("CascadeCommand", "Save the grown network to this file"));
    AddFromOption(*command, options->from,
                  TrS("CascadeCommand",
                      "Grow this shortcut network (default: a new one of the data's inputs and outputs, with no "
                      "hidden neuron)"));
    // Accepts any count from 0 up to the uint32_t maximum, the field's whole range.
    command->add_option("--max-neurons", options->maxNeurons, TrS("CascadeCommand", "Most hidden neurons to add"))
        ->capture_default_str()
        ->check(AtLeast(0, std::numeric_limits<std::uint32_t>::max()));
    AddDesiredErrorOption(*command, options->desiredError);
    AddSeedOption(*command, options->seed,
                  TrS("CascadeCommand",
                      "Reproducible random weights: the new network's and the candidates' (with --from, the "
                      "candidates')"))
        ->default_str(NewEachRun());
    // Only the algorithms that CascadeAlgorithms offers are accepted; when the option is left out,
    // the network keeps its own algorithm.
    AddAlgorithmOption(*command, options->setup.algorithm,
                       TrS("CascadeCommand", "Training algorithm: rprop, quickprop or sarprop"), CascadeAlgorithms())
        ->default_str(NetworksOwn());
    // Like the next two limits, this one must be at least 1 when given; otherwise the network's
    // own value stays.
    command->add_option("--max-out-epochs", options->setup.maxOutEpochs,
                        TrS("CascadeCommand", "Most epochs of each training of the outputs"))
        ->check(AtLeast(1))
        ->default_str(NetworksOwn());
    command->add_option("--max-candidate-epochs", options->setup.maxCandEpochs,
                        TrS("CascadeCommand", "Most epochs of each training of the candidates"))
        ->check(AtLeast(1))
        ->default_str(NetworksOwn());
    command
        ->add_option("--candidate-groups", options->setup.candidateGroups,
                     TrS("CascadeCommand", "Candidate groups (each a candidate per activation function and steepness)"))
        ->check(AtLeast(1))
        ->default_str(NetworksOwn());
    // The hidden neurons' functions are the candidates' own: the best candidate brings its function.
    AddOutputFunctionOption(*command, options->setup.outputFunction, {}, TrainableFunctions())->default_str(NetworksOwn());
    // A plain flag in the set-up, applied with the rest of the set-up by Apply in Cascade.
    command->add_flag("--scale", options->setup.scale,
                      TrS("CascadeCommand", "Scale the network to the data's own units, as in train-file"));
    AddCurveOptions(*command, options->curve, 0);
    options->validation.Add(*command);
    AddTrainingStartOptions(*command, options->setup, TStartWeightsOffered::No);
    AddJsonOption(*command, options->json);
    command->callback([options] { Cascade(*options); });
}
