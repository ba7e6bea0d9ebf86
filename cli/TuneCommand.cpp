// tune: which training set-up suits this data. The same starting network trained with each
// algorithm (and hidden function) for a fixed number of epochs, the candidates in parallel;
// a table best first, a chart of every candidate's learning curve, the best network.

#include "Arguments.h"
#include "Divergence.h"
#include "FileNames.h"
#include "InputFile.h"
#include "NumberTexts.h"
#include "OutputFiles.h"
#include "PictureOptions.h"
#include "Subcommands.h"
#include "Terminal.h"
#include "Translation.h"
#include "TuneReport.h"
#include "Tuning.h"
#include "ValidationOptions.h"

#include <CLI/CLI.hpp>

#include <QCryptographicHash>
#include <QFile>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <utility>
#include <cstdio>
#include <thread>

namespace {

struct TTuneOptions {
    std::string data;
    std::optional<std::string> from, test, output, chart, shard, shardOut;
    bool shardFromEnvironment = false;
    std::optional<unsigned> shardCount;
    std::vector<std::vector<std::uint32_t>> layers;
    std::optional<unsigned> seed;
    unsigned seeds = 1;
    std::optional<std::uint32_t> folds;
    std::vector<TFann_train_enum> algorithms{TFann_train_enum::FANN_TRAIN_INCREMENTAL, TFann_train_enum::FANN_TRAIN_BATCH,
                                             TFann_train_enum::FANN_TRAIN_RPROP, TFann_train_enum::FANN_TRAIN_QUICKPROP,
                                             TFann_train_enum::FANN_TRAIN_SARPROP};
    std::vector<TFann_activationfunc_enum> hidden;
    std::uint32_t epochs = 1000;
    std::uint32_t every = 10;
    unsigned jobs = std::max(1u, std::thread::hardware_concurrency());
    bool json = false, scale = false;
    TValidationOptions validation;
};

std::string LayoutName(const std::vector<std::uint32_t>& layers)
{
    std::string name;
    for (const std::uint32_t n : layers) {
        if (!name.empty()) name.append(1, '-');
        name.append(std::to_string(n));
    }
    return name;
}

// The plan's fingerprint: a hash of every input and option that changes a run's result, so that
// shards of different plans are never merged.
class TFingerprint {
public:
    void Add(const std::string& key, const QByteArray& value)
    {
        FHash.addData(QByteArray::fromStdString(key + "=" + std::to_string(value.size()) + ":"));
        FHash.addData(value);
    }
    void Add(const std::string& key, const std::string& value) { Add(key, QByteArray::fromStdString(value)); }
    void AddFile(const std::string& key, const TInputFile& file)
    {
        file.Use([&](const QString& path) {
            QFile read(path);
            if (!read.open(QIODevice::ReadOnly)) throw Exception(Tr("TuneCommand", "cannot read %1").arg(path));
            Add(key, read.readAll());
            return 0;
        });
    }
    std::string Text() const { return FHash.result().toHex().toStdString(); }

private:
    QCryptographicHash FHash{QCryptographicHash::Sha256};
};

// The shard that a job array's task, or a process among ranks, is: from the first of the
// schedulers' variables that is set. A task (a Slurm array's, an Indexed Job's) wins over ranks,
// and a task that started several ranks is refused: each rank would train the task's shard.
std::string ShardFromEnvironment(std::optional<unsigned> count)
{
    const auto refuse = [](const QString& why) { return CLI::ValidationError("--shard-from-env", why.toStdString()); };
    const auto name = [](const char* variable) { return QString::fromUtf8(variable); };
    const auto number = [&](const char* variable) -> std::optional<long> {
        const char* value = std::getenv(variable);
        if (!value) return std::nullopt;
        long parsed = 0;
        const std::string_view text(value);
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
        if (error != std::errc() || end != text.data() + text.size() || text.empty())
            throw refuse(Tr("TuneCommand", "%1 is no number").arg(name(variable)));
        return parsed;
    };
    const auto required = [&](const char* variable) {
        const auto value = number(variable);
        if (!value) throw refuse(Tr("TuneCommand", "%1 is not set").arg(name(variable)));
        return *value;
    };
    const auto shard = [](long index, long shards) { return std::to_string(index) + "/" + std::to_string(shards); };
    // The count that the scheduler gives; --shard-count, where given, must say the same.
    const auto counted = [&](long index, long shards, const char* countVariable) {
        if (count && static_cast<long>(*count) != shards)
            throw refuse(Tr("TuneCommand", "--shard-count %1 disagrees with %2=%3")
                             .arg(*count)
                             .arg(name(countVariable))
                             .arg(shards));
        return shard(index, shards);
    };
    const auto oneProcess = [&](const char* task) {
        for (const char* size : {"OMPI_COMM_WORLD_SIZE", "PMI_SIZE", "SLURM_STEP_NUM_TASKS"})
            if (const auto processes = number(size); processes && *processes > 1)
                throw refuse(Tr("TuneCommand", "%1 names one shard for the whole task, and its %2=%3 processes would "
                                               "each train it: start one process per task")
                                 .arg(name(task))
                                 .arg(name(size))
                                 .arg(*processes));
    };
    if (const auto id = number("SLURM_ARRAY_TASK_ID")) {
        // Slurm gives the array's bounds, step and count, not the list: only an arithmetic
        // progression (A-B or A-B:S, throttled or not) maps its IDs onto 1..N.
        const long tasks = required("SLURM_ARRAY_TASK_COUNT"), first = required("SLURM_ARRAY_TASK_MIN"),
                   last = required("SLURM_ARRAY_TASK_MAX"), step = number("SLURM_ARRAY_TASK_STEP").value_or(1);
        if (step < 1 || last < first || (last - first) % step != 0 || (last - first) / step + 1 != tasks)
            throw refuse(Tr("TuneCommand", "the array's %1 tasks are not %2 to %3 in steps of %4: give the array as "
                                           "A-B or A-B:S")
                             .arg(tasks)
                             .arg(first)
                             .arg(last)
                             .arg(step));
        if (*id < first || *id > last || (*id - first) % step != 0)
            throw refuse(Tr("TuneCommand", "SLURM_ARRAY_TASK_ID=%1 is not one of the array's tasks").arg(*id));
        oneProcess("SLURM_ARRAY_TASK_ID");
        return counted((*id - first) / step + 1, tasks, "SLURM_ARRAY_TASK_COUNT");
    }
    if (const auto index = number("JOB_COMPLETION_INDEX")) {
        if (!count) throw refuse(Tr("TuneCommand", "JOB_COMPLETION_INDEX needs --shard-count"));
        oneProcess("JOB_COMPLETION_INDEX");
        return shard(*index + 1, *count);
    }
    // mpirun's ranks, then srun's tasks: under an mpirun that Slurm started, SLURM_PROCID numbers
    // mpirun's daemons, not the ranks.
    const std::pair<const char*, const char*> ranks[] = {
        {"OMPI_COMM_WORLD_RANK", "OMPI_COMM_WORLD_SIZE"}, {"PMI_RANK", "PMI_SIZE"}, {"SLURM_PROCID", "SLURM_NTASKS"}};
    for (const auto& [rank, size] : ranks)
        if (const auto r = number(rank)) return counted(*r + 1, required(size), size);
    throw refuse(Tr("TuneCommand", "none of the schedulers' variables is set"));
}

void Tune(const TTuneOptions& options)
{
    if (options.from) RefuseTwoStandardInputs(*options.from, options.data);
    if (options.test) RefuseTwoStandardInputs(options.data, *options.test);
    if (options.validation.file) {
        RefuseTwoStandardInputs(options.data, *options.validation.file);
        if (options.test) RefuseTwoStandardInputs(*options.test, *options.validation.file);
        if (options.from) RefuseTwoStandardInputs(*options.from, *options.validation.file);
    }
    const std::optional<TShard> shard = options.shard ? ParseShard(*options.shard) : std::nullopt;
    TOutputFiles files(TOutputFiles::TResults::OnStandardOutput);
    std::optional<TOutputFiles::TIndex> best, chart, shardFile;
    if (options.output) best = files.Add(*options.output);
    if (options.chart) chart = files.Add(*options.chart);
    if (options.shardOut) shardFile = files.Add(*options.shardOut);

    const unsigned seed = options.seed.value_or(1);
    TFingerprint fingerprint;
    // Every start: the network read (one layout), or each layout's new network from each seed.
    std::vector<TTuneLayout> layouts;
    std::vector<std::vector<std::shared_ptr<const TBroxFann>>> starts;
    if (options.from) {
        starts.push_back({std::shared_ptr<const TBroxFann>(LoadNetworkToTrain(*options.from))});
        if (shard) fingerprint.Add("from", SavedNetworkBytes(*starts.back().front()));
        layouts.push_back({"", starts.back().front()->GetNumLayers() > 2});
    } else {
        for (const std::vector<std::uint32_t>& layers : options.layers) {
            layouts.push_back({LayoutName(layers), layers.size() > 2});
            fingerprint.Add("layers", layouts.back().name);
            starts.emplace_back();
            for (unsigned k = 0; k < options.seeds; ++k)
                starts.back().push_back(std::make_shared<const TBroxFann>(layers, 1.0f, seed + k));
        }
    }
    const TBroxFann& first = *starts.front().front();
    const TInputFile dataFile(options.data);
    if (shard) fingerprint.AddFile("data", dataFile);
    const TTrainingDataFile data = LoadData(dataFile, first);
    const std::uint32_t folds = options.folds.value_or(1);
    if (folds > data.Samples())
        throw CLI::ValidationError("--folds", Tr("TuneCommand", "more folds than the data's %1 samples")
                                                  .arg(QString::number(data.Samples()))
                                                  .toStdString());
    std::optional<TTrainingDataFile> test;
    if (options.test) {
        const TInputFile testFile(*options.test);
        if (shard) fingerprint.AddFile("test", testFile);
        test.emplace(LoadData(testFile, first));
    }
    if (shard && options.validation.file) fingerprint.AddFile("validation", TInputFile(*options.validation.file));
    const std::optional<TTrainingDataFile> validation = options.validation.Load(first);
    const bool validated = validation.has_value();
    // Every start scaled alike, from the training data as given (as train-file --scale does).
    if (options.scale) {
        fingerprint.Add("scale", std::string("data"));
        for (std::vector<std::shared_ptr<const TBroxFann>>& layout : starts)
            for (std::shared_ptr<const TBroxFann>& start : layout) {
                std::shared_ptr<TBroxFann> scaled = start->Copy();
                scaled->SetScalingFromData(data);
                start = std::move(scaled);
            }
    }

    TTuneResults results;
    results.runs = TunePlan(layouts, options.algorithms, options.hidden, seed, options.seeds, folds);
    results.validated = validated || folds > 1;
    results.tested = test.has_value();
    results.seeds = options.seeds;
    results.folds = folds;
    results.dataName = TitleName(options.data);
    if (options.validation.file) results.validationName = TitleName(*options.validation.file);
    results.epochs = options.epochs;
    results.sameStart = options.from || (layouts.size() == 1 && options.seeds == 1);
    for (TTuneCandidate& run : results.runs) {
        const std::vector<std::shared_ptr<const TBroxFann>>& layout = starts[run.layout];
        run.start = options.from ? layout.front() : layout[run.seed - seed];
    }
    for (const TFann_train_enum a : options.algorithms) fingerprint.Add("algorithm", std::to_string(static_cast<int>(a)));
    for (const TFann_activationfunc_enum f : options.hidden) fingerprint.Add("hidden", std::to_string(static_cast<int>(f)));
    // The first seed also splits the folds.
    fingerprint.Add("seed", std::to_string(seed));
    fingerprint.Add("seeds", std::to_string(options.seeds));
    fingerprint.Add("folds", std::to_string(folds));
    fingerprint.Add("epochs", std::to_string(options.epochs));
    fingerprint.Add("every", std::to_string(options.every));
    fingerprint.Add("patience", options.validation.patience ? std::to_string(*options.validation.patience) : "");
    fingerprint.Add("min-improvement", CNumber(options.validation.minImprovement));

    // A shard trains only its own runs, the others stay untouched.
    std::vector<std::size_t> mine;
    for (std::size_t i = 0; i < results.runs.size(); ++i) mine.push_back(i);
    if (shard) mine = ShardRuns(results.runs.size(), shard->shard, shard->count);
    std::vector<TTuneCandidate> candidates;
    for (const std::size_t i : mine) candidates.push_back(results.runs[i]);
    if (folds > 1) GiveFolds(candidates, data, folds, seed);

    TTuneSetup setup;
    setup.epochs = options.epochs;
    setup.every = options.every;
    setup.jobs = options.jobs;
    setup.validation = options.validation.For(validation);
    const bool progress = ProgressWanted();
    const QString total = QString::number(candidates.size());
    if (progress) {
        Progress(Tr("TuneCommand", "candidates %1/%2 trained").arg(QString::number(0), total).toStdString());
        setup.ended = [&](const TTuneCandidate& c, std::size_t ended) {
            Progress(Tr("TuneCommand", "candidates %1/%2 trained, last %3: %4")
                         .arg(QString::number(ended), total, QString::fromStdString(c.name),
                              QString::fromStdString(CNumber(c.best ? c.best->validationMse : c.mse)))
                         .toStdString());
        };
    }
    RunCandidates(candidates, data, test ? &*test : nullptr, setup);
    if (progress) EndProgress();
    for (std::size_t k = 0; k < mine.size(); ++k) results.runs[mine[k]] = std::move(candidates[k]);

    if (shardFile) {
        const std::string text = ShardText(fingerprint.Text(), *shard, results, mine);
        files.Write(*shardFile, [&](const QString& path) { WriteText(path, text); });
        files.Commit();
        return;
    }

    const std::size_t bestRun = PrintTuneResults(results, options.json);
    if (best) files.Write(*best, [&](const QString& path) { SaveBestNetwork(results, bestRun, path); });
    if (chart) files.Write(*chart, [&](const QString& path) { WriteTuneChart(results, path, *options.chart); });
    files.Commit();
}

} // namespace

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
            ->add_option("--layers", options->layers,
                         TrS("TuneCommand", "Or from a new network of these layer sizes; give --layers once per layout "
                                            "to try several (--layers 2 1 --layers 2 5 1)"))
            ->excludes(from)
            ->check(AtLeast(1, std::numeric_limits<std::uint32_t>::max()));
    from->excludes(layers);
    AddSeedOption(*command, options->seed,
                  TrS("TuneCommand",
                      "Reproducible random numbers: the new network's weights and what SARPROP draws (default 1)"));
    command->add_option("--seeds", options->seeds,
                        TrS("TuneCommand", "Train every set-up from this many seeds: --seed S and S+1 ... S+K-1; the "
                                           "table then shows each set-up's mean and standard deviation, ranked by the "
                                           "mean of its ranking error, and the seed of its best run"))
        ->capture_default_str()
        ->check(AtLeast(1));
    command->add_option("--algorithms", options->algorithms,
                        TrS("TuneCommand", "Training algorithms to try (default: all five)"))
        ->delimiter(',')
        ->transform(ChoiceOf(TrainingAlgorithms()))
        ->type_name("NAME,...");
    command->add_option("--hidden-functions", options->hidden,
                        TrS("TuneCommand", "Hidden activation functions to try with each algorithm (a layout without "
                                           "hidden layers is trained once per algorithm)"))
        ->delimiter(',')
        ->transform(ChoiceOf(TrainableFunctions()))
        ->type_name("NAME,...");
    command->add_option("--epochs", options->epochs, TrS("TuneCommand", "Epochs each candidate trains"))
        ->capture_default_str()
        ->check(AtLeast(1));
    command->add_option("--curve-every", options->every, TrS("TuneCommand", "Epochs between the curves' points"))
        ->capture_default_str()
        ->check(AtLeast(1));
    command->add_option("--test", options->test, TrS("TuneCommand", "A second data file: sort by the error on it"))
        ->type_name("DATA")
        ->check(FileName());
    command->add_option("--jobs", options->jobs, TrS("TuneCommand", "Candidates trained at once (default: the cores)"))
        ->check(AtLeast(1));
    AddJsonOption(*command, options->json);
    command->add_flag("--scale", options->scale,
                      TrS("TuneCommand", "Scale every start to the data's own units before training, as in "
                                         "train-file; the best network is saved scaled"));
    AddOutputOption(*command, options->output, TrS("TuneCommand", "Save the best candidate's network to this file"));
    AddPictureOption(*command, "--chart", options->chart,
                     TrS("TuneCommand", "Chart of every candidate's learning curve (.png or .svg)"))
        ->check(NotStandardOutput())
        ->check(EndsIn(".png") | EndsIn(".svg"));
    options->validation.Add(*command, false);
    command
        ->add_option("--folds", options->folds,
                     TrS("TuneCommand", "Cross-validate on the data file: split it into k folds as split --folds "
                                        "does with --seed, train every set-up and seed on each k-1 folds and "
                                        "validate it on the fold held out (--patience stops on it)"))
        ->type_name("K")
        ->check(AtLeast(2))
        ->excludes("--validate");
    // With folds the held-out fold is the validation set.
    for (const char* validating : {"--patience", "--min-improvement"})
        command->get_option(validating)->remove_needs(command->get_option("--validate"));
    const auto shard =
        command
            ->add_option("--shard", options->shard,
                         TrS("TuneCommand", "Train only shard I of N: the runs whose index in the plan (layouts, "
                                            "algorithms, hidden functions, seeds, folds; the fold innermost) is I-1 "
                                            "modulo N; their results go to --shard-out, for tune-merge"))
            ->type_name("I/N")
            ->check(CLI::Validator(
                [](std::string& text) {
                    return ParseShard(text) ? std::string() : TrS("TuneCommand", "I/N with 1 <= I <= N expected");
                },
                ""));
    const auto shardOut = command->add_option("--shard-out", options->shardOut,
                                              TrS("TuneCommand", "The shard file that --shard writes"))
                              ->type_name("FILE")
                              ->check(NotStandardOutput());
    const auto fromEnvironment = command->add_flag(
        "--shard-from-env", options->shardFromEnvironment,
        TrS("TuneCommand", "Take --shard from the scheduler's variables, the first set of: SLURM_ARRAY_TASK_ID (with "
                           "SLURM_ARRAY_TASK_MIN, _MAX, _STEP and _COUNT; an array A-B or A-B:S), JOB_COMPLETION_INDEX "
                           "(from 0; with --shard-count), OMPI_COMM_WORLD_RANK and OMPI_COMM_WORLD_SIZE, PMI_RANK and "
                           "PMI_SIZE, SLURM_PROCID and SLURM_NTASKS (srun). An array's task wins over ranks; a task "
                           "that runs several ranks is refused"));
    const auto shardCount =
        command
            ->add_option("--shard-count", options->shardCount,
                         TrS("TuneCommand", "The shards' count where the variables do not give it (JOB_COMPLETION_INDEX); "
                                            "elsewhere it must be theirs"))
            ->check(AtLeast(1))
            ->needs(fromEnvironment);
    (void)shardCount;
    fromEnvironment->excludes(shard);
    shard->excludes(fromEnvironment);
    fromEnvironment->needs(shardOut);
    shard->needs(shardOut);

    for (const char* excluded : {"--json", "-o", "--chart"}) shard->excludes(command->get_option(excluded));
    command->callback([options, command] {
        if (!options->from && options->layers.empty())
            throw CLI::ValidationError(TrS("TuneCommand", "--from or --layers"),
                                       TrS("TuneCommand", "one of them is required"));
        for (const char* validating : {"--patience", "--min-improvement"})
            if (command->count(validating) > 0 && !options->validation.file && !options->folds)
                throw CLI::ValidationError(validating, TrS("TuneCommand", "needs --validate or --folds"));
        if (options->shardOut && !options->shard && !options->shardFromEnvironment)
            throw CLI::ValidationError("--shard-out", TrS("TuneCommand", "needs --shard or --shard-from-env"));
        if (options->shardFromEnvironment) {
            options->shard = ShardFromEnvironment(options->shardCount);
            if (!ParseShard(*options->shard))
                throw CLI::ValidationError("--shard-from-env",
                                           Tr("TuneCommand", "the variables give shard %1, not I/N with 1 <= I <= N")
                                               .arg(QString::fromStdString(*options->shard))
                                               .toStdString());
        }
        Tune(*options);
    });
}
