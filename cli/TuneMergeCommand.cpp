// tune-merge: the shards of one tune plan, trained wherever, put together into what the tune
// without --shard prints and saves.

#include "Arguments.h"
#include "OutputFiles.h"
#include "PictureOptions.h"
#include "Subcommands.h"
#include "Translation.h"
#include "TuneChart.h"
#include "TuneShards.h"
#include "TuneTable.h"

#include <CLI/CLI.hpp>

namespace {

// Filled by AddTuneMergeCommand's options and read by TuneMerge after parsing.
struct TTuneMergeOptions {
    std::vector<std::string> shards;
    std::optional<std::string> output, chart;
    bool json = false;
};

// Mirrors tune's path without a shard. The outputs are registered before the shards are read, and
// are written only after merging and printing.
void TuneMerge(const TTuneMergeOptions& options)
{
    TOutputFiles files(TOutputFiles::TResults::OnStandardOutput);
    std::optional<TOutputFiles::TIndex> best;
    std::optional<TOutputFiles::TIndex> chart;
    if (options.output) best = files.Add(*options.output);
    if (options.chart) chart = files.Add(*options.chart);
    std::vector<QString> paths;
    for (const std::string& shard : options.shards) paths.push_back(QString::fromStdString(shard));
    // All the shard files are merged into one set of results, which then takes tune's own
    // printing, saving and charting path.
    const TTuneResults results = MergeShards(paths);
    // The best run's index drives both the network saved and the run starred on the chart.
    const std::size_t bestRun = PrintTuneResults(results, options.json);
    if (best) files.Write(*best, [&](const QString& path) { SaveBestNetwork(results, bestRun, path); });
    if (chart) files.Write(*chart, [&](const QString& path) { WriteTuneChart(results, bestRun, path, *options.chart); });
    files.Commit();
}

} // namespace

void AddTuneMergeCommand(CLI::App& app)
{
    auto options = std::make_shared<TTuneMergeOptions>();
    CLI::App* command = app.add_subcommand(
        "tune-merge", TrS("TuneMergeCommand",
                          "Put together the shard files of one tune plan (tune --shard I/N --shard-out FILE): the "
                          "table, the JSON, the best network and the chart that tune without --shard gives"));
    // At least one path is required, and each one must name an existing file.
    command->add_option("SHARD", options->shards, TrS("TuneMergeCommand", "Every shard file of the plan, once"))
        ->required()
        ->check(ExistingFileName());
    AddJsonOption(*command, options->json);
    AddOutputOption(*command, options->output, TrS("TuneMergeCommand", "Save the best run's network to this file"));
    AddPictureOption(*command, "--chart", options->chart,
                     TrS("TuneMergeCommand", "Chart of every run's learning curve (.png or .svg), as tune --chart "
                                             "draws it"))
        ->check(NotStandardOutput())
        ->check(EndsIn(".png") | EndsIn(".svg"));
    command->callback([options] { TuneMerge(*options); });
}
