// tune: which training set-up suits this data. The same starting network trained with each
// algorithm (and hidden function) for a fixed number of epochs, the candidates in parallel;
// a table best first, a chart of every candidate's learning curve, the best network.

#include "Arguments.h"
#include "Divergence.h"
#include "FileNames.h"
#include "InputFile.h"
#include "NumberTexts.h"
#include "OutputFiles.h"
#include "Painting.h"
#include "PictureOptions.h"
#include "Subcommands.h"
#include "Terminal.h"
#include "Translation.h"
#include "Tuning.h"
#include "ValidationOptions.h"

#include <CLI/CLI.hpp>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <thread>

namespace {

struct TTuneOptions {
    std::string data;
    std::optional<std::string> from, test, output, chart;
    std::vector<std::uint32_t> layers;
    std::optional<unsigned> seed;
    std::vector<TFann_train_enum> algorithms{TFann_train_enum::FANN_TRAIN_INCREMENTAL, TFann_train_enum::FANN_TRAIN_BATCH,
                                             TFann_train_enum::FANN_TRAIN_RPROP, TFann_train_enum::FANN_TRAIN_QUICKPROP,
                                             TFann_train_enum::FANN_TRAIN_SARPROP};
    std::vector<TFann_activationfunc_enum> hidden;
    std::uint32_t epochs = 1000;
    std::uint32_t every = 10;
    unsigned jobs = std::max(1u, std::thread::hardware_concurrency());
    bool json = false;
    TValidationOptions validation;
};

void Tune(const TTuneOptions& options)
{
    if (options.from) RefuseTwoStandardInputs(*options.from, options.data);
    if (options.test) RefuseTwoStandardInputs(options.data, *options.test);
    if (options.validation.file) {
        RefuseTwoStandardInputs(options.data, *options.validation.file);
        if (options.test) RefuseTwoStandardInputs(*options.test, *options.validation.file);
        if (options.from) RefuseTwoStandardInputs(*options.from, *options.validation.file);
    }
    TOutputFiles files(TOutputFiles::TResults::OnStandardOutput);
    std::optional<TOutputFiles::TIndex> best, chart;
    if (options.output) best = files.Add(*options.output);
    if (options.chart) chart = files.Add(*options.chart);

    const std::unique_ptr<TBroxFann> start = options.from ? LoadNetworkToTrain(*options.from)
                                                          : std::make_unique<TBroxFann>(options.layers, 1.0f, options.seed);
    const TTrainingDataFile data = LoadData(TInputFile(options.data), *start);
    std::optional<TTrainingDataFile> test;
    if (options.test) test.emplace(LoadData(TInputFile(*options.test), *start));
    const std::optional<TTrainingDataFile> validation = options.validation.Load(*start);
    const bool validated = validation.has_value();
    std::vector<TTuneCandidate> candidates = TuneCandidates(options.algorithms, options.hidden);
    TTuneSetup setup;
    setup.epochs = options.epochs;
    setup.every = options.every;
    setup.seed = options.seed.value_or(1);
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
    RunCandidates(candidates, *start, data, test ? &*test : nullptr, setup);
    if (progress) EndProgress();
    // The chart keeps the candidates' order, the table is best first. With a validation set the
    // chart shows the error that ranks them: each candidate's validation error.
    std::vector<TNamedCurve> curves;
    for (const TTuneCandidate& c : candidates) {
        curves.push_back({QString::fromStdString(c.name), c.curve});
        if (validated)
            for (TCurvePoint& p : curves.back().points) p.mse = p.validationMse.value_or(p.mse);
    }
    SortCandidates(candidates);

    if (options.json) {
        QJsonArray rows;
        for (const TTuneCandidate& c : candidates) {
            QJsonObject row{{"candidate", QString::fromStdString(c.name)},
                            {"algorithm", QString::fromStdString(TrainingAlgorithmName(static_cast<std::uint32_t>(c.algorithm)))},
                            {"mse", JsonNumber(c.mse)}};
            if (c.testMse) row.insert("test_mse", JsonNumber(*c.testMse));
            if (c.best) {
                row.insert("validation_mse", JsonNumber(c.best->validationMse));
                row.insert("best_epoch", static_cast<qint64>(c.best->step));
                row.insert("best_mse", JsonNumber(c.best->mse));
                row.insert("epochs", static_cast<qint64>(c.epochs));
            }
            rows.append(row);
        }
        Print(QJsonDocument(rows).toJson(QJsonDocument::Indented).toStdString());
    } else {
        // The header's words over the columns that they name, padded as the rows are.
        const auto padded = [](const QString& word, int width) {
            return (word + QString(std::max(0, width - DisplayWidth(word)), QLatin1Char(' '))).toStdString();
        };
        // With a validation set: the best report's errors and epoch, which rank the candidates.
        std::vector<QString> header{Tr("TuneCommand", "candidate"), Tr("TuneCommand", "mse")};
        if (validated) header.insert(header.end(), {Tr("TuneCommand", "validation mse"), Tr("TuneCommand", "best epoch")});
        if (options.test) header.push_back(Tr("TuneCommand", "test mse"));
        std::string table;
        for (std::size_t k = 0; k < header.size(); ++k)
            table += k + 1 < header.size() ? padded(header[k], k == 0 ? 30 : 14) + " " : header[k].toStdString();
        table += '\n';
        for (const TTuneCandidate& c : candidates) {
            char line[160];
            std::snprintf(line, sizeof line, "%-30s %-14s", c.name.c_str(),
                          CNumber(c.best ? c.best->mse : c.mse).c_str());
            table += line;
            if (c.best) {
                std::snprintf(line, sizeof line, " %-14s %-14s", CNumber(c.best->validationMse).c_str(),
                              std::to_string(c.best->step).c_str());
                table += line;
            }
            if (c.testMse) table += " " + CNumber(*c.testMse);
            while (!table.empty() && table.back() == ' ') table.pop_back();
            table += '\n';
        }
        Print(table);
    }

    if (best) {
        RefuseDiverged(*candidates.front().net, std::nullopt);
        files.Write(*best, [&](const QString& path) { candidates.front().net->SaveToFile(path); });
    }
    if (chart) {
        const QString title =
            (validated ? Tr("TuneCommand", "tune on %1: %2 epochs from the same start, validation error on %3")
                             .arg(TitleName(options.data), QString::number(options.epochs), TitleName(*options.validation.file))
                       : Tr("TuneCommand", "tune on %1: %2 epochs from the same start")
                             .arg(TitleName(options.data), QString::number(options.epochs)));
        files.Write(*chart, [&](const QString& path) { WriteCurvesChart(path, *options.chart, curves, title); });
    }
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
            ->add_option("--layers", options->layers, TrS("TuneCommand", "Or from a new network of these layer sizes"))
            ->excludes(from)
            ->check(AtLeast(1, std::numeric_limits<std::uint32_t>::max()));
    from->excludes(layers);
    AddSeedOption(*command, options->seed,
                  TrS("TuneCommand",
                      "Reproducible random numbers: the new network's weights and what SARPROP draws (default 1)"));
    command->add_option("--algorithms", options->algorithms,
                        TrS("TuneCommand", "Training algorithms to try (default: all five)"))
        ->delimiter(',')
        ->transform(ChoiceOf(TrainingAlgorithms()))
        ->type_name("NAME,...");
    command->add_option("--hidden-functions", options->hidden,
                        TrS("TuneCommand", "Hidden activation functions to try with each algorithm"))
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
        ->check(FileName());
    command->add_option("--jobs", options->jobs, TrS("TuneCommand", "Candidates trained at once (default: the cores)"))
        ->check(AtLeast(1));
    AddJsonOption(*command, options->json);
    AddOutputOption(*command, options->output, TrS("TuneCommand", "Save the best candidate's network to this file"));
    AddPictureOption(*command, "--chart", options->chart,
                     TrS("TuneCommand", "Chart of every candidate's learning curve (.png or .svg)"))
        ->check(NotStandardOutput())
        ->check(EndsIn(".png") | EndsIn(".svg"));
    options->validation.Add(*command, false);
    command->callback([options] {
        if (!options->from && options->layers.empty())
            throw CLI::ValidationError(TrS("TuneCommand", "--from or --layers"),
                                       TrS("TuneCommand", "one of them is required"));
        Tune(*options);
    });
}
