// tune: which training set-up suits this data. The same starting network trained with each
// algorithm (and hidden function) for a fixed number of epochs, the candidates in parallel;
// a table best first, a chart of every candidate's learning curve, the best network. The plan and
// its training are the workbench's (TuneSession.h); here the files named are read and written.

#include "Arguments.h"
#include "FileNames.h"
#include "InputFile.h"
#include "NumberTexts.h"
#include "OutputFiles.h"
#include "PictureOptions.h"
#include "ShardOptions.h"
#include "Subcommands.h"
#include "Terminal.h"
#include "Translation.h"
#include "TuneChart.h"
#include "TuneSession.h"
#include "TuneShards.h"
#include "TuneTable.h"
#include "ValidationOptions.h"
#include "WholeFile.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <mutex>

namespace {

// The fields that AddTuneCommand binds. Tune copies request and fills in the rest (shard, seed,
// start, data files, names).
struct TTuneOptions {
    TTuneRequest request;  // what the options give directly; the rest is filled in by Tune
    std::string data;
    // Each one is left empty when its option is absent, which Tune tests before adding outputs or
    // reading files.
    std::optional<std::string> from, test, output, chart;
    bool json = false;
    // When absent, Tune uses 1, matching --seed's help.
    std::optional<unsigned> seed;
    TValidationOptions validation;
    TShardOptions shard;
};

// Checks standard input and registers the outputs first, then builds the request, reads each data
// file, trains the plan, and writes either a shard file or the table, network and chart. Commit
// comes last.
void Tune(const TTuneOptions& options, const std::optional<TShard>& shard)
{
    // Standard input is read once: by one of the files at most.
    const std::optional<std::string> inputs[] = {options.from, options.data, options.test, options.validation.file};
    // Empty optionals never equal "-", so only files actually given count. For example, --from -
    // with data "-" gives 2, and the run is refused with the usual two-inputs message.
    if (std::count(std::begin(inputs), std::end(inputs), "-") > 1) RefuseTwoStandardInputs("-", "-");
    TOutputFiles files(TOutputFiles::TResults::OnStandardOutput);
    std::optional<TOutputFiles::TIndex> best, chart, shardFile;
    // The outputs are registered before any reading or training, and are written only after
    // RunTune.
    if (options.output) best = files.Add(*options.output);
    if (options.chart) chart = files.Add(*options.chart);
    if (options.shard.out) shardFile = files.Add(*options.shard.out);

    TTuneRequest request = options.request;
    request.shard = shard;
    request.seed = options.seed.value_or(1);
    // A given --from network must be loaded in a state fit to train; otherwise TuneFirstStart
    // builds the first start from the layouts.
    if (options.from) request.from = LoadNetworkToTrain(*options.from);
    // Every data file read once, for the starts' inputs and outputs (and as bytes for a shard's plan).
    const std::shared_ptr<const TBroxFann> first = TuneFirstStart(request);
    const auto read = [&](const std::string& argument, QByteArray& bytes) {
        const TInputFile file(argument);
        // Raw bytes are kept only for a shard, where they go into the shard's plan; a whole run
        // needs just the parsed data.
        if (shard) bytes = file.Bytes();
        return std::make_shared<const TTrainingDataFile>(LoadData(file, *first));
    };
    request.data = read(options.data, request.dataBytes);
    // Each fold needs at least one sample. For example, 10 samples with --folds 12 is refused
    // here, before any training.
    if (request.folds > request.data->Samples())
        throw CLI::ValidationError("--folds", Tr("TuneCommand", "more folds than the data's %1 samples")
                                                  .arg(QString::number(request.data->Samples()))
                                                  .toStdString());
    if (options.test) request.test = read(*options.test, request.testBytes);
    if (options.validation.file) request.validation = read(*options.validation.file, request.validationBytes);
    // These are copied even without --validate, since with --folds the held-out fold is what they
    // stop on.
    request.patience = options.validation.patience;
    request.minImprovement = options.validation.minImprovement;
    request.dataName = TitleName(options.data);
    if (options.validation.file) request.validationName = TitleName(*options.validation.file);

    // A line per run ended; the workers report at the same time.
    const std::vector<TTuneCandidate> plan = TunePlanOf(request);
    // The progress denominator counts runs as TuneRunsOf gives them for the plan, not plan
    // entries.
    const QString runs = QString::number(TuneRunsOf(request, plan.size()).size());
    std::mutex shown;
    const bool progress = ProgressWanted();
    if (progress) Progress(Tr("TuneCommand", "candidates %1/%2 trained").arg(QString::number(0), runs).toStdString());
    const TTuneResults results = RunTune(request, TJobControl([&](const TJobReport& r) {
        // Only ended runs move the progress line; other reports are ignored.
        if (!progress || r.kind != TJobReport::TKind::RunEnded) return;
        const std::lock_guard<std::mutex> showing(shown);
        // The lock keeps the lines of concurrent workers from interleaving. The error shown is the
        // validation error where one was measured, else the training error.
        Progress(Tr("TuneCommand", "candidates %1/%2 trained, last %3: %4")
                     .arg(QString::number(r.runsEnded), runs, QString::fromStdString(plan[*r.run].name),
                          QString::fromStdString(CNumber(r.validationMse.value_or(*r.mse))))
                     .toStdString());
    }));
    if (progress) EndProgress();

    // A shard writes only its results' bytes; the table, network and chart are left to tune-merge.
    if (shardFile) {
        const QByteArray bytes = ShardBytes(results);
        files.Write(*shardFile, [&](const QString& path) { WriteWholeFile(path, bytes); });
    } else {
        // The index PrintTuneResults returns picks both the network saved and the run starred on
        // the chart.
        const std::size_t bestRun = PrintTuneResults(results, options.json);
        if (best) files.Write(*best, [&](const QString& path) { SaveBestNetwork(results, bestRun, path); });
        if (chart) files.Write(*chart, [&](const QString& path) { WriteTuneChart(results, bestRun, path, *options.chart); });
    }
    files.Commit();
}

} // namespace

// Registers tune. The shared_ptr options, captured by the callback, stay alive until Tune runs
// after parsing.
void AddTuneCommand(CLI::App& app)
{
    auto options = std::make_shared<TTuneOptions>();
    CLI::App* command = app.add_subcommand(
        "tune", TrS("TuneCommand",
                    "Which training set-up suits this data: the same start trained with each algorithm (and hidden "
                    "function) for a fixed number of epochs, in parallel; best first"));
    AddDataArgument(*command, options->data);
    const auto from = AddFromOption(*command, options->from, TrS("TuneCommand", "Start from this network"));
    const auto layers =
        command
            ->add_option("--layers", options->request.layouts,
                         TrS("TuneCommand", "Or from a new network of these layer sizes; give --layers once per layout "
                                            "to try several (--layers 2 1 --layers 2 5 1)"))
            ->excludes(from)
            ->check(AtLeast(1, std::numeric_limits<std::uint32_t>::max()));
    // The exclusion is set in both directions, but neither option is required by CLI11; the
    // callback refuses a command line with neither.
    from->excludes(layers);
    AddSeedOption(*command, options->seed,
                  TrS("TuneCommand",
                      "Reproducible random numbers: the new network's weights and what SARPROP draws (default 1)"));
    command->add_option("--seeds", options->request.seeds,
                        TrS("TuneCommand", "Train every set-up from this many seeds: --seed S and S+1 ... S+K-1; the "
                                           "table then shows each set-up's mean and standard deviation, ranked by the "
                                           "mean of its ranking error, and the seed of its best run"))
        ->capture_default_str()
        ->check(AtLeast(1));
    // A comma-separated list; each name is mapped through ChoiceOf, so an unknown algorithm is
    // refused at parse time.
    command->add_option("--algorithms", options->request.algorithms,
                        TrS("TuneCommand", "Training algorithms to try (default: all five)"))
        ->delimiter(',')
        ->transform(ChoiceOf(TrainingAlgorithms()))
        ->type_name("NAME,...");
    command->add_option("--hidden-functions", options->request.hidden,
                        TrS("TuneCommand", "Hidden activation functions to try with each algorithm (a layout without "
                                           "hidden layers is trained once per algorithm)"))
        ->delimiter(',')
        ->transform(ChoiceOf(TrainableFunctions()))
        ->type_name("NAME,...");
    command->add_option("--epochs", options->request.epochs, TrS("TuneCommand", "Epochs each candidate trains"))
        ->capture_default_str()
        ->check(AtLeast(1));
    command
        ->add_option("--curve-every", options->request.every, TrS("TuneCommand", "Epochs between the curves' points"))
        ->capture_default_str()
        ->check(AtLeast(1));
    command->add_option("--test", options->test, TrS("TuneCommand", "A second data file: sort by the error on it"))
        ->type_name("DATA")
        ->check(FileName());
    command
        ->add_option("--jobs", options->request.jobs, TrS("TuneCommand", "Candidates trained at once (default: the cores)"))
        ->check(AtLeast(1));
    AddJsonOption(*command, options->json);
    command->add_flag("--scale", options->request.scale,
                      TrS("TuneCommand", "Scale every start to the data's own units before training, as in "
                                         "train-file; the best network is saved scaled"));
    AddOutputOption(*command, options->output, TrS("TuneCommand", "Save the best candidate's network to this file"));
    AddPictureOption(*command, "--chart", options->chart,
                     TrS("TuneCommand", "Chart of every candidate's learning curve (.png or .svg)"))
        ->check(NotStandardOutput())
        ->check(EndsIn(".png") | EndsIn(".svg"));
    options->validation.Add(*command, false);
    // Folds take the place of a validation file, so the two cannot be given together.
    command
        ->add_option("--folds", options->request.folds,
                     TrS("TuneCommand", "Cross-validate on the data file: split it into k folds as split --folds "
                                        "does with --seed, train every set-up and seed on each k-1 folds and "
                                        "validate it on the fold held out (--patience stops on it)"))
        ->type_name("K")
        ->check(AtLeast(2))
        ->excludes("--validate");
    // With folds the held-out fold is the validation set.
    for (const char* validating : {"--patience", "--min-improvement"})
        command->get_option(validating)->remove_needs(command->get_option("--validate"));
    options->shard.Add(*command, {"--json", "-o", "--chart"});
    command->callback([options, command] {
        // Checked here rather than with CLI11's required(), because either of two options
        // satisfies it.
        if (!options->from && options->request.layouts.empty())
            throw CLI::ValidationError(TrS("TuneCommand", "--from or --layers"),
                                       TrS("TuneCommand", "one of them is required"));
        // This replaces the needs removed above: --patience and --min-improvement are accepted
        // with either --validate or --folds.
        for (const char* validating : {"--patience", "--min-improvement"})
            if (command->count(validating) > 0 && !options->validation.file && command->count("--folds") == 0)
                throw CLI::ValidationError(validating, TrS("TuneCommand", "needs --validate or --folds"));
        // The shard argument is empty unless --shard was given, in which case Tune writes a shard
        // file.
        Tune(*options, options->shard.Shard());
    });
}
